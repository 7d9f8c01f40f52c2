// Select Color without a window: switching between true and index colours, typed colours with
// and without by layer, the palette cells and their hits, and the colour commands on the scripted
// answer (the selection's colour or fill colour, the drawing's current colours, read-only drawings).
#include "engine/base/yqanswer.h"
#include "engine/database/db_color.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_event.h"
#include "engine/database/db_state.h"
#include "engine/dialogs/dlg_color.h"
#include "engine/entities/ent_line.h"
#include "engine/window/tests/wnd_paintdrawing_test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(DlgColorState, TrueAndIndexColourSwitchBackAndForth)
{
    // The last argument says whether by layer and its like may be chosen; the first two are the
    // current and the edited colour.
    DlgColorState state{1, 1 | kDbColorSpecial, true};
    uint32_t one = 0;
    dbColorFromIndex(1, one);
    state.edited = one;
    EXPECT_TRUE(state.IsIndexed());
    EXPECT_EQ(state.RgbText(), u"RGB: 255, 0, 0");
    // Index 1 becomes its plain value 255, 0, 0. The separate RGB line then shrinks to one space,
    // because the main text already spells out the three components.
    state.TrueColor();
    EXPECT_EQ(state.edited, dbRgb(255, 0, 0));
    EXPECT_EQ(state.RgbText(), u" ");
    EXPECT_EQ(state.Text(), u"255, 0, 0");
    // The state returns to the index it held before the switch. The second state below never held
    // one and falls back to 7.
    state.IndexColor();
    EXPECT_EQ(state.edited, one) << "back to index 1";
    // From an RGB colour chosen before any index: index 7.
    DlgColorState rgb{0, dbRgb(10, 20, 30), true};
    rgb.IndexColor();
    EXPECT_EQ(dbColorGetIndex(rgb.edited), 7);
}

TEST(DlgColorState, TypedColoursAreTakenOnlyAsTheDialogAllows)
{
    // In rows that are not taken the index and RGB columns have no meaning, since only the
    // unchanged colour is checked. With by layer not allowed, the numbers 256 and 0 are refused
    // just like the names ByLayer and ByBlock, so typing the number is no way round the setting.
    const struct {
        const char16_t* typed;
        bool allowByLayer;
        bool taken;
        int32_t index; // -1: an RGB value
        uint32_t rgb;
    } cases[] = {
        {u"ltgray", true, true, 9, 0},
        {u"255,128,0", true, true, -1, dbRgb(255, 128, 0)},
        {u"256", true, true, 256, 0},
        {u"ByLayer", true, true, 256, 0},
        {u"ByLayer", false, false, 0, 0},
        {u"256", false, false, 0, 0},
        {u"ByBlock", false, false, 0, 0},
        {u"0", false, false, 0, 0},
        {u"300", true, false, 0, 0},
        {u"255,300,0", true, false, 0, 0},
        {u"junk", true, false, 0, 0},
        // Only 18 characters are read: the rest is not part of the text.
        {u"12                 junk", true, true, 12, 0},
    };
    for (const auto& c : cases) {
        // A new state for each row starts from 1, 2, 3, a colour no row asks for, so a refused
        // text that still changed something would show.
        DlgColorState state{0, dbRgb(1, 2, 3), c.allowByLayer};
        EXPECT_EQ(state.Read(c.typed), c.taken) << std::u16string_view(c.typed).size();
        if (!c.taken) {
            EXPECT_EQ(state.edited, dbRgb(1, 2, 3));
        } else if (c.index < 0) {
            // An RGB row compares the whole colour value, while an index row compares only the
            // index read back from it.
            EXPECT_EQ(state.edited, c.rgb);
        } else {
            EXPECT_EQ(dbColorGetIndex(state.edited), c.index);
        }
    }
}

