#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vm {

// One page of the help: a numbered topic that windows open by number, or a
// named page such as the one on using the help window.
struct HelpPage {
    QString id;  // "1029", "using-help": the file is id + ".html"
    QString title;
    QStringList keywords;
};

// The help pages of one folder: its index file gives the contents order,
// the titles and the keywords; each page is an HTML file named by its id.
class HelpLibrary {
public:
    static constexpr const char* kIndexFile = "index.txt";
    static constexpr const char* kUsingHelpPage = "using-help";

    // Reads the index of the folder; false (and no pages) when it cannot.
    bool load(const QString& folder);

    const QString& folder() const { return folder_; }
    // In contents order.
    const std::vector<HelpPage>& contents() const { return pages_; }
    const HelpPage* page(const QString& id) const;
    const HelpPage* topic(int number) const { return page(QString::number(number)); }
    QString pageFile(const QString& id) const;
    // The page's HTML; empty when the file is missing.
    QString pageHtml(const QString& id) const;

    // Pages with a keyword or title containing every word of the key,
    // ignoring case, in contents order. An empty key finds every page.
    std::vector<const HelpPage*> search(const QString& key) const;

    // Every keyword once, sorted ignoring case: the list of the search tab.
    QStringList allKeywords() const;

    // The installed help folder: help/ beside the program, else
    // ../share/velmontra/help, else $VELMONTRA_HELP_DIR; empty when none has
    // an index.
    static QString locateFolder();

private:
    QString folder_;
    std::vector<HelpPage> pages_;
};

class HelpWindow;

// The program's one help window, made on first use. Tests set the folder
// before it is made; otherwise it is located.
void setHelpFolder(const QString& folder);
HelpWindow* helpWindow();

// Makes the help window answer the help calls of every window
// (core/help_calls.h): each call shows and raises it.
void installHelpWindow();

}  // namespace vm
