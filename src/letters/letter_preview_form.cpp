/*
 * Shows the "Preview Letters" dialog and the widget that paints one page of the merged letter. The
 * dialog owns a LetterPreviewState holding the recorded pages, the zoom and the page number;
 * LetterPreviewPage reads that same state by reference and paints the current recorded page at the
 * zoomed resolution. Buttons, clicks on the page and key presses call the dialog's slots, which
 * change the state and then refresh, resizing the page widget and updating the window title. The
 * first merge waits for the first show, after the window's place is restored and the zoom fitted
 * to the page width, and each record step merges again through merging(), which reports any
 * exception in a message box.
 */
#include "letters/letter_preview_form.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/help_calls.h"
#include "core/messages.h"
#include "core/shortdate.h"
#include "core/whats_this.h"
#include "core/window_placement.h"
#include "design/magnifier_cursor.h"
#include "design/preview_form.h"
#include "design/surface_dialogs.h"
#include "print/job_players.h"

namespace vm {

namespace {

// Grey around the paper, in pixels.
constexpr int kPaperMargin = 8;

}  // namespace

// One wording for both a failed paint and a failed merge.
QString previewErrorMessage() {
    return QStringLiteral("There was an error drawing the preview");
}

// The paper at the zoom with the page of the merged letter on it.
class LetterPreviewPage : public QWidget {
public:
    // Holds a reference to the dialog's state, so it always paints what the dialog last set. The
    // object name is the key installWhatsThis uses for this widget's help text.
    LetterPreviewPage(const LetterPreviewState& state, QWidget* parent)
        : QWidget(parent), state_(state) {
        setObjectName(QStringLiteral("PagePanel"));
        setCursor(magnifierCursor());
    }
    // Set by the dialog; when left empty, a click or a failure does nothing.
    std::function<void(Qt::MouseButton)> clicked;
    std::function<void()> failed;

