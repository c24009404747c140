#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "core/address_schema.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vm {

// The widths of the configurable fields for the file about to be created.
class TSpecifyFieldLengths : public QDialog {
    Q_OBJECT
public:
    // `save` stores the widths for all new files (when the box is ticked).
    TSpecifyFieldLengths(const NewFileWidths& widths,
                         std::function<void(const NewFileWidths&)> save, QWidget* parent = nullptr);

    const NewFileWidths& widths() const { return widths_; }
    QLineEdit* edit(const QString& field) const;

    void ok();
    void defaults();

signals:
    void helpRequested(int topic);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A text that is no whole number from 10 to 80 gets the width shown before.
    void settle(int i);

    NewFileWidths widths_;
    std::function<void(const NewFileWidths&)> save_;
    std::array<QLineEdit*, NewFileWidths::kCount> edits_{};
    QCheckBox* keep_;
};

// Asks for the name of a new address file in the data directory.
class TNewDataBaseName : public QDialog {
    Q_OBJECT
public:
    // `create` makes the file at the chosen path and reports success.
    TNewDataBaseName(QString dataDir, NewFileWidths widths,
                     std::function<void(const NewFileWidths&)> saveWidths,
                     std::function<bool(const QString& path, const NewFileWidths&)> create,
                     QWidget* parent = nullptr);

    QString path() const;
    const NewFileWidths& widths() const { return widths_; }

    void ok();
    // Opens the field-length dialog; `run` shows it (tests answer it).
    void specifyFieldLengths(const std::function<int(TSpecifyFieldLengths&)>& run);

signals:
    void helpRequested(int topic);

private:
    void nameChanged();

    QString dataDir_;
    NewFileWidths widths_;
    std::function<void(const NewFileWidths&)> saveWidths_;
    std::function<bool(const QString&, const NewFileWidths&)> create_;
    QLineEdit* name_;
    QLabel* invalid_;
    QPushButton* okButton_;
};

}  // namespace vm
