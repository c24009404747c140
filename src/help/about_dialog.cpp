#include "about_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/dialog_placement.h"

#ifndef VELMONTRA_VERSION
#error "The build passes the program version as VELMONTRA_VERSION"
#endif

namespace vm {

QString programVersion() {
    return QStringLiteral(VELMONTRA_VERSION);
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Velmontra"));

    auto* name = new QLabel(QStringLiteral("Velmontra"), this);
    name->setObjectName(QStringLiteral("ProgramName"));
    QFont bigger = name->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 1.6);
    bigger.setBold(true);
    name->setFont(bigger);
    auto* version = new QLabel(QStringLiteral("Version ") + programVersion(), this);
    version->setObjectName(QStringLiteral("ProgramVersion"));
    auto* description = new QLabel(
        QStringLiteral("Keeps your mailing list and prints its labels, envelopes, letters "
                       "and reports."),
        this);
    description->setObjectName(QStringLiteral("ProgramDescription"));
    description->setWordWrap(true);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    for (QLabel* label : {name, version, description}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

void TAboutBox::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        centreDialog(this, parentWidget());
    }
    QDialog::showEvent(event);
}

}  // namespace vm
