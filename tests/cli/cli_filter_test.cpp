#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

#include "cli/commands.h"
#include "xbase/table.h"
#include "xbase/temp_dir.h"

using namespace xbase;

namespace {

struct Outcome {
    int status;
    std::string out, err;
};

Outcome cli(std::vector<std::string> args) {
    std::ostringstream out, err;
    int status = vm::cli::run(args, out, err);
    return {status, out.str(), err.str()};
}

// Twenty lines: the given first ones, then empty lines, Tagged and Reverse.
std::string filterFile(std::vector<std::string> lines, bool tagged = false, bool reverse = false) {
    lines.resize(18);
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    text += std::string(tagged ? "T" : "F") + "\r\n" + (reverse ? "T" : "F") + "\r\n";
    return text;
}

class CliFilter : public ::testing::Test {
protected:
    void SetUp() override {
        writeFileBytes(home_ / "VELMON.ini", "[Misc]\r\nGlobalTagId=ABC\r\n");
        setenv("VELMONTRA_HOME", home_.path().c_str(), 1);
        file_ = (home_ / "list.DBF").string();
        ASSERT_EQ(cli({"create", file_}).status, 0);
        Table t = Table::open(file_);
        const std::vector<std::vector<const char*>> people = {{"Jones", "Ann", "ABC"},
                                                              {"Jones", "Bob", ""},
                                                              {"Brown", "Al", "ABC"},
                                                              {"Jordan", "Amy", "ABC"}};
        for (const auto& p : people) {
            t.append();
            t.setString("LNAME", p[0]);
            t.setString("FNAME", p[1]);
            t.setString("TAG", p[2]);
            t.commit();
        }
        // Deleted as the program deletes: the mark and ISDEL.
        t.setLogical(t.requireField("ISDEL"), true);
        t.deleteRecord();
        t.commit();
    }
    void TearDown() override { unsetenv("VELMONTRA_HOME"); }

    std::string flt(const std::string& name, const std::string& text) {
        writeFileBytes(home_ / name, text);
        return (home_ / name).string();
    }

    TempDir home_;
    std::string file_;
};

TEST_F(CliFilter, ListAndCountTheRecordsAFilterFileSelects) {
    struct Case {
        const char* name;
        std::string text;
        const char* listed;
    };
    const Case cases[] = {
        {"last and first", filterFile({"JO", "A"}), "LNAME,FNAME\r\nJones,Ann\r\n"},
        {"tagged with the settings' id", filterFile({}, true),
         "LNAME,FNAME\r\nBrown,Al\r\nJones,Ann\r\n"},
        {"untagged", filterFile({}, true, true), "LNAME,FNAME\r\nJones,Bob\r\n"},
        {"three lines, line feeds", "JONES\n\n\n", "LNAME,FNAME\r\nJones,Ann\r\nJones,Bob\r\n"},
        {"no filter at all", filterFile({}, false, true),
         "LNAME,FNAME\r\nBrown,Al\r\nJones,Ann\r\nJones,Bob\r\n"},
        {"nothing matches", filterFile({"SMITH"}), "LNAME,FNAME\r\n"},
    };
    for (const Case& c : cases) {
        const std::string path = flt("case.FLT", c.text);
        Outcome listed =
            cli({"list", file_, "--filter", path, "--fields", "LNAME,FNAME", "--order", "NAME"});
        ASSERT_EQ(listed.status, 0) << c.name << ": " << listed.err;
        EXPECT_EQ(listed.out, c.listed) << c.name;
        Outcome counted = cli({"count", file_, "--filter", path});
        ASSERT_EQ(counted.status, 0) << c.name << ": " << counted.err;
        const std::string rows = c.listed;
        std::size_t lines = 0;
        for (std::size_t at = 0; (at = rows.find("\r\n", at)) != std::string::npos; at += 2)
            ++lines;
        EXPECT_EQ(counted.out, std::to_string(lines - 1) + "\n") << c.name;
    }
}

TEST_F(CliFilter, FiltersTheProgramWouldRefuseAreErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {"count", file_, "--filter", flt("quotes.FLT", filterFile({"it's \"x\" [y]"}))},
        {"count", file_, "--filter", flt("long.FLT", filterFile({std::string(240, 'J')}))},
        {"count", file_, "--filter", (home_ / "none.FLT").string()},
        {"count", file_, "--filter", flt("a.FLT", filterFile({"A"})), "--query", ".T."},
        {"info", file_, "--filter", flt("a.FLT", filterFile({"A"}))},
    };
    for (const auto& args : cases) {
        Outcome r = cli(args);
        EXPECT_EQ(r.status, 1) << args[3];
        EXPECT_TRUE(r.out.empty()) << args[3];
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    EXPECT_NE(cli(cases[0]).err.find("all together"), std::string::npos);
    EXPECT_NE(cli(cases[1]).err.find("too complex"), std::string::npos);
}

}  // namespace
