// The passes over a block's entities: what each pass paints and with what, culling by extents,
// tiny entities, hidden and off entities, the sequence mode, and giving up for waiting input.
#include "engine/window/tests/wnd_paintdrawing_test_support.h"

#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_selection.h"
#include "engine/window/wnd_msg_input.h"
#include "engine/window/wnd_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

// Shows the highlight pass is missing by what it would leave behind: a second probe of a line, the
// grips layer in the log, or a diagonal cross hatch brush on the canvas.
TEST_F(PaintDrawingFixture, AnEmptySelectionRunsNoHighlightPass)
{
    InstallLayers();
    InstallProbe();
    AddLine({10, 10}, {100, 100});
    AddLine({20, 10}, {100, 200});
    window->PaintDrawing(canvas, kWndPaintModeWindow);
    // Two probes for two lines means each was painted once. The size is asserted, not just
    // expected, because the loop below would pass on an empty list.
    ASSERT_EQ(Probes().size(), 2u);
    for (const PaintProbe& probe : Probes()) {
        EXPECT_FALSE(probe.selected);
        EXPECT_FALSE(probe.highlightBrush);
        // The ordinary pass paints with a transparent background, while the highlight pass is
        // expected to make it opaque so that the gaps of the dotted pen show a colour.
        EXPECT_TRUE(probe.bkTransparent);
    }
    EXPECT_FALSE(Logged("grips"));
    // No highlight brush was made.
    for (const WndCanvasOp* op : canvas.Of(WndCanvasOpKind::MakeBrush))
        EXPECT_NE(op->brush.hatch, kWndHsDiagCross);
}

