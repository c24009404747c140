#include "reports/report_design_area.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTextEdit>
#include <QToolButton>

#include "reports/ruler.h"

namespace vm {

namespace {

constexpr std::array<ReportBand, 4> kBandsDown{ReportBand::Header, ReportBand::Detail,
                                               ReportBand::Memo, ReportBand::Footer};

}  // namespace

TBandSizer::TBandSizer(const QString& name, bool draggable, QWidget* parent)
    : QWidget(parent), draggable_(draggable) {
    setObjectName(name);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Mid);
    if (draggable_) setCursor(Qt::SizeVerCursor);
}

void TBandSizer::mousePressEvent(QMouseEvent* event) {
    if (!draggable_ || event->button() != Qt::LeftButton) return;
    dragging_ = true;
    pressedY_ = qRound(event->globalPosition().y());
    emit dragStarted();
}

void TBandSizer::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    emit dragMoved(qRound(event->globalPosition().y()) - pressedY_);
}

void TBandSizer::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    dragging_ = false;
    emit dragEnded();
}

TReportDesignArea::TReportDesignArea(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PageArea"));
    ruler_ = new THRuler(this);
    ruler_->setColor(QColor(192, 192, 192));

    const struct {
        ReportBand band;
        const char* caption;
        const char* useName;
        const char* sizerName;
        TRPanelKind kind;
    } kinds[] = {
        {ReportBand::Header, "Header", "UseHeader", "HeaderSizer", TRPanelKind::rpkHeader},
        {ReportBand::Detail, "Detail", "UseDetail", "DetailSizer", TRPanelKind::rpkDetail},
        {ReportBand::Memo, "Memo", "UseMemo", "MemoSizer", TRPanelKind::rpkMemo},
        {ReportBand::Footer, "Footer", "UseFooter", "FooterSizer", TRPanelKind::rpkFooter},
    };
    for (const auto& each : kinds) {
        const auto i = std::size_t(each.band);
        captions_[i] = newCaption(each.band, QLatin1String(each.caption), each.useName);
        if (each.band == ReportBand::Memo) {
            memoArea_ = new QTextEdit(this);
            memoArea_->setObjectName(QStringLiteral("MemoArea"));
            memoArea_->setReadOnly(true);
            memoArea_->setFrameShape(QFrame::NoFrame);
            memoArea_->setContextMenuPolicy(Qt::CustomContextMenu);
        } else {
            bands_[i] = new TReportPanel(each.kind, this);
        }
        // The memo area keeps its height: its bar only separates.
        sizers_[i] =
            new TBandSizer(QLatin1String(each.sizerName), each.band != ReportBand::Memo, this);
    }
}

QWidget* TReportDesignArea::newCaption(ReportBand band, const QString& text, const char* useName) {
    auto* caption = new QWidget(this);
    caption->setObjectName(text + QStringLiteral("Caption"));
    auto* row = new QHBoxLayout(caption);
    row->setContentsMargins(2, 0, 2, 0);
    auto* use = new QCheckBox(text, caption);
    use->setObjectName(QLatin1String(useName));
    useBoxes_[std::size_t(band)] = use;
    row->addWidget(use);
    if (band == ReportBand::Memo) {
        memoProperties_ = new QToolButton(caption);
        memoProperties_->setObjectName(QStringLiteral("MemoPropertiesButton"));
        memoProperties_->setText(QStringLiteral("Properties"));
        memoProperties_->setPopupMode(QToolButton::InstantPopup);
        row->addWidget(memoProperties_);
    }
    row->addStretch();
    return caption;
}

void TReportDesignArea::arrange(const ReportDesignerRows& rows, const ReportSettings& settings) {
    setFixedSize(rows.area);
    ruler_->setGeometry(rows.ruler);
    for (const ReportBand band : kBandsDown) {
        const auto i = std::size_t(band);
        captions_[i]->setGeometry(rows.captions[i]);
        QWidget* body = band == ReportBand::Memo ? static_cast<QWidget*>(memoArea_) : bands_[i];
        body->setGeometry(rows.bands[i]);
        body->setVisible(rows.bands[i].height() > 0);
        sizers_[i]->setGeometry(rows.sizers[i]);
        sizers_[i]->setEnabled(band != ReportBand::Memo && settings.uses(band));
    }
    memoProperties_->setVisible(settings.useMemo);
}

}  // namespace vm
