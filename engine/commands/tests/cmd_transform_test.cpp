// MOVE, ROTATE, SCALE and MIRROR over the scripted pump: the steps, copies with Shift or Ctrl,
// typed input, the refusals that keep a step, one undo step per transform, and the message of an
// empty selection.
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/commands/cmd_align.h"
#include "engine/commands/cmd_copy.h"
#include "engine/commands/cmd_dialogs.h"
#include "engine/commands/cmd_register.h"
#include "engine/commands/cmd_transform.h"
#include "engine/database/db_block_table.h"
#include "engine/entities/ent_line.h"
#include "engine/annotations/ann_register.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_msg_input.h"
#include "engine/window/wnd_state.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <numbers>

namespace {

// Checks the commands that move, turn, scale, mirror, align and copy a selection, including rows,
// columns and circles of copies and the previews drawn while a point is awaited. The fixture
// leaves one selected line in a fresh drawing; a test queues clicks, typed text or Esc on the
// pump, and ExeCommand then runs the command's loop until it ends. Results are read from the
// model's lines, and undoing shows how many steps a run recorded. Choices in menus and array
// dialogs come from scripted answers. Command objects keep state such as their mode between runs,
// which several tests rely on.
constexpr double kTol = 1e-9;
constexpr double kPi = std::numbers::pi;

// Sets up the line from (10, 0) to (20, 0), alone and selected, from which the expected
// coordinates in the tests are worked. A finished run can empty the selection, so a further run
// may need the line selected again.
class TransformCommands : public WindowFixture {
protected:
    TransformCommands()
    {
        annRegisterClasses();
        cmdRegisterCommands();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window = MakeWindow();
        window->SetBlock(model, false);
        window->ZoomRect({-100, -100, 100, 100}, false);
        line = entAddLine(*model, {10, 0}, {20, 0});
        model->SelectEnt(*line, true);
    }

    void Click(const CGePoint& point, uint32_t keys = 0)
    {
        const WndPixel pixel = window->DrwToPixel(point);
        window->WmLButtonDown(keys, pixel.x, pixel.y);
        window->WmLButtonUp(keys, pixel.x, pixel.y);
    }
    // Clicks through a pixel land within rounding of the point: the tests click on whole pixels.
    CGePoint OnPixel(const CGePoint& point) const
    {
        // Goes to the pixel and back, so the result is the very point the command receives for
        // that click. Expected values built on it need no allowance for pixel rounding.
        const WndPixel pixel = window->DrwToPixel(point);
        return window->PixelToDrw(pixel.x, pixel.y);
    }
    void ClickThen(const CGePoint& point, uint32_t keys = 0)
    {
        pump->Then([this, point, keys] { Click(point, keys); });
    }
    // Hands the text to the command itself, so typed points reach it with their exact coordinates,
    // unlike clicks. The command is looked up when the action runs, not when it is queued.
    void TypeThen(int32_t id, std::u16string text)
    {
        pump->Then([this, id, text] { window->FindCommand(id)->OnText(text); });
    }
    void EscThen()
    {
        pump->Then([this] { window->Cancel(true); });
    }
    // The cast is unchecked: it holds only while the model contains nothing but lines. Deleted
    // entities are skipped, as the block's list can still link them.
    std::vector<ZvDbLine*> Lines() const
    {
        std::vector<ZvDbLine*> lines;
        for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
            if (!e->IsDeleted())
                lines.push_back(static_cast<ZvDbLine*>(e));
        return lines;
    }
    // A tolerance of 0.0 asks for equal coordinates, which the tests use for lines that must not
    // have been touched.
    static void ExpectAt(const ZvDbLine& l, const CGePoint& start, const CGePoint& end, double tol = kTol)
    {
        EXPECT_NEAR(l.start.x, start.x, tol);
        EXPECT_NEAR(l.start.y, start.y, tol);
        EXPECT_NEAR(l.end.x, end.x, tol);
        EXPECT_NEAR(l.end.y, end.y, tol);
    }
    // One undo puts the line back bit for bit, and nothing remains to undo from the run.
    void ExpectOneUndoStepBack()
    {
        // The coordinates are compared exactly, so undo has to bring back the stored values;
        // applying the opposite transform could leave rounding behind. The second Undo must find
        // nothing, which fails if the run recorded more than one step.
        EXPECT_TRUE(drw.UndoManager().Undo(*model));
        const std::vector<ZvDbLine*> lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->start.x, 10.0);
        EXPECT_EQ(lines[0]->start.y, 0.0);
        EXPECT_EQ(lines[0]->end.x, 20.0);
        EXPECT_EQ(lines[0]->end.y, 0.0);
        EXPECT_FALSE(drw.UndoManager().Undo(*model));
    }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    // Declared after drw and so destroyed before it, while the block the window shows still
    // exists.
    std::unique_ptr<ZvWindow> window;
    ZvDbLine* line = nullptr;
    CYqScriptedAnswers answers;
    // Declared after answers, so the scope ends before the object it refers to is destroyed.
    YqAnswersScope answersScope{answers};
};

// The factor is the distance from base to point divided by the reference: 25 / 10 = 2.5, or 1 / 2
// = 0.5. The result 0 stands for no usable factor: the point on the base, a reference of 0 or
// below, and 1e300 / 1e-320, which is too large for a double. Angles run counter-clockwise from
// the first direction to the second and are not negative, so going from up to right gives 3 pi /
// 2.
TEST(TransformArithmetic, ScaleFactorsAndTwoPointAngles)
{
    struct Factor {
        CGePoint base;
        double reference;
        CGePoint point;
        double factor;
    };
    const Factor factors[] = {
        {{0, 0}, 10, {25, 0}, 2.5},   {{1, 1}, 2, {1, 2}, 0.5}, {{0, 0}, 10, {0, 0}, 0.0},
        {{0, 0}, 0, {5, 0}, 0.0},     {{0, 0}, 0, {0, 0}, 0.0}, {{0, 0}, 1e-320, {1e300, 0}, 0.0},
        {{0, 0}, -4, {4, 0}, 0.0},
    };
    for (const Factor& f : factors)
        EXPECT_EQ(cmdScaleFactor(f.base, f.reference, f.point), f.factor) << f.reference;

    struct Turn {
        CGePoint first;
        CGePoint point;
        double angle;
    };
    const Turn turns[] = {
        {{1, 0}, {0, 1}, kPi / 2}, {{0, 1}, {1, 0}, 3 * kPi / 2}, {{1, 0}, {-1, 0}, kPi},
        {{1, 1}, {-1, 1}, kPi / 2}, {{2, 0}, {5, 0}, 0.0},
    };
    for (const Turn& t : turns)
        EXPECT_NEAR(cmdRotateAngle({0, 0}, t.first, t.point), t.angle, kTol);
}

