#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "design/label_panel.h"
#include "labels/label_design.h"
#include "labels/label_setup.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace vm {

class PreviewRecords;

// The label design window: one label of the setup's stock drawn at true
// size (times the zoom) with its outline and stock picture, the tools for
// every object kind, the grid, the zoom, the record preview, the layout's
// description and default font, and Change Layout for other stock. The
// window only shows; LabelDesign decides.
//
// Modify and New of the setup window open it:
//   TLabelDesignScreen screen(setup, isNew, settingsFile, &records, parent);
//   screen.setChangeLayout(chooseStock);
//   screen.surface().loadFromFile(layout);  // Modify
//   if (screen.exec() == QDialog::Accepted) {
//       store(screen.setup());              // description stored on Save
//       screen.surface().saveToFile(layout);
//   }
class TLabelDesignScreen : public QDialog {
    Q_OBJECT
public:
    // Given the working copy of the setup, returns the setup with the stock
    // the user chose (template or typed in), nothing on Cancel.
    using ChangeLayout = std::function<std::optional<LabelSetup>(const LabelSetup&)>;

    // `settingsFile` keeps the default font and the window's placement
    // (none: defaults, nothing kept); `records` (may be null) must outlive
    // the window.
    TLabelDesignScreen(LabelSetup setup, bool newSetup, QString settingsFile = {},
                       PreviewRecords* records = nullptr, QWidget* parent = nullptr);
    ~TLabelDesignScreen() override;

    // Without one, Change Layout is disabled.
    void setChangeLayout(ChangeLayout changeLayout);

    TGLabelPanel& surface() { return *surface_; }
    LabelDesign& design() { return *design_; }
    // The working copy; after Save with the description typed.
    const LabelSetup& setup() const { return design_->setup(); }

protected:
    void showEvent(QShowEvent* event) override;
    // However the window closes, its placement is kept.
    void done(int result) override;

private:
    QWidget* buildToolBar();
    QWidget* buildDescriptionBar();
    QWidget* buildButtonBar();
    void pickTool(TLPanelState state);
    void backToPointer();
    void zoom(bool in);
    void changeLayout();
    void chooseDefaultFont();
    void save();
    void layoutChanged();
    // Controls that follow the stock: layout caption and art button.
    void showStock();

    QString settingsFile_;
    bool activated_ = false;
    bool haveRecords_ = false;
    ChangeLayout changeLayout_;
    QScrollArea* scroll_ = nullptr;
    TGLabelPanel* surface_ = nullptr;
    std::unique_ptr<LabelDesign> design_;
    QButtonGroup* tools_ = nullptr;
    QToolButton* showArt_ = nullptr;
    QLabel* zoomCaption_ = nullptr;
    QLineEdit* description_ = nullptr;
    QLabel* templateType_ = nullptr;
    QPushButton* defaultFont_ = nullptr;
    QLabel* coordinateLeft_ = nullptr;
    QLabel* coordinateTop_ = nullptr;
    QPushButton* changeLayoutButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
};

}  // namespace vm
