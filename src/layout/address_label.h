#pragma once

#include "layout_host.h"
#include "multi_line_labels.h"

namespace vm {

class RecordSource;

enum class TZipFormatOptions { zoAfterState, zoBeforeCity, zoAfterCountry, zoBeforeCountry };
template <>
struct EnumNames<TZipFormatOptions> {
    static const QStringList& names();
};

// The address block of a record: name, title, organisation, streets, the
// city line, the country line and the phone, each when switched on, with no
// empty lines. A field missing from the record ends the block there.
QStringList composeAddress(const RecordSource& record, const AddressLayoutSettings& settings);

// The mailing address of the current record.
class TGDMultiLineAddressLabel : public TGMultiLineBaseLabel {
    Q_OBJECT
public:
    explicit TGDMultiLineAddressLabel(QObject* owner = nullptr) : TGMultiLineBaseLabel(owner) {}
    QString className() const override { return QStringLiteral("TGDMultiLineAddressLabel"); }
    const PropertyList& properties() const override;

    AddressLayoutSettings settings() const { return settings_; }
    void setSettings(const AddressLayoutSettings& s) { settings_ = s; }

    bool useName() const { return settings_.useName; }
    void setUseName(bool on) { settings_.useName = on; }
    bool useTitle() const { return settings_.useTitle; }
    void setUseTitle(bool on) { settings_.useTitle = on; }
    bool useCompany() const { return settings_.useCompany; }
    void setUseCompany(bool on) { settings_.useCompany = on; }
    bool useStreet() const { return settings_.useStreet; }
    void setUseStreet(bool on) { settings_.useStreet = on; }
    bool useStreet2() const { return settings_.useStreet2; }
    void setUseStreet2(bool on) { settings_.useStreet2 = on; }
    bool useCityState() const { return settings_.useCityState; }
    void setUseCityState(bool on) { settings_.useCityState = on; }
    bool useZip() const { return settings_.useZip; }
    void setUseZip(bool on) { settings_.useZip = on; }
    bool usePhone() const { return settings_.usePhone; }
    void setUsePhone(bool on) { settings_.usePhone = on; }
    bool useCountry() const { return settings_.useCountry; }
    void setUseCountry(bool on) { settings_.useCountry = on; }
    TZipFormatOptions zipOptions() const { return TZipFormatOptions(settings_.zipOptions); }
    void setZipOptions(TZipFormatOptions o) { settings_.zipOptions = int(o); }
    bool upperCase() const { return settings_.upperCase; }
    void setUpperCase(bool on) { settings_.upperCase = on; }

    void updateData() override;
    void clearData() override;
    void editAddressLayout();

protected:
    void addMenuEntries(ObjectMenu& menu) override;
    bool keepsAllLinesOnPaper() const override { return true; }

private:
    AddressLayoutSettings settings_;
};

}  // namespace vm
