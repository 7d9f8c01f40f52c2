// The dimension and leader commands: their figures from picks (the linear dimension's
// orientation, the ordinate axis, clicks too close, the radius point, the leader's rubber band,
// texts cut at a character) and each command over the scripted pump: one entity per run, added
// once in an undo step of its own, the hidden one removed when the run ends without it.
#include "engine/commands/tests/cmd_draw_test_support.h"

#include "engine/annotations/ann_dimang.h"
#include "engine/annotations/ann_dimlin.h"
#include "engine/annotations/ann_dimrad.h"
#include "engine/annotations/ann_leader.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqutf8.h"
#include "engine/commands/cmd_dialogs.h"
#include "engine/commands/cmd_dim_figures.h"
#include "engine/commands/cmd_dims.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory_codes.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_line.h"
#include "engine/window/wnd_hooks.h"
#include "include/zorvik.h"

#include <cmath>
#include <deque>
#include <numbers>
#include <optional>

namespace {

// Checks dimension and leader code at two levels. The first tests call the figure functions and
// the text cutter directly with plain numbers. The CmdDims tests queue clicks, menu answers and
// dialog replies first and only then start the command, which works through them. RunOne joins the
// two halves: it runs the command, drops what is left of the script and hands back the new entity
// for checking. Orientation, ordinate axis, angular mode and leader text carry over from one run
// to the next, so the order of runs and table rows matters.
constexpr double kDimVertical = std::numbers::pi / 2.0;

TEST(CmdDimFigures, TheLinearDimensionTurnsByWhereTheCursorLies)
{
    struct Case {
        const char* what;
        CGePoint p1;
        CGePoint p2;
        CGePoint cursor;
        double current;
        double angle;
    };
    // In the first row the cursor's x of 5 lies within 0 to 10 while its y of 20 is outside 0 to
    // 5, so the current vertical gives way to 0. The last row has the same points and cursor, but
    // 0.3 is neither horizontal nor vertical and must survive.
    const Case cases[] = {
        {"above, between the x values: horizontal", {0, 0}, {10, 5}, {5, 20}, kDimVertical, 0.0},
        {"beside, between the y values: vertical", {0, 0}, {10, 5}, {20, 2}, 0.0, kDimVertical},
        {"beyond both: kept vertical", {0, 0}, {10, 5}, {20, 20}, kDimVertical, kDimVertical},
        {"beyond both: kept horizontal", {0, 0}, {10, 5}, {-3, -3}, 0.0, 0.0},
        {"inside both: kept", {0, 0}, {10, 5}, {5, 2}, kDimVertical, kDimVertical},
        {"on the limits counts as between", {0, 0}, {10, 5}, {10, 9}, kDimVertical, 0.0},
        {"points in reverse order", {10, 5}, {0, 0}, {-7, 3}, 0.0, kDimVertical},
        {"same x: vertical whatever the cursor", {4, 0}, {4, 9}, {6, 30}, 0.0, kDimVertical},
        {"same y: horizontal whatever the cursor", {0, 3}, {9, 3}, {30, 4}, kDimVertical, 0.0},
        {"another angle is kept", {0, 0}, {10, 5}, {5, 20}, 0.3, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The comparison is exact: the result has to be 0, kDimVertical or the current angle
        // unchanged, not a value recomputed with rounding.
        EXPECT_EQ(cmdDimLinAngle(c.p1, c.p2, c.cursor, c.current), c.angle);
    }
}

TEST(CmdDimFigures, TheOrdinateAxisAndTheClickToleranceIncludeTheirLimits)
{
    struct Case {
        CGePoint cursor;
        bool current;
        bool measuresX;
    };
    // Definition point (10, 10), reach 2.
    const Case cases[] = {
        {{10, 50}, false, true},  {{12, 50}, false, true},  {{12.01, 50}, false, false}, {{50, 8}, true, false},
        {{50, 12.01}, true, true}, {{11, 11}, false, true}, {{30, 30}, false, false},    {{30, 30}, true, true},
    };
    // Being within reach of the point's x selects the x ordinate, within reach of its y the y
    // ordinate. (11, 11) is within reach of both and x wins although the current axis is y.
    // (12.01, 50) is in reach of neither, so the current axis stays.
    for (const Case& c : cases)
        EXPECT_EQ(cmdDimOrdMeasuresX({10, 10}, c.cursor, 2.0, c.current), c.measuresX) << c.cursor.x << ", " << c.cursor.y;

    // Each axis is compared by itself: (12, 8) is about 2.83 away from (10, 10), yet it is too
    // close because neither difference exceeds 2. The two clicks that follow pass because one axis
    // alone is beyond the limit.
    EXPECT_TRUE(cmdDimClickTooClose({12, 8}, {10, 10}, 2.0));
    EXPECT_FALSE(cmdDimClickTooClose({12.001, 10}, {10, 10}, 2.0));
    EXPECT_FALSE(cmdDimClickTooClose({10, 7.5}, {10, 10}, 2.0));
}

TEST(CmdDimFigures, TheRadiusPointLiesOnTheCircleTowardTheClick)
{
    // The click is straight above the centre, so the point is the centre's y plus the radius: 1 +
    // 5 = 6. How far away the click lies has no effect.
    const CGePoint toward = cmdRadiusPointToward({1, 1}, 5, {1, 30});
    EXPECT_NEAR(toward.x, 1, 1e-12);
    EXPECT_NEAR(toward.y, 6, 1e-12);
    // A click inside the circle is pushed outward along its direction: on the diagonal with radius
    // 2, each coordinate becomes -2 / sqrt(2), about -1.414.
    const CGePoint inside = cmdRadiusPointToward({0, 0}, 2, {-0.3, -0.3});
    EXPECT_NEAR(inside.x, -std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(inside.y, -std::sqrt(2.0), 1e-12);
    // A click on the centre gives no direction to normalise; the point then falls on the positive
    // x side, 3 + 2 = 5, instead of becoming a division by zero.
    const CGePoint atCentre = cmdRadiusPointToward({3, 4}, 2, {3, 4});
    EXPECT_EQ(atCentre, (CGePoint{5, 4}));
}

TEST(CmdDimFigures, TheLeaderBandIsNothingALineOrAShaftWithItsTriangle)
{
    EXPECT_EQ(cmdLeaderBand({3, 3}, {3, 3}, 1).kind, CmdLeaderBand::Kind::None);
    // The distance of 2 is shorter than the arrow size of 2.5, so no triangle fits and the plain
    // line runs all the way to the tip.
    const CmdLeaderBand line = cmdLeaderBand({0, 0}, {2, 0}, 2.5);
    EXPECT_EQ(line.kind, CmdLeaderBand::Kind::Line);
    EXPECT_EQ(line.shaftEnd, (CGePoint{2, 0}));
    // Text point at the origin, tip at (0, 10), arrow size 3.
    const CmdLeaderBand arrow = cmdLeaderBand({0, 0}, {0, 10}, 3);
    ASSERT_EQ(arrow.kind, CmdLeaderBand::Kind::Arrow);
    EXPECT_EQ(arrow.shaftStart, (CGePoint{0, 0}));
    // The shaft stops at the triangle's base, 10 - 3 = 7, not at the tip.
    EXPECT_NEAR(arrow.shaftEnd.y, 7, 1e-12);
    EXPECT_EQ(arrow.triangle[0], (CGePoint{0, 10}));
    // Half the base is 0.1667 of the arrow size, here 0.5001. The absolute value leaves open which
    // of the two corners is on the left; the next check only asks that they mirror each other.
    EXPECT_NEAR(std::fabs(arrow.triangle[1].x), 0.1667 * 3, 1e-12);
    EXPECT_NEAR(arrow.triangle[1].x, -arrow.triangle[2].x, 1e-12);
    EXPECT_NEAR(arrow.triangle[1].y, 7, 1e-12);
    EXPECT_NEAR(arrow.triangle[2].y, 7, 1e-12);
    // Exactly as long as the arrow: the triangle reaches back to the text point.
    EXPECT_EQ(cmdLeaderBand({0, 0}, {3, 0}, 3).kind, CmdLeaderBand::Kind::Arrow);
}

TEST(CmdDimFigures, ATextIsCutBeforeACharacterThatWouldNotFitWhole)
{
    // The emoji takes two UTF-16 units, so the text has five. A limit of 4 ends just after the
    // pair, while a limit of 3 would split it and therefore yields only the two units before it.
    const std::u16string text = u"ab\U0001F600c";
    EXPECT_EQ(yqCutUnits(text, 10), text);
    EXPECT_EQ(yqCutUnits(text, 4), u"ab\U0001F600");
    EXPECT_EQ(yqCutUnits(text, 3), u"ab");
    EXPECT_EQ(yqCutUnits(text, 0), u"");
    // A lone first half is no pair: it is kept like any unit.
    const std::u16string lone{u'a', char16_t{0xD800}, char16_t{0xD800}, u'b'};
    // The cut falls between two first halves. Since the second is not the closing half of a pair,
    // nothing is split and both units before the cut remain.
    EXPECT_EQ(yqCutUnits(lone, 2), lone.substr(0, 2));
}

// The text entry dialog answered from a list.
class CmdDims : public CmdDrawFixture {
protected:
    CGePoint At(const CGePoint& point) const
    {
        const WndPixel pixel = window->DrwToPixel(point);
        return window->PixelToDrw(pixel.x, pixel.y);
    }
    // Runs the command to its end; the steps left over are dropped. The one entity made.
    ZvDbEntity* RunOne(int32_t id, int32_t param = 0)
    {
        const size_t before = Entities().size();
        EXPECT_TRUE(Run(id, param));
        // Leftover steps must go before the next run, or its first picks would be clicks meant for
        // this one.
        FreshScript();
        EXPECT_EQ(window->CurrentCmd(), nullptr);
        EXPECT_FALSE(model->quiet);
        const std::vector<ZvDbEntity*> all = Entities();
        // Neither zero nor several new entities count as a result. Callers have to assert on the
        // pointer before using it.
        if (all.size() != before + 1)
            return nullptr;
        EXPECT_FALSE(all.back()->IsHidden());
        return all.back();
    }
    // Picks pass through window pixels, so picked points are compared within the size of one pixel
    // in drawing units instead of exactly.
    double Tol() const { return window->View().pixelSize; }

    // Members are built in declaration order and destroyed in reverse, so this scope exists before
    // the scripted dialog and outlasts it.
    WndHooksScope hooksScope;
    CmdScriptedDialog<CmdTextEntryRecord> textEntry{kCmdTextEntryDialog};
    // These references point into textEntry and must stay declared after it. An empty optional
    // among the replies stands for a cancelled dialog.
    std::deque<std::optional<std::u16string>>& replies = textEntry.replies;
    std::vector<CmdTextEntryRecord>& asked = textEntry.asked;
};

TEST_F(CmdDims, LinearDimensionsTakeTheirOrientationAndIgnoreClicksTooClose)
{
    struct Case {
        const char* what;
        CGePoint text;
        double angle;
    };
    // The orientation of one run is where the next begins.
    const Case cases[] = {
        {"above: horizontal", {40, 80}, 0.0},
        {"beside: vertical", {90, 30}, kDimVertical},
        {"beyond both: kept", {90, 90}, kDimVertical},
        {"below: horizontal", {40, 5}, 0.0},
    };
    // The rows depend on their order: (90, 90) lies beyond both points' ranges and only comes out
    // vertical because the run before it ended vertical.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClickThen({20, 20});
        // Within ten pixels of the first point: ignored.
        ClickThen({20 + 9 * window->View().pixelSize, 20 - 9 * window->View().pixelSize});
        ClickThen({60, 40});
        // This lies too close to the second point to place the text. If it were accepted, the run
        // would finish here and c.text would never set the orientation.
        ClickThen({61, 41});
        ClickThen(c.text);
        // The run has ended: a click more makes nothing.
        ClickThen({10, 90});
        // The static_cast is not checked at run time, so the type code below is what shows that
        // the right class was made.
        auto* const dim = static_cast<ZvDbDimLin*>(RunOne(CAD_CMD_DIMLIN));
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->TypeCode(), kEntTypeDimLin);
        EXPECT_NEAR(geDistance(dim->DefPoint1(), {20, 20}), 0, Tol());
        EXPECT_NEAR(geDistance(dim->DefPoint2(), {60, 40}), 0, Tol());
        EXPECT_EQ(dim->RotationAngle(), c.angle);
    }
    // Each is one undo step.
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    // An undone entity stays in the list and is only marked deleted, which is why the last element
    // can still be examined.
    EXPECT_TRUE(Entities().back()->IsDeleted());
}

TEST_F(CmdDims, AlignedAndOrdinateDimensionsOneEntityPerRun)
{
    ClickThen({20, 20});
    ClickThen({60, 50});
    ClickThen({30, 50});
    auto* const aligned = static_cast<ZvDbDimLin*>(RunOne(CAD_CMD_DIMALI));
    ASSERT_NE(aligned, nullptr);
    // Aligned and linear dimensions share the class ZvDbDimLin; only the type code tells them
    // apart.
    EXPECT_EQ(aligned->TypeCode(), kEntTypeDimAli);
    // The slope follows from 40 across and 30 up, about 0.6435 radians. The tolerance is wide
    // because both end points may be off by up to a pixel.
    EXPECT_NEAR(aligned->RotationAngle(), std::atan2(30.0, 40.0), 1e-2);

    struct Case {
        const char* what;
        CGePoint text;
        bool measuresX;
    };
    const Case cases[] = {
        {"straight above: x", {50 + 5 * window->View().pixelSize, 90}, true},
        {"level with it: y", {90, 50 - 5 * window->View().pixelSize}, false},
        {"elsewhere: the axis of the last run", {80, 80}, false},
    };
    // The last row, (80, 80), is level with the point on neither axis and gets y only because the
    // second run left it so. Moving the rows changes the expected values.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClickThen({50, 50});
        ClickThen(c.text);
        auto* const ordinate = static_cast<ZvDbDimOrd*>(RunOne(CAD_CMD_DIMORD));
        ASSERT_NE(ordinate, nullptr);
        EXPECT_EQ(ordinate->TypeCode(), kEntTypeDimOrd);
        EXPECT_EQ(ordinate->IsXOrdinate(), c.measuresX);
        EXPECT_NEAR(geDistance(ordinate->DefPoint(), {50, 50}), 0, Tol());
    }
}

