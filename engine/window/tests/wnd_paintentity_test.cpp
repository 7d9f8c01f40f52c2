// One entity's painting: its linetype within the visibility range, the dispatch by type code,
// the selected state a reference hands to the entities inside it, the bound on nesting, and the
// regeneration step and paint flags of the generic painting.
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/tests/wnd_paintdrawing_test_support.h"

#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_selection.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_blockref.h"
#include "engine/entities/ent_arc.h"
#include "engine/window/tests/wnd_view_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Arcs paint as containers: each paints the line given it inside a reference's transform.
struct PaintContainer {
    // The entity an arc paints in its own place while selfNested is false. It is not owned and is
    // dereferenced without a check, so a test sets it before it paints an arc.
    ZvDbEntity* inner = nullptr;
    // Counted on entry, before the nested painting, so after a recursion it holds the number of
    // levels that reached the painter.
    int32_t calls = 0;
    // Paints itself again inside itself, as a point style whose block holds a point of the style.
    bool selfNested = false;
};

// A static inside the function lets the painter below reach the state without capturing anything.
// It outlives a single test, which is why installing the painter also resets it.
PaintContainer& paintContainer()
{
    static PaintContainer container;
    return container;
}

void paintInstallContainer()
{
    // Drops the count and the inner pointer an earlier test left, as that entity belonged to
    // another test's drawing.
    paintContainer() = {};
    wndRegisterTypePainter(kEntTypeArc, {[](ZvWindow& w, WndCanvas& canvas, ZvDbEntity& entity, int32_t mode,
                                            const CGeXform* xform) {
                                             PaintContainer& c = paintContainer();
                                             ++c.calls;
                                             // The link lives on this frame and is chained to the
                                             // transform received, so it stays valid for the
                                             // nested call. What matters to PaintEntity is that a
                                             // transform is given at all: that marks the inner
                                             // entity as painted inside a reference.
                                             const CGeXform link = CGeXform::Make({}, {}, 1.0, 1.0, 0.0, xform);
                                             // The mode goes on unchanged. With selfNested the
                                             // entity is handed back to PaintEntity, and nothing
                                             // in this painter ends the recursion; only the
                                             // nesting bound of PaintEntity does.
                                             w.PaintEntity(canvas, c.selfNested ? entity : *c.inner, mode, &link);
                                             return true;
                                         },
                                         {}});
}

} // namespace

TEST_F(PaintDrawingFixture, ALinetypeIsUsedOnlyWhileItsPatternLengthLiesInTheVisibilityRange)
{
    // A dash of 6 and a gap of 4 make the pattern length of 10 on which the pixel counts below
    // rest.
    ZvDbLinetype* dashed = drw.Linetypes().AddLinetype(u"Dashed", u"A,6,-4");
    ASSERT_NE(dashed, nullptr);
    ASSERT_DOUBLE_EQ(dashed->PatternLength(), 10.0);
    ZvDbLine* line = AddLine({10, 10}, {100, 100});
    line->StoreLinetype(dashed);
    // The range is in pixels and includes both of its ends: the cases at exactly 10 and 3000
    // pixels are patterned, those at 9 and 3001 are not.
    window->ltRange = {10, 3000};
    struct Case {
        double pixelSize;
        double ltScale;
        bool patterned;
    };
    // The length compared is pattern length times linetype scale divided by pixel size. So 10 /
    // (10/9) gives 9 pixels, 10 / 0.5 gives 20, 10 * 300.1 gives 3001, and 10 / 0.001 gives 10000,
    // which is beyond the upper end.
    const Case cases[] = {
        {10.0 / 9.0, 1.0, false}, // 9 pixels
        {1.0, 1.0, true},         // 10 pixels
        {0.5, 1.0, true},
        {1.0, 300.0, true},       // 3000 pixels
        {1.0, 300.1, false},
        {0.001, 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelSize * 1000 + c.ltScale);
        wndTestEditView(*window, [&](WndViewState& v) {
            v.pixelSize = c.pixelSize;
        });
        line->StoreLtScale(c.ltScale);
        // A null result means the entity is painted without a pattern.
        EXPECT_EQ(window->PaintLinetype(*line), c.patterned ? dashed : nullptr);
    }
}

