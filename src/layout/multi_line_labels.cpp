#include "multi_line_labels.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "layout_units.h"
#include "print/print_job.h"
#include "print/text_metrics.h"
#include "record_source.h"
#include "text_wrap.h"

namespace vm {

// -- TGMultiLineBaseLabel -------------------------------------------------------

TGMultiLineBaseLabel::TGMultiLineBaseLabel(QObject* owner) : TGGraphicControl(owner) {
    setLoading(true);
    setBounds(0, 0, 190, 33);
    setLoading(false);
}

const PropertyList& TGMultiLineBaseLabel::properties() const {
    using T = TGMultiLineBaseLabel;
    static const PropertyList list =
        PropertyBuilder<T>(TGGraphicControl::properties())
            .add(
                "Items.Strings", PropertyKind::StringList, QStringList(), StoreRule::WhenNotEmpty,
                [](const T& o) { return QVariant(o.items()); },
                [](T& o, const QVariant& v) { o.setItems(propertyStrings(v, "Items.Strings")); })
            .addBool("AutoSize", false, StoreRule::Always, &T::autoSize, &T::setAutoSize)
            .addEnum("Alignment", TAlignment::taLeftJustify, StoreRule::WhenNotDefault,
                     &T::alignment, &T::setAlignment)
            .addFont(LayoutFont{}, &T::font, &T::setFont)
            .addBool("WordWrap", false, StoreRule::WhenNotDefault, &T::wordWrap, &T::setWordWrap)
            .list();
    return list;
}

void TGMultiLineBaseLabel::setItems(const QStringList& items) {
    items_ = items;
    if (wordWrap_) TGMultiLineBaseLabel::wrapText();
    repaint();
}

void TGMultiLineBaseLabel::setAlignment(TAlignment a) {
    alignment_ = a;
    repaint();
}

void TGMultiLineBaseLabel::setFont(const LayoutFont& font) {
    font_ = font;
    if (wordWrap_) TGMultiLineBaseLabel::wrapText();
    repaint();
}

void TGMultiLineBaseLabel::setWordWrap(bool on) {
    wordWrap_ = on;
    if (on) wrapText();
    repaint();
    notifyChanged();
}

void TGMultiLineBaseLabel::wrapText() {
    if (!wordWrap_) return;
    wrapped_ = wrapLines(items_, font_.toQFont(scale()), width());
    repaint();
}

void TGMultiLineBaseLabel::fitToLines() {
    if (wordWrap_) wrapText();
    const QFontMetrics fm(font_.toQFont(scale()), const_cast<QPaintDevice*>(layoutMeasureDevice()));
    const QStringList shown = lines();
    int widest = width();
    for (const QString& line : shown) widest = std::max(widest, fm.horizontalAdvance(line));
    // An object without lines still shows its placeholder line; a box of no
    // height could not be seen or clicked, and saving would drop it.
    setBounds(left(), top(), widest, fm.height() * std::max(1, int(shown.size())));
    repaint();
}

void TGMultiLineBaseLabel::boundsChanging() {
    if (wordWrap_) wrapText();
}

void TGMultiLineBaseLabel::setObjectFont(const LayoutFont& font) {
    font_ = font;
    updateData();
    if (wordWrap_) wrapText();
}

void TGMultiLineBaseLabel::paint(QPainter& painter) {
    QStringList shown = lines();
    if (shown.isEmpty()) {
        shown << placeholder();
    } else if (shown.size() == 1 && shown.first().trimmed().isEmpty()) {
        shown << placeholder();
    }
    painter.save();
    painter.setFont(fontForDevice(font_.toQFont(scale()), painter.device()));
    painter.setPen(colorFromStored(font_.color));
    painter.setBrush(Qt::NoBrush);
    const QFontMetrics fm = painter.fontMetrics();
    const int t = fm.height();
    for (int i = 0; i < shown.size(); ++i) {
        const int textWidth = fm.horizontalAdvance(shown[i]);
        int x = 0;
        if (alignment_ == TAlignment::taRightJustify) x = width() - textWidth - 1;
        if (alignment_ == TAlignment::taCenter) x = width() / 2 - textWidth / 2 + 1;
        painter.save();
        painter.setClipRect(QRect(0, i * t, width(), t), Qt::IntersectClip);
        painter.drawText(QPoint(x, i * t + fm.ascent()), shown[i]);
        painter.restore();
    }
    painter.restore();
    paintSelection(painter);
}

void TGMultiLineBaseLabel::printObject(PrintJob& job, double x, double y) {
    const QStringList shown = lines();
    if (shown.isEmpty()) return;
    const double pixel = layoutPixelsToInches(1);
    const PrintFont font = font_.toPrintFont();
    job.setFont(font);
    job.setBrush(PrintBrush{});
    QRectF rect = paperRect(x, y);
    double lineHeight = 1.2 * font.pointSize / 72.0;
    if (keepsAllLinesOnPaper() && lineHeight * shown.size() > rect.height()) {
        // Closer lines first; the box grows only when even touching lines
        // do not fit.
        lineHeight = std::max(text_metrics::height(font), rect.height() / shown.size());
        rect.setBottom(std::max(rect.bottom(), rect.top() + lineHeight * shown.size()));
    }
    const double ascent = text_metrics::ascent(font);
    double top = rect.top();
    for (const QString& line : shown) {
        if (top >= rect.bottom() - 1e-9) break;
        const double bottom = std::min(top + lineHeight, rect.bottom());
        const double w = job.textWidth(line);
        double offset = 0;
        if (alignment_ == TAlignment::taRightJustify) offset = rect.width() - w - pixel;
        if (alignment_ == TAlignment::taCenter) offset = rect.width() / 2 + pixel - w / 2;
        job.printClipped(rect.left() + offset, top + ascent, line,
                         QRectF(rect.left(), top, rect.width(), bottom - top));
        top += lineHeight;
    }
}

void TGMultiLineBaseLabel::addMenuEntries(ObjectMenu& m) {
    m.addSeparator();
    m.addAction("Font", [this] {
        if (auto f = dialogs().chooseFont(font_)) {
            font_ = *f;
            updateData();
            if (wordWrap_) wrapText();
            repaint();
            notifyChanged();
        }
    });
    ObjectMenu* align = m.addSubMenu("Alignment");
    const QStringList captions = {"Left", "Center", "Right"};
    const TAlignment values[] = {TAlignment::taLeftJustify, TAlignment::taCenter,
                                 TAlignment::taRightJustify};
    for (int i = 0; i < 3; ++i) {
        const TAlignment value = values[i];
        align->addCheckable(captions[i], [this, value] {
            setAlignment(value);
            notifyChanged();
        });
    }
}

void TGMultiLineBaseLabel::addWordWrapEntry(ObjectMenu& m) {
    m.addCheckable("Word Wrap", [this] { setWordWrap(!wordWrap_); });
}

void TGMultiLineBaseLabel::popupMenuPopup() {
    ObjectMenu* m = objectMenu();
    if (!m) return;
    auto tick = [m](const QString& path, bool on) {
        if (QAction* a = m->find(path)) a->setChecked(on);
    };
    tick("Alignment/Left", alignment_ == TAlignment::taLeftJustify);
    tick("Alignment/Center", alignment_ == TAlignment::taCenter);
    tick("Alignment/Right", alignment_ == TAlignment::taRightJustify);
    tick("Word Wrap", wordWrap_);
}

// -- TGMultiLineLabel -------------------------------------------------------------

void TGMultiLineLabel::editText() {
    if (auto lines = dialogs().editLines(font_, items_)) {
        items_ = *lines;
        repaint();
        if (wordWrap()) wrapText();
        notifyChanged();
    }
}

void TGMultiLineLabel::addMenuEntries(ObjectMenu& m) {
    TGMultiLineBaseLabel::addMenuEntries(m);
    m.addSeparator();
    m.addAction("Text", [this] { editText(); });
    addWordWrapEntry(m);
}

// -- TGDMultiLineLabel ------------------------------------------------------------

const PropertyList& TGDMultiLineLabel::properties() const {
    using T = TGDMultiLineLabel;
    static const PropertyList list =
        PropertyBuilder<T>(TGMultiLineBaseLabel::properties())
            .addString("DataFieldName", QString(), &T::dataFieldName, &T::setDataFieldName)
            .addString("DataFieldDescript", QString(), &T::dataFieldDescript,
                       &T::setDataFieldDescript)
            .list();
    return list;
}

void TGDMultiLineLabel::updateData() {
    const RecordSource* source = records();
    std::optional<RecordField> field;
    if (!dataFieldDescript_.isEmpty() && source) field = source->fieldByLabel(dataFieldDescript_);
    items_.clear();
    if (field && (displayDataValues() || printing())) {
        const QString memo = source->text(field->name).value_or(QString());
        if (!memo.isEmpty()) {
            items_ =
                wordWrap() ? wrapLines({memo}, font_.toQFont(scale()), width()) : splitLines(memo);
        }
    } else if (field) {
        items_ << "[" + dataFieldDescript_ + "]";
    } else if (!printing()) {
        items_ << "<undefined memo>";
    }
    if (wordWrap()) wrapped_ = items_;
    repaint();
}

void TGDMultiLineLabel::clearData() {
    items_.clear();
    wrapped_.clear();
}

void TGDMultiLineLabel::chooseMemoField() {
    pickRecordField(RecordFieldKind::Memo, dataFieldName_, dataFieldDescript_);
}

void TGDMultiLineLabel::addMenuEntries(ObjectMenu& m) {
    TGMultiLineBaseLabel::addMenuEntries(m);
    m.addSeparator();
    m.addAction("Memo Field", [this] { chooseMemoField(); });
    addWordWrapEntry(m);
}

}  // namespace vm