TEST_F(CmdDims, RadialAndDiametricPicksTakeCirclesAndArcsOnly)
{
    ZvDbCircle* const circle = entNewCircle(*model);
    circle->SetCenter({30, 30});
    circle->SetRadius(15);
    circle->Update();
    // The arc is the upper half of its circle, so the pick at (70, 80) further down hits its top.
    entAddArc(*model, {70, 70}, 10, 0.0, std::numbers::pi);
    entAddLine(*model, {60, 10}, {90, 10});
    struct Case {
        const char* what;
        int32_t command;
        CGePoint pick;
        std::optional<CGePoint> centre;
        double radius;
    };
    const Case cases[] = {
        {"radius of the circle", CAD_CMD_DIMRAD, {45, 30}, CGePoint{30, 30}, 15},
        {"diameter of the arc", CAD_CMD_DIMDIA, {70, 80}, CGePoint{70, 70}, 10},
        {"a line is no pick", CAD_CMD_DIMRAD, {75, 10}, std::nullopt, 0},
        {"nothing there", CAD_CMD_DIMDIA, {5, 90}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = Entities().size();
        const uint64_t counter = drw.IdCounter();
        ClickThen(c.pick);
        ClickThen({c.pick.x + 2 * window->View().pixelSize, c.pick.y});
        ClickThen({50, 95});
        // None of the three clicks meets a circle or an arc. Besides the entity count, the
        // identifier counter must stand where it was, so a refused pick uses up no identifier.
        if (!c.centre) {
            EXPECT_TRUE(Run(c.command, 0));
            FreshScript();
            EXPECT_EQ(Entities().size(), before);
            EXPECT_EQ(drw.IdCounter(), counter);
            continue;
        }
        auto* const dim = static_cast<ZvDbDimRad*>(RunOne(c.command));
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->TypeCode(), c.command == CAD_CMD_DIMRAD ? kEntTypeDimRad : kEntTypeDimDia);
        // The centre comes from the picked entity and not from a pixel, hence the much tighter
        // tolerance than for clicked points.
        EXPECT_NEAR(geDistance(dim->Centre(), *c.centre), 0, 1e-9);
        // For the diameter too, the distance from centre to radius point is the radius: 10 for the
        // arc, not 20.
        EXPECT_NEAR(geDistance(dim->Centre(), dim->RadiusPoint()), c.radius, 1e-6);
    }
}

