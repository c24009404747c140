/*
 * Holds the fixed tables that describe an address file: its stored fields with type, default
 * width, label and visibility, its calculated fields, its index tag expressions and the order in
 * which tags are checked. NewFileWidths keeps the 18 widths a user may choose, indexed by
 * AddressField::configurable. newAddressFileFields merges those widths with the fixed ones to
 * declare a new file's fields. Widths are read from and written to settings through callbacks and
 * clamped to 5..80, with the field table's default as the fallback.
 */
#include "address_schema.h"

namespace vm {

using xbase::FieldType;

namespace {

// The short alias keeps each field row on one line.
constexpr FieldType C = FieldType::Character;

}  // namespace

const std::vector<AddressField>& addressFields() {
    // A configurable value of 0..17 maps a sizable field to its NewFileWidths slot, and -1 keeps
    // defaultWidth. The slots must line up with fieldNames: PREFIX is slot 2, and fieldNames()[2]
    // is "PREFIX".
    static const std::vector<AddressField> fields = {
        {"LNAME", C, 30, "Last Name", true, 0},
        {"FNAME", C, 30, "First Name", true, 1},
        {"MIDDLE", C, 1, "Middle", true, -1},
        {"PREFIX", C, 12, "Prefix", true, 2},
        {"TITLE", C, 30, "Title", true, 3},
        {"ORG", C, 30, "Organization", true, 4},
        {"STREET", C, 40, "Address 1", true, 5},
        {"STREET2", C, 40, "Address 2", true, 6},
        {"CITY", C, 30, "City", true, 7},
        {"STATE", C, 20, "State", true, 8},
        {"ZIP", C, 10, "Zip/Postal Code", true, 9},
        {"COUNTRY", C, 30, "Country", true, 10},
        {"DATE", C, 15, "Actual Date", false, -1},
        {"PHONE", C, 30, "Phone 1", true, 11},
        {"PHONE2", C, 30, "Phone 2", true, 12},
        {"FAX", C, 40, "Fax", true, 13},
        {"EMAIL", C, 40, "Email", true, 14},
        {"CODES", C, 30, "Codes", true, 15},
        {"USER1", C, 40, "Comment 1", true, 16},
        {"USER2", C, 40, "Comment 2", true, 17},
        {"ISDEL", FieldType::Logical, 1, "Deleted", false, -1},
        {"TAG", C, 8, "", false, -1},
        {"MEMO", FieldType::Memo, 10, "", false, -1},
    };
    return fields;
}

const AddressField* findAddressField(const QString& name) {
    for (const AddressField& f : addressFields()) {
        // The name is compared ignoring case, so "lname" finds LNAME. The pointer refers into the
        // static vector and stays valid.
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) return &f;
    }
    return nullptr;
}

const std::vector<CalculatedField>& calculatedFields() {
    static const std::vector<CalculatedField> fields = {
        {"Tagged", 0, "Tagged", false},
        {"DisplayDate", 12, "Date", false},
        {"FullName", 35, "Full Name", true},
        {"FullNameWithPrefix", 35, "Full Name & Prefix", true},
        {"CityStateZip", 35, "City, State & Zip", true},
    };
    return fields;
}

const std::vector<xbase::TagDefinition>& addressTags() {
    // createIndexes builds the tags in this order. DELETED indexes the record's delete flag
    // through DELETED(), while ISDEL and NOTISDEL index the logical ISDEL field and its negation.
    static const std::vector<xbase::TagDefinition> tags = {
        {"NAME", "UPPER(LNAME-FNAME)"},
        {"LNAME", "UPPER(LNAME)+UPPER(FNAME)"},
        {"FNAME", "UPPER(FNAME)"},
        {"TITLE", "UPPER(TITLE)"},
        {"ORG", "UPPER(ORG)"},
        {"STREET", "UPPER(STREET)"},
        {"STREET2", "UPPER(STREET2)"},
        {"CITY", "UPPER(CITY+STATE)"},
        {"STATE", "UPPER(STATE)"},
        {"ZIP", "UPPER(ZIP)"},
        {"COUNTRY", "UPPER(COUNTRY)"},
        {"PHONE", "UPPER(PHONE)"},
        {"PHONE2", "UPPER(PHONE2)"},
        {"EMAIL", "UPPER(EMAIL)"},
        {"FAX", "UPPER(FAX)"},
        {"USER1", "UPPER(USER1)"},
        {"USER2", "UPPER(USER2)"},
        {"DATE", "UPPER(DATE)"},
        {"TAG", "UPPER(TAG)"},
        {"CODES", "UPPER(CODES)"},
        {"PREFIX", "UPPER(PREFIX)"},
        {"MIDDLE", "UPPER(MIDDLE)"},
        {"DELETED", "DELETED()"},
        {"STATEZIP", "UPPER(STATE-ZIP)"},
        {"ISDEL", "ISDEL"},
        {"NOTISDEL", "!ISDEL"},
    };
    return tags;
}