TEST(DlgColorCells, TheGridHoldsIndexes10To249OnceInItsOrderAndHitsStrictlyInsideACell)
{
    const std::vector<DlgColorCell> grid = dlgColorGridCells(243, 103);
    ASSERT_EQ(grid.size(), 240u);
    // A count of 240 cells, 240 different indexes, a lowest of 10 and a highest of 249 together
    // prove that each index from 10 to 249 occurs exactly once.
    std::set<int32_t> indexes;
    for (const DlgColorCell& c : grid)
        indexes.insert(c.index);
    EXPECT_EQ(indexes.size(), 240u);
    EXPECT_EQ(*indexes.begin(), 10);
    EXPECT_EQ(*indexes.rbegin(), 249);
    // Pitch (243 - 3) / 24 = 10 by (103 - 3) / 10 = 10, 2 pixels in, each cell one pixel smaller.
    EXPECT_EQ(grid[0].index, 18);
    // The first cell starts at 2 and ends at 2 + 10 - 1 = 11, which leaves a one pixel gap before
    // the next cell at 12.
    EXPECT_EQ(grid[0].rect, (DlgRect{2, 2, 11, 11}));
    EXPECT_EQ(grid[4].index, 10);
    EXPECT_EQ(grid[9].index, 19);
    EXPECT_EQ(grid[10].index, 28);
    // Cells are stored column by column, ten to a column, so entry 10 is the top of the second
    // column and starts one pitch further right, at 2 + 10 = 12.
    EXPECT_EQ(grid[10].rect.left, 12);
    EXPECT_EQ(dlgColorHit(grid, {5, 5}), 18);
    // The left edge is x = 2 and a hit must lie strictly inside, so 2 misses where 5 hits.
    EXPECT_EQ(dlgColorHit(grid, {2, 5}), std::nullopt) << "on the edge";
    // Entry 4 is the fifth cell down and spans 2 + 4 * 10 = 42 to 51, so y = 46 falls inside it
    // and gives index 10.
    EXPECT_EQ(dlgColorHit(grid, {5, 46}), 10);
    EXPECT_EQ(dlgColorHit(grid, {400, 5}), std::nullopt);

    // The fifteen standard cells are indexes from 1 in the first nine entries and from 250 after
    // them. The point (7, 60) lies below the first cell, whose bottom is 32, and so hits the lower
    // row.
    const std::vector<DlgColorCell> standard = dlgColorStandardCells(93, 73);
    ASSERT_EQ(standard.size(), 15u);
    EXPECT_EQ(standard[0].index, 1);
    EXPECT_EQ(standard[0].rect, (DlgRect{2, 2, 12, 32}));
    EXPECT_EQ(standard[9].index, 250);
    EXPECT_EQ(standard[14].rect.bottom, 71);
    EXPECT_EQ(dlgColorHit(standard, {7, 60}), 250);
    // By the pitch rule above, (10 - 3) / 24 leaves less than one pixel for a column, so the grid
    // comes back empty and a hit test on it finds nothing.
    EXPECT_TRUE(dlgColorGridCells(10, 10).empty()) << "too small for cells";
}

class ColorCommandFixture : public PaintDrawingFixture {
protected:
    CYqScriptedAnswers answers;
    YqAnswersScope scope{answers};

    // Queues one answer that writes a colour into the dialog's record and ends it with the given
    // result. The colour is captured by value because the callback runs later, when this call's
    // parameters are gone.
    void Choose(intptr_t result, uint32_t colour)
    {
        answers.ExpectDialog(result, [colour](void* data) { static_cast<DlgColorRecord*>(data)->colour = colour; });
    }
};

TEST_F(ColorCommandFixture, TheCommandsSetTheSelectionsColourOrFillColourElseTheDrawingsCurrentOne)
{
    // The commands below are opened by name through the registry, so the colour dialogs are
    // installed first.
    dlgInstallColorDialogs();
    const uint32_t blue = dbRgb(0, 0, 255);
    const uint32_t green = dbRgb(0, 255, 0);
    ZvDbLine* line = entAddLine(*model, {0.0, 0.0}, {1.0, 1.0});
    ASSERT_NE(line, nullptr);
    const uint32_t lineColour = line->Color();

    // Nothing selected: the drawing's current fill colour; the current colour stays.
    const uint32_t colourBefore = drw.color;
    Choose(kIdOk, blue);
    // The record names the block but not a target. The same record is opened again further down
    // with a line selected, which shows that the selection is looked at when the command runs.
    WndOneShotDialogRecord fill{&drw, model, nullptr, kWndColorDialogFill, nullptr};
    EXPECT_EQ(wndDialogs().Open(kWndColorDialog, *window, fill, 0), kIdOk);
    EXPECT_EQ(drw.fillColor, blue);
    EXPECT_EQ(drw.color, colourBefore);
    size_t at = 0;
    EXPECT_TRUE(drw.FindUsedColor(blue, at)) << "a recent colour now";

    // Selected: the fill command changes the entities' fill colour only, then the selection goes.
    ASSERT_TRUE(model->SelectEnt(*line, true));
    Choose(kIdOk, green);
    EXPECT_EQ(wndDialogs().Open(kWndColorDialog, *window, fill, 0), kIdOk);
    EXPECT_EQ(line->FillColor(), green);
    EXPECT_EQ(line->Color(), lineColour);
    // Blue is from the first choice: with a selection the green went to the line alone and the
    // drawing's current fill colour stayed.
    EXPECT_EQ(drw.fillColor, blue);
    EXPECT_EQ(model->Selection().Count(), 0);

    // The fill command emptied the selection, so the line has to be selected again before the
    // colour command can act on it.
    ASSERT_TRUE(model->SelectEnt(*line, true));
    Choose(kIdOk, green);
    WndOneShotDialogRecord colour{&drw, model, nullptr, kWndColorDialogColor, nullptr};
    EXPECT_EQ(wndDialogs().Open(kWndColorDialog, *window, colour, 0), kIdOk);
    EXPECT_EQ(line->Color(), green);

    // Cancelled: nothing changes; the dialog was shown the drawing's current colour.
    uint32_t shown = 0;
    answers.ExpectDialog(0, [&shown](void* data) { shown = static_cast<DlgColorRecord*>(data)->colour; });
    EXPECT_EQ(wndDialogs().Open(kWndColorDialog, *window, colour, 0), 0);
    EXPECT_EQ(shown, drw.color);
    // The green chosen before the cancelled dialog went to the selected line, so the drawing's
    // current colour is still the one noted at the start.
    EXPECT_EQ(drw.color, colourBefore);
}

