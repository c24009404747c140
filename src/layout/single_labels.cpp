#include "single_labels.h"

#include <QFontMetrics>
#include <QLocale>

#include "core/shortdate.h"
#include "layout_units.h"
#include "print/print_job.h"
#include "record_source.h"
#include "symbol_font.h"

namespace vm {

// -- TGPLabel ---------------------------------------------------------------

const PropertyList& TGPLabel::properties() const {
    // The caption is the user's own text: stored even when emptied, or reading
    // would bring back the text a new label starts with.
    static const PropertyList list =
        withStoreRule(TGBaseLabel::properties(), "Caption", StoreRule::Always);
    return list;
}

void TGPLabel::editText() {
    if (auto text = dialogs().editLabelText(caption_)) {
        caption_ = *text;
        fitToText();
        notifyChanged();
    }
}

void TGPLabel::editFont() {
    TGBaseLabel::editFont();
    fitToText();
}

void TGPLabel::addMenuEntries(ObjectMenu& m) {
    TGBaseLabel::addMenuEntries(m);
    m.addSeparator();
    m.addAction(
        "Text", [this] { editText(); }, 1000);
    addRotationMenu(m);
}

// -- TGPDLabel --------------------------------------------------------------

// The caption is a record value and never stored, so a data label starts
// without one: read from a file, it prints nothing for a missing field.
TGPDLabel::TGPDLabel(QObject* owner) : TGBaseLabel(owner) {
    caption_.clear();
}

const PropertyList& TGPDLabel::properties() const {
    using T = TGPDLabel;
    static const PropertyList list =
        PropertyBuilder<T>(TGBaseLabel::properties())
            .addString("DataFieldName", QString(), &T::dataFieldName, &T::setDataFieldName)
            .addString("DataFieldDescript", QString(), &T::dataFieldDescript,
                       &T::setDataFieldDescript)
            .addInt("LengthOfText", 0, StoreRule::Always, &T::lengthOfText, &T::setLengthOfText)
            .list();
    return list;
}

void TGPDLabel::updateData() {
    const RecordSource* source = records();
    std::optional<RecordField> field;
    if (!dataFieldDescript_.isEmpty() && source) field = source->fieldByLabel(dataFieldDescript_);
    if (field) {
        if (displayDataValues() || printing()) {
            caption_ = source->text(field->name).value_or(QString()).trimmed();
            if (caption_.isEmpty() && !printing()) caption_ = "<blank field>";
        } else {
            caption_ = "[" + dataFieldDescript_ + "]";
        }
    } else if (!printing()) {
        caption_ = "<undefined field>";
    }
    while (caption_.endsWith(' ')) caption_.chop(1);
    markDirty();
    repaint();
}

void TGPDLabel::clearData() {
    caption_.clear();
    markDirty();
}

void TGPDLabel::chooseField() {
    pickRecordField(RecordFieldKind::Character, dataFieldName_, dataFieldDescript_);
}

void TGPDLabel::addMenuEntries(ObjectMenu& m) {
    TGBaseLabel::addMenuEntries(m);
    m.addSeparator();
    m.addAction("Field", [this] { chooseField(); });
}

// -- TGCounterLabel -----------------------------------------------------------

TGCounterLabel::TGCounterLabel(QObject* owner) : TGBaseLabel(owner) {
    caption_ = counterText();
}

const PropertyList& TGCounterLabel::properties() const {
    using T = TGCounterLabel;
    static const PropertyList list =
        PropertyBuilder<T>(TGBaseLabel::properties())
            .addString("TextBefore", QString(), &T::textBefore, &T::setTextBefore)
            .addString("TextAfter", QString(), &T::textAfter, &T::setTextAfter)
            .addInt("Startingnumber", 1, StoreRule::Always, &T::startingNumber,
                    &T::setStartingNumber)
            .addInt("RepeatEach", 1, StoreRule::Always, &T::repeatEach, &T::setRepeatEach)
            .addInt("LeadingZeros", 0, StoreRule::Always, &T::leadingZeros, &T::setLeadingZeros)
            .list();
    return list;
}

void TGCounterLabel::setTextBefore(const QString& t) {
    textBefore_ = t;
    changed();
}

void TGCounterLabel::setTextAfter(const QString& t) {
    textAfter_ = t;
    changed();
}

void TGCounterLabel::setStartingNumber(int n) {
    startingNumber_ = n;
    resetCounter();
}

void TGCounterLabel::setLeadingZeros(int n) {
    leadingZeros_ = n;
    changed();
}

QString TGCounterLabel::counterText() const {
    QString number;
    if (leadingZeros_ > 0) {
        // At least N digits, zero-filled; a minus sign comes before the zeros.
        const qint64 magnitude = current_ < 0 ? -qint64(current_) : qint64(current_);
        number = QString::number(magnitude).rightJustified(std::min(leadingZeros_, 255), '0');
        if (current_ < 0) number.prepend('-');
    } else {
        number = QString::number(current_);
    }
    return textBefore_ + number + textAfter_;
}

void TGCounterLabel::nextRecord() {
    ++repeatCount_;
    if (repeatCount_ == repeatEach_) {
        ++current_;
        repeatCount_ = 0;
        caption_ = counterText();
        changed();
    }
}

void TGCounterLabel::resetCounter() {
    current_ = startingNumber_;
    repeatCount_ = 0;
    caption_ = counterText();
    changed();
}

CounterSettings TGCounterLabel::settings() const {
    return {repeatEach_, startingNumber_, textBefore_, textAfter_, leadingZeros_};
}

void TGCounterLabel::editCounter() {
    const auto s = dialogs().editCounter(settings());
    if (!s) return;
    repeatEach_ = s->repeatEach;
    textBefore_ = s->textBefore;
    textAfter_ = s->textAfter;
    leadingZeros_ = s->leadingZeros;
    setStartingNumber(s->startingNumber);
    if (angle() == 0) {
        setWidth(10);
        fitToText();
    }
    changed();
    notifyChanged();
}

void TGCounterLabel::addMenuEntries(ObjectMenu& m) {
    TGBaseLabel::addMenuEntries(m);
    m.addSeparator();
    m.addAction("Counter Settings", [this] { editCounter(); });
    addRotationMenu(m);
}

// -- TGSymbolLabel ------------------------------------------------------------

TGSymbolLabel::TGSymbolLabel(QObject* owner) : TGBaseLabel(owner) {
    font_.name = "WingDings";
    font_.setPointSize(24);
    caption_ = "[";
}

QString TGSymbolLabel::drawnText() const {
    return drawnSymbolText(font_.name, caption_);
}

LayoutFont TGSymbolLabel::drawnFont() const {
    LayoutFont f = font_;
    if (isMappedSymbolFont(f.name)) f.name = symbolFallbackFamily();
    return f;
}

void TGSymbolLabel::boundsChanging() {
    TGBaseLabel::boundsChanging();
    const QFontMetrics fm(drawnFont().toQFont(scale()),
                          const_cast<QPaintDevice*>(layoutMeasureDevice()));
    const bool wasLoading = loading();
    setLoading(true);
    setBounds(left(), top(), int(1.1 * fm.horizontalAdvance(drawnText())), int(1.1 * fm.height()));
    setLoading(wasLoading);
}

void TGSymbolLabel::chooseSymbol() {
    const int code = caption_.isEmpty() ? 32 : caption_.at(0).unicode();
    const auto choice = dialogs().chooseSymbol({font_, code - 32});
    if (!choice) return;
    font_ = choice->font;
    caption_ = QString(QChar(choice->index + 32));
    setBounds(bounds());  // sized to the new character
    changed();
    notifyChanged();
}

void TGSymbolLabel::addMenuEntries(ObjectMenu& m) {
    TGBaseLabel::addMenuEntries(m);
    for (QAction* a : QList<QAction*>(m.actions())) {
        if (a->data().toInt() == 1000 || a->text() == "Font" || a->text() == "Alignment") {
            m.removeAction(a);
        }
    }
    m.addSeparator();
    m.addAction("Symbol Selector", [this] { chooseSymbol(); });
}

// -- TGDateTimeLabel ----------------------------------------------------------

namespace {

std::function<QDateTime()>& clock() {
    static std::function<QDateTime()> c = [] { return QDateTime::currentDateTime(); };
    return c;
}

}  // namespace

const QStringList& EnumNames<TGDateFormat>::names() {
    static const QStringList n = {"dtfDateNone", "dtfDateShort", "dtfDateLong"};
    return n;
}

const QStringList& EnumNames<TGTimeFormat>::names() {
    static const QStringList n = {"dtfTimeNone", "dtfTimeShort", "dtfTimeLong"};
    return n;
}

const PropertyList& TGDateTimeLabel::properties() const {
    using T = TGDateTimeLabel;
    static const PropertyList list =
        PropertyBuilder<T>(TGBaseLabel::properties())
            .addEnum("DateFormat", TGDateFormat::dtfDateShort, StoreRule::Always, &T::dateFormat,
                     &T::setDateFormat)
            .addEnum("TimeFormat", TGTimeFormat::dtfTimeNone, StoreRule::Always, &T::timeFormat,
                     &T::setTimeFormat)
            .list();
    return list;
}

void TGDateTimeLabel::setDateFormat(TGDateFormat f) {
    dateFormat_ = f;
    changed();
}

void TGDateTimeLabel::setTimeFormat(TGTimeFormat f) {
    timeFormat_ = f;
    changed();
}

void TGDateTimeLabel::setClock(std::function<QDateTime()> c) {
    clock() = c ? std::move(c) : [] { return QDateTime::currentDateTime(); };
}

QString TGDateTimeLabel::dateTimeText(const QDateTime& when) const {
    const QLocale locale = QLocale::system();
    QString text;
    if (dateFormat_ == TGDateFormat::dtfDateShort) {
        text = formatShortDate(when.date(), systemShortDatePattern());
    } else if (dateFormat_ == TGDateFormat::dtfDateLong) {
        text = locale.toString(when.date(), QLocale::LongFormat);
    }
    if (timeFormat_ != TGTimeFormat::dtfTimeNone) {
        const auto format =
            timeFormat_ == TGTimeFormat::dtfTimeShort ? QLocale::ShortFormat : QLocale::LongFormat;
        text += ' ' + locale.toString(when.time(), format);
    }
    return text;
}

void TGDateTimeLabel::prepareCaption(const PrintJob*) {
    caption_ = dateTimeText(clock()());
}

void TGDateTimeLabel::addMenuEntries(ObjectMenu& m) {
    TGBaseLabel::addMenuEntries(m);
    m.addSeparator();
    ObjectMenu* date = m.addSubMenu("Date Format");
    const QStringList dates = {"No Date", "Windows Short Date", "Windows Long Date"};
    for (int i = 0; i < 3; ++i) {
        date->addCheckable(
            dates[i],
            [this, i] {
                setDateFormat(TGDateFormat(i));
                notifyChanged();
            },
            i);
    }
    ObjectMenu* time = m.addSubMenu("Time Format");
    const QStringList times = {"No Time", "Windows Short Time", "Windows Long Time"};
    for (int i = 0; i < 3; ++i) {
        time->addCheckable(
            times[i],
            [this, i] {
                setTimeFormat(TGTimeFormat(i));
                notifyChanged();
            },
            i);
    }
}

void TGDateTimeLabel::popupMenuPopup() {
    TGBaseLabel::popupMenuPopup();
    ObjectMenu* m = objectMenu();
    if (!m) return;
    for (const char* path : {"Date Format", "Time Format"}) {
        QAction* entry = m->find(path);
        ObjectMenu* sub = entry ? m->subMenu(entry) : nullptr;
        if (!sub) continue;
        const int current = QString(path) == "Date Format" ? int(dateFormat_) : int(timeFormat_);
        for (QAction* a : sub->actions()) a->setChecked(a->data().toInt() == current);
    }
}

// -- TGPageNumberLabel --------------------------------------------------------

void TGPageNumberLabel::prepareCaption(const PrintJob* job) {
    caption_ = job ? QString::number(job->pageNumber()) : QStringLiteral("##");
}

}  // namespace vm
