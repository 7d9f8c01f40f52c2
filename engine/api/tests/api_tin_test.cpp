// The terrain exports: handles looked up by kind and generation (stale, forged and wrong-kind
// handles fail like 0), files added twice doubling the model, the error code touched only by the
// window-taking exports, the boundary path and its ring, crossings out of range, and the model
// drawn into a host's paint.
#include "engine/features/tin_commands.h"
#include "engine/features/tin_file.h"
#include "engine/features/tin_model.h"
#include "engine/runtime/api_state.h"
#include "engine/window/tests/wnd_view_test_support.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_paint_objects.h"
#include "include/zorvik.h"
#include "engine/api/tests/api_text_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Stored before calls that must leave the error code alone; finding it unchanged afterwards shows
// that they did, which a 0 could not.
constexpr int32_t kErrorMark = 4713;

// Runs the terrain exports on the one model and boundary they share, which take no model argument.
// Most tests call Grid for a known surface and then check handles, counts, heights or drawing
// against it.
class ApiTin : public WindowFixture {
protected:
    ApiTin()
    {
        // The model and the boundary path outlive a test, and clearing the one is not relied on to
        // clear the other. The process id in the file name keeps test runs side by side from using
        // the same file.
        zvTIN_Clear();
        zvTIN_BndClear();
        file = std::filesystem::temp_directory_path() / ("api_tin_" + std::to_string(::getpid()) + ".tin");
    }
    ~ApiTin() override
    {
        zvTIN_Clear();
        zvTIN_BndClear();
        std::filesystem::remove(file);
    }
    std::u16string FileName() const
    {
        const std::string s = file.string();
        return std::u16string(s.begin(), s.end());
    }
    // A 3 x 3 grid, its outer ring clockwise as the boundary, triangulated.
    std::vector<ZVHANDLE> Grid()
    {
        // The handles are stored row by row, so h[j * 3 + i] is the point at (10i, 10j) with
        // height i + j. For example, h[5] lies at (20, 10) with height 3, and h[4] is the one
        // inner point.
        std::vector<ZVHANDLE> h;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                h.push_back(zvTIN_AddPoint(i * 10.0, j * 10.0, i + j));
        // Up the left side, along the top, down the right side and back along the bottom:
        // clockwise, as zvTIN_BndUpdate demands.
        for (const int k : {0, 3, 6, 7, 8, 5, 2, 1})
            EXPECT_EQ(zvTIN_BndAddPoint(h[static_cast<size_t>(k)]), 1);
        EXPECT_EQ(zvTIN_BndUpdate(), 1);
        EXPECT_EQ(zvTIN_Triangulate(), 1);
        return h;
    }
    static size_t CountPoints()
    {
        size_t n = 0;
        for (ZVHANDLE p = zvTIN_GetFirstPoint(); p; p = zvTIN_GetNextPoint(p))
            ++n;
        return n;
    }
    static size_t CountTrians()
    {
        size_t n = 0;
        for (ZVHANDLE t = zvTIN_GetFirstTrian(); t; t = zvTIN_GetNextTrian(t))
            ++n;
        return n;
    }

    std::filesystem::path file;
};

TEST_F(ApiTin, StaleForgedAndWrongKindHandlesFailLikeZeroAndTouchNothing)
{
    const std::vector<ZVHANDLE> h = Grid();
    const ZVHANDLE trian = zvTIN_GetFirstTrian();
    ASSERT_NE(trian, 0u);
    apiState().errorCode = kErrorMark;
    // Another generation of the slot, a slot never issued, a triangle, all bits.
    const ZVHANDLE bad[] = {0, h[0] + (1u << kApiHandleIndexBits), (h[0] & ~kApiHandleIndexMask) | 0x3FFFFFu, trian,
                            0xFFFFFFFFu};
    // The bad handle is tried as the item to act on and as a triangle corner beside two good ones,
    // so one bad corner is enough to refuse the triangle.
    for (const ZVHANDLE b : bad) {
        EXPECT_EQ(zvTIN_DelPoint(b), 0) << b;
        EXPECT_EQ(zvTIN_GetNextPoint(b), 0u) << b;
        EXPECT_EQ(zvTIN_BndAddPoint(b), 0) << b;
        EXPECT_EQ(zvTIN_AddTrian(b, h[1], h[2]), 0u) << b;
    }
    // Here the point handles h[0] and h[4] are the wrong kind, though both points exist.
    for (const ZVHANDLE b : {ZVHANDLE{0}, trian + (1u << kApiHandleIndexBits), h[0], h[4]})
        EXPECT_EQ(zvTIN_DelTrian(b), 0) << b;
    // Nothing was removed or added: nine points, and two triangles in each of the four grid cells.
    EXPECT_EQ(CountPoints(), 9u);
    EXPECT_EQ(CountTrians(), 8u);
    EXPECT_EQ(apiState().errorCode, kErrorMark);

    // After a clear every handle is stale, even once new items are made.
    EXPECT_EQ(zvTIN_Clear(), 1);
    const ZVHANDLE fresh = zvTIN_AddPoint(1, 2, 3);
    // The new point must not get the old handle's value, or a caller still holding h[0] would
    // reach the wrong point.
    EXPECT_NE(fresh, h[0]);
    EXPECT_EQ(zvTIN_DelPoint(h[0]), 0);
    EXPECT_EQ(zvTIN_GetNextPoint(h[0]), 0u);
    EXPECT_EQ(zvTIN_DelTrian(trian), 0);
    EXPECT_EQ(zvTIN_GetNextTrian(trian), 0u);
    EXPECT_EQ(CountPoints(), 1u);
    EXPECT_EQ(zvTIN_DelPoint(fresh), 1);
    EXPECT_EQ(zvTIN_DelPoint(fresh), 0);
}

