// AKAGRIP, the line grip edit, through the window's command loop over the scripted pump: rotate
// and extend for each grip by a click and by a typed value in each angle unit, texts that are no
// value refused with the step kept, one undo step a change, the preview's cursor texts and the
// line it leaves untouched, and no start when the recorded line is gone.
#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/commands/cmd_akagrip.h"
#include "engine/commands/tests/cmd_draw_test_support.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_line.h"
#include "engine/window/wnd_canvas_record.h"
#include "include/zorvik.h"

#include <cmath>
#include <numbers>

namespace {

// Radians per degree: the figures take angles in radians, so 90 * kGripDeg is a quarter turn.
constexpr double kGripDeg = std::numbers::pi / 180.0;

// A test calls Line to record a line and a grip, queues clicks or texts, starts the command, which
// takes the queue as its input, and then reads the line back through the same pointer. The command
// therefore has to edit that entity in place.
class CmdLineGrip : public CmdDrawFixture {
protected:
    // Empties the block first, so each case works on a single fresh line, then records its id and
    // grip in drw.menuTargets. That record is how the command learns what to edit; the line is not
    // selected.
    ZvDbLine* Line(const CGePoint& a, const CGePoint& b, int32_t grip)
    {
        model->ClearEntities();
        ZvDbLine* line = entAddLine(*model, a, b);
        line->Update();
        drw.menuTargets.Clear();
        drw.menuTargets.entity = line->id;
        drw.menuTargets.grip = grip;
        return line;
    }
    // Compares within kDrawTol because turned points come from sines and cosines: the cosine of 90
    // degrees in radians comes out as a tiny number, not as 0.
    static void ExpectNear(const CGePoint& got, const CGePoint& want)
    {
        EXPECT_NEAR(got.x, want.x, kDrawTol);
        EXPECT_NEAR(got.y, want.y, kDrawTol);
    }
};

TEST(CmdLineGripFigures, RotateAndExtendForEachGrip)
{
    // Length 20 along the x axis with its middle at (20, 10); the figures below all follow from
    // it.
    const CmdLinePoints line{{10, 10}, {30, 10}};
    struct Rotate {
        int32_t grip;
        double direction;
        CmdLinePoints want;
    };
    // The direction is that from start to end whichever grip is held; the grip only chooses the
    // pivot. At 90 degrees the start grip keeps the end (30, 10) and puts the start 20 below it,
    // the middle grip puts the ends 10 below and above (20, 10), and the end grip keeps the start.
    for (const Rotate& r : std::vector<Rotate>{
             {kLineMenuGripStart, 90 * kGripDeg, {{30, -10}, {30, 10}}},
             {kLineMenuGripMiddle, 90 * kGripDeg, {{20, 0}, {20, 20}}},
             {kLineMenuGripEnd, 90 * kGripDeg, {{10, 10}, {10, 30}}},
             {kLineMenuGripEnd, 180 * kGripDeg, {{10, 10}, {-10, 10}}},
         }) {
        const CmdLinePoints got = cmdLineRotated(line, r.grip, r.direction);
        EXPECT_NEAR(got.start.x, r.want.start.x, 1e-9) << r.grip;
        EXPECT_NEAR(got.start.y, r.want.start.y, 1e-9) << r.grip;
        EXPECT_NEAR(got.end.x, r.want.end.x, 1e-9) << r.grip;
        EXPECT_NEAR(got.end.y, r.want.end.y, 1e-9) << r.grip;
    }
    // The click directions: the start lies on the ray from the end through the click.
    EXPECT_NEAR(cmdLineClickDirection(line, kLineMenuGripStart, {30, -5}), 90 * kGripDeg, 1e-12);
    // For the other two grips the ray leaves the pivot towards the click: from the middle (20, 10)
    // up to (20, 30) is 90 degrees, from the start (10, 10) to (20, 20) is 45.
    EXPECT_NEAR(cmdLineClickDirection(line, kLineMenuGripMiddle, {20, 30}), 90 * kGripDeg, 1e-12);
    EXPECT_NEAR(cmdLineClickDirection(line, kLineMenuGripEnd, {20, 20}), 45 * kGripDeg, 1e-12);

    CmdLinePoints out;
    // The click is projected onto the line, so only its position along the line counts: (15, 40)
    // moves the start to (15, 10) and the end stays.
    ASSERT_TRUE(cmdLineExtendedTo(line, kLineMenuGripStart, {15, 40}, out));
    EXPECT_EQ(out.start, (CGePoint{15, 10}));
    EXPECT_EQ(out.end, line.end);
    ASSERT_TRUE(cmdLineExtendedTo(line, kLineMenuGripEnd, {50, -3}, out));
    EXPECT_EQ(out.end, (CGePoint{50, 10}));
    // The middle grip has no end to move, so both extend functions return false for it.
    EXPECT_FALSE(cmdLineExtendedTo(line, kLineMenuGripMiddle, {50, -3}, out));
    // A typed length is the whole new length measured from the fixed end, not an amount added to
    // the old one: 30 - 10 puts the start at x = 20.
    ASSERT_TRUE(cmdLineExtendedBy(line, kLineMenuGripStart, 10, out));
    EXPECT_EQ(out.start, (CGePoint{20, 10}));
    // A negative length goes past the pivot to its other side: 10 - 5 gives x = 5.
    ASSERT_TRUE(cmdLineExtendedBy(line, kLineMenuGripEnd, -5, out));
    EXPECT_EQ(out.end, (CGePoint{5, 10}));
    // A length of 0 still yields a figure with both ends on the pivot; refusing it depends on the
    // separate check by cmdLineEndsApart.
    ASSERT_TRUE(cmdLineExtendedBy(line, kLineMenuGripEnd, 0, out));
    EXPECT_FALSE(cmdLineEndsApart(out));
    EXPECT_FALSE(cmdLineExtendedBy(line, kLineMenuGripMiddle, 3, out));

    EXPECT_EQ(cmdLineGripAngleText(45 * kGripDeg), u"A = 45.000");
    EXPECT_EQ(cmdLineGripLengthText(12.5), u"L = 12.500");
    double length = 0.0;
    // Besides words and number pairs, nan and inf are refused, and so is 1e999, which is beyond
    // the range of a double. The message gives the text's size because a char16_t string cannot be
    // written to a narrow stream.
    for (const char16_t* refused : {u"", u"abc", u"1,2", u"10 20", u"nan", u"inf", u"1e999"})
        EXPECT_FALSE(cmdReadLineLength(refused, length)) << std::u16string(refused).size();
    // Spaces around the number are allowed and the sign is kept. The value -7.25 is exact in
    // binary, so it can be compared with EXPECT_EQ.
    EXPECT_TRUE(cmdReadLineLength(u" -7.25 ", length));
    EXPECT_EQ(length, -7.25);
}

TEST_F(CmdLineGrip, TypedAnglesInEachUnitTurnTheLineAboutItsPivot)
{
    // The base is in radians, as the drawing's setting is, while the last field is the expected
    // direction in degrees, counter-clockwise from the x axis.
    struct Case {
        const char* name;
        int32_t unit;
        double base;
        int32_t clockwise;
        const char16_t* text;
        double degrees;
    };
    // Marks and underscores both separate degrees, minutes and seconds: 30 + 15/60 + 36/3600 =
    // 30.26. 100 grads are 90 degrees. With a base of 90, a typed 30 gives 90 - 30 = 60 clockwise
    // and 90 + 30 = 120 counter-clockwise.
    const std::vector<Case> cases{
        {"degrees", 0, 0.0, 0, u"90", 90.0},
        {"dms with marks", 1, 0.0, 0, u"30d15'36\"", 30.26},
        {"dms 30_15", 1, 0.0, 0, u"30_15", 30.25},
        {"dms 30_15_36", 1, 0.0, 0, u"30_15_36", 30.26},
        {"dms whole degrees", 1, 0.0, 0, u"30", 30.0},
        {"grads", 2, 0.0, 0, u"100", 90.0},
        {"radians", 3, 0.0, 0, u"0.5", 0.5 / kGripDeg},
        {"survey", 4, 0.0, 0, u"45", 45.0},
        {"clockwise from 90", 0, 90 * kGripDeg, 1, u"30", 60.0},
        {"counter-clockwise from 90", 0, 90 * kGripDeg, 0, u"30", 120.0},
    };
    // The typed-input fuzz target's seeds after those of the modify commands.
    int seed = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings byte (unit, direction, base in half radians), the chord's ends offset by 128.
        const auto settingsByte = static_cast<char>(c.unit | c.clockwise << 3 | (c.base > 0.0 ? 3 : 0) << 4);
        // The bytes 0x8a and 0x9e are 138 and 158, which less 128 give 10 and 30, the same line as
        // below. For "clockwise from 90" the settings byte is 1 << 3 | 3 << 4 = 56, where 3 half
        // radians, 1.5, come close to 90 degrees.
        yqWriteFuzzSeed("cmdinput", std::string{settingsByte, '\x8a', '\x8a', '\x9e', '\x8a'} + yqSeedBytes(c.text),
                        seed++);
        // The settings outlive a case, so all three are set each time; otherwise a unit or base
        // would leak into the next row.
        drw.settings.angleUnit = c.unit;
        drw.settings.baseAngle = c.base;
        drw.settings.clockwise = c.clockwise;
        ZvDbLine* line = Line({10, 10}, {30, 10}, kLineMenuGripEnd);
        TypeThen(c.text);
        ASSERT_TRUE(Run(CAD_CMD_AKAGRIP, kLineGripRotate));
        // The change ended the command: its closing Esc is left over.
        EXPECT_EQ(pump->Remaining(), 1u);
        FreshScript();
        const double a = c.degrees * kGripDeg;
        ExpectNear(line->start, {10, 10});
        ExpectNear(line->end, {10 + 20 * std::cos(a), 10 + 20 * std::sin(a)});
    }
}