TEST_F(TransformCommands, WithoutASelectionEachCommandSaysSoAndRunsNoLoop)
{
    model->Unselect();
    for (const int32_t id : {CAD_CMD_MOVE, CAD_CMD_ROTATE, CAD_CMD_SCALE, CAD_CMD_MIRROR, CAD_CMD_ALIGN, CAD_CMD_COPY}) {
        SCOPED_TRACE(id);
        answers.Clear();
        answers.ExpectMessageBox(kIdOk);
        window->ExeCommand(id, 0);
        ASSERT_EQ(answers.Questions().size(), 1u);
        EXPECT_EQ(answers.Questions()[0].text, yqLangText(u"NOSELENTS"));
        EXPECT_EQ(answers.Questions()[0].style & kMbIconError, kMbIconError);
        // COPY's caption is MOVE's.
        if (id == CAD_CMD_COPY || id == CAD_CMD_MOVE) {
            EXPECT_EQ(answers.Questions()[0].caption, yqLangText(u"CMD_MOVE"));
        }
        EXPECT_EQ(window->CurrentCmd(), nullptr);
    }
    EXPECT_TRUE(window->FindCommand(CAD_CMD_MOVE)->selectionBased);
}

TEST_F(TransformCommands, MoveByTwoClicksIsOneUndoStepAndEnds)
{
    const CGePoint base = OnPixel({0, 0});
    const CGePoint to = OnPixel({30, 40});
    ClickThen(base);
    ClickThen(to);
    // Runs only if the loop still asks for input after the second click; a MOVE that ends there
    // does not reach it.
    pump->Then([] { ADD_FAILURE() << "MOVE went on after its move"; });
    window->ExeCommand(CAD_CMD_MOVE, 0);
    const std::vector<ZvDbLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    ExpectAt(*lines[0], {10 + to.x - base.x, to.y - base.y}, {20 + to.x - base.x, to.y - base.y});
    EXPECT_EQ(window->CurrentCmd(), nullptr);
    EXPECT_FALSE(window->NextClickIgnored());
    ExpectOneUndoStepBack();
}

// With Shift or Ctrl the click at height 10 leaves the original in place, adds a copy and keeps
// the command at step 2. The plain click at height 20 then moves the original by the whole
// distance from the base, and the copy stays at 10. Undo runs backwards: the first puts the
// original back, the second takes away the copy.
TEST_F(TransformCommands, MoveWithShiftOrCtrlCopiesAndWaitsThenAPlainClickMovesAndEnds)
{
    for (const uint32_t keys : {kWndMkShift, kWndMkControl}) {
        SCOPED_TRACE(keys);
        const CGePoint base = OnPixel({0, 0});
        const CGePoint to = OnPixel({0, 10});
        ClickThen(base);
        ClickThen(to, keys);
        pump->Then([this] {
            const std::vector<ZvDbLine*> lines = Lines();
            ASSERT_EQ(lines.size(), 2u);
            ExpectAt(*lines[0], {10, 0}, {20, 0});
            EXPECT_EQ(window->CurrentCmd()->step, 2);
        });
        // A click on the same pixel again is filtered by the window: the last click goes elsewhere.
        const CGePoint last = OnPixel({0, 20});
        ClickThen(last);
        window->ExeCommand(CAD_CMD_MOVE, 0);
        EXPECT_EQ(window->CurrentCmd(), nullptr);
        const std::vector<ZvDbLine*> lines = Lines();
        ASSERT_EQ(lines.size(), 2u);
        ExpectAt(*lines[0], {10, last.y - base.y}, {20, last.y - base.y});
        ExpectAt(*lines[1], {10, to.y - base.y}, {20, to.y - base.y});
        // Two steps: the move, then the copy.
        EXPECT_TRUE(drw.UndoManager().Undo(*model));
        ASSERT_EQ(Lines().size(), 2u);
        ExpectAt(*Lines()[0], {10, 0}, {20, 0});
        EXPECT_TRUE(drw.UndoManager().Undo(*model));
        ASSERT_EQ(Lines().size(), 1u);
        model->SelectEnt(*line, true);
    }
}

TEST_F(TransformCommands, TypedPointsActAsClicksAndARelativeFirstPointMovesAtOnce)
{
    // With no last point to count from, a first input of "@5,7" is taken as the displacement
    // itself and the move is done in one step.
    window->SetLastPoint(nullptr);
    TypeThen(CAD_CMD_MOVE, u"@5,7");
    window->ExeCommand(CAD_CMD_MOVE, 0);
    EXPECT_EQ(window->CurrentCmd(), nullptr);
    ExpectAt(*Lines()[0], {15, 7}, {25, 7});
    ExpectOneUndoStepBack();

    model->SelectEnt(*line, true);
    TypeThen(CAD_CMD_MOVE, u"1,1");
    TypeThen(CAD_CMD_MOVE, u"12");     // a bare number is no point: the step stays
    TypeThen(CAD_CMD_MOVE, u"nonsense");
    TypeThen(CAD_CMD_MOVE, u"4,-2");
    window->ExeCommand(CAD_CMD_MOVE, 0);
    ExpectAt(*Lines()[0], {13, -3}, {23, -3});
}

TEST_F(TransformCommands, EscOrARightClickEndsWithNothingChanged)
{
    for (const bool right : {false, true}) {
        ClickThen(OnPixel({0, 0}));
        if (right)
            pump->Then([this] {
                const WndPixel pixel = window->DrwToPixel({5, 5});
                window->WmRButtonDown(0, pixel.x, pixel.y);
            });
        else
            EscThen();
        window->ExeCommand(CAD_CMD_MOVE, 0);
        EXPECT_EQ(window->CurrentCmd(), nullptr);
        ASSERT_EQ(Lines().size(), 1u);
        ExpectAt(*Lines()[0], {10, 0}, {20, 0}, 0.0);
        EXPECT_FALSE(drw.UndoManager().Undo(*model));
    }
}

TEST_F(TransformCommands, RotateByCentreAndAngleIgnoresTheBaseAngleForClicks)
{
    drw.settings.baseAngle = kPi / 4;
    const CGePoint centre = OnPixel({10, 0});
    ClickThen(centre);
    // Takes the centre's own x, so the direction is exactly up in spite of pixel rounding. That is
    // a turn of 90 degrees, which carries the end from (20, 0) to (10, 10); a base angle of 45
    // degrees added or taken off would miss it.
    ClickThen({centre.x, OnPixel({0, 50}).y});
    window->ExeCommand(CAD_CMD_ROTATE, 1);
    ExpectAt(*Lines()[0], {10, 0}, {10, 10});
    ExpectOneUndoStepBack();
}