TEST_F(ApiTin, TrianglesNeedThreeDistinctPoints)
{
    const ZVHANDLE a = zvTIN_AddPoint(0, 0, 0);
    const ZVHANDLE b = zvTIN_AddPoint(1, 0, 0);
    const ZVHANDLE c = zvTIN_AddPoint(2, 0, 0);
    // A repeated corner is refused, but three different points on one line are accepted. That
    // triangle has no area, and its normal has a z of 0.
    EXPECT_EQ(zvTIN_AddTrian(a, a, b), 0u);
    const ZVHANDLE line = zvTIN_AddTrian(a, b, c);
    ASSERT_NE(line, 0u);
    EXPECT_EQ(zvPropGetFloat(line, CAD_PROP_TIN_TR_NVZ), 0.0);
    EXPECT_EQ(zvTIN_DelTrian(line), 1);
    EXPECT_EQ(zvTIN_DelTrian(line), 0);
}

TEST_F(ApiTin, AFileLoadedTwiceWithoutAWindowDoublesTheModel)
{
    Grid();
    apiState().errorCode = 0;
    ASSERT_EQ(zvTIN_FileSave(Z(FileName()), 0), 1);
    // With window 0 the file exports store error 1 even when they succeed, so the return value,
    // not the code, tells whether the file was written or read.
    EXPECT_EQ(apiState().errorCode, 1);
    zvTIN_Clear();
    apiState().errorCode = 0;
    EXPECT_EQ(zvTIN_FileLoad(Z(FileName()), 0), 1);
    EXPECT_EQ(zvTIN_FileLoad(Z(FileName()), 0), 1);
    EXPECT_EQ(apiState().errorCode, 1);
    // Loading adds to the model and doesn't merge equal points: 2 x 9 points and 2 x 8 triangles.
    EXPECT_EQ(CountPoints(), 18u);
    EXPECT_EQ(CountTrians(), 16u);
    // "<Dialog>" without a window is a file name like any other: it fails.
    apiState().errorCode = 0;
    EXPECT_EQ(zvTIN_FileLoad(Z(u"<Dialog>"), 0), 0);
    EXPECT_EQ(apiState().errorCode, 1);
    EXPECT_EQ(CountPoints(), 18u);
    EXPECT_EQ(zvTIN_FileLoad(nullptr, 0), 0);
}

TEST_F(ApiTin, TheBoundaryRingAndItsPath)
{
    const std::vector<ZVHANDLE> h = Grid();
    // The index -1 means the last vertex. The ring has eight, so 7 gives the same point h[1], and
    // 8 is already past the end.
    EXPECT_EQ(zvTIN_BndGetPoint(-1), h[1]);
    EXPECT_EQ(zvTIN_BndGetPoint(0), h[0]);
    EXPECT_EQ(zvTIN_BndGetPoint(7), h[1]);
    EXPECT_EQ(zvTIN_BndGetPoint(8), 0u);
    EXPECT_EQ(zvTIN_BndGetPoint(INT32_MAX), 0u);
    EXPECT_EQ(zvTIN_BndClear(), 1);
    EXPECT_EQ(zvTIN_BndGetPoint(-1), 0u);
    EXPECT_EQ(zvTIN_BndAddPoint(h[0]), 1);
    EXPECT_EQ(zvTIN_BndAddPoint(h[0]), 0); // the same point again
    EXPECT_EQ(zvTIN_BndAddPoint(h[1]), 1);
    EXPECT_EQ(zvTIN_BndUpdate(), 0);      // two vertices
    // Counter-clockwise is refused.
    zvTIN_BndClear();
    for (const int k : {0, 1, 2, 5, 8, 7, 6, 3})
        zvTIN_BndAddPoint(h[static_cast<size_t>(k)]);
    EXPECT_EQ(zvTIN_BndUpdate(), 0);
    // The refused path doesn't become the ring, so even -1 finds no vertex.
    EXPECT_EQ(zvTIN_BndGetPoint(-1), 0u);
}

