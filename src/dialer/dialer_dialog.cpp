#include "dialer/dialer_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/help_calls.h"
#include "core/named_widget.h"
#include "core/settings.h"
#include "core/whats_this.h"

namespace vm {

namespace {

QLineEdit* lineEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// A group box of radio buttons, the button ids 0, 1, ... in caption order.
QButtonGroup* choiceGroup(const QString& title, const char* name, const QStringList& captions,
                          QWidget* parent, QGroupBox*& box) {
    box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    auto* group = new QButtonGroup(box);
    auto* layout = new QVBoxLayout(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto* radio = new QRadioButton(captions[i], box);
        radio->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(i));
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    return group;
}

}  // namespace

TVLDialer::TVLDialer(QString settingsFile, const QString& number, QWidget* parent)
    : QDialog(parent), settingsFile_(std::move(settingsFile)) {
    setObjectName(QStringLiteral("TVLDialer"));
    setWindowTitle(QStringLiteral("Dial Phone Number"));

    number_ = lineEdit("Number", this);
    number_->setText(number);
    prefix_ = lineEdit("prefix", this);
    setupString_ = lineEdit("SetupString", this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Number to Dial"), number_);
    form->addRow(QStringLiteral("Prefix"), prefix_);
    form->addRow(QStringLiteral("Modem Initialization String"), setupString_);

    QGroupBox* portBox = nullptr;
    QGroupBox* methodBox = nullptr;
    port_ = choiceGroup(QStringLiteral("Port"), "Port",
                        {QStringLiteral("COM 1"), QStringLiteral("COM 2"), QStringLiteral("COM 3"),
                         QStringLiteral("COM 4")},
                        this, portBox);
    method_ = choiceGroup(QStringLiteral("Method"), "ToneOrPulse",
                          {QStringLiteral("Tone"), QStringLiteral("Pulse")}, this, methodBox);
    auto* choices = new QHBoxLayout;
    choices->addWidget(portBox);
    choices->addWidget(methodBox);

    dial_ = namedWidget<QPushButton>(QStringLiteral("Dial"), "DialButton", this);
    dial_->setDefault(true);
    auto* cancel = namedWidget<QPushButton>(QStringLiteral("Cancel"), "CancelButton", this);
    help_ = namedWidget<QPushButton>(QStringLiteral("Help"), "HelpButton", this);
    whatsThis_ = makeWhatsThisButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(dial_);
    buttons->addWidget(cancel);
    buttons->addWidget(help_);
    buttons->addWidget(whatsThis_);
    connect(dial_, &QPushButton::clicked, this, [this] { dialNow(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help_, &QPushButton::clicked, this, [] { showHelpTopic(kHelpTopic); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(choices);
    layout->addLayout(buttons);

    installWhatsThis(
        this,
        {{QStringLiteral("Number"), QStringLiteral("The phone number to dial. Only digits and the "
                                                   "dialling characters * # , W P T are sent.")},
         {QStringLiteral("prefix"),
          QStringLiteral("Dialled before the number, e.g. 9 for an outside line.")},
         {QStringLiteral("SetupString"),
          QStringLiteral("A command sent to the modem before dialling, e.g. &F.")},
         {QStringLiteral("Port"), QStringLiteral("The serial port the modem is connected to.")},
         {QStringLiteral("ToneOrPulse"), QStringLiteral("How your telephone line dials.")}},
        kHelpTopic);
    loadSettings();
}

void TVLDialer::loadSettings() {
    const DialingSettings d = Settings(settingsFile_).dialing();
    prefix_->setText(d.prefix);
    setupString_->setText(d.init);
    port_->button(d.port)->setChecked(true);
    method_->button(d.method)->setChecked(true);
}

void TVLDialer::saveSettings() {
    DialingSettings d;
    d.prefix = prefix_->text();
    d.init = setupString_->text();
    d.port = port_->checkedId();
    d.method = method_->checkedId();
    Settings(settingsFile_).writeDialing(d);
}

void TVLDialer::dialNow() {
    help_->hide();
    whatsThis_->hide();
    saveSettings();
    DialRequest request;
    request.port = port_->checkedId();
    request.device = serialDevice(settingsFile_, request.port);
    request.method = method_->checkedId() == 1 ? DialMethod::Pulse : DialMethod::Tone;
    request.prefix = prefix_->text();
    request.number = number_->text();
    request.init = setupString_->text();
    // No second call can start while the modem pause lets events run.
    dial_->setEnabled(false);
    lastOutcome_ = dialer_.dial(request);
    dial_->setEnabled(true);
}

}  // namespace vm
