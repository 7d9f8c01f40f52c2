// Viewports and external references in the window: which layers a viewport shows, its clip
// region on the pixel edges, the pens of its layers' overrides, PAGEVPORT there and back, VP_ACT
// and VP_DEACT where they do nothing, the active frames shown, handles at grip size 0, drag
// previews that change nothing, unloaded references, and viewports and references that lead
// back to themselves (bounded, under the sanitizers).
#include "engine/window/tests/wnd_paintdrawing_test_support.h"

#include "engine/annotations/ann_actvport.h"
#include "engine/annotations/ann_vport.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_color.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_xref.h"
#include "engine/database/db_xref_list.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/tests/wnd_view_test_support.h"
#include "engine/window/wnd_cmdtable.h"
#include "engine/window/wnd_entpen.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A layout with one viewport of paper (100, 50) to (300, 250) showing model space around (50, 50)
// at two model units per paper unit; the window shows the layout one unit a pixel.
class VportPaintFixture : public PaintDrawingFixture {
protected:
    // Painters and hooks go in first, then the layout with its viewport, and the window is turned
    // to the layout last. A fatal assertion cannot stand in a constructor, so a null viewport is
    // reported here while the test body still runs.
    VportPaintFixture()
    {
        InstallProbe();
        wndInstallViewportHooks(wndHooks());
        layout = drw.Blocks().AddLayout(u"Sheet");
        viewport = annAddViewport(*layout, kPaper, {50.0, 50.0}, 2.0, 0.0);
        EXPECT_NE(viewport, nullptr);
        ShowLayout();
    }
    // A derived destructor runs before the base fixture is torn down, so the references are
    // detached while drw can still be used.
    ~VportPaintFixture() override { drw.DetachXrefs(); }

    // The rectangle is as wide and high as the test's paint size, which gives the one unit a pixel
    // that the expected pixel numbers below are worked out with. Tests that move to model space
    // have to zoom for themselves.
    void ShowLayout()
    {
        EXPECT_TRUE(window->SetBlock(layout, false));
        window->ZoomRect({0.0, 0.0, kPaintTestWidth, kPaintTestHeight}, true);
    }

    // The probe's paints of the entity.
    static size_t PaintsOf(const ZvDbEntity* entity)
    {
        // count_if gives a signed difference; the cast makes it comparable with the unsigned
        // counts the tests expect. Entities are told apart by address, so several lines in the
        // model do not mix.
        return static_cast<size_t>(std::count_if(Probes().begin(), Probes().end(),
                                                 [entity](const PaintProbe& p) { return p.entity == entity; }));
    }

    // Paints the viewport entity directly, without the rest of the layout. The probes are cleared
    // first, so they hold this paint alone; canvas.ops is left as it is, and a test that reads the
    // recorded operations clears them itself.
    void PaintViewportAlone()
    {
        Probes().clear();
        window->PaintEntity(canvas, *viewport, 0, nullptr);
    }

    // In the order left, bottom, right, top: 200 by 200 paper units centred on (200, 150), the
    // cursor point used below to hit the viewport. At two model units per paper unit it shows 400
    // by 400 model units, from (-150, -150) to (250, 250).
    static constexpr CGeRect kPaper{100.0, 50.0, 300.0, 250.0};
    ZvDbBlock* layout = nullptr;
    ZvDbViewport* viewport = nullptr;
};

// Null when the canvas recorded no such operation, so callers check before reading. The local list
// holds pointers, and the one returned does not depend on that list living on.
const WndCanvasOp* vportLastOf(const WndRecordingCanvas& canvas, WndCanvasOpKind kind)
{
    const auto ops = canvas.Of(kind);
    return ops.empty() ? nullptr : ops.back();
}

// Paints nothing and records nothing: the recursion cases paint a quarter of a million entities.
class VportNullCanvas final : public WndCanvas {
public:
    // The tests that use this canvas judge by Probes() and window->paint, so no operation needs to
    // be kept.
    void FillRect(const WndPixelRect&, YqColour) override {}
    void Line(const WndPixel&, const WndPixel&, YqColour, int32_t) override {}
    void FrameRect(const WndPixelRect&, YqColour, bool) override {}
    WndNativeHandle NativeDc() const override { return nullptr; }
};

// A positive dy goes down the window, since pixel rows count from the top.
WndPixel vportOffsetPixel(const WndPixel& p, int32_t dx, int32_t dy)
{
    return {p.x + dx, p.y + dy};
}

} // namespace