TEST_F(CmdLineGrip, ClicksAndTypedLengthsForEachGripInOneUndoStepEach)
{
    // Either the click or the text is set; the text is null in the rows that click.
    struct Case {
        const char* name;
        int32_t mode;
        int32_t grip;
        std::optional<CGePoint> click;
        const char16_t* text;
        CmdLinePoints want;
    };
    // A rotating click gives only a direction and the length stays 20: a click at (30, 40) is
    // straight above the end (30, 10), so the start lands on (30, 30), not on the click.
    const std::vector<Case> cases{
        {"rotate start by click", kLineGripRotate, kLineMenuGripStart, CGePoint{30, 40}, nullptr, {{30, 30}, {30, 10}}},
        {"rotate middle by click", kLineGripRotate, kLineMenuGripMiddle, CGePoint{20, 50}, nullptr, {{20, 0}, {20, 20}}},
        {"rotate end by click", kLineGripRotate, kLineMenuGripEnd, CGePoint{10, 60}, nullptr, {{10, 10}, {10, 30}}},
        {"extend start by click", kLineGripExtend, kLineMenuGripStart, CGePoint{15, 40}, nullptr, {{15, 10}, {30, 10}}},
        {"extend end by click", kLineGripExtend, kLineMenuGripEnd, CGePoint{50, 20}, nullptr, {{10, 10}, {50, 10}}},
        {"extend start typed", kLineGripExtend, kLineMenuGripStart, std::nullopt, u"10", {{20, 10}, {30, 10}}},
        {"extend end typed past the pivot", kLineGripExtend, kLineMenuGripEnd, std::nullopt, u"-5", {{10, 10}, {5, 10}}},
        // The middle grip has nothing to extend: the command ends, the line as it was.
        {"extend middle by click", kLineGripExtend, kLineMenuGripMiddle, CGePoint{50, 20}, nullptr, {{10, 10}, {30, 10}}},
        {"extend middle typed", kLineGripExtend, kLineMenuGripMiddle, std::nullopt, u"12", {{10, 10}, {30, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZvDbLine* line = Line({10, 10}, {30, 10}, c.grip);
        if (c.click)
            ClickThen(*c.click);
        else
            TypeThen(c.text);
        ASSERT_TRUE(Run(CAD_CMD_AKAGRIP, c.mode));
        EXPECT_EQ(pump->Remaining(), 1u);
        FreshScript();
        ExpectNear(line->start, c.want.start);
        ExpectNear(line->end, c.want.end);
        // The earlier cases have each undone their own change, so an Undo that succeeded here
        // could only come from an empty step of this run.
        if (c.grip == kLineMenuGripMiddle && c.mode == kLineGripExtend) {
            // No empty step in the history either.
            EXPECT_FALSE(drw.UndoManager().Undo(*model));
            continue;
        }
        // A single Undo has to bring back both ends; a change split over two steps would fail
        // here.
        EXPECT_TRUE(drw.UndoManager().Undo(*model));
        ExpectNear(line->start, {10, 10});
        ExpectNear(line->end, {30, 10});
    }
}

TEST_F(CmdLineGrip, RefusedTextsKeepTheStepAndTheLine)
{
    struct Case {
        int32_t mode;
        int32_t grip;
        const char16_t* text;
    };
    const std::vector<Case> cases{
        {kLineGripRotate, kLineMenuGripEnd, u"abc"},
        {kLineGripRotate, kLineMenuGripStart, u""},
        {kLineGripRotate, kLineMenuGripMiddle, u"10,20"},
        {kLineGripExtend, kLineMenuGripEnd, u"east"},
        {kLineGripExtend, kLineMenuGripStart, u"1 2"},
        // A length of 0 puts both ends together: refused as well.
        {kLineGripExtend, kLineMenuGripEnd, u"0"},
    };
    // Starts above the numbers 200 to 209 used by the angle cases, so neither test overwrites the
    // other's seeds.
    int seed = 220;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::u16string_view(c.text).size()));
        yqWriteFuzzSeed("cmdinput", std::string{'\0', '\x8a', '\x8a', '\x9e', '\x8a'} + yqSeedBytes(c.text), seed++);
        ZvDbLine* line = Line({10, 10}, {30, 10}, c.grip);
        TypeThen(c.text);
        bool stillRunning = false;
        // Runs between the two texts, after the refused one was handled. CurrentCmd is null once a
        // command has ended, hence the test before cmdId is read.
        pump->Then([&] { stillRunning = window->CurrentCmd() && window->CurrentCmd()->cmdId == CAD_CMD_AKAGRIP; });
        // The command still waits: a later value is taken.
        TypeThen(c.mode == kLineGripRotate ? u"180" : u"5");
        ASSERT_TRUE(Run(CAD_CMD_AKAGRIP, c.mode));
        FreshScript();
        EXPECT_TRUE(stillRunning);
        // Turning to 180 degrees about the middle swaps the two ends.
        if (c.grip == kLineMenuGripMiddle && c.mode == kLineGripRotate) {
            ExpectNear(line->start, {30, 10});
            ExpectNear(line->end, {10, 10});
        } else if (c.mode == kLineGripRotate) {
            // Start and end grips have different pivots, so only the vector from start to end is
            // checked: it is (-20, 0) for both.
            EXPECT_NEAR(line->end.x - line->start.x, -20.0, 1e-9);
            EXPECT_NEAR(line->end.y - line->start.y, 0.0, 1e-9);
        } else {
            EXPECT_NEAR(std::hypot(line->end.x - line->start.x, line->end.y - line->start.y), 5.0, 1e-9);
        }
    }
}

