// The linetype visibility range: its text read back by the first two digit runs, numbers that do
// not fit refused, and an accepted text becoming the default of later windows.
#include "wnd_window_test_support.h"

#include "engine/window/tests/wnd_fuzz_seed_support.h"
#include "engine/window/wnd_ltrange.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

namespace {

struct LtRangeCase {
    std::u16string text;
    std::optional<WndLtRange> expected;
};

} // namespace

TEST(WndLtRange, TextsAreReadByTheirFirstTwoDigitRuns)
{
    const std::u16string thirty(30, u'9');
    const LtRangeCase cases[] = {
        {u"10 - 3000", WndLtRange{10, 3000}},
        {u"4 - 10", WndLtRange{4, 10}},
        // 5 is not below 10 / 2.
        {u"5 - 10", std::nullopt},
        {u"4 - 9", std::nullopt},
        {u"0 - 10", std::nullopt},
        {u"1 - 3", std::nullopt},
        {u"1 - 4", WndLtRange{1, 4}},
        // Any other character separates, a minus sign too; further runs are not read.
        {u"x3y-100z", WndLtRange{3, 100}},
        {u"-3 - -100", WndLtRange{3, 100}},
        {u"3,100,junk 7", WndLtRange{3, 100}},
        {u"3 - 100 - 0", WndLtRange{3, 100}},
        {u"3.5 - 100", std::nullopt},
        {u"", std::nullopt},
        {u"12", std::nullopt},
        {u"abc - def", std::nullopt},
        // Leading zeros count as digits of the run but not against the number.
        {u"0007 - 000000000000000000000100", WndLtRange{7, 100}},
        // The largest 32-bit numbers fit; one more does not.
        {u"1 - 2147483647", WndLtRange{1, 2147483647}},
        {u"1073741822 - 2147483647", WndLtRange{1073741822, 2147483647}},
        {u"1073741823 - 2147483647", std::nullopt},
        {u"1 - 2147483648", std::nullopt},
        {u"4294967306 - 3000", std::nullopt},
        {u"10 - " + thirty, std::nullopt},
        {thirty + u" - 10", std::nullopt},
        {u"10 - " + std::u16string(200, u'1'), std::nullopt},
        {u"10 - 0" + thirty, std::nullopt},
    };
    int seed = 0;
    for (const LtRangeCase& c : cases) {
        wndWriteFuzzSeed("ltrange", wndSeedBytes(c.text), seed++);
        const std::optional<WndLtRange> read = wndLtRangeParse(c.text);
        EXPECT_EQ(read, c.expected) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(WndLtRange, EveryValidRangeReadsBackFromItsText)
{
    std::mt19937 random(41);
    std::uniform_int_distribution<int32_t> any(1, 2147483647);
    for (int i = 0; i < 2000; ++i) {
        WndLtRange range{any(random), any(random)};
        if (i % 3 == 0)
            range.min = range.min % 100 + 1;
        const std::u16string text = wndLtRangeText(range);
        const std::optional<WndLtRange> read = wndLtRangeParse(text);
        EXPECT_EQ(read.has_value(), wndLtRangeValid(range)) << std::string(text.begin(), text.end());
        if (read) {
            EXPECT_EQ(*read, range);
        }
    }
    EXPECT_EQ(wndLtRangeText({10, 3000}), u"10 - 3000");
}

TEST_F(WindowFixture, AnAcceptedRangeTextBecomesTheDefaultOfLaterWindows)
{
    const auto first = MakeWindow();
    EXPECT_EQ(first->LtRangeText(), u"10 - 3000");
    EXPECT_FALSE(first->SetLtRangeText(u"5 - 10"));
    EXPECT_EQ(first->ltRange, (WndLtRange{10, 3000}));
    EXPECT_EQ(wndState().ltRangeDefault, (WndLtRange{10, 3000}));

    EXPECT_TRUE(first->SetLtRangeText(u"4 - 10"));
    EXPECT_EQ(first->ltRange, (WndLtRange{4, 10}));
    EXPECT_EQ(wndState().ltRangeDefault, (WndLtRange{4, 10}));
    const auto second = MakeWindow();
    EXPECT_EQ(second->ltRange, (WndLtRange{4, 10}));
}
