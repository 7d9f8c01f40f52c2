// The road-plan family through the interface: a plan built, curved and walked by its vertex
// handles, its vertex properties read (never written), points at stations and stations of points,
// edits undone, and handles of other kinds refused without touching the error code.
#include "api_block_support.h"

#include "engine/annotations/ann_rplan.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Builds plans and reads them back through the exports alone, so a test compares what a host would
// see. Tests take a Walk before an edit and another after it or after its undo.
class ApiRPlanTest : public ApiBlockTest {
protected:
    // A laid-out plan of the model space through the exports.
    ZVHANDLE RPlan(const std::vector<CGePoint>& points)
    {
        ZVHANDLE h = 0;
        // Adding the plan, adding its vertices and the update share one Step call. An empty point
        // list leaves a plan without vertices.
        Step([&] {
            h = zvBlockAddRPlan(hModel);
            for (const CGePoint& p : points)
                zvRPlanAddVer(h, p.x, p.y);
            zvEntUpdate(h);
        });
        return h;
    }
    // A deleted vertex or a handle of another kind reads 0 for X, so a zero coordinate alone does
    // not prove that the handle is live.
    static CGePoint At(ZVHANDLE hVer)
    {
        return {zvPropGetFloat(hVer, CAD_PROP_RPVER_X), zvPropGetFloat(hVer, CAD_PROP_RPVER_Y)};
    }
    // Follows the next-vertex handles until one is 0. A refused plan handle has no first vertex
    // either, so an empty result means an empty plan or a bad handle.
    std::vector<CGePoint> Walk(ZVHANDLE h)
    {
        std::vector<CGePoint> out;
        for (ZVHANDLE v = zvRPlanGetFirstVer(h); v; v = zvRPlanGetNextVer(h, v))
            out.push_back(At(v));
        return out;
    }
};

// A left turn of 45 degrees at (100, 0).
const std::vector<CGePoint> kRPlanCorner{{0, 0}, {100, 0}, {200, 100}};

TEST_F(ApiRPlanTest, APlanIsBuiltCurvedAndWalkedBothWays)
{
    const ZVHANDLE h = RPlan(kRPlanCorner);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(Walk(h), kRPlanCorner);
    std::vector<CGePoint> back;
    for (ZVHANDLE v = zvRPlanGetLastVer(h); v; v = zvRPlanGetPrevVer(h, v))
        back.push_back(At(v));
    EXPECT_EQ(back, (std::vector<CGePoint>{kRPlanCorner.rbegin(), kRPlanCorner.rend()}));

    // Handles are taken once: every way to a vertex gives the same one.
    const ZVHANDLE corner = zvRPlanGetVer(h, 1);
    EXPECT_EQ(corner, zvRPlanGetNextVer(h, zvRPlanGetFirstVer(h)));
    EXPECT_EQ(corner, zvRPlanGetPrevVer(h, zvRPlanGetLastVer(h)));
    // The plan has the indices 0 to 2, so 3 is the first one past the end.
    for (const int32_t index : {-1, 3, 1000})
        EXPECT_EQ(zvRPlanGetVer(h, index), 0u) << index;

    struct CurveCase {
        const char* name;
        int32_t index;
        double r, l1, l2;
        int32_t taken;
    };
    // Order matters: the circular curve comes last and must replace the one with transitions,
    // because the checks after the loop read its values. The refused radius of 1000 would need a
    // tangent of 1000 tan(22.5 degrees), about 414, on a first straight of 100.
    const std::vector<CurveCase> curves{
        {"first vertex", 0, 100, 0, 0, 0},
        {"last vertex", 2, 100, 0, 0, 0},
        {"negative radius", 1, -5, 0, 0, 0},
        {"not finite", 1, NAN, 0, 0, 0},
        {"tangent longer than the straight", 1, 1000, 0, 0, 0},
        {"with transitions", 1, 100, 20, 30, 1},
        {"circular", 1, 100, 0, 0, 1},
    };
    for (const CurveCase& c : curves)
        EXPECT_EQ(zvRPlanSetCurve(zvRPlanGetVer(h, c.index), c.r, c.l1, c.l2), c.taken) << c.name;

    // The last accepted curve: radius 100 over a 45-degree turn, tangents R tan(22.5 degrees).
    const double tangent = 100.0 * std::tan(std::numbers::pi / 8.0);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(corner, CAD_PROP_RPVER_R), 100.0);
    // 100 times tan(22.5 degrees) is about 41.42, which fits into both straights, 100 and 141.42
    // long.
    EXPECT_NEAR(zvPropGetFloat(corner, CAD_PROP_RPVER_T1), tangent, 1e-9);
    EXPECT_NEAR(zvPropGetFloat(corner, CAD_PROP_RPVER_T2), tangent, 1e-9);
    // Arc length is radius times turn in radians: 100 times pi / 4, about 78.54.
    EXPECT_NEAR(zvPropGetFloat(corner, CAD_PROP_RPVER_ARCLEN), 100.0 * std::numbers::pi / 4.0, 1e-9);
    // The accepted case before this one set a first transition of 20; zero shows that the circular
    // curve replaced it.
    EXPECT_DOUBLE_EQ(zvPropGetFloat(corner, CAD_PROP_RPVER_L1), 0.0);
    EXPECT_EQ(Walk(h), kRPlanCorner) << "a curve moves no vertex";
}

