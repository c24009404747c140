#pragma once

#include <QDateTime>
#include <functional>

#include "base_label.h"

namespace vm {

// Fixed text.
class TGPLabel : public TGBaseLabel {
    Q_OBJECT
public:
    explicit TGPLabel(QObject* owner = nullptr) : TGBaseLabel(owner) {}
    QString className() const override { return QStringLiteral("TGPLabel"); }
    const PropertyList& properties() const override;
    // The text dialog; on OK the caption is replaced and the box fitted.
    virtual void editText();
    virtual void editObject() { editText(); }
    void editFont() override;

protected:
    void addMenuEntries(ObjectMenu& menu) override;
};

// One field of the current record.
class TGPDLabel : public TGBaseLabel {
    Q_OBJECT
public:
    explicit TGPDLabel(QObject* owner = nullptr);
    QString className() const override { return QStringLiteral("TGPDLabel"); }
    const PropertyList& properties() const override;

    QString dataFieldName() const { return dataFieldName_; }
    void setDataFieldName(const QString& name) { dataFieldName_ = name; }
    QString dataFieldDescript() const { return dataFieldDescript_; }
    void setDataFieldDescript(const QString& label) { dataFieldDescript_ = label; }
    int lengthOfText() const { return lengthOfText_; }
    void setLengthOfText(int n) { lengthOfText_ = n; }

    void updateData() override;
    void clearData() override;
    // The field chooser of the menu's "Field" entry.
    void chooseField();

protected:
    void addMenuEntries(ObjectMenu& menu) override;

private:
    QString dataFieldName_;
    QString dataFieldDescript_;
    int lengthOfText_ = 0;
};

// A number that advances from label to label.
class TGCounterLabel : public TGBaseLabel {
    Q_OBJECT
public:
    explicit TGCounterLabel(QObject* owner = nullptr);
    QString className() const override { return QStringLiteral("TGCounterLabel"); }
    const PropertyList& properties() const override;

    QString textBefore() const { return textBefore_; }
    void setTextBefore(const QString& t);
    QString textAfter() const { return textAfter_; }
    void setTextAfter(const QString& t);
    int startingNumber() const { return startingNumber_; }
    // Also returns the counter to its start.
    void setStartingNumber(int n);
    int repeatEach() const { return repeatEach_; }
    void setRepeatEach(int n) { repeatEach_ = n; }
    int leadingZeros() const { return leadingZeros_; }
    void setLeadingZeros(int n);

    int currentValue() const { return current_; }
    // The caption for the current value.
    QString counterText() const;

    void nextRecord() override;
    void resetCounter() override;
    CounterSettings settings() const;
    void editCounter();

protected:
    void addMenuEntries(ObjectMenu& menu) override;
    void prepareCaption(const PrintJob*) override { caption_ = counterText(); }

private:
    QString textBefore_;
    QString textAfter_;
    int startingNumber_ = 1;
    int repeatEach_ = 1;
    int leadingZeros_ = 0;
    int current_ = 1;
    int repeatCount_ = 0;
};

// One character of a symbol font.
class TGSymbolLabel : public TGBaseLabel {
    Q_OBJECT
public:
    explicit TGSymbolLabel(QObject* owner = nullptr);
    QString className() const override { return QStringLiteral("TGSymbolLabel"); }
    void setObjectFont(const LayoutFont&) override {}
    void chooseSymbol();

protected:
    void addMenuEntries(ObjectMenu& menu) override;
    void boundsChanging() override;
    QString drawnText() const override;
    LayoutFont drawnFont() const override;
};

enum class TGDateFormat { dtfDateNone, dtfDateShort, dtfDateLong };
template <>
struct EnumNames<TGDateFormat> {
    static const QStringList& names();
};
enum class TGTimeFormat { dtfTimeNone, dtfTimeShort, dtfTimeLong };
template <>
struct EnumNames<TGTimeFormat> {
    static const QStringList& names();
};

// The date and time of drawing.
class TGDateTimeLabel : public TGBaseLabel {
    Q_OBJECT
public:
    explicit TGDateTimeLabel(QObject* owner = nullptr) : TGBaseLabel(owner) {}
    QString className() const override { return QStringLiteral("TGDateTimeLabel"); }
    const PropertyList& properties() const override;

    TGDateFormat dateFormat() const { return dateFormat_; }
    void setDateFormat(TGDateFormat f);
    TGTimeFormat timeFormat() const { return timeFormat_; }
    void setTimeFormat(TGTimeFormat f);

    QString dateTimeText(const QDateTime& when) const;
    // Where "now" comes from (tests fix it).
    static void setClock(std::function<QDateTime()> clock);
    void popupMenuPopup() override;

protected:
    void addMenuEntries(ObjectMenu& menu) override;
    void prepareCaption(const PrintJob*) override;

private:
    TGDateFormat dateFormat_ = TGDateFormat::dtfDateShort;
    TGTimeFormat timeFormat_ = TGTimeFormat::dtfTimeNone;
};

// The page number of the printed page; "##" on screen.
class TGPageNumberLabel : public TGBaseLabel {
    Q_OBJECT
public:
    explicit TGPageNumberLabel(QObject* owner = nullptr) : TGBaseLabel(owner) {}
    QString className() const override { return QStringLiteral("TGPageNumberLabel"); }

protected:
    void prepareCaption(const PrintJob* job) override;
};

}  // namespace vm
