#pragma once
// The page of a report drawn small beside the layout dialog: 20 pixels to
// the inch, its margins and its four bands, each band shaded and outlined
// as it will print. A click on a band or on the page tells which.

#include <QRect>
#include <QWidget>
#include <array>
#include <optional>

#include "reports/report_settings.h"

namespace vm {

class ReportMiniatureGeometry {
public:
    static constexpr int kInset = 10;  // from the drawing's corner to the page

    explicit ReportMiniatureGeometry(const ReportSettings& settings) : settings_(settings) {}

    QRect pageRect() const;
    QRect printableRect() const;
    // Header and detail from the top of the printable area, the memo under
    // the detail, the footer at its foot; each at least kLeastBand high so
    // it can be clicked.
    QRect bandRect(ReportBand band) const;
    std::optional<ReportBand> bandAt(QPoint point) const;
    // The room the drawing needs for a page of either orientation.
    static QSize boxSize();

    static constexpr int kLeastBand = 5;

private:
    int scaled(int pixels) const;

    const ReportSettings& settings_;
};

class TReportMiniature : public QWidget {
    Q_OBJECT
public:
    explicit TReportMiniature(const ReportSettings& settings, QWidget* parent = nullptr);
    QSize sizeHint() const override;

signals:
    void bandClicked(vm::ReportBand band);
    void pageClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const ReportSettings& settings_;
};

}  // namespace vm
