#include "design/imb_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include "core/messages.h"
#include "layout/barcode.h"

namespace vm {
namespace {

QLineEdit* digitsEdit(QWidget* parent, const char* name, const QString& text, int maxDigits) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxDigits);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
    return edit;
}

QString trackingProblemText(layout::imb::TrackingProblem problem, std::size_t mailerIdDigits) {
    using layout::imb::TrackingProblem;
    switch (problem) {
        case TrackingProblem::None:
            break;
        case TrackingProblem::BarcodeId:
            return QStringLiteral("The barcode ID must be 2 digits, the second of them 0 to 4.");
        case TrackingProblem::ServiceType:
            return QStringLiteral("The service type must be 3 digits.");
        case TrackingProblem::MailerId:
            return QStringLiteral("The mailer ID must be 6 or 9 digits.");
        case TrackingProblem::Serial:
            return QStringLiteral(
                       "With a %1-digit mailer ID the serial number has %2 digits: the counter's "
                       "first value must fit in them.")
                .arg(mailerIdDigits)
                .arg(layout::imb::serialDigits(mailerIdDigits));
    }
    return {};
}

}  // namespace

TGIMBarCodeDialog::TGIMBarCodeDialog(const IMBarCodeSettings& s,
                                     const std::vector<RecordField>& fields, QWidget* parent)
    : PropertyDialog(QStringLiteral("TGIMBarCodeDialog"),
                     QStringLiteral("Intelligent Mail Barcode"), 40010, parent) {
    auto* form = new QFormLayout;
    body()->addLayout(form);
    barcodeId_ = digitsEdit(this, "BarcodeID", s.barcodeId, 2);
    serviceType_ = digitsEdit(this, "ServiceType", s.serviceType, 3);
    mailerId_ = digitsEdit(this, "MailerID", s.mailerId, 9);
    form->addRow(QStringLiteral("&Barcode ID"), barcodeId_);
    form->addRow(QStringLiteral("&Service type"), serviceType_);
    form->addRow(QStringLiteral("&Mailer ID"), mailerId_);

    fromCounter_ =
        new QRadioButton(QStringLiteral("Serial number from a &counter starting at"), this);
    fromCounter_->setObjectName(QStringLiteral("SerialFromCounter"));
    serialStart_ = new QSpinBox(this);
    serialStart_->setObjectName(QStringLiteral("SerialStart"));
    serialStart_->setRange(0, 999999999);
    serialStart_->setValue(std::max(0, s.serialStart));
    form->addRow(fromCounter_, serialStart_);
    fromField_ = new QRadioButton(QStringLiteral("Serial number from the &field"), this);
    fromField_->setObjectName(QStringLiteral("SerialFromField"));
    serialField_ = fieldChoice("SerialField", fields, s.serialField);
    form->addRow(fromField_, serialField_);
    (s.serialFromField ? fromField_ : fromCounter_)->setChecked(true);
    connect(fromField_, &QRadioButton::toggled, this, &TGIMBarCodeDialog::sourceChosen);
    sourceChosen();

    zipField_ = fieldChoice("ZipCodeField", fields, s.zipCodeField);
    addressField_ = fieldChoice("AddressField", fields, s.addressField);
    form->addRow(QStringLiteral("&ZIP code field"), zipField_);
    form->addRow(QStringLiteral("S&treet field"), addressField_);
}

QComboBox* TGIMBarCodeDialog::fieldChoice(const char* name, const std::vector<RecordField>& fields,
                                          const QString& current) {
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    box->addItem(QStringLiteral("(none)"), QString());
    for (const RecordField& f : fields) box->addItem(f.label, f.name);
    if (!current.isEmpty() && box->findData(current, Qt::UserRole, Qt::MatchFixedString) < 0) {
        box->addItem(current, current);
    }
    box->setCurrentIndex(std::max(0, box->findData(current, Qt::UserRole, Qt::MatchFixedString)));
    return box;
}

void TGIMBarCodeDialog::sourceChosen() {
    serialStart_->setEnabled(fromCounter_->isChecked());
    serialField_->setEnabled(fromField_->isChecked());
}

IMBarCodeSettings TGIMBarCodeDialog::settings() const {
    IMBarCodeSettings s;
    s.barcodeId = barcodeId_->text();
    s.serviceType = serviceType_->text();
    s.mailerId = mailerId_->text();
    s.serialFromField = fromField_->isChecked();
    s.serialField = serialField_->currentData().toString();
    s.serialStart = serialStart_->value();
    s.zipCodeField = zipField_->currentData().toString();
    s.addressField = addressField_->currentData().toString();
    return s;
}

std::optional<QString> TGIMBarCodeDialog::problem() const {
    const IMBarCodeSettings s = settings();
    if (s.serialFromField && s.serialField.isEmpty()) {
        return QStringLiteral("Choose the field the serial number comes from.");
    }
    // A field's values are only known piece by piece; any serial that fits
    // stands in for them here.
    const QString serial = s.serialFromField ? QStringLiteral("0") : QString::number(s.serialStart);
    const auto found =
        layout::imb::checkTracking(s.barcodeId.toStdString(), s.serviceType.toStdString(),
                                   s.mailerId.toStdString(), serial.toStdString());
    if (found == layout::imb::TrackingProblem::None) return std::nullopt;
    return trackingProblemText(found, std::size_t(s.mailerId.size()));
}

void TGIMBarCodeDialog::accept() {
    if (const auto text = problem()) {
        inform(*text);
        return;
    }
    PropertyDialog::accept();
}

}  // namespace vm
