#pragma once

#include <QDialog>
#include <QString>

#include "help/help_system.h"

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QUrl;

namespace vm {

// The help window (objectName HelpWindow): a Contents tab listing the pages
// in order (HelpContents), a Search tab with a key (HelpSearchKey), its
// matching keywords (HelpKeywords) and the pages found (HelpSearchResults),
// and the page itself (HelpPage). Links between pages stay in the window.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(const QString& folder, QWidget* parent = nullptr);

    const HelpLibrary& library() const { return library_; }
    // The id of the page shown, empty before the first.
    const QString& currentPage() const { return current_; }

    // False when the window has no such page; the page shown stays.
    bool showPage(const QString& id);
    bool showTopic(int number) { return showPage(QString::number(number)); }
    void showContents();
    void showSearch(const QString& key);

signals:
    void pageShown(const QString& id);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void contentsRowChanged(int row);
    void searchKeyEdited(const QString& key);
    void keywordChosen();
    void resultChosen();
    void linkClicked(const QUrl& link);

private:
    QWidget* buildContentsTab();
    QWidget* buildSearchTab();
    void fillResults(const QString& key);

    HelpLibrary library_;
    QString current_;
    bool placed_ = false;
    QTabWidget* tabs_ = nullptr;
    QListWidget* contents_ = nullptr;
    QLineEdit* searchKey_ = nullptr;
    QListWidget* keywords_ = nullptr;
    QListWidget* results_ = nullptr;
    QTextBrowser* page_ = nullptr;
};

}  // namespace vm