TEST_F(ApiRPlanTest, VertexPropertiesAreReadOnlyAndNeedALiveVertex)
{
    const ZVHANDLE h = RPlan(kRPlanCorner);
    const ZVHANDLE corner = zvRPlanGetVer(h, 1);
    ASSERT_EQ(zvRPlanSetCurve(corner, 100, 0, 0), 1);
    ZvRPlanRec* rec = annAsRPlan(Ent(h))->GetVertexAt(1);
    // The vertex handle resolves to the plan's own record, not to a copy, so the tangents read
    // from the record can serve as expected values.
    ASSERT_EQ(apiHandleGet<ZvRPlanRec>(corner), rec);

    struct PropCase {
        int32_t id;
        double expected;
    };
    const std::vector<PropCase> props{
        {CAD_PROP_RPVER_X, 100.0},
        {CAD_PROP_RPVER_Y, 0.0},
        {CAD_PROP_RPVER_R, 100.0},
        {CAD_PROP_RPVER_L2, 0.0},
        {CAD_PROP_RPVER_T1, rec->T1()},
        {CAD_PROP_RPVER_T2, rec->T2()},
    };
    for (const PropCase& c : props) {
        EXPECT_DOUBLE_EQ(zvPropGetFloat(corner, c.id), c.expected) << c.id;
        // None of the expected values is 7, so a write that got through despite the 0 result would
        // show in the second read.
        EXPECT_EQ(zvPropPutFloat(corner, c.id, 7.0), 0) << c.id;
        EXPECT_DOUBLE_EQ(zvPropGetFloat(corner, c.id), c.expected) << c.id;
    }
    EXPECT_EQ(zvPropPutInt(corner, CAD_PROP_RPVER_X, 7), 0);

    // Only vertex handles answer the vertex range; a vertex handle reads nothing of the
    // polyline-vertex or entity ranges.
    EXPECT_DOUBLE_EQ(zvPropGetFloat(h, CAD_PROP_RPVER_X), 0.0);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(corner, 10001), 0.0);
    EXPECT_EQ(zvPropGetInt(corner, CAD_PROP_RPLAN_NVERS), 0);

    // A deleted vertex's handle answers nothing.
    ASSERT_EQ(zvRPlanDeleteVer(h, corner), 1);
    // X was 100 while the vertex lived, so 0 here comes from the dead handle and not from the
    // coordinate.
    EXPECT_DOUBLE_EQ(zvPropGetFloat(corner, CAD_PROP_RPVER_X), 0.0);
    EXPECT_EQ(zvRPlanSetPos(corner, 5, 5), 0);
    EXPECT_EQ(zvRPlanSetCurve(corner, 10, 0, 0), 0);
}

