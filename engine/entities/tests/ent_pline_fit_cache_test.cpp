// The fitted curve a polyline keeps from Update to its next edit: over random fitted polylines,
// every reader (regeneration, snaps, hit tests, measures, explosion) answers as the curve made
// afresh does, after each kind of edit and after its undo and redo; the file never holds it.
#include "ent_test_support.h"

#include "engine/base/yqlist.h"
#include "engine/database/db_aids.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_regen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace pline_fit_kept {

// The window's steps while it snaps and paints, and the step outside painting.
constexpr double kSteps[] = {0.0, 0.05, 0.01};
// The kinds are drawn by index, so a kind added here enters the random polylines, the "fit kind"
// edit and the outer loop of the first test together.
constexpr int32_t kKinds[] = {kPlineFitSpline, kPlineFitQuad, kPlineFitCubic, kPlineFitLinQuad, kPlineFitBezier,
                              kPlineFitBulge};
// In turn: chosen by the regeneration step, taken from the drawing, and two resolutions of the
// polyline's own.
constexpr int32_t kResolutions[] = {-1, 0, 5, 12};

// States the expectation apart from the class under test. Bezier and bulge are left out, and
// callers add the other condition, at least 3 vertices.
bool KeepsCurveOfKind(int32_t fit)
{
    return fit == kPlineFitSpline || fit == kPlineFitQuad || fit == kPlineFitCubic || fit == kPlineFitLinQuad;
}

// Everything the readers answer, compared exactly.
struct Readings {
    std::vector<CGePoint> regen;
    std::vector<uint32_t> polygons;
    std::vector<double> snaps;
    std::vector<int> hits;
    std::vector<double> measures;
    std::vector<CGePoint> exploded;

    bool operator==(const Readings&) const = default;
};

// Gives sizes only. Two readings that differ in a coordinate but not in a count print the same
// text, and the measures are not printed at all.
std::string Describe(const Readings& r)
{
    return "regen " + std::to_string(r.regen.size()) + " polygons " + std::to_string(r.polygons.size()) + " snaps " +
           std::to_string(r.snaps.size()) + " hits " + std::to_string(r.hits.size()) + " exploded " +
           std::to_string(r.exploded.size());
}

// All randomness comes from one generator with a fixed seed, so a run repeats. An additional draw
// anywhere shifts every later polyline, probe and edit of the same test.
class PlineFitKept : public EntDrawingTest {
public:
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    // Gives 0 to n - 1, so n must be at least 1. Vertex counts meet this: polylines start with 3
    // or more, and the one deletion follows an insertion.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    CGePoint RandomPoint() { return {Uniform(0.0, 10.0), Uniform(0.0, 10.0)}; }

    ZvDbPolyline* RandomPolyline() { return RandomPolyline(kKinds[Pick(std::size(kKinds))]); }

    ZvDbPolyline* RandomPolyline(int32_t fit)
    {
        ZvDbPolyline* p = entAddPolyline(*model, fit, false, nullptr);
        // 3 to 12 vertices, so the count never stops a fitted kind from keeping its curve.
        const int n = 3 + Pick(10);
        for (int i = 0; i < n; ++i) {
            // The linear-quadratic kind's corners are its vertices of value 0.
            const double value = fit == kPlineFitLinQuad ? double(Pick(2)) : fit == kPlineFitBulge ? Uniform(-1, 1) : 0.0;
            p->AddVertex(RandomPoint(), value, 0.0, 0.0);
        }
        p->SetClosed(Pick(2) == 1);
        if (fit == kPlineFitSpline && Pick(2) == 1) {
            p->SetHasStartAngle(true);
            p->SetStartAngle(Uniform(-3.0, 3.0));
        }
        // Stored before EndConstruction, after which the curve is already kept, so that curve is
        // made with the final resolution, closure and start angle.
        p->StoreCurveResolution(kResolutions[Pick(std::size(kResolutions))]);
        p->EndConstruction();
        Forget();
        return p;
    }

