// The dialogs that choose a label stock: typed-in values in either unit with
// their checks, and the template list narrowed by maker, product and paper.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/messages.h"
#include "core/system_tables.h"
#include "labels/select_label.h"
#include "labels/stock_dialogs.h"
#include "xbase/table.h"
#include "xbase/tag_build.h"

using namespace vm;

namespace {

QLineEdit* edit(QWidget& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(QLatin1String(name));
}

// Types a value into a length box and leaves it.
void type(QWidget& dialog, const char* name, const QString& text) {
    QLineEdit* box = edit(dialog, name);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    emit box->editingFinished();
}

}  // namespace

TEST(LabelEdit, UnitsSwitchWithoutRoundingAndTypedMillimetresAreStoredInInches) {
    LabelSetup start = LabelSetup::defaults();
    start.topMargin = 0.188;
    TLabelEdit dialog(start);
    auto* mm = dialog.findChild<QRadioButton*>(QStringLiteral("UseMillimeters"));
    auto* inches = dialog.findChild<QRadioButton*>(QStringLiteral("UseInches"));
    mm->setChecked(true);
    EXPECT_EQ(QStringLiteral("67"), edit(dialog, "LabelWidth")->text());  // 66.675 mm
    inches->setChecked(true);
    mm->setChecked(true);
    inches->setChecked(true);
    EXPECT_EQ(QStringLiteral("2.625"), edit(dialog, "LabelWidth")->text());
    EXPECT_EQ(2.625, dialog.setup().labelWidth);
    EXPECT_EQ(0.188, dialog.setup().topMargin);

    mm->setChecked(true);
    type(dialog, "LabelHeight", QStringLiteral("25.4"));
    EXPECT_EQ(1.0, dialog.setup().labelHeight);
    type(dialog, "LabelWidth", QStringLiteral("100"));  // past the pitch: the pitch follows
    EXPECT_EQ(3.937, dialog.setup().labelWidth);
    EXPECT_EQ(3.937, dialog.setup().horizontalPitch);
    auto* paper = dialog.findChild<QComboBox*>(QStringLiteral("PaperSize"));
    paper->setCurrentIndex(paper->findData(QStringLiteral("A4")));
    emit paper->activated(paper->currentIndex());
    EXPECT_EQ(QStringLiteral("210"), edit(dialog, "PaperWidth")->text());
    EXPECT_EQ(QStringLiteral("297"), edit(dialog, "PaperHeight")->text());

    const LabelSetup typed = dialog.setup();
    EXPECT_EQ(QStringLiteral("USER"), typed.manufacturer);
    EXPECT_TRUE(typed.templateDescription.isEmpty());
    EXPECT_TRUE(typed.printer.isEmpty());
    EXPECT_EQ(QStringLiteral("A4"), typed.paperSize);
    EXPECT_EQ(8.27, typed.sheetWidth);
}

TEST(LabelEdit, OkStaysOpenOnABadValueAndSaysWhy) {
    TLabelEdit dialog(LabelSetup::defaults());
    MessageScript script;
    type(dialog, "LabelHeight", QStringLiteral("0.2"));
    dialog.accept();
    EXPECT_NE(QDialog::Accepted, dialog.result());
    EXPECT_EQ(QStringList{"Label Height must be at least .3 inches (or 7mm)"}, script.texts());
    type(dialog, "LabelHeight", QStringLiteral("0.5"));
    dialog.accept();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
}

namespace {

// A template table of a few stocks, ordered by description.
class TemplateListTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto path = (dir_.path() + "/LBLTPL.DBF").toStdString();
        table_.emplace(xbase::Table::create(path, systemTable(SystemTable::LabelTemplate).fields));
        const struct {
            const char* description;
            const char* maker;
            const char* printer;
            const char* product;
            const char* paper;
        } rows[] = {
            {"Avery 5160  Address", "AVERY", "LJ", "ADDRESS/SHIPPING LABELS", "LTR"},
            {"Avery 5163 Shipping", "AVERY", "LJ", "ADDRESS/SHIPPING LABELS", "LTR"},
            {"Avery 8371 Business Cards", "AVERY", "IJ", "CARD PRODUCTS", "LTR"},
            {"Avery L7160", "AVERY", "LJ", "ADDRESS/SHIPPING LABELS", "A4"},
            {"Herma 4226", "HERMA", "LJ", "ADDRESS/SHIPPING LABELS", "A4"},
        };
        for (const auto& r : rows) {
            table_->append();
            table_->setString("DESCRIPT", r.description);
            table_->setString("MANUFAC", r.maker);
            table_->setString("PRINTER", r.printer);
            table_->setString("PRODTYPE", r.product);
            table_->setString("PAPERSIZE", r.paper);
            table_->setNumber(table_->requireField("LBLWIDTH"), 2.625);
            table_->commit();
        }
        table_->createIndex({{"DESCRIPT", "UPPER(descript)"}});
        table_->setOrder(1);
    }
    QStringList listed(TSelectLabel& dialog) const {
        QStringList names;
        for (const LabelSetup& s : dialog.shown()) names << s.templateDescription;
        return names;
    }

    QTemporaryDir dir_;
    std::optional<xbase::Table> table_;
};

}  // namespace

TEST_F(TemplateListTest, ListsFollowTheSetupAndNarrowTheTemplates) {
    LabelSetup setup = LabelSetup::defaults();
    setup.templateDescription = QStringLiteral("Avery 5163 Shipping");
    setup.productType = QStringLiteral("ADDRESS/SHIPPING LABELS");
    TSelectLabel dialog(*table_, setup);
    EXPECT_EQ((QStringList{"Avery 5160  Address", "Avery 5163 Shipping", "Avery L7160"}),
              listed(dialog));
    EXPECT_EQ(QStringLiteral("Avery 5163 Shipping"), dialog.chosen()->templateDescription);

    auto* european = dialog.findChild<QCheckBox*>(QStringLiteral("EuropeanOnly"));
    european->setChecked(true);
    EXPECT_EQ(QStringList{"Avery L7160"}, listed(dialog));
    auto* maker = dialog.findChild<QComboBox*>(QStringLiteral("Manufacturer"));
    maker->setCurrentText(QStringLiteral("HERMA"));
    EXPECT_EQ(QStringList{"Herma 4226"}, listed(dialog));
    maker->setCurrentText(QStringLiteral("Costar LabelPrinter"));
    EXPECT_TRUE(listed(dialog).isEmpty());
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("OkButton"))->isEnabled());
    EXPECT_FALSE(dialog.chosen());
    maker->setCurrentText(QStringLiteral("All Makers"));
    dialog.findChild<QComboBox*>(QStringLiteral("ProductType"))
        ->setCurrentText(QStringLiteral("All"));
    european->setChecked(false);
    EXPECT_EQ(5, listed(dialog).size());
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("OkButton"))->isEnabled());
    QTest::keyClick(dialog.findChild<QTableWidget*>(QStringLiteral("TemplateGrid")),
                    Qt::Key_Insert);
    EXPECT_EQ(5, dialog.findChild<QTableWidget*>(QStringLiteral("TemplateGrid"))->rowCount());
}

TEST_F(TemplateListTest, ATypedInSetupPreselectsNothing) {
    LabelSetup typed = withUserDefinedStock(LabelSetup::defaults());
    TSelectLabel dialog(*table_, typed);
    EXPECT_EQ(QStringLiteral("Avery Laserjet"),
              dialog.findChild<QComboBox*>(QStringLiteral("Manufacturer"))->currentText());
    EXPECT_EQ(QStringLiteral("Avery 5160  Address"), dialog.chosen()->templateDescription);
}
