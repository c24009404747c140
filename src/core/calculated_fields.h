#pragma once

#include <QString>
#include <optional>

namespace xbase {
class Table;
}

namespace vm {

// The values computed from an address record; field values enter without
// their trailing blanks.
QString fullName(const QString& first, const QString& middle, const QString& last);
QString fullNameWithPrefix(const QString& prefix, const QString& first, const QString& middle,
                           const QString& last);
QString cityStateZip(const QString& city, const QString& state, const QString& zip);
// TAG (without trailing blanks) equals the global tag id.
bool isTagged(const QString& tag, const QString& globalTagId);

// The calculated fields of the table's current record. The extra fields
// (full names, city-state-zip) are computed only while switched on, and are
// empty otherwise.
class CalculatedFields {
public:
    CalculatedFields(QString globalTagId, QString shortDatePattern);

    void setGlobalTagId(const QString& id) { globalTagId_ = id; }
    const QString& globalTagId() const { return globalTagId_; }
    const QString& shortDatePattern() const { return shortDatePattern_; }
    void setExtraFieldsOn(bool on) { extraOn_ = on; }
    bool extraFieldsOn() const { return extraOn_; }

    // By name, ignoring case: "Tagged" gives "Yes"/"No". Nothing for a name
    // that is no calculated field.
    std::optional<QString> value(const xbase::Table& table, const QString& name) const;

private:
    QString globalTagId_;
    QString shortDatePattern_;
    bool extraOn_ = false;
};

}  // namespace vm