    void ReadRegen(ZvDbPolyline& p, Readings& r)
    {
        // The buffer belongs to the fixture and is allocated at the first reading, then reused for
        // every step and polyline of the test.
        if (!buffer.IsAllocated())
            buffer.Alloc();
        for (const double step : kSteps) {
            // Starts each step with an empty buffer. The points of the step before have been
            // copied into the readings by then.
            buffer.Reset();
            {
                // The item list ends with this block, before the buffer is read; only what Regen
                // left in the buffer is compared.
                CYqList items;
                p.Regen(items, nullptr, CRegenContext{&buffer, step});
            }
            r.regen.insert(r.regen.end(), buffer.points.get(), buffer.points.get() + buffer.pointCount);
            // The counts per polygon tell apart two results with the same points divided
            // differently.
            r.polygons.insert(r.polygons.end(), buffer.polygonCounts.get(),
                              buffer.polygonCounts.get() + buffer.polygonCount);
        }
    }

    void ReadSnapsAndHits(ZvDbPolyline& p, Readings& r, const std::vector<CGePoint>& probes)
    {
        // Each probe at a step of its own: every step and every probe is read once.
        for (size_t k = 0; k < probes.size(); ++k) {
            // With three probes the steps are 0.0, 0.05 and 0.01 in turn; a fourth probe would
            // start again at 0.0.
            const double step = kSteps[k % std::size(kSteps)];
            const CGePoint& at = probes[k];
            ZvSnapQuery query;
            query.modes = kOsnapEndpoint | kOsnapNearest | kOsnapPerpend;
            query.point = at;
            query.hasBase = true;
            // The base is the probe with its coordinates swapped, (2, 7) for (7, 2), which gives
            // the perpendicular snap a point elsewhere without another random draw.
            query.base = {at.y, at.x};
            query.aperture = 2.0;
            query.step = step;
            // A found snap adds four numbers and a miss adds none, so a snap found by only one of
            // the two readings shows as a different length.
            if (p.Osnap(query))
                r.snaps.insert(r.snaps.end(), {double(query.resultMode), query.resultPoint.x,
                                               query.resultPoint.y, query.resultDistance});
            const CGeRect box{at.x - 0.3, at.y - 0.3, at.x + 0.3, at.y + 0.3};
            r.hits.push_back(p.HitRect(box, true, false, step) ? 1 : 0);
            r.hits.push_back(p.HitRect(box, true, true, step) ? 1 : 0);
            r.hits.push_back(p.ContainsPoint(at, step));
            // Set to zero because the value is recorded below even when SignedDistance returns
            // false.
            double signedDistance = 0.0;
            r.hits.push_back(p.SignedDistance(at, signedDistance) ? 1 : 0);
            r.measures.push_back(signedDistance);
        }
    }

    void ReadExplosion(ZvDbPolyline& p, Readings& r)
    {
        // Explosion adds entities and the loop below removes them. Neither may enter the undo
        // history, since the caller's next Undo has to take back its own edit.
        DbUndoOff undoOff(drw);
        int32_t count = 0;
        ZvDbEntity* first = nullptr;
        // A refused explosion leaves the list empty, which the other reading must then match.
        if (!p.Explode(&count, &first))
            return;
        std::vector<ZvDbEntity*> pieces;
        // The pieces follow one another in the entity list from the first on; the count stops the
        // walk before entities that are not pieces.
        for (ZvDbEntity* e = first; e && int32_t(pieces.size()) < count; e = e->NextEntity())
            pieces.push_back(e);
        // A second pass, because removing an entity while walking the list would cut the way to
        // the next one.
        for (ZvDbEntity* e : pieces) {
            if (const auto* piece = dynamic_cast<const ZvDbPolyline*>(e))
                for (int32_t i = 0; i < piece->VertexCount(); ++i)
                    r.exploded.push_back(piece->Vertex(i)->point);
            // Each piece goes, polyline or not, so that the second reading meets the same model as
            // the first.
            model->RemoveEntity(*e);
        }
    }