TEST_F(CmdLineGrip, NoStartWithoutARecordedLiveLine)
{
    struct Case {
        const char* name;
        bool erase;
        int32_t grip;
        int32_t param;
    };
    // Each row breaks one condition and keeps the others valid, so a failure points at the check
    // concerned.
    const std::vector<Case> cases{
        {"line erased", true, kLineMenuGripEnd, kLineGripRotate},
        {"no grip recorded", false, -1, kLineGripRotate},
        {"another parameter", false, kLineMenuGripEnd, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZvDbLine* line = Line({10, 10}, {30, 10}, c.grip);
        if (c.erase)
            line->flags |= kEntFlagDeleted;
        // Bait for a command that starts by mistake: it would take this click and could turn the
        // line.
        ClickThen({10, 60});
        window->ExeCommand(CAD_CMD_AKAGRIP, c.param);
        EXPECT_EQ(window->CurrentCmd(), nullptr);
        // The click is still waiting: nothing took it.
        EXPECT_EQ(pump->Remaining(), 1u);
        FreshScript();
        EXPECT_EQ(line->end, (CGePoint{30, 10}));
    }
    // No line at all.
    model->ClearEntities();
    drw.menuTargets.Clear();
    window->ExeCommand(CAD_CMD_AKAGRIP, kLineGripRotate);
    EXPECT_EQ(window->CurrentCmd(), nullptr);
}

TEST_F(CmdLineGrip, ThePreviewShowsTheFigureAndLeavesTheLine)
{
    ZvDbLine* line = Line({10, 10}, {30, 10}, kLineMenuGripEnd);
    std::u16string rotateText;
    std::u16string extendText;
    pump->Then([&] {
        WndRecordingCanvas canvas;
        // From the pivot (10, 10) the cursor at (20, 20) lies at 45 degrees, which the text must
        // show.
        window->CurrentCmd()->OnMouseMove(canvas, {20, 20}, {}, false, false, 0);
        rotateText = window->CursorText().data();
        EXPECT_EQ(line->start, (CGePoint{10, 10}));
        EXPECT_EQ(line->end, (CGePoint{30, 10}));
    });
    ASSERT_TRUE(Run(CAD_CMD_AKAGRIP, kLineGripRotate));
    FreshScript();
    EXPECT_EQ(rotateText, u" A = 45.000 ");
    // Esc forgot what the grip menu found: it records the line again.
    EXPECT_EQ(drw.menuTargets.entity, 0u);
    // Without recording the line again the second run would have nothing to edit and would not
    // start.
    drw.menuTargets.entity = line->id;
    drw.menuTargets.grip = kLineMenuGripEnd;
    pump->Then([&] {
        WndRecordingCanvas canvas;
        // The cursor is projected as a click would be: x = 42.5 is 32.5 from the start at 10, and
        // y = 3 has no effect.
        window->CurrentCmd()->OnMouseMove(canvas, {42.5, 3}, {}, false, false, 0);
        extendText = window->CursorText().data();
        EXPECT_EQ(line->end, (CGePoint{30, 10}));
    });
    ASSERT_TRUE(Run(CAD_CMD_AKAGRIP, kLineGripExtend));
    FreshScript();
    EXPECT_EQ(extendText, u" L = 32.500 ");
    EXPECT_EQ(line->end, (CGePoint{30, 10}));
    EXPECT_FALSE(model->quiet);
}

} // namespace
