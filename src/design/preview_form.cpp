#include "design/preview_form.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/help_calls.h"
#include "core/whats_this.h"
#include "core/window_placement.h"
#include "design/magnifier_cursor.h"
#include "design/surface_dialogs.h"
#include "print/job_players.h"

namespace vm {

// The current page at the zoom, with its margin; painted from the recording
// each time it shows, so no page is drawn before it is looked at.
class PreviewPage : public QWidget {
public:
    PreviewPage(const RecordedJob& job, const design::PreviewState& state, QWidget* parent)
        : QWidget(parent), job_(job), state_(state) {
        setObjectName(QStringLiteral("FilePreview1"));
        setCursor(magnifierCursor());
    }
    std::function<void(Qt::MouseButton)> clicked;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        if (state_.page() < 1) return;
        const int margin = state_.marginPixels();
        const QRect paper(QPoint(margin, margin), state_.pagePixels());
        painter.fillRect(paper, Qt::white);
        painter.translate(paper.topLeft());
        painter.setClipRect(QRect(QPoint(0, 0), paper.size()));
        const double dpi = physicalDpiX() * state_.zoom() / 100.0;
        const double dpiY = physicalDpiY() * state_.zoom() / 100.0;
        paintRecordedPage(painter, job_.pages[std::size_t(state_.page() - 1)], dpi, dpiY);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (clicked) clicked(event->button());
    }

private:
    const RecordedJob& job_;
    const design::PreviewState& state_;
};

