// The polyline family through the interface: the handle checks of every export (no error code
// touched), vertices added by direction, the walks, the searches, the point test, the rounding
// arcs, and the changes of the vertex list with what one undo gives back.
#include "api_block_support.h"

#include "engine/entities/ent_pline.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<CGePoint>;

class ApiPlineTest : public ApiBlockTest {
protected:
    // A polyline of the model space made from scratch vertices, reported.
    ZVHANDLE Pline(const Points& points, bool closed, int32_t fit = CAD_PLFIT_NONE)
    {
        for (const CGePoint& p : points)
            zvPlineAddVer(0, 0, p.x, p.y);
        return zvBlockAddPolyline(hModel, fit, closed ? 1 : 0, 0);
    }
    ZvDbPolyline& P(ZVHANDLE h) { return *Ent<ZvDbPolyline>(h); }
    static Points PointsOf(const ZvDbPolyline& pline)
    {
        Points out;
        for (int32_t i = 0; i < pline.VertexCount(); ++i)
            out.push_back(pline.Vertex(i)->point);
        return out;
    }
    // The point of a vertex handle.
    static CGePoint At(ZVHANDLE hVer)
    {
        const ZvVertex* v = apiHandleGet<ZvVertex>(hVer);
        return v ? v->point : CGePoint{NAN, NAN};
    }
    // A failed block check leaves code 1 behind, which the polyline family must not touch.
    void SetCodeOne()
    {
        ASSERT_EQ(zvBlockAddLine(hLayer, 0, 0, 1, 1), 0u);
        ASSERT_EQ(zvGetErrorCode(), 1);
    }
    // The records the host's step around the body adds beyond those of an empty step.
    int32_t StepRecords(const std::function<void()>& body)
    {
        Step([] {});
        const int32_t empty = UndoRecords();
        Step([] {});
        const int32_t emptyStep = UndoRecords() - empty;
        const int32_t before = UndoRecords();
        Step(body);
        return UndoRecords() - before - emptyStep;
    }
    // Runs the change in one undo group of the host, then checks that one undo gives the
    // points and the closed flag back.
    void ChangeThenUndo(ZVHANDLE h, const std::function<void()>& change)
    {
        const Points before = PointsOf(P(h));
        const bool closed = P(h).IsPlineClosed();
        Step(change);
        ASSERT_EQ(zvDrwUndo(hDrw, 0), 1);
        EXPECT_EQ(PointsOf(P(h)), before);
        EXPECT_EQ(P(h).IsPlineClosed(), closed);
    }
};

