// The status window runs the loop, and its button really ends it: Stop after
// the current unit, Cancel (confirmed) aborting the job; a preview that runs
// to its end closes the window by itself.
#include "design/print_status.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/messages.h"
#include "print/print_job.h"

using namespace vm;

namespace {

// 40 units, four to a page; presses the window's button (as a user would,
// between events) once `pressAt` units are done. The press is seen at the
// next page start (unit 13 for a press after the tenth), which ends its unit.
TPrintStatus::Loop units(int& done, int pressAt) {
    return [&done, pressAt](PrintJob& job, TPrintStatus& status) {
        job.setStatusFormat(QStringLiteral("Printing Page %p"));
        for (int unit = 0; unit < 40 && !status.stopRequested(); ++unit) {
            if (unit > 0 && unit % 4 == 0) job.newPage();
            job.printAt(1, 1 + unit % 4, QStringLiteral("unit %1").arg(unit));
            ++done;
            if (done == pressAt) {
                auto* button = status.findChild<QPushButton*>(QStringLiteral("StatusButton"));
                QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
            }
        }
    };
}

void runShown(TPrintStatus& status) {
    status.show();
    for (int i = 0; i < 200 && status.outcome() == TPrintStatus::Outcome::Running; ++i) {
        QTest::qWait(5);
    }
}

}  // namespace

TEST(PrintStatus, StopEndsAPreviewAfterTheCurrentUnit) {
    PrintJob job;
    int done = 0;
    TPrintStatus status(TPrintStatus::Mode::Preview, job, units(done, 10));
    EXPECT_EQ(QStringLiteral("Preview Status"), status.windowTitle());
    runShown(status);
    EXPECT_EQ(TPrintStatus::Outcome::Stopped, status.outcome());
    EXPECT_EQ(13, done);
    EXPECT_TRUE(status.statusText().endsWith(QStringLiteral("Preview Stopped at page 4!")))
        << status.statusText().toStdString();
    EXPECT_EQ(QStringLiteral("Ok"),
              status.findChild<QPushButton*>(QStringLiteral("StatusButton"))->text());
}

TEST(PrintStatus, CancelAsksAndAbortsOnlyOnYes) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        MessageScript script;
        script.answer(yes);
        PrintJob job;
        int done = 0;
        TPrintStatus status(TPrintStatus::Mode::Print, job, units(done, 10));
        status.setTexts({.cancelQuestion = QStringLiteral("Cancel Label Printing?"),
                         .canceled = QStringLiteral("\rLabel Print Canceled!"),
                         .completed = QStringLiteral("\rLabel Print Completed!")});
        runShown(status);
        ASSERT_EQ(1u, script.shown().size());
        EXPECT_EQ(QStringLiteral("Cancel Label Printing?"), script.shown()[0].text);
        EXPECT_EQ(yes, job.aborted());
        EXPECT_EQ(yes ? TPrintStatus::Outcome::Canceled : TPrintStatus::Outcome::Completed,
                  status.outcome());
        EXPECT_EQ(yes ? 13 : 40, done);
        EXPECT_TRUE(status.statusText().endsWith(yes ? QStringLiteral("Label Print Canceled!")
                                                     : QStringLiteral("Label Print Completed!")));
        EXPECT_TRUE(status.isVisible());  // waits for Ok
    }
}

TEST(PrintStatus, APreviewThatRunsToItsEndClosesItself) {
    PrintJob job;
    int done = 0;
    TPrintStatus status(TPrintStatus::Mode::Preview, job, units(done, -1));
    runShown(status);
    EXPECT_EQ(TPrintStatus::Outcome::Completed, status.outcome());
    EXPECT_EQ(40, done);
    EXPECT_EQ(10, job.pageNumber());
    EXPECT_FALSE(status.isVisible());
    EXPECT_EQ(QDialog::Accepted, status.result());
}
