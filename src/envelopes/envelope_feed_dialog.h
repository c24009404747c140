#pragma once

#include <QDialog>

#include "core/settings.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;

namespace vm {

// "Paper Feed Method": how the user feeds envelopes into the printer, with
// a picture of it that follows every change.
class TEnvelopeFeed : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 1017;
    static constexpr const char* kClockwiseHelp =
        "Click here to turn on Clockwise Rotation.\n\n"
        "* if your envelope seems to be printing the opposite of what it should, try "
        "checking this box. It is needed for some Inkjet/Deskjet printers";

    explicit TEnvelopeFeed(const EnvelopeFeed& feed, QWidget* parent = nullptr);

    // The settings as the dialog shows them now.
    EnvelopeFeed feed() const;

private:
    // Radio buttons in the box, numbered from 0 in order; `checked` is on.
    QButtonGroup* group(QGroupBox* box, const std::initializer_list<const char*>& captions,
                        const std::initializer_list<const char*>& names, int checked);
    void changed();

    QButtonGroup* position_;
    QButtonGroup* orientation_;
    QButtonGroup* facing_;
    QCheckBox* clockwise_;
    QLabel* picture_;
};

}  // namespace vm
