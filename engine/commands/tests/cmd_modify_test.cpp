// The modify commands over the scripted pump: the typed values they take and refuse; ERASE,
// EXPLODE and SPLIT on the selection in one undo step each, the empty selection's message and
// SPLIT's kept number; BASEPT through a reported edit that one undo takes back; ORDER's moves by
// pick and of the selection, one undo step per run; OFFSET through a point on either side and at
// a typed distance, Multiple going one distance further per pick.
#include "engine/commands/tests/cmd_draw_test_support.h"

#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/commands/cmd_modify.h"
#include "engine/commands/cmd_modify_values.h"
#include "engine/commands/cmd_offset.h"
#include "engine/database/db_block_edit.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_factory_codes.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_rect.h"
#include "engine/window/wnd_hooks.h"
#include "include/zorvik.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>

namespace {

// One typed text and the value it must give; nullopt means the text is refused. The count test
// shares the double field and casts it back to a whole number, which is exact at this size.
struct ModifyTextCase {
    std::u16string_view text;
    std::optional<double> value;
};

// Both limits are tested from both sides: 2 and 1000 are taken, 1 and 1001 refused. Spaces around
// the number and a plus sign are allowed, while trailing letters and fractions are not. The
// twenty-digit text is larger than a 64-bit integer holds, so it must be refused and not wrap into
// the range.
TEST(CmdModifyValues, SplitCountsAreWholeNumbersFromTwoToAThousand)
{
    const ModifyTextCase cases[] = {
        {u"5", 5},    {u"2", 2},       {u"1000", 1000}, {u" 7 ", 7},  {u"+3", 3},    {u"1", std::nullopt},
        {u"1001", std::nullopt},        {u"0", std::nullopt},         {u"-5", std::nullopt},
        {u"5.5", std::nullopt},         {u"abc", std::nullopt},       {u"", std::nullopt},
        {u"5x", std::nullopt},          {u"99999999999999999999", std::nullopt},
    };
    for (const ModifyTextCase& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        // 42 is a valid count that no row uses, so a refused text that still wrote to the output
        // would show up below.
        int32_t parts = 42;
        EXPECT_EQ(cmdReadSplitParts(c.text, parts), c.value.has_value());
        EXPECT_EQ(parts, c.value ? static_cast<int32_t>(*c.value) : 42);
    }
}

// The two readers differ only at zero: "0" is refused as a distance but taken as a radius. Text
// that is no finite number is refused by both, including "1e999", which overflows a double, and
// "2,5", because a comma is no decimal point.
TEST(CmdModifyValues, DistancesAreFiniteAboveZeroAndRadiiFiniteFromZero)
{
    struct Case {
        std::u16string_view text;
        std::optional<double> distance;
        std::optional<double> radius;
    };
    const Case cases[] = {
        {u"2.5", 2.5, 2.5},
        {u" 1e3 ", 1000.0, 1000.0},
        {u"0", std::nullopt, 0.0},
        {u"-0", std::nullopt, 0.0},
        {u"-1", std::nullopt, std::nullopt},
        {u"abc", std::nullopt, std::nullopt},
        {u"nan", std::nullopt, std::nullopt},
        {u"inf", std::nullopt, std::nullopt},
        {u"1e999", std::nullopt, std::nullopt},
        {u"2,5", std::nullopt, std::nullopt},
        {u"", std::nullopt, std::nullopt},
        {u"\u00b2", std::nullopt, std::nullopt},
    };
    // The typed-input fuzz target's seeds after those of the keyword arcs.
    int seed = 100;
    for (const Case& c : cases) {
        // Each UTF-16 unit is narrowed to one char. That is enough for a label, even for the
        // superscript two, which is not ASCII.
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        // The braces build the prefix from a list of chars, so the leading zero byte is kept; a
        // plain string literal would end there. The seed number goes up per row, so the twelve
        // rows take 100 to 111.
        yqWriteFuzzSeed("cmdinput", std::string{'\0', '\x04', '\x80', '\x80', '\x80'} + yqSeedBytes(c.text), seed++);
        // 7.0 appears in no row, so it tells an untouched output from a written one.
        double distance = 7.0;
        EXPECT_EQ(cmdReadPositiveValue(c.text, distance), c.distance.has_value());
        EXPECT_EQ(distance, c.distance.value_or(7.0));
        double radius = 7.0;
        EXPECT_EQ(cmdReadNonNegativeValue(c.text, radius), c.radius.has_value());
        EXPECT_EQ(radius, c.radius.value_or(7.0));
        // Negative zero compares equal to 0.0, so the check above cannot see it. The sign bit
        // shows that "-0" is stored as plain zero, and that a refusal leaves the positive 7.0.
        EXPECT_FALSE(std::signbit(radius));
    }
}

// The Input dialog answered from a list.
class CmdModify : public CmdDrawFixture {
protected:
    // Erased entities stay in the block's list with a deleted mark, so that undo can bring them
    // back. Counts of what the drawing shows must therefore go through this filter, which keeps
    // the list order.
    std::vector<ZvDbEntity*> Live() const
    {
        std::vector<ZvDbEntity*> live;
        for (ZvDbEntity* e : Entities())
            if (!e->IsDeleted())
                live.push_back(e);
        return live;
    }
    // The drawing point a click at the point lands on.
    CGePoint OnPixelOf(const CGePoint& point) const
    {
        // A click carries whole pixels, so the point a command receives can differ slightly from
        // the one asked for. Expected values take the same way to the pixel and back.
        const WndPixel pixel = window->DrwToPixel(point);
        return window->PixelToDrw(pixel.x, pixel.y);
    }
    // Runs a command that acts at once: no loop, nothing left in the script.
    bool RunAtOnce(int32_t id)
    {
        FreshScript();
        return window->ExeCommand(id, 0);
    }

