#include "design/record_choice_box.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/named_widget.h"

namespace vm {

RecordChoiceBox::RecordChoiceBox(RecordChoice initial, bool mainFiltered, QWidget* parent)
    : QGroupBox(QStringLiteral("What to Print"), parent) {
    setObjectName(QStringLiteral("WhatToPrint"));
    all_ = namedWidget<QRadioButton>("All records", "rbQAll", this);
    filter_ = namedWidget<QRadioButton>("Records matching filter", "rbQFilter", this);
    onlyThis_ = namedWidget<QRadioButton>("Only current record", "rbOnlyThis", this);
    startCurrent_ = namedWidget<QCheckBox>("Start from current record", "StartCurrentCheck", this);
    if (!mainFiltered) {
        filter_->setEnabled(false);
        if (initial == RecordChoice::Filter) initial = RecordChoice::All;
    }
    (initial == RecordChoice::All        ? all_
     : initial == RecordChoice::OnlyThis ? onlyThis_
                                         : filter_)
        ->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{all_, filter_, onlyThis_, startCurrent_}) {
        layout->addWidget(w);
    }
    for (QRadioButton* b : {all_, filter_, onlyThis_}) {
        connect(b, &QRadioButton::toggled, this, &RecordChoiceBox::changed);
    }
    connect(startCurrent_, &QCheckBox::toggled, this, &RecordChoiceBox::changed);
}

void RecordChoiceBox::addOption(QWidget* option) {
    layout()->addWidget(option);
}

bool RecordChoiceBox::onlyCurrent() const {
    return onlyThis_->isChecked();
}

RecordRequest RecordChoiceBox::request() const {
    RecordRequest r;
    r.choice = all_->isChecked()        ? RecordChoice::All
               : onlyThis_->isChecked() ? RecordChoice::OnlyThis
                                        : RecordChoice::Filter;
    r.startFromCurrent = startCurrent_->isChecked();
    return r;
}

}  // namespace vm
