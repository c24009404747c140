// Data labels on the full names and the city-state-zip line print them
// from the address record, and the field chooser offers them.
#include "design/address_record_source.h"

#include <gtest/gtest.h>

#include "labels/address_table_fixture.h"
#include "labels/label_printing.h"
#include "layout/single_labels.h"
#include "print/print_job.h"

using namespace vm;

TEST(AddressRecordSource, TheCalculatedLinesPrintFromTheRecord) {
    QTemporaryDir dir;
    std::optional<xbase::Table> table = test::addressTable(dir, {"Cole"});
    ASSERT_TRUE(table);
    for (const auto& [field, value] : {std::pair{"PREFIX", "Dr."},
                                       {"FNAME", "Ann"},
                                       {"MIDDLE", "B"},
                                       {"CITY", "Salem"},
                                       {"STATE", "OR"},
                                       {"ZIP", "97301"}}) {
        table->setString(field, value);
    }
    table->commit();
    const QStringList offered = AddressRecordSource(*table).labels(RecordFieldKind::Character);
    for (const char* label :
         {"Last Name", "Full Name", "Full Name & Prefix", "City, State & Zip"}) {
        EXPECT_TRUE(offered.contains(QLatin1String(label))) << label;
    }

    // Data labels find their field by its display label.
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("Full Name"), QStringLiteral("Ann B Cole")},
        {QStringLiteral("Full Name & Prefix"), QStringLiteral("Dr. Ann B Cole")},
        {QStringLiteral("City, State & Zip"), QStringLiteral("Salem OR 97301")},
        {QStringLiteral("Last Name"), QStringLiteral("Cole")},
    };
    for (const auto& [field, expected] : cases) {
        SCOPED_TRACE(field.toStdString());
        TGPDLabel label;
        label.setDataFieldDescript(field);
        label.setBounds(10, 10, 200, 20);
        PrintJob job;
        table->first();
        const LabelRunResult result = runTableLabels(
            job, {{&label}, LabelSetup::defaults(), PositionMask(30), 1}, *table, {}, {});
        EXPECT_EQ(1, result.labels);
        EXPECT_EQ(std::vector<QString>{expected}, job.recording().pages.at(0).texts());

        // The same in presort order, after the group's heading, on a label
        // that has printed nothing yet.
        TGPDLabel fresh;
        fresh.setDataFieldDescript(field);
        fresh.setBounds(10, 10, 200, 20);
        const PresortPlan plan = planPresort(
            {{test::recordOf(*table, QStringLiteral("Cole")), QStringLiteral("97301")}});
        PrintJob presorted;
        LabelRunInput input{{&fresh}, LabelSetup::defaults(), PositionMask(30), 1};
        input.presort = &plan;
        runTableLabels(presorted, input, *table, {}, {});
        EXPECT_EQ((std::vector<QString>{QStringLiteral("** ADC PORTLAND OR 970"), expected}),
                  presorted.recording().pages.at(0).texts());
    }
    EXPECT_EQ(std::nullopt, AddressRecordSource(*table).text(QStringLiteral("Nope")));
}