    // Members are built in this order and destroyed in reverse, so the scope is there before the
    // scripted dialog and outlives it.
    WndHooksScope hooksScope;
    CmdScriptedDialog<WndInputValueRecord> input{kWndInputValueDialog};
    // Short names for the dialog's own lists. They bind to members of input and so must be
    // declared after it.
    std::deque<std::optional<std::u16string>>& replies = input.replies;
    std::vector<WndInputValueRecord>& asked = input.asked;
};

TEST_F(CmdModify, EraseTakesTheSelectionInOneUndoStepAndSaysWhenNothingIsSelected)
{
    std::vector<ZvDbLine*> lines;
    for (int i = 0; i < 4; ++i)
        lines.push_back(entAddLine(*model, {10.0 * i, 0}, {10.0 * i, 10}));
    // Three of the four lines are selected; the fourth shows that ERASE leaves unselected entities
    // alone.
    for (int i = 0; i < 3; ++i)
        model->SelectEnt(*lines[static_cast<size_t>(i)], true);
    RunAtOnce(CAD_CMD_ERASE);
    EXPECT_EQ(Live().size(), 1u);
    EXPECT_EQ(model->CountSelectedEntities(), 0);
    EXPECT_TRUE(drw.modified);
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(Live().size(), 4u);
    // Nothing is left to undo: the three erasures were a single step, and adding the lines in the
    // setup recorded none.
    EXPECT_FALSE(drw.UndoManager().Undo(*model));

    // Nothing selected: the message with the command's caption, nothing erased.
    answers.ExpectMessageBox(kIdOk);
    // The undo must have brought the lines back unselected, or this run would erase them again
    // instead of showing the message.
    RunAtOnce(CAD_CMD_ERASE);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, yqLangText(u"NOSELENTS"));
    EXPECT_EQ(answers.Questions()[0].caption, yqLangText(u"CMD_ERASE"));
    EXPECT_EQ(Live().size(), 4u);
    EXPECT_TRUE(window->FindCommand(CAD_CMD_ERASE)->selectionBased);
}

TEST_F(CmdModify, ExplodeReplacesTheSelectionByItsPiecesInOneUndoStep)
{
    ZvDbRect* const rect = entAddRect(*model, {20, 20}, 20, 10, 0, 0, false);
    ZvDbLine* const line = entAddLine(*model, {0, 0}, {10, 0});
    model->SelectEnt(*rect, true);
    model->SelectEnt(*line, true);
    RunAtOnce(CAD_CMD_EXPLODE);
    EXPECT_TRUE(rect->IsDeleted());
    EXPECT_FALSE(line->IsDeleted()) << "a line has no pieces";
    // The list holds the untouched line as well as the pieces, so a size of two means at least one
    // piece.
    const std::vector<ZvDbEntity*> pieces = Live();
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_FALSE(rect->IsDeleted());
    // Undo marks the pieces deleted but keeps the objects, so the pointers collected before it can
    // still be read. Of that list only the line stays live.
    for (ZvDbEntity* e : pieces)
        EXPECT_EQ(e->IsDeleted(), e != rect && e != line);
}

