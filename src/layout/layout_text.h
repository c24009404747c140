#pragma once
// Layout objects written as text, one a line, the way `velmontra-cli layout`
// lists them: class, left, top, width, height, then Name=value pairs for
// other stored properties. Values are whole numbers, True or False,
// "quoted text" (\" and \\ escaped) or identifiers (enumeration values).
// Lines that are empty or start with # are skipped. Used to keep delivered
// layouts as readable sources.

#include <QString>
#include <memory>
#include <vector>

namespace vm {

class ObjectRegistry;
class TGGraphicControl;

struct LayoutTextResult {
    std::vector<std::unique_ptr<TGGraphicControl>> objects;
    QString error;  // "line N: ..." when the text cannot be read
    bool ok() const { return error.isEmpty(); }
};

LayoutTextResult objectsFromText(const QString& text, const ObjectRegistry& registry);

}  // namespace vm
