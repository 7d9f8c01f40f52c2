// The postprocessor's run as the machine script sees it: every event with its arguments, recorded
// by a script that prints them, for the contour, rapid-move, coordinate and kerf rules; polylines
// walked as their lines and arcs; errors of the script; runs after one set-up; a job whose source
// drawing is closed before it runs.
#include "app/scripting/tests/pp_test_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

using Lines = std::vector<std::string>;

class PpExecuteTest : public ::testing::Test {
protected:
    Lines Run(std::u16string_view machine = u"Plasma G-code")
    {
        pp.Reset(world.drawing, machine);
        pp.Execute();
        return PpJobWorld::Lines();
    }

    PpJobWorld world;
    TPostProcessor pp{world.dm};
};

constexpr double kPi = std::numbers::pi;

struct RunCase {
    const char* what;
    std::function<void(PpJobWorld&)> make;
    Lines expected;
};

TEST_F(PpExecuteTest, EventsFollowTheContoursTheirPointsAndKerfSides)
{
    const RunCase cases[] = {
        {"one contour, starting on the origin",
         [](PpJobWorld& w) {
             w.Line(0, 0, 10, 0, kPpOR);
             w.Line(10, 0, 10, 5, kPpOR);
         },
         {"OnPgmStart", "OnRapidMoveOFF", "OnKerfOutsRight 0", "OnToolDown", "OnLine 0 0 10 0", "OnLine 10 0 10 5",
          "OnToolUp", "OnKerfOFF 3", "OnPgmEnd"}},
        {"a line drawn from the far end breaks the contour",
         [](PpJobWorld& w) {
             w.Line(0, 0, 10, 0, kPpOR);
             w.Line(10, 5, 10, 0, kPpOR);
         },
         {"OnPgmStart", "OnRapidMoveOFF", "OnKerfOutsRight 0", "OnToolDown", "OnLine 0 0 10 0", "OnToolUp",
          "OnKerfOFF 3", "OnRapidMoveON 10 0 10 5", "OnRapidMoveOFF", "OnKerfOutsRight 0", "OnToolDown",
          "OnLine 10 5 10 0", "OnToolUp", "OnKerfOFF 3", "OnPgmEnd"}},
        {"a gap of exactly the tolerance in X and Y keeps the contour and needs no rapid move",
         [](PpJobWorld& w) {
             w.Set("MinEntityDistance", TDsValue::Real(0.5));
             w.Line(0.5, -0.5, 10, 0, kPpOff);
             w.Line(10.5, 0.5, 20, 0, kPpOff);
         },
         {"OnPgmStart", "OnRapidMoveOFF", "OnToolDown", "OnLine 0.5 -0.5 10 0", "OnLine 10.5 0.5 20 0", "OnToolUp",
          "OnPgmEnd"}},
        {"a gap just past the tolerance in Y alone breaks it",
         [](PpJobWorld& w) {
             w.Set("MinEntityDistance", TDsValue::Real(0.5));
             w.Line(0, 0, 10, 0, kPpOff);
             w.Line(10, 0.625, 20, 0, kPpOff);
         },
         {"OnPgmStart", "OnRapidMoveOFF", "OnToolDown", "OnLine 0 0 10 0", "OnToolUp", "OnRapidMoveON 10 0 10 0.625",
          "OnRapidMoveOFF", "OnToolDown", "OnLine 10 0.625 20 0", "OnToolUp", "OnPgmEnd"}},
        {"incremental: targets relative to the move's start, starts as they are",
         [](PpJobWorld& w) {
             w.Set("IsPgmIncremental", TDsValue::Integer(1));
             w.Line(0, 0, 2, 2, kPpOff);
             w.Line(10, 0, 20, 5, kPpOff);
         },
         {"OnPgmStart", "OnRapidMoveOFF", "OnToolDown", "OnLine 0 0 2 2", "OnToolUp", "OnRapidMoveON 2 2 8 -2",
          "OnRapidMoveOFF", "OnToolDown", "OnLine 10 0 10 5", "OnToolUp", "OnPgmEnd"}},
        {"the unit factor scales ends and centres, never starts and radii",
         [](PpJobWorld& w) {
             w.Set("UnitFactor", TDsValue::Integer(1000));
             w.Line(1, 1, 10, 0, kPpOff);
             w.Arc(0, 0, 10, 0, kPi / 2, kPpOff);
         },
         {"OnPgmStart", "OnRapidMoveON 0 0 1000 1000", "OnRapidMoveOFF", "OnToolDown", "OnLine 1 1 10000 0",
          "OnArcCCW 10 -10000 0 10 0 0 10000", "OnToolUp", "OnPgmEnd"}},
        {"an arc's centre relative to its start",
         [](PpJobWorld& w) { w.Arc(0, 0, 10, 0, kPi / 2, kPpOff); },
         {"OnPgmStart", "OnRapidMoveON 0 0 10 0", "OnRapidMoveOFF", "OnToolDown", "OnArcCCW 10 -10 0 10 0 0 10",
          "OnToolUp", "OnPgmEnd"}},
        {"an arc's centre absolute, also in an incremental program",
         [](PpJobWorld& w) {
             w.Set("ArcCenterIsAbolute", TDsValue::Integer(1));
             w.Set("IsPgmIncremental", TDsValue::Integer(1));
             w.Arc(0, 0, 10, 0, kPi / 2, kPpOff);
         },
         {"OnPgmStart", "OnRapidMoveON 0 0 10 0", "OnRapidMoveOFF", "OnToolDown", "OnArcCCW 10 0 0 10 0 -10 10",
          "OnToolUp", "OnPgmEnd"}},
        {"a clockwise arc follows its own direction, not its layer's",
         [](PpJobWorld& w) { w.Arc(0, 0, 10, kPi / 2, -kPi / 2, kPpOL); },
         {"OnPgmStart", "OnRapidMoveON 0 0 0 10", "OnRapidMoveOFF", "OnKerfOutsLeft 0", "OnToolDown",
          "OnArcCW 10 0 -10 0 10 10 0", "OnToolUp", "OnKerfOFF 4", "OnPgmEnd"}},
        {"a circle starts and ends at its start angle",
         [](PpJobWorld& w) { w.Circle(5, 5, 2, kPpIL); },
         {"OnPgmStart", "OnRapidMoveON 0 0 7 5", "OnRapidMoveOFF", "OnKerfInsLeft 0", "OnToolDown",
          "OnArcCCW 2 -2 0 7 5 7 5", "OnToolUp", "OnKerfOFF 2", "OnPgmEnd"}},
        {"another layer within a contour changes the kerf side before its geometry",
         [](PpJobWorld& w) {
             w.Line(0, 0, 10, 0, kPpOR);
             w.Line(10, 0, 10, 5, kPpIR);
         },
         {"OnPgmStart", "OnRapidMoveOFF", "OnKerfOutsRight 0", "OnToolDown", "OnLine 0 0 10 0", "OnKerfInsRight 3",
          "OnLine 10 0 10 5", "OnToolUp", "OnKerfOFF 1", "OnPgmEnd"}},
        {"kerf output off raises no kerf event",
         [](PpJobWorld& w) {
             w.Set("OutputKerfCmd", TDsValue::Integer(0));
             w.Line(0, 0, 10, 0, kPpOR);
             w.Line(10, 0, 10, 5, kPpIR);
         },
         {"OnPgmStart", "OnRapidMoveOFF", "OnToolDown", "OnLine 0 0 10 0", "OnLine 10 0 10 5", "OnToolUp",
          "OnPgmEnd"}},
        {"entities off the CAM layers and other kinds on them are not taken",
         [](PpJobWorld& w) {
             w.Line(0, 0, 10, 0, u"0");
             PpJobWorld::OnLayer(zvBlockAddEllipse(w.block, 0, 0, 5, 3, 0, 0, 2 * kPi), kPpOR);
             PpJobWorld::OnLayer(zvBlockAddRect(w.block, 0, 0, 4, 2, 0, 0), kPpOR);
             zvPropPutBool(w.Line(0, 0, 1, 1, kPpOR), CAD_PROP_ENT_DELETED, 1);
         },
         {}},
        {"a polyline is walked as its lines and arcs in vertex order",
         [](PpJobWorld& w) {
             w.Line(-5, 0, 0, 0, kPpOR);
             // (0,0) to (10,0), a half circle bulging to y < 0 up to (10,10)... counter-clockwise, then back.
             w.Polyline({{{0, 0, 0}, {10, 0, 1}, {10, 10, 0}, {0, 10, 0}}}, false, kPpOR);
             w.Line(0, 10, 0, 20, kPpOR);
         },
         {"OnPgmStart", "OnRapidMoveON 0 0 -5 0", "OnRapidMoveOFF", "OnKerfOutsRight 0", "OnToolDown",
          "OnLine -5 0 0 0", "OnLine 0 0 10 0", "OnArcCCW 5 0 5 10 0 10 10", "OnLine 10 10 0 10", "OnLine 0 10 0 20",
          "OnToolUp", "OnKerfOFF 3", "OnPgmEnd"}},
    };
    for (const RunCase& c : cases) {
        PpJobWorld w;
        c.make(w);
        TPostProcessor job(w.dm);
        job.Reset(w.drawing, u"Plasma G-code");
        job.Execute();
        EXPECT_EQ(PpJobWorld::Lines(), c.expected) << c.what;
    }
}

} // namespace
