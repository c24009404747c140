#include "help_system.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>

#include "core/help_calls.h"
#include "core/messages.h"
#include "help/help_window.h"

namespace vm {

namespace {

// Index lines: id|title|keyword; keyword; ...  Blank lines and lines
// starting with # are skipped.
std::optional<HelpPage> parseIndexLine(const QString& line) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith('#')) return std::nullopt;
    const QStringList parts = trimmed.split('|');
    if (parts.size() < 2 || parts[0].trimmed().isEmpty()) return std::nullopt;
    HelpPage page;
    page.id = parts[0].trimmed();
    page.title = parts[1].trimmed();
    if (parts.size() > 2) {
        for (const QString& keyword : parts[2].split(';', Qt::SkipEmptyParts)) {
            if (!keyword.trimmed().isEmpty()) page.keywords << keyword.trimmed();
        }
    }
    return page;
}

bool hasIndex(const QString& folder) {
    return !folder.isEmpty() && QFileInfo(QDir(folder).filePath(HelpLibrary::kIndexFile)).isFile();
}

bool matchesEveryWord(const HelpPage& page, const QStringList& words) {
    const QString haystack = (QStringList(page.title) + page.keywords).join('\n');
    return std::all_of(words.begin(), words.end(), [&](const QString& word) {
        return haystack.contains(word, Qt::CaseInsensitive);
    });
}

QString& chosenFolder() {
    static QString folder;
    return folder;
}

HelpWindow*& theWindow() {
    static HelpWindow* window = nullptr;
    return window;
}

}  // namespace

bool HelpLibrary::load(const QString& folder) {
    pages_.clear();
    folder_ = folder;
    QFile index(QDir(folder).filePath(kIndexFile));
    if (!index.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    QTextStream in(&index);
    while (!in.atEnd()) {
        if (auto page = parseIndexLine(in.readLine())) {
            // The first entry of an id wins, so a page is listed once.
            if (!this->page(page->id)) pages_.push_back(std::move(*page));
        }
    }
    return true;
}

const HelpPage* HelpLibrary::page(const QString& id) const {
    auto it =
        std::find_if(pages_.begin(), pages_.end(), [&](const HelpPage& p) { return p.id == id; });
    return it == pages_.end() ? nullptr : &*it;
}

QString HelpLibrary::pageFile(const QString& id) const {
    return QDir(folder_).filePath(id + QStringLiteral(".html"));
}

QString HelpLibrary::pageHtml(const QString& id) const {
    QFile file(pageFile(id));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

std::vector<const HelpPage*> HelpLibrary::search(const QString& key) const {
    const QStringList words = key.simplified().split(' ', Qt::SkipEmptyParts);
    std::vector<const HelpPage*> found;
    for (const HelpPage& page : pages_) {
        if (matchesEveryWord(page, words)) found.push_back(&page);
    }
    return found;
}

QStringList HelpLibrary::allKeywords() const {
    QStringList all;
    for (const HelpPage& page : pages_) {
        for (const QString& keyword : page.keywords) {
            if (!all.contains(keyword, Qt::CaseInsensitive)) all << keyword;
        }
    }
    std::sort(all.begin(), all.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return all;
}

QString HelpLibrary::locateFolder() {
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QStringList candidates = {
        programDir.filePath(QStringLiteral("help")),
        programDir.filePath(QStringLiteral("../share/velmontra/help")),
        qEnvironmentVariable("VELMONTRA_HELP_DIR"),
    };
    for (const QString& folder : candidates) {
        if (hasIndex(folder)) return QDir::cleanPath(folder);
    }
    return QString();
}

void setHelpFolder(const QString& folder) {
    chosenFolder() = folder;
}

HelpWindow* helpWindow() {
    HelpWindow*& window = theWindow();
    if (!window) {
        const QString folder =
            chosenFolder().isEmpty() ? HelpLibrary::locateFolder() : chosenFolder();
        window = new HelpWindow(folder);
        // Closing only hides it; the application frees it at the end.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, [] {
            delete theWindow();
            theWindow() = nullptr;
        });
    }
    return window;
}

namespace {

// Brings the window up; false, after telling the user, without pages.
HelpWindow* raisedHelpWindow() {
    HelpWindow* window = helpWindow();
    if (window->library().contents().empty()) {
        inform(
            QStringLiteral("The help pages could not be found.\n"
                           "Reinstalling the program puts them back."));
        return nullptr;
    }
    // Above a modal dialog the help must be modal too, or it takes no input.
    QWidget* modal = QApplication::activeModalWidget();
    const Qt::WindowModality wanted =
        modal && modal != window ? Qt::ApplicationModal : Qt::NonModal;
    if (window->windowModality() != wanted) {
        window->hide();
        window->setWindowModality(wanted);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// The help calls answered by the help window.
class WindowViewer : public HelpViewer {
public:
    void showTopic(int topic) override {
        if (HelpWindow* window = raisedHelpWindow()) {
            // An unknown number still opens the help, at its contents.
            if (!window->showTopic(topic)) window->showContents();
        }
    }
    void showContents() override {
        if (HelpWindow* window = raisedHelpWindow()) window->showContents();
    }
    void showSearch() override {
        if (HelpWindow* window = raisedHelpWindow()) window->showSearch(QString());
    }
    void showHowToUse() override {
        if (HelpWindow* window = raisedHelpWindow()) {
            window->showPage(QString::fromUtf8(HelpLibrary::kUsingHelpPage));
        }
    }
};

}  // namespace

void installHelpWindow() {
    static WindowViewer viewer;
    setHelpViewer(&viewer);
}

}  // namespace vm
