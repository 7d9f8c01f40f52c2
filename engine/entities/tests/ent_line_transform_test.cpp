// Transforms of a line report exactly the coordinates they change, in the order x0, y0, x1, y1;
// identity transforms report nothing; snapshots restore the ends silently.
#include "ent_test_support.h"

#include "engine/base/yqxmltran.h"
#include "engine/geometry/ge_transform.h"

#include <functional>
#include <numbers>
#include <random>
#include <string>

namespace {

class LineTransforms : public EntDrawingTest {};

TEST_F(LineTransforms, ReportOnlyTheChangedCoordinatesInTheirOrder)
{
    struct Case {
        std::string what;
        std::function<void(ZvDbLine&)> apply;
        std::vector<int32_t> reported;
    };
    // The line is horizontal, from (1, 2) to (5, 2), so many transforms leave some coordinates
    // alone. Doubling x about the start moves the end's x from 5 to 1 + 2 * 4 = 9 and nothing
    // else. Mirroring about x = 1 takes the end to x = -3 while the start stays on the axis. The
    // grip takes the midpoint (3, 2) to (3, 7), which adds 5 to both y values.
    const std::vector<Case> cases{
        {"move along x", [](ZvDbLine& l) { l.Move({3, 0}); }, {kLinePropX0, kLinePropX1}},
        {"move along y", [](ZvDbLine& l) { l.Move({0, -2}); }, {kLinePropY0, kLinePropY1}},
        {"move both ways", [](ZvDbLine& l) { l.Move({1, 1}); }, {kLinePropX0, kLinePropY0, kLinePropX1, kLinePropY1}},
        {"move by nothing", [](ZvDbLine& l) { l.Move({0, 0}); }, {}},
        {"scale by one", [](ZvDbLine& l) { l.Scale({5, 5}, 1.0, 1.0); }, {}},
        {"scale x about the start", [](ZvDbLine& l) { l.Scale({1, 2}, 2.0, 1.0); }, {kLinePropX1}},
        {"scale y about the origin", [](ZvDbLine& l) { l.Scale({0, 0}, 1.0, 3.0); }, {kLinePropY0, kLinePropY1}},
        {"rotate by nothing", [](ZvDbLine& l) { l.Rotate({0, 0}, 0.0); }, {}},
        {"rotate a quarter turn about the start", [](ZvDbLine& l) { l.Rotate({1, 2}, std::numbers::pi / 2); },
         {kLinePropX1, kLinePropY1}},
        {"mirror about the line it lies on", [](ZvDbLine& l) { l.Mirror({0, 2}, {10, 2}); }, {}},
        {"mirror about y = 0", [](ZvDbLine& l) { l.Mirror({0, 0}, {10, 0}); }, {kLinePropY0, kLinePropY1}},
        {"mirror about x = 1", [](ZvDbLine& l) { l.Mirror({1, 0}, {1, 10}); }, {kLinePropX1}},
        {"both ends at once", [](ZvDbLine& l) { l.SetEndPoints({1, 2}, {9, 9}); }, {kLinePropX1, kLinePropY1}},
        {"a grip at the midpoint", [](ZvDbLine& l) { l.PutGrip(kLineGripMid, {3, 7}, 0.0, 1); },
         {kLinePropY0, kLinePropY1}},
        {"a line is not displaced", [](ZvDbLine& l) { l.Displace({4, 4}); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbLine* line = AddLine({1, 2}, {5, 2});
        c.apply(*line);
        EXPECT_EQ(SeenProps(), c.reported);
        // The modified flag must go with the reports: a transform that changes no coordinate
        // leaves the drawing unmodified.
        EXPECT_EQ(drw.modified, !c.reported.empty());
    }
}

TEST_F(LineTransforms, ReportsCarryTheSnapshotsValuesAsOld)
{
    ZvDbLine* line = AddLine({1, 2}, {5, 2});
    line->Move({3, 0});
    // The move has no y part, so there are two events, first for the start's x and then for the
    // end's.
    ASSERT_EQ(Seen().size(), 2u);
    EXPECT_EQ(Seen()[0].oldReal, 1.0);
    EXPECT_EQ(Seen()[0].newReal, 4.0);
    EXPECT_EQ(Seen()[1].oldReal, 5.0);
    EXPECT_EQ(Seen()[1].newReal, 8.0);
}

TEST_F(LineTransforms, AQuietBlockTransformsWithoutReports)
{
    ZvDbLine* line = AddLine({1, 2}, {5, 2});
    // Covers the four transforms in one quiet block. As no events are expected, nothing has to be
    // cleared between them.
    model->quiet = true;
    line->Move({1, 1});
    line->Rotate({0, 0}, 1.0);
    line->Scale({0, 0}, 2.0, 3.0);
    line->Mirror({0, 0}, {1, 1});
    model->quiet = false;
    EXPECT_TRUE(Seen().empty());
    EXPECT_FALSE(drw.modified);
}

TEST_F(LineTransforms, SnapshotsRestoreEveryTransformWithoutAReport)
{
    // The fixed seed gives the generator the same sequence on each run, so a failure can be
    // repeated.
    std::mt19937 random(29);
    std::uniform_real_distribution<double> value(-100.0, 100.0);
    for (int i = 0; i < 50; ++i) {
        ZvDbLine* line = AddLine({value(random), value(random)}, {value(random), value(random)});
        // The ends are read back from the line, because the language does not fix which of the two
        // point arguments above draws its numbers first.
        const CGePoint s = line->start;
        const CGePoint e = line->end;
        // The buffer is larger than a snapshot needs, and that is accepted; a buffer one byte too
        // small is refused at the end of the test.
        std::array<uint8_t, 128> saved{};
        ASSERT_EQ(line->GetSnapshotSize(), kLineSnapshotSize);
        ASSERT_TRUE(line->SaveSnapshot(saved));
        line->Rotate({value(random), value(random)}, value(random));
        line->Scale({value(random), value(random)}, value(random), value(random));
        // Drops the reports of the two transforms, so that the check after the restore sees the
        // restore alone.
        Forget();
        ASSERT_TRUE(line->RestoreSnapshot(saved));
        // The comparison is exact. Reversing the rotation and the scaling by calculation would
        // leave rounding errors, so the saved values themselves must come back.
        EXPECT_EQ(line->start, s);
        EXPECT_EQ(line->end, e);
        EXPECT_TRUE(Seen().empty());
    }
    ZvDbLine* line = AddLine({0, 0}, {1, 1});
    std::array<uint8_t, kLineSnapshotSize - 1> small{};
    EXPECT_FALSE(line->SaveSnapshot(small));
    EXPECT_FALSE(line->RestoreSnapshot(small));
}

TEST_F(LineTransforms, RotationKeepsTheLengthAndTurnsTheAngle)
{
    std::mt19937 random(101);
    std::uniform_real_distribution<double> value(-50.0, 50.0);
    // The turns stay below a full circle, which is about 6.28.
    std::uniform_real_distribution<double> turn(0.01, 6.0);
    for (int i = 0; i < 100; ++i) {
        ZvDbLine* line = AddLine({value(random), value(random)}, {value(random), value(random)});
        const double length = line->Length();
        const double angle = line->Angle();
        const double by = turn(random);
        line->Rotate({value(random), value(random)}, by);
        EXPECT_NEAR(line->Length(), length, 1e-9);
        // Brings the sum back below a full turn: an angle of 5 turned by 3 gives 8, which becomes
        // about 1.72.
        const double expected = std::fmod(angle + by, 2 * std::numbers::pi);
        const double diff = std::fabs(line->Angle() - expected);
        // Two nearly equal directions can lie on either side of zero, such as 0.0 and 6.2831.
        // Taking the shorter way round the circle keeps such a pair from failing.
        EXPECT_LT(std::min(diff, 2 * std::numbers::pi - diff), 1e-9);
    }
}

TEST_F(LineTransforms, TransformListsMapBothEndsSilently)
{
    ZvDbLine* line = AddLine({1, 2}, {3, 4});
    CYqList transforms;
    // The list takes over ownership of each transform, and a null result from Append would mean
    // that it was not added.
    ASSERT_NE(transforms.Append(std::make_unique<CXmlTran>(CXmlTran::kTranslate, 1, 0, 0, 1, 10, 20)), nullptr);
    ASSERT_NE(transforms.Append(std::make_unique<CXmlTran>(CXmlTran::kScale, 2, 0, 0, 2, 0, 0)), nullptr);
    // The start (1, 2) becomes (2, 4) and then (12, 24). Applied in list order it would be moved
    // first and end at (22, 44), so the check tells the two orders apart.
    line->TransformPoints(transforms);
    // The last transform acts first: scaled by 2, then moved by (10, 20).
    EXPECT_EQ(line->start, (CGePoint{12, 24}));
    // The end takes the same path: (3, 4) to (6, 8) to (16, 28).
    EXPECT_EQ(line->end, (CGePoint{16, 28}));
    EXPECT_TRUE(Seen().empty());
}

} // namespace
