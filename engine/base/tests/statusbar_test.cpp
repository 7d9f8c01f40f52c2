// The status bar's cells, widths, layout, sizes and signature.
#include "engine/base/statusbar.h"
#include "engine/base/statusbarviews.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

struct StatusBarFixture : ::testing::Test {
    StatusBarFixture()
        : bar(std::make_unique<RecordingStatusBarView>()), view(static_cast<RecordingStatusBarView&>(bar.View()))
    {
    }

    // A bar of the given size with a window.
    void Place(int32_t width, int32_t height)
    {
        int parent = 0;
        // The window comes first, because a resize without one is ignored. Resize takes the height
        // before the width.
        ASSERT_NE(bar.Create(&parent), nullptr);
        bar.Resize(height, width, 0, 0);
    }

    std::vector<int32_t> Widths() const
    {
        std::vector<int32_t> widths;
        for (const CStbText* cell = bar.FirstCell(); cell; cell = cell->NextCell())
            widths.push_back(cell->Width());
        return widths;
    }

    // The bar owns the recording view and the reference points into it. Members are initialised in
    // the order of declaration, so the bar has to stay above the reference.
    CYqStatusBar bar;
    RecordingStatusBarView& view;
};

} // namespace

TEST(CYqStatusBar, StartsWithTheDefaults)
{
    auto view = std::make_unique<RecordingStatusBarView>();
    // The face colour is set before the view is handed over, because the bar reads it while being
    // constructed.
    view->face = yqRgb(212, 208, 200);
    const CYqStatusBar bar(std::move(view));
    EXPECT_TRUE(CYqStatusBar::IsStatusBar(&bar));
    EXPECT_EQ(bar.Window(), nullptr);
    EXPECT_EQ(bar.Width(), 0);
    EXPECT_EQ(bar.Height(), 23);
    EXPECT_EQ(bar.BackColour(), yqRgb(212, 208, 200)) << "the button face at construction";
    EXPECT_EQ(bar.FrameColour(), 0xB48080u);
    EXPECT_EQ(bar.TextColour(), 0u);
    EXPECT_EQ(bar.TextY(), 5);
    EXPECT_TRUE(bar.FontFace().empty());
    EXPECT_EQ(bar.FontSize(), 15);
    EXPECT_EQ(bar.FirstCell(), nullptr);
}

TEST(CYqStatusBar, SignatureCheckRefusesNullAndClearedBars)
{
    EXPECT_FALSE(CYqStatusBar::IsStatusBar(nullptr));
    CYqStatusBar bar;
    EXPECT_TRUE(CYqStatusBar::IsStatusBar(&bar));
    bar.ClearSignature();
    EXPECT_FALSE(CYqStatusBar::IsStatusBar(&bar));
}

TEST_F(StatusBarFixture, CreateMakesTheWindowOnceAndTakesWidth100)
{
    int parent = 0;
    YqWindowHandle window = bar.Create(&parent);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(view.lastParent, &parent);
    EXPECT_EQ(bar.Width(), 100);
    EXPECT_EQ(bar.Height(), 23);
    // A second call returns the existing window without asking the view again, so the null parent
    // does not matter and the count stays at 1.
    EXPECT_EQ(bar.Create(nullptr), window);
    EXPECT_EQ(view.created, 1);
}

TEST_F(StatusBarFixture, FailedCreateReturnsNullAndLeavesTheWidthZero)
{
    view.refuseCreate = true;
    EXPECT_EQ(bar.Create(nullptr), nullptr);
    EXPECT_EQ(bar.Width(), 0);
    // A bar constructed without a view argument cannot make a window either and reports it in the
    // same way, with null.
    CYqStatusBar headless;
    EXPECT_EQ(headless.Create(nullptr), nullptr);
}

TEST_F(StatusBarFixture, ResizeNeedsAWindowAndRaisesLowHeightsTo23)
{
    bar.Resize(30, 400, 0, 0);
    EXPECT_TRUE(view.moves.empty());
    EXPECT_EQ(bar.Width(), 0);

    struct Case {
        int32_t height, want;
    };
    // Heights of 5 and below turn into 23, and 6 is the lowest one kept. The move is left, top,
    // right, bottom: 10 + 640 = 650, and 700 plus the height that was really taken.
    const Case cases[] = {{3, 23}, {5, 23}, {0, 23}, {-40, 23}, {6, 6}, {30, 30}};
    Place(400, 23);
    for (const Case& c : cases) {
        bar.Resize(c.height, 640, 10, 700);
        EXPECT_EQ(bar.Height(), c.want) << c.height;
        EXPECT_EQ(bar.Width(), 640);
        EXPECT_EQ(view.moves.back(), (YqPixelRect{10, 700, 650, 700 + c.want}));
    }
}

