/*
 * A fixture that plays the user in the import windows. It replaces the global dialog runner and
 * field-menu runner with scripted ones, and before each test it creates an empty ADDRESS.DBF in a
 * temporary directory. Tests queue steps that answer dialogs in the order the dialogs open, set
 * menuChoice to pick from the field menu, and read the appended records back. The saved runners
 * are put back when the fixture is destroyed, so one test's script cannot reach the next.
 */
#pragma once
// Drives the import windows in the user's place: the dialogs they open
// take the next step of a script, the field menu picks by caption, and
// the messages are recorded.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <map>
#include <optional>

#include "core/address_file.h"
#include "core/messages.h"
#include "core/test_support.h"
#include "core/widget_probe.h"
#include "design/surface_dialogs.h"
#include "exchange/windows/exchange_dialogs.h"
#include "xbase/table.h"

namespace vm::test {

class ImportWindowsTest : public testing::Test {
protected:
    using Step = std::function<bool(QDialog&)>;

    // A dialog is logged by objectName, or by class name when it has none. With no step queued it
    // gets false at once; otherwise the front step is removed before it runs, so a step can queue
    // further steps for the dialogs it opens.
    ImportWindowsTest() : savedRunner_(SurfaceDialogs::runner()), savedMenu_(exchangeMenuRunner()) {
        SurfaceDialogs::runner() = [this](QDialog& dialog) {
            opened << (dialog.objectName().isEmpty()
                           ? QString::fromLatin1(dialog.metaObject()->className())
                           : dialog.objectName());
            if (steps.empty()) return false;
            const Step step = steps.front();
            steps.pop_front();
            return step(dialog);
        };
        // Each menu rebuilds menuItems, with a leading '*' on checked items. It returns the last
        // action whose text equals menuChoice, or nullptr when menuChoice is unset or matches
        // nothing.
        exchangeMenuRunner() = [this](QMenu& menu, const QPoint&) -> QAction* {
            menuItems.clear();
            QAction* wanted = nullptr;
            for (QAction* a : menu.actions()) {
                menuItems << (a->isChecked() ? QStringLiteral("*") : QString()) + a->text();
                if (menuChoice && a->text() == *menuChoice) wanted = a;
            }
            return wanted;
        };
    }
    ~ImportWindowsTest() override {
        SurfaceDialogs::runner() = savedRunner_;
        exchangeMenuRunner() = savedMenu_;
    }

    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        MessageScript quiet;
        // table_ is optional so the table can be opened here, after the file is made, rather than
        // in the constructor.
        ASSERT_TRUE(address_file::create(addressPath(), NewFileWidths()));
        table_.emplace(xbase::Table::open(addressPath().toStdString()));
    }

    QString addressPath() const { return dir_.filePath(QStringLiteral("ADDRESS.DBF")); }
    QString file(const QString& name, const QByteArray& bytes) const {
        const QString path = dir_.filePath(name);
        put(path, bytes);
        return path;
    }
    xbase::Table& table() { return *table_; }

    // The open-file dialog answered with this path.
    void answerFile(const QString& path) {
        // The next dialog must be a QFileDialog; dynamic_cast on a reference throws std::bad_cast
        // otherwise.
        steps.push_back([path](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(path);
            return true;
        });
    }
    void answerCancel() {
        // Returning false without touching the dialog answers it as cancelled.
        steps.push_back([](QDialog&) { return false; });
    }

    // In a matching dialog: the column for the row of that field label
    // through the field menu ("(none)" clears it).
    void pick(QDialog& match, const QString& label, const QString& column) {
        // Selects the column cell in the row whose first cell is the label, then checks that row
        // really carries the label.
        auto* grid = child<QTableWidget>(match, "ImportGrid");
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (grid->item(r, 0)->text() == label) grid->setCurrentCell(r, 1);
        }
        ASSERT_EQ(label, grid->item(grid->currentRow(), 0)->text());
        // menuChoice is set only around the click, so menus opened later get no choice.
        menuChoice = column;
        clickButton(match, "SelectFieldButton");
        menuChoice.reset();
    }
    // The grid's field labels with the column matched to each, where one is.
    static std::map<QString, QString> shownMatches(QDialog& match) {
        std::map<QString, QString> shown;
        auto* grid = match.findChild<QTableWidget*>(QStringLiteral("ImportGrid"));
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (!grid->item(r, 1)->text().isEmpty())
                shown[grid->item(r, 0)->text()] = grid->item(r, 1)->text();
        }
        return shown;
    }

    // The last records' values of the fields named, in record order.
    std::vector<std::vector<std::string>> lastRecords(std::uint32_t count,
                                                      const std::vector<std::string>& fields) {
        std::vector<std::vector<std::string>> rows;
        // Records are numbered from 1: with 5 records and a count of 2, records 4 and 5 are read.
        for (std::uint32_t r = table().recordCount() - count + 1; r <= table().recordCount(); ++r) {
            table().go(r);
            std::vector<std::string> row;
            for (const std::string& f : fields) row.push_back(table().getString(f));
            rows.push_back(row);
        }
        return rows;
    }

    QTemporaryDir dir_;
    std::optional<xbase::Table> table_;
    // Consumed from the front by the dialog runner, one step per dialog opened.
    std::deque<Step> steps;
    QStringList opened;
    std::optional<QString> menuChoice;
    QStringList menuItems;

private:
    SurfaceDialogs::Runner savedRunner_;
    ExchangeMenuRunner savedMenu_;
};

}  // namespace vm::test
