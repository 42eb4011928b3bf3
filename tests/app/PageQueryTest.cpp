// The browser page's address is outside input: each setting is read as its command-line
// counterpart is, a bad part is dropped with a warning that names it, and never takes the
// rest of the query with it.
#include "app/PageQuery.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace tessel
{
namespace
{
struct QueryCase
{
    const char* Query;
    bool bAutoplay;
    std::optional<std::uint64_t> Seed;
    BotSkill Skill;
    long long Frames;
    double Seconds;
    bool bFixed;
    std::size_t Warnings;
};

void PrintTo(const QueryCase& c, std::ostream* out) { *out << '"' << c.Query << '"'; }

class PageQueryCases : public ::testing::TestWithParam<QueryCase>
{
};

TEST_P(PageQueryCases, ReadsEachSettingAndDropsOnlyTheBadParts)
{
    const QueryCase& c = GetParam();
    const PageQuery page = PageQuery::Parse(c.Query);
    EXPECT_EQ(page.bAutoplay, c.bAutoplay);
    EXPECT_EQ(page.Seed, c.Seed);
    EXPECT_EQ(page.Skill, c.Skill);
    EXPECT_EQ(page.Frames, c.Frames);
    EXPECT_DOUBLE_EQ(page.Seconds, c.Seconds);
    EXPECT_EQ(page.bFixedStep, c.bFixed);
    EXPECT_EQ(page.Warnings.size(), c.Warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, PageQueryCases,
    ::testing::Values(
        QueryCase{"", false, std::nullopt, BotSkill::Casual, 0, 0.0, false, 0},
        QueryCase{"?", false, std::nullopt, BotSkill::Casual, 0, 0.0, false, 0},
        QueryCase{"?autoplay&seed=7", true, 7u, BotSkill::Casual, 0, 0.0, false, 0},
        QueryCase{"autoplay&seed=18446744073709551615&skill=expert&frames=600&seconds=12.5&fixed", true,
                  18446744073709551615ull, BotSkill::Expert, 600, 12.5, true, 0},
        // Empty parts and a flag written with a true value.
        QueryCase{"?&&autoplay=1&&fixed=true&", true, std::nullopt, BotSkill::Casual, 0, 0.0, true, 0},
        // Percent-encoding and '+' are decoded before reading.
        QueryCase{"?auto%70lay&skill=%72andom&seconds=+3", true, std::nullopt, BotSkill::Random, 0, 0.0, false, 1},
        // Numbers that do not fit, are negative, have trailing text or are not numbers.
        QueryCase{"?seed=18446744073709551616&seed=-1&seed=12abc&seed=&autoplay", true, std::nullopt,
                  BotSkill::Casual, 0, 0.0, false, 4},
        QueryCase{"?frames=0&frames=-5&frames=1e3&seconds=0&seconds=-1&seconds=inf&seconds=nan&seconds=2s&seconds=0x10", false,
                  std::nullopt, BotSkill::Casual, 0, 0.0, false, 9},
        // A later good value wins over an earlier bad one; unknown names and values given
        // to flags are refused.
        QueryCase{"?seed=x&seed=3&skill=godlike&volume=11&autoplay=no", false, 3u, BotSkill::Casual, 0, 0.0, false, 4},
        // A stray '%' stays as it is (and so names nothing known).
        QueryCase{"?seed=%&seed=%4&seed=5", false, 5u, BotSkill::Casual, 0, 0.0, false, 2}));

TEST(PageQuery, WarningsNameThePartAndStayShortAndPrintable)
{
    const std::string longPart = "x" + std::string(5000, 'y');
    const PageQuery page = PageQuery::Parse("?" + longPart + "&seed=abc&a\nb\x7f");
    ASSERT_EQ(page.Warnings.size(), 3u);
    EXPECT_LT(page.Warnings[0].size(), 400u);
    EXPECT_NE(page.Warnings[1].find("\"seed=abc\""), std::string::npos) << page.Warnings[1];
    EXPECT_NE(page.Warnings[2].find("\"a?b?\""), std::string::npos) << page.Warnings[2];
}
} // namespace
} // namespace tessel
