// Point runs, multipolygon outlines and fills with the host brush, vertex marks and numbers, and
// the translucent fill through the blend surface.
#include "engine/geometry/ge_itempline.h"
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/tests/wnd_draw_test_support.h"
#include "engine/window/tests/wnd_view_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// count distinct points along a zigzag inside the view (x 0..200, y 0..150).
std::vector<CGePoint> MpgonPoints(size_t count, double y0 = 50.0)
{
    std::vector<CGePoint> points;
    // The x values start over after 150 points, and the added i * 1e-3 keeps the repeats distinct.
    // Neighbours differ by 10 units in y, which is 20 pixels, so thinning to a pixel would drop
    // none of them and a shorter result can come just from the cut.
    for (size_t i = 0; i < count; ++i)
        points.push_back({1.0 + double(i % 150) + double(i) * 1e-3, y0 + double(i % 2) * 10.0});
    return points;
}

// Adds one polyline to the list, which takes over its ownership. A single point goes in as a
// vertex, and then closed has no effect.
void MpgonAdd(CYqList& list, const std::vector<CGePoint>& points, bool closed, int32_t tag = 0)
{
    auto pline = std::make_unique<CItemPline>(tag);
    if (points.size() == 1)
        pline->AddVertex(points.front(), 0, 0.0, 0.0);
    else
        pline->InitPoints(points, closed, tag);
    ASSERT_NE(list.Append(std::move(pline)), nullptr);
}

// Gives the recorded texts in drawing order, so a comparison checks the numbers and their sequence
// together.
std::vector<std::u16string> MpgonNumbers(const WndRecordingCanvas& canvas)
{
    std::vector<std::u16string> out;
    for (const auto* op : canvas.Of(WndCanvasOpKind::Text))
        out.push_back(op->text);
    return out;
}

// Leaves out the making of pens, brushes and fonts, so a test can compare the exact sequence of
// drawing, path and clip operations without depending on which objects a helper creates.
std::vector<WndCanvasOpKind> MpgonKinds(const WndRecordingCanvas& canvas)
{
    std::vector<WndCanvasOpKind> kinds;
    for (const WndCanvasOp& op : canvas.ops)
        if (op.kind != WndCanvasOpKind::MakePen && op.kind != WndCanvasOpKind::MakeBrush &&
            op.kind != WndCanvasOpKind::MakeFont)
            kinds.push_back(op.kind);
    return kinds;
}

} // namespace

