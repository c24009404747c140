/*
 * Tests PrinterList and checkPrinter. PrinterList joins the printers reported by a Source callback
 * with a built-in "PDF file" printer, and checkPrinter reports through Inform messages when no
 * printer or no default printer is usable. The fixed helper supplies a canned system answer, so
 * only one test depends on the printers of the machine running it. Passing false as the second
 * PrinterList argument leaves the built-in printer out, and only then are the failure messages
 * reached.
 */
#include "core/printer_check.h"

#include <gtest/gtest.h>

#include "core/messages.h"
#include "test_support.h"

using namespace vm;

namespace {

const QString kNoPrinters = QStringLiteral(
    "There are no installed printers.\nUnable to perform printer related operations");
const QString kNoDefault = QStringLiteral(
    "There is no default printer selected.\nUnable to perform printer related operations");

// Builds a Source that captures names and defaultName by copy, so it stays valid after the
// caller's values are gone and gives the same answer on every call.
PrinterList::Source fixed(QStringList names, QString defaultName) {
    return [=] { return SystemPrinters{names, defaultName}; };
}

TEST(PrinterList, BuiltInPrinterIsAlwaysThere) {
    PrinterList none(fixed({}, {}));
    EXPECT_EQ(none.names(), QStringList({"PDF file"}));
    EXPECT_EQ(none.defaultPrinter(), "PDF file");

    // The built-in printer is appended after the system's printers, and a system default takes
    // precedence over it.
    PrinterList office(fixed({"Office", "Hall"}, "Hall"));
    EXPECT_EQ(office.names(), QStringList({"Office", "Hall", "PDF file"}));
    EXPECT_EQ(office.defaultPrinter(), "Hall");

    // A system with printers but no default still prints to a file.
    PrinterList noDefault(fixed({"Office"}, {}));
    EXPECT_EQ(noDefault.defaultPrinter(), "PDF file");
}

TEST(PrinterCheck, SucceedsWithTheBuiltInPrinterOnly) {
    MessageScript script;
    PrinterList printers(fixed({}, {}));
    EXPECT_TRUE(checkPrinter(printers));
    EXPECT_TRUE(script.shown().empty());
}

TEST(PrinterCheck, SucceedsOnThisMachine) {
    MessageScript script;
    EXPECT_TRUE(checkPrinter());
    EXPECT_TRUE(script.shown().empty());
}

TEST(PrinterCheck, SystemListsWithoutTheBuiltInPrinter) {
    struct Case {
        const char* what;
        QStringList names;
        QString defaultName;
        bool ok;
        QString message;
    };
    const Case cases[] = {
        {"no printers", {}, {}, false, kNoPrinters},
        {"no default", {"Office"}, {}, false, kNoDefault},
        {"default removed", {"Office"}, "Removed", false, kNoDefault},
        {"default present", {"Office", "Hall"}, "Office", true, {}},
    };
    for (const Case& c : cases) {
        MessageScript script;
        // false leaves the built-in printer out, so the system list alone decides the result.
        PrinterList printers(fixed(c.names, c.defaultName), false);
        EXPECT_EQ(checkPrinter(printers), c.ok) << c.what;
        // An empty message in the table means that no message is expected at all, not one empty
        // message.
        const QStringList expected = c.message.isEmpty() ? QStringList() : QStringList{c.message};
        EXPECT_EQ(script.texts(), expected) << c.what;
        for (const ShownMessage& shown : script.shown()) {
            EXPECT_EQ(shown.kind, MessageKind::Inform) << c.what;
        }
    }
}

TEST(PrinterCheck, AsksTheSystemOnceMoreWhenThereIsNoDefault) {
    int asked = 0;
    PrinterList printers(
        [&asked] {
            ++asked;
            // Gives no default on the first call and Office on every later one, so the check
            // passes only if the Source is asked again.
            return SystemPrinters{{"Office"}, asked > 1 ? QString("Office") : QString()};
        },
        false);
    MessageScript script;
    EXPECT_TRUE(checkPrinter(printers));
    // Exactly two calls show one more query and no further retries.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(script.shown().empty());
    // The list keeps the refreshed answer, not just the check.
    EXPECT_EQ(printers.defaultPrinter(), "Office");
}

}  // namespace
