#pragma once
// The page area of the report designer: the ruler, and for each band its
// caption with the use box, the band itself (the memo's read-only text for
// the memo band) and the bar that sizes it, one under the other where the
// designer's layout puts them.

#include <QWidget>
#include <array>

#include "reports/report_designer_layout.h"
#include "reports/report_panel.h"

class QCheckBox;
class QTextEdit;
class QToolButton;

namespace vm {

class THRuler;

// A band's drag bar: dragging it with the left button tells how far the
// mouse went down (up is negative) since the press.
class TBandSizer : public QWidget {
    Q_OBJECT
public:
    TBandSizer(const QString& name, bool draggable, QWidget* parent);

signals:
    void dragStarted();
    void dragMoved(int dy);
    void dragEnded();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool draggable_;
    bool dragging_ = false;
    int pressedY_ = 0;  // screen Y at the press
};

class TReportDesignArea : public QWidget {
    Q_OBJECT
public:
    explicit TReportDesignArea(QWidget* parent = nullptr);

    THRuler& ruler() { return *ruler_; }
    // The header, detail and footer bands; null for the memo.
    TReportPanel* band(ReportBand band) const { return bands_[std::size_t(band)]; }
    QCheckBox* useBox(ReportBand band) const { return useBoxes_[std::size_t(band)]; }
    TBandSizer* sizer(ReportBand band) const { return sizers_[std::size_t(band)]; }
    QTextEdit* memoArea() const { return memoArea_; }
    QToolButton* memoPropertiesButton() const { return memoProperties_; }

    // Everything where the rows say; the drag bars of bands not in use are
    // disabled and the memo's Properties shows only while the memo is.
    void arrange(const ReportDesignerRows& rows, const ReportSettings& settings);

private:
    QWidget* newCaption(ReportBand band, const QString& text, const char* useName);

    THRuler* ruler_ = nullptr;
    std::array<QWidget*, 4> captions_{};
    std::array<QCheckBox*, 4> useBoxes_{};
    std::array<TReportPanel*, 4> bands_{};
    std::array<TBandSizer*, 4> sizers_{};
    QTextEdit* memoArea_ = nullptr;
    QToolButton* memoProperties_ = nullptr;
};

}  // namespace vm
