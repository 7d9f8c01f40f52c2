// The travel-path overlay: jump lines from the block's order (base point on and off, coinciding
// ends, skipped entities and layers, the stop at the first unsequenced entity while ORDERSEQ
// runs, a frozen window), and its painting (arrow heads only on long lines, marker spacing,
// contour numbers counting contours off screen).
#include "engine/annotations/ann_register.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/entities/ent_line.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using TravelJump = std::pair<CGePoint, CGePoint>;

// Runs the overlay of a real window over a fresh drawing. Tests of the jump rules put lines into
// the model block and call Jumps, which has the window rebuild its lists from that block. Tests of
// the painting put items straight into travel.jumps and travel.markers and call PaintTravelPaths,
// which draws the lists as they stand, so the build rules play no part. The frozen-window test
// goes through PaintDrawing, which builds and draws in one go.
class TravelPaths : public WindowFixture {
protected:
    TravelPaths()
    {
        annRegisterClasses();
        wndInstallTravelPaths(wndHooks());
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window = MakeWindow();
        window->SetBlock(model, false);
        // A frozen window shows no overlay, so it is thawed here; one test freezes it again on
        // purpose.
        window->Freeze(false);
        // Takes in the coordinates of the block tests, so that a jump such as (10, 0) to (60, 60)
        // lies in view when painted.
        window->ZoomRect({-50, -50, 150, 150}, false);
        window->travel.jumpLines = true;
    }
    // Each call builds afresh and replaces the former jumps, so a test may change entities or
    // settings and simply call it again. The pairs come in list order, which is the order of
    // travel, and each runs from start to end.
    std::vector<TravelJump> Jumps()
    {
        window->BuildTravelPaths();
        std::vector<TravelJump> out;
        for (const CYqObject* o = window->travel.jumps.First(); o; o = o->Next()) {
            // The cast is unchecked: it relies on the jump list holding line items only.
            const auto& line = static_cast<const CItemLine&>(*o);
            out.emplace_back(line.start, line.end);
        }
        return out;
    }
    // The dotted polylines of a paint: the jump lines drawn.
    static size_t DottedLines(const WndRecordingCanvas& canvas)
    {
        size_t n = 0;
        // The pen style is what tells jump lines apart, because marker dots and the wings of start
        // arrows are polylines too.
        for (const WndCanvasOp* op : canvas.Painted(WndCanvasOpKind::Polyline))
            n += op->pen.style == kWndPsDot ? 1 : 0;
        return n;
    }
    // The kind picks what is drawn: kWndTravelContourStart gives an arrow and a number, 1 a plain
    // dot. The angle is in radians and is stored as the item's parameter; it matters for the
    // arrows.
    void AddMarker(const CGePoint& at, int32_t kind, double angle = 0.0)
    {
        geAddItemPoint(at, window->travel.markers, kind)->parameter = angle;
    }
    // The drawing point of a pixel of the view.
    CGePoint PointAt(int32_t x, int32_t y) const { return window->PixelToDrw(x, y); }

    // Declared ahead of the window and so destroyed after it, since the window shows a block that
    // belongs to this drawing.
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
};

