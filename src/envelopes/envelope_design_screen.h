#pragma once

#include <QDialog>
#include <memory>

#include "envelopes/envelope_design.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace vm {

class PreviewRecords;

// "Envelope Design Screen": one envelope at true size times the zoom, the
// tools for every object an envelope holds, the postal template and the
// printer's edges as guides, the grid, the record preview, the description,
// the default font and Change Size. The window only shows; EnvelopeDesign
// decides. Save closes with Ok, Cancel with Cancel.
class TEnvelopeDesignScreen : public QDialog {
    Q_OBJECT
public:
    // `records` (may be null) must outlive the window; `settingsFile` keeps
    // the window's placement (none: nothing kept).
    TEnvelopeDesignScreen(const QString& description, int paperNumber,
                          PreviewRecords* records = nullptr, QString settingsFile = {},
                          QWidget* parent = nullptr);
    ~TEnvelopeDesignScreen() override;

    TEnvelopePanel& surface() { return *surface_; }
    EnvelopeDesign& design() { return *design_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QWidget* buildToolBar();
    QWidget* buildDescriptionBar(const QString& description);
    QWidget* buildButtonBar();
    void pickTool(TLPanelState state);
    void backToPointer();
    void zoom(bool in);
    void changeSize();
    void chooseDefaultFont();
    void save();
    void showSave();

    QString settingsFile_;
    bool activated_ = false;
    bool haveRecords_ = false;
    QScrollArea* scroll_ = nullptr;
    TEnvelopePanel* surface_ = nullptr;
    std::unique_ptr<EnvelopeDesign> design_;
    QButtonGroup* tools_ = nullptr;
    QLabel* zoomCaption_ = nullptr;
    QLineEdit* description_ = nullptr;
    QPushButton* defaultFont_ = nullptr;
    QLabel* coordinateLeft_ = nullptr;
    QLabel* coordinateTop_ = nullptr;
    QPushButton* saveButton_ = nullptr;
};

}  // namespace vm