    Readings Read(ZvDbPolyline& p, const std::vector<CGePoint>& probes)
    {
        Readings r;
        ReadRegen(p, r);
        ReadSnapsAndHits(p, r, probes);
        ReadExplosion(p, r);
        r.measures.insert(r.measures.end(), {p.Length(), p.Area()});
        return r;
    }

    // The readers with the curve kept by Update, then with it made afresh.
    void ExpectKeptReadsAsFresh(ZvDbPolyline& p, const std::string& what)
    {
        SCOPED_TRACE(what);
        std::vector<CGePoint> probes;
        // One probe for each step, drawn once before both readings; probes drawn inside Read would
        // make the two differ by themselves.
        for (size_t i = 0; i < std::size(kSteps); ++i)
            probes.push_back(RandomPoint());
        EXPECT_EQ(p.KeepsFitCurve(), KeepsCurveOfKind(p.Fit()) && p.VertexCount() >= 3);
        const Readings kept = Read(p, probes);
        // Must come after the first reading: from here on the readers have no kept curve to answer
        // from.
        p.DropFitCurve();
        const Readings fresh = Read(p, probes);
        EXPECT_TRUE(kept == fresh) << Describe(kept) << " against " << Describe(fresh);
        // Keeps the curve again for the next step. Without it the caller's check that an edit
        // drops the curve would hold for nothing.
        p.Update();
    }

protected:
    std::mt19937 rng{20261215};
    CRegenBuffer buffer;
};

// The edit gets the fixture for its random numbers; the name only labels failures.
struct KeptEdit {
    const char* name;
    std::function<void(PlineFitKept&, ZvDbPolyline&)> apply;
};