// All the ways to draw a long run share the limit kWndPointBufferMax: the points past it are
// dropped from the end, and closing then goes from the last kept point back to the first.
TEST_F(DrawFixture, PolylinesLongerThanThePointBufferAreCut)
{
    const std::vector<CGePoint> points = MpgonPoints(kWndPointBufferMax + 500);
    CGePolyline polyline;
    // The polyline carries its own closed flag. Its case passes false to wndDrawPtbuf and is still
    // expected to come out closed.
    polyline.SetPoints(points, true);
    CYqList list;
    MpgonAdd(list, points, true);
    struct Case {
        const char* name;
        void (*draw)(CBaseWnd&, WndCanvas&, const std::vector<CGePoint>&, const CGePolyline&, const CYqList&);
        // Tells how the figure arrives: true for a polyline painted directly, false for a polygon
        // that is part of a path to be filled.
        bool painted;
        bool marked;
    };
    const Case cases[] = {
        {"polyline", [](CBaseWnd& w, WndCanvas& c, const std::vector<CGePoint>& p, const CGePolyline&,
                        const CYqList&) { wndDrawPolyline(w, c, p, true); }, true, false},
        {"point run", [](CBaseWnd& w, WndCanvas& c, const std::vector<CGePoint>& p, const CGePolyline&,
                         const CYqList&) { wndDrawPtbuf(w, c, p, true); }, true, true},
        {"point run of a polyline", [](CBaseWnd& w, WndCanvas& c, const std::vector<CGePoint>&,
                                       const CGePolyline& pl, const CYqList&) { wndDrawPtbuf(w, c, pl, false); },
         true, true},
        {"multipolygon outlines", [](CBaseWnd& w, WndCanvas& c, const std::vector<CGePoint>&, const CGePolyline&,
                                     const CYqList& l) { wndDrawMpgonLines(w, c, l); }, true, true},
        {"multipolygon unfilled with border", [](CBaseWnd& w, WndCanvas& c, const std::vector<CGePoint>&,
                                                 const CGePolyline&,
                                                 const CYqList& l) { wndDrawMpgon(w, c, l, false, true); }, true, true},
        {"filled point run", [](CBaseWnd& w, WndCanvas& c, const std::vector<CGePoint>& p, const CGePolyline&,
                                const CYqList&) { wndDrawPtbufFilled(w, c, p); }, false, true},
    };
    WndRegion viewport;
    viewport.figures.push_back({{0, 0}, {400, 0}, {400, 300}});
    window->paint.vportClip = &viewport;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetView(400, 300, 0.5, 0.0, 150.0);
        window->SetBreakPoints(true);
        c.draw(*window, Canvas(), points, polyline, list);
        // Painted leaves out figures recorded into a path. The filled run therefore has to be
        // looked up with Of, which returns those as well.
        const auto figures = c.painted ? Canvas().Painted(WndCanvasOpKind::Polyline) : Canvas().Of(WndCanvasOpKind::Polygon);
        ASSERT_FALSE(figures.empty());
        const auto& drawn = figures.front()->points;
        // Closed: the buffer's points and the first again.
        ASSERT_EQ(drawn.size(), size_t(kWndPointBufferMax) + (c.painted ? 1 : 0));
        EXPECT_EQ(drawn.front(), window->DrwToPixel(points.front()));
        // The last kept point is the one with the same index in the input, so the run is cut off
        // there and not thinned out over its length.
        EXPECT_EQ(drawn[kWndPointBufferMax - 1], window->DrwToPixel(points[kWndPointBufferMax - 1]));
        if (c.painted) {
            EXPECT_EQ(drawn.back(), drawn.front());
        }
        // Each kept point is marked, no more.
        EXPECT_EQ(Canvas().Painted(WndCanvasOpKind::Polygon).size(), c.marked ? size_t(kWndPointBufferMax) : 0u);
    }
}

// Numbers depend on marks: with marks off, switching numbers on draws nothing. Panning suppresses
// both but leaves the line itself complete.
TEST_F(DrawFixture, PointRunMarksItsVerticesUnlessPanning)
{
    // At 0.5 units a pixel, x = 300 is pixel 600 and so beyond the view's 400, while the other
    // three points are inside.
    const std::vector<CGePoint> points{{10.0, 10.0}, {20.0, 10.0}, {300.0, 10.0}, {20.0, 20.0}};
    struct Case {
        bool marks;
        bool numbers;
        bool panning;
        size_t squares;
        std::vector<std::u16string> texts;
    };
    for (const Case& c : {Case{false, true, false, 0, {}}, Case{true, false, false, 3, {}},
                          Case{true, true, false, 3, {u"0", u"1", u"3"}}, Case{true, true, true, 0, {}}}) {
        SetView(400, 300, 0.5, 0.0, 150.0);
        window->SetBreakPoints(c.marks);
        window->SetBreakPointNums(c.numbers);
        CBaseWndTestAccess::StorePanning(*window, c.panning);
        wndDrawPtbuf(*window, Canvas(), points, false);
        ASSERT_EQ(Canvas().Painted(WndCanvasOpKind::Polyline).size(), 1u);
        // The line keeps all four points; lying off the screen matters for the mark alone.
        EXPECT_EQ(Canvas().Painted(WndCanvasOpKind::Polyline).front()->points.size(), 4u);
        // The third point lies off the screen: no mark, but it keeps its number.
        EXPECT_EQ(Canvas().Count(WndCanvasOpKind::Polygon), c.squares);
        EXPECT_EQ(MpgonNumbers(Canvas()), c.texts);
    }
}

