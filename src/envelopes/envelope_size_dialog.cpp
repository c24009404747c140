#include "envelopes/envelope_size_dialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/help_calls.h"
#include "core/whats_this.h"
#include "envelopes/envelope_sizes.h"

namespace vm {

namespace {
constexpr int kHelpTopic = 1081;
}

TChooseEnvelopeLayout::TChooseEnvelopeLayout(int paperNumber, QWidget* parent)
    : QDialog(parent), paperNumber_(paperNumber) {
    setObjectName(QStringLiteral("TChooseEnvelopeLayout"));
    setWindowTitle(QStringLiteral("Envelope Size"));
    sizes_ = new QListWidget(this);
    sizes_->setObjectName(QStringLiteral("ListOfSizes"));
    for (const EnvelopeSize& size : envelopeSizes()) sizes_->addItem(size.listText);
    // A number the list does not have selects the first row.
    sizes_->setCurrentRow(envelopeSizeRow(paperNumber).value_or(0));
    connect(sizes_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    buttons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("HelpButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { showHelpTopic(kHelpTopic); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sizes_);
    auto* row = new QHBoxLayout;
    row->addWidget(makeWhatsThisButton(this));
    row->addWidget(buttons, 1);
    layout->addLayout(row);
    installWhatsThis(this,
                     {{QStringLiteral("ListOfSizes"),
                       QStringLiteral("Choose the size of the envelope to design.")}},
                     kHelpTopic);
}

void TChooseEnvelopeLayout::accept() {
    const int row = sizes_->currentRow();
    if (row >= 0 && row < int(envelopeSizes().size())) {
        paperNumber_ = envelopeSizes()[std::size_t(row)].paperNumber;
    }
    QDialog::accept();
}

}  // namespace vm