const std::vector<QString>& indexCheckOrder() {
    // These are the same 26 names as addressTags in a different order: USER1 and USER2 follow
    // MIDDLE, and TAG is last. missingTag reports the first absent name in this order.
    static const std::vector<QString> order = {
        "NAME",    "LNAME",    "FNAME", "TITLE",    "ORG",    "STREET", "STREET2",
        "CITY",    "STATE",    "ZIP",   "COUNTRY",  "PHONE",  "PHONE2", "EMAIL",
        "FAX",     "DATE",     "CODES", "PREFIX",   "MIDDLE", "USER1",  "USER2",
        "DELETED", "STATEZIP", "ISDEL", "NOTISDEL", "TAG"};
    return order;
}

const std::array<const char*, NewFileWidths::kCount>& NewFileWidths::fieldNames() {
    static const std::array<const char*, kCount> names = {
        "LNAME", "FNAME",   "PREFIX", "TITLE",  "ORG", "STREET", "STREET2", "CITY",  "STATE",
        "ZIP",   "COUNTRY", "PHONE",  "PHONE2", "FAX", "EMAIL",  "CODES",   "USER1", "USER2"};
    return names;
}

namespace {

// The field table's width of the i-th configurable field.
int tableDefault(int i) {
    // Finds the field holding slot i. Every slot from 0 to 17 appears in the field table, so the
    // fallback of 30 is reached only for other indexes.
    for (const AddressField& f : addressFields()) {
        if (f.configurable == i) return f.defaultWidth;
    }
    return 30;
}

}  // namespace

NewFileWidths::NewFileWidths() {
    // Each slot takes the field table's width; for example, slot 9 (ZIP) gets 10.
    for (int i = 0; i < kCount; ++i) widths_[i] = tableDefault(i);
}

NewFileWidths NewFileWidths::dialogDefaults() {
    NewFileWidths w;
    // This differs from the field-table defaults only at slot 13, FAX, which gets 30 instead of
    // 40.
    w.widths_ = {30, 30, 12, 30, 30, 40, 40, 30, 20, 10, 30, 30, 30, 30, 40, 30, 40, 40};
    return w;
}

QString NewFileWidths::settingsKey(int i) {
    // The key is "Field" plus the field name; for example, slot 9 gives FieldZIP.
    return QStringLiteral("Field") + QLatin1String(fieldNames()[i]);
}

NewFileWidths NewFileWidths::load(
    const std::function<std::optional<int>(const QString& key)>& read) {
    NewFileWidths w;
    for (int i = 0; i < kCount; ++i) {
        // A missing key keeps the table default. A width that was read, such as 3 or 90, is reset
        // by clamp below.
        if (std::optional<int> value = read(settingsKey(i))) w.widths_[i] = *value;
    }
    w.clamp();
    return w;
}

void NewFileWidths::save(const std::function<void(const QString& key, int value)>& write) const {
    // A copy is clamped, so the object itself stays unchanged while settings never receive an
    // out-of-range width.
    NewFileWidths w = *this;
    w.clamp();
    for (int i = 0; i < kCount; ++i) write(settingsKey(i), w.widths_[i]);
}

void NewFileWidths::clamp() {
    for (int i = 0; i < kCount; ++i) {
        // An out-of-range width is replaced by the field's default, not by the nearest bound: 100
        // for ZIP becomes 10, not 80.
        if (widths_[i] < kMinimum || widths_[i] > kMaximum) widths_[i] = tableDefault(i);
    }
}

std::optional<int> NewFileWidths::widthOf(const QString& field) const {
    const AddressField* f = findAddressField(field);
    // Fixed-width fields such as MIDDLE or DATE give nullopt, and so do unknown names.
    if (!f || f->configurable < 0) return std::nullopt;
    return widths_[f->configurable];
}

std::vector<xbase::FieldDeclaration> newAddressFileFields(const NewFileWidths& widths) {
    std::vector<xbase::FieldDeclaration> declarations;
    for (const AddressField& f : addressFields()) {
        // Declarations follow the physical field order, each with 0 decimals; fixed fields keep
        // defaultWidth.
        const int width = f.configurable >= 0 ? widths.width(f.configurable) : f.defaultWidth;
        declarations.push_back({f.name, f.type, width, 0});
    }
    return declarations;
}

}  // namespace vm
