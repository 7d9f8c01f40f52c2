// Resizable dialogs as arithmetic: controls following the size, the button row, where a dialog
// opens from what it kept, and the layouts kept in the settings file.
#include "engine/dialogs/dlg_layouts.h"
#include "engine/dialogs/dlg_resize.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

// Checks the geometry and stored values of resizable dialogs without opening a window: plain
// numbers and small records go in, and rectangles, widths or a fault text come out. Rectangles are
// left, top, right, bottom, where right is left plus width and bottom is top plus height, so an
// expected result can be checked by adding. The last two tests leave geometry for the names and
// limits of kept layouts and for the anchors a layout may declare.
TEST(DlgResize, EachControlFollowsTheSizeAsItsAnchorSays)
{
    const DlgRect start{10, 20, 110, 70};
    const struct {
        uint8_t follow;
        int32_t dw;
        int32_t dh;
        DlgRect expected;
    } cases[] = {
        {0, 50, 30, start},
        {kDlgGrowWidth, 50, 30, {10, 20, 160, 70}},
        {kDlgGrowWidth | kDlgGrowHeight, 50, 30, {10, 20, 160, 100}},
        {kDlgFollowRight, 50, 30, {60, 20, 160, 70}},
        {kDlgFollowRight | kDlgFollowBottom, -5, -7, {5, 13, 105, 63}},
        {kDlgGrowWidth | kDlgFollowBottom, 0, 30, {10, 50, 110, 100}},
        // Shrunk past nothing, a control keeps no size rather than a negative one.
        {kDlgGrowWidth | kDlgGrowHeight, -500, -500, {10, 20, 10, 20}},
    };
    // Growing moves the right or bottom edge alone, while following shifts both edges of an axis
    // and keeps the size. With dw 50, the start from 10 to 110 becomes 10 to 160 when it grows and
    // 60 to 160 when it follows.
    for (const auto& c : cases)
        EXPECT_EQ(dlgFollowSize(start, c.follow, c.dw, c.dh), c.expected) << int(c.follow) << " " << c.dw;
}

TEST(DlgResize, TheButtonRowEndsSixPixelsFromTheEdgesWithFivePixelGaps)
{
    const std::array<DlgSize, 3> sizes{{{75, 23}, {80, 23}, {60, 25}}};
    // The row is built from the right: the last button spans 534 to 594, the middle one 449 to
    // 529, the first 369 to 444. Unequal heights share the bottom edge, so the tops are 371, 371
    // and 369.
    const std::vector<DlgRect> row = dlgPlaceButtonRow(600, 400, sizes);
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[2], (DlgRect{600 - 6 - 60, 400 - 6 - 25, 594, 394}));
    EXPECT_EQ(row[1].right, row[2].left - 5);
    EXPECT_EQ(row[0].right, row[1].left - 5);
    for (size_t i = 0; i < row.size(); ++i) {
        EXPECT_EQ(row[i].Width(), sizes[i].width);
        EXPECT_EQ(row[i].bottom, 394);
    }
    // The same as the three standard buttons of one size.
    const std::array<DlgSize, 3> same{{{70, 20}, {70, 20}, {70, 20}}};
    const std::vector<DlgRect> three = dlgPlaceButtonRow(500, 300, same);
    const DlgButtonsPlace place = dlgPlaceButtons(500, 300, 70, 20);
    EXPECT_EQ(three[0], place.ok);
    EXPECT_EQ(three[1], place.cancel);
    EXPECT_EQ(three[2], place.help);
}