TEST_F(PaintDrawingFixture, LinetypeKindsByLayerContinuousByBlockAndDimensionsGiveTheirLines)
{
    ZvDbLinetype* dashed = drw.Linetypes().AddLinetype(u"Dashed", u"A,6,-4");
    ASSERT_NE(dashed, nullptr);
    ZvDbLinetype* byLayer = drw.Linetypes().FindByName(u"ByLayer") ? static_cast<ZvDbLinetype*>(
                                                                          drw.Linetypes().FindByName(u"ByLayer"))
                                                                    : nullptr;
    ZvDbLinetype* byBlock = static_cast<ZvDbLinetype*>(drw.Linetypes().FindByName(u"ByBlock"));
    ZvDbLinetype* continuous = static_cast<ZvDbLinetype*>(drw.Linetypes().FindByName(u"Continuous"));
    ASSERT_NE(byLayer, nullptr);
    ASSERT_NE(byBlock, nullptr);
    ASSERT_NE(continuous, nullptr);
    ZvDbLayer* dashedLayer = drw.Layers().AddLayer(u"DashedLayer", kLayerDefaultColor, dashed);
    ZvDbLayer* plainLayer = drw.Layers().AddLayer(u"PlainLayer", kLayerDefaultColor, continuous);
    ASSERT_NE(dashedLayer, nullptr);
    ASSERT_NE(plainLayer, nullptr);
    // A finer pixel size brings the pattern of 10 units to 100 pixels at a scale of 1. The nulls
    // expected below then come from the kind of linetype and not from the visibility range, as the
    // first case confirms by getting its pattern.
    wndTestEditView(*window, [&](WndViewState& v) {
        v.pixelSize = 0.1;
    });
    struct Case {
        const char* what;
        ZvDbLinetype* own;
        ZvDbLayer* layer;
        uint32_t flags;
        ZvDbLinetype* expected;
    };
    // Own linetype and layer are set against each other so that a result can come from one source
    // only. The dashed line lies on the continuous layer, while the continuous, ByBlock, dimension
    // and null cases lie on the dashed layer and still get no pattern.
    const Case cases[] = {
        {"its own", dashed, plainLayer, 0, dashed},
        {"by a dashed layer", byLayer, dashedLayer, 0, dashed},
        {"by a continuous layer", byLayer, plainLayer, 0, nullptr},
        {"continuous", continuous, dashedLayer, 0, nullptr},
        {"by block", byBlock, dashedLayer, 0, nullptr},
        {"a dimension", dashed, dashedLayer, 0x100000, nullptr},
        {"none", nullptr, dashedLayer, 0, nullptr},
    };
    ZvDbLine* line = AddLine({10, 10}, {100, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        line->StoreLinetype(c.own);
        line->StoreLayer(c.layer);
        // One line serves all the cases, so the bit is cleared before the case's flags go in.
        // Otherwise the bit of the dimension case would still be set in the case after it.
        line->flags = (line->flags & ~0x100000u) | c.flags;
        EXPECT_EQ(window->PaintLinetype(*line), c.expected);
    }
}

TEST_F(PaintDrawingFixture, EntitiesInsideAReferenceTakeItsSelectedState)
{
    InstallProbe();
    paintInstallContainer();
    // The inner line is left unselected during the loop, so a selected state seen by the probe can
    // only come from the arc around it.
    ZvDbLine* inner = AddLine({10, 10}, {100, 100});
    ZvDbArc* outer = entAddArc(*model, {50, 50}, 20, 0, 3);
    ASSERT_NE(outer, nullptr);
    paintContainer().inner = inner;
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        Probes().clear();
        // The flag is written both ways, so neither pass depends on the state the arc was in
        // before.
        outer->flags = selected ? (outer->flags | kEntFlagSelected) : (outer->flags & ~kEntFlagSelected);
        window->PaintEntity(canvas, *outer, 0, nullptr);
        // The arc's own painter records no probe, so the single entry is the line painted through
        // it.
        ASSERT_EQ(Probes().size(), 1u);
        EXPECT_EQ(Probes()[0].entity, inner);
        EXPECT_NE(Probes()[0].xform, nullptr);
        EXPECT_EQ(Probes()[0].selected, selected);
        // Outside a reference no state is left over.
        EXPECT_FALSE(window->paint.refSelected);
    }
    // A selected line painted alone is selected by its own flag.
    Probes().clear();
    inner->flags |= kEntFlagSelected;
    window->PaintEntity(canvas, *inner, 0, nullptr);
    EXPECT_TRUE(Probes().at(0).selected);
}

