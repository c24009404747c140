#pragma once
// The object property dialogs: each shows an object's values and hands the
// edited ones back on Ok.

#include <QStringList>
#include <optional>

#include "design/property_dialog.h"
#include "layout/layout_host.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace vm {

// "Text": one line of fixed text.
class TGetLabelText : public PropertyDialog {
    Q_OBJECT
public:
    explicit TGetLabelText(const QString& text, QWidget* parent = nullptr);
    QString text() const;

private:
    QLineEdit* edit_;
};

// "Multi-line Text Editor": up to 254 characters over several lines.
class TMultiLineTextEditor : public PropertyDialog {
    Q_OBJECT
public:
    static constexpr int kMaxCharacters = 254;
    TMultiLineTextEditor(const LayoutFont& font, const QStringList& lines,
                         QWidget* parent = nullptr);
    QStringList lines() const;

private:
    QPlainTextEdit* memo_;
};

// "Counter": starting number, repeats, the texts around it, leading zeros.
class TGetCounter : public PropertyDialog {
    Q_OBJECT
public:
    explicit TGetCounter(const CounterSettings& settings, QWidget* parent = nullptr);
    CounterSettings settings() const;

private:
    QSpinBox* start_;
    QSpinBox* repeat_;
    QLineEdit* before_;
    QLineEdit* after_;
    QSpinBox* zeros_;
};

// "Select Field": one of the record's fields by its display label.
class TFieldSelectionBox : public PropertyDialog {
    Q_OBJECT
public:
    TFieldSelectionBox(const QStringList& labels, const QString& current,
                       QWidget* parent = nullptr);
    std::optional<QString> chosen() const;

private:
    QListWidget* list_;
};

// "Address Label Layout": which parts of the address the block shows.
class TAddressLayout : public PropertyDialog {
    Q_OBJECT
public:
    explicit TAddressLayout(const AddressLayoutSettings& settings, QWidget* parent = nullptr);
    AddressLayoutSettings settings() const;

private:
    void zipTicked();
    std::vector<QCheckBox*> boxes_;
    std::vector<QRadioButton*> zipPlaces_;
};

}  // namespace vm