// The numbering runs on through the list instead of starting again for each polyline, and a
// polyline whose tag has reached kWndVertexMarkTagLimit is drawn without marks and uses up no
// numbers.
TEST_F(DrawFixture, MultipolygonOutlinesCloseOnePointAndNumberAcrossPolylines)
{
    CYqList list;
    MpgonAdd(list, {{10.0, 10.0}, {20.0, 10.0}, {20.0, 20.0}}, true);
    MpgonAdd(list, {{30.0, 30.0}}, false);
    // The tag equals the limit exactly, which shows that the limit itself is already excluded; the
    // next polyline's tag of 7 is below it.
    MpgonAdd(list, {{40.0, 40.0}, {50.0, 40.0}}, false, kWndVertexMarkTagLimit);
    MpgonAdd(list, {{60.0, 60.0}, {70.0, 60.0}}, false, 7);
    window->SetBreakPoints(true);
    window->SetBreakPointNums(true);
    wndDrawMpgonLines(*window, Canvas(), list);
    const auto lines = Canvas().Painted(WndCanvasOpKind::Polyline);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]->points.size(), 4u);
    EXPECT_EQ(lines[0]->points.front(), lines[0]->points.back());
    // A single point becomes a line one pixel to the right, unlike the dot of wndDrawDot, which
    // goes diagonally.
    EXPECT_EQ(lines[1]->points, (std::vector<WndPixel>{{60, 240}, {61, 240}}));
    EXPECT_EQ(lines[2]->points.size(), 2u);
    EXPECT_EQ(lines[3]->points.size(), 2u);
    // The closed polyline's last point is marked without a number; the tagged polyline gets none.
    EXPECT_EQ(Canvas().Count(WndCanvasOpKind::Polygon), 3u + 1u + 2u);
    // The closed triangle takes 0 and 1, the single point 2 and the last polyline 3 and 4: five
    // numbers for six squares.
    EXPECT_EQ(MpgonNumbers(Canvas()), (std::vector<std::u16string>{u"0", u"1", u"2", u"3", u"4"}));
}

// wndDrawMpgon has three ways to go. An opaque or hatched brush fills the path directly, together
// with the border if asked for. A translucent solid brush uses the path as a clip and blends the
// surface through it. Without a fill, or while panning, just the outlines are drawn.
TEST_F(DrawFixture, MultipolygonFillFollowsTheHostBrushAndTheBlendSurface)
{
    using K = WndCanvasOpKind;
    struct Case {
        const char* name;
        bool fill;
        bool border;
        bool panning;
        int32_t kind;
        int32_t alpha;
        bool surface;
        std::vector<K> kinds;
    };
    // One closed polyline for each of the two triangles in the list.
    const std::vector<K> outline{K::Polyline, K::Polyline};
    // Blending uses the path up as a clip, so nothing is left to stroke and the border has to
    // follow as separate polylines after the old clip is back. The direct fill strokes and fills
    // in one operation. When no surface could be made, a translucent brush falls back to that
    // direct fill.
    const Case cases[] = {
        {"opaque solid with border", true, true, false, 0, 255, true,
         {K::BeginPath, K::Polygon, K::Polygon, K::EndPath, K::StrokeAndFillPath}},
        {"opaque solid without border", true, false, false, 0, 255, true,
         {K::BeginPath, K::Polygon, K::Polygon, K::EndPath, K::FillPath}},
        {"hatch ignores its alpha", true, true, false, 3, 128, true,
         {K::BeginPath, K::Polygon, K::Polygon, K::EndPath, K::StrokeAndFillPath}},
        {"translucent solid blends", true, false, false, 0, 128, true,
         {K::BeginPath, K::Polygon, K::Polygon, K::EndPath, K::IntersectClip, K::AlphaBlend, K::SelectClip}},
        {"translucent solid with border blends and outlines", true, true, false, 0, 128, true,
         {K::BeginPath, K::Polygon, K::Polygon, K::EndPath, K::IntersectClip, K::AlphaBlend, K::SelectClip,
          K::Polyline, K::Polyline}},
        {"translucent without a blend surface fills opaque with its border", true, true, false, 0, 128, false,
         {K::BeginPath, K::Polygon, K::Polygon, K::EndPath, K::StrokeAndFillPath}},
        {"translucent without a blend surface fills opaque", true, false, false, 0, 128, false,
         {K::BeginPath, K::Polygon, K::Polygon, K::EndPath, K::FillPath}},
        {"panning leaves the fill out", true, false, true, 0, 255, true, outline},
        {"no fill, border only", false, true, false, 0, 255, true, outline},
    };
    WndRegion viewport;
    viewport.figures.push_back({{0, 0}, {400, 0}, {400, 300}});
    window->paint.vportClip = &viewport;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetView(400, 300, 0.5, 0.0, 150.0);
        CYqList list;
        // Both triangles are added as open ones; a fill or a border closes them all the same,
        // which the check on first and last points relies on.
        MpgonAdd(list, {{10.0, 10.0}, {20.0, 10.0}, {20.0, 20.0}}, false);
        MpgonAdd(list, {{30.0, 30.0}, {40.0, 30.0}, {40.0, 40.0}}, false);
        CBaseWndTestAccess::StorePanning(*window, c.panning);
        // With panFills set, panning leaves fills out. It changes nothing in the cases that are
        // not panning.
        wndState().panFills = true;
        window->hostBrush = {0x0000FF, c.kind, c.alpha};
        // Makes the canvas refuse the surface, so CreateBlendSurface leaves blendSurface null and
        // the fallback is reached.
        Canvas().refuseSurfaces = !c.surface;
        window->CreateBlendSurface(Canvas());
        ASSERT_EQ(window->blendSurface != nullptr, c.surface);
        // Drops whatever making the surface recorded, so that the sequence compared next comes
        // from wndDrawMpgon alone.
        Canvas().ops.clear();
        wndDrawMpgon(*window, Canvas(), list, c.fill, c.border);
        EXPECT_EQ(MpgonKinds(Canvas()), c.kinds);
        for (const auto* op : Canvas().Painted(K::Polyline))
            EXPECT_EQ(op->points.front(), op->points.back()) << "outlines of a fill or border are closed";
        if (const auto blends = Canvas().Of(K::AlphaBlend); !blends.empty()) {
            EXPECT_EQ(blends.front()->alpha, c.alpha);
            // The host colour 0x0000FF holds red in its lowest byte, while the surface holds red
            // in the third byte, so the two outer bytes change places.
            EXPECT_EQ(blends.front()->colour, 0xFF0000u) << "red in the surface's byte order";
            // Clipped by the first figure of the path, then the viewport's clip selected back.
            const auto clips = Canvas().Of(K::IntersectClip);
            ASSERT_EQ(clips.size(), 1u);
            // Both triangles belong to the one clip. Clipping with them one after the other would
            // leave their intersection, which is empty here.
            EXPECT_EQ(clips.front()->figureCount, 2);
            const auto figures = Canvas().Of(K::Polygon);
            ASSERT_FALSE(figures.empty());
            EXPECT_EQ(clips.front()->points, figures.front()->points);
            const auto restores = Canvas().Of(K::SelectClip);
            ASSERT_EQ(restores.size(), 1u);
            EXPECT_EQ(restores.front()->points, viewport.figures[0]);
        }
    }
    // The region is local to this test, so the window must not keep its address.
    window->paint.vportClip = nullptr;
}

