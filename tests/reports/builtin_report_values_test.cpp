/*
 * Checks the helpers that build report text from record fields, and the built-in reports' captions
 * and index tags. Each result is compared with an exact expected string, so separators and
 * trailing blanks count.
 */
#include "reports/builtin_report_values.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

using namespace report_values;

// One row of the table: a label shown on failure, the helper's output (computed when the array is
// built) and the exact text expected.
struct ValueCase {
    const char* what;
    QString got;
    QString want;
};

TEST(BuiltInReportValuesTest, ComposedValues) {
    // These cases fix the separators. A missing middle initial still leaves the blank after the
    // first name. formalName yields nothing without a last name, and titleAndOrganization yields
    // nothing without an organization. phoneAndFax ends each part it prints with two blanks.
    const ValueCase cases[] = {
        {"list name", listName("Public", "John", "Q"), "Public, John Q."},
        {"list name without middle", listName("Public", "John", ""), "Public, John "},
        {"list name without last name", listName("", "John", ""), ", John "},
        {"list name drops leading blanks", listName("  Public", " John", " Q"), "Public, John Q."},
        {"city line A", cityLineA("Springfield", "IL", "62701"), "Springfield, IL  62701 "},
        {"city line A without city", cityLineA("", "IL", "62701"), "IL  62701 "},
        {"city line A empty", cityLineA("", "", ""), ""},
        {"formal name", formalName("Public", "Mr", "John", "Q"), "Public, Mr John Q."},
        {"formal name without prefix", formalName("Public", "", "John", ""), "Public,  John "},
        {"formal name, last name only", formalName("Public", "", "", ""), "Public, "},
        {"formal name without last name", formalName("", "Mr", "John", "Q"), ""},
        {"city line B", cityLineB("Springfield", "IL", "62701"), "Springfield, IL, 62701"},
        {"city line B without state", cityLineB("Springfield", "", "62701"), "Springfield, 62701"},
        {"city line B without city", cityLineB("", "IL", ""), ", IL"},
        {"title and organisation", titleAndOrganization("Director", "Acme"), "Director, Acme"},
        {"organisation only", titleAndOrganization("", "Acme"), "Acme"},
        {"title without organisation", titleAndOrganization("Director", ""), ""},
        {"phone and fax", phoneAndFax("555-0100", "555-0199"), "Ph: 555-0100  Fax: 555-0199  "},
        {"fax only", phoneAndFax("", "555-0199"), "Fax: 555-0199  "},
        {"neither phone nor fax", phoneAndFax("", ""), ""},
    };
    // All cases run in one test, so the label is what tells a maintainer which case failed.
    for (const ValueCase& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(BuiltInReportValuesTest, ListRowsAndTags) {
    // The comparison is exact, so the third caption's trailing blank is part of what is checked.
    EXPECT_EQ(builtInReportCaptions(),
              QStringList({"1. Name,Address,City,State,Zip,Phone", "2. Name,Organization,Phone,Fax",
                           "3. Organization,Name,Phone,Fax ",
                           "4. All major fields (takes several lines)"}));
    EXPECT_EQ(builtInReportTag(1), "LNAME");
    EXPECT_EQ(builtInReportTag(2), "LNAME");
    // Report 3 is the only one keyed on ORG, in line with its caption listing Organization first;
    // the others use LNAME.
    EXPECT_EQ(builtInReportTag(3), "ORG");
    EXPECT_EQ(builtInReportTag(4), "LNAME");
}

}  // namespace
}  // namespace vm