// A host whose property event clears the selection, as a handler that reselects might.
ZvDbBlock*& clearedBlock()
{
    // The event procedure is a plain function that cannot capture the fixture, so the block
    // reaches it through this static pointer. Null means the procedure does nothing.
    static ZvDbBlock* block = nullptr;
    return block;
}

void ClearSelectionOnChange(ApiHandle)
{
    if (clearedBlock())
        clearedBlock()->Unselect();
}

// The event clears the selection while the command is still working through three lines. Code that
// walked the live selection would lose its place after the first line, so all three ending up
// changed is the point of the test.
TEST_F(ColorCommandFixture, AHostClearingTheSelectionDuringTheChangesLeavesEveryEntityChangedOnce)
{
    dlgInstallColorDialogs();
    std::vector<ZvDbLine*> lines;
    for (int i = 0; i < 3; ++i) {
        lines.push_back(entAddLine(*model, {0.0, double(i)}, {1.0, double(i)}));
        ASSERT_NE(lines.back(), nullptr);
    }
    // A failed ASSERT inside a lambda returns from the lambda only, so the test itself would carry
    // on with a partial selection.
    const auto selectAll = [&] {
        for (ZvDbLine* line : lines)
            ASSERT_TRUE(model->SelectEnt(*line, true));
    };
    // The pointer is set before the procedure is installed, and both only after the lines exist,
    // so making the lines does not set it off.
    clearedBlock() = model;
    dbGetEventRecord(kEventEntProp)->SetProc(ClearSelectionOnChange, 0, 0);

    selectAll();
    const uint32_t green = dbRgb(0, 200, 0);
    Choose(kIdOk, green);
    WndOneShotDialogRecord colour{&drw, model, nullptr, kWndColorDialogColor, nullptr};
    EXPECT_EQ(wndDialogs().Open(kWndColorDialog, *window, colour, 0), kIdOk);
    for (ZvDbLine* line : lines)
        EXPECT_EQ(line->Color(), green);

    // The procedure emptied the selection during the first command, so it is rebuilt for the
    // second way in: a colour typed into the window's property row.
    selectAll();
    EXPECT_TRUE(window->PropRowSetText(u"3", kWndPropAllTypes, kEntPropColor));
    const uint32_t typed = lines[0]->Color();
    // The typed colour must differ from the green set before, or the comparison below would pass
    // even if the row had changed nothing.
    EXPECT_NE(typed, green);
    for (ZvDbLine* line : lines)
        EXPECT_EQ(line->Color(), typed);

    // The event record is not part of the fixture and outlives this test. Left installed, the
    // procedure could be called later with a pointer to a block that no longer exists.
    dbGetEventRecord(kEventEntProp)->SetProc(nullptr, 0, 0);
    clearedBlock() = nullptr;
}

TEST_F(ColorCommandFixture, OnAReadOnlyDrawingTheDialogAnswersFalseAndNothingChanges)
{
    ZvDbLine* line = entAddLine(*model, {0.0, 0.0}, {1.0, 1.0});
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(model->SelectEnt(*line, true));
    const uint32_t before = line->Color();
    // The flag is set after the line has been added and selected, so only the colour dialogs meet
    // a read-only drawing.
    drw.readOnly = true;
    Choose(kIdOk, dbRgb(9, 9, 9));
    uint32_t value = dbRgb(1, 1, 1);
    // The answer is a confirmed one with another colour, so the false result and the unchanged
    // value come from the drawing being read-only and not from a cancelled dialog.
    EXPECT_FALSE(dlgSelectColor(*window, value, true));
    EXPECT_EQ(value, dbRgb(1, 1, 1));
    Choose(kIdOk, dbRgb(9, 9, 9));
    WndOneShotDialogRecord record{&drw, model, nullptr, kWndColorDialogColor, nullptr};
    EXPECT_FALSE(dlgColorCommand(*window, record));
    EXPECT_EQ(line->Color(), before);
    // The drawing is writable again for the last check, so the refusal there can only be due to
    // the colour.
    drw.readOnly = false;

    // An answer the dialog could not give (by layer where it is not allowed) is no answer.
    Choose(kIdOk, kDbColorByLayer);
    EXPECT_FALSE(dlgSelectColor(*window, value, false));
    EXPECT_EQ(value, dbRgb(1, 1, 1));
}

} // namespace
