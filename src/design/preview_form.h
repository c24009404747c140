#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "design/preview_state.h"
#include "print/recorded_page.h"

class QScrollArea;
class QToolButton;

namespace vm {

class PreviewPage;

// The print preview: the pages of a recorded print job, one at a time,
// drawn when shown (a job of any length opens at once), zoomed from 10 to
// 200 %, paged with the buttons; a click on the page zooms in (left) or out
// (other buttons). Print, when the caller offers it, prints the very job
// shown, with no second run of whatever made it.
class TPreviewForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 1074;
    using PrintHandler = std::function<void(const RecordedJob&)>;

    // The job must outlive the window. `settingsFile` keeps the window's
    // place (none: the window is centred each time).
    TPreviewForm(const RecordedJob& job, QString settingsFile = {}, QWidget* parent = nullptr);
    ~TPreviewForm() override;

    // 1 the whole page, 2 the page width, any other value that zoom in
    // percent; applied when the window is first shown.
    void setInitialZoomMode(int mode) { zoomMode_ = mode; }
    void setPrintHandler(PrintHandler print);

    const RecordedJob& job() const { return job_; }
    const design::PreviewState& state() const { return state_; }
    void zoomIn();
    void zoomOut();
    void zoomTo(double percent);
    void zoomPageWidth();
    void zoomWholePage();
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();

protected:
    void showEvent(QShowEvent* event) override;
    // However the window closes (its close box, Escape, a button), its
    // placement is kept.
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The page area, the caption and the buttons as the state now is.
    void refresh();
    QSize room() const;
    QToolButton* addButton(const QString& text, const char* name, void (TPreviewForm::*slot)());

    const RecordedJob& job_;
    QString settingsFile_;
    design::PreviewState state_;
    int zoomMode_ = 1;
    bool activated_ = false;
    PrintHandler print_;
    QScrollArea* scroll_ = nullptr;
    PreviewPage* page_ = nullptr;
    QWidget* buttons_ = nullptr;
};

// Opens the preview modally (through SurfaceDialogs::runner(), which tests
// replace) with the caller's caption and initial zoom mode.
void showPreview(const RecordedJob& job, const QString& caption, int zoomMode,
                 const QString& settingsFile, QWidget* parent,
                 TPreviewForm::PrintHandler print = {});

// Up and Down move a preview's page view by a step, not past either end;
// false for any other key.
bool scrollPreviewByKey(QScrollArea& view, int key);

}  // namespace vm