TEST_F(PaintDrawingFixture, AnEntityPaintedInsideItselfStopsAtTheNestingBound)
{
    paintInstallContainer();
    // The inner pointer stays null here; it is not read while selfNested is set.
    paintContainer().selfNested = true;
    ZvDbArc* arc = entAddArc(*model, {50, 50}, 20, 0, 3);
    ASSERT_NE(arc, nullptr);
    window->PaintEntity(canvas, *arc, 0, nullptr);
    // The outermost painting counts as well: one call at the top and kBlockRefNestingMax nested
    // ones. The call beyond that returns before it reaches the painter.
    EXPECT_EQ(paintContainer().calls, kBlockRefNestingMax + 1);
    // Each level gives back its count on the way out. A remainder would make later paintings hit
    // the bound too early.
    EXPECT_EQ(window->paint.nesting, 0);
}

TEST_F(PaintDrawingFixture, TheRegenerationStepIsThePixelSizeTripledWhilePanning)
{
    InstallProbe();
    ZvDbLine* line = AddLine({10, 10}, {100, 100});
    wndTestEditView(*window, [&](WndViewState& v) {
        v.pixelSize = 0.25;
    });
    struct Case {
        bool panning;
        int32_t mode;
        double step;
        uint32_t flags;
    };
    // Panning alone decides the step, 0.25 or 3 * 0.25 = 0.75, and the mode alone decides the
    // preview flag, which both 1 and 2 set. The last case shows that the two flags combine.
    const Case cases[] = {
        {false, 0, 0.25, 0},
        {true, 0, 0.75, kWndPaintFlagPanning},
        {false, 2, 0.25, kWndPaintFlagPreview},
        {true, 1, 0.75, kWndPaintFlagPanning | kWndPaintFlagPreview},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.panning);
        Probes().clear();
        CBaseWndTestAccess::StorePanning(*window, c.panning);
        window->PaintEntity(canvas, *line, c.mode, nullptr);
        ASSERT_EQ(Probes().size(), 1u);
        EXPECT_DOUBLE_EQ(Probes()[0].regenStep, c.step);
        EXPECT_EQ(Probes()[0].paintFlags, c.flags);
        // The step holds only for the duration of a painting and is back at zero once the
        // outermost call returns.
        EXPECT_EQ(window->paint.step, 0.0);
    }
    // The last case leaves the window panning.
    CBaseWndTestAccess::StorePanning(*window, false);
}