const Points kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST_F(ApiPlineTest, EveryExportRefusesWhatIsNoPolylineOrNoVertexOfItAndLeavesTheCode)
{
    const ZVHANDLE square = Pline(kSquare, true);
    const ZVHANDLE other = Pline({{0, 0}, {1, 0}, {2, 0}}, false);
    const ZVHANDLE line = zvBlockAddLine(hModel, 0, 0, 1, 1);
    const ZVHANDLE gone = Pline({{0, 0}, {1, 1}}, false);
    const ZVHANDLE goneVertex = zvPlineGetFirstVer(gone);
    ASSERT_EQ(zvBlockClear(hModel, 0), 1);
    const ZVHANDLE pl = Pline(kSquare, true);
    const ZVHANDLE own = zvPlineGetVer(pl, 1);
    const ZVHANDLE foreign = zvPlineGetVer(Pline({{5, 5}, {6, 5}, {7, 5}}, false), 1);
    ASSERT_NE(own, 0u);
    ASSERT_NE(foreign, 0u);
    ASSERT_EQ(apiFindEntity(square), nullptr);
    ASSERT_EQ(apiFindEntity(other), nullptr);
    ASSERT_EQ(apiHandleGet<ZvVertex>(goneVertex), nullptr);

    double out = 7.0;
    struct Row {
        const char* name;
        std::function<int64_t(ZVHANDLE pline, ZVHANDLE vertex)> call;
        bool takesScratch; // polyline handle 0 is the scratch polyline, not a failure
    };
    const std::vector<Row> rows{
        {"AddVer insert", [](ZVHANDLE p, ZVHANDLE v) { return zvPlineAddVer(p, v, 3, 3); }, true},
        {"AddVer2 insert", [](ZVHANDLE p, ZVHANDLE v) { return zvPlineAddVer2(p, v, 3, 3, 0, 0, 0); }, true},
        {"AddVerDir", [](ZVHANDLE p, ZVHANDLE v) { return zvPlineAddVerDir(p, v, 0, 1); }, true},
        {"End", [](ZVHANDLE p, ZVHANDLE) { return zvPlineEnd(p); }, false},
        {"FromFile", [](ZVHANDLE p, ZVHANDLE) { return zvPlineFromFile(p, Z(u"none.txt")); }, false},
        {"DeleteVer", [](ZVHANDLE p, ZVHANDLE v) { return zvPlineDeleteVer(p, v); }, false},
        {"GetFirstVer", [](ZVHANDLE p, ZVHANDLE) { return zvPlineGetFirstVer(p); }, false},
        {"GetNextVer", [](ZVHANDLE p, ZVHANDLE v) { return zvPlineGetNextVer(p, v); }, false},
        {"GetLastVer", [](ZVHANDLE p, ZVHANDLE) { return zvPlineGetLastVer(p); }, false},
        {"GetPrevVer", [](ZVHANDLE p, ZVHANDLE v) { return zvPlineGetPrevVer(p, v); }, false},
        {"GetVer", [](ZVHANDLE p, ZVHANDLE) { return zvPlineGetVer(p, 1); }, false},
        {"GetVerPt", [](ZVHANDLE p, ZVHANDLE) { return zvPlineGetVerPt(p, 10, 0, 1); }, false},
        {"GetSeg", [](ZVHANDLE p, ZVHANDLE) { return zvPlineGetSeg(p, 5, 0, 1); }, false},
        {"Reverse", [](ZVHANDLE p, ZVHANDLE) { return zvPlineReverse(p); }, false},
        {"SetStartVer", [](ZVHANDLE p, ZVHANDLE v) { return zvPlineSetStartVer(p, v); }, false},
        {"ContainPoint", [](ZVHANDLE p, ZVHANDLE) { return zvPlineContainPoint(p, 5, 5); }, false},
        {"GetRoundPrm",
         [&out](ZVHANDLE p, ZVHANDLE v) { return zvPlineGetRoundPrm(p, v, &out, &out, &out, &out, &out); }, false},
        {"MakeArrow", [](ZVHANDLE p, ZVHANDLE) { return zvPlineMakeArrow(p, 1, 3); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::pair<ZVHANDLE, ZVHANDLE>> refused{{line, own}, {hModel, own}, {hDrw, own},
                                                           {square, own}, {gone, goneVertex}};
        if (!row.takesScratch)
            refused.push_back({0, own});
        for (auto [p, v] : refused) {
            SetCodeOne();
            EXPECT_EQ(row.call(p, v), 0) << p;
            EXPECT_EQ(zvGetErrorCode(), 1);
        }
    }
    // A vertex that is not the polyline's own, or no vertex at all.
    for (ZVHANDLE v : {foreign, goneVertex, pl, ZVHANDLE{12345}}) {
        SCOPED_TRACE(v);
        const Points before = PointsOf(P(pl));
        SetCodeOne();
        EXPECT_EQ(zvPlineAddVer(pl, v, 1, 1), 0u);
        EXPECT_EQ(zvPlineAddVer2(pl, v, 1, 1, 0, 0, 0), 0u);
        EXPECT_EQ(zvPlineGetNextVer(pl, v), 0u);
        EXPECT_EQ(zvPlineGetPrevVer(pl, v), 0u);
        EXPECT_EQ(zvPlineDeleteVer(pl, v), 0);
        EXPECT_EQ(zvPlineSetStartVer(pl, v), 0);
        out = 7.0;
        EXPECT_EQ(zvPlineGetRoundPrm(pl, v, &out, &out, &out, &out, &out), 0);
        EXPECT_EQ(out, 7.0);
        EXPECT_EQ(zvGetErrorCode(), 1);
        EXPECT_EQ(PointsOf(P(pl)), before);
    }
    EXPECT_EQ(out, 7.0);
}

TEST_F(ApiPlineTest, AddVerDirStepsFromTheLastVertexOrTheOneGiven)
{
    const ZVHANDLE pending = zvBlockAddPolyline(hModel, CAD_PLFIT_NONE, 0, 0);
    ASSERT_NE(pending, 0u);
    EXPECT_EQ(zvPlineAddVerDir(pending, 0, std::numbers::pi / 2, 5), 0u);
    const ZVHANDLE first = zvPlineAddVer(pending, 0, 0, 0);
    zvPlineAddVer(pending, 0, 10, 0);
    const ZVHANDLE up = zvPlineAddVerDir(pending, 0, std::numbers::pi / 2, 5);
    EXPECT_NEAR(At(up).x, 10.0, 1e-12);
    EXPECT_NEAR(At(up).y, 5.0, 1e-12);
    // From the first vertex, appended all the same.
    const ZVHANDLE back = zvPlineAddVerDir(pending, first, std::numbers::pi, 3);
    EXPECT_EQ(zvPlineGetLastVer(pending), back);
    EXPECT_NEAR(At(back).x, -3.0, 1e-12);
    EXPECT_NEAR(At(back).y, 0.0, 1e-12);
    // Nothing reported nor recorded before zvPlineEnd, which reports once.
    EXPECT_EQ(Added(), 0u);
    EXPECT_EQ(zvPlineEnd(pending), 1);
    EXPECT_EQ(Added(), 1u);
    EXPECT_EQ(PointsOf(P(pending)).size(), 4u);

    // The scratch polyline takes directions too and records nothing.
    EXPECT_EQ(StepRecords([&] {
                  zvPlineAddVer(0, 0, 1, 1);
                  EXPECT_NE(zvPlineAddVerDir(0, 0, 0, 2), 0u);
              }),
              0);
    EXPECT_EQ(PointsOf(apiScratchPolyline()), (Points{{1, 1}, {3, 1}}));
}

TEST_F(ApiPlineTest, VertexPropertiesAreReadAndWrittenThroughThePropertyExports)
{
    const ZVHANDLE pline = Pline({{0, 0}, {10, 0}, {10, 5}}, false);
    const ZVHANDLE first = zvPlineGetFirstVer(pline);
    const ZVHANDLE second = zvPlineGetNextVer(pline, first);
    const ZVHANDLE last = zvPlineGetLastVer(pline);
    EXPECT_EQ(zvPropGetFloat(second, CAD_PROP_VER_X), 10.0);
    EXPECT_EQ(zvPropGetFloat(last, CAD_PROP_VER_Y), 5.0);
    EXPECT_EQ(zvPropGetInt(last, CAD_PROP_VER_INDEX), 2);
    EXPECT_EQ(zvPropGetBool(first, CAD_PROP_VER_FIRST), 1);
    EXPECT_EQ(zvPropGetBool(last, CAD_PROP_VER_LAST), 1);
    EXPECT_EQ(zvPropGetBool(second, CAD_PROP_VER_LAST), 0);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(first, CAD_PROP_VER_SEGLEN), 10.0);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(second, CAD_PROP_VER_SEGANG), std::numbers::pi / 2);

    EXPECT_EQ(zvPropPutFloat(second, CAD_PROP_VER_Y, 2.5), 1);
    EXPECT_EQ(At(second).y, 2.5);
    EXPECT_EQ(zvPropPutFloat(first, CAD_PROP_VER_BULGE, 1.0), 1);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(first, CAD_PROP_VER_SEGARCANG), std::numbers::pi);
    EXPECT_EQ(zvPropPutFloat(second, CAD_PROP_VER_W0, 0.5), 1);
    EXPECT_EQ(zvPropGetFloat(second, CAD_PROP_VER_W0), 0.5);
    // A segment value of the last vertex of an open polyline has no segment to act on.
    EXPECT_EQ(zvPropPutFloat(last, CAD_PROP_VER_SEGLEN, 3.0), 0);
    // Read-only, not served, not finite, and a handle that is no vertex.
    EXPECT_EQ(zvPropPutInt(second, CAD_PROP_VER_INDEX, 0), 0);
    EXPECT_EQ(zvPropPutFloat(second, CAD_PROP_VER_WEIGHT, 1.0), 0);
    EXPECT_EQ(zvPropGetFloat(second, 10030), 0.0);
    EXPECT_EQ(zvPropPutFloat(second, CAD_PROP_VER_X, NAN), 0);
    EXPECT_EQ(zvPropPutFloat(second, CAD_PROP_VER_Y, INFINITY), 0);
    EXPECT_EQ(At(second).x, 10.0);
    EXPECT_EQ(At(second).y, 2.5);
    EXPECT_EQ(zvPropGetFloat(pline, CAD_PROP_VER_X), 0.0);
    EXPECT_EQ(zvPropPutFloat(pline, CAD_PROP_VER_X, 1.0), 0);
    EXPECT_EQ(zvPropGetFloat(0, CAD_PROP_VER_X), 0.0);
}

