// The Clipping Rectangles manager's rows and the Divide dialog: rows written back (a row whose
// rectangle went gets a new one, sides at or below the smallest size are not taken), counts
// outside 1 to 100 ignored, and grids that replace or join the existing rectangles; the manager's
// cells, its current row, Add, Delete, Edit and Divide on the block and its two check boxes.
#include "engine/annotations/ann_crect.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqkeep.h"
#include "engine/dialogs/dlg_crects.h"
#include "engine/window/tests/wnd_block_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

namespace {

class DlgCRects : public WndBlockFixture {
protected:
    // Counts the rectangles by walking the block's own chain, so the tests can compare what is
    // really there with what a function returned.
    int32_t Live() const
    {
        int32_t n = 0;
        for (const ZvDbClipRect* r = annGetFirstClipRect(*model); r; r = r->GetNext())
            ++n;
        return n;
    }
};

TEST_F(DlgCRects, RowsAreWrittenBackAndSidesAtTheSmallestSizeAreRefused)
{
    ZvDbClipRect* rect = annAddClipRect(*model, {5, 5}, 10, 10, 0.0);
    ASSERT_NE(rect, nullptr);
    const uint32_t number = rect->Number();
    struct Case {
        const char* what;
        double width;
        double height;
        double expectWidth;
        double expectHeight;
    };
    // The cases run on one rectangle, so each expectation builds on the one before. With a width
    // of 1e-5 the height still becomes 6 while the width stays 20: each side is judged on its own,
    // and the smallest size itself is refused.
    const Case cases[] = {
        {"taken", 20, 4, 20, 4},
        {"a width of 1e-5 refused", 1e-5, 6, 20, 6},
        {"a height of 0 refused", 7, 0, 7, 6},
        {"just above the smallest size taken", 2e-5, 3e-5, 2e-5, 3e-5},
        {"negative sides refused", -3, -3, 2e-5, 3e-5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows are read again from the block in each round, so a refused side starts from the
        // rectangle's present size.
        std::vector<CRectRow> rows = dlgClipRectRows(*model);
        ASSERT_EQ(rows.size(), 1u);
        rows[0].width = c.width;
        rows[0].height = c.height;
        rows[0].name = u"a name longer than fifteen";
        rows[0].centre = {1, 2};
        dlgClipRectsApply(*model, rows);
        // The rectangle is looked up by the number it had at the start, which shows that writing
        // rows back keeps the number.
        const ZvDbClipRect* again = annFindClipRect(*model, number);
        ASSERT_NE(again, nullptr);
        EXPECT_DOUBLE_EQ(again->Width(), c.expectWidth);
        EXPECT_DOUBLE_EQ(again->Height(), c.expectHeight);
        // The name is cut to 15 characters, and that happens even in the rounds where both sides
        // are refused.
        EXPECT_EQ(again->Name(), u"a name longer t");
        EXPECT_EQ(again->Centre().x, 1.0);
    }
}

TEST_F(DlgCRects, ARowWhoseRectangleWentGetsANewOneWithItsNumber)
{
    annAddClipRect(*model, {5, 5}, 10, 10, 0.0);
    std::vector<CRectRow> rows = dlgClipRectRows(*model);
    ASSERT_EQ(rows.size(), 1u);
    annClearClipRects(*model);
    // The number is changed to 42 so that the new rectangle can only have got it from the row and
    // not from the block's own numbering.
    rows[0].number = 42;
    dlgClipRectsApply(*model, rows);
    const ZvDbClipRect* made = annFindClipRect(*model, 42);
    ASSERT_NE(made, nullptr);
    EXPECT_DOUBLE_EQ(made->Width(), 10.0);
    EXPECT_EQ(Live(), 1);
}

TEST_F(DlgCRects, TypedCountsOutsideOneToAHundredAreIgnored)
{
    struct Case {
        std::u16string_view text;
        bool taken;
        int32_t count;
    };
    // "1000" is taken as 100, which fits a field that reads three characters at most; a reading of
    // the whole text would be out of range and refused like "101".
    const Case cases[] = {{u"1", true, 1},    {u"100", true, 100}, {u"0", false, 7},  {u"101", false, 7},
                          {u"", false, 7},     {u"x", false, 7},    {u"-3", false, 7}, {u" 12", true, 12},
                          {u"1000", true, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        // The count starts at 7, which no accepted text gives, so finding 7 again proves that a
        // refused text leaves it alone.
        int32_t count = 7;
        EXPECT_EQ(dlgDivideReadCount(c.text, count), c.taken);
        EXPECT_EQ(count, c.count);
    }
}

TEST_F(DlgCRects, DivideReplacesOrJoinsTheExistingRectangles)
{
    // The line gives the block an extent of 300 by 100, the area that is divided into cells.
    Line(*model, {0, 0}, {300, 100});
    struct Case {
        const char* what;
        int32_t columns;
        int32_t rows;
        bool deleteExisting;
        int32_t made;
        int32_t live;
    };
    // The live counts build up from case to case: 6 replacing and 6 joining make 12, and 100 with
    // 1 more make 101. In the last case the count is refused before the old rectangles are
    // deleted, so 101 remain although replacing was asked for.
    const Case cases[] = {
        {"1 x 1 replacing", 1, 1, true, 1, 1},       {"3 x 2 replacing", 3, 2, true, 6, 6},
        {"3 x 2 joining", 3, 2, false, 6, 12},       {"100 cells replacing", 10, 10, true, 100, 100},
        {"1 x 1 joining", 1, 1, false, 1, 101},      {"a count of 101 makes none", 101, 1, true, 0, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dlgDivideClipRects(*model, {c.columns, c.rows, c.deleteExisting}), c.made);
        EXPECT_EQ(Live(), c.live);
    }
    // The 3 x 2 grid over 300 x 100 has cells of 100 x 50.
    dlgDivideClipRects(*model, {3, 2, true});
    // The existing rectangles were replaced, so the whole chain consists of the new grid and each
    // one can be checked for the same size.
    for (const ZvDbClipRect* r = annGetFirstClipRect(*model); r; r = r->GetNext()) {
        EXPECT_DOUBLE_EQ(r->Width(), 100.0);
        EXPECT_DOUBLE_EQ(r->Height(), 50.0);
    }
}

TEST_F(DlgCRects, TheDivideDialogShowsCellSizesAndKeepsItsSettingsOnlyWhenConfirmed)
{
    const YqKeep<DlgDivideSettings> kept{dlgDivideSettings()};
    CYqScriptedAnswers answers;
    const YqAnswersScope scope{answers};
    Line(*model, {0, 0}, {300, 100});
    ASSERT_TRUE(wnd->SetBlock(model, false));
    // The settings are shared between dialogs and may hold values from earlier use, so they are
    // set to their defaults, 2 columns and 2 rows as the later checks show.
    dlgDivideSettings() = {};
    std::u16string width, height;
    // The cancelled dialog changes its record to 9 columns, so the 2 found afterwards shows that
    // the record is a copy until it is confirmed.
    answers.ExpectDialog(kDlgIdCancel, [](void* data) { static_cast<DlgDivideData*>(data)->settings.columns = 9; });
    EXPECT_EQ(dlgDivide(*wnd), 0);
    EXPECT_EQ(dlgDivideSettings().columns, 2);
    EXPECT_EQ(Live(), 0);
    answers.ExpectDialog(kDlgIdOk, [&](void* data) {
        auto& d = *static_cast<DlgDivideData*>(data);
        d.settings.columns = 3;
        // The texts are made inside the callback, after the change to 3 columns, so they show the
        // size the user would see: 300 / 3 = 100 wide and 100 / 2 = 50 high.
        width = dlgDivideWidthText(d);
        height = dlgDivideHeightText(d);
    });
    EXPECT_EQ(dlgDivide(*wnd), 6);
    EXPECT_EQ(dlgDivideSettings().columns, 3);
    // Only the first 11 characters are compared, which leaves out the rest of the number and
    // however many decimals are shown.
    EXPECT_EQ(width.substr(0, 11), u"Width  = 10");
    EXPECT_EQ(height.substr(0, 11), u"Height = 50");
    // A count outside 1 to 100 from a host's answer is not kept.
    answers.ExpectDialog(kDlgIdOk, [](void* data) { static_cast<DlgDivideData*>(data)->settings.rows = 500; });
    // The 500 rows are dropped and the earlier 3 by 2 is used, so the command still makes 6
    // rectangles and does not fail.
    EXPECT_EQ(dlgDivide(*wnd), 6);
    EXPECT_EQ(dlgDivideSettings().rows, 2);
}

TEST_F(DlgCRects, TheEditDialogChangesOnlyTheRowAndOnlyWhenConfirmed)
{
    CYqScriptedAnswers answers;
    const YqAnswersScope scope{answers};
    ASSERT_TRUE(wnd->SetBlock(model, false));
    const CRectRow before{3, u"A", {1, 2}, 10, 20, 0.5};
    struct Case {
        const char* what;
        intptr_t answer;
        double width;
        bool changed;
    };
    // An infinite width refuses the whole answer: the name and the centre typed with it are
    // dropped too, and no part of the row changes.
    const Case cases[] = {
        {"cancelled", kDlgIdCancel, 7, false},
        {"confirmed", kDlgIdOk, 7, true},
        {"a width that is no number", kDlgIdOk, std::numeric_limits<double>::infinity(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRectRow row = before;
        answers.ExpectDialog(c.answer, [&c](void* data) {
            auto& d = *static_cast<DlgEditCRectData*>(data);
            // The checks come before the changes, so they see the values the dialog was opened
            // with.
            EXPECT_EQ(d.name, u"A");
            EXPECT_EQ(d.width, 10.0);
            d.name = u"sixteen letters!";
            d.width = c.width;
            d.centreY = -4;
        });
        EXPECT_EQ(dlgEditClipRect(*wnd, row), c.changed);
        // "sixteen letters!" has 16 characters, and the row keeps the first 15, without the
        // exclamation mark.
        EXPECT_EQ(row.name, c.changed ? u"sixteen letters" : u"A");
        EXPECT_EQ(row.width, c.changed ? 7.0 : 10.0);
        EXPECT_EQ(row.centre.y, c.changed ? -4.0 : 2.0);
        EXPECT_EQ(row.angle, 0.5);
    }
    // Editing works on the row alone. The block stays empty until rows are written back with
    // dlgClipRectsApply.
    EXPECT_EQ(Live(), 0);
}

TEST_F(DlgCRects, CellsShowTheNumberNameAndValuesThatReadBack)
{
    const CRectRow row{7, u"North", {12.25, -3.5}, 40, 0.125, 0.0};
    // The columns run from 0 to 6, so 7 is one past the last and gives an empty text.
    const std::u16string none = dlgClipRectCellText(row, 7, &drw);
    EXPECT_EQ(dlgClipRectCellText(row, 0, &drw), u"7");
    EXPECT_EQ(dlgClipRectCellText(row, 1, &drw), u"North");
    EXPECT_TRUE(none.empty());
    // Columns 2 to 5 show centre x, centre y, width and height, which is why the value for a
    // column is at its number less 2.
    const double values[] = {12.25, -3.5, 40, 0.125};
    for (size_t column = 2; column <= 5; ++column) {
        SCOPED_TRACE(column);
        const std::u16string text = dlgClipRectCellText(row, column, &drw);
        const std::string narrow(text.begin(), text.end());
        // The number is read from the start of the text and what follows it is ignored. The
        // tolerance allows for the rounding of the displayed decimals.
        EXPECT_NEAR(std::strtod(narrow.c_str(), nullptr), values[column - 2], 1e-3);
    }
    EXPECT_EQ(dlgClipRectCellText(row, 6, &drw).substr(0, 1), u"0");
    EXPECT_EQ(dlgClipRectsCaption(3), std::u16string(dlgKeyText(u"DG_CRECTS")) + u"  (3)");
    ASSERT_EQ(dlgClipRectsColumns().size(), kDlgCRectsColumns);
    EXPECT_EQ(dlgClipRectsColumns()[1].width, 90);
}

TEST_F(DlgCRects, TheCurrentRowIsTheActiveRectanglesElseTheFirst)
{
    ASSERT_TRUE(wnd->SetBlock(model, false));
    DlgClipRectsData data;
    dlgClipRectsRefill(*wnd, data);
    // A block without rectangles has no current row, so code using the row has to test for it
    // first.
    EXPECT_FALSE(data.current.has_value());
    annAddClipRect(*model, {5, 5}, 10, 10, 0.0);
    ZvDbClipRect* second = annAddClipRect(*model, {25, 5}, 10, 10, 0.0);
    annAddClipRect(*model, {45, 5}, 10, 10, 0.0);
    dlgClipRectsRefill(*wnd, data);
    ASSERT_EQ(data.rows.size(), 3u);
    EXPECT_EQ(data.current, std::optional<size_t>{0});
    // The second rectangle is made active in the drawing, and the refill translates that into its
    // place in the grid, row 1 counting from 0.
    drw.SetActiveClipRect(second);
    dlgClipRectsRefill(*wnd, data);
    EXPECT_EQ(data.current, std::optional<size_t>{1});
    drw.SetActiveClipRect(nullptr);
}

TEST_F(DlgCRects, AddAndDeleteActAtOnceAndDropRowEditsNotApplied)
{
    CYqScriptedAnswers answers;
    const YqAnswersScope scope{answers};
    ASSERT_TRUE(wnd->SetBlock(model, false));
    annAddClipRect(*model, {5, 5}, 10, 10, 0.0);
    DlgClipRectsData data;
    dlgClipRectsRefill(*wnd, data);
    // An edited row is lost when Add refills the grid; the block gains the new rectangle.
    answers.ExpectDialog(kDlgIdOk, [](void* d) { static_cast<DlgEditCRectData*>(d)->width = 77; });
    // The edit changes the width to 77 in the grid only; the rectangle in the block is still 10
    // wide.
    ASSERT_TRUE(dlgClipRectsEditRow(*wnd, data));
    EXPECT_EQ(data.rows[0].width, 77.0);
    ASSERT_TRUE(dlgClipRectsAdd(*wnd, data));
    ASSERT_EQ(data.rows.size(), 2u);
    // Add reads the rows again from the block, so the width is back to 10, and the rectangle just
    // added becomes the current row.
    EXPECT_EQ(data.rows[0].width, 10.0);
    EXPECT_EQ(data.current, std::optional<size_t>{1});
    EXPECT_EQ(Live(), 2);
    // Delete asks first, naming the rectangle; No keeps it, Yes deletes it.
    const uint32_t added = data.rows[1].number;
    struct Case {
        int32_t answer;
        int32_t live;
    };
    // No comes first, while the rectangle is still there to be deleted by yes.
    for (const Case c : {Case{kIdNo, 2}, Case{kIdYes, 1}}) {
        SCOPED_TRACE(c.answer);
        answers.ExpectMessageBox(c.answer);
        EXPECT_EQ(dlgClipRectsDelete(*wnd, data, 0), c.answer == kIdYes);
        EXPECT_EQ(Live(), c.live);
        ASSERT_FALSE(answers.Questions().empty());
        const std::u16string asked = answers.Questions().back().text;
        // The number is formatted through column 0 of an otherwise blank row, so the expected text
        // matches the way the grid writes numbers.
        CRectRow named;
        named.number = added;
        EXPECT_NE(asked.find(u"(ID=" + dlgClipRectCellText(named, 0, &drw) + u")"), std::u16string::npos);
    }
    EXPECT_EQ(annFindClipRect(*model, added), nullptr);
    EXPECT_EQ(data.rows.size(), 1u);
    // Without a current row Edit and Delete do nothing and ask nothing.
    data.current.reset();
    const size_t asked = answers.Questions().size();
    EXPECT_FALSE(dlgClipRectsDelete(*wnd, data, 0));
    EXPECT_FALSE(dlgClipRectsEditRow(*wnd, data));
    EXPECT_EQ(answers.Questions().size(), asked);
    EXPECT_EQ(answers.PendingAnswers(), 0u);
}

TEST_F(DlgCRects, DivideRefillsTheRowsOnlyWhenConfirmed)
{
    const YqKeep<DlgDivideSettings> kept{dlgDivideSettings()};
    CYqScriptedAnswers answers;
    const YqAnswersScope scope{answers};
    Line(*model, {0, 0}, {300, 100});
    ASSERT_TRUE(wnd->SetBlock(model, false));
    annAddClipRect(*model, {5, 5}, 10, 10, 0.0);
    dlgDivideSettings() = {};
    DlgClipRectsData data;
    dlgClipRectsRefill(*wnd, data);
    // The edited name lives only in the grid and acts as a marker: it survives the cancelled
    // dialog, which shows that no refill took place.
    data.rows[0].name = u"edited";
    answers.ExpectDialog(kDlgIdCancel);
    EXPECT_FALSE(dlgClipRectsDivide(*wnd, data));
    EXPECT_EQ(data.rows[0].name, u"edited");
    answers.ExpectDialog(kDlgIdOk, [](void* d) { static_cast<DlgDivideData*>(d)->settings.columns = 3; });
    EXPECT_TRUE(dlgClipRectsDivide(*wnd, data));
    // The grid of 3 by 2 makes 6, and the rectangle that was there before is replaced under the
    // default settings, otherwise there would be 7.
    EXPECT_EQ(data.rows.size(), 6u);
    EXPECT_EQ(Live(), 6);
}

TEST_F(DlgCRects, TheCheckBoxesAreTakenWhateverTheManagerEndsWith)
{
    CYqScriptedAnswers answers;
    const YqAnswersScope scope{answers};
    ASSERT_TRUE(wnd->SetBlock(model, false));
    for (const intptr_t result : {kDlgCRectsOk, kDlgCRectsAddOnScreen, kDlgCRectsCancel, kDlgCRectsClosed}) {
        SCOPED_TRACE(result);
        // The window's rectangles are hidden again in each round, or the true left by the round
        // before would satisfy the check at the end.
        wnd->SetClipRectsVisible(false);
        CmdClipRectsRecord record{false, false};
        // The flag starts as true, so the false checked later must have been read from the
        // dialog's record.
        bool shownVisible = true;
        answers.ExpectDialog(result, [&shownVisible](void* d) {
            auto& r = *static_cast<CmdClipRectsRecord*>(d);
            shownVisible = r.visible;
            r.visible = true;
            r.editMode = true;
        });
        EXPECT_EQ(dlgClipRects(*wnd, record), result);
        EXPECT_FALSE(shownVisible);
        // The two boxes go to different places: visibility is applied to the window, while the
        // edit mode is handed back in the caller's record. Cancelling or closing the manager
        // undoes neither.
        EXPECT_TRUE(wnd->ClipRectsVisible());
        EXPECT_TRUE(record.editMode);
    }
}

} // namespace