    // The widget is the zoomed paper plus the grey margin on each side, for example 816 by 1056
    // paper pixels giving 832 by 1072; the scroll area scrolls over this size.
    void fitToPaper() {
        resize(state_.pagePixels() + QSize(2 * kPaperMargin, 2 * kPaperMargin));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const QRect paper(QPoint(kPaperMargin, kPaperMargin), state_.pagePixels());
        painter.fillRect(paper, Qt::white);
        // Only the blank paper is drawn before a merge, or when the page number lies past the
        // recorded pages; pages count from 1, hence the index page() - 1.
        if (!state_.merged() || state_.page() > state_.pageCount()) return;
        painter.translate(paper.topLeft());
        // Clipping to the paper keeps any drawing past its edges out of the grey margin.
        painter.setClipRect(QRect(QPoint(0, 0), paper.size()));
        try {
            const double dpi = state_.zoomedPixelsPerInch();
            paintRecordedPage(painter, state_.pages().pages[std::size_t(state_.page() - 1)], dpi,
                              dpi);
        } catch (const std::exception&) {
            // Told once the paint is over; no box opens inside a paint.
            if (failed) QTimer::singleShot(0, this, failed);
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        // The dialog's handler zooms in on the left button and out on any other.
        if (clicked) clicked(event->button());
    }

private:
    const LetterPreviewState& state_;
};

TRTFPreviewForm::TRTFPreviewForm(const QTextDocument& letter, const LetterPage& page,
                                 PreviewRecords* records, const MergeDates& dates,
                                 QString settingsFile, QWidget* parent)
    : QDialog(parent),
      state_(letter, page, records, dates, logicalDpiX()),
      settingsFile_(std::move(settingsFile)) {
    setObjectName(QStringLiteral("TRTFPreviewForm"));
    setWindowTitle(state_.caption());
    setFont(QFont(QStringLiteral("Arial"), 8));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(640, 560);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ScrollBox"));
    // Centres the page when it is smaller than the viewport.
    scroll_->setAlignment(Qt::AlignCenter);
    page_ = new LetterPreviewPage(state_, scroll_);
    page_->clicked = [this](Qt::MouseButton button) {
        button == Qt::LeftButton ? zoomIn() : zoomOut();
    };
    page_->failed = [] { inform(previewErrorMessage()); };
    // The scroll area is not set to resize its widget, so the page keeps the size fitToPaper gives
    // it and the bars scroll over it.
    scroll_->setWidget(page_);
    layout->addWidget(scroll_, 1);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ButtonPanel"));
    auto* buttons = new QHBoxLayout(bar);
    auto* ok = new QPushButton(QStringLiteral("Ok"), bar);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(ok);
    // The helper takes `bar` and `buttons` by reference and is only used within this constructor;
    // each button's object name is the key of its help text below.
    const auto add = [&](const QString& text, const char* name, const QString& hint,
                         void (TRTFPreviewForm::*slot)()) {
        auto* button = new QToolButton(bar);
        button->setText(text);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(hint);
        connect(button, &QToolButton::clicked, this, slot);
        buttons->addWidget(button);
    };
    add(QStringLiteral("+"), "ZoomInButton", QStringLiteral("Zoom in"), &TRTFPreviewForm::zoomIn);
    // The labels are the Unicode minus sign, a left-right arrow and a rectangle.
    add(QStringLiteral("\u2212"), "ZoomOutButton", QStringLiteral("Zoom out"),
        &TRTFPreviewForm::zoomOut);
    add(QStringLiteral("\u2194"), "PageWidthButton", QStringLiteral("Page width"),
        &TRTFPreviewForm::zoomPageWidth);
    add(QStringLiteral("\u25AD"), "WholePageButton", QStringLiteral("Whole page"),
        &TRTFPreviewForm::zoomWholePage);
    buttons->addSpacing(12);
    add(QStringLiteral("Previous Page"), "PriorPageButton", QStringLiteral("Previous page"),
        &TRTFPreviewForm::priorPage);
    add(QStringLiteral("Next Page"), "NextPageButton", QStringLiteral("Next page"),
        &TRTFPreviewForm::nextPage);
    buttons->addSpacing(12);
    add(QStringLiteral("|<"), "FirstRecordButton", QStringLiteral("First record"),
        &TRTFPreviewForm::firstRecord);
    add(QStringLiteral("<"), "PriorRecordButton", QStringLiteral("Prior record"),
        &TRTFPreviewForm::priorRecord);
    add(QStringLiteral(">"), "NextRecordButton", QStringLiteral("Next record"),
        &TRTFPreviewForm::nextRecord);
    add(QStringLiteral(">|"), "LastRecordButton", QStringLiteral("Last record"),
        &TRTFPreviewForm::lastRecord);
    buttons->addStretch();
    auto* help = new QPushButton(QStringLiteral("Help"), bar);
    help->setObjectName(QStringLiteral("HelpButton"));
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(kHelpTopic); });
    buttons->addWidget(help);
    buttons->addWidget(makeWhatsThisButton(bar));
    layout->addWidget(bar);

    // The keys are the object names set above; renaming a widget needs the same change here, or
    // its help text is lost.
    installWhatsThis(
        this,
        {{QStringLiteral("OkButton"), QStringLiteral("Click to close the preview.")},
         {QStringLiteral("ZoomInButton"), QStringLiteral("Click here to zoom in.")},
         {QStringLiteral("ZoomOutButton"), QStringLiteral("Click here to zoom out.")},
         {QStringLiteral("PageWidthButton"),
          QStringLiteral("Click here to make the width of the page fit into the preview.")},
         {QStringLiteral("WholePageButton"), QStringLiteral("Click here to see the full page.")},
         {QStringLiteral("PriorPageButton"),
          QStringLiteral("Click here to see the previous page of the letter.")},
         {QStringLiteral("NextPageButton"),
          QStringLiteral("Click here to see the next page of the letter.")},
         {QStringLiteral("FirstRecordButton"),
          QStringLiteral("Click here to see the letter for the first record.")},
         {QStringLiteral("PriorRecordButton"),
          QStringLiteral("Click here to see the letter for the previous record.")},
         {QStringLiteral("NextRecordButton"),
          QStringLiteral("Click here to see the letter for the next record.")},
         {QStringLiteral("LastRecordButton"),
          QStringLiteral("Click here to see the letter for the last record.")},
         {QStringLiteral("PagePanel"),
          QStringLiteral("The letter as it prints for the record. Click to zoom in, click with "
                         "the right mouse button to zoom out.")},
         {QStringLiteral("HelpButton"), QStringLiteral("Click to bring up help for this screen.")}},
        kHelpTopic);
}

