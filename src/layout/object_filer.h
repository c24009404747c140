#pragma once
// TGLabelObjectFiler: layout objects to and from the layout stream, through
// the classes' stored-property descriptions.
//
// Reading never hands over half a layout: the objects of a file are read into
// a list of their own, and only a file read to its end gives them to the
// caller, who puts them on the surface. A file that fails leaves the surface
// as it was.

#include <QPoint>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "layout_stream.h"

class QObject;

namespace vm {

class ObjectRegistry;
class TGGraphicControl;

// Why a layout could not be read or written.
class LayoutFilerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Success, or the message that says what went wrong.
struct FilerOutcome {
    bool ok = true;
    QString message;
};

class TGLabelObjectFiler {
public:
    using Objects = std::vector<std::unique_ptr<TGGraphicControl>>;
    using ObjectRefs = std::vector<const TGGraphicControl*>;
    // True when the owner already has a component of this name.
    using NameInUse = std::function<bool(const QString&)>;
    // The fourth list of a report file, written and read by the report form.
    using SettingsWriter = std::function<void(layout::LayoutStreamWriter&)>;
    using SettingsReader = std::function<void(layout::LayoutStreamReader&)>;

    // Objects are created from the classes the registry holds; any other
    // class stops reading.
    explicit TGLabelObjectFiler(const ObjectRegistry& registry) : registry_(registry) {}

    // -- The stream -------------------------------------------------------------
    // An object's record: its stored properties in declaration order, those
    // with declared defaults only when they differ from them.
    layout::ObjectRecord recordOf(const TGGraphicControl& object) const;
    void writeList(layout::LayoutStreamWriter& writer, const ObjectRefs& objects) const;
    // One list. Every object is named "Component" + the first number no
    // component of the owner nor an earlier object of the list has, and its
    // menu is built once the whole list is read. Throws LayoutFilerError or
    // layout::LayoutStreamError.
    Objects readList(layout::LayoutStreamReader& reader, const NameInUse& nameInUse) const;

    // -- Files --------------------------------------------------------------------
    // Writes one list through a temporary file that then replaces the file.
    FilerOutcome saveToFile(const ObjectRefs& objects, const QString& path) const;
    // A missing file gives no objects and success. `offset` moves every
    // object (a paste moves them 15 pixels right and down).
    FilerOutcome loadFromFile(const QString& path, const NameInUse& nameInUse, Objects& loaded,
                              QPoint offset = {}) const;
    // Writes the object to memory and reads it back as a new object.
    std::unique_ptr<TGGraphicControl> clone(const TGGraphicControl& object,
                                            const NameInUse& nameInUse) const;

    // Report layouts: three band lists, then the settings list.
    FilerOutcome saveReportToFile(const std::array<ObjectRefs, 3>& bands,
                                  const SettingsWriter& settings, const QString& path) const;
    FilerOutcome loadReportFromFile(const QString& path, const NameInUse& nameInUse,
                                    std::array<Objects, 3>& bands,
                                    const SettingsReader& settings) const;

private:
    std::unique_ptr<TGGraphicControl> createObject(const layout::ObjectRecord& record) const;
    const ObjectRegistry& registry_;
};

// Writes the bytes to a temporary file beside `path` and renames it over
// `path`, so a failed write leaves the old file whole.
FilerOutcome writeFileReplacing(const QString& path, const std::string& bytes);

// "Component" + the first number from 0 up that is not in use.
QString firstFreeComponentName(const TGLabelObjectFiler::NameInUse& nameInUse);

// The stored value of a colour name such as clWhite; nothing for another name.
std::optional<int> colourFromIdentifier(const QString& name);

}  // namespace vm
