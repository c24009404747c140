#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "layout/object_filer.h"
#include "reports/report_designer_layout.h"
#include "reports/report_layout.h"
#include "reports/report_panel.h"
#include "reports/report_store.h"

class QActionGroup;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;

namespace vm {

class DesignSession;
class PreviewRecords;
class TReportDesignArea;

// What the designer works with besides the report.
struct ReportDesignerInput {
    // The address records the detail band and the memo area show, moved by
    // the record buttons; may be null (the buttons are then disabled). Must
    // outlive the designer.
    PreviewRecords* records = nullptr;
    // Keeps the window's placement; empty: nothing kept.
    QString settingsFile;
};

// "Report Designer": a user's report as its header, detail, memo and footer
// bands one under the other at the page's printable width, with the tools
// for the objects a report holds, the band use boxes, the bars that size
// the bands, the memo's font and alignment, the report layout dialog and
// the default font. The arithmetic is ReportDesignerLayout's; the window
// shows and forwards.
//
// Modify and New of the Print Report window:
//   TReportDesigner designer({&records, settingsFile}, parent);
//   designer.load(report, std::move(layout));   // loadReportLayout's
//   if (designer.exec() == QDialog::Accepted) {
//       report.description = designer.description();
//       report.layoutText = designer.layoutText();
//       saveReportLayout(path, designer.bandObjects(), designer.settings());
//   }
class TReportDesigner : public QDialog {
    Q_OBJECT
public:
    explicit TReportDesigner(ReportDesignerInput input, QWidget* parent = nullptr);
    ~TReportDesigner() override;

    // The report's description and layout text, and its settings and band
    // objects (the layout is emptied).
    void load(const ReportDefinition& report, ReportLayout&& layout);

    // The description as typed (at most 60 characters).
    QString description() const;
    // The "Layout:" text: the report's, or the layout dialog's after a change.
    QString layoutText() const;
    // After Save: the heights of the bands as left, and only bands in use.
    const ReportSettings& settings() const { return settings_; }
    // The header's, detail's and footer's objects, as a report file keeps them.
    std::array<TGLabelObjectFiler::ObjectRefs, 3> bandObjects() const;

    // The header, detail or footer band.
    TReportPanel& band(ReportBand band);
    const ReportDesignerLayout& designerLayout() const { return layout_; }

protected:
    void showEvent(QShowEvent* event) override;
    // However the window closes, its placement is kept.
    void done(int result) override;

private:
    QWidget* buildToolBar();
    QWidget* buildDescriptionBar();
    QWidget* buildButtonBar();
    void buildMemoMenu();
    void connectBands();

    std::array<TReportPanel*, 3> objectBands() const;
    void pickTool(TRPanelState state);
    void backToPointer();
    void bandPressed(TReportPanel* pressed);
    void useBand(ReportBand band, bool used);
    // The designer laid out again after any change of settings, band use,
    // band size, memo font or alignment.
    void relayout();
    // The use boxes as the settings have them (without laying out).
    void showBandUse();
    void showMemo();
    void showDefaultFont();
    void chooseDefaultFont();
    void chooseMemoFont();
    void setMemoAlignment(MemoAlignment alignment);
    void changeLayout();
    void save();

    ReportSettings settings_ = ReportSettings::newReport();
    ReportDesignerLayout layout_{settings_};
    PreviewRecords* records_;
    QString settingsFile_;
    bool activated_ = false;
    TReportDesignArea* area_ = nullptr;
    std::unique_ptr<DesignSession> session_;
    QScrollArea* scroll_ = nullptr;
    QButtonGroup* tools_ = nullptr;
    QLineEdit* description_ = nullptr;
    QLabel* layoutText_ = nullptr;
    QPushButton* defaultFont_ = nullptr;
    QMenu* memoMenu_ = nullptr;
    QActionGroup* memoAlignments_ = nullptr;
};

}  // namespace vm
