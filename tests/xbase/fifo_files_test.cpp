// A FIFO (or any other file that is not a regular one) in the place of a
// table's DBF, memo or index file is refused at once instead of waiting in
// open() for a writer.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "temp_dir.h"
#include "xbase/table.h"
#include "xbase/tag_build.h"

using namespace xbase;
namespace fs = std::filesystem;

namespace {

// How long an open may take before the child counts as hung.
constexpr unsigned kDeadlineSeconds = 10;

struct FifoCase {
    const char* label;
    const char* replaced;  // the file that becomes a FIFO
    OpenMode mode;
    bool tableOpens;  // a bad index leaves the table usable, its index damaged
};

class FifoInPlaceOfFile : public testing::TestWithParam<FifoCase> {};

TEST_P(FifoInPlaceOfFile, FifoIsRefusedWithoutWaiting) {
    const FifoCase& c = GetParam();
    TempDir dir;
    const fs::path path = dir / "T.DBF";
    {
        Table t = Table::create(
            path, {{"NAME", FieldType::Character, 8, 0}, {"NOTES", FieldType::Memo, 10, 0}});
        t.append();
        t.setString(0, "Ann");
        t.setMemo(1, "a memo");
        t.createTag("NAME", "NAME");
    }
    const fs::path fifo = dir / c.replaced;
    ASSERT_TRUE(fs::remove(fifo));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // In a child with an alarm: the failure this guards against is a hang.
    EXPECT_EXIT(
        {
            ::alarm(kDeadlineSeconds);
            int status = 3;
            try {
                Table t = Table::open(path, c.mode);
                status = c.tableOpens && t.indexState() == IndexState::Damaged &&
                                 t.indexProblem().find("not a regular file") != std::string::npos
                             ? 0
                             : 1;
            } catch (const Error& e) {
                const std::string message = e.what();
                status = !c.tableOpens && message.find(fifo.string()) != std::string::npos &&
                                 message.find("not a regular file") != std::string::npos
                             ? 0
                             : 2;
            }
            std::_Exit(status);
        },
        testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FifoInPlaceOfFile,
    testing::Values(FifoCase{"TableReadOnly", "T.DBF", OpenMode::ReadOnly, false},
                    FifoCase{"TableReadWrite", "T.DBF", OpenMode::ReadWrite, false},
                    FifoCase{"MemoReadOnly", "T.FPT", OpenMode::ReadOnly, false},
                    FifoCase{"MemoReadWrite", "T.FPT", OpenMode::ReadWrite, false},
                    FifoCase{"IndexReadOnly", "T.CDX", OpenMode::ReadOnly, true},
                    FifoCase{"IndexReadWrite", "T.CDX", OpenMode::ReadWrite, true}),
    [](const testing::TestParamInfo<FifoCase>& info) { return info.param.label; });

}  // namespace