// The rows depend on each other, because the command keeps its number between runs. The refused
// and cancelled replies must leave 3 in place, and only the accepted 5 changes what the last row
// is offered. Keep their order.
TEST_F(CmdModify, SplitAsksTheNumberKeepsTheLastOneAndRefusesOutOfRange)
{
    struct Case {
        const char* what;
        std::optional<std::u16string> reply;
        // The number the dialog shows, and the pieces after the run (1: nothing split).
        std::u16string shown;
        size_t pieces;
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, u"3", 1},
        {"one part is refused", u"1", u"3", 1},
        {"1001 parts are refused", u"1001", u"3", 1},
        {"no number is refused", u"many", u"3", 1},
        {"five parts", u"5", u"3", 5},
        {"the next run offers five", u"2", u"5", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from an empty block makes the live count below the number of pieces of this
        // row's line alone.
        model->ClearEntities();
        ZvDbLine* const line = entAddLine(*model, {0, 0}, {100, 0});
        model->SelectEnt(*line, true);
        asked.clear();
        replies = {c.reply};
        RunAtOnce(CAD_CMD_SPLIT);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, yqLangText(u"CMD_SPLIT"));
        EXPECT_EQ(asked[0].prompt, yqLangText(u"SPLIT_INPUT_NUM"));
        EXPECT_EQ(asked[0].text, c.shown);
        // At the default place, centred over the window.
        EXPECT_LT(asked[0].x, 0);
        const std::vector<ZvDbEntity*> live = Live();
        ASSERT_EQ(live.size(), c.pieces);
        if (c.pieces > 1) {
            EXPECT_TRUE(line->IsDeleted());
            // The original is deleted and filtered out, so the first live entity is the piece at
            // the line's start. It ends at x 20 for five parts and at 50 for two.
            EXPECT_NEAR(static_cast<ZvDbLine*>(live[0])->end.x, 100.0 / static_cast<double>(c.pieces), 1e-9);
            EXPECT_TRUE(drw.UndoManager().Undo(*model));
            EXPECT_EQ(Live().size(), 1u);
        }
    }
}

TEST_F(CmdModify, BasePointIsOneReportedStepThatUndoAndRedoTakeBackAndForth)
{
    const CGePoint base = OnPixelOf({30, 40});
    // Cleared first, so that the flag checked after the run can only come from the command.
    drw.modified = false;
    ClickThen({30, 40});
    // The command has ended after its point: the steps after it belong to no command.
    EXPECT_TRUE(Run(CAD_CMD_BASEPOINT, 0));
    FreshScript();
    EXPECT_EQ(model->BasePoint(), base);
    EXPECT_TRUE(drw.modified);
    EXPECT_FALSE(window->FindCommand(CAD_CMD_BASEPOINT)->recentList);
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(model->BasePoint(), (CGePoint{0, 0}));
    // One undo went back to the origin and a second finds nothing, so the click made exactly one
    // step.
    EXPECT_FALSE(drw.UndoManager().Undo(*model));
    EXPECT_TRUE(drw.UndoManager().Redo(*model));
    EXPECT_EQ(model->BasePoint(), base);

    // A typed point does the same; the right button ends without one.
    TypeThen(u"5,6");
    EXPECT_TRUE(Run(CAD_CMD_BASEPOINT, 0));
    FreshScript();
    // Typed coordinates do not pass through a pixel, so the exact point is expected here.
    EXPECT_EQ(model->BasePoint(), (CGePoint{5, 6}));
    RightClickThen({70, 70});
    EXPECT_TRUE(Run(CAD_CMD_BASEPOINT, 0));
    FreshScript();
    EXPECT_EQ(model->BasePoint(), (CGePoint{5, 6}));
}

