#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "exchange/windows/field_matching.h"

class QTableWidget;
class QVBoxLayout;

namespace vm {

// What the two matching dialogs share: the grid of address fields with the
// source column that fills each, the field menu and the buttons. Ok keeps
// the matches (matches()), Cancel leaves them as they were.
class MatchWindow : public QDialog {
public:
    // `sourceName` is the file name shown in the grid's heading.
    MatchWindow(FieldMatching matching, const QString& sourceName, int helpTopic,
                QString settingsFile, QWidget* parent);

    const MatchList& matches() const { return matching_.matches(); }

    // The field menu for the current row: "(none)" and the columns the row
    // may take, the current one checked.
    void selectField();
    void clearCurrent();
    void clearAll();

    void done(int result) override;

protected:
    // Where a subclass puts its view of the source, above the match grid.
    QVBoxLayout* sourceArea() const { return sourceArea_; }
    void showEvent(QShowEvent* event) override;

private:
    void showRow(int row);

    FieldMatching matching_;
    QString settingsFile_;
    QTableWidget* grid_;
    QVBoxLayout* sourceArea_;
    bool placed_ = false;
};

// The sample of a text file, one numbered column per column of the file.
class TAsciiMatch : public MatchWindow {
public:
    TAsciiMatch(FieldMatching matching, const QString& sourceName,
                const std::vector<std::vector<QString>>& sample, QString settingsFile,
                QWidget* parent);
};

// The first records of a DBF file, one column per field.
class TDBFMatch : public MatchWindow {
public:
    TDBFMatch(FieldMatching matching, const QString& sourceName,
              const std::vector<std::vector<QString>>& records, QString settingsFile,
              QWidget* parent);
};

}  // namespace vm
