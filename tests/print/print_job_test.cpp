#include "print/print_job.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

TEST(PrintJobTest, StartsOnPageOne) {
    PrintJob job;
    EXPECT_EQ(job.pageNumber(), 1);
}

}  // namespace
}  // namespace vm
