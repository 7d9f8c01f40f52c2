// Stroking and filling display items: thinning, dots, the skipped and the path-filled tags, vertex
// marks and their numbers, linetype patterns, the point buffer's bound, opaque and translucent
// fills and the parallel lines of line fillings.
#include "engine/database/db_filling.h"
#include "engine/database/db_linetype.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/tests/wnd_entpen_test_support.h"
#include "engine/window/tests/wnd_view_test_support.h"
#include "engine/window/wnd_draw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

// Items are queued in a list, drawn by the window's StrokeItems, FillItems or DrawLinePatternFill,
// and checked through the operations a recording canvas has noted. Points go in as drawing units
// and come back as pixels, with StrokesPixel giving the expected conversion. Operations pile up on
// the canvas, so a test that counts afresh empties canvas.ops before it draws again. The vertex
// switches, the panning flag, the fill settings and the paint state stay on the window between
// calls, so table-driven cases set what they depend on before drawing.
void StrokesAdd(CYqList& list, const std::vector<CGePoint>& points, bool closed, int32_t tag = 0)
{
    auto item = std::make_unique<CItemPline>();
    item->InitPoints(points, closed, tag);
    // Regenerations hand over one-point items too, which InitPoints leaves empty.
    if (points.size() == 1)
        item->AddVertex(points[0], 0, 0.0, 0.0);
    // The list takes ownership of the item, so callers keep no pointer to it. A refused append is
    // reported but does not stop the test.
    EXPECT_NE(list.Append(std::move(item)), nullptr);
}

// Returns a copy, which stays usable after canvas.ops is cleared.
std::vector<WndPixel> StrokesPoints(const WndCanvasOp& op)
{
    return op.points;
}

// 0.1 units a pixel, (0, 30) at the top left.
WndPixel StrokesPixel(double x, double y)
{
    // Adding 0.5 before the cast rounds to the nearest pixel, since the cast cuts toward zero:
    // (1.0, 1.0) gives 10.5 and 290.5, so {10, 290}. For negative pixels the same sum rounds
    // differently (-100 becomes -99), so this is meant for points on the screen.
    return {static_cast<int32_t>(0.5 + x * 10.0), static_cast<int32_t>(0.5 + (30.0 - y) * 10.0)};
}

// Keeps the order in which the canvas lists its text operations, so comparing the result checks
// the sequence of vertex numbers as well as their values.
std::vector<std::u16string> StrokesTexts(const WndRecordingCanvas& canvas)
{
    std::vector<std::u16string> texts;
    for (const WndCanvasOp* op : canvas.Of(WndCanvasOpKind::Text))
        texts.push_back(op->text);
    return texts;
}

// Adds stroke helpers, a list to fill and a pattern to the pen fixture, which supplies the window,
// the drawing and the canvas.
class StrokesFixture : public EntPenFixture {
protected:
    // Vertex marks start switched off, because they would add polygons and texts to the counts and
    // would turn patterned lines solid in normal painting. Tests about marks switch them on
    // themselves.
    StrokesFixture() { wnd->SetBreakPoints(false); }
    // Leaves out polylines that were traced into a path; Figures picks out exactly those. The
    // pointers refer to the canvas's recording and must not be used after canvas.ops is cleared.
    std::vector<const WndCanvasOp*> Painted() const { return canvas.Painted(WndCanvasOpKind::Polyline); }
    std::vector<const WndCanvasOp*> Figures() const
    {
        std::vector<const WndCanvasOp*> figures;
        for (const WndCanvasOp* op : canvas.Of(WndCanvasOpKind::Polyline))
            if (op->inPath)
                figures.push_back(op);
        return figures;
    }
    // A linetype whose prepared pattern is a dash and a gap of one unit each.
    ZvDbLinetype& DashedLinetype()
    {
        // Starts from an empty pattern, so that just the two elements set below count.
        pattern.Clear();
        pattern.elements[0].kind = kLtPatDash;
        pattern.elements[0].length = 1.0;
        pattern.elements[1].kind = kLtPatGap;
        pattern.elements[1].length = 1.0;
        pattern.count = 2;
        // The length of one repeat, which has to agree with the elements: 1.0 of dash and 1.0 of
        // gap.
        pattern.total = 2.0;
        auto* linetype = static_cast<ZvDbLinetype*>(drw.Linetypes().FirstRecord());
        EXPECT_NE(linetype, nullptr);
        // The linetype belongs to the drawing but borrows this fixture's pattern, and members of a
        // derived fixture are destroyed before those of its base. Tests therefore set
        // painterPattern back to null before they end, or the drawing would be left with a
        // dangling pointer.
        linetype->painterPattern = &pattern;
        // With a scale of 1.0 the pattern lengths are drawing units, so a dash covers 10 pixels in
        // this view.
        linetype->painterScale = 1.0;
        return *linetype;
    }