// Each row gets a layer and a line of its own, so a viewport record left by an earlier row cannot
// decide a later one.
TEST_F(VportPaintFixture, TheViewportsOwnLayerRecordDecidesOverTheLayersOnStateBothWays)
{
    struct Case {
        const char* what;
        bool layerOn;
        int override; // -1 none, 0 off, 1 on
        bool shown;
    };
    // Two layer states against three record states give the six rows. The third and fourth decide
    // the rule, because there the record and the layer disagree and the record wins.
    const Case cases[] = {
        {"layer on, no record", true, -1, true},
        {"layer off, no record", false, -1, false},
        {"layer off, record on", false, 1, true},
        {"layer on, record off", true, 0, false},
        {"layer on, record on", true, 1, true},
        {"layer off, record off", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // c is a reference into the array, so &c - cases is the row's index: row 2 makes the layer
        // "Lc". Looping over copies would break this subtraction.
        ZvDbLayer* layer = drw.Layers().AddLayer(u"L" + std::u16string(1, char16_t(u'a' + (&c - cases))));
        ASSERT_NE(layer, nullptr);
        ZvDbLine* line = AddLine({40.0, 40.0}, {60.0, 60.0});
        ASSERT_TRUE(line->SetLayer(layer));
        // With -1 no record is made at all, which differs from a record that says off: only then
        // is the layer's own state left to decide.
        if (c.override >= 0) {
            ZvVpLayer* record = viewport->AddVpLayer(*layer);
            ASSERT_NE(record, nullptr);
            record->on = c.override == 1;
        }
        layer->SetVisible(c.layerOn);
        PaintViewportAlone();
        EXPECT_EQ(PaintsOf(line), c.shown ? 1u : 0u);
        // The count goes by entity, so an old line would not disturb it; marking it deleted leaves
        // one live line in the model for each round.
        line->SetDeleted(true);
    }
}

// Checks three things for each paper rectangle: the clip polygon in pixels, its removal as the
// last clip operation, and that the window's paint state no longer refers to the viewport.
TEST_F(VportPaintFixture, TheContentIsClippedToThePixelEdgesOfThePaperRectangleAndTheClipGoesAfterwards)
{
    struct Case {
        CGeRect paper;
        WndPixelRect pixels; // left, top, right, bottom
    };
    // One unit a pixel, the view's top at 300: x = trunc(x + 0.5), y = trunc(300 - y + 0.5),
    // truncated toward zero on both sides of the origin.
    const Case cases[] = {
        {{100.0, 50.0, 300.0, 250.0}, {100, 50, 300, 250}},
        {{10.4, 20.6, 110.5, 80.2}, {10, 220, 111, 279}},
        {{-20.0, -30.0, 20.49, 10.51}, {-19, 289, 20, 330}},
    };
    // The line runs through (50, 50), the view centre, so even the small paper rectangles show
    // part of it and one probe is expected in every round.
    AddLine({0.0, 0.0}, {100.0, 100.0});
    for (const Case& c : cases) {
        viewport->SetPaperRect(c.paper.left, c.paper.bottom, c.paper.right, c.paper.top);
        // PaintViewportAlone clears only the probes; without this the clips of earlier rows would
        // be counted too.
        canvas.ops.clear();
        PaintViewportAlone();
        const auto clips = canvas.Of(WndCanvasOpKind::SelectClip);
        // One operation sets the clip and one removes it. The check is fatal because front() and
        // back() are read next.
        ASSERT_EQ(clips.size(), 2u);
        // The corners are compared in order, from the top left to the right and round. For the
        // second row, 10.4 + 0.5 truncates to 10, 110.5 + 0.5 to 111, 300 - 80.2 + 0.5 = 220.3 to
        // 220 and 300 - 20.6 + 0.5 = 279.9 to 279. For the third, -20 + 0.5 = -19.5 gives -19,
        // where rounding down would give -20.
        const std::vector<WndPixel> want{{c.pixels.left, c.pixels.top},
                                         {c.pixels.right, c.pixels.top},
                                         {c.pixels.right, c.pixels.bottom},
                                         {c.pixels.left, c.pixels.bottom}};
        EXPECT_EQ(clips.front()->points, want);
        EXPECT_TRUE(clips.back()->invert) << "the clip is removed after the content";
        ASSERT_EQ(Probes().size(), 1u);
        // The paint state belongs to the window and outlasts this one entity, so both pointers
        // have to be back at null when the viewport is done.
        EXPECT_EQ(window->paint.vportClip, nullptr);
        EXPECT_EQ(window->paint.vport, nullptr);
    }
}

TEST_F(VportPaintFixture, ThePensOfTheContentTakeTheViewportsOverridesOfTheirLayerAndNothingElseDoes)
{
    // Mode and scale are fixed here because the expected width in the table is computed with the
    // same two values.
    window->SetLwMode(kWndLwPixel);
    window->SetLwScale(0.2);
    ZvDbLayer* layer = drw.Layers().AddLayer(u"Parts", 0x00112233u);
    ASSERT_NE(layer, nullptr);
    // Lineweight 0 is expected as a pen one pixel wide, which sets it apart from the overridden
    // 2000.
    ASSERT_TRUE(layer->SetLineweight(0));
    ZvDbLine* line = AddLine({40.0, 40.0}, {60.0, 60.0});
    ASSERT_TRUE(line->SetLayer(layer));
    // The control line: it stays off the Parts layer, so the override must not reach it.
    ZvDbLine* plain = AddLine({45.0, 40.0}, {65.0, 60.0});
    // Layers and records hold colour values, while pens hold RGB. Both expected colours go through
    // the same conversion, with the drawing, before they are compared.
    const YqColour layerColour = dbColorToRgb(0x00112233u, &drw);
    const YqColour overColour = dbColorToRgb(0x00445566u, &drw);

    struct Case {
        const char* what;
        bool overridden;
        YqColour colour;
        int32_t width;
    };
    const Case cases[] = {
        {"no override", false, layerColour, 1},
        {"override", true, overColour, wndLineweightPixels(2000, kWndLwPixel, window->View().pixelSize, 0.2)},
    };
    // The overridden row comes last on purpose: its record is still on the viewport when the line
    // is painted outside it below, so that final check shows the override is bound to the
    // viewport.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        viewport->ClearVpLayers();
        if (c.overridden) {
            ZvVpLayer* record = viewport->AddVpLayer(*layer);
            ASSERT_NE(record, nullptr);
            record->color = 0x00445566u;
            record->lineweight = 2000;
        }
        // The override changes between rounds while the layer stays the same, so a pen kept from
        // the round before must not be used again.
        window->ResetPenCache();
        PaintViewportAlone();
        const auto seen = std::find_if(Probes().begin(), Probes().end(),
                                       [line](const PaintProbe& p) { return p.entity == line; });
        // The check is fatal because the iterator is dereferenced next.
        ASSERT_NE(seen, Probes().end());
        EXPECT_EQ(seen->pen.colour, c.colour);
        EXPECT_EQ(seen->pen.width, c.width);
        const auto other = std::find_if(Probes().begin(), Probes().end(),
                                        [plain](const PaintProbe& p) { return p.entity == plain; });
        ASSERT_NE(other, Probes().end());
        EXPECT_NE(other->pen.colour, overColour) << "a layer without an override keeps its own pen";
    }
    // Outside the viewport the layer's own pen again.
    Probes().clear();
    // The last pen made for this layer was the overridden one; the cache is emptied so that the
    // pen is worked out afresh for model space.
    window->ResetPenCache();
    ASSERT_TRUE(window->SetBlock(model, false));
    window->PaintEntity(canvas, *line, 0, nullptr);
    ASSERT_EQ(Probes().size(), 1u);
    EXPECT_EQ(Probes().back().pen.colour, layerColour);
}

