#include "help_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "core/dialog_placement.h"

namespace vm {

namespace {

constexpr int kIdRole = Qt::UserRole;

QListWidgetItem* pageItem(const HelpPage& page, QListWidget* list) {
    auto* item = new QListWidgetItem(page.title, list);
    item->setData(kIdRole, page.id);
    return item;
}

}  // namespace

HelpWindow::HelpWindow(const QString& folder, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Velmontra Help"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setModal(false);
    library_.load(folder);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("HelpTabs"));
    tabs_->addTab(buildContentsTab(), QStringLiteral("&Contents"));
    tabs_->addTab(buildSearchTab(), QStringLiteral("&Search"));

    page_ = new QTextBrowser(this);
    page_->setObjectName(QStringLiteral("HelpPage"));
    page_->setOpenLinks(false);
    page_->setSearchPaths({library_.folder()});
    connect(page_, &QTextBrowser::anchorClicked, this, &HelpWindow::linkClicked);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(tabs_);
    splitter->addWidget(page_);
    splitter->setStretchFactor(1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    resize(760, 520);
}

QWidget* HelpWindow::buildContentsTab() {
    contents_ = new QListWidget;
    contents_->setObjectName(QStringLiteral("HelpContents"));
    for (const HelpPage& page : library_.contents()) pageItem(page, contents_);
    connect(contents_, &QListWidget::currentRowChanged, this, &HelpWindow::contentsRowChanged);
    return contents_;
}

QWidget* HelpWindow::buildSearchTab() {
    auto* tab = new QWidget;
    searchKey_ = new QLineEdit(tab);
    searchKey_->setObjectName(QStringLiteral("HelpSearchKey"));
    keywords_ = new QListWidget(tab);
    keywords_->setObjectName(QStringLiteral("HelpKeywords"));
    keywords_->addItems(library_.allKeywords());
    results_ = new QListWidget(tab);
    results_->setObjectName(QStringLiteral("HelpSearchResults"));
    auto* keyLabel = new QLabel(QStringLiteral("&Type a word to look for:"), tab);
    keyLabel->setBuddy(searchKey_);

    connect(searchKey_, &QLineEdit::textEdited, this, &HelpWindow::searchKeyEdited);
    connect(searchKey_, &QLineEdit::returnPressed, this, &HelpWindow::resultChosen);
    connect(keywords_, &QListWidget::itemActivated, this, &HelpWindow::keywordChosen);
    connect(results_, &QListWidget::itemActivated, this, &HelpWindow::resultChosen);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(keyLabel);
    layout->addWidget(searchKey_);
    layout->addWidget(keywords_, 2);
    layout->addWidget(new QLabel(QStringLiteral("Pages found:"), tab));
    layout->addWidget(results_, 1);
    return tab;
}

void HelpWindow::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        centreDialog(this, QApplication::activeWindow());
    }
    QDialog::showEvent(event);
}

bool HelpWindow::showPage(const QString& id) {
    if (!library_.page(id)) return false;
    const QString html = library_.pageHtml(id);
    if (html.isEmpty()) return false;
    current_ = id;
    page_->setHtml(html);
    // Keep the contents in step without coming back here.
    for (int row = 0; row < contents_->count(); ++row) {
        if (contents_->item(row)->data(kIdRole).toString() == id) {
            const QSignalBlocker quiet(contents_);
            contents_->setCurrentRow(row);
            break;
        }
    }
    emit pageShown(id);
    return true;
}

void HelpWindow::showContents() {
    tabs_->setCurrentIndex(0);
    contents_->setFocus();
    // The first page of the contents is the overview that links to the rest.
    if (!library_.contents().empty()) showPage(library_.contents().front().id);
}

void HelpWindow::showSearch(const QString& key) {
    tabs_->setCurrentIndex(1);
    searchKey_->setText(key);
    fillResults(key);
    searchKey_->setFocus();
}

void HelpWindow::contentsRowChanged(int row) {
    if (row >= 0) showPage(contents_->item(row)->data(kIdRole).toString());
}

void HelpWindow::searchKeyEdited(const QString& key) {
    fillResults(key);
    // Bring the first keyword starting with the key into view.
    const auto matches = keywords_->findItems(key, Qt::MatchStartsWith);
    if (!key.isEmpty() && !matches.isEmpty()) keywords_->setCurrentItem(matches.front());
}

void HelpWindow::keywordChosen() {
    if (QListWidgetItem* item = keywords_->currentItem()) {
        searchKey_->setText(item->text());
        fillResults(item->text());
        if (results_->count() == 1) resultChosen();
    }
}

void HelpWindow::resultChosen() {
    QListWidgetItem* item = results_->currentItem();
    if (!item && results_->count() > 0) item = results_->item(0);
    if (item) showPage(item->data(kIdRole).toString());
}

void HelpWindow::linkClicked(const QUrl& link) {
    // Pages link to each other by file name: 1026.html.
    const QString id = QFileInfo(link.path()).completeBaseName();
    if (link.isRelative() || link.isLocalFile()) showPage(id);
}

void HelpWindow::fillResults(const QString& key) {
    results_->clear();
    // An empty key lists nothing: the user has not asked yet.
    if (key.trimmed().isEmpty()) return;
    for (const HelpPage* page : library_.search(key)) pageItem(*page, results_);
}

}  // namespace vm