TEST(DlgResize, ADialogOpensCentredAtItsOwnSizeFirstThenWhereAndHowLargeItWasLeft)
{
    const DlgRect screen{0, 0, 1280, 1024};
    const DlgRect desktop{0, 0, 2560, 1024}; // a second screen to the right
    // A kept size replaces the dialog's own, and a size larger than the screen is cut to it. A
    // kept place is pushed back inside the desktop: 2200 plus 700 would end at 2900, so left
    // becomes 2560 - 700 = 1860. If x is negative, a usable y such as 40 is dropped too and the
    // dialog is centred.
    const struct {
        const char* what;
        DlgKeptLayout kept;
        DlgSize own;
        DlgMinSize minimum;
        DlgRect expected;
    } cases[] = {
        {"first opening: centred, odd differences round down", {}, {601, 401}, kDlgMinWide,
         {339, 311, 940, 712}},
        {"own size below the minimum", {}, {300, 100}, kDlgMinWide, {340, 412, 939, 611}},
        {"kept place and size", {100, 50, 700, 500, 0, {}}, {601, 401}, kDlgMinWide, {100, 50, 800, 550}},
        {"kept on the second screen", {1500, 10, 700, 500, 0, {}}, {601, 401}, kDlgMinWide,
         {1500, 10, 2200, 510}},
        {"kept partly off the desktop", {2200, 900, 700, 500, 0, {}}, {601, 401}, kDlgMinWide,
         {1860, 524, 2560, 1024}},
        // Negative is "not placed" (also in the settings file): a screen left of the main one
        // gives no kept place.
        {"kept left of the main screen", {-1000, 10, 700, 500, 0, {}}, {601, 401}, kDlgMinWide,
         {290, 262, 990, 762}},
        {"kept place, size not kept", {-1, 40, 0, 0, 0, {}}, {400, 300}, kDlgMinSquare, {440, 362, 840, 662}},
        {"larger than the screen", {5, 5, 5000, 5000, 0, {}}, {400, 300}, kDlgMinSquare, {5, 0, 1285, 1024}},
        {"no minimum: a fixed dialog keeps its place", {30, 40, 0, 0, 0, {}}, {200, 100}, {0, 0},
         {30, 40, 230, 140}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dlgOpeningRect(c.kept, c.own, c.minimum, screen, desktop), c.expected) << c.what;
}

TEST(DlgResize, TheSavedLayoutsNameEachValueOnceAndAFileLayoutIsTakenOnlyWhole)
{
    // insert().second is false for a key already present, so two values saved under one name fail
    // here. The callback ignores the number it is handed, so the walk changes no layout.
    std::set<std::u16string> keys;
    dlgForEachSavedValue([&keys](const std::u16string& key, int32_t&) {
        EXPECT_TRUE(keys.insert(key).second) << std::string(key.begin(), key.end());
    });
    for (const std::u16string_view key : {u"DGLAY_X", u"DGLAY_COLW12", u"DGDPR_FW", u"DGDPR_COLW1", u"DGPLUG_COLW3",
                                          u"DGAPER_COLW9", u"LAYORD_H", u"DGIMG_COLW5", u"DGPS_COLW9"})
        EXPECT_TRUE(keys.contains(std::u16string(key))) << std::string(key.begin(), key.end());
    // Not every layout saves the same values: DGPLUG has columns but no place, and DGIMG ends at
    // COLW5.
    for (const std::u16string_view key : {u"DGPLUG_X", u"DGLAY_FW", u"DGIMG_COLW6", u"LAYORD_COLW0"})
        EXPECT_FALSE(keys.contains(std::u16string(key))) << std::string(key.begin(), key.end());
    EXPECT_EQ(&dlgSavedLayout(kDlgLayoutLayers), &dlgSavedLayout(u"DGLAY"));

    // Width 0 voids the place although x, y and height look usable. Column widths are judged one
    // by one: 120 stays, while -1 and the index 99 give the caller's default of 80.
    DlgKeptLayout read{12, 34, 0, 200, 5000, {}};
    read.columns[0] = 120;
    read.columns[1] = -1;
    const DlgKeptLayout taken = dlgKeptFromFile(read);
    EXPECT_EQ(taken.x, -1) << "no size: the place counts as not kept either";
    EXPECT_EQ(taken.width, 0);
    EXPECT_EQ(taken.splitter, 0);
    EXPECT_EQ(dlgColumnWidth(taken, 0, 80), 120);
    EXPECT_EQ(dlgColumnWidth(taken, 1, 80), 80);
    EXPECT_EQ(dlgColumnWidth(taken, 99, 80), 80);
}

TEST(DlgResize, AResizableLayoutNeedsAMinimumAndAnchorsOfItsOwnControls)
{
    constexpr auto controls = std::to_array<DlgControl>({
        {300, DlgKind::EditLines, 7, 7, 100, 50, {}},
        {kDlgIdOk, DlgKind::DefButton, 7, 60, 40, 14, u"DG_OK"},
    });
    constexpr std::array<DlgAnchor, 1> good{{{300, kDlgGrowWidth | kDlgGrowHeight}}};
    constexpr std::array<DlgAnchor, 1> stray{{{301, kDlgGrowWidth}}};
    const DlgResize fine{kDlgMinSmall, good};
    const DlgResize noControl{kDlgMinSmall, stray};
    const DlgResize noMinimum{{0, 0}, good};
    // An empty text means no fault. The calls differ only in their DlgResize, so the second text
    // must come from anchor 301, which no control has, and the third from the 0 by 0 minimum.
    EXPECT_EQ(dlgLayoutFaults({2030, {}, 0, 120, 80, controls, &fine}), u"");
    EXPECT_NE(dlgLayoutFaults({2030, {}, 0, 120, 80, controls, &noControl}), u"");
    EXPECT_NE(dlgLayoutFaults({2030, {}, 0, 120, 80, controls, &noMinimum}), u"");
}