// Replaces the line painter by one that ignores the entity and sends two fixed model points
// through the transform it is given, which makes the viewport's mapping readable as plain numbers.
TEST_F(VportPaintFixture, TheContentMapsModelSpaceOntoThePaperThroughTheView)
{
    // The view centre lands on the paper's centre; turned a quarter, a model unit along x goes
    // half a paper unit up.
    std::vector<CGePoint> mapped;
    // The painter keeps a reference to the local vector, so it may run only while this test's body
    // does. It takes the place of the probe for lines, which is why Probes() is not read here.
    wndRegisterTypePainter(kEntTypeLine, {[&mapped](ZvWindow&, WndCanvas&, ZvDbEntity&, int32_t, const CGeXform* xform) {
                                              for (CGePoint p : {CGePoint{50.0, 50.0}, CGePoint{60.0, 50.0}}) {
                                                  // geXformPoint changes the point in place; p is a
                                                  // copy, so the two starting points stay as written.
                                                  geXformPoint(p, xform);
                                                  mapped.push_back(p);
                                              }
                                              return true;
                                          },
                                          {}});
    AddLine({50.0, 50.0}, {60.0, 50.0});
    // The angle is a quarter turn in radians. The point (60, 50) lies 10 model units from the view
    // centre, which is 5 on paper at scale 2, and the turn sends them upwards: (200, 150) becomes
    // (200, 155). The centre itself stays at (200, 150).
    viewport->SetView({50.0, 50.0}, 2.0, 1.5707963267948966);
    PaintViewportAlone();
    // Two points mean that the painter ran exactly once.
    ASSERT_EQ(mapped.size(), 2u);
    EXPECT_NEAR(mapped[0].x, 200.0, 1e-9);
    EXPECT_NEAR(mapped[0].y, 150.0, 1e-9);
    EXPECT_NEAR(mapped[1].x, 200.0, 1e-9);
    EXPECT_NEAR(mapped[1].y, 155.0, 1e-9);
}

