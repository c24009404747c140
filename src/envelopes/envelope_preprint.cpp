#include "envelopes/envelope_preprint.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include "core/help_calls.h"
#include "core/named_widget.h"
#include "core/whats_this.h"
#include "design/surface_dialogs.h"
#include "envelopes/envelope_feed.h"
#include "envelopes/envelope_feed_dialog.h"
#include "envelopes/envelope_printer.h"
#include "envelopes/feed_picture.h"

namespace vm {

namespace {

QLabel* value(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Labels break lines at LF alone.
QString shown(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

}  // namespace

TEnvelopePrePrint::TEnvelopePrePrint(EnvelopePrinterDevice& device, const EnvelopeFeed& feed,
                                     QSizeF envelope, QWidget* parent)
    : QDialog(parent), device_(device), feed_(feed), envelope_(envelope) {
    setObjectName(QStringLiteral("TEnvelopePrePrint"));
    setWindowTitle(QStringLiteral("Envelope Print"));

    auto* printerBox = new QGroupBox(QStringLiteral("Printer Setup"), this);
    printerBox->setObjectName(QStringLiteral("PrinterPanel"));
    printer_ = value("PrinterValue", printerBox);
    paper_ = value("PaperValue", printerBox);
    source_ = value("SourceValue", printerBox);
    orientation_ = value("OrientationValue", printerBox);
    auto* printerLayout = new QFormLayout(printerBox);
    printerLayout->addRow(QStringLiteral("Printer:"), printer_);
    printerLayout->addRow(QStringLiteral("Paper:"), paper_);
    printerLayout->addRow(QStringLiteral("Source:"), source_);
    printerLayout->addRow(QStringLiteral("Orientation:"), orientation_);

    auto* feedBox = new QGroupBox(QStringLiteral("Paper Feed"), this);
    feedBox->setObjectName(QStringLiteral("FeedPanel"));
    picture_ = value("FeedPicture", feedBox);
    picture_->setFixedSize(kFeedPageWidth, kFeedPageHeight);
    description_ = value("PaperFeedDesc", feedBox);
    auto* feedLayout = new QHBoxLayout(feedBox);
    feedLayout->addWidget(picture_, 0, Qt::AlignTop);
    feedLayout->addWidget(description_, 0, Qt::AlignTop);

    warning_ = value("PageSizeWarning", this);
    warning_->setText(shown(QString::fromUtf8(kPageSizeWarning)));
    warning_->setStyleSheet(QStringLiteral("color: red"));

    auto* ok = namedWidget<QPushButton>("Ok", "OkButton", this);
    ok->setDefault(true);
    auto* cancel = namedWidget<QPushButton>("Cancel", "CancelButton", this);
    auto* setup = namedWidget<QPushButton>("Printer Setup", "PrinterSetupButton", this);
    auto* feedMethod = namedWidget<QPushButton>("Paper Feed Method", "PaperFeedButton", this);
    auto* help = namedWidget<QPushButton>("Help", "HelpButton", this);
    // Enter is Ok wherever the focus is.
    for (QPushButton* b : {ok, cancel, setup, feedMethod, help}) b->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(setup, &QPushButton::clicked, this, &TEnvelopePrePrint::PrinterSetupClick);
    connect(feedMethod, &QPushButton::clicked, this, &TEnvelopePrePrint::PaperFeedClick);
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(kHelpTopic); });

    auto* panels = new QHBoxLayout;
    panels->addWidget(printerBox);
    panels->addWidget(feedBox);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(setup);
    buttons->addWidget(feedMethod);
    buttons->addWidget(help);
    buttons->addWidget(makeWhatsThisButton(this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panels);
    layout->addWidget(warning_);
    layout->addLayout(buttons);

    installWhatsThis(this,
                     {{"PrinterPanel",
                       "The printer, paper, paper source and orientation the envelopes print "
                       "with. Use Printer Setup to change them."},
                      {"FeedPanel",
                       "How you feed envelopes into the printer. Use Paper Feed Method to "
                       "change it."},
                      {"PageSizeWarning",
                       "The printer's paper is not the size of the envelope. You can still "
                       "print."},
                      {"PrinterSetupButton", "Choose the printer, its paper and its paper source."},
                      {"PaperFeedButton", "Tell how you put envelopes into the printer."}},
                     kHelpTopic);
    refill();
}

void TEnvelopePrePrint::refill() {
    printer_->setText(device_.printerName());
    paper_->setText(device_.paper());
    source_->setText(device_.bin());
    orientation_->setText(device_.orientation() == 1 ? QStringLiteral("Landscape")
                                                     : QStringLiteral("Portrait"));
    // A warning only: the user may know the printer better.
    warning_->setVisible(pageSizeMismatch(envelope_, device_.pageInches()));
    picture_->setPixmap(QPixmap::fromImage(feedPicture(feed_)));
    description_->setText(shown(paperFeedDescription(feed_)));
}

void TEnvelopePrePrint::showEvent(QShowEvent* event) {
    refill();
    QDialog::showEvent(event);
}

void TEnvelopePrePrint::PrinterSetupClick() {
    runPrinterSetup(device_, this);
    refill();
}

void TEnvelopePrePrint::PaperFeedClick() {
    TEnvelopeFeed dialog(feed_, this);
    if (SurfaceDialogs::runner()(dialog)) {
        feed_ = dialog.feed();
        // The page turns with the envelope as it goes in.
        device_.setOrientation(feed_.orientation);
    }
    refill();
}

}  // namespace vm
