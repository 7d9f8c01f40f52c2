// The angular dimension's record: the older layout of both modes (direction byte, stored radius,
// arc point at mid-arc), the elevation before version 54, current round trips of both modes,
// every record cut at every length and lied to in every 4-byte field, undo and redo of its ids,
// and a drawing with angular dimensions and leaders saved, reopened and kept as a reader seed.
#include "ann_dim_support.h"
#include "ann_test_support.h"
#include "engine/database/tests/db_file_test_support.h"

#include "engine/annotations/ann_dimang.h"
#include "engine/annotations/ann_leader.h"
#include "engine/database/db_file.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_tolerances.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DimAngFile : public DimDrawingTest {
protected:
    // Gives the tests an empty dimension to load a record into, so that what is read can't be
    // mixed up with values set before.
    ZvDbDimAng* Blank() { return dynamic_cast<ZvDbDimAng*>(model->NewEntity(kEntTypeDimAng, false)); }

    // One dimension of each mode, with values away from the plain case so that a field lost in the
    // record shows: a reflex angle with its text before the arc and an override, and two lines
    // with their text beyond the arc and one extension line hidden. Both are updated so that the
    // derived geometry is settled before anything is saved.
    std::vector<ZvDbDimAng*> Samples()
    {
        ZvDbDimAng* three = annAddDimAng(*model, {0, 0}, {10, 0}, {0, 10}, {-5, -5}, -0.5);
        ZvDbDimAng* lines = annAddDimAng2(*model, {-10, 0}, {10, 0}, {3, 4}, 1.5, {0, -8}, {0, 6});
        three->SetText(u"<> ok");
        lines->SetExtLine2(false);
        three->Update();
        lines->Update();
        return {three, lines};
    }

    // A record of the older layout: four points, the direction byte, the radius, two skipped
    // doubles, the text position, the elevation before version 54, the override.
    EntBytes OldRecord(int32_t version, uint32_t flags, const std::array<CGePoint, 4>& p, uint8_t direction,
                       double radius)
    {
        EntRecordWriter w;
        w.CommonHeader(version, 0.0);
        w.Id(version, standard->id);
        w.U32(flags);
        for (const CGePoint& q : p) {
            w.F64(q.x);
            w.F64(q.y);
        }
        w.U8(direction);
        w.F64(radius);
        // The two skipped doubles hold values unlike any other in the record, so a reader that
        // took one of them for the text position or the elevation would be noticed.
        w.F64(123.0);
        w.F64(456.0);
        w.F64(0.5);
        w.F64(7.5);
        // A zero length stands for an empty override.
        w.U16(0);
        return w.bytes;
    }
};

TEST_F(DimAngFile, TheOlderLayoutOfThreePointsPutsTheArcPointAtMidArc)
{
    // With three points the record holds the centre, the first point, an unused point and the
    // second point. The (99, 99) must have no effect, and the fourth point must come back as
    // definition point 2.
    const std::array<CGePoint, 4> p{{{0, 0}, {10, 0}, {99, 99}, {0, 10}}};
    // The direction byte chooses between the two angles of the same rays: 0 gives the quarter
    // turn, while 1 and 255 both give the remaining three quarters. The stored radius of 5 counts,
    // although the points lie 10 from the centre.
    for (const auto& [direction, sweep] : std::vector<std::pair<uint8_t, double>>{{0, kGeHalfPi}, {1, 3 * kGeHalfPi},
                                                                                  {255, 3 * kGeHalfPi}}) {
        SCOPED_TRACE(int(direction));
        ZvDbDimAng* d = Blank();
        ASSERT_TRUE(EntLoad(*d, OldRecord(52, 0, p, direction, 5.0), 52));
        EXPECT_FALSE(d->TwoLines());
        EXPECT_EQ(d->Elevation(), 7.5);
        EXPECT_NEAR(d->Measurement(), sweep, 1e-12);
        EXPECT_NEAR(d->Radius(), 5.0, 1e-12);
        EXPECT_TRUE(annNear(d->DefPoint(2), {0, 10}));
    }
}

TEST_F(DimAngFile, TheOlderLayoutOfTwoLinesFindsTheirCrossing)
{
    // P1..P4 are definition points 3, 1, 4, 2.
    const std::array<CGePoint, 4> p{{{-10, 0}, {10, 0}, {0, -8}, {0, 6}}};
    ZvDbDimAng* d = Blank();
    ASSERT_TRUE(EntLoad(*d, OldRecord(52, kDimFlagTwoLines, p, 0, 4.0), 52));
    EXPECT_TRUE(d->TwoLines());
    EXPECT_TRUE(annNear(d->DefPoint(1), {10, 0}));
    EXPECT_TRUE(annNear(d->DefPoint(3), {-10, 0}));
    EXPECT_TRUE(annNear(d->Centre(), {0, 0}));
    // The arc point was put at (radius, 0) from the centre: the sector from +x.
    EXPECT_NEAR(d->Radius(), 4.0, 1e-12);
    EXPECT_NEAR(geAngle({0, 0}, d->ArcStart()), 0.0, 1e-12);
    EXPECT_NEAR(d->Measurement(), kGeHalfPi, 1e-12);
    // Every cut of the older record fails, as does a radius that is no number.
    const EntBytes bytes = OldRecord(52, kDimFlagTwoLines, p, 0, 4.0);
    // The loop stops one byte short of the full length, so the complete record isn't among the
    // cuts. A new blank dimension takes each cut, and nothing half read carries over.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(EntLoad(*Blank(), EntBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)), 52)) << n;
    EXPECT_FALSE(EntLoad(*Blank(), OldRecord(52, 0, p, 0, std::numeric_limits<double>::infinity()), 52));
}