// Paints one plain and one selected line under both selection pen modes. Mode 0 replaces the pen
// with a dotted one in the selection colours; mode 1 leaves the pen to the entity and raises the
// highlight flag instead. The highlight brush is expected in both.
TEST_F(PaintDrawingFixture, SelectedEntitiesArePaintedOnlyInTheHighlightPassWithTheSelectionPen)
{
    InstallLayers();
    InstallProbe();
    ZvDbLine* plain = AddLine({10, 10}, {100, 100});
    ZvDbLine* chosen = AddLine({20, 10}, {100, 200});
    ASSERT_TRUE(model->Selection().SetEntity(*chosen, true));
    // The two colours differ so that the pen colour (0x0000FF) and the colour of the gaps between
    // its dots (0x00FF00) cannot be mistaken for each other in the probe.
    drw.settings.selectionColor = 0x0000FF;
    drw.settings.selectionColor2 = 0x00FF00;
    struct Case {
        const char* what;
        int32_t penMode;
        bool highlight;
        WndPenSpec pen;
        YqColour gaps;
    };
    // The pen and gaps columns are compared for pen mode 0 alone, so those of the second row are
    // fillers.
    const Case cases[] = {
        {"selection colour", 0, false, {kWndPsDot, 1, 0x0000FF}, 0x00FF00},
        {"entity colour", 1, true, WndPenSpec{}, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The probes and the log are static and shared by the cases. Uncleared, the second case
        // would count four probes and find the grips entry of the first.
        Probes().clear();
        Log().clear();
        drw.settings.selectionPenMode = c.penMode;
        WndRecordingCanvas target(kPaintTestWidth, kPaintTestHeight);
        window->PaintDrawing(target, kWndPaintModeWindow);
        // Probes stand in painting order, but the lines were also added in this order. It is the
        // highlightBrush flag, false on the first and true on the second, that tells the two
        // passes apart.
        ASSERT_EQ(Probes().size(), 2u);
        EXPECT_EQ(Probes()[0].entity, plain);
        EXPECT_FALSE(Probes()[0].highlightBrush);
        const PaintProbe& selected = Probes()[1];
        EXPECT_EQ(selected.entity, chosen);
        EXPECT_TRUE(selected.selected);
        EXPECT_TRUE(selected.highlightBrush);
        EXPECT_TRUE(selected.highlightFill);
        EXPECT_EQ(selected.highlight, c.highlight);
        EXPECT_FALSE(selected.bkTransparent);
        if (c.penMode == 0) {
            EXPECT_EQ(selected.pen, c.pen);
            EXPECT_EQ(selected.bkColour, c.gaps);
        }
        // The highlight brush is a cross hatch in the selection colour, gone after the pass.
        bool hatch = false;
        for (const WndCanvasOp* op : target.Of(WndCanvasOpKind::MakeBrush))
            hatch |= op->brush == WndBrushSpec{kWndHsDiagCross, 0x0000FF};
        EXPECT_TRUE(hatch);
        // The window is kept for the next case while the canvas goes at the end of this one, so
        // the paint has to hand back its pen and fill state: no brush pointers, no highlight flag
        // and the colour unset.
        EXPECT_EQ(window->pen.highlightBrush, nullptr);
        EXPECT_EQ(window->fill.current, nullptr);
        EXPECT_FALSE(window->pen.highlight);
        EXPECT_EQ(window->pen.colour, kWndColourUnset);
        EXPECT_TRUE(Logged("grips"));
        // The one selected line gets its vertex numbers.
        EXPECT_TRUE(Logged("vertexNumbers"));
    }
}

// With highlighting off the line still reports itself as selected but gets no highlight brush. One
// probe shows that it moved to the first pass and was not painted in both.
TEST_F(PaintDrawingFixture, WithoutHighlightingSelectedEntitiesArePaintedInTheFirstPass)
{
    InstallProbe();
    ZvDbLine* chosen = AddLine({20, 10}, {100, 200});
    ASSERT_TRUE(model->Selection().SetEntity(*chosen, true));
    WndPaintModeScope modes(*window);
    modes.SetHighlightSel(false);
    window->PaintDrawing(canvas, kWndPaintModeWindow);
    ASSERT_EQ(Probes().size(), 1u);
    EXPECT_TRUE(Probes()[0].selected);
    EXPECT_FALSE(Probes()[0].highlightBrush);
}

// Culling compares closed ranges: extents that share just an edge with the view are painted, and
// those half a drawing unit beyond it are not. Each case has the block to itself, so the number of
// probes is the verdict on that one line.
TEST_F(PaintDrawingFixture, EntitiesWhoseExtentsTouchTheViewArePaintedAndOthersNot)
{
    InstallProbe();
    // The cases are built from the view's actual rectangle, so they hold even if it is not exactly
    // 0 to 400 by 0 to 300.
    const CGeRect v = window->View().visible;
    struct Case {
        const char* what;
        CGePoint a;
        CGePoint b;
        bool painted;
    };
    const Case cases[] = {
        {"inside", {v.left + 10, v.bottom + 10}, {v.left + 50, v.bottom + 50}, true},
        {"touching the left edge", {v.left - 50, v.bottom + 10}, {v.left, v.bottom + 50}, true},
        {"left of it", {v.left - 50, v.bottom + 10}, {v.left - 0.5, v.bottom + 50}, false},
        {"touching the right edge", {v.right, v.bottom + 10}, {v.right + 50, v.bottom + 50}, true},
        {"right of it", {v.right + 0.5, v.bottom + 10}, {v.right + 50, v.bottom + 50}, false},
        {"touching the top", {v.left + 10, v.top}, {v.left + 50, v.top + 50}, true},
        {"above it", {v.left + 10, v.top + 0.5}, {v.left + 50, v.top + 50}, false},
        {"touching the bottom", {v.left + 10, v.bottom - 50}, {v.left + 50, v.bottom}, true},
        {"below it", {v.left + 10, v.bottom - 50}, {v.left + 50, v.bottom - 0.5}, false},
        {"across it", {v.left - 500, v.bottom - 500}, {v.right + 500, v.top + 500}, true},
        {"of size 0 far away", {v.right + 1000, v.top + 1000}, {v.right + 1000, v.top + 1000}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probes().clear();
        // The block owns its entities, so the line pointer of the turn before must not be used
        // after this.
        model->ClearEntities();
        ZvDbLine* line = AddLine(c.a, c.b);
        window->PaintEntities(canvas, 0, nullptr);
        ASSERT_EQ(Probes().size(), c.painted ? 1u : 0u);
        if (c.painted) {
            EXPECT_EQ(Probes()[0].entity, line);
        }
    }
}

// Checks both ways an entity can leave a mark: through its painter, seen as a probe, and as a dot,
// seen as a polyline on the canvas.
TEST_F(PaintDrawingFixture, AnEntityWhoseExtentsAreNotNumbersIsNeitherPaintedNorDotted)
{
    InstallProbe();
    auto owned = std::make_unique<TestEnt>(model, kEntTypeLine);
    // One end is not a number and the other lies in the view. Every ordered comparison with NaN is
    // false, so a culling test that rejects on "less than" or "greater than" would let this entity
    // through.
    owned->start = {std::nan(""), std::nan("")};
    owned->end = {50, 50};
    owned->Update();
    ASSERT_NE(model->AddEntity(std::move(owned)), nullptr);
    window->PaintEntities(canvas, 0, nullptr);
    EXPECT_TRUE(Probes().empty());
    EXPECT_EQ(canvas.Count(WndCanvasOpKind::Polyline), 0u);
}

// A dot bypasses the type painter and goes straight to the canvas, so each case expects either one
// probe and no polyline or the reverse.
TEST_F(PaintDrawingFixture, EntitiesOfThreePixelsOrLessAreOnePixelDots)
{
    InstallProbe();
    const double px = window->View().pixelSize;
    struct Case {
        double length; // pixels, along x
        bool dot;
    };
    // The limit includes 3 pixels: 3.0 is still a dot and 3.2 is a painted line.
    const Case cases[] = {{2.0, true}, {3.0, true}, {3.2, false}, {4.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Probes().clear();
        model->ClearEntities();
        // The length is scaled by the pixel size to stay in pixels at whatever zoom the view has.
        // The line has no height but is not of size 0, so it does not fall under the exception for
        // empty extents.
        AddLine({100, 100}, {100 + c.length * px, 100});
        WndRecordingCanvas target(kPaintTestWidth, kPaintTestHeight);
        window->PaintEntities(target, 0, nullptr);
        const std::vector<const WndCanvasOp*> lines = target.Painted(WndCanvasOpKind::Polyline);
        if (!c.dot) {
            EXPECT_EQ(Probes().size(), 1u);
            EXPECT_TRUE(lines.empty());
            continue;
        }
        EXPECT_TRUE(Probes().empty());
        ASSERT_EQ(lines.size(), 1u);
        const WndPixel centre = window->DrwToPixel(100 + c.length * px / 2.0, 100);
        EXPECT_EQ(lines[0]->points, (std::vector<WndPixel>{centre, {centre.x + 1, centre.y + 1}}));
    }
}

// Three lines differ in one property each: a hidden flag, a layer switched off and a deleted flag.
// The switch brings back the line on the layer that is off; the deleted one stays out either way.
TEST_F(PaintDrawingFixture, HiddenEntitiesAndOffLayersFollowTheShowHiddenSwitch)
{
    InstallProbe();
    ZvDbLayer* off = drw.Layers().AddLayer(u"Off");
    ASSERT_NE(off, nullptr);
    off->SetVisible(false);
    ZvDbLine* hidden = AddLine({10, 10}, {100, 100});
    hidden->flags |= kEntFlagHidden;
    ZvDbLine* onOff = AddLine({20, 10}, {100, 100});
    onOff->StoreLayer(off);
    ZvDbLine* deleted = AddLine({30, 10}, {100, 100});
    deleted->flags |= kEntFlagDeleted;

    struct Case {
        bool showHidden;
        std::vector<ZvDbEntity*> painted;
    };
    // A hidden entity reaches the entity painter with the switch on, which paints it only in a
    // preview.
    const Case cases[] = {{false, {}}, {true, {onOff}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showHidden);
        Probes().clear();
        window->showHidden = c.showHidden;
        window->PaintEntities(canvas, 0, nullptr);
        std::vector<ZvDbEntity*> painted;
        for (const PaintProbe& probe : Probes())
            painted.push_back(probe.entity);
        EXPECT_EQ(painted, c.painted);
    }
    Probes().clear();
    // Calls the entity painter directly with mode 1, the preview. The switch is still on from the
    // last case, so this has to come before it is reset.
    window->PaintEntity(canvas, *hidden, 1, nullptr);
    ASSERT_EQ(Probes().size(), 1u);
    EXPECT_EQ(Probes()[0].mode, 1);
    window->showHidden = false;
}

// The layer stays visible and is merely not printable, so its line is painted in the ordinary mode
// (two probes) and drops out in the sequence mode (one).
TEST_F(PaintDrawingFixture, TheSequenceModeLeavesOutEntitiesOnLayersNotPrinted)
{
    InstallProbe();
    ZvDbLayer* noPrint = drw.Layers().AddLayer(u"NoPrint");
    ASSERT_NE(noPrint, nullptr);
    noPrint->SetPrintable(false);
    AddLine({10, 10}, {100, 100})->StoreLayer(noPrint);
    AddLine({20, 10}, {100, 100});
    for (const bool sequence : {false, true}) {
        SCOPED_TRACE(sequence);
        Probes().clear();
        window->seqMode = sequence;
        window->PaintEntities(canvas, 0, nullptr);
        EXPECT_EQ(Probes().size(), sequence ? 1u : 2u);
    }
    window->seqMode = false;
}

TEST_F(PaintDrawingFixture, APassCountsTheSelectedEntitiesItLeavesOut)
{
    InstallProbe();
    for (int i = 0; i < 5; ++i) {
        ZvDbLine* line = AddLine({10.0 + i, 10}, {100, 100});
        if (i % 2 == 0) {
            ASSERT_TRUE(model->Selection().SetEntity(*line, true));
        }
    }
    // Starts at -1, which no count can be, so a pass that never writes it is noticed.
    int32_t count = -1;
    EXPECT_TRUE(window->PaintEntities(canvas, 0, &count));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Probes().size(), 2u);
    Probes().clear();
    EXPECT_TRUE(window->PaintEntities(canvas, 1, nullptr));
    EXPECT_EQ(Probes().size(), 3u);
}

// A pass returns false when it gives up. That takes both a waiting message of the right kind and
// more than 100 ms on the clock, so the cases vary the message, its key and the clock step.
TEST_F(PaintDrawingFixture, ALongPassGivesUpWhenTheWheelOrAViewKeyWaits)
{
    InstallProbe();
    constexpr int32_t kLines = 50005;
    // The lines may coincide, but each must lie in the view and be longer than 3 pixels; otherwise
    // it would be culled or dotted and the probes would no longer count the entities visited.
    for (int32_t i = 0; i < kLines; ++i)
        AddLine({10, 10}, {100, 100});
    struct Case {
        const char* what;
        WndQueued queued;
        uintptr_t wParam;
        uint32_t tickStep;
        bool whole;
    };
    // 0x38, 0x41 and 0x42 are the virtual key codes of 8, A and B. The character row carries the
    // same 0x41 as the letter A yet does not stop the pass, so the kind of message counts and not
    // just its value.
    const Case cases[] = {
        {"the wheel", WndQueued::Wheel, 0, 101, false},
        {"an arrow key", WndQueued::KeyDown, kWndVkLeft, 101, false},
        {"the digit 8", WndQueued::KeyDown, 0x38, 101, false},
        {"numeric-pad minus", WndQueued::KeyDown, kWndVkSubtract, 101, false},
        {"the letter A", WndQueued::KeyDown, 0x41, 101, false},
        {"the letter B", WndQueued::KeyDown, 0x42, 101, true},
        {"a character", WndQueued::Char, 0x41, 101, true},
        {"the wheel within 100 ms", WndQueued::Wheel, 0, 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probes().clear();
        const WndInstallScope<WndScriptPump> scriptScope;
        WndScriptPump* const script = &scriptScope.Get();
        script->Waiting(c.queued, c.wParam);
        platform->tickStep = c.tickStep;
        EXPECT_EQ(window->PaintEntities(canvas, 0, nullptr), c.whole);
        // A pass that gives up has painted 50001 lines, leaving 4 of the 50005. With fewer lines
        // than that the block would be finished first and giving up could not be seen.
        EXPECT_EQ(Probes().size(), c.whole ? static_cast<size_t>(kLines) : 50001u);
        // The queue is left as it was.
        EXPECT_EQ(script->Remaining(), 0u);
    }
}

// Clip rectangles stay out of pass 0 and reach pass 1 when selected, but not in a raster mode. A
// viewport is painted although its layer is off. Needle entities escape both the culling and the
// dots.
TEST_F(PaintDrawingFixture, ClipRectanglesViewportsAndNeedleEntitiesPassTheirOwnTests)
{
    for (const uint16_t type : {kEntTypeClipRect, kEntTypeViewport, kEntTypeCustom})
        InstallProbe(type);
    const auto add = [&](uint16_t type, const CGePoint& a, const CGePoint& b) {
        auto owned = std::make_unique<TestEnt>(model, type);
        owned->start = a;
        owned->end = b;
        owned->Update();
        TestEnt* entity = static_cast<TestEnt*>(model->AddEntity(std::move(owned)));
        EXPECT_NE(entity, nullptr);
        return entity;
    };
    ZvDbLayer* off = drw.Layers().AddLayer(u"Off");
    ASSERT_NE(off, nullptr);
    off->SetVisible(false);
    TestEnt* clip = add(kEntTypeClipRect, {10, 10}, {50, 50});
    TestEnt* viewport = add(kEntTypeViewport, {10, 10}, {50, 50});
    viewport->StoreLayer(off);
    // Needle entities are painted wherever they lie and however small they are.
    TestEnt* needleFar = add(kEntTypeCustom, {5000, 5000}, {5100, 5100});
    // Half a unit long at one unit a pixel, far below the 3 pixel limit, so without needle data it
    // would become a dot and miss the probe.
    TestEnt* needleTiny = add(kEntTypeCustom, {10, 10}, {10.5, 10});
    for (TestEnt* needle : {needleFar, needleTiny})
        ASSERT_TRUE(needle->AllocXData(kNeedleTableBytes, kXDataKindNeedle, 0));
    // The counterpart of needleFar, with the same type and place but no needle data. It is culled,
    // so it stands in none of the expected lists.
    TestEnt* plainFar = add(kEntTypeCustom, {5000, 5000}, {5100, 5100});

    struct Case {
        const char* what;
        int32_t raster;
        bool clipSelected;
        std::vector<ZvDbEntity*> pass0;
        std::vector<ZvDbEntity*> pass1;
    };
    // The lists are compared in order, so they must follow the order in which the entities were
    // added.
    const Case cases[] = {
        {"screen", 0, false, {viewport, needleFar, needleTiny}, {}},
        {"screen, clip rectangle selected", 0, true, {viewport, needleFar, needleTiny}, {clip}},
        {"colour raster", 1, true, {viewport, needleFar, needleTiny}, {}},
        {"monochrome raster", 2, true, {viewport, needleFar, needleTiny}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WndPaintModeScope modes(*window);
        modes.SetRasterMode(c.raster);
        // The flag is set or cleared for every case because all of them share the one clip
        // rectangle.
        clip->flags = c.clipSelected ? (clip->flags | kEntFlagSelected) : (clip->flags & ~kEntFlagSelected);
        for (int32_t pass : {0, 1}) {
            Probes().clear();
            window->PaintEntities(canvas, pass, nullptr);
            std::vector<ZvDbEntity*> painted;
            for (const PaintProbe& probe : Probes())
                painted.push_back(probe.entity);
            EXPECT_EQ(painted, pass == 0 ? c.pass0 : c.pass1) << "pass " << pass;
        }
    }
    EXPECT_NE(plainFar, nullptr);
}

// Counts in plain arithmetic how many random lines should meet the view and compares that with
// what was painted, over 20 views of 300 lines each.
TEST_F(PaintDrawingFixture, EveryEntityMeetingTheViewIsPaintedOrDottedAndNoOtherIs)
{
    InstallProbe();
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 random(6119);
    std::uniform_real_distribution<double> place(-200.0, 600.0);
    std::uniform_real_distribution<double> size(0.0, 80.0);
    for (int round = 0; round < 20; ++round) {
        model->ClearEntities();
        Probes().clear();
        // A view somewhere over the lines, at a zoom where some are tiny.
        const double pixel = std::uniform_real_distribution<double>(0.05, 4.0)(random);
        // The visible rectangle is read after this call, since the zoom changes it.
        window->ZoomPos(place(random), place(random), pixel);
        const CGeRect v = window->View().visible;
        size_t meeting = 0;
        for (int i = 0; i < 300; ++i) {
            const CGePoint a{place(random), place(random)};
            // The offset runs from -40 to 40 in each direction, so b may lie left of or below a;
            // hence the minimum and maximum below.
            const CGePoint b{a.x + size(random) - 40.0, a.y + size(random) - 40.0};
            AddLine(a, b);
            const double left = std::min(a.x, b.x);
            const double right = std::max(a.x, b.x);
            const double bottom = std::min(a.y, b.y);
            const double top = std::max(a.y, b.y);
            const bool zero = left == right && bottom == top;
            // Two ranges meet when the larger start is not beyond the smaller end. For a view from
            // 0 to 100, a line from 90 to 120 gives 90 <= 100 and meets it, one from 100 to 130
            // just touches, and one from 101 gives 101 <= 100 and misses. This tests the box
            // around the line, so a diagonal that passes a corner of the view still counts.
            meeting += zero || (std::max(left, v.left) <= std::min(right, v.right) &&
                                std::max(bottom, v.bottom) <= std::min(top, v.top))
                           ? 1
                           : 0;
        }
        WndRecordingCanvas target(kPaintTestWidth, kPaintTestHeight);
        EXPECT_TRUE(window->PaintEntities(target, 0, nullptr));
        // The probe draws nothing, so every polyline on the canvas is a dot and the two numbers
        // add up without counting an entity twice.
        EXPECT_EQ(Probes().size() + target.Painted(WndCanvasOpKind::Polyline).size(), meeting);
    }
}