TEST_F(ApiRPlanTest, PointsAtStationsAndStationsOfPoints)
{
    const ZVHANDLE h = RPlan(kRPlanCorner);
    ASSERT_EQ(zvRPlanSetCurve(zvRPlanGetVer(h, 1), 100, 0, 0), 1);
    const double tangent = 100.0 * std::tan(std::numbers::pi / 8.0);
    const double arc = 100.0 * std::numbers::pi / 4.0;
    // The plan runs along the first straight up to the curve, the arc, and the second straight
    // after the curve: 58.58 + 78.54 + 100.00, about 237.12. Each straight loses one tangent of
    // 41.42 to the curve.
    const double total = (100.0 - tangent) + arc + (std::hypot(100.0, 100.0) - tangent);

    // A NAN coordinate in a found case means that the point is not compared, only the direction in
    // radians and the element. The element is 0 on a straight and 1 on the arc.
    struct StationCase {
        double station;
        int32_t found;
        CGePoint point;
        double angle;
        int32_t element;
    };
    const double d = std::numbers::pi / 4.0;
    // The arc starts at station 58.58, so its middle lies at 58.58 + 39.27, about 97.85, where
    // half of the 45-degree turn is done. Both ends of the plan, 0 and the full length, still
    // count as on it, while stations before, beyond or not finite are refused.
    const std::vector<StationCase> stations{
        {0.0, 1, {0, 0}, 0.0, 0},
        {50.0, 1, {50, 0}, 0.0, 0},
        {100.0 - tangent + arc / 2, 1, {NAN, NAN}, d / 2, 1},
        {total, 1, {200, 100}, d, 0},
        {-1.0, 0, {}, 0, 0},
        {total + 10.0, 0, {}, 0, 0},
        {NAN, 0, {}, 0, 0},
    };
    for (const StationCase& c : stations) {
        SCOPED_TRACE(c.station);
        // The start values are none of the expected results, so an output that was not written
        // shows up.
        double x = -1, y = -1, angle = -1;
        int32_t element = -7;
        ASSERT_EQ(zvRPlanGetPoint(h, c.station, &x, &y, &angle, &element), c.found);
        if (!c.found) {
            EXPECT_EQ(element, -7) << "outputs stay untouched";
            continue;
        }
        if (!std::isnan(c.point.x)) {
            EXPECT_NEAR(x, c.point.x, 1e-6);
            EXPECT_NEAR(y, c.point.y, 1e-6);
        }
        EXPECT_NEAR(angle, c.angle, 1e-6);
        EXPECT_EQ(element, c.element);
    }
    EXPECT_EQ(zvRPlanGetPoint(h, 50.0, nullptr, nullptr, nullptr, nullptr), 1) << "every output may be null";

    double fx = 0, fy = 0, station = 0, offset = 0;
    // The first straight runs along the X axis, so (50, 5) has its foot at (50, 0), station 50.
    // The point lies to the left of the running direction and its offset is positive.
    ASSERT_EQ(zvRPlanGetDist(h, 50, 5, &fx, &fy, &station, &offset), 1);
    EXPECT_NEAR(fx, 50.0, 1e-6);
    EXPECT_NEAR(fy, 0.0, 1e-6);
    EXPECT_NEAR(station, 50.0, 1e-6);
    EXPECT_NEAR(offset, 5.0, 1e-6);
    EXPECT_EQ(zvRPlanGetDist(h, 50, 5, nullptr, nullptr, nullptr, nullptr), 1);

    // A plan without vertices has neither.
    const ZVHANDLE empty = RPlan({});
    EXPECT_EQ(zvRPlanGetPoint(empty, 0.0, &fx, &fy, nullptr, nullptr), 0);
    EXPECT_EQ(zvRPlanGetDist(empty, 0, 0, &fx, &fy, &station, &offset), 0);
}