// Resize replaces a low height by 23, while the property refuses it with false and keeps the
// height it had.
TEST(CYqStatusBar, HeightPropertyRefusesFiveAndBelow)
{
    CYqStatusBar bar;
    EXPECT_FALSE(bar.SetHeight(5));
    EXPECT_EQ(bar.Height(), 23);
    EXPECT_TRUE(bar.SetHeight(6));
    EXPECT_EQ(bar.Height(), 6);
}

TEST(CYqStatusBar, AddCellRaisesXToTwoAndKeysHaveAZeroHighHalf)
{
    CYqStatusBar bar;
    bar.AddCell(0, 1);
    bar.AddCell(-50, -1);
    bar.AddCell(300, 7);
    const CStbText* a = bar.FirstCell();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->X(), 2);
    EXPECT_EQ(a->id, 1u);
    const CStbText* b = a->NextCell();
    EXPECT_EQ(b->X(), 2);
    // The key -1 is held as an unsigned 32-bit value and must not be sign-extended. FindCell has
    // to convert its argument in the same way to find the cell again.
    EXPECT_EQ(b->id, 0xFFFFFFFFu);
    EXPECT_EQ(b->kind, 0);
    EXPECT_EQ(b->family, 0);
    EXPECT_EQ(b->NextCell()->X(), 300);
    EXPECT_EQ(b->NextCell()->Width(), 0);
    EXPECT_EQ(b->NextCell()->Text(), nullptr);
    EXPECT_EQ(bar.FindCell(-1), b);
}

TEST(CYqStatusBar, SetCellTextFindsTheFirstCellOfTheKey)
{
    CYqStatusBar bar;
    bar.AddCell(2, 4);
    // Both cells have key 4. The text goes to the one added first and the second stays without.
    bar.AddCell(100, 4);
    EXPECT_TRUE(bar.SetCellText(4, u"X: 1.5"));
    ASSERT_NE(bar.FirstCell()->Text(), nullptr);
    EXPECT_EQ(*bar.FirstCell()->Text(), u"X: 1.5");
    EXPECT_EQ(bar.FirstCell()->NextCell()->Text(), nullptr);

    EXPECT_FALSE(bar.SetCellText(5, u"nobody"));
    EXPECT_TRUE(bar.SetCellText(4, u""));
    EXPECT_EQ(bar.FirstCell()->Text(), nullptr) << "an empty text leaves the cell without text";
}

TEST_F(StatusBarFixture, CellsReachToTheNextCellAndTheLastToTheEnd)
{
    Place(400, 23);
    bar.AddCell(2, 1);
    bar.AddCell(100, 2);
    bar.AddCell(250, 3);
    bar.SettleCellWidths();
    // A width is the gap to the next cell less one pixel for the separator: 100 - 2 - 1 = 97 and
    // 250 - 100 - 1 = 149. The last cell keeps 0, which means open to the end of the bar.
    EXPECT_EQ(Widths(), (std::vector<int32_t>{97, 149, 0}));

    const StatusBarPaintPlan plan = bar.Plan();
    // Each separator stands one pixel left of the next cell, and runs from 1 down to the height
    // less 3.
    EXPECT_EQ(plan.separators, (std::vector<YqPixelLine>{{{99, 1}, {99, 20}}, {{249, 1}, {249, 20}}}));
    ASSERT_EQ(plan.cells.size(), 3u);
    // The clip ends 2 pixels before left plus width: 2 + 97 - 2 = 97 and 100 + 149 - 2 = 247. The
    // open last cell ends at 400 - 4 = 396. Text begins 5 pixels into the cell, at 250 + 5 = 255.
    EXPECT_EQ(plan.cells[0].clip, (YqPixelRect{2, 2, 97, 21}));
    EXPECT_EQ(plan.cells[1].clip, (YqPixelRect{100, 2, 247, 21}));
    EXPECT_EQ(plan.cells[2].clip, (YqPixelRect{250, 2, 396, 21}));
    EXPECT_EQ(plan.cells[2].origin, (YqPixelPoint{255, 5}));
}

