// The Select Font picker's list without its window: the built-in fonts first, the sizes in
// kilobytes rounded at the half, the order with and without the kinds apart, the row it opens on.
#include "engine/database/tests/db_fonts_test_support.h"
#include "engine/dialogs/dlg_fontlist.h"
#include "engine/dialogs/dlg_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The half goes up: 511 bytes give 0K and 512 give 1K, 1535 give 1K and 1536 give 2K. The largest
// 32-bit size must give 4194304K, so adding the half of 512 must not wrap round in 32 bits.
TEST(DlgFontList, SizesAreShownInKilobytesRoundedToTheNearest)
{
    const struct {
        uint32_t bytes;
        std::u16string shown;
    } cases[] = {
        {0, u"0K"}, {511, u"0K"}, {512, u"1K"}, {1535, u"1K"}, {1536, u"2K"}, {2047, u"2K"},
        {1048576, u"1024K"}, {0xFFFFFFFFu, u"4194304K"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dlgFontSizeText(c.bytes), c.shown) << c.bytes;
}

// Takes the entries by value and sorts that copy, so the rows can share one table. The "(T)" tells
// the two fonts named arial apart in the result.
std::vector<std::u16string> NamesInOrder(std::vector<DlgFontEntry> entries, int32_t column, bool separate)
{
    // The sort is stable, so entries that dlgFontCompare calls equal keep the order of the input.
    std::ranges::stable_sort(entries, [&](const DlgFontEntry& a, const DlgFontEntry& b) {
        return dlgFontCompare(a, b, column, separate) < 0;
    });
    std::vector<std::u16string> names;
    for (const DlgFontEntry& e : entries)
        names.push_back(e.name + (e.trueType ? u"(T)" : u""));
    return names;
}

TEST(DlgFontList, BuiltInFontsComeFirstAndTheKindsStayApartOnlyWhenAsked)
{
    // Two entries share the name arial and two the size 9000, so both sort columns have ties to
    // settle. By size, Courier and Romans at 9000 bytes fall back to their names.
    const std::vector<DlgFontEntry> entries{
        {false, true, u"arial", u"arial.ttf", 300000},
        {false, false, u"Romans", u"romans.zvf", 9000},
        {true, false, u"simplex", u"<embedded>", 0},
        {false, false, u"arial", u"arial.zvf", 100},
        {false, true, u"Courier", u"cour.ttf", 9000},
    };
    const struct {
        const char* what;
        int32_t column;
        bool separate;
        std::vector<std::u16string> names;
    } cases[] = {
        {"by name, kinds apart", kDlgFontColName, true, {u"simplex", u"arial", u"Romans", u"arial(T)", u"Courier(T)"}},
        {"by name, kinds mixed", kDlgFontColName, false, {u"simplex", u"arial(T)", u"arial", u"Courier(T)", u"Romans"}},
        {"by size, equal sizes by name", kDlgFontColSize, false,
         {u"simplex", u"arial", u"Courier(T)", u"Romans", u"arial(T)"}},
        {"by file", kDlgFontColFile, true, {u"simplex", u"arial", u"Romans", u"arial(T)", u"Courier(T)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NamesInOrder(entries, c.column, c.separate), c.names);
    }
    // A TrueType font and a vector font of one name: TrueType asked, the TrueType one.
    EXPECT_EQ(dlgFontInitialEntry(entries, u"ARIAL", true), 0u);
    // The kind asked for is a preference: only a vector Romans exists, and it is found though
    // TrueType was asked.
    EXPECT_EQ(dlgFontInitialEntry(entries, u"romans", true), 1u);
    // Without TrueType asked the first entry of that name is taken, here the TrueType one at 0 and
    // not the vector one at 3.
    EXPECT_EQ(dlgFontInitialEntry(entries, u"arial", false), 0u);
    EXPECT_EQ(dlgFontInitialEntry(entries, u"nowhere", false), 0u);
    // Row 0 is also the answer for an unknown name and for an empty list, so the result alone
    // doesn't prove that an entry exists.
    EXPECT_EQ(dlgFontInitialEntry({}, u"arial", false), 0u);
}

TEST(DlgFontList, TheListHoldsTheBuiltInFontsThenTheAvailableOnesAtMostAThousand)
{
    FontManagerScope fonts;
    std::vector<DlgFontEntry> listed = dlgFontList();
    ASSERT_GE(listed.size(), 3u);
    EXPECT_TRUE(listed[0].builtIn);
    EXPECT_EQ(listed[0].file, u"<embedded>");
    EXPECT_EQ(listed[0].fileSize, 0u);
    const auto firstFile = std::ranges::find_if(listed, [](const DlgFontEntry& e) { return !e.builtIn; });
    ASSERT_NE(firstFile, listed.end());
    // Once the first font that isn't built in appears, no built-in one may follow, which proves
    // the two groups don't mix.
    EXPECT_TRUE(std::all_of(firstFile, listed.end(), [](const DlgFontEntry& e) { return !e.builtIn; }));
    EXPECT_GT(firstFile->fileSize, 0u);
    // The second character of the name differs for each of the 1200 faces, so they can't merge as
    // duplicates and the list is certain to pass its limit.
    for (int i = 0; i < 1200; ++i)
        dbFontAddSystemFaces(u"Face" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                 std::u16string(1, static_cast<char16_t>(0x100 + i)) + u" (TrueType)",
                             u"face.ttf", 1000);
    listed = dlgFontList();
    EXPECT_EQ(listed.size(), kDlgFontListMax);
}

} // namespace