TEST_F(CmdDims, AngularByCentreAndBetweenTwoLines)
{
    ClickThen({50, 50});
    ClickThen({80, 50});
    ClickThen({50, 80});
    ClickThen({70, 70});
    auto* const byCentre = static_cast<ZvDbDimAng*>(RunOne(CAD_CMD_DIMANG));
    ASSERT_NE(byCentre, nullptr);
    EXPECT_FALSE(byCentre->TwoLines());
    EXPECT_NEAR(geDistance(byCentre->Centre(), {50, 50}), 0, Tol());
    // The arc passes through the last click, so its radius is about 28.28 and not the 30 at which
    // the two direction points lie.
    EXPECT_NEAR(byCentre->Radius(), geDistance({50, 50}, {70, 70}), 1.0);

    // The menu switches to two lines: far and near point of each, then the arc.
    answers.ExpectPopupMenu(kDimAngMenuTwoLines);
    RightClickThen({95, 95});
    for (const CGePoint p : {CGePoint{10, 10}, {40, 10}, {10, 15}, {40, 40}, {60, 30}})
        ClickThen(p);
    auto* const twoLines = static_cast<ZvDbDimAng*>(RunOne(CAD_CMD_DIMANG));
    ASSERT_NE(twoLines, nullptr);
    EXPECT_TRUE(twoLines->TwoLines());
    EXPECT_TRUE(twoLines->DimFlags() & kDimFlagTwoLines);
    // The definition points are not numbered in click order: clicks one to four land in points 3,
    // 1, 4 and 2, so the far points are 3 and 4 and the near ones 1 and 2.
    EXPECT_NEAR(geDistance(twoLines->DefPoint(3), {10, 10}), 0, Tol());
    EXPECT_NEAR(geDistance(twoLines->DefPoint(1), {40, 10}), 0, Tol());
    EXPECT_NEAR(geDistance(twoLines->DefPoint(4), {10, 15}), 0, Tol());
    EXPECT_NEAR(geDistance(twoLines->DefPoint(2), {40, 40}), 0, Tol());
    // The mode is kept for the next run, which starts at the first line.
    EXPECT_FALSE(static_cast<CCmd_DIMANG*>(window->FindCommand(CAD_CMD_DIMANG))->centreMode);
}