TEST_F(DimAngFile, BothModesRoundTripAndEveryCutFails)
{
    for (ZvDbDimAng* d : Samples()) {
        SCOPED_TRACE(d->TwoLines());
        const EntBytes bytes = EntSave(*d);
        ZvDbDimAng* back = Blank();
        ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
        EXPECT_EQ(back->TwoLines(), d->TwoLines());
        EXPECT_EQ(back->DimFlags(), d->DimFlags());
        EXPECT_NEAR(back->Measurement(), d->Measurement(), 1e-12);
        EXPECT_EQ(back->Override(), d->Override());
        // Equal bytes also cover the stored fields that aren't compared one by one above.
        EXPECT_EQ(EntSave(*back), bytes);
        for (size_t n = 0; n < bytes.size(); ++n)
            EXPECT_FALSE(EntLoad(*Blank(), EntBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)),
                                 kZvdVersion))
                << n;
    }
}

TEST_F(DimAngFile, ARecordWithALieInAnyFieldFailsOrReadsBackAsItSaves)
{
    for (ZvDbDimAng* d : Samples()) {
        const EntBytes bytes = EntSave(*d);
        // The four bytes slide along one byte at a time, so they hit every field whatever its
        // alignment. As an integer they read as -1 or the largest unsigned value; over the upper
        // half of a double they make it not a number.
        for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
            SCOPED_TRACE(testing::Message() << d->TwoLines() << " at " << at);
            EntBytes lie = bytes;
            for (size_t i = 0; i < 4; ++i)
                lie[at + i] = 0xFF;
            ZvDbDimAng* read = Blank();
            // Refusing the record is a valid outcome; the checks below apply only to one that was
            // accepted.
            if (!EntLoad(*read, lie, kZvdVersion))
                continue;
            EXPECT_TRUE(std::isfinite(read->Measurement()));
            // The comparison starts from the first save and not from the altered bytes, since the
            // reader may have replaced a value. What it saves after that must stay the same from
            // one round to the next.
            const EntBytes saved = EntSave(*read);
            ZvDbDimAng* again = Blank();
            ASSERT_TRUE(EntLoad(*again, saved, kZvdVersion));
            EXPECT_EQ(EntSave(*again), saved);
        }
    }
}

TEST_F(DimAngFile, UndoAndRedoGiveBackItsIds)
{
    const std::vector<ZvDbDimAng*> dims = Samples();
    ZvDbDimAng* three = dims[0];
    ZvDbDimAng* lines = dims[1];
    struct Step {
        ZvDbDimAng* dim;
        std::function<void()> edit;
    };
    // The steps build on each other: the helper ends with a redo, so each edit stays in place and
    // the next starts from its result. The lambdas hold references to the two local pointers and
    // must not outlive this test.
    const std::vector<Step> steps = {
        {three, [&] { three->SetCenter({1, 2}); }},
        {three, [&] { three->SetCoord(4, 3.0); }},
        {three, [&] { three->SetArcPoint({6, 1}); }},
        {three, [&] { three->SetTextPos(0.25); }},
        {three, [&] { three->PutGrip(4, {0, -20}, 0, 1); }},
        {three, [&] { three->SetExtLine1(false); }},
        {three, [&] { three->Mirror({0, 0}, {1, 0}); }},
        {lines, [&] { lines->SetDefPoint(3, {-10, 2}); }},
        {lines, [&] { lines->SetDefPoint(4, {1, -8}); }},
        {lines, [&] { lines->Rotate({0, 0}, 0.3); }},
        {lines, [&] { lines->SetText(u"A"); }},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        // The last argument asks for an update after undo and redo, so the derived geometry is
        // worked out again from the restored values before the bytes are compared.
        ExpectEditUndoneExactly(*steps[i].dim, steps[i].edit, true);
    }
}

TEST_F(DimAngFile, ADrawingWithAngularDimensionsAndLeadersReopens)
{
    std::vector<ZvDbEntity*> made;
    for (ZvDbDimAng* d : Samples())
        made.push_back(d);
    ZvDbLeader* leader = annAddLeader(*model, {0, 0}, {20, 10}, u"Note\\Pline two", 5.0);
    leader->SetOptionFlags(3);
    leader->SetAlign(2);
    leader->Update();
    made.push_back(leader);
    const EntBytes bytes = ToMemory(drw);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    size_t i = 0;
    // The entities must come back in the order they were made. The bound inside the loop stops
    // before reading past the list if there are too many, and the count after it catches any that
    // are lost.
    for (const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity(), ++i) {
        ASSERT_LT(i, made.size());
        EXPECT_EQ(e->TypeCode(), made[i]->TypeCode());
        EXPECT_EQ(EntSave(*e), EntSave(*made[i]));
    }
    EXPECT_EQ(i, made.size());
    // The drawing is written to disk only when the environment variable names a folder; an
    // ordinary run leaves no file behind.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const fs::path folder = fs::path(corpus) / "annotations";
        fs::create_directories(folder);
        std::ofstream(folder / "angular-and-leaders.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

} // namespace