TEST_F(ApiRPlanTest, EditsAreUndoneAndInvalidMovesRefused)
{
    // The plan turns 45 degrees left at vertex 1 and 45 degrees right at vertex 2. With radius 100
    // each curve takes 41.42 of the middle straight, and the two together, 82.84, fit into its
    // 141.42.
    const ZVHANDLE h = RPlan({{0, 0}, {100, 0}, {200, 100}, {300, 100}});
    Step([&] {
        ASSERT_EQ(zvRPlanSetCurve(zvRPlanGetVer(h, 1), 100, 0, 0), 1);
        ASSERT_EQ(zvRPlanSetCurve(zvRPlanGetVer(h, 2), 100, 0, 0), 1);
    });
    // Taken after the curves are set; every undo below has to lead back to this state.
    const std::vector<CGePoint> laid = Walk(h);

    struct MoveCase {
        int32_t index;
        CGePoint to;
        int32_t kept;
    };
    // Moving vertex 2 to (130, 30) leaves 42.43 between the curves, but their tangents need 41.42
    // + 20.00. Moving vertex 1 to (20, 0) leaves a first straight of 20 for a tangent of about
    // 25.9. The last move only lengthens the final straight.
    const std::vector<MoveCase> moves{
        {2, {130, 30}, 0}, // the two curves' tangents would overlap
        {1, {20, 0}, 0},   // the first straight shorter than the tangent
        {3, {400, 100}, 1},
    };
    for (const MoveCase& c : moves) {
        const ZVHANDLE v = zvRPlanGetVer(h, c.index);
        const CGePoint was = At(v);
        Step([&] { EXPECT_EQ(zvRPlanSetPos(v, c.to.x, c.to.y), c.kept) << c.index; });
        EXPECT_EQ(At(v), c.kept ? c.to : was) << c.index;
    }
    // The accepted move stands last in the table, so a single undo reaches it.
    ASSERT_EQ(zvDrwUndo(hDrw, 0), 1);
    EXPECT_EQ(Walk(h), laid) << "the kept move is undone";

    // The edits are stored as functions so that they look up their vertex handles when they run,
    // on the plan that the previous undo restored, and not while the table is built.
    struct EditCase {
        const char* name;
        std::function<int32_t()> edit;
        std::vector<CGePoint> after;
    };
    // A vertex handle of 0 passed to the delete call means all vertices of the plan.
    const std::vector<EditCase> edits{
        {"delete a vertex", [&] { return zvRPlanDeleteVer(h, zvRPlanGetVer(h, 3)); }, {laid.begin(), laid.end() - 1}},
        {"delete every vertex", [&] { return zvRPlanDeleteVer(h, 0); }, {}},
        {"add a vertex", [&] { return zvRPlanAddVer(h, 400, 0) ? 1 : 0; }, {laid[0], laid[1], laid[2], laid[3], {400, 0}}},
    };
    for (const EditCase& c : edits) {
        SCOPED_TRACE(c.name);
        // Each edit runs in its own Step, so one undo must bring back everything it removed, even
        // all four vertices at once.
        Step([&] { EXPECT_EQ(c.edit(), 1); });
        EXPECT_EQ(Walk(h), c.after);
        ASSERT_EQ(zvDrwUndo(hDrw, 0), 1);
        EXPECT_EQ(Walk(h), laid);
        // Walk compares positions only and would not notice a lost curve, so the radius is read as
        // well, through a handle taken anew after the undo.
        EXPECT_DOUBLE_EQ(zvPropGetFloat(zvRPlanGetVer(h, 1), CAD_PROP_RPVER_R), 100.0) << "curves come back";
    }

    // The only vertex is never deleted alone.
    const ZVHANDLE single = RPlan({{5, 5}});
    // Naming the last remaining vertex is refused, whereas the handle 0 may empty a plan, as the
    // edits above show.
    EXPECT_EQ(zvRPlanDeleteVer(single, zvRPlanGetFirstVer(single)), 0);
    EXPECT_EQ(Walk(single), (std::vector<CGePoint>{{5, 5}}));
}