// Marks are polygons as well. Drawn between BeginPath and EndPath they would be filled along with
// the shape, so they have to wait until the fill is done.
TEST_F(DrawFixture, FilledMultipolygonMarksFollowTheFillOutsideThePath)
{
    CYqList list;
    MpgonAdd(list, {{10.0, 10.0}, {20.0, 10.0}, {20.0, 20.0}}, true);
    window->SetBreakPoints(true);
    window->hostBrush = {0x00FF00, 0, 255};
    wndDrawMpgon(*window, Canvas(), list, true, false);
    const auto marks = Canvas().Painted(WndCanvasOpKind::Polygon);
    ASSERT_EQ(marks.size(), 3u);
    const auto fill = Canvas().Of(WndCanvasOpKind::FillPath);
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill.front()->figureCount, 1) << "no mark became part of the path";
    // Pointers into the same recording compare in drawing order: even the first mark comes after
    // the fill.
    EXPECT_GT(marks.front(), fill.front());
}

// Calls the blend step directly. It takes the current path as clip, fills the whole surface with
// the colour, blends it over the view, selects the given region back and, if asked, draws the
// border from the points read out of the path.
TEST_F(DrawFixture, TranslucentFillBlendsTheClippedSurfaceAndSelectsTheRegionBack)
{
    WndRegion restore;
    restore.figures.push_back({{1, 1}, {2, 2}, {1, 3}});
    // Without a blend surface nothing happens.
    Canvas().BeginPath();
    const std::vector<WndPixel> square{{10, 10}, {10, 50}, {50, 50}, {50, 10}};
    Canvas().Polygon(square);
    Canvas().EndPath();
    const size_t before = Canvas().ops.size();
    wndFillPathTranslucent(0x336699, *window, Canvas(), &restore, 77, true);
    // Not even the clip or the border is recorded, so a caller has to check for the surface first
    // and fill in some other way.
    EXPECT_EQ(Canvas().ops.size(), before);

    window->blendSurface = Canvas().MakeSurface(400, 300);
    // Two points enclose no area. The figure is in the path to show that the border skips it.
    const std::vector<WndPixel> open{{60, 60}, {70, 60}};
    Canvas().BeginPath();
    Canvas().Polygon(square);
    Canvas().Polyline(open);
    Canvas().EndPath();
    wndFillPathTranslucent(0x336699, *window, Canvas(), &restore, 77, true);
    const auto clips = Canvas().Of(WndCanvasOpKind::IntersectClip);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips.front()->points, square);
    const auto blends = Canvas().Of(WndCanvasOpKind::AlphaBlend);
    ASSERT_EQ(blends.size(), 1u);
    EXPECT_EQ(blends.front()->a, (WndPixel{0, 0}));
    EXPECT_EQ(blends.front()->rect, (WndPixelRect{0, 0, 400, 300}));
    EXPECT_EQ(blends.front()->alpha, 77);
    EXPECT_EQ(blends.front()->colour, 0x996633u);
    // The surface is filled to its edges and not just under the square; the shape comes from the
    // clip alone.
    for (const uint32_t pixel : window->blendSurface->Pixels())
        ASSERT_EQ(pixel, 0x996633u);
    const auto selected = Canvas().Of(WndCanvasOpKind::SelectClip);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected.front()->points, restore.figures.front());
    // The border: the figure of more than two points closed, the two-point figure left out.
    const auto borders = Canvas().Painted(WndCanvasOpKind::Polyline);
    // The two-point polyline was recorded into the path and so is not counted here, which leaves
    // the square's border as the one painted polyline.
    ASSERT_EQ(borders.size(), 1u);
    EXPECT_EQ(borders.front()->points, (std::vector<WndPixel>{{10, 10}, {10, 50}, {50, 50}, {50, 10}, {10, 10}}));

    // A view placed away from the canvas's corner is blended where it lies.
    wndTestEditView(*window, [&](WndViewState& v) {
        v.originX = 30;
        v.originY = 40;
    });
    // Starts a new count, since the blend of the first part would otherwise be found as well.
    Canvas().ops.clear();
    Canvas().BeginPath();
    Canvas().Polygon(square);
    Canvas().EndPath();
    wndFillPathTranslucent(0x336699, *window, Canvas(), &restore, 77, false);
    const auto placed = Canvas().Of(WndCanvasOpKind::AlphaBlend);
    ASSERT_EQ(placed.size(), 1u);
    // The surface keeps its size and moves with the view's origin: 30 + 400 = 430 and 40 + 300 =
    // 340.
    EXPECT_EQ(placed.front()->rect, (WndPixelRect{30, 40, 430, 340}));
}