TEST_F(ApiPlineTest, VerticesThatAreNotFiniteAreRefused)
{
    const ZVHANDLE pline = Pline({{0, 0}, {10, 0}}, false);
    for (const double bad : {NAN, INFINITY, -INFINITY}) {
        EXPECT_EQ(zvPlineAddVer(pline, 0, bad, 1), 0u);
        EXPECT_EQ(zvPlineAddVer(pline, 0, 1, bad), 0u);
        EXPECT_EQ(zvPlineAddVer2(pline, 0, 1, 1, bad, 0, 0), 0u);
        EXPECT_EQ(zvPlineAddVer2(pline, 0, 1, 1, 0, bad, 0), 0u);
        EXPECT_EQ(zvPlineAddVer2(pline, 0, 1, 1, 0, 0, bad), 0u);
        EXPECT_EQ(zvPlineAddVerDir(pline, 0, 0, bad), 0u);
        EXPECT_EQ(zvPlineAddVer(0, 0, bad, bad), 0u);
    }
    EXPECT_EQ(PointsOf(P(pline)), (Points{{0, 0}, {10, 0}}));
    EXPECT_TRUE(PointsOf(apiScratchPolyline()).empty());
}

TEST_F(ApiPlineTest, WalksMeetEveryVertexBothWays)
{
    const ZVHANDLE h = Pline(kSquare, true);
    std::vector<ZVHANDLE> forth;
    for (ZVHANDLE v = zvPlineGetFirstVer(h); v; v = zvPlineGetNextVer(h, v))
        forth.push_back(v);
    std::vector<ZVHANDLE> back;
    for (ZVHANDLE v = zvPlineGetLastVer(h); v; v = zvPlineGetPrevVer(h, v))
        back.insert(back.begin(), v);
    ASSERT_EQ(forth.size(), kSquare.size());
    EXPECT_EQ(forth, back);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(zvPlineGetVer(h, i), forth[static_cast<size_t>(i)]);
        EXPECT_EQ(At(forth[static_cast<size_t>(i)]), kSquare[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(zvPlineGetVer(h, 4), 0u);
    EXPECT_EQ(zvPlineGetVer(h, -1), 0u);
    const ZVHANDLE empty = zvBlockAddPolyline(hModel, CAD_PLFIT_NONE, 0, 0);
    EXPECT_EQ(zvPlineGetFirstVer(empty), 0u);
    EXPECT_EQ(zvPlineGetLastVer(empty), 0u);
}

TEST_F(ApiPlineTest, SearchesFindTheVertexAndTheSegmentNearAPoint)
{
    const ZVHANDLE h = Pline(kSquare, true);
    EXPECT_EQ(zvPlineGetVerPt(h, 10.2, 9.9, 0.5), zvPlineGetVer(h, 2));
    EXPECT_EQ(zvPlineGetVerPt(h, 5, 5, 0.5), 0u);
    EXPECT_EQ(zvPlineGetSeg(h, 5, 0.1, 0.5), zvPlineGetVer(h, 0));
    EXPECT_EQ(zvPlineGetSeg(h, 10.1, 5, 0.5), zvPlineGetVer(h, 1));
    // The closing segment starts at the last vertex.
    EXPECT_EQ(zvPlineGetSeg(h, -0.1, 5, 0.5), zvPlineGetVer(h, 3));
    EXPECT_EQ(zvPlineGetSeg(h, 5, 5, 0.5), 0u);
}

TEST_F(ApiPlineTest, ContainPointTellsInsideOutsideAndTheOutline)
{
    const ZVHANDLE h = Pline(kSquare, true);
    const struct {
        CGePoint p;
        int32_t expected;
    } cases[] = {{{5, 5}, 1}, {{15, 5}, 0}, {{-1, -1}, 0}, {{10, 5}, 2}, {{0, 7}, 2}, {{10 - 1e-9, 5}, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(zvPlineContainPoint(h, c.p.x, c.p.y), c.expected) << c.p.x << "," << c.p.y;
    // A bulge of 1 on the first segment adds a half circle below it.
    const ZVHANDLE bulged = zvBlockAddPolyline(hModel, CAD_PLFIT_NONE, 1, 0);
    zvPlineAddVer2(bulged, 0, 0, 0, 1, 0, 0);
    zvPlineAddVer(bulged, 0, 10, 0);
    zvPlineAddVer(bulged, 0, 10, 10);
    zvPlineAddVer(bulged, 0, 0, 10);
    zvPlineEnd(bulged);
    EXPECT_EQ(zvPlineContainPoint(bulged, 5, -4), 1);
    EXPECT_EQ(zvPlineContainPoint(bulged, 5, -6), 0);
}

TEST_F(ApiPlineTest, RoundingArcsOfTheCornersOfARoundedPolyline)
{
    const ZVHANDLE h = zvBlockAddPolyline(hModel, CAD_PLFIT_ROUND, 0, 0);
    zvPlineAddVer2(h, 0, 0, 0, 0, 0, 0);
    const ZVHANDLE corner = zvPlineAddVer2(h, 0, 10, 0, 2, 0, 0);
    const ZVHANDLE last = zvPlineAddVer2(h, 0, 10, 10, 2, 0, 0);
    zvPlineEnd(h);
    double x1 = 0, y1 = 0, bulge = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(zvPlineGetRoundPrm(h, corner, &x1, &y1, &bulge, &x2, &y2), 1);
    EXPECT_NEAR(x1, 8.0, 1e-9);
    EXPECT_NEAR(y1, 0.0, 1e-9);
    EXPECT_NEAR(x2, 10.0, 1e-9);
    EXPECT_NEAR(y2, 2.0, 1e-9);
    // A quarter turn to the left: the bulge is tan(pi / 8).
    EXPECT_NEAR(bulge, std::tan(std::numbers::pi / 8), 1e-9);
    // Null outputs are passed over.
    EXPECT_EQ(zvPlineGetRoundPrm(h, corner, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    // The end of an open polyline has no arc: the vertex point and bulge 0.
    ASSERT_EQ(zvPlineGetRoundPrm(h, last, &x1, &y1, &bulge, &x2, &y2), 0);
    EXPECT_EQ(std::vector<double>({x1, y1, bulge, x2, y2}), std::vector<double>({10, 10, 0, 10, 10}));
    // Closed, the list wraps: the last vertex's neighbours are the middle and the first one.
    zvPlineAddVer2(h, 0, 0, 10, 2, 0, 0);
    P(h).SetClosed(true);
    EXPECT_EQ(zvPlineGetRoundPrm(h, last, &x1, &y1, &bulge, &x2, &y2), 1);
    // Another fit kind has no rounding arcs.
    const ZVHANDLE plain = Pline(kSquare, true);
    EXPECT_EQ(zvPlineGetRoundPrm(plain, zvPlineGetVer(plain, 1), &x1, &y1, &bulge, &x2, &y2), 0);
    EXPECT_EQ(std::vector<double>({x1, y1, bulge, x2, y2}), std::vector<double>({10, 0, 0, 10, 0}));
}

TEST_F(ApiPlineTest, ReverseAndStartVertexAreUndoneInOneStep)
{
    const ZVHANDLE h = zvBlockAddPolyline(hModel, CAD_PLFIT_NONE, 1, 0);
    zvPlineAddVer2(h, 0, 0, 0, 0.5, 1, 2);
    zvPlineAddVer(h, 0, 10, 0);
    zvPlineAddVer(h, 0, 10, 10);
    zvPlineEnd(h);
    ChangeThenUndo(h, [&] { EXPECT_EQ(zvPlineReverse(h), 1); });
    const ZVHANDLE oldFirst = zvPlineGetFirstVer(h);
    ASSERT_EQ(zvPlineReverse(h), 1);
    // The vertices are new ones: the old handles are refused.
    EXPECT_EQ(zvPlineGetNextVer(h, oldFirst), 0u);
    // The bulged segment from (0, 0) to (10, 0) now runs back, its sign turned, its widths
    // swapped.
    EXPECT_EQ(PointsOf(P(h)), (Points{{10, 10}, {10, 0}, {0, 0}}));
    const ZvVertex& bulged = *P(h).Vertex(1);
    EXPECT_DOUBLE_EQ(bulged.value, -0.5);
    EXPECT_DOUBLE_EQ(bulged.startWidth, 2.0);
    EXPECT_DOUBLE_EQ(bulged.endWidth, 1.0);

    const ZVHANDLE square = Pline(kSquare, true);
    ChangeThenUndo(square, [&] { EXPECT_EQ(zvPlineSetStartVer(square, zvPlineGetVer(square, 2)), 1); });
    ASSERT_EQ(zvPlineSetStartVer(square, zvPlineGetVer(square, 2)), 1);
    EXPECT_EQ(PointsOf(P(square)), (Points{{10, 10}, {0, 10}, {0, 0}, {10, 0}}));
    const ZVHANDLE open = Pline(kSquare, false);
    EXPECT_EQ(zvPlineSetStartVer(open, zvPlineGetVer(open, 2)), 0);
    EXPECT_EQ(PointsOf(P(open)), kSquare);
}

TEST_F(ApiPlineTest, DeletedVerticesComeBackWithUndo)
{
    const ZVHANDLE h = Pline(kSquare, true);
    ChangeThenUndo(h, [&] { EXPECT_EQ(zvPlineDeleteVer(h, zvPlineGetVer(h, 1)), 1); });
    const ZVHANDLE second = zvPlineGetVer(h, 1);
    ASSERT_EQ(zvPlineDeleteVer(h, second), 1);
    EXPECT_EQ(PointsOf(P(h)), (Points{{0, 0}, {10, 10}, {0, 10}}));
    // The deleted vertex's handle is refused from now on.
    EXPECT_EQ(zvPlineGetNextVer(h, second), 0u);
    // Every vertex at once, and all of them back with one undo.
    ChangeThenUndo(h, [&] { EXPECT_EQ(zvPlineDeleteVer(h, 0), 1); });
    ASSERT_EQ(zvPlineDeleteVer(h, 0), 1);
    EXPECT_EQ(P(h).VertexCount(), 0);
    // A closed polyline left with one vertex is opened.
    const ZVHANDLE two = Pline({{0, 0}, {5, 5}}, true);
    ASSERT_EQ(zvPlineDeleteVer(two, zvPlineGetVer(two, 0)), 1);
    EXPECT_FALSE(P(two).IsPlineClosed());
}

TEST_F(ApiPlineTest, FromFileReplacesTheVerticesAndKeepsTheClosedFlag)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "api_pline_from_file";
    std::filesystem::create_directories(folder);
    const auto file = [&](const char* name, const std::string& text) {
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.u16string();
    };
    const std::u16string three = file("three.txt", "0 0\n# a remark\n10 0 2.5\n10,10\n");
    const std::u16string one = file("one.txt", "4 4\n");
    const ZVHANDLE h = Pline(kSquare, true);
    ChangeThenUndo(h, [&] { EXPECT_EQ(zvPlineFromFile(h, Z(three.c_str())), 1); });
    ASSERT_EQ(zvPlineFromFile(h, Z(three.c_str())), 1);
    EXPECT_EQ(PointsOf(P(h)), (Points{{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_EQ(P(h).Vertex(1)->z, 2.5);
    EXPECT_TRUE(P(h).IsPlineClosed());
    // Brought up to date: the closed triangle's length.
    EXPECT_NEAR(P(h).Length(), 20.0 + std::sqrt(200.0), 1e-9);

    // Fewer than two points, no file, no name: 0 and nothing changed.
    const std::u16string missing = (folder / "missing.txt").u16string();
    for (const ZVCHAR* name : {Z(one.c_str()), Z(missing.c_str()), Z(u""), static_cast<const ZVCHAR*>(nullptr)}) {
        EXPECT_EQ(zvPlineFromFile(h, name), 0);
        EXPECT_EQ(P(h).VertexCount(), 3);
    }
    // A polyline still waiting for its report takes the points and reports at zvPlineEnd.
    const size_t added = Added();
    const ZVHANDLE pending = zvBlockAddPolyline(hModel, CAD_PLFIT_NONE, 0, 0);
    EXPECT_EQ(zvPlineFromFile(pending, Z(three.c_str())), 1);
    EXPECT_EQ(Added(), added);
    EXPECT_EQ(zvPlineEnd(pending), 1);
    EXPECT_EQ(Added(), added + 1);
    EXPECT_EQ(P(pending).VertexCount(), 3);
}

TEST_F(ApiPlineTest, MakeArrowOutlinesThreeVerticesOnALine)
{
    const ZVHANDLE h = Pline({{0, 0}, {2, 0}, {10, 0}}, false);
    ChangeThenUndo(h, [&] { EXPECT_EQ(zvPlineMakeArrow(h, 1, 3), 1); });
    ASSERT_EQ(zvPlineMakeArrow(h, 1, 3), 1);
    EXPECT_EQ(PointsOf(P(h)), (Points{{0, 0}, {2, 1.5}, {2, 0.5}, {10, 0.5}, {10, -0.5}, {2, -0.5}, {2, -1.5}}));
    EXPECT_TRUE(P(h).IsPlineClosed());
    for (const Points& refused : {Points{{0, 0}, {10, 0}}, Points{{0, 0}, {2, 3}, {10, 0}}, kSquare}) {
        const ZVHANDLE other = Pline(refused, false);
        EXPECT_EQ(StepRecords([&] { EXPECT_EQ(zvPlineMakeArrow(other, 1, 3), 0); }), 0);
        EXPECT_EQ(PointsOf(P(other)), refused);
    }
}

} // namespace

TEST_F(ApiPlineTest, PointBuffersAndMultipolygonsReplaceTheVerticesAndKeepTheClosedFlag)
{
    const ZVHANDLE buffer = zvPaint_CreatePtbuf();
    const ZVHANDLE mpgon = zvPaint_CreateMpgon();
    // Two polygons: a triangle whose last point repeats its first, and an open chain of three.
    for (const CGePoint& p : {CGePoint{0, 0}, CGePoint{4, 0}, CGePoint{0, 3}, CGePoint{0, 0}})
        zvPaint_PtbufAddPoint2(buffer, p.x, p.y);
    ASSERT_EQ(zvPaint_MpgonAddPgon(mpgon, buffer), 1);
    zvPaint_PtbufClear(buffer);
    for (const CGePoint& p : {CGePoint{10, 0}, CGePoint{11, 1}, CGePoint{12, 0}})
        zvPaint_PtbufAddPoint2(buffer, p.x, p.y);
    ASSERT_EQ(zvPaint_MpgonAddPgon(mpgon, buffer), 1);
    struct Case {
        bool closed;
        size_t vertices;
    };
    // An open polyline takes every point; a closed one leaves out the repeated first point.
    for (const Case& c : {Case{false, 7}, Case{true, 6}}) {
        SCOPED_TRACE(c.closed);
        const ZVHANDLE h = Pline({{50, 50}, {60, 60}}, c.closed);
        ASSERT_EQ(zvPlineFromMpgon(h, mpgon), 1);
        EXPECT_EQ(P(h).VertexCount(), static_cast<int32_t>(c.vertices));
        EXPECT_EQ(P(h).IsPlineClosed(), c.closed);
        EXPECT_EQ(PointsOf(P(h)).back().x, 12.0);
        ASSERT_EQ(zvPlineFromPtbuf(h, buffer), 1);
        EXPECT_EQ(PointsOf(P(h)).size(), 3u);
        EXPECT_EQ(P(h).IsPlineClosed(), c.closed);
        EXPECT_EQ(PointsOf(P(h))[1].x, 11.0);
    }
    // An empty buffer, or handles of another kind, change nothing.
    const ZVHANDLE h = Pline({{1, 1}, {2, 2}}, false);
    zvPaint_PtbufClear(buffer);
    EXPECT_EQ(zvPlineFromPtbuf(h, buffer), 0);
    EXPECT_EQ(zvPlineFromPtbuf(h, mpgon), 0);
    EXPECT_EQ(zvPlineFromMpgon(h, buffer), 0);
    EXPECT_EQ(zvPlineFromMpgon(buffer, mpgon), 0);
    EXPECT_EQ(P(h).VertexCount(), 2);
    zvPaint_DeletePtbuf(buffer);
    zvPaint_DeleteMpgon(mpgon);
}