TEST_F(PlineFitKept, EveryReaderAnswersAsTheFreshCurveAfterEachEditAndItsUndoAndRedo)
{
    // The edits build on each other: each one is redone at the end of its round and stays for the
    // next.
    const std::vector<KeptEdit> edits{
        {"vertex setter",
         [](PlineFitKept& t, ZvDbPolyline& p) {
             ZvVertex& v = *p.Vertex(t.Pick(p.VertexCount()));
             ZvVertex::SetPoint(p, v, t.RandomPoint(), v.GetIndex());
         }},
        {"vertex value",
         [](PlineFitKept& t, ZvDbPolyline& p) {
             ZvVertex& v = *p.Vertex(t.Pick(p.VertexCount()));
             // Switches between 0 and 0.5, so the value changes whatever it was. In the
             // linear-quadratic kind this turns a corner into a curve point or back.
             ZvVertex::SetBulge(p, v, v.GetIndex(), v.value == 0.0 ? 0.5 : 0.0);
         }},
        {"grip", [](PlineFitKept& t, ZvDbPolyline& p) { p.PutGrip(t.Pick(p.VertexCount()), t.RandomPoint(), 0.0, 1); }},
        {"move", [](PlineFitKept& t, ZvDbPolyline& p) { p.Move({t.Uniform(-3, 3), t.Uniform(-3, 3)}); }},
        {"scale", [](PlineFitKept& t, ZvDbPolyline& p) { p.Scale(t.RandomPoint(), t.Uniform(0.5, 2), -t.Uniform(0.5, 2)); }},
        {"rotate", [](PlineFitKept& t, ZvDbPolyline& p) { p.Rotate(t.RandomPoint(), t.Uniform(0.1, 3)); }},
        {"mirror", [](PlineFitKept& t, ZvDbPolyline& p) { p.Mirror(t.RandomPoint(), t.RandomPoint()); }},
        {"fit kind",
         [](PlineFitKept& t, ZvDbPolyline& p) {
             // Another kind than its own, so that the step has something to undo.
             const int32_t to = kKinds[(std::find(std::begin(kKinds), std::end(kKinds), p.Fit()) - std::begin(kKinds) +
                                        1 + t.Pick(std::size(kKinds) - 1)) %
                                       std::size(kKinds)];
             // The offset is 1 to 5 among 6 kinds, so it never returns to the same one: quadratic
             // at index 1 with a draw of 4 gives 6, which wraps to 0, the spline.
             p.ChangeValuesStep([&] { p.SetFit(to); });
         }},
        {"closure", [](PlineFitKept&, ZvDbPolyline& p) { p.ChangeValuesStep([&] { p.SetClosed(!p.IsPlineClosed()); }); }},
        {"tangent",
         [](PlineFitKept& t, ZvDbPolyline& p) {
             const double angle = t.Uniform(-3, 3);
             p.ChangeValuesStep([&] {
                 // The kind has changed by now, so the angle may fall on a kind other than the
                 // spline; the readers must agree there too.
                 p.SetHasStartAngle(true);
                 p.SetStartAngle(angle);
             });
         }},
        {"inserted vertex",
         [](PlineFitKept& t, ZvDbPolyline& p) { p.InsertVertex(p.Vertex(t.Pick(p.VertexCount())), t.RandomPoint(), 0, 0, 0); }},
        {"deleted vertex",
         [](PlineFitKept& t, ZvDbPolyline& p) { p.DeleteVertex(p.Vertex(t.Pick(p.VertexCount()))); }},
    };
    // One polyline of each kind: the edits that change the kind reach the others from each.
    for (const int32_t fit : kKinds) {
        ZvDbPolyline* p = RandomPolyline(fit);
        ExpectKeptReadsAsFresh(*p, "made, fit " + std::to_string(fit));
        for (const KeptEdit& edit : edits) {
            // Names the kind the polyline was made with, which after the "fit kind" edit is no
            // longer its present one.
            const std::string what = std::string(edit.name) + ", fit " + std::to_string(fit);
            // The group makes one Undo take back all that the edit recorded.
            drw.UndoManager().BeginGroup();
            edit.apply(*this, *p);
            drw.UndoManager().EndGroup();
            // Until its Update the polyline reads its vertices as they are now.
            EXPECT_FALSE(p->KeepsFitCurve()) << what;
            p->Update();
            ExpectKeptReadsAsFresh(*p, what);
            // No Update is called after Undo or Redo: the check that follows expects the curve to
            // be kept already.
            ASSERT_TRUE(drw.UndoManager().Undo(*model)) << what;
            ExpectKeptReadsAsFresh(*p, what + ", undone");
            ASSERT_TRUE(drw.UndoManager().Redo(*model)) << what;
            ExpectKeptReadsAsFresh(*p, what + ", redone");
        }
    }
}

TEST_F(PlineFitKept, AnEditPastTheSettersAndARestoredSnapshotAreReadAsTheyAre)
{
    ZvDbPolyline* p = entAddPolyline(*model, kPlineFitSpline, false, nullptr);
    for (const CGePoint& at : {CGePoint{0, 0}, {3, 4}, {6, 0}, {9, 4}})
        p->AddVertex(at, 0.0, 0.0, 0.0);
    p->EndConstruction();
    ASSERT_TRUE(p->KeepsFitCurve());
    // Taken while the curve is kept, so the restore below also shows what becomes of that curve.
    std::vector<uint8_t> shot(static_cast<size_t>(p->GetSnapshotSize()));
    ASSERT_TRUE(p->SaveSnapshot(shot));
    std::vector<CGePoint> before;
    p->GenerateCurve(before, {});

    // A host's direct write through the vertex leaves the kept curve, but not for the readers.
    p->Vertex(2)->point.y = 7.0;
    std::vector<CGePoint> kept;
    std::vector<CGePoint> fresh;
    p->GenerateCurve(kept, {});
    p->GenerateFreshCurve(fresh, {});
    EXPECT_EQ(kept, fresh);
    // Shows that the write really changed the curve; otherwise the equality above would prove
    // little.
    EXPECT_NE(kept, before);

    // So does a change of the resolution the curve was made with.
    p->Update();
    const int32_t drawingResolution = drw.settings.splineResolution;
    for (const int32_t resolution : {7, 0, -1}) {
        p->StoreCurveResolution(resolution);
        // Both numbers change in each round, 7 with 16, 0 with 9 and -1 with 8, and no Update
        // comes between, so GenerateCurve itself has to notice.
        drw.settings.splineResolution = 9 + resolution;
        p->GenerateCurve(kept, {});
        p->GenerateFreshCurve(fresh, {});
        EXPECT_EQ(kept, fresh) << resolution;
    }
    // Put back before the snapshot is compared, because the curve in before was made under this
    // setting.
    drw.settings.splineResolution = drawingResolution;

    ASSERT_TRUE(p->RestoreSnapshot(shot));
    // The curve kept so far came from the moved vertex, so the restore has to drop it.
    EXPECT_FALSE(p->KeepsFitCurve());
    p->GenerateCurve(kept, {});
    EXPECT_EQ(kept, before);
}