TEST_F(ApiRPlanTest, HandlesOfOtherKindsAndPlansAreRefusedAndLeaveTheCode)
{
    const ZVHANDLE plan = RPlan(kRPlanCorner);
    const ZVHANDLE other = RPlan({{0, 0}, {10, 10}, {20, 0}});
    // A live vertex, but of the other plan: calls that take a plan and a vertex must check that
    // the two belong together.
    const ZVHANDLE foreign = zvRPlanGetVer(other, 1);
    const ZVHANDLE line = zvBlockAddLine(hModel, 0, 0, 1, 1);
    const ZVHANDLE plineVertex = zvPlineAddVer(0, 0, 3, 4);
    ASSERT_NE(foreign, 0u);
    ASSERT_NE(line, 0u);
    ASSERT_NE(plineVertex, 0u);
    const ZVHANDLE own = zvRPlanGetVer(plan, 1);
    const std::vector<CGePoint> before = Walk(plan);

    // Plan arguments: no handle, a line, a layer, a vertex, a polyline vertex, a stale number.
    const std::vector<ZVHANDLE> notPlans{0, line, hLayer, own, plineVertex, 0x7fffff00u};
    // Vertex arguments: the plan itself, a line, a polyline vertex, another plan's vertex.
    const std::vector<ZVHANDLE> notVertices{0, plan, line, plineVertex, foreign};

    // A line cannot be added to a layer, and this refusal sets the error code to 1. The calls
    // below must leave that value standing, so a code that was reset or replaced would show at the
    // end.
    ASSERT_EQ(zvBlockAddLine(hLayer, 0, 0, 1, 1), 0u);
    ASSERT_EQ(zvGetErrorCode(), 1);
    double x = 0, y = 0, a = 0, s = 0;
    int32_t e = 0;
    // Where a vertex is passed too, it is a live one of the real plan, so the refusal must come
    // from the plan argument.
    for (const ZVHANDLE bad : notPlans) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(zvRPlanAddVer(bad, 1, 1), 0u);
        EXPECT_EQ(zvRPlanDeleteVer(bad, 0), 0);
        EXPECT_EQ(zvRPlanGetFirstVer(bad), 0u);
        EXPECT_EQ(zvRPlanGetLastVer(bad), 0u);
        EXPECT_EQ(zvRPlanGetNextVer(bad, own), 0u);
        EXPECT_EQ(zvRPlanGetPrevVer(bad, own), 0u);
        EXPECT_EQ(zvRPlanGetVer(bad, 0), 0u);
        EXPECT_EQ(zvRPlanGetPoint(bad, 1.0, &x, &y, &a, &e), 0);
        EXPECT_EQ(zvRPlanGetDist(bad, 1, 1, &x, &y, &s, &a), 0);
    }
    for (const ZVHANDLE bad : notVertices) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(zvRPlanGetNextVer(plan, bad), 0u);
        EXPECT_EQ(zvRPlanGetPrevVer(plan, bad), 0u);
        // Zero is left out here because deleting with it would empty the plan, and the remaining
        // handles could no longer be tested against it.
        if (bad == 0)
            continue;
        EXPECT_EQ(zvRPlanDeleteVer(plan, bad), 0);
        if (bad == foreign)
            continue; // a vertex of any plan reads and edits alone
        // These three calls take no plan argument, so what refuses them is the kind of the handle
        // alone.
        EXPECT_DOUBLE_EQ(zvPropGetFloat(bad, CAD_PROP_RPVER_X), 0.0);
        EXPECT_EQ(zvRPlanSetCurve(bad, 10, 0, 0), 0);
        EXPECT_EQ(zvRPlanSetPos(bad, 1, 1), 0);
    }
    EXPECT_EQ(zvGetErrorCode(), 1) << "no road-plan export touches the error code";
    EXPECT_EQ(Walk(plan), before);
    EXPECT_EQ(Walk(other).size(), 3u) << "the other plan keeps its vertices";
    // Emptying the plan comes last, after the comparison with its earlier vertices.
    EXPECT_EQ(zvRPlanDeleteVer(plan, 0), 1);
    EXPECT_TRUE(Walk(plan).empty());
    EXPECT_EQ(zvRPlanGetFirstVer(plan), 0u);
}

} // namespace