TEST(CmdModifyBlock, ChangeBasePointRecordsOnceOutsideAQuietBlock)
{
    ZvDbDrawing drawing;
    drawing.InitNew();
    ZvDbBlock* const model = drawing.Blocks().FirstBlock();
    // The base point of a new drawing is already the origin, so setting it again is no change.
    // That call and the one with a NaN coordinate both return false and leave the drawing
    // unmodified.
    EXPECT_FALSE(model->ChangeBasePoint({0, 0}));
    EXPECT_FALSE(model->ChangeBasePoint({std::numeric_limits<double>::quiet_NaN(), 0}));
    EXPECT_FALSE(drawing.modified);
    // Inside an open group the record joins it.
    drawing.UndoManager().BeginGroup();
    EXPECT_TRUE(model->ChangeBasePoint({1, 2}));
    // Two changes in one group make one step: the undo below goes from (3,4) straight to the
    // origin and does not stop at (1,2).
    EXPECT_TRUE(model->ChangeBasePoint({3, 4}));
    drawing.UndoManager().EndGroup();
    EXPECT_TRUE(drawing.modified);
    EXPECT_TRUE(drawing.UndoManager().Undo(*model));
    EXPECT_EQ(model->BasePoint(), (CGePoint{0, 0}));
    // A quiet block records nothing.
    model->quiet = true;
    // The change is still made and reported as true; only the undo record is left out.
    EXPECT_TRUE(model->ChangeBasePoint({9, 9}));
    model->quiet = false;
    // The quiet change did not drop the pending redo. Redo puts back the recorded (3,4) over the
    // unrecorded (9,9).
    EXPECT_TRUE(drawing.UndoManager().Redo(*model));
    EXPECT_EQ(model->BasePoint(), (CGePoint{3, 4}));
    EXPECT_FALSE(drawing.UndoManager().Redo(*model));
}

// Four vertical lines at x 10, 30, 50 and 70, so that each click hits one line and the tests
// compare nothing but the list order.
class CmdOrder : public CmdModify {
protected:
    CmdOrder()
    {
        // Side by side, none overlapping: a, b, c, d in list order.
        for (int i = 0; i < 4; ++i)
            lines.push_back(entAddLine(*model, {10.0 + 20.0 * i, 10}, {10.0 + 20.0 * i, 30}));
        drw.modified = false;
    }
    // The middle of line i: On(2) is (50, 20).
    CGePoint On(size_t i) const { return {10.0 + 20.0 * static_cast<double>(i), 20}; }
    std::vector<ZvDbEntity*> Order() const { return Entities(); }
    // Gives the lines as entity pointers, so the result compares directly with Order().
    std::vector<ZvDbEntity*> Expected(std::initializer_list<size_t> indices) const
    {
        std::vector<ZvDbEntity*> out;
        for (const size_t i : indices)
            out.push_back(lines[i]);
        return out;
    }
    std::vector<ZvDbLine*> lines;
};

