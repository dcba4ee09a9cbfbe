#include "app/USFTP.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct MaskCase {
    const char* name;
    const char* pattern;
    bool matches;
};

void PrintTo(const MaskCase& c, std::ostream* os)
{
    *os << '"' << c.name << "\" against \"" << c.pattern << '"';
}

class MatchFileMaskTable : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MatchFileMaskTable, MatchesAsTheRuleSays)
{
    const MaskCase& c = GetParam();
    EXPECT_EQ(MatchFileMask(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)), c.matches)
        << c.name << " against " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchFileMaskTable,
    ::testing::Values(
        // A leading star: the rest anywhere but at the very start.
        MaskCase{"a.txt", "*.txt", true}, MaskCase{"notes.txt.bak", "*.txt", true},
        MaskCase{".txt", "*.txt", false}, MaskCase{"A.TXT", "*.txt", true}, MaskCase{"a.doc", "*.txt", false},
        MaskCase{".txt.txt", "*.txt", true},
        // Two stars: the text between them anywhere, the start included.
        MaskCase{"Report.doc", "*port*", true}, MaskCase{"port", "*port*", true},
        MaskCase{"PORTAL", "*port*", true}, MaskCase{"pot", "*port*", false}, MaskCase{"a", "**", false},
        MaskCase{"a**x", "**x", false},
        // A star later on: the name begins with what stands before it.
        MaskCase{"report.doc", "rep*", true}, MaskCase{"report.doc", "rep*.txt", true},
        MaskCase{"Report.doc", "REP*", true}, MaskCase{"prep", "rep*", false},
        // No star: the whole name, in any case.
        MaskCase{"readme", "readme", true}, MaskCase{"ReadMe", "README", true},
        MaskCase{"readme.txt", "readme", false}, MaskCase{"readm", "readme", false},
        MaskCase{"ÄRGER", "ärger", true},
        // A lone star matches nothing.
        MaskCase{"a", "*", false}, MaskCase{"*", "*", false}, MaskCase{"", "*", false}));

} // namespace
