#pragma once

#include <QDialog>
#include <array>

#include "reports/report_settings.h"

class QAbstractButton;
class QCheckBox;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace vm {

class TReportMiniature;

// "Report Layout": the page (orientation, Letter or A4, margins) and each
// band's outline and shade, on a copy of the report's settings, with the
// page drawn small beside them. Save accepts; the caller takes the copy.
class TReportProperties : public QDialog {
    Q_OBJECT
public:
    explicit TReportProperties(const ReportSettings& settings, QWidget* parent = nullptr);

    const ReportSettings& settings() const { return settings_; }
    // "Letter Size, Portrait" and the like, for the page chosen.
    QString layoutText() const;
    // Letter, portrait, half-inch margins, and no outline or shade on any
    // band (line width 1, white).
    void setDefaults();

    // The tabs in order: Page, then a band's page (ReportBand + 1).
    static constexpr int kPageTab = 0;
    static int bandTab(ReportBand band) { return int(band) + 1; }

private:
    struct BandControls {
        std::array<QCheckBox*, 4> sides{};  // top, left, bottom, right
        QSpinBox* lineWidth = nullptr;
        QSpinBox* shadePercent = nullptr;
        QPushButton* shadeColor = nullptr;
    };

    QWidget* buildPageTab();
    QWidget* buildBandTab(ReportBand band);
    QWidget* buildButtons();
    // The controls show the settings as they are now.
    void showSettings();
    void showShadeColor(ReportBand band);
    // The page as the orientation and size buttons have it.
    void pageChosen();
    void chooseShadeColor(ReportBand band);
    void changed();

    ReportSettings settings_;
    QTabWidget* tabs_ = nullptr;
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    QRadioButton* letter_ = nullptr;
    QRadioButton* a4_ = nullptr;
    std::array<QDoubleSpinBox*, 4> margins_{};  // left, top, right, bottom
    std::array<BandControls, 4> bands_;
    TReportMiniature* miniature_ = nullptr;
};

}  // namespace vm
