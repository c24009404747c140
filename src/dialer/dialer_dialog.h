#pragma once
// The Dial Phone Number window.

#include <QDialog>

#include "dialer/dialer.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vm {

// Shows the number to dial with the prefix, the modem's initialisation
// string, the port and the dialling method, which are kept in the settings
// file. Dial sends the call and leaves the window open to dial again.
class TVLDialer : public QDialog {
public:
    static constexpr int kHelpTopic = 1031;

    TVLDialer(QString settingsFile, const QString& number, QWidget* parent = nullptr);

    // The modem conversation, open to tests for its time limits.
    Dialer& dialer() { return dialer_; }
    // What the last Dial gave; nothing before the first.
    std::optional<DialOutcome> lastOutcome() const { return lastOutcome_; }

    void dialNow();

private:
    void loadSettings();
    void saveSettings();

    QString settingsFile_;
    QLineEdit* number_;
    QLineEdit* prefix_;
    QLineEdit* setupString_;
    QButtonGroup* port_;
    QButtonGroup* method_;
    QPushButton* dial_;
    QPushButton* help_;
    QToolButton* whatsThis_;
    Dialer dialer_;
    std::optional<DialOutcome> lastOutcome_;
};

}  // namespace vm