TRTFPreviewForm::~TRTFPreviewForm() = default;

QSize TRTFPreviewForm::room() const {
    // The paper may fill the whole viewport, so space for a vertical scroll bar is always
    // reserved.
    const QSize viewport = scroll_->maximumViewportSize();
    // Less the grey margin and room for a vertical scroll bar.
    return viewport - QSize(2 * kPaperMargin + scroll_->verticalScrollBar()->sizeHint().width(),
                            2 * kPaperMargin);
}

QImage TRTFPreviewForm::pageImage() const {
    if (!state_.merged()) return {};
    // Renders from the same recorded pages and resolution as the paint, so a caller gets what the
    // window shows.
    return renderJobPage(state_.pages(), state_.page(), state_.zoomedPixelsPerInch());
}

template <class Step>
void TRTFPreviewForm::merging(Step step) {
    try {
        step();
    } catch (const std::exception&) {
        inform(previewErrorMessage());
    }
    // Runs after a failure too, so the page size and the title follow whatever state the step
    // left.
    refresh();
}

void TRTFPreviewForm::refresh() {
    page_->fitToPaper();
    setWindowTitle(state_.caption());
}

void TRTFPreviewForm::zoomIn() {
    state_.zoomIn();
    refresh();
}

void TRTFPreviewForm::zoomOut() {
    state_.zoomOut();
    refresh();
}

void TRTFPreviewForm::zoomPageWidth() {
    // Fits the paper's width to the room; only the zoom changes, so no merge is needed and nothing
    // can fail here.
    state_.setZoom(state_.pageWidthZoom(room().width()));
    refresh();
}

void TRTFPreviewForm::zoomWholePage() {
    // Fits the paper's height to the room, so the whole page is seen.
    state_.setZoom(state_.wholePageZoom(room().height()));
    refresh();
}

void TRTFPreviewForm::nextPage() {
    state_.nextPage();
    refresh();
}

void TRTFPreviewForm::priorPage() {
    state_.priorPage();
    refresh();
}

void TRTFPreviewForm::firstRecord() {
    // Moving the record merges again, so it runs inside merging() and a failure keeps the dialog
    // open.
    merging([this] { state_.firstRecord(); });
}

void TRTFPreviewForm::priorRecord() {
    merging([this] { state_.priorRecord(); });
}

void TRTFPreviewForm::nextRecord() {
    merging([this] { state_.nextRecord(); });
}

void TRTFPreviewForm::lastRecord() {
    merging([this] { state_.lastRecord(); });
}

void TRTFPreviewForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent runs every time the window is shown; the guard keeps placement, fitting and
    // merging to the first time.
    if (activated_) return;
    activated_ = true;
    // The place is restored before room() is measured, so the first fit uses the restored window
    // size.
    if (!settingsFile_.isEmpty()) restorePlacement(settingsFile_, this, parentWidget());
    // The page's width to start with, in the room the window has.
    state_.setZoom(state_.pageWidthZoom(room().width()));
    // The first merge runs only after the zoom is set; merging() then sizes the page and sets the
    // title.
    merging([this] { state_.merge(); });
}

void TRTFPreviewForm::done(int result) {
    // Saved only once the window has been shown, so a dialog closed unshown writes no placement.
    if (!settingsFile_.isEmpty() && activated_) savePlacement(settingsFile_, this);
    QDialog::done(result);
}

void TRTFPreviewForm::keyPressEvent(QKeyEvent* event) {
    // Keys the scroll helper does not take go on to the dialog's own handling.
    if (!scrollPreviewByKey(*scroll_, event->key())) QDialog::keyPressEvent(event);
}

void previewLetter(const QTextDocument& letter, const LetterPage& page, PreviewRecords* records,
                   const QString& settingsFile, QWidget* parent) {
    // The form lives on the stack and is gone when the runner returns.
    TRTFPreviewForm form(letter, page, records, {QDate::currentDate(), systemShortDatePattern()},
                         settingsFile, parent);
    SurfaceDialogs::runner()(form);
}

}  // namespace vm
