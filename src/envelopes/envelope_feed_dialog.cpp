#include "envelopes/envelope_feed_dialog.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>

#include "core/help_calls.h"
#include "core/named_widget.h"
#include "core/whats_this.h"
#include "envelopes/feed_picture.h"

namespace vm {

TEnvelopeFeed::TEnvelopeFeed(const EnvelopeFeed& feed, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TEnvelopeFeed"));
    setWindowTitle(QStringLiteral("Paper Feed Method"));

    auto* prompt = new QLabel(
        QStringLiteral("Please indicate how you normally feed envelopes into your printer:"), this);
    auto* note = new QLabel(QStringLiteral("(note: there are many printers and many ways to feed "
                                           "envelopes - this may take some experimenting)"),
                            this);
    note->setWordWrap(true);

    auto* positionBox = new QGroupBox(QStringLiteral("Position"), this);
    position_ =
        group(positionBox, {"&Left", "&Right", "&Center"},
              {"LeftButton", "RightButton", "CenterButton"}, std::clamp(feed.position, 0, 2));
    auto* orientationBox = new QGroupBox(QStringLiteral("Orientation"), this);
    orientation_ = group(orientationBox, {"&Portrait", "&Landscape"},
                         {"PortraitButton", "LandscapeButton"}, std::clamp(feed.orientation, 0, 1));
    clockwise_ = new QCheckBox(QStringLiteral("Clock&wise Rotation"), orientationBox);
    clockwise_->setObjectName(QStringLiteral("ClockwiseCheck"));
    clockwise_->setChecked(feed.clockWiseRotation);
    orientationBox->layout()->addWidget(clockwise_);
    orientationBox->layout()->setAlignment(clockwise_, Qt::AlignLeft);
    offerWhatsThis(clockwise_, QLatin1String(kClockwiseHelp), kHelpTopic);
    auto* facingBox = new QGroupBox(QStringLiteral("Facing"), this);
    facing_ = group(facingBox, {"&Up", "&Down"}, {"UpButton", "DownButton"},
                    std::clamp(feed.facing, 0, 1));

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("FeedPicture"));
    picture_->setFixedSize(kFeedPageWidth, kFeedPageHeight);

    for (QButtonGroup* g : {position_, orientation_, facing_}) {
        connect(g, &QButtonGroup::idClicked, this, &TEnvelopeFeed::changed);
    }
    connect(clockwise_, &QCheckBox::toggled, this, &TEnvelopeFeed::changed);

    auto* ok = namedWidget<QPushButton>("Ok", "OkButton", this);
    ok->setDefault(true);
    auto* cancel = namedWidget<QPushButton>("Cancel", "CancelButton", this);
    auto* help = namedWidget<QPushButton>("Help", "HelpButton", this);
    // Enter is Ok wherever the focus is.
    for (QPushButton* b : {ok, cancel, help}) b->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(kHelpTopic); });

    auto* groups = new QVBoxLayout;
    groups->addWidget(positionBox);
    groups->addWidget(orientationBox);
    groups->addWidget(facingBox);
    auto* middle = new QHBoxLayout;
    middle->addLayout(groups);
    middle->addWidget(picture_, 0, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addWidget(makeWhatsThisButton(this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(note);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    changed();
}

QButtonGroup* TEnvelopeFeed::group(QGroupBox* box,
                                   const std::initializer_list<const char*>& captions,
                                   const std::initializer_list<const char*>& names, int checked) {
    auto* buttons = new QButtonGroup(this);
    buttons->setObjectName(box->title() + QStringLiteral("Group"));
    auto* layout = new QVBoxLayout(box);
    int id = 0;
    auto name = names.begin();
    for (const char* caption : captions) {
        auto* b = new QRadioButton(QLatin1String(caption), box);
        b->setObjectName(QLatin1String(*name++));
        b->setChecked(id == checked);
        buttons->addButton(b, id++);
        layout->addWidget(b, 0, Qt::AlignLeft);
    }
    return buttons;
}

EnvelopeFeed TEnvelopeFeed::feed() const {
    EnvelopeFeed f;
    f.position = position_->checkedId();
    f.orientation = orientation_->checkedId();
    f.facing = facing_->checkedId();
    f.clockWiseRotation = clockwise_->isChecked();
    return f;
}

void TEnvelopeFeed::changed() {
    // Turning matters only to an envelope standing in the feeder.
    clockwise_->setVisible(orientation_->checkedId() == 1);
    picture_->setPixmap(QPixmap::fromImage(feedPicture(feed())));
}

}  // namespace vm
