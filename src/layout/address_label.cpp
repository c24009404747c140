#include "address_label.h"

#include "record_source.h"

namespace vm {

const QStringList& EnumNames<TZipFormatOptions>::names() {
    static const QStringList n = {"zoAfterState", "zoBeforeCity", "zoAfterCountry",
                                  "zoBeforeCountry"};
    return n;
}

namespace {

// Leading blanks removed; trailing blanks stay.
QString L(const QString& text) {
    int i = 0;
    while (i < text.size() && text.at(i) == ' ') ++i;
    return text.mid(i);
}

struct MissingField {};

class AddressReader {
public:
    explicit AddressReader(const RecordSource& record) : record_(record) {}
    QString operator()(const char* field) const {
        const auto value = record_.text(QString::fromLatin1(field));
        if (!value) throw MissingField{};
        return *value;
    }

private:
    const RecordSource& record_;
};

void appendNonEmpty(QStringList& lines, const QString& line) {
    if (!line.isEmpty()) lines << line;
}

void composeInto(QStringList& lines, const AddressReader& v, const AddressLayoutSettings& s) {
    const auto zo = TZipFormatOptions(s.zipOptions);
    const bool zipWithCity =
        zo == TZipFormatOptions::zoAfterState || zo == TZipFormatOptions::zoBeforeCity;
    if (s.useName) {
        QString middle = v("MIDDLE");
        if (!middle.trimmed().isEmpty()) middle += '.';
        appendNonEmpty(lines, L(v("PREFIX") + " ") + L(v("FNAME") + " ") + L(middle + " ") +
                                  L(v("LNAME") + " "));
    }
    if (s.useTitle) appendNonEmpty(lines, v("TITLE"));
    if (s.useCompany) appendNonEmpty(lines, v("ORG"));
    if (s.useStreet) appendNonEmpty(lines, v("STREET"));
    if (s.useStreet2) appendNonEmpty(lines, v("STREET2"));

    QString city;
    if (s.useCityState && s.useZip && zo == TZipFormatOptions::zoAfterState) {
        city = L(v("CITY") + " ") + " " + L(v("STATE") + " ") + L(v("ZIP"));
    } else if (s.useCityState && s.useZip && zo == TZipFormatOptions::zoBeforeCity) {
        city = L(v("ZIP") + " ") + L(v("CITY") + " ") + L(v("STATE") + " ");
    } else if (s.useCityState) {
        city = L(v("CITY") + " ") + L(v("STATE"));
    } else if (s.useZip && zipWithCity) {
        city = L(v("ZIP"));
    }
    if (!city.trimmed().isEmpty()) lines << city;

    if (s.useCountry && s.useZip && zo == TZipFormatOptions::zoAfterCountry) {
        appendNonEmpty(lines, L(v("COUNTRY") + " ") + L(v("ZIP")));
    } else if (s.useCountry && s.useZip && zo == TZipFormatOptions::zoBeforeCountry) {
        appendNonEmpty(lines, L(v("ZIP") + " ") + L(v("COUNTRY")));
    } else if (s.useCountry) {
        appendNonEmpty(lines, L(v("COUNTRY")));
    } else if (s.useZip && !zipWithCity) {
        appendNonEmpty(lines, L(v("ZIP")));
    }
    if (s.usePhone) appendNonEmpty(lines, v("PHONE"));
}

}  // namespace

QStringList composeAddress(const RecordSource& record, const AddressLayoutSettings& settings) {
    QStringList lines;
    try {
        composeInto(lines, AddressReader(record), settings);
    } catch (const MissingField&) {
        // The block ends where the record lacks a field.
    }
    if (settings.upperCase) {
        for (QString& line : lines) line = line.toUpper();
    }
    return lines;
}

const PropertyList& TGDMultiLineAddressLabel::properties() const {
    using T = TGDMultiLineAddressLabel;
    static const PropertyList list =
        PropertyBuilder<T>(TGMultiLineBaseLabel::properties())
            .addBool("UseName", true, StoreRule::Always, &T::useName, &T::setUseName)
            .addBool("UseTitle", true, StoreRule::Always, &T::useTitle, &T::setUseTitle)
            .addBool("UseCompany", true, StoreRule::Always, &T::useCompany, &T::setUseCompany)
            .addBool("UseStreet", true, StoreRule::Always, &T::useStreet, &T::setUseStreet)
            .addBool("UseStreet2", true, StoreRule::Always, &T::useStreet2, &T::setUseStreet2)
            .addBool("UseCityState", true, StoreRule::Always, &T::useCityState, &T::setUseCityState)
            .addBool("UseZip", true, StoreRule::Always, &T::useZip, &T::setUseZip)
            .addBool("UsePhone", false, StoreRule::Always, &T::usePhone, &T::setUsePhone)
            .addBool("UseCountry", true, StoreRule::Always, &T::useCountry, &T::setUseCountry)
            .addEnum("ZipOptions", TZipFormatOptions::zoAfterState, StoreRule::Always,
                     &T::zipOptions, &T::setZipOptions)
            .addBool("UpperCase", false, StoreRule::Always, &T::upperCase, &T::setUpperCase)
            .list();
    return list;
}

void TGDMultiLineAddressLabel::updateData() {
    items_.clear();
    const RecordSource* source = records();
    if (displayDataValues() || printing()) {
        if (source) items_ = composeAddress(*source, settings_);
    } else {
        items_ << "[Address Label]";
    }
    if (wordWrap()) TGMultiLineBaseLabel::wrapText();
    repaint();
}

void TGDMultiLineAddressLabel::clearData() {
    items_.clear();
    wrapped_.clear();
}

void TGDMultiLineAddressLabel::editAddressLayout() {
    if (auto s = dialogs().editAddressLayout(settings_)) {
        settings_ = *s;
        if (host()) host()->refreshData();
        notifyChanged();
    }
}

void TGDMultiLineAddressLabel::addMenuEntries(ObjectMenu& m) {
    TGMultiLineBaseLabel::addMenuEntries(m);
    m.addSeparator();
    m.addAction("Address Layout", [this] { editAddressLayout(); });
}

}  // namespace vm
