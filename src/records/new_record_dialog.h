#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vm {

// Asked before a new record when the city and state are filled in from the
// ZIP or the names are checked for a duplicate: the names, the ZIP, or both.
class TGetFirstLastZip : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 1091;

    // The widths are those of LNAME, FNAME and ZIP in the open file.
    TGetFirstLastZip(bool askZip, bool askNames, int lastWidth, int firstWidth, int zipWidth,
                     QWidget* parent = nullptr);

    QString lastName() const;
    QString firstName() const;
    QString zip() const;

signals:
    void helpRequested(int topic);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool askZip_;
    QLineEdit* last_;
    QLineEdit* first_;
    QLineEdit* zip_;
    QPushButton* ok_;
};

}  // namespace vm