TPreviewForm::TPreviewForm(const RecordedJob& job, QString settingsFile, QWidget* parent)
    : QDialog(parent),
      job_(job),
      settingsFile_(std::move(settingsFile)),
      state_(static_cast<int>(job.pages.size()), job.pageWidth(), job.pageHeight(), logicalDpiX()) {
    setObjectName(QStringLiteral("TPreviewForm"));
    setWindowTitle(QStringLiteral("Label Preview"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(608, 424 + 41);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ScrollBox1"));
    scroll_->setAlignment(Qt::AlignCenter);
    page_ = new PreviewPage(job_, state_, scroll_);
    page_->clicked = [this](Qt::MouseButton button) {
        button == Qt::LeftButton ? zoomIn() : zoomOut();
    };
    scroll_->setWidget(page_);
    layout->addWidget(scroll_, 1);

    buttons_ = new QWidget(this);
    buttons_->setObjectName(QStringLiteral("Panel2"));
    buttons_->setFixedHeight(41);
    auto* bar = new QHBoxLayout(buttons_);
    auto* ok = new QPushButton(QStringLiteral("Ok"), buttons_);
    ok->setObjectName(QStringLiteral("ReturnButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    bar->addWidget(ok);
    addButton(QStringLiteral("+"), "sbZoomIn", &TPreviewForm::zoomIn);
    addButton(QStringLiteral("\u2212"), "sbZoomOut", &TPreviewForm::zoomOut);
    addButton(QStringLiteral("\u2194"), "sbZoomPageWidth", &TPreviewForm::zoomPageWidth);
    addButton(QStringLiteral("\u25AD"), "sbZoomPage", &TPreviewForm::zoomWholePage);
    auto* hundred = new QPushButton(QStringLiteral("100%"), buttons_);
    hundred->setObjectName(QStringLiteral("zbZoom100"));
    connect(hundred, &QPushButton::clicked, this, [this] { zoomTo(100); });
    bar->addWidget(hundred);
    addButton(QStringLiteral("|<"), "sbFirstPage", &TPreviewForm::firstPage);
    addButton(QStringLiteral("<"), "sbPrevPage", &TPreviewForm::priorPage);
    addButton(QStringLiteral(">"), "sbNextPage", &TPreviewForm::nextPage);
    addButton(QStringLiteral(">|"), "sbLastPAge", &TPreviewForm::lastPage);
    auto* print = new QPushButton(QStringLiteral("Print"), buttons_);
    print->setObjectName(QStringLiteral("PrintButton"));
    print->setVisible(false);
    connect(print, &QPushButton::clicked, this, [this] {
        if (print_) print_(job_);
    });
    bar->addWidget(print);
    bar->addStretch();
    auto* help = new QPushButton(QStringLiteral("Help"), buttons_);
    help->setObjectName(QStringLiteral("Helpbutton"));
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(kHelpTopic); });
    bar->addWidget(help);
    QToolButton* whatsThis = makeWhatsThisButton(buttons_);
    whatsThis->setObjectName(QStringLiteral("MouseHelpButton"));
    bar->addWidget(whatsThis);
    layout->addWidget(buttons_);

    installWhatsThis(
        this,
        {{QStringLiteral("ReturnButton"), QStringLiteral("Click to return to the previous screen")},
         {QStringLiteral("sbZoomIn"), QStringLiteral("Click here to Zoom in.")},
         {QStringLiteral("sbZoomOut"), QStringLiteral("Click here to Zoom out.")},
         {QStringLiteral("sbZoomPageWidth"),
          QStringLiteral("Click here to make the width of the page fit into the preview.")},
         {QStringLiteral("sbZoomPage"), QStringLiteral("Click here to see the full page.")},
         {QStringLiteral("zbZoom100"),
          QStringLiteral("Click here to make the preview 100% of actual size")},
         {QStringLiteral("sbFirstPage"), QStringLiteral("Click here to see the first page")},
         {QStringLiteral("sbPrevPage"), QStringLiteral("Click here to see the previous page.")},
         {QStringLiteral("sbNextPage"), QStringLiteral("Click here to see the next page.")},
         {QStringLiteral("sbLastPAge"), QStringLiteral("Click here to see the last page")},
         {QStringLiteral("PrintButton"), QStringLiteral("Click to print what the preview shows.")},
         {QStringLiteral("Helpbutton"),
          QStringLiteral("Click to bring up Windows Help for the program")}},
        kHelpTopic);
}

TPreviewForm::~TPreviewForm() = default;

QToolButton* TPreviewForm::addButton(const QString& text, const char* name,
                                     void (TPreviewForm::*slot)()) {
    auto* button = new QToolButton(buttons_);
    button->setText(text);
    button->setObjectName(QLatin1String(name));
    connect(button, &QToolButton::clicked, this, slot);
    buttons_->layout()->addWidget(button);
    return button;
}

void TPreviewForm::setPrintHandler(PrintHandler print) {
    print_ = std::move(print);
    findChild<QPushButton*>(QStringLiteral("PrintButton"))->setVisible(bool(print_));
}

QSize TPreviewForm::room() const {
    return scroll_->maximumViewportSize();
}

void TPreviewForm::refresh() {
    page_->resize(state_.areaPixels());
    page_->update();
    setWindowTitle(state_.caption());
}

void TPreviewForm::zoomIn() {
    state_.zoomIn();
    refresh();
}

void TPreviewForm::zoomOut() {
    state_.zoomOut();
    refresh();
}

void TPreviewForm::zoomTo(double percent) {
    state_.setZoom(percent);
    refresh();
}

void TPreviewForm::zoomPageWidth() {
    zoomTo(state_.pageWidthZoom(room()));
}

void TPreviewForm::zoomWholePage() {
    zoomTo(state_.wholePageZoom(room()));
}

void TPreviewForm::firstPage() {
    state_.firstPage();
    refresh();
}

void TPreviewForm::priorPage() {
    state_.priorPage();
    refresh();
}

void TPreviewForm::nextPage() {
    state_.nextPage();
    refresh();
}

void TPreviewForm::lastPage() {
    state_.lastPage();
    refresh();
}

void TPreviewForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    if (!settingsFile_.isEmpty()) restorePlacement(settingsFile_, this, parentWidget());
    state_.applyZoomMode(zoomMode_, room());
    for (const char* name : {"sbPrevPage", "sbNextPage", "sbFirstPage", "sbLastPAge"}) {
        findChild<QToolButton*>(QLatin1String(name))->setVisible(state_.severalPages());
    }
    refresh();
}

void TPreviewForm::done(int result) {
    if (!settingsFile_.isEmpty() && activated_) savePlacement(settingsFile_, this);
    QDialog::done(result);
}

void TPreviewForm::keyPressEvent(QKeyEvent* event) {
    if (!scrollPreviewByKey(*scroll_, event->key())) QDialog::keyPressEvent(event);
}

bool scrollPreviewByKey(QScrollArea& view, int key) {
    QScrollBar* bar = view.verticalScrollBar();
    if (key == Qt::Key_Up) {
        bar->setValue(std::max(0, bar->value() - bar->singleStep()));
    } else if (key == Qt::Key_Down) {
        bar->setValue(std::min(bar->maximum(), bar->value() + bar->singleStep()));
    } else {
        return false;
    }
    return true;
}

void showPreview(const RecordedJob& job, const QString& caption, int zoomMode,
                 const QString& settingsFile, QWidget* parent, TPreviewForm::PrintHandler print) {
    TPreviewForm form(job, settingsFile, parent);
    form.setInitialZoomMode(zoomMode);
    form.setWindowTitle(caption);
    form.setPrintHandler(std::move(print));
    SurfaceDialogs::runner()(form);
}

}  // namespace vm