TEST_F(TravelPaths, JumpsRunBetweenContoursAndFromAndBackToTheBasePointWhenItIsUsed)
{
    struct Case {
        const char* name;
        bool base;
        std::vector<TravelJump> jumps;
    };
    // Without the base point, n entities give n - 1 jumps; with it, n + 1. For the two lines below
    // that is one jump, from the end of the first to the start of the second, or three, with the
    // way out and the way back added.
    const std::vector<Case> cases{
        {"without base", false, {{{10, 0}, {20, 0}}}},
        {"with base", true, {{{-5, -5}, {0, 0}}, {{10, 0}, {20, 0}}, {{30, 0}, {-5, -5}}}},
    };
    entAddLine(*model, {0, 0}, {10, 0});
    entAddLine(*model, {20, 0}, {30, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->travel.base = c.base;
        window->travel.basePoint = {-5, -5};
        EXPECT_EQ(Jumps(), c.jumps);
    }
}

TEST_F(TravelPaths, OneEntityWithTheBasePointHasTwoJumps)
{
    entAddLine(*model, {0, 0}, {10, 0});
    window->travel.base = true;
    window->travel.basePoint = {50, 50};
    // With a single entity there is nothing to jump between, so only the way out to its start and
    // the way back from its end remain.
    EXPECT_EQ(Jumps(), (std::vector<TravelJump>{{{50, 50}, {0, 0}}, {{10, 0}, {50, 50}}}));
}

TEST_F(TravelPaths, EndsThatCoincideWithinATenMillionthNeedNoJump)
{
    struct Case {
        double dx;
        double dy;
        size_t jumps;
    };
    // The limit itself still counts as coinciding: a gap of 1e-7 gives no jump, 2e-7 gives one.
    // The negative offsets show that the size of the gap decides, not its sign.
    for (const Case& c : {Case{0, 0, 0}, Case{5e-8, -5e-8, 0}, Case{1e-7, 0, 0}, Case{2e-7, 0, 1}, Case{0, -2e-7, 1}}) {
        // Lines left from the case before would add jumps of their own to the count.
        model->Entities().Clear();
        entAddLine(*model, {0, 0}, {10, 0});
        entAddLine(*model, {10 + c.dx, c.dy}, {20, 5});
        EXPECT_EQ(Jumps().size(), c.jumps) << c.dx << ", " << c.dy;
    }
}

TEST_F(TravelPaths, EntitiesThatTakeNoPartAreSkippedAndTheJumpRunsPastThem)
{
    struct Case {
        const char* name;
        std::function<void(ZvDbEntity&, ZvDbLayer&)> exclude;
    };
    // The first three cases act through the layer, the last two through the entity's own flags.
    const std::vector<Case> cases{
        {"no jump lines on its layer", [](ZvDbEntity&, ZvDbLayer& l) { l.SetJumpLines(false); }},
        {"layer not printed", [](ZvDbEntity&, ZvDbLayer& l) { l.flags |= kLayerBitNoPrint; }},
        {"layer off", [](ZvDbEntity&, ZvDbLayer& l) { l.flags |= kLayerBitOff; }},
        {"hidden", [](ZvDbEntity& e, ZvDbLayer&) { e.flags |= kEntFlagHidden; }},
        {"erased", [](ZvDbEntity& e, ZvDbLayer&) { e.flags |= kEntFlagDeleted; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->Entities().Clear();
        // A layer of its own for each case keeps the flags set by one case from excluding the
        // entity in the next.
        ZvDbLayer* skipped = drw.Layers().AddLayer(u"skipped " + std::u16string(c.name, c.name + std::char_traits<char>::length(c.name)));
        ASSERT_NE(skipped, nullptr);
        entAddLine(*model, {0, 0}, {10, 0});
        // Lies off the axis of its neighbours, so that if it took part it would show as two jumps,
        // (10, 0) to (20, 20) and (30, 20) to (40, 0), in place of the one expected.
        ZvDbLine* middle = entAddLine(*model, {20, 20}, {30, 20});
        middle->StoreLayer(skipped);
        entAddLine(*model, {40, 0}, {50, 0});
        c.exclude(*middle, *skipped);
        EXPECT_EQ(Jumps(), (std::vector<TravelJump>{{{10, 0}, {40, 0}}}));
    }
}

TEST_F(TravelPaths, WhileOrderSeqRunsTheWalkStopsAtTheFirstEntityNotYetSequenced)
{
    ZvDbLine* a = entAddLine(*model, {0, 0}, {10, 0});
    ZvDbLine* b = entAddLine(*model, {20, 0}, {30, 0});
    entAddLine(*model, {40, 0}, {50, 0});
    a->flags |= kEntFlagSequenced;
    b->flags |= kEntFlagSequenced;
    // The third line is not flagged yet still gets its jump: outside ORDERSEQ the flag has no say.
    EXPECT_EQ(Jumps().size(), 2u) << "no command runs: every entity";
    CBaseCmd orderSeq(CAD_CMD_ORDER_SEQ, window.get(), u"ORDERSEQ", u"CMD_ORDER_SEQ");
    CBaseWndTestAccess::StoreCurrentCmd(*window, &orderSeq);
    EXPECT_EQ(Jumps(), (std::vector<TravelJump>{{{10, 0}, {20, 0}}}));
    // Now the walk ends after the first line, and one entity without a base point has no jump.
    b->flags &= ~kEntFlagSequenced;
    EXPECT_TRUE(Jumps().empty());
    // The command is a local object and the window outlives it, so the window must not keep its
    // address.
    CBaseWndTestAccess::StoreCurrentCmd(*window, nullptr);
}

TEST_F(TravelPaths, APaintBuildsAndDrawsTheOverlayButAFrozenWindowShowsNone)
{
    entAddLine(*model, {0, 0}, {10, 0});
    entAddLine(*model, {60, 60}, {70, 60});
    // Thawed comes first so that the lists are full when the frozen paint has to empty them.
    for (const bool frozen : {false, true}) {
        SCOPED_TRACE(frozen);
        window->Freeze(frozen);
        WndRecordingCanvas canvas(400, 300);
        window->PaintDrawing(canvas, kWndPaintModeWindow);
        EXPECT_EQ(DottedLines(canvas), frozen ? 0u : 1u);
        EXPECT_EQ(window->travel.jumps.Empty(), frozen);
        EXPECT_EQ(window->travel.markers.Empty(), frozen);
    }
    // Switched off, the lists are emptied and nothing is drawn.
    window->Freeze(false);
    window->travel.jumpLines = false;
    WndRecordingCanvas canvas(400, 300);
    window->PaintDrawing(canvas, kWndPaintModeWindow);
    EXPECT_EQ(DottedLines(canvas), 0u);
    EXPECT_TRUE(window->travel.jumps.Empty());
}

TEST_F(TravelPaths, JumpArrowHeadsOnlyOnLinesLongerThanTwoHeadsAndEndingInView)
{
    struct Case {
        int32_t length; // pixels
        bool endInView;
        size_t heads;
    };
    const WndTravelLook& look = wndState().travelLook;
    // The lengths below are chosen for this head: a line must be longer than 2 * 15 = 30 pixels,
    // so 30 gets no head and 32 does.
    ASSERT_EQ(look.jumpArrowLength, 15);
    for (const Case& c : {Case{20, true, 0}, Case{30, true, 0}, Case{32, true, 1}, Case{120, true, 1},
                          Case{120, false, 0}}) {
        SCOPED_TRACE(c.length);
        window->travel.jumps.Clear();
        const int32_t y = 100;
        // For an end out of view the line starts 60 pixels inside the right edge, and its 120
        // pixels carry it 60 beyond.
        const int32_t x0 = c.endInView ? 100 : static_cast<int32_t>(window->View().viewWidth) - 60;
        geAddItemLine(PointAt(x0, y), PointAt(x0 + c.length, y), window->travel.jumps, 0);
        WndRecordingCanvas canvas(400, 300);
        window->PaintTravelPaths(canvas);
        // The line is drawn in every case; only the head depends on length and end.
        EXPECT_EQ(DottedLines(canvas), 1u);
        ASSERT_EQ(canvas.Count(WndCanvasOpKind::FillPath), c.heads);
        if (c.heads == 0)
            continue;
        const std::vector<const WndCanvasOp*> figures = canvas.Of(WndCanvasOpKind::Polygon);
        ASSERT_EQ(figures.size(), 1u);
        const std::vector<WndPixel>& head = figures[0]->points;
        ASSERT_EQ(head.size(), 3u);
        // Taken through the same conversions as the line's end. For the length 32 the tip is (132,
        // 100) and the back corners are (117, 104) and (117, 96).
        const WndPixel tip = window->DrwToPixel(PointAt(x0 + c.length, y));
        EXPECT_EQ(head[0], tip);
        EXPECT_EQ(head[1], (WndPixel{tip.x - 15, tip.y + 4}));
        EXPECT_EQ(head[2], (WndPixel{tip.x - 15, tip.y - 4}));
    }
}

TEST_F(TravelPaths, JumpLinesWhollyOutOfViewAreNotDrawnButThoseCrossingItAre)
{
    const CGeRect& v = window->View().visible;
    const double w = v.right - v.left;
    // Both ends lie left of the view by at least its width, so no part can cross it.
    geAddItemLine({v.left - w, v.bottom - w}, {v.left - 2 * w, v.top}, window->travel.jumps, 0);
    // Both ends are outside here as well, but the line passes through the middle: testing the ends
    // alone would lose it.
    geAddItemLine({v.left - w, (v.bottom + v.top) / 2}, {v.right + w, (v.bottom + v.top) / 2}, window->travel.jumps, 0);
    WndRecordingCanvas canvas(400, 300);
    window->PaintTravelPaths(canvas);
    EXPECT_EQ(DottedLines(canvas), 1u);
    EXPECT_EQ(canvas.Count(WndCanvasOpKind::FillPath), 0u) << "its end lies outside the view";
}

TEST_F(TravelPaths, MarkersCloserThanSixteenPixelsToTheLastDrawnOneAreSkipped)
{
    // Dots along a row: 0 drawn; 10 and 15 too close; 16 drawn; 20 close to 16; 40 drawn; one
    // 15 below 40 and 15 to its right is close on both axes; 16 below it is not.
    const std::vector<std::pair<int32_t, int32_t>> at{{100, 100}, {110, 100}, {115, 100}, {116, 100},
                                                      {120, 100}, {140, 100}, {155, 115}, {140, 116}};
    for (const auto& [x, y] : at)
        AddMarker(PointAt(x, y), 1);
    WndRecordingCanvas canvas(400, 300);
    window->PaintTravelPaths(canvas);
    std::vector<WndPixel> centres;
    for (const WndCanvasOp* op : canvas.Painted(WndCanvasOpKind::Polyline)) {
        ASSERT_EQ(op->points.size(), 5u);
        // A dot is a short polyline whose first point lies two pixels left of its centre, so (98,
        // 100) stands for a marker at (100, 100).
        centres.push_back({op->points[0].x + 2, op->points[0].y});
    }
    // A skipped marker does not become the new reference: 116 is one pixel from the skipped 115
    // but sixteen from the drawn 100, so it is drawn.
    EXPECT_EQ(centres, (std::vector<WndPixel>{{100, 100}, {116, 100}, {140, 100}, {140, 116}}));
}

TEST_F(TravelPaths, ContourNumbersStartAtZeroAndCountContoursOffScreen)
{
    const CGeRect& v = window->View().visible;
    // The two starts out of view use up the numbers 0 and 1, and the plain marker between them
    // uses none, so the visible starts get 2 and 3.
    AddMarker({v.left - 10, 0}, kWndTravelContourStart);
    AddMarker({v.left - 20, 0}, 1);
    AddMarker({v.right + 10, 0}, kWndTravelContourStart);
    AddMarker(PointAt(100, 100), kWndTravelContourStart, 0.0);
    AddMarker(PointAt(200, 100), kWndTravelContourStart, 1.5707963267948966);
    WndRecordingCanvas canvas(400, 300);
    window->PaintTravelPaths(canvas);
    std::vector<std::u16string> numbers;
    for (const WndCanvasOp* op : canvas.Of(WndCanvasOpKind::Text)) {
        numbers.push_back(op->text);
        EXPECT_EQ(op->textAlign, kWndTaLeft | kWndTaBaseline);
        EXPECT_EQ(op->textColour, wndState().travelLook.numberColour);
    }
    EXPECT_EQ(numbers, (std::vector<std::u16string>{u"2", u"3"}));
    const std::vector<const WndCanvasOp*> texts = canvas.Of(WndCanvasOpKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    // The number stands five pixels right of its marker and five above it.
    EXPECT_EQ(texts[0]->a, (WndPixel{105, 95}));
    // Each start arrow: two wings, ten pixels back along the direction and eight to either side.
    std::vector<std::vector<WndPixel>> wings;
    for (const WndCanvasOp* op : canvas.Painted(WndCanvasOpKind::Polyline))
        wings.push_back(op->points);
    // At angle 0 the arrow points right and its wings end at x - 10, y ± 8. A quarter turn points
    // it up in the drawing, and since pixel rows grow downwards the wings end at y + 10, x ± 8.
    EXPECT_EQ(wings, (std::vector<std::vector<WndPixel>>{{{100, 100}, {90, 108}},
                                                         {{100, 100}, {90, 92}},
                                                         {{200, 100}, {208, 110}},
                                                         {{200, 100}, {192, 110}}}));
}

TEST_F(TravelPaths, TheOptionsSwitchEachPartOff)
{
    WndTravelLook& look = wndState().travelLook;
    // Sets up the same items for each paint, all within the limits: the line is 200 pixels long
    // and ends in view, and the markers are 100 pixels apart. What is missing from the second
    // paint is therefore due to the options.
    const auto paint = [this] {
        window->travel.jumps.Clear();
        window->travel.markers.Clear();
        geAddItemLine(PointAt(50, 50), PointAt(250, 50), window->travel.jumps, 0);
        AddMarker(PointAt(100, 150), kWndTravelContourStart);
        AddMarker(PointAt(200, 150), 1);
        auto canvas = std::make_unique<WndRecordingCanvas>(400, 300);
        window->PaintTravelPaths(*canvas);
        return canvas;
    };
    const auto all = paint();
    EXPECT_EQ(DottedLines(*all), 1u);
    EXPECT_EQ(all->Count(WndCanvasOpKind::FillPath), 1u);
    EXPECT_EQ(all->Count(WndCanvasOpKind::Text), 1u);
    // One jump line, two wings of the start arrow and one dot; the contour start gets no dot of
    // its own.
    EXPECT_EQ(all->Painted(WndCanvasOpKind::Polyline).size(), 1u + 2u + 1u);
    look.jumpLines = false;
    look.jumpArrows = false;
    look.numbers = false;
    look.startArrows = false;
    look.dots = false;
    const auto none = paint();
    EXPECT_EQ(none->Painted(WndCanvasOpKind::Polyline).size(), 0u);
    EXPECT_EQ(none->Count(WndCanvasOpKind::FillPath), 0u);
    EXPECT_EQ(none->Count(WndCanvasOpKind::Text), 0u);
}

TEST_F(TravelPaths, TheBasePointIsAFullCircleInTheNumberColour)
{
    window->travel.base = true;
    window->travel.basePoint = PointAt(100, 100);
    WndRecordingCanvas empty(400, 300);
    window->PaintTravelPaths(empty);
    EXPECT_EQ(empty.Count(WndCanvasOpKind::Arc), 0u) << "nothing is drawn while both lists are empty";
    // One item is enough to bring out the base point.
    geAddItemLine(PointAt(50, 50), PointAt(60, 50), window->travel.jumps, 0);
    WndRecordingCanvas canvas(400, 300);
    window->PaintTravelPaths(canvas);
    const std::vector<const WndCanvasOp*> arcs = canvas.Of(WndCanvasOpKind::Arc);
    ASSERT_EQ(arcs.size(), 1u);
    // Five pixels to each side of (100, 100) is 95 to 105; the right and bottom edges lie one
    // further.
    EXPECT_EQ(arcs[0]->rect, (WndPixelRect{95, 95, 106, 106}));
    // An arc whose start and end points are equal is a full ellipse, as in GDI.
    EXPECT_EQ(arcs[0]->a, arcs[0]->b);
    EXPECT_EQ(arcs[0]->pen.colour, wndState().travelLook.numberColour);
}

} // namespace