TEST_F(TransformCommands, TypedAnglesAreInTheDrawingsUnitFromItsBaseAngle)
{
    struct Case {
        const char* what;
        double baseAngle;
        int32_t clockwise;
        std::u16string text;
        CGePoint end;
    };
    // The line turns about its start (10, 0). Typed 90 gives the end (10, 10); from a base angle
    // of 90 degrees it becomes 180 and gives (0, 0); clockwise from that base it is 90 - 90 = 0,
    // so the line stays, and the run still counts as one undo step.
    const Case cases[] = {
        {"degrees", 0, 0, u"90", {10, 10}},
        {"from the base angle", kPi / 2, 0, u"90", {0, 0}},
        {"clockwise from the base angle", kPi / 2, 1, u"90", {20, 0}},
        {"degrees below zero", 0, 0, u"-90", {10, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drw.settings.baseAngle = c.baseAngle;
        drw.settings.clockwise = c.clockwise;
        model->SelectEnt(*line, true);
        window->SetLastPoint(nullptr);
        TypeThen(CAD_CMD_ROTATE, u"10,0");
        TypeThen(CAD_CMD_ROTATE, u"not an angle");
        TypeThen(CAD_CMD_ROTATE, c.text);
        window->ExeCommand(CAD_CMD_ROTATE, 1);
        ExpectAt(*Lines()[0], {10, 0}, c.end);
        ExpectOneUndoStepBack();
    }
}

// From the centre (10, 0) the first point lies at 90 degrees and the second, (0, 0), at 180, so
// the line turns by the difference of 90. The distances of the two points, 5 and 10, play no part.
TEST_F(TransformCommands, RotateByCentreAndTwoPointsTurnsCounterClockwiseBetweenTheDirections)
{
    TypeThen(CAD_CMD_ROTATE, u"10,0");
    TypeThen(CAD_CMD_ROTATE, u"10,5");  // first direction: straight up
    TypeThen(CAD_CMD_ROTATE, u"0,0");   // second: to the left, a quarter turn on
    window->ExeCommand(CAD_CMD_ROTATE, 2);
    ExpectAt(*Lines()[0], {10, 0}, {10, 10});
    ExpectOneUndoStepBack();
}

TEST_F(TransformCommands, RotatesOptionMenuChangesTheModeWhichTheNextRunKeeps)
{
    auto* rotate = static_cast<CCmd_ROTATE*>(window->FindCommand(CAD_CMD_ROTATE));
    // The answer is lined up before the run and used when the queued right click opens the menu.
    // It names the second mode, so the run goes back to step 1 in mode 2.
    answers.ExpectPopupMenu(kCmdMenuFirstMode + 1);
    pump->Then([this] {
        const WndPixel pixel = window->DrwToPixel({5, 5});
        window->WmRButtonDown(0, pixel.x, pixel.y);
    });
    pump->Then([rotate] { EXPECT_EQ(rotate->step, 1); });
    EscThen();
    window->ExeCommand(CAD_CMD_ROTATE, 1);
    ASSERT_EQ(answers.Questions().size(), 1u);
    const YqQuestion& menu = answers.Questions()[0];
    ASSERT_EQ(menu.items.size(), 4u);
    EXPECT_EQ(menu.items[0].text, yqLangText(u"ROTATE_MODE_CA"));
    EXPECT_EQ(menu.items[0].flags, kMfChecked);
    EXPECT_EQ(menu.items[3].command, kCmdMenuExit);
    EXPECT_EQ(rotate->mode, 2);

    answers.Clear();
    answers.ExpectPopupMenu(kCmdMenuExit);
    pump->Then([this] {
        const WndPixel pixel = window->DrwToPixel({5, 5});
        window->WmRButtonDown(0, pixel.x, pixel.y);
    });
    pump->Then([] { ADD_FAILURE() << "Exit did not end ROTATE"; });
    // Esc ended the first run and emptied the selection with it.
    model->SelectEnt(*line, true);
    window->ExeCommand(CAD_CMD_ROTATE, 0);
    // Parameter 0 leaves the mode alone, so the mode chosen in the first run's menu is still set
    // and its item is the one checked now.
    EXPECT_EQ(rotate->mode, 2);
    EXPECT_EQ(answers.Questions()[0].items[1].flags, kMfChecked);
    ExpectAt(*Lines()[0], {10, 0}, {20, 0}, 0.0);
}

TEST_F(TransformCommands, ScaleByAReferenceAndAPointOrATypedFactor)
{
    // Base, reference 10 away, point 25 away: a factor of 2.5.
    TypeThen(CAD_CMD_SCALE, u"0,0");
    TypeThen(CAD_CMD_SCALE, u"0,0");   // a reference on the base gives no factor: refused
    TypeThen(CAD_CMD_SCALE, u"10,0");
    TypeThen(CAD_CMD_SCALE, u"0");     // not above 0: ignored
    TypeThen(CAD_CMD_SCALE, u"-2");
    TypeThen(CAD_CMD_SCALE, u"0,0");   // the point on the base: no factor, ignored
    pump->Then([this] { EXPECT_EQ(window->CurrentCmd()->step, 3); });
    // Only distances from the base count, not directions: the reference lies to the right and this
    // point above, yet 25 / 10 = 2.5 applies and the ends at 10 and 20 go out to 25 and 50.
    TypeThen(CAD_CMD_SCALE, u"0,25");
    window->ExeCommand(CAD_CMD_SCALE, 0);
    ExpectAt(*Lines()[0], {25, 0}, {50, 0});
    ExpectOneUndoStepBack();

    model->SelectEnt(*line, true);
    TypeThen(CAD_CMD_SCALE, u"10,0");
    // A number typed at the reference step is the factor itself, so no reference or second point
    // is needed: the length of 10 becomes 5 and the end lands on 15.
    TypeThen(CAD_CMD_SCALE, u"0.5");
    window->ExeCommand(CAD_CMD_SCALE, 0);
    ExpectAt(*Lines()[0], {10, 0}, {15, 0});
    ExpectOneUndoStepBack();
}

TEST_F(TransformCommands, MirrorWithAndWithoutKeepingTheOriginals)
{
    TypeThen(CAD_CMD_MIRROR, u"0,0");
    TypeThen(CAD_CMD_MIRROR, u"0,0");  // no line: the step stays
    TypeThen(CAD_CMD_MIRROR, u"0,1");
    window->ExeCommand(CAD_CMD_MIRROR, 0);
    ASSERT_EQ(Lines().size(), 1u);
    ExpectAt(*Lines()[0], {-10, 0}, {-20, 0});
    ExpectOneUndoStepBack();

    model->SelectEnt(*line, true);
    const CGePoint first = OnPixel({0, 0});
    ClickThen(first);
    // Keeps the first click's y, so the mirror line is exactly level and a y of 0 maps to 2 *
    // first.y. With Shift the original stays and the mirrored line is a copy.
    ClickThen({OnPixel({50, 0}).x, first.y}, kWndMkShift);
    EscThen();
    window->ExeCommand(CAD_CMD_MIRROR, 0);
    const std::vector<ZvDbLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ExpectAt(*lines[0], {10, 0}, {20, 0}, 0.0);
    ExpectAt(*lines[1], {10, 2 * first.y}, {20, 2 * first.y});
    ExpectOneUndoStepBack();
}

TEST_F(TransformCommands, AlignByEachKindThenTheSelectionIsEmptiedAndTheKindKept)
{
    // The line runs from (10, 0) to (20, 0); aligned against the point (100, 50).
    struct Case {
        int32_t kind;
        CGePoint start;
    };
    // The line is 10 wide and has no height. Kind 1 puts its left end on x = 100, kind 2 its right
    // end, so it starts at 90, and kind 6 its middle, so it starts at 95; kind 5 centres it both
    // ways. Kinds 3, 4 and 7 change y only and give the same place, since a flat line's top,
    // bottom and middle coincide.
    const Case cases[] = {{1, {100, 0}}, {2, {90, 0}}, {3, {10, 50}}, {4, {10, 50}},
                          {5, {95, 50}}, {6, {95, 0}}, {7, {10, 50}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        model->SelectEnt(*line, true);
        TypeThen(CAD_CMD_ALIGN, u"100,50");
        window->ExeCommand(CAD_CMD_ALIGN, c.kind);
        EXPECT_EQ(window->CurrentCmd(), nullptr);
        EXPECT_EQ(model->CountSelectedEntities(), 0);
        ExpectAt(*Lines()[0], c.start, {c.start.x + 10, c.start.y});
        ExpectOneUndoStepBack();
    }
    // The kind survives; the menu changes it and restarts.
    auto* align = static_cast<CCmd_ALIGN*>(window->FindCommand(CAD_CMD_ALIGN));
    EXPECT_EQ(align->kind, 7);
    model->SelectEnt(*line, true);
    answers.ExpectPopupMenu(kCmdMenuFirstMode);
    pump->Then([this] {
        const WndPixel pixel = window->DrwToPixel({5, 5});
        window->WmRButtonDown(0, pixel.x, pixel.y);
    });
    TypeThen(CAD_CMD_ALIGN, u"100,50");
    window->ExeCommand(CAD_CMD_ALIGN, 0);
    EXPECT_EQ(align->kind, 1);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].items.size(), 9u);
    // Index 6 is kind 7: the mark shows the kind that was set when the menu opened, before the
    // answer changed it to 1.
    EXPECT_EQ(answers.Questions()[0].items[6].flags, kMfChecked);
    ExpectAt(*Lines()[0], {100, 0}, {110, 0});
}

TEST_F(TransformCommands, CopyMakesOneCopyPerClickInEachModeAndKeepsTheOriginals)
{
    struct Case {
        int32_t mode;
        std::vector<std::u16string> typed;
        CGePoint start;
        CGePoint end;
    };
    // Modes 1 to 4 move, rotate, scale and mirror. A repeated "0,0" and the typed "0" are refused
    // inputs that keep the step. In mode 3 a reference of 10 and a point 20 away double the line
    // to 20 and 40, while a typed 3 is the factor itself. In mode 4 a typed 90 is the angle of the
    // mirror line, the same upright line that the point (0, 1) gives.
    const Case cases[] = {
        {1, {u"0,0", u"0,10"}, {10, 10}, {20, 10}},
        {1, {u"@0,-3"}, {10, -3}, {20, -3}},
        {2, {u"0,0", u"1,0", u"0,1"}, {0, 10}, {0, 20}},
        {2, {u"0,0", u"90"}, {0, 10}, {0, 20}},
        {3, {u"0,0", u"0,0", u"0,10", u"0", u"0,20"}, {20, 0}, {40, 0}},
        {3, {u"0,0", u"0,10", u"3"}, {30, 0}, {60, 0}},
        {4, {u"0,0", u"0,0", u"0,1"}, {-10, 0}, {-20, 0}},
        {4, {u"0,0", u"90"}, {-10, 0}, {-20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.typed.size() << " texts");
        model->SelectEnt(*line, true);
        window->SetLastPoint(nullptr);
        for (const std::u16string& text : c.typed)
            TypeThen(CAD_CMD_COPY, text);
        // COPY is still waiting after its copy, unlike a plain MOVE, so Esc has to end the run.
        pump->Then([this] { EXPECT_NE(window->CurrentCmd(), nullptr); });
        EscThen();
        window->ExeCommand(CAD_CMD_COPY, c.mode);
        const std::vector<ZvDbLine*> lines = Lines();
        ASSERT_EQ(lines.size(), 2u);
        ExpectAt(*lines[0], {10, 0}, {20, 0}, 0.0);
        ExpectAt(*lines[1], c.start, c.end);
        ExpectOneUndoStepBack();
    }
}

TEST_F(TransformCommands, CopysMenuChangesTheModeAndEveryClickCopiesAgain)
{
    auto* copy = static_cast<CCmd_COPY*>(window->FindCommand(CAD_CMD_COPY));
    // A script answers the menu by the items' numbers: 2 is rotate.
    answers.ExpectPopupMenu(2);
    pump->Then([this] {
        const WndPixel pixel = window->DrwToPixel({5, 5});
        window->WmRButtonDown(0, pixel.x, pixel.y);
    });
    // Step 11 is the first step of the rotate mode: the mode change starts the input again from
    // the centre.
    pump->Then([copy] { EXPECT_EQ(copy->step, 11); });
    TypeThen(CAD_CMD_COPY, u"0,0");
    TypeThen(CAD_CMD_COPY, u"90");
    TypeThen(CAD_CMD_COPY, u"180");
    EscThen();
    window->ExeCommand(CAD_CMD_COPY, 1);
    EXPECT_EQ(copy->mode, 2);
    ASSERT_EQ(answers.Questions().size(), 1u);
    // Four transform modes, a separator, the two arrays, a separator and Exit.
    const std::vector<YqMenuItem>& items = answers.Questions()[0].items;
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[0].flags, kMfChecked);
    EXPECT_EQ(items[0].command, 1);
    EXPECT_EQ(items[3].command, 4);
    EXPECT_EQ(items[4].flags, kMfSeparator);
    EXPECT_EQ(items[5].command, 5);
    EXPECT_EQ(items[6].command, 6);
    EXPECT_EQ(items[8].command, 11);
    EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(TransformCommands, CopysMenuItemElevenEndsTheRunAndTwoIsAModeNotResume)
{
    auto* copy = static_cast<CCmd_COPY*>(window->FindCommand(CAD_CMD_COPY));
    // With no Esc in the queue, the Exit answer alone has to end the run. The menu's numbers are
    // COPY's own, where 2 means rotate and not resume.
    answers.ExpectPopupMenu(kCopyMenuExit);
    pump->Then([this] {
        const WndPixel pixel = window->DrwToPixel({5, 5});
        window->WmRButtonDown(0, pixel.x, pixel.y);
    });
    // Exit ends the loop: ExeCommand returns with nothing copied.
    window->ExeCommand(CAD_CMD_COPY, kCopyMove);
    EXPECT_EQ(copy->mode, kCopyMove);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(window->CurrentCmd(), nullptr);
}

// The array dialogs as the command sees them: each opening takes the next scripted answer, which
// may edit the record as the user would.
class CopyArrays : public TransformCommands {
protected:
    using Answer = std::function<int32_t(ZvArrayParams&)>;
    // One factory serves both dialogs and differs only in the mode it notes. An empty script
    // answers Cancel, so a test that gives too few answers sees its run end without copies.
    CopyArrays()
    {
        const auto ask = [this](bool rect) {
            return [this, rect](CBaseWnd&, ZvArrayParams& params) {
                opened.push_back(rect ? kCopyArrayRect : kCopyArrayPolar);
                if (script.empty())
                    return kIdCancel;
                const Answer next = script.front();
                script.pop_front();
                return next(params);
            };
        };
        wndDialogs().Register<ZvArrayParams>(kCmdArrayDialog, ask(true));
        wndDialogs().Register<ZvArrayParams>(kCmdPolarArrayDialog, ask(false));
        copy = static_cast<CCmd_COPY*>(window->FindCommand(CAD_CMD_COPY));
    }
    CGePoint Centre(const ZvDbLine& l) const { return {(l.start.x + l.end.x) / 2, (l.start.y + l.end.y) / 2}; }

    std::deque<Answer> script;
    std::vector<int32_t> opened;
    CCmd_COPY* copy = nullptr;
};

TEST(CopyArrayValues, TheCircularCompletionAndThePickedSweeps)
{
    struct Case {
        const char* name;
        int32_t method;
        int32_t items;
        double fill;
        double step;
        int32_t wantItems;
        double wantFill;
        double wantStep;
    };
    // Over a full turn the step is fill / items, as the last item would otherwise land on the
    // first: 2 pi / 4 = pi / 2. Over a part of a turn both ends carry an item, so 4 items on pi
    // give pi / 3, and in method 2 a step of pi / 4 gives 4 + 1 = 5 items. In method 1, 4 steps of
    // 2.0 make 8, more than a turn, so the fill is held at 2 pi and the step recomputed.
    const Case cases[] = {
        {"items and a full fill", 0, 4, 2 * kPi, 1.0, 4, 2 * kPi, kPi / 2},
        {"items and a half fill", 0, 4, kPi, 1.0, 4, kPi, kPi / 3},
        {"items and a step past a turn", 1, 4, 1.0, 2.0, 4, 2 * kPi, kPi / 2},
        {"items and a step within a turn", 1, 3, 1.0, 0.5, 3, 1.0, 0.5},
        {"fill and step, a full fill", 2, 9, 2 * kPi, kPi / 3, 6, 2 * kPi, kPi / 3},
        {"fill and step, a step past a turn", 2, 9, 2 * kPi, 2 * kPi, 2, 2 * kPi, kPi},
        {"fill and step, a part fill", 2, 9, kPi, kPi / 4, 5, kPi, kPi / 4},
        {"fill and step, a count past the bound keeps the items", 2, 9, kPi, 1e-12, 9, kPi, 1e-12},
        {"fill and step, no step keeps the items", 2, 9, kPi, 0.0, 9, kPi, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZvArrayParams p;
        p.method = c.method;
        p.items = c.items;
        p.fillAngle = c.fill;
        p.stepAngle = c.step;
        cmdCompletePolar(p);
        EXPECT_EQ(p.items, c.wantItems);
        EXPECT_NEAR(p.fillAngle, c.wantFill, kTol);
        EXPECT_NEAR(p.stepAngle, c.wantStep, kTol);
    }

    // The object point lies at 0 degrees from the centre. A pick in the same direction means a
    // full turn, not none, and with clockwise set the angle is measured the other way: (0, -5) is
    // 270 degrees at first and then 90.
    ZvArrayParams p;
    p.centre = {0, 0};
    p.objectPoint = {10, 0};
    EXPECT_NEAR(cmdPolarSweep(p, {0, 5}), kPi / 2, kTol);
    EXPECT_NEAR(cmdPolarSweep(p, {0, -5}), 3 * kPi / 2, kTol);
    EXPECT_NEAR(cmdPolarSweep(p, {20, 0}), 2 * kPi, kTol);
    p.clockwise = true;
    EXPECT_NEAR(cmdPolarSweep(p, {0, -5}), kPi / 2, kTol);
}

TEST_F(CopyArrays, ConfirmedArraysMakeTheirCopiesEndTheRunAndUndoInOneStep)
{
    struct Case {
        const char* name;
        int32_t mode;
        Answer answer;
        std::vector<CGePoint> centres;
    };
    // The first item is the original itself and gets no copy, so 3 by 2 makes 5 copies and 4 items
    // make 3. From the line's centre (15, 0) the columns lie at 15, 45 and 75 and the rows at 0
    // and 10, one row after the other; round the origin a quarter turn takes (15, 0) to (0, 15).
    const Case cases[] = {
        {"three columns and two rows",
         kCopyArrayRect,
         [](ZvArrayParams& p) {
             p.columns = 3;
             p.rows = 2;
             p.columnSpacing = 30;
             p.rowSpacing = 10;
             p.order = kArrayRowsRaster;
             return kIdOk;
         },
         {{45, 0}, {75, 0}, {15, 10}, {45, 10}, {75, 10}}},
        {"four items round a full turn",
         kCopyArrayPolar,
         [](ZvArrayParams& p) {
             p.centre = {0, 0};
             p.method = kPolarItemsAndFill;
             p.items = 4;
             p.fillAngle = 2 * kPi;
             return kIdOk;
         },
         {{0, 15}, {-15, 0}, {0, -15}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->SelectEnt(*line, true);
        opened.clear();
        script = {c.answer};
        // The dialog decides at start: no loop runs.
        window->ExeCommand(CAD_CMD_COPY, c.mode);
        EXPECT_EQ(window->CurrentCmd(), nullptr);
        EXPECT_EQ(opened, std::vector<int32_t>{c.mode});
        // The array's object point was the selection's centre.
        EXPECT_NEAR(copy->array.objectPoint.x, 15.0, kTol);
        const std::vector<ZvDbLine*> lines = Lines();
        ASSERT_EQ(lines.size(), c.centres.size() + 1);
        ExpectAt(*lines[0], {10, 0}, {20, 0}, 0.0);
        for (size_t i = 0; i < c.centres.size(); ++i) {
            EXPECT_NEAR(Centre(*lines[i + 1]).x, c.centres[i].x, 1e-6) << i;
            EXPECT_NEAR(Centre(*lines[i + 1]).y, c.centres[i].y, 1e-6) << i;
        }
        // The next run starts in move mode.
        EXPECT_EQ(copy->mode, kCopyMove);
        ExpectOneUndoStepBack();
    }
}

// The answers 101, 102, 104 and 105 ask the command for a pick; after it the same dialog opens
// again with the picked value in its record. OK at the last opening makes the array and ends the
// run.
TEST_F(CopyArrays, PickedValuesReopenTheDialogWithThemAndCancelOrCloseMakeNothing)
{
    // Spacings picked in the array's axes (turned a quarter), then the angle, then OK.
    script = {[](ZvArrayParams& p) {
                  p.angle = kPi / 2;
                  p.columns = 2;
                  p.rows = 1;
                  return 101;
              },
              [](ZvArrayParams& p) {
                  // The pick (20, 20) lies (5, 20) from the centre (15, 0). With the array turned
                  // by 90 degrees the columns run up and the rows run to the left, so the spacings
                  // are 20 and -5.
                  EXPECT_NEAR(p.columnSpacing, 20.0, 1e-9);
                  EXPECT_NEAR(p.rowSpacing, -5.0, 1e-9);
                  return 102;
              },
              [](ZvArrayParams& p) {
                  EXPECT_NEAR(p.angle, 0.0, 1e-12);
                  return kIdOk;
              }};
    pump->Then([this] { EXPECT_EQ(copy->step, 111); });
    TypeThen(CAD_CMD_COPY, u"20,20");
    pump->Then([this] { EXPECT_EQ(copy->step, 121); });
    TypeThen(CAD_CMD_COPY, u"45,0");
    window->ExeCommand(CAD_CMD_COPY, kCopyArrayRect);
    EXPECT_EQ(opened.size(), 3u);
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_NEAR(Centre(*Lines()[1]).x, 35.0, 1e-9);
    EXPECT_NEAR(Centre(*Lines()[1]).y, 0.0, 1e-9);
    EXPECT_EQ(copy->mode, kCopyMove);
    ExpectOneUndoStepBack();

    // Circular: the centre and the angle to fill picked, then three items over a quarter turn.
    model->SelectEnt(*line, true);
    script = {[](ZvArrayParams&) { return 104; },
              [](ZvArrayParams&) { return 105; },
              [](ZvArrayParams& p) {
                  EXPECT_NEAR(p.centre.x, 0.0, 1e-9);
                  EXPECT_NEAR(p.fillAngle, kPi / 2, 1e-9);
                  p.items = 3;
                  p.method = kPolarItemsAndFill;
                  p.rotateItems = false;
                  return kIdOk;
              }};
    TypeThen(CAD_CMD_COPY, u"0,0");
    TypeThen(CAD_CMD_COPY, u"0,40");
    window->ExeCommand(CAD_CMD_COPY, kCopyArrayPolar);
    const std::vector<ZvDbLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    // Three items over 90 degrees lie 45 apart; the last one, carried from (15, 0) round the
    // origin, ends at (0, 15).
    EXPECT_NEAR(Centre(*lines[2]).x, 0.0, 1e-9);
    EXPECT_NEAR(Centre(*lines[2]).y, 15.0, 1e-9);
    // Not turned: still horizontal.
    EXPECT_NEAR(lines[2]->start.y, lines[2]->end.y, 1e-9);
    ExpectOneUndoStepBack();

    // Cancel, the close box and a pick code of the other dialog make nothing and end the run.
    for (const int32_t answer : {kIdCancel, 0, 103}) {
        SCOPED_TRACE(answer);
        model->SelectEnt(*line, true);
        script = {[answer](ZvArrayParams&) { return answer; }};
        window->ExeCommand(CAD_CMD_COPY, kCopyArrayRect);
        EXPECT_EQ(window->CurrentCmd(), nullptr);
        EXPECT_EQ(Lines().size(), 1u);
        EXPECT_EQ(copy->mode, kCopyMove);
        EXPECT_FALSE(drw.UndoManager().Undo(*model));
    }
}

// The first array is made and the run ends with no further input after the menu. In the second run
// answer 101 starts a spacing pick, and Esc there leaves the number of lines as it was and the
// mode back at move.
TEST_F(CopyArrays, TheMenusArrayItemOpensItsDialogAtOnceAndEscDuringAPickLeavesNothing)
{
    answers.ExpectPopupMenu(kCopyArrayPolar);
    pump->Then([this] {
        const WndPixel pixel = window->DrwToPixel({5, 5});
        window->WmRButtonDown(0, pixel.x, pixel.y);
    });
    script = {[](ZvArrayParams& p) {
        p.centre = {0, 0};
        p.method = kPolarItemsAndFill;
        p.items = 2;
        p.fillAngle = kPi;
        return kIdOk;
    }};
    window->ExeCommand(CAD_CMD_COPY, kCopyMove);
    EXPECT_EQ(opened, std::vector<int32_t>{kCopyArrayPolar});
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_NEAR(Centre(*Lines()[1]).x, -15.0, 1e-9);
    EXPECT_EQ(copy->mode, kCopyMove);

    script = {[](ZvArrayParams&) { return 101; }};
    EscThen();
    window->ExeCommand(CAD_CMD_COPY, kCopyArrayRect);
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(copy->mode, kCopyMove);
}

TEST_F(CopyArrays, WithoutTheDialogsAnArrayCountsAsCancelled)
{
    wndDialogs().Remove(kCmdArrayDialog);
    window->ExeCommand(CAD_CMD_COPY, kCopyArrayRect);
    EXPECT_EQ(window->CurrentCmd(), nullptr);
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(TransformCommands, TheRubberBandShowsOnceTheFixedPointIsPicked)
{
    struct Case {
        int32_t id;
        int32_t param;
        std::vector<std::u16string> typed;
    };
    const Case cases[] = {
        {CAD_CMD_MOVE, 0, {u"0,0"}},
        {CAD_CMD_ROTATE, 1, {u"0,0"}},
        {CAD_CMD_ROTATE, 2, {u"0,0", u"0,10"}},
        {CAD_CMD_SCALE, 0, {u"0,0", u"0,10"}},
        {CAD_CMD_MIRROR, 0, {u"0,0"}},
        {CAD_CMD_COPY, kCopyMove, {u"0,0"}},
        {CAD_CMD_COPY, kCopyRotate, {u"0,0", u"0,10"}},
        {CAD_CMD_COPY, kCopyScale, {u"0,0", u"0,10"}},
        {CAD_CMD_COPY, kCopyMirror, {u"0,0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.param);
        model->SelectEnt(*line, true);
        CBaseCmd* const command = window->FindCommand(c.id);
        // Calls the mouse-move handler straight on a recording canvas and counts the operations
        // drawn. The queued actions can hold this lambda by reference because ExeCommand works
        // through the queue before the loop body ends.
        const auto drawn = [this, command] {
            WndRecordingCanvas canvas(400, 300);
            command->OnMouseMove(canvas, {30, 40}, window->DrwToPixel({30, 40}), false, false, 0);
            return canvas.ops.size();
        };
        pump->Then([&] { EXPECT_EQ(drawn(), 0u); });
        for (const std::u16string& text : c.typed)
            TypeThen(c.id, text);
        pump->Then([&] { EXPECT_GT(drawn(), 0u); });
        EscThen();
        window->ExeCommand(c.id, c.param);
        EXPECT_EQ(Lines().size(), 1u);
    }
}

// The pixels of a recorded band in drawing units: every shape's points and every line's ends.
std::vector<CGePoint> PaintedPoints(const ZvWindow& window, const WndRecordingCanvas& canvas)
{
    std::vector<CGePoint> points;
    for (const WndCanvasOp& op : canvas.ops) {
        for (const WndPixel& p : op.points)
            points.push_back(window.PixelToDrw(p.x, p.y));
        if (op.kind == WndCanvasOpKind::Line) {
            points.push_back(window.PixelToDrw(op.a.x, op.a.y));
            points.push_back(window.PixelToDrw(op.b.x, op.b.y));
        }
    }
    return points;
}

// The tolerance holds per axis, a square round the point rather than a circle. With no painted
// points the answer is false, so an empty canvas fails the tests.
bool PaintedNear(const std::vector<CGePoint>& points, const CGePoint& at, double tolerance)
{
    return std::any_of(points.begin(), points.end(), [&](const CGePoint& p) {
        return std::fabs(p.x - at.x) <= tolerance && std::fabs(p.y - at.y) <= tolerance;
    });
}

TEST_F(TransformCommands, TheLastStepsShowTheSelectionWhereTheClickWouldLeaveItAndCopySharesThem)
{
    // The line runs from (10, 0) to (20, 0); each case's cursor puts it at start-end, where no
    // line or cross of the band lies.
    struct Case {
        const char* name;
        int32_t id;
        int32_t param;
        std::vector<std::u16string> typed;
        CGePoint cursor;
        CGePoint start;
        CGePoint end;
        std::u16string text;
    };
    // Worked from the line (10, 0) to (20, 0). Moving by (30, 40) gives a length of 50 and an
    // angle of 53.13 degrees; turning from the direction of (10, 0) to that of (0, 30) gives 90;
    // scaling takes 20 / 10 = 2; mirroring uses the upright line through the origin. Each
    // transform command and the matching COPY mode expect the same places and the same cursor
    // text.
    const Case cases[] = {
        {"move", CAD_CMD_MOVE, 0, {u"0,0"}, {30, 40}, {40, 40}, {50, 40}, u" @ 30.0, 40.0 [ L=50.0  A=53.13 ] "},
        {"copy moved", CAD_CMD_COPY, kCopyMove, {u"0,0"}, {30, 40}, {40, 40}, {50, 40},
         u" @ 30.0, 40.0 [ L=50.0  A=53.13 ] "},
        {"rotate by two points", CAD_CMD_ROTATE, 2, {u"0,0", u"10,0"}, {0, 30}, {0, 10}, {0, 20},
         u" 2: 0.0, 30.0 [ A=90.00 ] "},
        {"copy rotated", CAD_CMD_COPY, kCopyRotate, {u"0,0", u"10,0"}, {0, 30}, {0, 10}, {0, 20},
         u" 2: 0.0, 30.0 [ A=90.00 ] "},
        {"scale", CAD_CMD_SCALE, 0, {u"0,0", u"10,0"}, {0, -20}, {20, 0}, {40, 0}, u" 2: 0.0, -20.0 [ S=2.0 ] "},
        {"copy scaled", CAD_CMD_COPY, kCopyScale, {u"0,0", u"10,0"}, {0, -20}, {20, 0}, {40, 0},
         u" 2: 0.0, -20.0 [ S=2.0 ] "},
        {"mirror", CAD_CMD_MIRROR, 0, {u"0,0"}, {0, 10}, {-10, 0}, {-20, 0}, u" 2: 0.0, 10.0 "},
        {"copy mirrored", CAD_CMD_COPY, kCopyMirror, {u"0,0"}, {0, 10}, {-10, 0}, {-20, 0}, u" 2: 0.0, 10.0 "},
    };
    const double tolerance = 2 * window->View().pixelSize;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->SelectEnt(*line, true);
        for (const std::u16string& text : c.typed)
            TypeThen(c.id, text);
        // Runs after the typed points and before Esc, so the handler is called at the command's
        // last step, where the selection is drawn at its new place.
        pump->Then([&] {
            WndRecordingCanvas canvas(400, 300);
            window->FindCommand(c.id)->OnMouseMove(canvas, c.cursor, window->DrwToPixel(c.cursor), false, false, 0);
            const std::vector<CGePoint> painted = PaintedPoints(*window, canvas);
            EXPECT_TRUE(PaintedNear(painted, c.start, tolerance) && PaintedNear(painted, c.end, tolerance));
            EXPECT_EQ(std::u16string(window->CursorText().data()), c.text);
            // The preview put the line back.
            ExpectAt(*line, {10, 0}, {20, 0}, 0.0);
        });
        EscThen();
        window->ExeCommand(c.id, c.param);
        EXPECT_EQ(Lines().size(), 1u);
        EXPECT_FALSE(drw.UndoManager().Undo(*model));
    }
}

// The dotted frames of an array preview, each as its four corners in drawing units.
std::vector<std::vector<CGePoint>> DottedFrames(const ZvWindow& window, const WndRecordingCanvas& canvas)
{
    std::vector<std::vector<CGePoint>> frames;
    for (const WndCanvasOp& op : canvas.ops) {
        if (op.kind != WndCanvasOpKind::Polyline || op.pen.style != kWndPsDot)
            continue;
        std::vector<CGePoint> corners;
        // Leaves out the last point, which closes the frame by repeating the first. The form i + 1
        // < size keeps an op without points from wrapping below zero.
        for (size_t i = 0; i + 1 < op.points.size(); ++i)
            corners.push_back(window.PixelToDrw(op.points[i].x, op.points[i].y));
        frames.push_back(corners);
    }
    return frames;
}

// The mean of the corners is the centre only because DottedFrames drops the closing point; counted
// twice, the first corner would pull the mean towards itself. At least one corner is needed, as
// the count is the divisor.
CGePoint FrameCentre(const std::vector<CGePoint>& corners)
{
    CGePoint sum;
    for (const CGePoint& p : corners)
        sum = sum + p;
    const auto n = static_cast<double>(corners.size());
    return {sum.x / n, sum.y / n};
}

TEST_F(CopyArrays, ThePickStepsPreviewTheArraysFramesAsThePickWouldMakeThem)
{
    // A frame with height: a second line above the first.
    ZvDbLine* upper = entAddLine(*model, {10, 10}, {20, 10});
    model->SelectEnt(*upper, true);
    struct Case {
        const char* name;
        int32_t mode;
        Answer answer;
        CGePoint cursor;
        // The frame centres in item order, and whether the circular lines and crosses come too.
        std::vector<CGePoint> centres;
        std::u16string text;
    };
    // The two lines have a frame from (10, 0) to (20, 10) with its centre at (15, 5). The cursor
    // (45, 25) is (30, 20) from there, which gives the spacings; (15, 30) lies straight above,
    // which gives 90 degrees. Round the origin a quarter turn takes (15, 5) to (-5, 15). The
    // row-and-column frames include the original's own place, the circular ones only the copies.
    const Case cases[] = {
        {"spacings of three columns and two rows",
         kCopyArrayRect,
         [](ZvArrayParams& p) {
             p.columns = 3;
             p.rows = 2;
             p.order = kArrayRowsRaster;
             return 101;
         },
         {45, 25},
         {{15, 5}, {45, 5}, {75, 5}, {15, 25}, {45, 25}, {75, 25}},
         u" @ 30.0, 20.0 "},
        {"the array angle turns the rows and columns",
         kCopyArrayRect,
         [](ZvArrayParams& p) {
             p.columns = 2;
             p.rows = 1;
             p.columnSpacing = 20;
             return 102;
         },
         {15, 30},
         {{15, 5}, {15, 25}},
         u" A=90.00 "},
        {"the centre picked, four items round a full turn",
         kCopyArrayPolar,
         [](ZvArrayParams& p) {
             p.method = kPolarItemsAndFill;
             p.items = 4;
             p.fillAngle = 2 * kPi;
             return 104;
         },
         {0, 0},
         {{-5, 15}, {-15, -5}, {5, -15}},
         u""},
        {"the fill picked, normalised to three steps of thirty degrees",
         kCopyArrayPolar,
         [](ZvArrayParams& p) {
             p.centre = {0, 0};
             p.method = kPolarItemsAndFill;
             p.items = 4;
             return 105;
         },
         {-5, 15},
         {},
         u" AF=90.00 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script = {c.answer};
        pump->Then([&] {
            WndRecordingCanvas canvas(400, 300);
            copy->OnMouseMove(canvas, c.cursor, window->DrwToPixel(c.cursor), false, false, 0x0000FF);
            const std::vector<std::vector<CGePoint>> frames = DottedFrames(*window, canvas);
            const double tolerance = 2 * window->View().pixelSize;
            if (!c.centres.empty()) {
                ASSERT_EQ(frames.size(), c.centres.size());
                for (size_t i = 0; i < frames.size(); ++i) {
                    ASSERT_EQ(frames[i].size(), 4u) << i;
                    EXPECT_NEAR(FrameCentre(frames[i]).x, c.centres[i].x, tolerance) << i;
                    EXPECT_NEAR(FrameCentre(frames[i]).y, c.centres[i].y, tolerance) << i;
                }
            }
            const std::u16string text(window->CursorText().data());
            EXPECT_EQ(text.substr(0, c.text.size()), c.text);
            if (c.mode == kCopyArrayPolar) {
                // A line from the centre and a cross at each copy's place: the place is the
                // object point (15, 5) carried round.
                const std::vector<CGePoint> painted = PaintedPoints(*window, canvas);
                EXPECT_TRUE(PaintedNear(painted, {0, 0}, tolerance));
                if (c.centres.empty()) {
                    // Three copies, 30 degrees apart, the last one where the cursor points.
                    ASSERT_EQ(frames.size(), 3u);
                    // The cursor (-5, 15) is the object point (15, 5) turned by 90 degrees, and
                    // four items over that leave three steps of 30. The last frame therefore has
                    // its centre at the object point's distance from the origin, 90 degrees on
                    // from its start.
                    const double radius = std::hypot(15.0, 5.0);
                    const double start = std::atan2(5.0, 15.0);
                    const double last = start + std::numbers::pi / 2;
                    EXPECT_NEAR(FrameCentre(frames[2]).x, radius * std::cos(last), tolerance);
                    EXPECT_NEAR(FrameCentre(frames[2]).y, radius * std::sin(last), tolerance);
                }
            }
            // Nothing was made and nothing changed by the preview.
            EXPECT_EQ(Lines().size(), 2u);
        });
        EscThen();
        window->ExeCommand(CAD_CMD_COPY, c.mode);
        EXPECT_EQ(Lines().size(), 2u);
        model->SelectEnt(*line, true);
        model->SelectEnt(*upper, true);
    }
}

} // namespace