TEST_F(ApiTin, QueriesAndCrossings)
{
    Grid();
    double z = -99.0;
    // The heights i + j on a spacing of 10 lie on the plane z = (x + y) / 10, so (5, 2) gives 0.7
    // whichever way the cell is split.
    EXPECT_EQ(zvTIN_GetZ(5.0, 2.0, &z), 1);
    EXPECT_NEAR(z, 0.7, 1e-9);
    EXPECT_EQ(zvTIN_GetZ(5.0, 2.0, nullptr), 1);
    z = -99.0;
    // Outside the model the caller's z is left as it was, unlike zvTIN_InterGetPoint below, which
    // sets its outputs to 0 when it fails.
    EXPECT_EQ(zvTIN_GetZ(50.0, 2.0, &z), 0);
    EXPECT_EQ(z, -99.0);
    // The line passes right through the grid, from x = -1 to 21. The result is the number of
    // crossings kept for zvTIN_InterGetPoint, whose valid indexes are 0 to n - 1.
    const int32_t n = zvTIN_InterLine(-1.0, 5.0, 21.0, 5.0);
    ASSERT_GT(n, 0);
    double x = -1, y = -1;
    EXPECT_EQ(zvTIN_InterGetPoint(0, &x, &y, &z), 1);
    EXPECT_NEAR(y, 5.0, 1e-9);
    for (const int32_t index : {n, n + 1, -1, INT32_MAX}) {
        x = y = z = 7.0;
        EXPECT_EQ(zvTIN_InterGetPoint(index, &x, &y, &z), 0) << index;
        EXPECT_EQ(x, 0.0);
        EXPECT_EQ(y, 0.0);
        EXPECT_EQ(z, 0.0);
    }
    EXPECT_EQ(zvTIN_InterGetPoint(0, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(zvTIN_GetNearPoint(9.0, 11.0), zvTIN_GetNearPoint(10.0, 10.0));
    // Without this check the comparison above would also pass if both searches had found nothing.
    EXPECT_NE(zvTIN_GetNearPoint(9.0, 11.0), 0u);
    EXPECT_EQ(zvTIN_GetNearPoint(std::nan(""), 0.0), 0u);
    EXPECT_EQ(zvTIN_AddPoint(std::nan(""), 0.0, 0.0), 0u);
}

TEST_F(ApiTin, DuplicatesAndColoursAsGiven)
{
    const ZVHANDLE p = zvTIN_AddPoint2(1, 1, 1, Z(u"P1"), Z(u"first"), 0x1234);
    zvTIN_AddPoint(1.01, 1, 1);
    // Only the low byte of the colour is kept: 0x1234 becomes 0x34.
    EXPECT_EQ(zvPropGetInt(p, CAD_PROP_TIN_PNT_ICOLOR), 0x34);
    // The points are 0.01 apart, within the tolerance of 0.1, so one of them goes.
    EXPECT_EQ(zvTIN_DelDupPoints(0.1), 1);
    EXPECT_EQ(CountPoints(), 1u);
}

TEST_F(ApiTin, TheHostDrawsTheModelInItsPaint)
{
    Grid();
    std::unique_ptr<ZvWindow> window = MakeWindow();
    // The view matches the canvas: 400 x 0.1 = 40 units from x = -5 to 35, and 300 x 0.1 = 30
    // units from y = 25 down to -5, so the whole grid is in sight.
    wndTestEditView(*window, [&](WndViewState& v) {
        v.pixelSize = 0.1;
        v.left = -5.0;
        v.top = 25.0;
        v.visible = CGeRect{-5.0, -5.0, 35.0, 25.0};
    });
    WndRecordingCanvas canvas{400, 300};
    const ZVHANDLE model = tinModel().Handle();
    EXPECT_EQ(zvPaint_DrawTIN(window->Handle(), model), 0); // outside the paint
    // Opens the host's paint on this window. The same call with the same model returned 0 just
    // before it, and succeeds while the scope lives.
    const WndHostPaintScope scope(*window, canvas);
    EXPECT_EQ(zvPaint_DrawTIN(window->Handle(), 0), 0);
    EXPECT_EQ(zvPaint_DrawTIN(window->Handle(), zvTIN_GetFirstPoint()), 0);
    EXPECT_TRUE(canvas.ops.empty());
    EXPECT_EQ(zvPaint_DrawTIN(window->Handle(), model), 1);
    EXPECT_FALSE(canvas.Painted(WndCanvasOpKind::Polyline).empty());
}

} // namespace