TEST_F(CmdOrder, PicksMoveEntitiesAndEachRunIsOneUndoStep)
{
    struct Case {
        const char* what;
        int32_t mode;
        std::vector<size_t> picks;
        std::vector<size_t> order;
    };
    // Front moves per pick: 0 1 2 3 becomes 1 2 3 0, then 2 3 0 1. Back puts the last pick
    // foremost: 3 0 1 2, then 2 3 0 1. With above and under the first pick is the one moved and
    // the second is the reference; picking 0 and then 2 gives 1 2 0 3.
    const std::vector<Case> cases = {
        {"front: each pick to the end", kOrderFront, {0, 1}, {2, 3, 0, 1}},
        {"back: each pick to the start", kOrderBack, {3, 2}, {2, 3, 0, 1}},
        {"above: a directly after b", kOrderAbove, {0, 2}, {1, 2, 0, 3}},
        {"under: d directly before b", kOrderUnder, {3, 1}, {0, 3, 1, 2}},
        {"swap a and d", kOrderSwap, {0, 3}, {3, 1, 2, 0}},
        {"the same entity twice does nothing", kOrderSwap, {1, 1}, {0, 1, 2, 3}},
        {"empty space does nothing", kOrderFront, {}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drw.modified = false;
        for (const size_t i : c.picks)
            ClickThen(On(i));
        // This point is off all four lines, so the click must change nothing in any mode.
        ClickThen({95, 95});
        EXPECT_TRUE(Run(CAD_CMD_ORDER, c.mode));
        std::vector<ZvDbEntity*> expected;
        for (const size_t i : c.order)
            expected.push_back(lines[i]);
        EXPECT_EQ(Order(), expected);
        const bool changed = c.order != std::vector<size_t>{0, 1, 2, 3};
        EXPECT_EQ(drw.modified, changed);
        // A run that changed nothing must leave no empty step behind. Where it did, one undo takes
        // back all its picks and restores the order the next row starts from.
        EXPECT_EQ(drw.UndoManager().Undo(*model), changed);
        EXPECT_EQ(Order(), Expected({0, 1, 2, 3}));
    }
}

TEST_F(CmdOrder, FrontAndBackWithASelectionMoveItAtOnceInOneStep)
{
    model->SelectEnt(*lines[0], true);
    model->SelectEnt(*lines[1], true);
    FreshScript();
    EXPECT_TRUE(window->ExeCommand(CAD_CMD_ORDER, kOrderFront));
    // With a selection the command acts inside ExeCommand and is already over, without waiting for
    // picks.
    EXPECT_EQ(window->CurrentCmd(), nullptr);
    EXPECT_EQ(Order(), Expected({2, 3, 0, 1}));
    EXPECT_TRUE(drw.modified);
    model->SelectEnt(*lines[3], true);
    EXPECT_TRUE(window->ExeCommand(CAD_CMD_ORDER, kOrderBack));
    EXPECT_EQ(Order(), Expected({3, 2, 0, 1}));
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(Order(), Expected({2, 3, 0, 1}));
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(Order(), Expected({0, 1, 2, 3}));

    // The menu switches to swap; Exit ends.
    answers.ExpectPopupMenu(kOrderMenuFirst + kOrderSwap - 1);
    RightClickThen({95, 95});
    ClickThen(On(0));
    ClickThen(On(2));
    answers.ExpectPopupMenu(kCmdMenuExit);
    RightClickThen({95, 95});
    EXPECT_TRUE(Run(CAD_CMD_ORDER, kOrderFront));
    // A scripted step is left over because Exit ended the command before the script ran out.
    EXPECT_EQ(pump->Remaining(), 1u);
    FreshScript();
    EXPECT_EQ(Order(), Expected({2, 1, 0, 3}));
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(Order(), Expected({0, 1, 2, 3}));
}

// The picked line is horizontal at y 50, so a copy differs from it only in y and the tests can
// tell the copies apart by that number.
class CmdOffset : public CmdModify {
protected:
    CmdOffset() { line = entAddLine(*model, {10, 50}, {90, 50}); }
    // The live lines other than the picked one, by their y.
    std::vector<double> CopiesY() const
    {
        // The values come in list order, not sorted by height.
        std::vector<double> ys;
        for (ZvDbEntity* e : Live())
            if (e != line && e->TypeCode() == kEntTypeLine)
                ys.push_back(static_cast<ZvDbLine*>(e)->start.y);
        return ys;
    }
    ZvDbLine* line = nullptr;
};

TEST_F(CmdOffset, ThroughAPointOnEitherSideInOneUndoStepEach)
{
    // Right of start-to-end is below the line.
    ClickThen({50, 50});
    ClickThen({30, 42});
    ClickThen({50, 50});
    ClickThen({30, 61.5});
    EXPECT_TRUE(Run(CAD_CMD_OFFSET, 1));
    const std::vector<double> ys = CopiesY();
    ASSERT_EQ(ys.size(), 2u);
    // The copy runs through the clicked pixel's point, so it is compared with that and not with
    // the exact 42.
    EXPECT_NEAR(ys[0], OnPixelOf({30, 42}).y, 1e-6);
    EXPECT_NEAR(ys[1], OnPixelOf({30, 61.5}).y, 1e-6);
    EXPECT_EQ(model->CountSelectedEntities(), 0);
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    // Both offsets came from one run, yet each undo takes back just one of them.
    EXPECT_EQ(CopiesY().size(), 1u);
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_TRUE(CopiesY().empty());
}

// The rows run in order on one command object: the first sets 4, the five refused texts must leave
// it, and the last replaces it by 2.5.
TEST_F(CmdOffset, TypedDistancesAreTakenOrRefusedAndTheOldOneStays)
{
    struct Case {
        const char* what;
        std::u16string typed;
        double distance;
    };
    const Case cases[] = {
        {"valid", u"4", 4},
        {"no number", u"abc", 4},
        {"not a number", u"nan", 4},
        {"negative", u"-2", 4},
        {"zero", u"0", 4},
        {"infinite", u"1e400", 4},
        {"another valid one", u"2.5", 2.5},
    };
    auto* const offset = static_cast<CCmd_OFFSET*>(window->FindCommand(CAD_CMD_OFFSET));
    ASSERT_NE(offset, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        replies = {c.typed};
        answers.ExpectPopupMenu(kOffsetMenuAskDistance);
        RightClickThen({95, 95});
        // This step runs while the command is still active, which is the only time its prompt can
        // be read. Capturing the row by reference is fine because Run returns before the loop goes
        // on.
        pump->Then([this, &c] {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].title, u"OFFSET");
            EXPECT_EQ(asked[0].prompt, yqLangText(u"OFFSET_DIST_PROMPT"));
            const std::u16string prompt(window->Prompt().data());
            EXPECT_NE(prompt.find(u"<" + CBaseCmd::FormatValue(c.distance) + u">"), std::u16string::npos);
        });
        EXPECT_TRUE(Run(CAD_CMD_OFFSET, 2));
        EXPECT_EQ(offset->distance, c.distance);
    }
    // Picks at the kept distance: the entity, then the side.
    ClickThen({50, 50});
    ClickThen({30, 40});
    EXPECT_TRUE(Run(CAD_CMD_OFFSET, 2));
    const std::vector<double> ys = CopiesY();
    ASSERT_EQ(ys.size(), 1u);
    // The click at y 40 only chooses the side; the kept distance sets the place, 50 - 2.5 = 47.5.
    EXPECT_NEAR(ys[0], 47.5, 1e-6);
}