    // Shared by the calls within one test. Tests whose cases need different items build a local
    // list instead.
    CYqList items;
    ZvLtPattern pattern;
};

} // namespace

// Distance is measured from the last kept point, not from the point before. In the diagonal case
// the pixels are {10, 290}, {11, 289} and {12, 288}: the second is one pixel from the first and
// goes, while the third is two pixels from the first and stays. Measured against its dropped
// neighbour it would have gone too, and a slow curve could vanish altogether.
TEST_F(StrokesFixture, PointsWithinOnePixelOfTheLastKeptAreDroppedAndClosedItemsCloseAgain)
{
    const struct {
        const char* name;
        std::vector<CGePoint> points;
        bool closed;
        std::vector<WndPixel> drawn;
    } cases[] = {
        {"a neighbour pixel is dropped", {{0.0, 0.0}, {0.05, 0.05}, {1.0, 0.0}}, false, {{0, 300}, {10, 300}}},
        {"a diagonal neighbour is dropped", {{1.0, 1.0}, {1.1, 1.1}, {1.2, 1.2}}, false, {{10, 290}, {12, 288}}},
        {"a closed item repeats its first point",
         {{1.0, 1.0}, {2.0, 1.0}, {2.0, 2.0}},
         true,
         {{10, 290}, {20, 290}, {20, 280}, {10, 290}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CYqList list;
        StrokesAdd(list, c.points, c.closed);
        canvas.ops.clear();
        // After the canvas come the linetype, null for a solid line, the mode, 0 being normal
        // painting, and whether the entity is selected.
        wnd->StrokeItems(list, canvas, nullptr, 0, false);
        ASSERT_EQ(Painted().size(), 1U);
        EXPECT_EQ(StrokesPoints(*Painted()[0]), c.drawn);
    }
}

// The dot is recorded as a two-point line ending one pixel right and one pixel down, so even a
// single point yields a run with two different ends.
TEST_F(StrokesFixture, AOnePointItemIsAOnePixelDot)
{
    StrokesAdd(items, {{1.0, 1.0}}, false);
    wnd->StrokeItems(items, canvas, nullptr, 0, false);
    ASSERT_EQ(Painted().size(), 1U);
    EXPECT_EQ(Painted()[0]->points, (std::vector<WndPixel>{{10, 290}, {11, 291}}));
}

// The three points of the item fall within one pixel of each other, so thinning leaves one. Unlike
// an item that was given a single point, such an item paints nothing unless it is selected and on
// the screen.
TEST_F(StrokesFixture, ASelectedEntityShrunkToOnePixelShowsAPlusOnTheScreenOnly)
{
    const struct {
        const char* name;
        CGePoint at;
        bool selected;
        // Two lines make the plus; zero means that nothing at all is painted. At 10 pixels a unit,
        // 38.0 is pixel 380 and still inside the view, while 41.0 is pixel 410 and outside it.
        size_t lines;
    } cases[] = {
        {"selected on the screen", {1.0, 1.0}, true, 2},
        {"selected on the screen's far side", {38.0, 1.0}, true, 2},
        {"unselected", {1.0, 1.0}, false, 0},
        {"selected off the screen", {-10.0, 1.0}, true, 0},
        {"selected past the screen's far side", {41.0, 1.0}, true, 0},
    };
    // A closed item shrunk to one pixel is such a point too; the screen is the view wherever it
    // lies on the canvas.
    for (const WndPixel origin : {WndPixel{0, 0}, WndPixel{50, 40}}) {
        // The second origin tells view pixels from canvas pixels. The point at 38.0 then lands on
        // canvas pixel 430, further right than the view is wide, and must still get its plus
        // because the view has moved along with it.
        wndTestEditView(*wnd, [&](WndViewState& v) {
            v.originX = origin.x;
            v.originY = origin.y;
        });
        for (const bool closed : {false, true}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(testing::Message() << c.name << (closed ? ", closed" : ", open") << ", origin "
                                                << origin.x);
                CYqList list;
                StrokesAdd(list, {c.at, {c.at.x + 0.05, c.at.y + 0.05}, {c.at.x + 0.05, c.at.y}}, closed);
                canvas.ops.clear();
                wnd->StrokeItems(list, canvas, nullptr, 0, c.selected);
                ASSERT_EQ(Painted().size(), c.lines);
                if (c.lines == 2) {
                    // One arm across and one down, both through the point, two pixels each way.
                    const WndPixel at = StrokesPixel(c.at.x, c.at.y);
                    // StrokesPixel knows nothing of the origin, so it is added here to get the
                    // canvas pixel.
                    const WndPixel p{at.x + origin.x, at.y + origin.y};
                    const std::vector<WndPixel> across = Painted()[0]->points;
                    const std::vector<WndPixel> down = Painted()[1]->points;
                    // The starts are checked exactly. Of the far ends just the shared row or
                    // column is checked, which leaves open whether the last pixel of an arm is
                    // counted in.
                    EXPECT_EQ(across.front(), (WndPixel{p.x - 2, p.y}));
                    EXPECT_EQ(across.back().y, p.y);
                    EXPECT_EQ(down.front(), (WndPixel{p.x, p.y - 2}));
                    EXPECT_EQ(down.back().x, p.x);
                }
            }
        }
    }
    wndTestEditView(*wnd, [&](WndViewState& v) {
        v.originX = 0;
        v.originY = 0;
    });
}

// Tag 279 marks the second item as one to skip. A count of 1 means it was left out, and 2 that
// both items were stroked.
TEST_F(StrokesFixture, ItemsTaggedSkippedShowOnlyWhilePanningHighlightingOrSelected)
{
    const struct {
        const char* name;
        int32_t mode;
        bool selected;
        bool panning;
        size_t drawn;
    } cases[] = {
        {"normal painting skips it", 0, false, false, 1},
        {"selected draws it", 0, true, false, 2},
        {"another mode draws it", 1, false, false, 2},
        {"panning draws it", 0, false, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CYqList list;
        StrokesAdd(list, {{1.0, 1.0}, {5.0, 1.0}}, false);
        StrokesAdd(list, {{1.0, 2.0}, {5.0, 2.0}}, false, 279);
        // Stored in each case, false included, because the flag remains on the window from one
        // case to the next.
        CBaseWndTestAccess::StorePanning(*wnd, c.panning);
        canvas.ops.clear();
        wnd->StrokeItems(list, canvas, nullptr, c.mode, c.selected);
        EXPECT_EQ(Painted().size(), c.drawn);
    }
}

// The tag 278 splits the list. Items before it are stroked as usual; from the tagged item on, the
// rest become figures of a single path.
TEST_F(StrokesFixture, AnItemTaggedForAPathFillsItAndTheRestInThePenColourAndEndsTheStroke)
{
    ZvDbLine& line = Line();
    line.StoreColor(0x0000FF);
    // The pen has to be selected before stroking, since the path's fill takes its colour from it:
    // the line's 0x0000FF is expected again in the brush below.
    wnd->SelectEntityPen(canvas, line);
    StrokesAdd(items, {{1.0, 1.0}, {5.0, 1.0}}, false);
    StrokesAdd(items, {{1.0, 2.0}, {5.0, 2.0}, {5.0, 6.0}}, true, 278);
    StrokesAdd(items, {{6.0, 2.0}, {9.0, 2.0}, {9.0, 6.0}, {6.0, 6.0}}, true);
    // Two points make no area: left out of the path.
    StrokesAdd(items, {{6.0, 8.0}, {9.0, 8.0}}, false);
    wnd->StrokeItems(items, canvas, nullptr, 0, false);

    // Just the first item, which comes before the tag, is painted as a line.
    ASSERT_EQ(Painted().size(), 1U);
    EXPECT_EQ(Painted()[0]->points.front(), StrokesPixel(1.0, 1.0));
    EXPECT_EQ(Figures().size(), 2U);
    // One fill covers both figures, rather than a fill for each.
    ASSERT_EQ(canvas.Count(WndCanvasOpKind::FillPath), 1U);
    EXPECT_EQ(canvas.Of(WndCanvasOpKind::FillPath)[0]->brush, (WndBrushSpec{kWndBrushSolid, 0x0000FF}));
    EXPECT_EQ(canvas.Count(WndCanvasOpKind::Polygon), 0U);

    // A selected entity strokes the same items instead.
    canvas.ops.clear();
    wnd->StrokeItems(items, canvas, nullptr, 0, true);
    // Selection turns the path off, so the four items are stroked one by one, including the
    // two-point item that the path left out.
    EXPECT_EQ(Painted().size(), 4U);
    EXPECT_EQ(canvas.Count(WndCanvasOpKind::FillPath), 0U);
}

TEST_F(StrokesFixture, VertexMarksSitOnTheKeptPointsOnTheScreenNumberedPerItem)
{
    // Marks and their numbers have separate switches, and both are needed for the texts checked
    // below.
    wnd->SetBreakPoints(true);
    wnd->SetBreakPointNums(true);
    // The third point lies left of the screen: counted, not marked.
    StrokesAdd(items, {{1.0, 1.0}, {2.0, 1.0}, {-3.0, 1.0}, {3.0, 2.0}}, false);
    StrokesAdd(items, {{1.0, 5.0}, {2.0, 5.0}, {2.0, 6.0}}, true);
    wnd->StrokeItems(items, canvas, nullptr, 0, false);

    const auto squares = canvas.Painted(WndCanvasOpKind::Polygon);
    // Three marks come from the open item, whose third point is off the screen, and three from the
    // closed one. The points lie at least ten pixels apart, so thinning removes none of them.
    ASSERT_EQ(squares.size(), 6U);
    const WndPixel p = StrokesPixel(1.0, 1.0);
    // The square reaches two pixels from the point in each direction, with its corners listed from
    // the top left down and around.
    EXPECT_EQ(squares[0]->points, (std::vector<WndPixel>{
                                      {p.x - 2, p.y - 2}, {p.x - 2, p.y + 2}, {p.x + 2, p.y + 2}, {p.x + 2, p.y - 2}}));
    EXPECT_EQ(squares[0]->pen.colour, kWndVertexPenColour);
    EXPECT_EQ(squares[0]->brush.colour, kWndVertexBrushColour);
    // The closed item's first point is marked once.
    EXPECT_EQ(StrokesTexts(canvas), (std::vector<std::u16string>{u"0", u"1", u"3", u"0", u"1", u"2"}));

    // Without the switch no marks.
    wnd->SetBreakPoints(false);
    canvas.ops.clear();
    wnd->StrokeItems(items, canvas, nullptr, 0, false);
    EXPECT_EQ(canvas.Count(WndCanvasOpKind::Polygon), 0U);
}

// Vertices make a patterned line solid when three things hold together: the switch is on, the mode
// is 0 and the window is not panning. The last two cases each change one of these and get the
// pattern back.
TEST_F(StrokesFixture, APatternIsWalkedUnlessVerticesAreShownInNormalPainting)
{
    ZvDbLinetype& linetype = DashedLinetype();
    const struct {
        const char* name;
        bool vertices;
        int32_t mode;
        bool panning;
        size_t lines;
    } cases[] = {
        {"the pattern's five dashes", false, 0, false, 5},
        {"shown vertices make it solid", true, 0, false, 1},
        {"another mode keeps the pattern", true, 1, false, 5},
        {"panning keeps the pattern", true, 0, true, 5},
    };
    // Over 9.5 units the dashes run 0 to 1, 2 to 3, 4 to 5, 6 to 7 and 8 to 9. The line ends
    // inside the gap that follows, so there is no sixth, shortened dash.
    StrokesAdd(items, {{0.0, 1.0}, {9.5, 1.0}}, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wnd->SetBreakPoints(c.vertices);
        CBaseWndTestAccess::StorePanning(*wnd, c.panning);
        canvas.ops.clear();
        wnd->StrokeItems(items, canvas, &linetype, c.mode, false);
        EXPECT_EQ(Painted().size(), c.lines);
    }
    linetype.painterPattern = nullptr;
}

TEST_F(StrokesFixture, AClosedPatternedItemRunsBackToItsFirstPoint)
{
    ZvDbLinetype& linetype = DashedLinetype();
    StrokesAdd(items, {{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}}, true);
    wnd->StrokeItems(items, canvas, &linetype, 0, false);
    // The square's outline is 16 units long, and its left edge is the closing stretch from 12 to
    // 16, with dashes at 12 to 13 and 14 to 15. Without the way back to the first point no dash
    // would have both ends at x 0, as the dash that starts in that corner runs along the bottom.
    bool onLeftEdge = false;
    for (const WndCanvasOp* op : Painted())
        onLeftEdge = onLeftEdge || (op->points.front().x == 0 && op->points.back().x == 0);
    EXPECT_TRUE(onLeftEdge);
    linetype.painterPattern = nullptr;
}

// The limit applies to kept points. A closed item may exceed it by one, for the repeated first
// point, so that even a cut outline ends where it began.
TEST_F(StrokesFixture, AnItemLongerThanThePointBufferIsCutAtItsEnd)
{
    std::vector<CGePoint> points;
    // Neighbours are 0.2 units, two pixels, apart in x, so thinning drops none and the 3000 extra
    // points really overrun the buffer.
    for (int i = 0; i < kWndPointBufferMax + 3000; ++i)
        points.push_back({0.2 * i, (i % 2) * 0.5});
    StrokesAdd(items, points, true);
    StrokesAdd(items, points, false);
    wnd->StrokeItems(items, canvas, nullptr, 0, false);
    ASSERT_EQ(Painted().size(), 2U);
    EXPECT_EQ(Painted()[0]->points.size(), static_cast<size_t>(kWndPointBufferMax) + 1);
    EXPECT_EQ(Painted()[0]->points.front(), Painted()[0]->points.back());
    EXPECT_EQ(Painted()[1]->points.size(), static_cast<size_t>(kWndPointBufferMax));

    // Filled, the figures share the buffer: the first takes it whole, the second has no room.
    canvas.ops.clear();
    CYqList closedTwice;
    StrokesAdd(closedTwice, points, true);
    StrokesAdd(closedTwice, points, true);
    wnd->FillItems(canvas, closedTwice, 0);
    // The sum is compared rather than single figures, because the bound belongs to the buffer they
    // share.
    size_t total = 0;
    for (const WndCanvasOp* op : Figures())
        total += op->points.size();
    EXPECT_LE(total, static_cast<size_t>(kWndPointBufferMax) + 1);
    EXPECT_EQ(canvas.Count(WndCanvasOpKind::FillPath), 1U);
}

// A fill is blended when its alpha is below 255, blending is on, a surface exists and the kind is
// not a hatch drawn by a brush. Each opaque case breaks one of these conditions.
TEST_F(StrokesFixture, FillsAreOpaqueUnlessASolidTranslucentFillIsBlended)
{
    const struct {
        const char* name;
        int32_t alpha;
        int32_t kind;
        bool brushHatches;
        bool blending;
        bool surface;
        bool opaque;
    } cases[] = {
        {"full alpha", 255, kFillSolid, false, true, true, true},
        {"translucent solid, blending on", 128, kFillSolid, false, true, true, false},
        {"translucent solid, blending off", 128, kFillSolid, false, false, true, true},
        {"translucent solid, no blend surface", 128, kFillSolid, false, true, false, true},
        {"translucent brush hatch", 128, kFillCross, true, true, true, true},
        {"translucent hatch kind without brush hatches", 128, kFillCross, false, true, true, false},
        {"translucent point brush", 128, kWndFillKindNone, false, true, true, false},
    };
    // The triangle is the one fillable figure; the two-point item has no area and is there to be
    // stroked.
    StrokesAdd(items, {{1.0, 1.0}, {5.0, 1.0}, {5.0, 5.0}}, true);
    StrokesAdd(items, {{6.0, 1.0}, {9.0, 1.0}}, false);
    // A translucent fill blends through the window's surface, never by filling the path here;
    // without a surface it is filled opaque rather than lost.
    WndRegion viewport;
    viewport.figures.push_back({{0, 0}, {kEntPenTestWidth, 0}, {kEntPenTestWidth, kEntPenTestHeight}});
    // The window keeps just the address of this local region, so the pointer is cleared at the end
    // of the test, before the region goes out of scope.
    wnd->paint.vportClip = &viewport;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This permission sits on the drawing, whereas the fill settings below sit on the window.
        drw.brushFillsAllowed = c.brushHatches;
        wnd->alphaBlend = c.blending;
        wnd->fill.transparency = c.alpha;
        wnd->fill.kind = c.kind;
        wnd->fill.colour = 0x123456;
        // Must be set before CreateBlendSurface, which asks the canvas for the surface. The
        // refusing case follows one that had a surface, so the check for null also shows that an
        // old surface is not kept after a refusal.
        canvas.refuseSurfaces = !c.surface;
        wnd->CreateBlendSurface(canvas);
        ASSERT_EQ(wnd->blendSurface != nullptr, c.surface);
        // Cleared after the surface is made, so that whatever its creation recorded stays out of
        // the counts.
        canvas.ops.clear();
        wnd->FillItems(canvas, items, 0);
        // The figure is traced in both outcomes. What differs is whether its path is filled or its
        // outline becomes the clip for the blend.
        EXPECT_EQ(Figures().size(), 1U);
        EXPECT_EQ(canvas.Count(WndCanvasOpKind::FillPath), c.opaque ? 1U : 0U);
        // The blend covers the figure only, in the surface's byte order, and the viewport's clip
        // comes back afterwards.
        const auto blends = canvas.Of(WndCanvasOpKind::AlphaBlend);
        ASSERT_EQ(blends.size(), c.opaque ? 0U : 1U);
        if (!c.opaque) {
            EXPECT_EQ(blends[0]->alpha, c.alpha);
            // 0x123456 with its outer bytes exchanged: 0x12 and 0x56 change places and 0x34 stays
            // in the middle.
            EXPECT_EQ(blends[0]->colour, 0x563412U);
            const auto clips = canvas.Of(WndCanvasOpKind::IntersectClip);
            ASSERT_EQ(clips.size(), 1U);
            EXPECT_EQ(clips[0]->points, Figures()[0]->points);
            // These pointers lead into one recording, so comparing addresses compares the order of
            // drawing: the clip is set, then the blend is done, then the viewport's clip is
            // selected again.
            EXPECT_LT(clips[0], blends[0]);
            const auto restores = canvas.Of(WndCanvasOpKind::SelectClip);
            ASSERT_EQ(restores.size(), 1U);
            EXPECT_GT(restores[0], blends[0]);
            EXPECT_EQ(restores[0]->points, viewport.figures[0]);
        }
        // The open item is stroked after the fill.
        ASSERT_EQ(Painted().size(), 1U);
        EXPECT_EQ(Painted()[0]->points.front(), StrokesPixel(6.0, 1.0));
    }
    wnd->paint.vportClip = nullptr;
}

// Nothing is cleared between the two calls, so the one check at the end covers both.
TEST_F(StrokesFixture, NothingIsFilledWhilePanningOrInAnotherMode)
{
    StrokesAdd(items, {{1.0, 1.0}, {5.0, 1.0}, {5.0, 5.0}}, true);
    CBaseWndTestAccess::StorePanning(*wnd, true);
    wnd->FillItems(canvas, items, 0);
    // Panning is switched off again so that the second call is refused for its mode alone.
    CBaseWndTestAccess::StorePanning(*wnd, false);
    wnd->FillItems(canvas, items, 1);
    EXPECT_TRUE(canvas.ops.empty());
}

// Numbering starts again at 0 for each figure, and the open item, which is stroked and not filled,
// is numbered the same way.
TEST_F(StrokesFixture, FilledAndOpenPointsAreMarkedOncePerFigureWhenVerticesAreShown)
{
    wnd->SetBreakPoints(true);
    wnd->SetBreakPointNums(true);
    StrokesAdd(items, {{1.0, 1.0}, {5.0, 1.0}, {5.0, 5.0}}, true);
    StrokesAdd(items, {{1.0, 7.0}, {5.0, 7.0}, {5.0, 9.0}, {1.0, 9.0}}, true);
    StrokesAdd(items, {{6.0, 1.0}, {9.0, 1.0}}, false);
    // Full alpha keeps the fill opaque, so it goes through a path rather than the blend surface.
    wnd->fill.transparency = 255;
    wnd->FillItems(canvas, items, 0);
    // Three, four and two points make nine marks; closing a figure adds none.
    EXPECT_EQ(canvas.Count(WndCanvasOpKind::Polygon), 9U);
    EXPECT_EQ(StrokesTexts(canvas),
              (std::vector<std::u16string>{u"0", u"1", u"2", u"0", u"1", u"2", u"3", u"0", u"1"}));
    // The marks come after the fill, never into its path.
    for (const WndCanvasOp* op : canvas.Of(WndCanvasOpKind::Polygon))
        EXPECT_FALSE(op->inPath);
}

// The same marks are expected when the path is filled from StrokeItems through tag 278, seven in
// all for the triangle and the square.
TEST_F(StrokesFixture, APathFilledItemMarksItsFiguresWhenAsked)
{
    wnd->SetBreakPoints(true);
    wnd->SetBreakPointNums(true);
    StrokesAdd(items, {{1.0, 2.0}, {5.0, 2.0}, {5.0, 6.0}}, true, 278);
    StrokesAdd(items, {{6.0, 2.0}, {9.0, 2.0}, {9.0, 6.0}, {6.0, 6.0}}, true);
    wnd->StrokeItems(items, canvas, nullptr, 0, false);
    EXPECT_EQ(canvas.Count(WndCanvasOpKind::FillPath), 1U);
    EXPECT_EQ(StrokesTexts(canvas), (std::vector<std::u16string>{u"0", u"1", u"2", u"0", u"1", u"2", u"3"}));
}

TEST_F(StrokesFixture, LineFillingsLayParallelSegmentsTurnedWithTheEntityWhenRelative)
{
    ZvDbFilling* lines = drw.Fillings().Add(u"", kFillLines);
    ASSERT_NE(lines, nullptr);
    // The third argument is the angle of the family and the first its index; a second family is
    // added below at index 1.
    ASSERT_TRUE(lines->SetLine(0, 1.0, 0.0, 0.0));
    StrokesAdd(items, {{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}}, true);
    const double quarter = std::numbers::pi / 2.0;
    const struct {
        const char* name;
        bool relative;
        double entityAngle;
        bool horizontal;
    } cases[] = {
        {"horizontal", true, 0.0, true},
        {"turned with the entity", true, quarter, false},
        {"not relative keeps its angle", false, quarter, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // When relative, the entity's angle is added to the family's: 0 plus a quarter turn gives
        // upright lines, whose ends share x. When not relative, the quarter turn is ignored and
        // the ends share y.
        lines->relativeAngle = c.relative;
        wnd->paint.entityAngle = c.entityAngle;
        canvas.ops.clear();
        wnd->DrawLinePatternFill(canvas, items, *lines);
        // A lower bound, without which the loop below would pass if nothing were drawn.
        ASSERT_GE(Painted().size(), 8U);
        for (const WndCanvasOp* op : Painted()) {
            ASSERT_EQ(op->points.size(), 2U);
            if (c.horizontal)
                EXPECT_EQ(op->points[0].y, op->points[1].y);
            else
                EXPECT_EQ(op->points[0].x, op->points[1].x);
        }
    }

    // A second family adds its own lines; panning draws none.
    lines->relativeAngle = false;
    canvas.ops.clear();
    wnd->DrawLinePatternFill(canvas, items, *lines);
    // The entity's angle is still a quarter turn from the last case, but with relativeAngle off it
    // does not enter, so the first family is horizontal and the second upright.
    const size_t one = Painted().size();
    ASSERT_TRUE(lines->SetLine(1, 1.0, quarter, 0.0));
    canvas.ops.clear();
    wnd->DrawLinePatternFill(canvas, items, *lines);
    // More than one + 7 means that the second family added at least eight lines, the same bound as
    // for the first.
    EXPECT_GT(Painted().size(), one + 7);
    CBaseWndTestAccess::StorePanning(*wnd, true);
    canvas.ops.clear();
    wnd->DrawLinePatternFill(canvas, items, *lines);
    EXPECT_TRUE(canvas.ops.empty());
}

// Checks rules that hold for whatever shape comes up, instead of expected pixels. The fixed seed
// repeats the same sequence on each run with a given standard library.
TEST_F(StrokesFixture, RandomItemsStrokeIntoThinnedRunsThatCloseWhereTheItemCloses)
{
    std::mt19937 random(43);
    // Reaches past the view on all sides, so items start both on and off the screen.
    std::uniform_real_distribution<double> coordinate(-5.0, 45.0);
    // Up to three pixels in either direction, small enough for many points to fall within a pixel
    // of the last kept one and be dropped.
    std::uniform_real_distribution<double> step(-0.3, 0.3);
    // Starts at two because a one-point item is drawn as a dot with a one-pixel step, which would
    // break the step rule below.
    std::uniform_int_distribution<int> sizes(2, 60);
    for (int round = 0; round < 300; ++round) {
        CYqList list;
        std::vector<bool> closedItems;
        const int itemCount = 1 + round % 4;
        for (int n = 0; n < itemCount; ++n) {
            std::vector<CGePoint> points;
            CGePoint p{coordinate(random), coordinate(random)};
            const int size = sizes(random);
            for (int i = 0; i < size; ++i) {
                points.push_back(p);
                p = {p.x + step(random), p.y + step(random)};
            }
            // An item needs three points to be closed; the coin is not tossed for shorter ones.
            const bool closed = size > 2 && random() % 2 == 0;
            StrokesAdd(list, points, closed);
            closedItems.push_back(closed);
        }
        canvas.ops.clear();
        // Drawn as selected, so items that shrink to one pixel on the screen show a plus. Its arms
        // are longer than a pixel and satisfy the same checks.
        wnd->StrokeItems(list, canvas, nullptr, 0, true);
        for (const WndCanvasOp* op : Painted()) {
            const std::vector<WndPixel>& run = op->points;
            ASSERT_GE(run.size(), 2U);
            ASSERT_LE(run.size(), static_cast<size_t>(kWndPointBufferMax) + 1);
            // A closed run ends on its first pixel; every other step moves more than a pixel.
            const bool closes = run.size() > 2 && run.front() == run.back();
            // The step back to the first pixel is exempt, as the last kept point may lie right
            // beside it. A closed run of five points has four steps, of which three are checked.
            // An open run that happens to end on its first pixel is treated alike.
            const size_t steps = closes ? run.size() - 2 : run.size() - 1;
            for (size_t i = 0; i < steps; ++i)
                ASSERT_TRUE(std::abs(run[i + 1].x - run[i].x) > 1 || std::abs(run[i + 1].y - run[i].y) > 1)
                    << "round " << round << " at " << i;
        }
    }
}