TEST_F(PlineFitKept, PolylinesWithoutAFittedCurveKeepNothingBesideThem)
{
    // Four vertices each, enough for a fitted kind, so only the kind can be why nothing is kept.
    ZvDbPolyline* bulge = entAddPolyline(*model, kPlineFitBulge, false, nullptr);
    ZvDbPolyline* bezier = entAddPolyline(*model, kPlineFitBezier, false, nullptr);
    for (ZvDbPolyline* p : {bulge, bezier}) {
        for (const CGePoint& at : {CGePoint{0, 0}, {3, 4}, {6, 0}, {9, 4}})
            p->AddVertex(at, 0.5, 0.0, 0.0);
        p->EndConstruction();
        EXPECT_FALSE(p->KeepsFitCurve());
    }
}

TEST_F(PlineFitKept, DrawingsOfKeptCurvesSaveLoadAndSaveTheSameBytes)
{
    std::vector<ZvDbPolyline*> made;
    for (int i = 0; i < 20; ++i)
        made.push_back(RandomPolyline());
    const EntBytes bytes = EntDrawingFile(drw);
    // The kept curves are nothing the file holds.
    for (ZvDbPolyline* p : made)
        p->DropFitCurve();
    EXPECT_EQ(EntDrawingFile(drw), bytes);

    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    std::vector<const ZvDbPolyline*> read;
    for (const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        if (const auto* p = dynamic_cast<const ZvDbPolyline*>(e))
            read.push_back(p);
    // Checked first because the loop pairs both lists by index, which relies on the file keeping
    // the entity order.
    ASSERT_EQ(read.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        // The reader's Update keeps the curve again.
        EXPECT_EQ(read[i]->KeepsFitCurve(), KeepsCurveOfKind(made[i]->Fit()) && made[i]->VertexCount() >= 3) << i;
        // One side has its curve dropped and the other kept, and their bytes must still agree.
        EXPECT_EQ(EntSave(*read[i]), EntSave(*made[i])) << i;
    }
    // A new drawing's header reads back with one default of its own; from then on the bytes stay.
    const EntBytes again = EntDrawingFile(back);
    ZvDbDrawing third;
    ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
    EXPECT_EQ(EntDrawingFile(third), again);
}

TEST_F(PlineFitKept, ACopyKeepsTheCurveOfItsSource)
{
    ZvDbPolyline* p = entAddPolyline(*model, kPlineFitCubic, true, nullptr);
    for (const CGePoint& at : {CGePoint{0, 0}, {3, 4}, {6, 0}, {9, 4}})
        p->AddVertex(at, 0.0, 0.0, 0.0);
    p->EndConstruction();
    auto* copy = static_cast<ZvDbPolyline*>(p->Clone(*model));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->KeepsFitCurve());
    std::vector<CGePoint> kept;
    std::vector<CGePoint> fresh;
    copy->GenerateCurve(kept, {});
    copy->GenerateFreshCurve(fresh, {});
    EXPECT_EQ(kept, fresh);
    // Only the copy is edited, so its curve goes while the source's must stay.
    copy->Move({1, 1});
    EXPECT_FALSE(copy->KeepsFitCurve());
    EXPECT_TRUE(p->KeepsFitCurve());
}

} // namespace pline_fit_kept