TEST_F(CmdOffset, MultipleGoesOneDistanceFurtherPerPickOnASideUntilSwitchedOff)
{
    auto* const offset = static_cast<CCmd_OFFSET*>(window->FindCommand(CAD_CMD_OFFSET));
    // Set on the command directly, so this test does not depend on the distance dialog.
    offset->distance = 2;
    // Started with the line selected: the selection step is skipped.
    model->SelectEnt(*line, true);
    answers.ExpectPopupMenu(kOffsetMenuMultiple);
    RightClickThen({95, 95});
    // Apart, so that no two clicks make a double click.
    for (int i = 0; i < 3; ++i)
        ClickThen({30.0 + 10 * i, 40});
    // The other side counts from the picked line again: the three picks below give 48, 46 and 44,
    // and this one gives 52.
    ClickThen({30, 70});
    answers.ExpectPopupMenu(kOffsetMenuMultiple);
    RightClickThen({95, 95});
    // Switching Multiple off lets go of the line and goes back to the selection step, so the next
    // pick chooses a new entity.
    pump->Then([this] {
        EXPECT_EQ(window->CurrentCmd()->step, 1);
        EXPECT_EQ(model->CountSelectedEntities(), 0);
    });
    EXPECT_TRUE(Run(CAD_CMD_OFFSET, 2));
    std::vector<double> ys = CopiesY();
    // The copies were made as 48, 46, 44, 52; sorting lets the checks go by height.
    std::sort(ys.begin(), ys.end());
    ASSERT_EQ(ys.size(), 4u);
    EXPECT_NEAR(ys[0], 44, 1e-6);
    EXPECT_NEAR(ys[1], 46, 1e-6);
    EXPECT_NEAR(ys[2], 48, 1e-6);
    EXPECT_NEAR(ys[3], 52, 1e-6);
    EXPECT_FALSE(offset->multiple);
}

TEST_F(CmdOffset, APointOnTheLineOrEmptySpaceDoesNothing)
{
    // A point on the line has no side; empty space selects nothing.
    ClickThen({95, 5});
    // This click picks the line, and the next one, at the same height, gives the point that lies
    // on it.
    ClickThen({50, 50});
    ClickThen({70, 50});
    EXPECT_TRUE(Run(CAD_CMD_OFFSET, 1));
    EXPECT_TRUE(CopiesY().empty());
    // Counts entities of every type, so a stray one that CopiesY() would skip is caught too.
    EXPECT_EQ(Live().size(), 1u);
}

} // namespace