// Follows one handle through the whole drag: a hovering snap, a clicking snap that takes it, the
// press that hands the record to the window, the preview, and the press that drops it.
TEST_F(VportPaintFixture, InModelSpaceWithActiveViewportsOnlyTheirHandlesSnapAndAPressTakesThenDropsOne)
{
    // This line passes through (50, 50), where the centre handle lies. A press there could have
    // picked the line, so the empty selection further down shows that the handle came first.
    AddLine({0.0, 0.0}, {100.0, 100.0});
    annSetViewportActive(true, *model, viewport);
    ASSERT_TRUE(window->SetBlock(model, false));
    ZvActVport* record = annFindActiveView(*model, *viewport);
    ASSERT_NE(record, nullptr);
    // Zooming to the frame fixes the pixel size, which the points below are measured in.
    ASSERT_TRUE(window->ZoomRect(record->GetExtents(), true));
    const CGePoint centre = record->Handles()[0];
    // One pixel to the right and one down, close enough to snap. Multiplying by pixelSize turns
    // pixels into drawing units.
    const CGePoint near{centre.x + window->View().pixelSize, centre.y - window->View().pixelSize};

    // A move snaps to the handle without taking it; away from every handle nothing snaps.
    CGePoint snapped;
    EXPECT_TRUE(window->SnapPoint(near, snapped, false));
    EXPECT_EQ(snapped, centre);
    EXPECT_EQ(record->grip, -1);
    // 37 and 29 pixels off the centre keep this point clear of the handles. When nothing snaps,
    // the output is the point that was passed in.
    const CGePoint away{centre.x + 37.0 * window->View().pixelSize, centre.y + 29.0 * window->View().pixelSize};
    EXPECT_FALSE(window->SnapPoint(away, snapped, false));
    EXPECT_EQ(snapped, away);

    // A click's snap takes it; the press makes it the window's taken viewport and selects nothing.
    EXPECT_TRUE(window->SnapPoint(near, snapped, true));
    EXPECT_EQ(record->grip, 0);
    // The press gets the position twice, in drawing units and in pixels; both have to describe the
    // same place.
    EXPECT_TRUE(window->OnLButtonDown(centre, window->DrwToPixel(centre), false, false));
    EXPECT_EQ(window->takenVport, record);
    EXPECT_EQ(window->SelectState(), kWndSelectNone);
    EXPECT_EQ(model->Selection().Count(), 0);

    // The cursor painter previews the drag; the second press drops the handle there.
    const CGePoint target{centre.x + 20.0, centre.y + 10.0};
    canvas.ops.clear();
    window->DrawCursor(canvas, 0xFFFFFF, target, window->DrwToPixel(target), nullptr, false);
    // The two polylines are the line from the cursor to the handle and the frame as it would
    // become; the drag preview test below checks each of them.
    EXPECT_EQ(canvas.Of(WndCanvasOpKind::Polyline).size(), 2u);
    EXPECT_EQ(viewport->ViewCentre(), centre) << "the preview changes nothing";
    EXPECT_TRUE(window->OnLButtonDown(target, window->DrwToPixel(target), false, false));
    EXPECT_EQ(window->takenVport, nullptr);
    EXPECT_EQ(record->grip, -1);
    // Dropping the centre handle moves the view centre to the cursor: (50, 50) goes to (70, 60).
    EXPECT_NEAR(viewport->ViewCentre().x, target.x, 1e-9);
    EXPECT_NEAR(viewport->ViewCentre().y, target.y, 1e-9);
}

