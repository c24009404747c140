#include "records/memo_search_run.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/memosearch.h"
#include "xbase/table.h"

namespace vm {

MemoSearch::MemoSearch(xbase::Table& table, QString text, Start start)
    : table_(table), text_(std::move(text)), remembered_(table.recNo()) {
    if (start == Start::First) {
        table_.first();
    } else {
        table_.next();
    }
    // Nothing typed finds nothing; no record is looked at.
    if (text_.isEmpty()) finish(false);
}

bool MemoSearch::step(int records) {
    const std::size_t memoField = table_.requireField("MEMO");
    for (int i = 0; i < records && !finished_; ++i) {
        if (table_.eof()) {
            finish(false);
            break;
        }
        if (memoContains(QString::fromStdString(table_.getMemo(memoField)), text_)) {
            finish(true);
            break;
        }
        table_.next();
    }
    return finished_;
}

void MemoSearch::cancel() {
    if (!finished_) finish(false);
}

void MemoSearch::finish(bool found) {
    finished_ = true;
    found_ = found;
    if (!found) table_.go(remembered_);
}

TVLMSearching::TVLMSearching(MemoSearch& search, const QString& text, QWidget* parent)
    : QDialog(parent), search_(search) {
    setObjectName(QStringLiteral("TVLMSearching"));
    setWindowTitle(QStringLiteral("Searching"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Searching for: ") + text, this);
    label->setObjectName(QStringLiteral("SearchingLabel"));
    layout->addWidget(label);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    connect(cancel_, &QPushButton::clicked, this, [this] { search_.cancel(); });
}

void TVLMSearching::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (started_) return;
    QTimer::singleShot(0, this, &TVLMSearching::run);
}

void TVLMSearching::run() {
    if (started_) return;
    started_ = true;
    // A few hundred records between looks at the window keep Cancel quick
    // without slowing the search.
    constexpr int kRecordsBetweenEvents = 200;
    while (!search_.step(kRecordsBetweenEvents)) QCoreApplication::processEvents();
    accept();
}

}  // namespace vm