TEST_F(StatusBarFixture, SettledWidthsStayWhenTheBarOrCellsChange)
{
    Place(400, 23);
    bar.AddCell(2, 1);
    bar.AddCell(100, 2);
    // The first settling gives cell 1 its 97. Cell 2 is the last one at this point and stays at 0,
    // so a later settling may still look at it.
    bar.SettleCellWidths();
    bar.AddCell(50, 3); // left of the cell before it
    bar.AddCell(2500, 4);
    // Of the new gaps this is the one that gives a width: 3000 - 2500 - 1 = 499.
    bar.AddCell(3000, 5);
    bar.SettleCellWidths();
    // 97 stays; 100 -> 50 is negative and 50 -> 2500 is 2000 or more, so both stay open.
    EXPECT_EQ(Widths(), (std::vector<int32_t>{97, 0, 0, 499, 0}));
    // Open cells take their end from the bar when it is planned, so a wider bar changes no stored
    // width.
    bar.Resize(23, 800, 0, 0);
    bar.SettleCellWidths();
    EXPECT_EQ(Widths(), (std::vector<int32_t>{97, 0, 0, 499, 0}));
}

TEST_F(StatusBarFixture, GapJustBelow2000IsStillAWidth)
{
    Place(4000, 23);
    bar.AddCell(2, 1);
    // 2002 - 2 - 1 = 1999, the largest width that is still stored.
    bar.AddCell(2002, 2);
    bar.AddCell(4003, 3); // 2000: too far
    bar.SettleCellWidths();
    EXPECT_EQ(Widths(), (std::vector<int32_t>{1999, 0, 0}));
}

TEST_F(StatusBarFixture, FramePathAndOpenCellsBeyondTheEnd)
{
    Place(400, 30);
    bar.AddCell(450, 1);
    // The gap to this cell is far above 2000, so both cells stay open. The largest x also shows
    // that adding the 5 pixels of text indent must not overflow: the origin stays at the maximum.
    bar.AddCell(std::numeric_limits<int32_t>::max(), 2);
    bar.SettleCellWidths();
    const StatusBarPaintPlan plan = bar.Plan();
    // The frame is a closed path whose last point repeats the first. Its right side is 400 - 2 =
    // 398 and its bottom 30 - 3 = 27.
    EXPECT_EQ(plan.frame, (std::array<YqPixelPoint, 5>{{{1, 1}, {398, 1}, {398, 27}, {1, 27}, {1, 1}}}));
    EXPECT_TRUE(plan.separators.empty());
    ASSERT_EQ(plan.cells.size(), 2u);
    // The usual end of an open cell, 396, lies left of 450, so the right edge is raised to the
    // left one and the clip is empty, not negative.
    EXPECT_EQ(plan.cells[0].clip.right, 450) << "a cell past the end clips to nothing";
    EXPECT_EQ(plan.cells[1].clip.left, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(plan.cells[1].clip.Width(), 0);
    EXPECT_EQ(plan.cells[1].origin.x, std::numeric_limits<int32_t>::max());
}

TEST_F(StatusBarFixture, TextTopFollowsFontFaceSizeAndRoom)
{
    struct Case {
        const char16_t* face;
        int32_t size, textY, height, wantTop;
        bool wantFace;
    };
    const Case cases[] = {
        {u"", 15, 20, 23, 5, false},       // no face: default GUI font at 5
        {u"Arial", 0, 12, 40, 5, false},   // no size: default GUI font at 5
        {u"Arial", 15, 20, 23, 0, true},   // 23 - 5 is below 20: top of the bar
        {u"Arial", 15, 18, 23, 18, true},
        {u"Arial", 15, 3, 23, 3, true},
    };
    Place(400, 23);
    bar.AddCell(2, 1);
    // All cases share one bar, so each sets every value it depends on. With a usable font the
    // limit for the text top is the height less 5: at height 23 a top of 18 just fits, and 20
    // falls back to 0.
    for (const Case& c : cases) {
        bar.SetFontFace(c.face);
        bar.SetFontSize(c.size);
        bar.SetTextY(c.textY);
        bar.Resize(c.height, 400, 0, 0);
        const StatusBarPaintPlan plan = bar.Plan();
        EXPECT_EQ(plan.useFontFace, c.wantFace);
        EXPECT_EQ(plan.cells[0].origin.y, c.wantTop) << c.textY;
    }
}

TEST(CYqStatusBar, FontFaceKeepsAtMost31Characters)
{
    CYqStatusBar bar;
    bar.SetFontFace(std::u16string(40, u'f'));
    EXPECT_EQ(bar.FontFace(), std::u16string(31, u'f'));
}

TEST_F(StatusBarFixture, RedrawInvalidatesTheWindow)
{
    Place(400, 23);
    bar.Redraw();
    // Creating and resizing in Place add nothing to this count, so the 1 comes from Redraw alone.
    EXPECT_EQ(view.invalidated, 1);
}
