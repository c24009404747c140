#pragma once

#include <QStringList>

#include "graphic_control.h"

namespace vm {

// Several lines of text in one font, optionally word-wrapped to the box.
class TGMultiLineBaseLabel : public TGGraphicControl {
    Q_OBJECT
public:
    explicit TGMultiLineBaseLabel(QObject* owner = nullptr);
    const PropertyList& properties() const override;

    QStringList items() const { return items_; }
    void setItems(const QStringList& items);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on) { autoSize_ = on; }
    TAlignment alignment() const { return alignment_; }
    void setAlignment(TAlignment a);
    LayoutFont font() const { return font_; }
    void setFont(const LayoutFont& font);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);

    // The lines drawn: the wrapped lines when wrapping, else the items.
    QStringList lines() const { return wordWrap_ ? wrapped_ : items_; }
    // Rebuilds the wrapped lines at the current width and zoom.
    virtual void wrapText();
    // Height to the lines, width to the widest line (never narrower).
    void fitToLines();

    void setObjectFont(const LayoutFont& font) override;
    void popupMenuPopup() override;
    void paint(QPainter& painter) override;
    void printObject(PrintJob& job, double x, double y) override;

protected:
    void addMenuEntries(ObjectMenu& menu) override;
    void boundsChanging() override;
    // The placeholder for an empty object on screen.
    virtual QString placeholder() const { return QStringLiteral("<blank>"); }
    // On paper, lines that do not fit the box are cut off unless the kind
    // must keep them all (an address without its last line is no address).
    virtual bool keepsAllLinesOnPaper() const { return false; }
    void addWordWrapEntry(ObjectMenu& menu);

    QStringList items_;
    QStringList wrapped_;
    LayoutFont font_;

private:
    bool autoSize_ = false;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool wordWrap_ = false;
};

// A block of fixed text.
class TGMultiLineLabel : public TGMultiLineBaseLabel {
    Q_OBJECT
public:
    explicit TGMultiLineLabel(QObject* owner = nullptr) : TGMultiLineBaseLabel(owner) {}
    QString className() const override { return QStringLiteral("TGMultiLineLabel"); }
    void editText();

protected:
    void addMenuEntries(ObjectMenu& menu) override;
};

// The memo of the current record.
class TGDMultiLineLabel : public TGMultiLineBaseLabel {
    Q_OBJECT
public:
    explicit TGDMultiLineLabel(QObject* owner = nullptr) : TGMultiLineBaseLabel(owner) {}
    QString className() const override { return QStringLiteral("TGDMultiLineLabel"); }
    const PropertyList& properties() const override;

    QString dataFieldName() const { return dataFieldName_; }
    void setDataFieldName(const QString& name) { dataFieldName_ = name; }
    QString dataFieldDescript() const { return dataFieldDescript_; }
    void setDataFieldDescript(const QString& label) { dataFieldDescript_ = label; }

    void wrapText() override { updateData(); }
    void updateData() override;
    void clearData() override;
    void chooseMemoField();

protected:
    void addMenuEntries(ObjectMenu& menu) override;
    QString placeholder() const override { return QStringLiteral("<blank memo>"); }

private:
    QString dataFieldName_;
    QString dataFieldDescript_;
};

}  // namespace vm
