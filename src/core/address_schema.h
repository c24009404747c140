#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "xbase/field.h"
#include "xbase/tag_build.h"

namespace vm {

// One stored field of an address file.
struct AddressField {
    const char* name;
    xbase::FieldType type;
    int defaultWidth;   // also the declared width
    const char* label;  // "" for fields without a display label
    bool visible;       // shown in field lists
    int configurable;   // index into NewFileWidths, -1 for fixed widths
};

// The 23 stored fields in their physical order.
const std::vector<AddressField>& addressFields();
const AddressField* findAddressField(const QString& name);

// The calculated fields, never stored.
struct CalculatedField {
    const char* name;
    int size;  // 0 for the Boolean Tagged
    const char* label;
    bool extra;  // computed only while the extra fields are switched on
};
const std::vector<CalculatedField>& calculatedFields();

// The 26 tags, in the order they are created.
const std::vector<xbase::TagDefinition>& addressTags();
// The tag names in the order the index check looks them up.
const std::vector<QString>& indexCheckOrder();

// The widths of the 18 fields whose width is chosen when a file is created.
class NewFileWidths {
public:
    static constexpr int kCount = 18;
    static constexpr int kMinimum = 5, kMaximum = 80;

    // The widths the field table gives (used when the settings hold none).
    NewFileWidths();
    // The second set, the field-length dialog's Defaults button.
    static NewFileWidths dialogDefaults();
    // Settings keys (FieldLNAME, ...) in their order, and the fields they size.
    static const std::array<const char*, kCount>& fieldNames();
    static QString settingsKey(int i);

    // Reads each width through `read` (nothing for a missing key); a width
    // outside 5..80 becomes the field's default.
    static NewFileWidths load(const std::function<std::optional<int>(const QString& key)>& read);
    void save(const std::function<void(const QString& key, int value)>& write) const;
    void clamp();

    int width(int i) const { return widths_[i]; }
    void setWidth(int i, int width) { widths_[i] = width; }
    // The width of a configurable field by name; nullopt for the others.
    std::optional<int> widthOf(const QString& field) const;
    bool operator==(const NewFileWidths&) const = default;

private:
    std::array<int, kCount> widths_;
};

// The fields of a new address file with these widths.
std::vector<xbase::FieldDeclaration> newAddressFileFields(const NewFileWidths& widths);

}  // namespace vm