// Runs the command three times, from the layout into model space, back, and in again, checking the
// block, the view and the active record on the way.
TEST_F(VportPaintFixture, PageVportTwiceAtTheSamePointComesBackToTheLayoutZoomedAroundTheViewport)
{
    AddLine({0.0, 0.0}, {100.0, 100.0});
    // The centre of the paper rectangle, which picks this viewport for the command.
    window->MoveCursorTo({200.0, 150.0});
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_PAGEVPORT, 0));
    ASSERT_EQ(window->Block(), model);
    ASSERT_NE(annFindActiveView(*model, *viewport), nullptr);
    EXPECT_TRUE(viewport->IsActive());
    // The model extents of the viewport, enlarged 1.5 times, fill the view.
    CGeRect shown = viewport->GetModelExtents();
    // geRectScale changes the rectangle in place, so it works on a local copy.
    geRectScale(shown, 1.5);
    EXPECT_NEAR((window->View().visible.left + window->View().visible.right) / 2.0, (shown.left + shown.right) / 2.0,
                1e-6);
    EXPECT_NEAR((window->View().visible.bottom + window->View().visible.top) / 2.0, (shown.bottom + shown.top) / 2.0,
                1e-6);
    // The window has its own shape, so the view may reach beyond the enlarged rectangle on one
    // axis. The centre is therefore compared for equality, within rounding, and the edges only for
    // enclosing it.
    EXPECT_LE(window->View().visible.left, shown.left + 1e-6);
    EXPECT_GE(window->View().visible.top, shown.top - 1e-6);

    // The same screen point is now the view centre in model space: inside the active frame.
    window->MoveCursorTo(viewport->ViewCentre());
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_PAGEVPORT, 0));
    ASSERT_EQ(window->Block(), layout);
    CGeRect paper = kPaper;
    geRectScale(paper, 1.5);
    const CGeRect& v = window->View().visible;
    EXPECT_NEAR((v.left + v.right) / 2.0, 200.0, 1e-6);
    EXPECT_NEAR((v.bottom + v.top) / 2.0, 150.0, 1e-6);
    // The 200 by 200 paper enlarged 1.5 times is 300 by 300. A zoom that keeps the window's shape
    // can match it exactly in one direction and shows more in the other, so either match will do.
    const bool fitsWidth = std::fabs((v.right - v.left) - (paper.right - paper.left)) < 1e-6;
    const bool fitsHeight = std::fabs((v.top - v.bottom) - (paper.top - paper.bottom)) < 1e-6;
    EXPECT_TRUE(fitsWidth || fitsHeight);
    EXPECT_LE(v.left, paper.left + 1e-6);
    EXPECT_GE(v.top, paper.top - 1e-6);
    // Entering again reuses the one record.
    window->MoveCursorTo({200.0, 150.0});
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_PAGEVPORT, 0));
    EXPECT_EQ(model->ActiveViews().Count(), 1u);
}

// The first part runs each command where it has nothing to do and expects a false result with
// block, view and active state untouched; the second part runs both where they act.
TEST_F(VportPaintFixture, VpActAndVpDeactChangeNothingOutsideTheirCase)
{
    struct Case {
        const char* what;
        bool inModel;
        CGePoint cursor;
        bool activeBefore;
        int32_t command;
    };
    // The third row has its cursor at x = 100, the left edge of kPaper: the edge does not count as
    // inside. The last has an active viewport but a cursor beside it, so being active is not
    // enough.
    const Case cases[] = {
        {"VP_ACT in model space", true, {200.0, 150.0}, false, CAD_CMD_VP_ACT},
        {"VP_ACT outside every viewport", false, {20.0, 20.0}, false, CAD_CMD_VP_ACT},
        {"VP_ACT on the paper edge", false, {100.0, 150.0}, false, CAD_CMD_VP_ACT},
        {"VP_ACT on an active viewport", false, {200.0, 150.0}, true, CAD_CMD_VP_ACT},
        {"VP_DEACT on an inactive viewport", false, {200.0, 150.0}, false, CAD_CMD_VP_DEACT},
        {"VP_DEACT outside every viewport", false, {20.0, 20.0}, true, CAD_CMD_VP_DEACT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null viewport together with false clears every active view, so each row starts from
        // none whatever the row before it left.
        annSetViewportActive(false, *model, nullptr);
        if (c.activeBefore)
            annSetViewportActive(true, *model, viewport);
        ASSERT_TRUE(window->SetBlock(c.inModel ? model : layout, false));
        // A copy, taken after SetBlock because switching blocks may itself change the view, and
        // before the command so that there is something to compare with.
        const CGeRect before = window->View().visible;
        window->MoveCursorTo(c.cursor);
        EXPECT_FALSE(window->ExeBuiltinCmd(c.command, 0));
        EXPECT_EQ(window->Block(), c.inModel ? model : layout);
        EXPECT_EQ(viewport->IsActive(), c.activeBefore);
        EXPECT_EQ(model->ActiveViews().Count(), c.activeBefore ? 1u : 0u);
        // Compared exactly: a view that was computed again to nearly the same place would also
        // count as a change.
        EXPECT_EQ(window->View().visible.left, before.left);
        EXPECT_EQ(window->View().visible.top, before.top);
    }
    // And where they do act.
    annSetViewportActive(false, *model, nullptr);
    ASSERT_TRUE(window->SetBlock(layout, false));
    window->MoveCursorTo({200.0, 150.0});
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_VP_ACT, 0));
    EXPECT_EQ(window->Block(), model);
    EXPECT_TRUE(viewport->IsActive());
    ASSERT_TRUE(window->SetBlock(layout, false));
    // The cursor is not moved again, so the point (200, 150) set before VP_ACT also picks the
    // viewport here. Unlike VP_ACT, this command leaves the window in the layout.
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_VP_DEACT, 0));
    EXPECT_FALSE(viewport->IsActive());
    EXPECT_EQ(model->ActiveViews().Count(), 0u);
    EXPECT_EQ(window->Block(), layout);
}

