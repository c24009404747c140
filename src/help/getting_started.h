#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QTextBrowser;

namespace vm {

// The help topic a link of the Getting Started page opens, by the link's
// text in any letter case; 0 for a text that opens nothing.
int gettingStartedTopic(const QString& linkText);

// The page offered at start and from Help > Getting Started, with the
// switch that stops it appearing at start.
class TGettingStarted : public QDialog {
    Q_OBJECT
public:
    explicit TGettingStarted(QString settingsFile, QWidget* parent = nullptr);

    // Follows a link of the page, as a click on it does.
    void followLink(const QString& linkText);
    // Saves the switch, whichever way the window closes.
    void done(int result) override;

signals:
    void helpRequested(int topic);

private:
    QString settingsFile_;
    QTextBrowser* page_;
    QCheckBox* hide_;
};

}  // namespace vm
