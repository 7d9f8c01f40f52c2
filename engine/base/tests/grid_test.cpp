// The grid's columns, mark rules, sort order, row colours and sort arrows, without a window.
#include "engine/base/grid.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// Exercises the grid's column list, focus marking, header sorting, row colours and sort arrows by
// calling each of them directly. The row type gives fixed answers, so whatever a test sees comes
// from the grid code and not from the row. The mark tests own their rows in one vector and pass
// raw pointers in a second one, since yqGridMarkOnFocus works on rows it does not own and changes
// their marked flags in place. The tests share no state and can run in any order.
class PlainRow : public CYqTRow {
public:
    bool GetCellText(YqGridWnd*, int32_t, std::u16string& text) override
    {
        text.assign(1, u'x');
        return true;
    }
    bool SetCellText(YqGridWnd*, int32_t, std::u16string_view) override { return true; }
    int32_t Compare(const CYqTRow&, int32_t, bool) const override { return 0; }
};

// Copies the flags out so that one comparison covers the whole pattern, including rows that should
// have stayed as they were.
std::vector<bool> marks(const std::vector<CYqTRow*>& rows)
{
    std::vector<bool> m;
    for (const CYqTRow* row : rows)
        m.push_back(row->marked);
    return m;
}

} // namespace

TEST(GridColumns, KindsOutsideTheFourGiveTextAndThe101stColumnIsRefused)
{
    // A kind of 7 is stored as kGridKindLeft instead of being refused, while the keep-marks flag
    // survives beside the choice shape.
    YqGridColumns columns;
    EXPECT_TRUE(columns.AddColumn(7, 10, u"Name", 120, true));
    EXPECT_TRUE(columns.AddColumn(kGridKindChoice | kGridKindKeepMarks, 11, u"Colour", 80, false));
    EXPECT_TRUE(columns.AddColumn(0x203, 12, u"Swatch", 40, false));
    EXPECT_EQ(columns.At(0).kind, kGridKindLeft);
    EXPECT_EQ(columns.At(0).title, u"Name");
    EXPECT_TRUE(columns.At(0).sortable);
    EXPECT_EQ(columns.At(1).Shape(), kGridKindChoice);
    EXPECT_TRUE(columns.At(1).KeepsMarks());
    EXPECT_EQ(columns.At(2).Shape(), kGridKindPainted);
    // Three columns exist already, so counting from 3 fills the list exactly to its capacity and
    // the next add is the first to fail.
    for (int i = 3; i < kGridColumnCapacity; ++i)
        ASSERT_TRUE(columns.AddColumn(0, i, u"c", 10, false));
    EXPECT_FALSE(columns.AddColumn(0, 500, u"one too many", 10, false));
    EXPECT_EQ(columns.Count(), kGridColumnCapacity);
    columns.Free();
    EXPECT_EQ(columns.Count(), 0);
}

TEST(GridMarks, PlainShiftAndCtrlFocusChanges)
{
    std::vector<std::unique_ptr<PlainRow>> owned;
    std::vector<CYqTRow*> rows;
    for (int i = 0; i < 6; ++i) {
        owned.push_back(std::make_unique<PlainRow>());
        rows.push_back(owned.back().get());
    }
    // The arguments after the rows are the new focus, the old focus (-1 for none), Ctrl, Shift and
    // whether existing marks are kept.
    yqGridMarkOnFocus(rows, 1, -1, false, false, false);
    EXPECT_EQ(marks(rows), (std::vector<bool>{0, 1, 0, 0, 0, 0}));
    yqGridMarkOnFocus(rows, 4, 1, false, true, false);
    EXPECT_EQ(marks(rows), (std::vector<bool>{0, 1, 1, 1, 1, 0}));
    yqGridMarkOnFocus(rows, 5, 4, true, false, false);
    EXPECT_EQ(marks(rows), (std::vector<bool>{0, 1, 1, 1, 1, 0})) << "Ctrl marks nothing more";
    yqGridMarkOnFocus(rows, 2, 5, false, false, true);
    EXPECT_EQ(marks(rows), (std::vector<bool>{0, 1, 1, 1, 1, 0})) << "kept: the row was marked";
    // Keeping applies only when the newly focused row is already marked. Row 0 was not, so it ends
    // as the only marked row.
    yqGridMarkOnFocus(rows, 0, 2, false, false, true);
    EXPECT_EQ(marks(rows), (std::vector<bool>{1, 0, 0, 0, 0, 0}));
    yqGridMarkOnFocus(rows, 3, 0, false, false, false);
    EXPECT_EQ(marks(rows), (std::vector<bool>{0, 0, 0, 1, 0, 0}));
    yqGridMarkOnFocus(rows, 9, 0, false, false, false);
    EXPECT_EQ(marks(rows), (std::vector<bool>{0, 0, 0, 1, 0, 0})) << "beyond the rows";
}