// Both viewports are active the whole time, so the number of frames drawn depends only on the
// block shown and on the view.
TEST_F(VportPaintFixture, ActiveFramesShowOnlyInModelSpaceAndOnlyWhereTheyReachTheView)
{
    // A second viewport whose model area lies far from the view.
    ZvDbViewport* far = annAddViewport(*layout, {10.0, 10.0, 60.0, 40.0}, {5000.0, 5000.0}, 1.0, 0.0);
    ASSERT_NE(far, nullptr);
    annSetViewportActive(true, *model, viewport);
    annSetViewportActive(true, *model, far);
    const ZvActVport* near = annFindActiveView(*model, *viewport);
    ASSERT_NE(near, nullptr);
    const CGeRect e = near->GetExtents();

    struct Case {
        const char* what;
        bool model;
        CGeRect view;
        size_t frames;
    };
    // In the second row the view begins exactly where the frame ends; sharing an edge is enough
    // for the frame to be painted. The far viewport shows model space around (5000, 5000), so it
    // adds no frame to any row.
    const Case cases[] = {
        {"model space, one frame in view", true, {e.left, e.bottom, e.right, e.top}, 1},
        {"model space, the view touching the frame's right edge", true, {e.right, e.bottom, e.right + 300.0, e.top}, 1},
        {"model space, nothing in view", true, {-9000.0, -9000.0, -8000.0, -8500.0}, 0},
        {"the layout", false, {0.0, 0.0, 400.0, 300.0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(window->SetBlock(c.model ? model : layout, false));
        // The block has to be set first, because the zoom applies to the block the window is
        // showing.
        ASSERT_TRUE(window->ZoomRect(c.view, true));
        // The exact comparison is sound here, since this value was copied from e.right without
        // arithmetic. Only visible.left is changed; the rest of the view stays as the zoom left
        // it.
        if (c.view.left == e.right) {
            // The zoom keeps the window's shape: put the left edge on the frame again.
            wndTestEditView(*window, [&](WndViewState& v) {
                v.visible.left = e.right;
            });
        }
        canvas.ops.clear();
        wndHooks().paint.vportFrames(*window, canvas);
        // A frame is recognised by its pen three pixels wide and its five points, four corners and
        // the first one again; other polylines are left out of the count.
        size_t frames = 0;
        for (const WndCanvasOp* op : canvas.Of(WndCanvasOpKind::Polyline))
            if (op->pen.width == 3 && op->points.size() == 5)
                ++frames;
        EXPECT_EQ(frames, c.frames);
    }
}

// The grip size is the distance from a handle to the side of its square, and 0 is a case of its
// own that draws single pixels and no squares.
TEST_F(VportPaintFixture, HandlesAreSquaresOfTheGripSizeOrSinglePixelsAtSizeZero)
{
    annSetViewportActive(true, *model, viewport);
    ASSERT_TRUE(window->SetBlock(model, false));
    // Zooming to the frame's own extents brings all six handles into view, which the counts below
    // rely on.
    ASSERT_TRUE(window->ZoomRect(annFindActiveView(*model, *viewport)->GetExtents(), true));
    for (const int32_t size : {0, 1, 4}) {
        SCOPED_TRACE(size);
        // The size is read from the shared wndState() and not from the window, so it takes effect
        // at the next paint.
        wndState().gripSize = size;
        canvas.ops.clear();
        window->PaintActiveViewportFrames(canvas);
        const auto squares = canvas.Of(WndCanvasOpKind::Polygon);
        const auto pixels = canvas.Of(WndCanvasOpKind::Pixel);
        if (size == 0) {
            EXPECT_EQ(squares.size(), 0u);
            EXPECT_EQ(pixels.size(), 6u);
        } else {
            ASSERT_EQ(squares.size(), 6u);
            EXPECT_EQ(pixels.size(), 0u);
            const auto& p = squares.front()->points;
            // The first two corners span the square's width, twice the grip size: 2 pixels for
            // size 1 and 8 for size 4.
            EXPECT_EQ(p[1].x - p[0].x, 2 * size);
            EXPECT_EQ(squares.front()->brush.colour, wndState().block.gripColorFill);
            EXPECT_EQ(squares.front()->pen.colour, wndState().block.gripColorBorder);
        }
    }
}

// Tries each of the six handles with the scale free and fixed, because the two can lead to
// different previews and neither may leave a trace.
TEST_F(VportPaintFixture, TheDragPreviewOfEveryHandleChangesNeitherTheRecordNorTheViewport)
{
    annSetViewportActive(true, *model, viewport);
    ASSERT_TRUE(window->SetBlock(model, false));
    ZvActVport* record = annFindActiveView(*model, *viewport);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(window->ZoomRect(record->GetExtents(), true));
    for (const bool fixed : {false, true}) {
        viewport->SetFixedScale(fixed);
        for (int32_t grip = 0; grip <= 5; ++grip) {
            SCOPED_TRACE(grip);
            // A copy of the handles, to compare with once the preview is painted.
            const ZvActVportHandles before = record->Handles();
            const CGePoint centre = viewport->ViewCentre();
            const double scale = viewport->ViewScale();
            const double angle = viewport->ViewAngle();
            // The grip and the taken viewport are set by hand, which gives the state a clicking
            // snap and a press would leave, without going through the mouse.
            record->grip = grip;
            window->takenVport = record;
            // 13 pixels right and 7 up: unequal and not zero, so every handle has a real move to
            // preview.
            const WndPixel cursor = vportOffsetPixel(window->DrwToPixel(before[static_cast<size_t>(grip)]), 13, -7);
            canvas.ops.clear();
            window->DrawActiveViewportDrag(cursor, canvas);
            const auto lines = canvas.Of(WndCanvasOpKind::Polyline);
            ASSERT_EQ(lines.size(), 2u);
            // The first polyline leads from the cursor to where the handle still is; the second is
            // the closed previewed frame, four corners and the first again.
            EXPECT_EQ(lines[0]->points.front(), cursor);
            EXPECT_EQ(lines[0]->points.back(), window->DrwToPixel(before[static_cast<size_t>(grip)]));
            EXPECT_EQ(lines[1]->points.size(), 5u);
            // The comparisons are exact on purpose. A preview that moved the record and then moved
            // it back by arithmetic could differ in the last bits, and a tolerance would hide
            // that.
            for (size_t k = 0; k < kActVportHandles; ++k) {
                EXPECT_EQ(record->Handles()[k].x, before[k].x);
                EXPECT_EQ(record->Handles()[k].y, before[k].y);
            }
            EXPECT_EQ(viewport->ViewCentre(), centre);
            EXPECT_EQ(viewport->ViewScale(), scale);
            EXPECT_EQ(viewport->ViewAngle(), angle);
        }
    }
    // Both halves of the hand-made drag are undone, so no pointer to the record stays in the
    // window.
    window->takenVport = nullptr;
    record->grip = -1;
}

TEST_F(VportPaintFixture, AnUnloadedReferenceShowsAPlusAndXrefAtItsInsertionPoint)
{
    const ScratchFolder folder("zv_vport_xref");
    // No such file is written into the scratch folder, so the reference has nothing to load.
    ZvDbXref* xref = model->AddXref(folder.File("missing.zvd"), {100.0, 100.0}, 1.0, 1.0, 0.0);
    ASSERT_NE(xref, nullptr);
    ASSERT_TRUE(window->SetBlock(model, false));
    window->ZoomRect({0.0, 0.0, kPaintTestWidth, kPaintTestHeight}, true);
    canvas.ops.clear();
    const int32_t alignBefore = canvas.TextAlign();
    window->PaintEntity(canvas, *xref, 0, nullptr);
    const WndCanvasOp* text = vportLastOf(canvas, WndCanvasOpKind::Text);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, u"XREF");
    const WndPixel at = window->DrwToPixel(CGePoint{100.0, 100.0});
    // At one unit a pixel with the top at 300, the insertion point (100, 100) is pixel (100, 200),
    // so the text starts at (104, 196), to the right of the marker and above it.
    EXPECT_EQ(text->a, (WndPixel{at.x + 4, at.y - 4}));
    EXPECT_TRUE(text->bkTransparent);
    EXPECT_EQ(text->textColour, window->ColorFore());
    EXPECT_EQ(text->textAlign, kWndTaLeft | kWndTaBaseline);
    EXPECT_TRUE(text->font.IsDefaultGui());
    // The "+" marker: its strokes cross at the insertion pixel.
    bool crossed = false;
    // Looks for the upright stroke only: a point in the insertion pixel's column at least 4 pixels
    // above or below it.
    for (const WndCanvasOp* op : canvas.Of(WndCanvasOpKind::Polyline))
        for (const WndPixel& p : op->points)
            crossed = crossed || (p.x == at.x && std::abs(p.y - at.y) >= 4);
    EXPECT_TRUE(crossed);
    EXPECT_EQ(canvas.TextAlign(), alignBefore) << "the text settings are put back";
}

TEST_F(VportPaintFixture, AViewportLyingInModelSpaceEndsAtTheNestingBound)
{
    // Files and hosts can put a viewport into model space: it then shows model space, itself
    // included. Each level paints the line once; past the bound nothing more.
    ZvDbLine* line = AddLine({0.0, 0.0}, {10.0, 10.0});
    // The model takes ownership and hands back a pointer to the base type; the cast is sound
    // because the object was made as a viewport on this same line.
    auto* own = static_cast<ZvDbViewport*>(model->AddEntity(std::make_unique<ZvDbViewport>(model)));
    ASSERT_NE(own, nullptr);
    own->SetPaperRect(0.0, 0.0, 100.0, 100.0);
    ASSERT_TRUE(window->SetBlock(model, false));
    VportNullCanvas quiet;
    Probes().clear();
    window->PaintDrawing(quiet, kWndPaintModeWindow);
    // Once by the block, then once inside each viewport down to the bound.
    EXPECT_EQ(PaintsOf(line), static_cast<size_t>(kBlockRefNestingMax + 1));
    // Nesting is counted up and down during the paint; anything but 0 afterwards would shorten the
    // depth left to the next paint.
    EXPECT_EQ(window->paint.nesting, 0);
    EXPECT_EQ(window->paint.vport, nullptr);

    // Two of them branch at every level: the paint's budget ends it.
    auto* second = static_cast<ZvDbViewport*>(model->AddEntity(std::make_unique<ZvDbViewport>(model)));
    ASSERT_NE(second, nullptr);
    second->SetPaperRect(0.0, 0.0, 50.0, 50.0);
    Probes().clear();
    // With two viewports the paints double at each level: after only three levels the line would
    // be painted 1 + 2 + 4 + 8 = 15 times. The nesting bound alone would allow far too many, so a
    // budget limits the total.
    window->paint.budget = kPaintTestBudget;
    window->PaintDrawing(quiet, kWndPaintModeWindow);
    // More paints than a single chain of viewports gives below the block, so the branches really
    // were followed before the budget ran out.
    EXPECT_GT(PaintsOf(line), static_cast<size_t>(kBlockRefNestingMax));
    EXPECT_LE(static_cast<int64_t>(Probes().size()), kPaintTestBudget);
    // Running out of budget in the middle of the recursion must still unwind every level.
    EXPECT_EQ(window->paint.nesting, 0);
}

TEST_F(VportPaintFixture, AReferenceWhoseDrawingLeadsBackToItselfEndsAtTheNestingBound)
{
    const ScratchFolder folder("zv_vport_self");
    const std::u16string file = folder.File("self.zvd");
    {
        // The scope ends this drawing before its file is loaded below, so the reference is read
        // from disk and not from this object.
        ZvDbDrawing self;
        self.InitNew();
        ASSERT_NE(entAddLine(*self.Blocks().FirstBlock(), {0.0, 0.0}, {5.0, 5.0}), nullptr);
        // The reference names the file the drawing is saved to only afterwards; that is what
        // closes the circle.
        ASSERT_NE(self.Blocks().FirstBlock()->AddXref(file, {1.0, 1.0}, 1.0, 1.0, 0.0), nullptr);
        ASSERT_TRUE(self.Save(nullptr, file, {}, 0));
        self.DetachXrefs();
    }
    ZvDbXref* xref = model->AddXref(file, {0.0, 0.0}, 1.0, 1.0, 0.0);
    ASSERT_NE(xref, nullptr);
    // Loaded explicitly, so that the paint below meets a drawing and not the marker of an unloaded
    // reference.
    ASSERT_TRUE(xref->Record()->Load());
    ASSERT_NE(xref->ExternalDrawing(), nullptr);
    ASSERT_TRUE(window->SetBlock(model, false));
    VportNullCanvas quiet;
    Probes().clear();
    window->PaintDrawing(quiet, kWndPaintModeWindow);
    // One less than in the viewport case: the model has no line of its own here, so only the
    // nested levels paint one.
    EXPECT_EQ(Probes().size(), static_cast<size_t>(kBlockRefNestingMax));
    EXPECT_EQ(window->paint.nesting, 0);
}