TEST_F(CmdDims, LeadersArrowFirstOrTextFirstAndACancelledTextAddsNothing)
{
    replies = {u"Note"};
    ClickThen({20, 20});
    ClickThen({50, 40});
    auto* const arrowFirst = static_cast<ZvDbLeader*>(RunOne(CAD_CMD_LEADER));
    ASSERT_NE(arrowFirst, nullptr);
    EXPECT_EQ(arrowFirst->TypeCode(), kEntTypeLeader);
    EXPECT_NEAR(geDistance(arrowFirst->ArrowPoint(), {20, 20}), 0, Tol());
    EXPECT_NEAR(geDistance(arrowFirst->TextPoint(), {50, 40}), 0, Tol());
    EXPECT_EQ(arrowFirst->Text(), u"Note");
    // Asserted rather than expected, because the lines after it index into the list.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, yqLangText(u"MTEXT_INPUT"));
    EXPECT_TRUE(asked[0].multiLine);
    EXPECT_EQ(asked[0].text, u"");

    // Text first through the menu; the kept text is offered; a cancel and a blank text keep the
    // step, the third answer adds.
    replies = {std::nullopt, u"", u"Two"};
    answers.ExpectPopupMenu(kLeaderMenuTextFirst);
    RightClickThen({95, 95});
    // The text point is given once. Each of the three clicks after it asks for the text again, so
    // the arrow point that counts is the third one, (20, 80).
    ClickThen({60, 60});
    // Apart, so that no two clicks make a double click.
    for (int i = 0; i < 3; ++i)
        ClickThen({30.0 - 5 * i, 80});
    auto* const textFirst = static_cast<ZvDbLeader*>(RunOne(CAD_CMD_LEADER));
    ASSERT_NE(textFirst, nullptr);
    EXPECT_NEAR(geDistance(textFirst->TextPoint(), {60, 60}), 0, Tol());
    EXPECT_NEAR(geDistance(textFirst->ArrowPoint(), {20, 80}), 0, Tol());
    EXPECT_EQ(textFirst->Text(), u"Two");
    // One dialog from the first run and three from this one. The first of the three already offers
    // the text entered in the earlier run.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[1].text, u"Note");

    // Cancelled, then Esc: the hidden leader goes and its identifier is given back.
    const size_t before = Entities().size();
    const uint64_t counter = drw.IdCounter();
    replies = {std::nullopt};
    ClickThen({10, 10});
    ClickThen({30, 30});
    EXPECT_TRUE(Run(CAD_CMD_LEADER, 0));
    FreshScript();
    EXPECT_EQ(Entities().size(), before);
    // Checking the count alone would not notice a leader that was removed but kept its number; the
    // counter would then stand higher than before.
    EXPECT_EQ(drw.IdCounter(), counter);
    EXPECT_FALSE(model->quiet);
}

TEST_F(CmdDims, EveryCommandEndsWithoutAnEntityOnExitOrEsc)
{
    for (const int32_t id : {CAD_CMD_DIMLIN, CAD_CMD_DIMALI, CAD_CMD_DIMORD, CAD_CMD_DIMRAD, CAD_CMD_DIMDIA,
                             CAD_CMD_DIMANG, CAD_CMD_LEADER}) {
        SCOPED_TRACE(id);
        // A single click completes none of these commands, so the first run has to end with its
        // work unfinished.
        ClickThen({20, 20});
        EXPECT_TRUE(Run(id, 0));
        FreshScript();
        // The second run leaves through the menu's exit item. The answer is queued before the
        // right click that opens the menu.
        answers.ExpectPopupMenu(kCmdMenuExit);
        RightClickThen({20, 20});
        EXPECT_TRUE(Run(id, 0));
        FreshScript();
        ExpectNothingBehind();
    }
}

} // namespace