TEST(GridMarks, ShiftMarksExactlyTheRangeAndKeepsTheRest)
{
    // The fixed seed repeats the same 200 rounds on every run, so a failure can be reproduced.
    std::mt19937 random(122);
    std::vector<std::unique_ptr<PlainRow>> owned;
    std::vector<CYqTRow*> rows;
    for (int i = 0; i < 40; ++i) {
        owned.push_back(std::make_unique<PlainRow>());
        rows.push_back(owned.back().get());
    }
    for (int round = 0; round < 200; ++round) {
        std::vector<bool> before;
        for (CYqTRow* row : rows) {
            row->marked = random() % 2;
            before.push_back(row->marked);
        }
        const int32_t a = static_cast<int32_t>(random() % 40);
        const int32_t b = static_cast<int32_t>(random() % 40);
        // Ctrl is random here because Shift must give the same result with or without it. The two
        // ends come in either order: 7 and 3 mark rows 3 to 7.
        yqGridMarkOnFocus(rows, a, b, random() % 2, true, false);
        for (int32_t i = 0; i < 40; ++i)
            ASSERT_EQ(rows[static_cast<size_t>(i)]->marked, (i >= std::min(a, b) && i <= std::max(a, b)) || before[i]);
    }
}

TEST(GridSort, HeaderClicksChooseTheColumnAndReverseTheOrder)
{
    YqGridSortOrder order;
    // The second argument tells whether the column can be sorted. A click on one that cannot
    // leaves the order unset at -1.
    EXPECT_FALSE(order.HeaderClick(2, false));
    EXPECT_EQ(order.column, -1);
    EXPECT_TRUE(order.HeaderClick(2, true));
    EXPECT_EQ(order.column, 2);
    EXPECT_TRUE(order.ascending);
    order.HeaderClick(2, true);
    EXPECT_FALSE(order.ascending);
    order.HeaderClick(0, true);
    EXPECT_EQ(order.column, 0);
    EXPECT_TRUE(order.ascending);
}

TEST(GridRows, ColoursOfSelectedMarkedAndPlainRows)
{
    PlainRow row;
    EXPECT_EQ(yqGridRowColours(row, false).back, kGridWhite);
    EXPECT_EQ(yqGridRowColours(row, false).text, kGridBlack);
    row.backColour = yqRgb(1, 2, 3);
    row.textColour = yqRgb(4, 5, 6);
    EXPECT_EQ(yqGridRowColours(row, false).back, yqRgb(1, 2, 3));
    EXPECT_EQ(yqGridRowColours(row, false).text, yqRgb(4, 5, 6));
    // The row keeps its own colours from above, which shows the precedence: selected beats marked,
    // and marked beats the row's own background.
    row.marked = true;
    EXPECT_EQ(yqGridRowColours(row, false).back, kGridMarkedBack);
    EXPECT_EQ(yqGridRowColours(row, true).back, kGridSelectedBack);
    EXPECT_EQ(yqGridRowColours(row, true).text, kGridWhite);
}

TEST(GridArrows, TheDownArrowIsTheUpArrowUpsideDown)
{
    int black = 0, grey = 0;
    // Both arrows are compared over all 64 pixels, but only the up arrow is counted: 25 black and
    // 7 grey.
    for (int32_t r = 0; r < 8; ++r)
        for (int32_t c = 0; c < 8; ++c) {
            EXPECT_EQ(yqGridArrowPixel(false, c, r), yqGridArrowPixel(true, c, 7 - r));
            black += yqGridArrowPixel(true, c, r) == 1;
            grey += yqGridArrowPixel(true, c, r) == 2;
        }
    EXPECT_EQ(black, 0 + 1 + 1 + 3 + 3 + 5 + 5 + 7);
    EXPECT_EQ(grey, 1 + 2 + 2 + 2);
    EXPECT_EQ(yqGridArrowPixel(true, 3, 0), 2);
    // Column 8 lies just outside the 8 x 8 glyph and must read as not drawn.
    EXPECT_EQ(yqGridArrowPixel(true, 8, 0), 0);
}
