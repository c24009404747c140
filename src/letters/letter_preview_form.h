#pragma once

#include <QDialog>

#include "letters/letter_preview_state.h"

class QScrollArea;

namespace vm {

class LetterPreviewPage;
class PreviewRecords;

// "Preview Letters": the letter merged for the current address record, a
// page at a time, zoomed in steps or to the page's width or whole height;
// a click on the page zooms in (left button) or out (any other). The record
// buttons move the address table and show the letter merged for the record
// they reach, from its first page. The window keeps its place.
class TRTFPreviewForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 1086;

    // `settingsFile` keeps the window's place (none: it is centred).
    TRTFPreviewForm(const QTextDocument& letter, const LetterPage& page, PreviewRecords* records,
                    const MergeDates& dates, QString settingsFile = {}, QWidget* parent = nullptr);
    ~TRTFPreviewForm() override;

    const LetterPreviewState& state() const { return state_; }
    // The page as the window draws it; null when there is none.
    QImage pageImage() const;

    void zoomIn();
    void zoomOut();
    void zoomPageWidth();
    void zoomWholePage();
    void nextPage();
    void priorPage();
    void firstRecord();
    void priorRecord();
    void nextRecord();
    void lastRecord();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSize room() const;
    // Runs a step that merges; a failure is told and the window stays.
    template <class Step>
    void merging(Step step);
    void refresh();

    LetterPreviewState state_;
    QString settingsFile_;
    bool activated_ = false;
    QScrollArea* scroll_ = nullptr;
    LetterPreviewPage* page_ = nullptr;
};

// Opens the preview modally (through SurfaceDialogs::runner(), which tests
// replace) on a letter that need not be stored: the letter list's and the
// letter editor's Preview. Dates are today's in the short date in force.
void previewLetter(const QTextDocument& letter, const LetterPage& page, PreviewRecords* records,
                   const QString& settingsFile, QWidget* parent);

QString previewErrorMessage();

}  // namespace vm
