// The main window and the browse grid show dates in the short date format in
// force. The suite runs these tests again under en_GB (day first).
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>

#include "app/address_main.h"
#include "core/address_file.h"
#include "core/address_file_maker.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/shortdate.h"
#include "core/test_support.h"
#include "records/browse_form.h"
#include "records/browse_model.h"
#include "xbase/table.h"

using namespace vm;
using namespace vm::test;

namespace {

TEST(DatesInForce, WindowAndGridShowTheSystemShortDate) {
    QTemporaryDir dir;
    DataRoot root(dir.path());
    root.ensureDirectories();
    MessageScript quiet;
    const QString file =
        makeAddressFile(QDir(root.dataDir()).filePath(QStringLiteral("a.dbf")), {"Adams"});
    {
        std::optional<xbase::Table> table = address_file::openTableFile(file);
        ASSERT_TRUE(table);
        table->go(1);
        table->setString("DATE", "20240315");
        table->commit();
    }
    Settings(root.settingsFile()).addRecentFile(file);
    const QString expected = formatShortDate(QDate(2024, 3, 15), systemShortDatePattern());
    if (QLocale::system().name() == QStringLiteral("en_GB")) {
        EXPECT_EQ(QStringLiteral("15/03/2024"), expected);
    }

    TAddressMain window(root);
    window.firstActivation();
    EXPECT_EQ(expected, window.findChild<QLineEdit*>(QStringLiteral("DisplayDate"))->text());

    QString inGrid;
    window.setDialogRunner([&inGrid](QDialog& dialog) {
        auto* form = qobject_cast<TAddressBrowseForm*>(&dialog);
        if (!form) return int(QDialog::Rejected);
        AddressBrowseModel& model = form->model();
        for (int column = 0; column < model.columnCount(); ++column) {
            if (model.columns()[column].field == QStringLiteral("DisplayDate")) {
                inGrid = model.data(model.index(0, column), Qt::DisplayRole).toString();
            }
        }
        return int(QDialog::Accepted);
    });
    window.browse();
    EXPECT_EQ(expected, inGrid);
}

}  // namespace