TEST_F(PaintDrawingFixture, ATypeWithoutAPainterOrWhosePainterHandsItOnIsRegeneratedIntoTheBuffer)
{
    ZvDbLine* line = AddLine({10, 10}, {100, 100});
    struct Case {
        const char* what;
        bool registered;
        bool handsOn;
        bool generic;
    };
    // The middle case is the only one that must leave the regen buffer empty. The last one expects
    // both effects, a call of the painter and polygons in the buffer.
    const Case cases[] = {
        {"no painter", false, false, true},
        {"a painter that paints", true, false, false},
        {"a painter that hands it on", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table is shared by all the windows and keeps its entries from case to case, so it is
        // emptied before each. The case without a painter needs that too, as the fixture may have
        // filled the table.
        wndTypePainters().clear();
        int32_t called = 0;
        if (c.registered)
            wndRegisterTypePainter(kEntTypeLine,
                                   {[&](ZvWindow&, WndCanvas&, ZvDbEntity&, int32_t, const CGeXform*) {
                                        ++called;
                                        // Returning true tells PaintEntity that the entity is
                                        // done; false hands it on to the generic painting.
                                        return !c.handsOn;
                                    },
                                    {}});
        // Emptied first, so that any polygon counted afterwards comes from this one painting.
        window->regen.Reset();
        window->PaintEntity(canvas, *line, 0, nullptr);
        EXPECT_EQ(called, c.registered ? 1 : 0);
        EXPECT_EQ(window->regen.polygonCount > 0, c.generic);
    }
}

TEST_F(PaintDrawingFixture, ALaterRegistrationOfATypeReplacesTheEarlier)
{
    int32_t first = 0;
    int32_t second = 0;
    wndRegisterTypePainter(kEntTypeLine, {[&](ZvWindow&, WndCanvas&, ZvDbEntity&, int32_t, const CGeXform*) {
                                              ++first;
                                              return true;
                                          },
                                          {}});
    wndRegisterTypePainter(kEntTypeLine, {[&](ZvWindow&, WndCanvas&, ZvDbEntity&, int32_t, const CGeXform*) {
                                              ++second;
                                              return true;
                                          },
                                          {}});
    window->PaintEntity(canvas, *AddLine({10, 10}, {100, 100}), 0, nullptr);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // A type that has no entry is looked up as null, which callers must check before they use the
    // result.
    EXPECT_EQ(wndFindTypePainter(kEntTypeCircle), nullptr);
}

TEST_F(PaintDrawingFixture, AHiddenEntityIsPaintedOnlyInAPreview)
{
    InstallProbe();
    ZvDbLine* line = AddLine({10, 10}, {100, 100});
    line->flags |= kEntFlagHidden;
    // Mode 0 is the ordinary painting and must leave the hidden line out before any painter is
    // called; mode 1 is a preview and paints it.
    for (const int32_t mode : {0, 1}) {
        Probes().clear();
        window->PaintEntity(canvas, *line, mode, nullptr);
        EXPECT_EQ(Probes().size(), mode == 0 ? 0u : 1u);
    }
}

TEST_F(PaintDrawingFixture, AReferenceLendsItsColoursToByBlockOnlyWhileItsInsideIsPainted)
{
    YqColour penInside = 0;
    YqColour fillInside = 0;
    // The painter stands in the place of the reference's inside and notes which colours ByBlock
    // would give at that moment.
    wndRegisterTypePainter(kEntTypeBlockRef, {[&](ZvWindow& w, WndCanvas&, ZvDbEntity&, int32_t, const CGeXform*) {
                                                  penInside = w.pen.byBlockColour;
                                                  fillInside = w.fill.byBlockColour;
                                                  return true;
                                              },
                                              {}});
    // The dispatch goes by type code, so a test entity carrying the reference's code reaches the
    // painter above without needing a block.
    auto owned = std::make_unique<TestEnt>(model, kEntTypeBlockRef);
    owned->end = {50, 50};
    owned->Update();
    ZvDbEntity* reference = model->AddEntity(std::move(owned));
    ASSERT_NE(reference, nullptr);
    // The four colours all differ, so each value seen below can be traced to the pen or the fill,
    // and to the current or the ByBlock colour.
    window->pen.colour = 0x0000FF;
    window->fill.colour = 0x00FF00;
    window->pen.byBlockColour = 0xFFFFFF;
    window->fill.byBlockColour = 0xEEEEEE;
    // In a preview no pen of its own is selected, so the colours stay as the painter left them.
    window->PaintEntity(canvas, *reference, 1, nullptr);
    // While the painter runs, ByBlock stands for the reference's current pen and fill colours;
    // after it returns, both earlier values are back.
    EXPECT_EQ(penInside, 0x0000FFu);
    EXPECT_EQ(fillInside, 0x00FF00u);
    EXPECT_EQ(window->pen.byBlockColour, 0xFFFFFFu);
    EXPECT_EQ(window->fill.byBlockColour, 0xEEEEEEu);

    // Inside another reference ByBlock keeps the outer one's colours.
    const CGeXform link = CGeXform::Make({}, {}, 1.0, 1.0, 0.0);
    // The same call with a transform counts as nested. Nothing is lent this time, so the painter
    // sees the ByBlock colour set above, 0xFFFFFF, and not the pen's 0x0000FF.
    window->PaintEntity(canvas, *reference, 1, &link);
    EXPECT_EQ(penInside, 0xFFFFFFu);
}

TEST_F(PaintDrawingFixture, AnEntityPaintedInsideAnotherLeavesTheOuterOneItsRegenerationStep)
{
    ZvDbLine* line = AddLine({10, 10}, {100, 100});
    // Starts at a value no step can have, so a painter that was not called fails the comparison.
    double stepInside = -1.0;
    double stepAfterInner = -1.0;
    wndRegisterTypePainter(kEntTypeArc, {[&](ZvWindow& w, WndCanvas& c, ZvDbEntity&, int32_t mode, const CGeXform* xform) {
                                             stepInside = w.paint.step;
                                             const CGeXform link = CGeXform::Make({}, {}, 1.0, 1.0, 0.0, xform);
                                             w.PaintEntity(c, *line, mode, &link);
                                             // Read after the nested painting has returned and
                                             // while the outer one still runs. If the inner call
                                             // cleared the step to zero instead of restoring it,
                                             // the rest of the outer entity would be left without
                                             // one.
                                             stepAfterInner = w.paint.step;
                                             return true;
                                         },
                                         {}});
    auto owned = std::make_unique<TestEnt>(model, kEntTypeArc);
    owned->end = {50, 50};
    owned->Update();
    ZvDbEntity* outer = model->AddEntity(std::move(owned));
    ASSERT_NE(outer, nullptr);
    wndTestEditView(*window, [&](WndViewState& v) {
        v.pixelSize = 0.25;
    });
    // Panning makes the expected step 3 * 0.25 = 0.75, which differs from the plain pixel size and
    // so shows that the tripled value is the one restored.
    CBaseWndTestAccess::StorePanning(*window, true);
    window->PaintEntity(canvas, *outer, 0, nullptr);
    CBaseWndTestAccess::StorePanning(*window, false);
    EXPECT_DOUBLE_EQ(stepInside, 0.75);
    EXPECT_DOUBLE_EQ(stepAfterInner, 0.75);
    EXPECT_EQ(window->paint.step, 0.0);
}

TEST_F(PaintDrawingFixture, APainterThatThrowsLeavesTheStepAndTheByBlockColoursAsTheyWere)
{
    // The return type has to be written out, because a lambda whose body only throws would be
    // deduced to return void.
    wndRegisterTypePainter(kEntTypeBlockRef, {[](ZvWindow&, WndCanvas&, ZvDbEntity&, int32_t, const CGeXform*) -> bool {
                                                  throw std::runtime_error("painter failed");
                                              },
                                              {}});
    auto owned = std::make_unique<TestEnt>(model, kEntTypeBlockRef);
    owned->end = {50, 50};
    owned->Update();
    ZvDbEntity* reference = model->AddEntity(std::move(owned));
    ASSERT_NE(reference, nullptr);
    window->pen.colour = 0x0000FF;
    window->fill.colour = 0x00FF00;
    window->pen.byBlockColour = 0xFFFFFF;
    window->fill.byBlockColour = 0xEEEEEE;
    // The exception must pass through PaintEntity to the caller, so what was lent has to be put
    // back during unwinding and not by statements after the painter's call.
    EXPECT_THROW(window->PaintEntity(canvas, *reference, 1, nullptr), std::runtime_error);
    EXPECT_EQ(window->pen.byBlockColour, 0xFFFFFFu);
    EXPECT_EQ(window->fill.byBlockColour, 0xEEEEEEu);
    EXPECT_EQ(window->paint.step, 0.0);
}

TEST_F(PaintDrawingFixture, APainterRegisteredBeforeAWindowIsMadeStaysItsTypesPainter)
{
    int32_t called = 0;
    // Registered before the new window is made below. If making a window replaced existing
    // entries, this painter would be lost and the count would stay at zero.
    wndRegisterTypePainter(kEntTypeXline, {[&](ZvWindow&, WndCanvas&, ZvDbEntity&, int32_t, const CGeXform*) {
                                               ++called;
                                               return true;
                                           },
                                           {}});
    const std::unique_ptr<ZvWindow> another = MakeWindow();
    const WndTypePainter* found = wndFindTypePainter(kEntTypeXline);
    ASSERT_NE(found, nullptr);
    ASSERT_TRUE(found->paint);
    ZvDbLine* line = AddLine({10, 10}, {100, 100});
    // Called straight from the table, past the dispatch by type. The painter ignores its
    // arguments, so a line can stand in for an entity of the registered type.
    EXPECT_TRUE(found->paint(*another, canvas, *line, 0, nullptr));
    EXPECT_EQ(called, 1);
    // The engine's own painters are in the table beside it.
    for (const uint16_t code : {kEntTypeBlockRef, kEntTypePoint, kEntTypeRect, kEntTypeText, kEntTypeTextWin}) {
        SCOPED_TRACE(code);
        EXPECT_NE(wndFindTypePainter(code), nullptr);
    }
}