// The border needs the path's points read back, and a path of more than kWndPathPointsMax points
// is not read. The blend does not need them, because the clip is made from the path itself, so the
// fill still appears.
TEST_F(DrawFixture, TranslucentFillOfAPathTooLongToReadHasNoBorder)
{
    window->blendSurface = Canvas().MakeSurface(400, 300);
    std::vector<WndPixel> many;
    // One point over the limit is enough to reach this case; the remainders keep the points inside
    // the view.
    for (int32_t i = 0; i < kWndPathPointsMax + 1; ++i)
        many.push_back({i % 400, i % 7});
    Canvas().BeginPath();
    Canvas().Polygon(many);
    Canvas().EndPath();
    wndFillPathTranslucent(0xFF, *window, Canvas(), nullptr, 10, true);
    EXPECT_EQ(Canvas().Count(WndCanvasOpKind::AlphaBlend), 1u);
    EXPECT_TRUE(Canvas().Painted(WndCanvasOpKind::Polyline).empty());
    // The clip has to be undone even when the caller gives no region to select back, or later
    // drawing would stay inside the filled shape.
    ASSERT_EQ(Canvas().Of(WndCanvasOpKind::SelectClip).size(), 1u);
    EXPECT_TRUE(Canvas().Of(WndCanvasOpKind::SelectClip).front()->invert) << "no region: every clip removed";
}
