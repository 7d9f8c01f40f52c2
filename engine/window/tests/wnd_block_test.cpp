// Showing a block in a window: the events with their fields, what the window takes from the block
// and its drawing, its own drawing aids while nothing is shown, the extents with the terrain, the
// external-reference timer, the hooks and the refusals.
#include "wnd_block_test_support.h"

#include "engine/database/db_textstyle.h"
#include "engine/window/tests/wnd_window_test_access.h"
#include "engine/window/wnd_features.h"

#include <algorithm>

namespace {

class WndBlock : public WndBlockFixture {};

// The terrain model as the special features will provide it.
class WndBlockTerrain final : public WndTerrainModel {
public:
    uint32_t Validity() const override { return validity; }
    CGeRect Extents() const override { return extents; }

    // Public so that a test can change the validity between two calls on the same window.
    uint32_t validity = kTinModelValidity;
    CGeRect extents{-50.0, -40.0, 0.0, 0.0};
};

// Searches from the end, because a kind may be raised more than once and the final one carries the
// settled values. Returns null when the kind was not seen. The pointer leads into the given
// vector, so it is good only until that vector changes.
const SeenEvent* wndBlockLastOf(const std::vector<SeenEvent>& seen, int32_t kind)
{
    const auto found = std::find_if(seen.rbegin(), seen.rend(), [kind](const SeenEvent& e) { return e.kind == kind; });
    return found == seen.rend() ? nullptr : &*found;
}

TEST_F(WndBlock, ShowingABlockTellsTheHostItsExtentsTheBlockAndTheLayers)
{
    Line(*model, {10, 20}, {110, 70});
    // Listening starts before the block is shown, and the order of events is judged among these
    // four kinds alone.
    for (const int32_t kind : {kEventWndView, kEventViewBlock, kEventExtents, kEventLayers})
        Listen(kind);
    ASSERT_TRUE(wnd->SetBlock(model, false));

    const std::vector<int32_t> kinds = SeenKinds();
    // Only the block and layer events are held to exactly one. Extents events are not counted, so
    // the checks below read the last of them.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kEventViewBlock), 1);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kEventLayers), 1);
    // The window-view events that come are those of the view changing to the block's.
    for (const SeenEvent& seen : Seen()) {
        if (seen.kind == kEventWndView) {
            EXPECT_EQ(seen.payload.window, wnd->Handle());
        }
    }
    const SeenEvent* viewBlock = wndBlockLastOf(Seen(), kEventViewBlock);
    ASSERT_NE(viewBlock, nullptr);
    EXPECT_EQ(viewBlock->payload.window, wnd->Handle());
    EXPECT_EQ(viewBlock->payload.block, model->Handle());
    EXPECT_EQ(viewBlock->payload.drawing, drw.Handle());
    const SeenEvent* extents = wndBlockLastOf(Seen(), kEventExtents);
    ASSERT_NE(extents, nullptr);
    EXPECT_EQ(extents->payload.window, wnd->Handle());
    EXPECT_EQ(extents->payload.block, model->Handle());
    EXPECT_EQ(extents->payload.drawing, drw.Handle());
    // The first four reals are left, bottom, right and top; the remaining two stay zero. The line
    // from (10, 20) to (110, 70) gives exactly these.
    EXPECT_EQ(extents->payload.reals, (std::array<double, kEventValues>{10, 20, 110, 70, 0, 0}));
    wndBlockExpectRect(wnd->View().extents, {10, 20, 110, 70});
    // The extents come before the block is announced, and the layers after it.
    EXPECT_LT(std::find(kinds.begin(), kinds.end(), kEventExtents) - kinds.begin(),
              std::find(kinds.begin(), kinds.end(), kEventViewBlock) - kinds.begin());
    // The layer event must be last of all the kinds listened to, not merely later than the block
    // event.
    EXPECT_EQ(kinds.back(), kEventLayers);
    EXPECT_EQ(Seen().back().payload.drawing, drw.Handle());

    // An empty block shows 0,0-100,100.
    Forget();
    ZvDbBlock* empty = drw.Blocks().AddBlock(u"empty");
    ASSERT_TRUE(wnd->SetBlock(empty, false));
    extents = wndBlockLastOf(Seen(), kEventExtents);
    ASSERT_NE(extents, nullptr);
    EXPECT_EQ(extents->payload.reals, (std::array<double, kEventValues>{0, 0, 100, 100, 0, 0}));
    EXPECT_EQ(extents->payload.block, empty->Handle());

    // No block: the window-view event with the window, nothing about a block.
    Forget();
    ASSERT_TRUE(wnd->SetBlock(nullptr, false));
    // Comparing the whole list proves that block, extents and layer events are absent, since all
    // four kinds are still listened to.
    EXPECT_EQ(SeenKinds(), (std::vector<int32_t>{kEventWndView}));
    EXPECT_EQ(Seen()[0].payload.window, wnd->Handle());
    EXPECT_EQ(wnd->GetDrawing(), nullptr);
}

TEST_F(WndBlock, TheSameBlockAgainRefreshesColoursAndAidsWithoutMovingTheView)
{
    Line(*model, {0, 0}, {200, 100});
    ASSERT_TRUE(wnd->SetBlock(model, false));
    // Zooming well inside the extents makes a refit visible: if showing the block again fitted it
    // anew, the view would no longer equal the one saved here.
    ASSERT_TRUE(wnd->ZoomRect({20, 20, 40, 40}, true));
    const CGeRect before = wnd->View().visible;
    // The settings are changed behind the window's back, so the new colours can reach it only
    // through the second SetBlock.
    drw.settings.backColorModel = 0x123456;
    drw.settings.cursorColorModel = 0x010203;
    drw.settings.foreColorModel = 0x0A0B0C;
    drw.settings.gripFillColor = 0x111111;
    drw.settings.gripBorderColor = 0x222222;
    // This turns the window away from the drawing's aids, so the check of Grid() below shows that
    // SetBlock connects them again.
    wnd->UseOwnAids();
    Listen(kEventViewBlock);

    ASSERT_TRUE(wnd->SetBlock(model, true));
    EXPECT_EQ(wnd->ColorBg(), 0x123456u);
    EXPECT_EQ(wnd->CursorColour(), 0x010203u);
    EXPECT_EQ(wnd->ColorFore(), 0x0A0B0Cu);
    // The grip colours land in the shared window state, not in the window object as the other
    // three colours do.
    EXPECT_EQ(wndState().block.gripColorFill, 0x111111u);
    EXPECT_EQ(wndState().block.gripColorBorder, 0x222222u);
    EXPECT_EQ(&wnd->Grid(), &drw.grid);
    wndBlockExpectRect(wnd->View().visible, before, 0.0);
    EXPECT_TRUE(Seen().empty());
}

TEST_F(WndBlock, TheWindowTakesColoursPageAndPrintParametersByKindOfBlock)
{
    // Each value is different, so a colour taken from the wrong setting or the wrong kind of block
    // fails the comparison.
    drw.settings.backColorModel = 0x000001;
    drw.settings.cursorColorModel = 0x000002;
    drw.settings.foreColorModel = 0x000003;
    drw.settings.backColorPaper = 0x000011;
    drw.settings.cursorColorPaper = 0x000012;
    drw.settings.foreColorPaper = 0x000013;
    drw.settings.paperColor = 0x000014;
    ZvDbBlock* layout = Layout();
    ZvDbBlock* ordinary = drw.Blocks().AddBlock(u"part");
    // A value set on the layout alone, so its print parameters can be told from those of another
    // page.
    layout->Page()->PrintParams().copies = 3;
    struct Case {
        const char* what;
        ZvDbBlock* shown;
        YqColour bg, cursor, fore, paper;
        bool page;
        bool print;
    };
    // An ordinary block takes the model colours and white paper but has neither a page rectangle
    // nor print parameters. Model space has print parameters but no page rectangle, and a layout
    // has both.
    const Case cases[] = {
        {"model space", model, 0x000001, 0x000002, 0x000003, 0xFFFFFF, false, true},
        {"a layout", layout, 0x000011, 0x000012, 0x000013, 0x000014, true, true},
        {"an ordinary block", ordinary, 0x000001, 0x000002, 0x000003, 0xFFFFFF, false, false},
    };
    for (const Case& c : cases) {
        // A fresh window for each case keeps values of the previous block from passing as the
        // current one's; a page rectangle left by the layout would otherwise spoil the ordinary
        // block's case.
        wnd = std::make_unique<ZvWindow>(reinterpret_cast<YqWindowHandle>(uintptr_t{0x100}), nullptr, 0, 0,
                                         kWndBlockTestSize, kWndBlockTestSize, 0);
        ASSERT_TRUE(wnd->SetBlock(c.shown, false)) << c.what;
        EXPECT_EQ(wnd->ColorBg(), c.bg) << c.what;
        EXPECT_EQ(wnd->CursorColour(), c.cursor) << c.what;
        EXPECT_EQ(wnd->ColorFore(), c.fore) << c.what;
        EXPECT_EQ(wnd->PaperColor1(), c.paper) << c.what;
        EXPECT_EQ(wnd->PaperColor2(), c.paper) << c.what;
        EXPECT_EQ(yqRectIsSet(wnd->View().pageRect), c.page) << c.what;
        if (c.page)
            wndBlockExpectRect(wnd->View().pageRect, layout->Page()->GetPaperRect());
        // The flag says whether the parameters were taken at all; the copies are compared only
        // then, since an ordinary block is not asked for its page.
        EXPECT_EQ(wnd->printParams.present, c.print) << c.what;
        if (c.print) {
            EXPECT_EQ(wnd->printParams.params.copies, c.shown->Page()->PrintParams().copies) << c.what;
        }
    }
}

TEST_F(WndBlock, DrawingValuesAreTakenOnlyWhereTheyHold)
{
    ZvDbBlock* layout = Layout();
    ASSERT_TRUE(drw.SetLwMode(0));
    ASSERT_TRUE(drw.SetLwScale(0.5));
    drw.minPixelSize = 0.01;
    drw.maxView = {0.0, 0.0, 200.0, 100.0};
    drw.maxViewOn = true;
    drw.emulatorSpeed = 50.0;
    drw.jumpLineUseBase = true;
    drw.jumpLineBaseX = 3.0;
    drw.jumpLineBaseY = 4.0;
    model->alphaSwitch = true;

    ASSERT_TRUE(wnd->SetBlock(model, false));
    EXPECT_EQ(wnd->LwMode(), 0);
    EXPECT_EQ(wnd->LwScale(), 0.5);
    EXPECT_EQ(wnd->View().minPixelSize, 0.01);
    wndBlockExpectRect(wnd->View().limits, {0, 0, 200, 100}, 0.0);
    // The largest pixel size is the one at which the wider side of the limits fills the window:
    // 200 units across 500 pixels is 0.4.
    EXPECT_DOUBLE_EQ(wnd->View().maxPixelSize, 200.0 / kWndBlockTestSize);
    EXPECT_EQ(wnd->emuSpeed, 50.0);
    EXPECT_TRUE(wnd->travel.base);
    EXPECT_EQ(wnd->travel.basePoint, (CGePoint{3, 4}));
    EXPECT_TRUE(wnd->alphaBlend);

    // Limits serve model space only; a minimum pixel size below 1e-6 is not taken; a layout ends
    // clip-rectangle editing.
    drw.minPixelSize = 1e-7;
    ZvWindowTestAccess::StoreClipRectsEdit(*wnd, true);
    // UpdateFromBlock is called directly because SetBlock refuses a layout while clip-rectangle
    // editing is on, and it is this editing that the call must end.
    wnd->UpdateFromBlock(layout);
    EXPECT_FALSE(yqRectIsSet(wnd->View().limits));
    // Zero stands for no upper bound once the limits are gone.
    EXPECT_EQ(wnd->View().maxPixelSize, 0.0);
    // Still the 0.01 taken with model space: the 1e-7 now in the drawing is passed over and the
    // earlier value kept.
    EXPECT_EQ(wnd->View().minPixelSize, 0.01);
    EXPECT_FALSE(wnd->ClipRectsEdit());
    EXPECT_FALSE(wnd->alphaBlend);

    drw.maxViewOn = false;
    wnd->UpdateFromBlock(nullptr);
    EXPECT_FALSE(yqRectIsSet(wnd->View().limits));
}

TEST_F(WndBlock, TheOwnDrawingAidsServeOnlyWhileNoBlockIsShown)
{
    // Addresses are compared, not values, because the window must hand out the very objects. A
    // copy with equal contents would lose changes made through the accessor.
    const auto own = [this] {
        return &wnd->Grid() == &wnd->OwnGrid() && &wnd->Osnap() == &wnd->OwnOsnap() &&
               &wnd->Ptrack() == &wnd->OwnPtrack() && &wnd->RectSnap() == &wnd->OwnRectSnap();
    };
    EXPECT_TRUE(own());
    // Written through the accessor while no block is shown, so it goes to the window's own grid.
    // The drawing's grid must still have its step of 1 afterwards, and the 7 must be there again
    // when the block is taken away.
    wnd->Grid().stepX = 7.0;
    ASSERT_TRUE(wnd->SetBlock(model, false));
    EXPECT_EQ(&wnd->Grid(), &drw.grid);
    EXPECT_EQ(&wnd->Osnap(), &drw.osnap);
    EXPECT_EQ(&wnd->Ptrack(), &drw.ptrack);
    // Rectangle snapping is the one aid whose member in the drawing goes by another name.
    EXPECT_EQ(&wnd->RectSnap(), &drw.limits);
    EXPECT_EQ(drw.grid.stepX, 1.0);
    ASSERT_TRUE(wnd->SetBlock(nullptr, false));
    EXPECT_TRUE(own());
    EXPECT_EQ(wnd->OwnGrid().stepX, 7.0);
}

TEST_F(WndBlock, TheTerrainJoinsTheExtentsOnlyWhileValidAndSwitchedOn)
{
    WndBlockTerrain terrain;
    wnd->terrain = &terrain;
    Line(*model, {10, 20}, {110, 70});
    struct Case {
        bool on;
        uint32_t validity;
        CGeRect expected;
    };
    // With the terrain joined, the result is the union: left is the smaller of 10 and -50, bottom
    // the smaller of 20 and -40, while right and top stay 110 and 70 because the terrain ends at
    // 0. Losing either the switch or the validity leaves the line's own box.
    const Case cases[] = {
        {true, kTinModelValidity, {-50, -40, 110, 70}},
        {true, 0, {10, 20, 110, 70}},
        {false, kTinModelValidity, {10, 20, 110, 70}},
    };
    Listen(kEventExtents);
    for (const Case& c : cases) {
        wnd->tinInExtents = c.on;
        terrain.validity = c.validity;
        Forget();
        wnd->SetExtents(model->extents, true);
        wndBlockExpectRect(wnd->View().extents, c.expected, 0.0);
        // Each call with notify raises a single event, and it carries the joined extents, not
        // those passed in.
        ASSERT_EQ(Seen().size(), 1u);
        EXPECT_EQ(Seen()[0].payload.reals[0], c.expected.left);
        EXPECT_EQ(Seen()[0].payload.reals[3], c.expected.top);
    }
    // Without notify nothing is raised.
    Forget();
    wnd->SetExtents({1, 2, 3, 4}, false);
    EXPECT_TRUE(Seen().empty());
}

TEST_F(WndBlock, WithTheTerrainShownNewEntitiesChangeTheExtentsOnlyOnceItIsSwitchedOff)
{
    WndBlockTerrain terrain;
    wnd->terrain = &terrain;
    wnd->tinInExtents = true;
    ZvDbBlock* empty = drw.Blocks().AddBlock(u"empty");
    ASSERT_TRUE(wnd->SetBlock(empty, false));
    // Unset extents are stored first, so what RecalcExtents leaves behind is its own result and
    // not a remnant of showing the block.
    wnd->StoreExtents({});
    wnd->RecalcExtents();
    wndBlockExpectRect(wnd->View().extents, terrain.extents, 0.0);

    Line(*model, {10, 20}, {110, 70});
    ASSERT_TRUE(wnd->SetBlock(model, false));
    wndBlockExpectRect(wnd->View().extents, {-50, -40, 110, 70}, 0.0);
    // The line lies outside the present extents. While the terrain is switched on, the
    // recalculation leaves them alone; once it is off they are rebuilt from the block, which takes
    // this line in and drops the terrain's part: left goes from -50 back to 10 and right from 110
    // to 400.
    Line(*model, {300, 300}, {400, 400});
    wnd->RecalcExtents();
    wndBlockExpectRect(wnd->View().extents, {-50, -40, 110, 70}, 0.0);
    wnd->tinInExtents = false;
    wnd->RecalcExtents();
    wndBlockExpectRect(wnd->View().extents, {10, 20, 400, 400}, 0.0);

    // Without terrain an empty block changes nothing; without a block nothing either.
    ASSERT_TRUE(wnd->SetBlock(empty, false));
    // A marker that matches neither the block nor the terrain, so any write by RecalcExtents would
    // show.
    wnd->StoreExtents({1, 1, 2, 2});
    wnd->RecalcExtents();
    wndBlockExpectRect(wnd->View().extents, {1, 1, 2, 2}, 0.0);
    ASSERT_TRUE(wnd->SetBlock(nullptr, false));
    wnd->RecalcExtents();
    wndBlockExpectRect(wnd->View().extents, {1, 1, 2, 2}, 0.0);
}

TEST_F(WndBlock, TheGerberLayersJoinTheExtents)
{
    Line(*model, {10, 20}, {110, 70});
    // The layer count is the switch: the extents below count only while it is above zero, as the
    // end of this test shows by setting it back.
    wnd->gerber->layerCount = 1;
    wnd->gerber->extents = {0, 0, 500, 10};
    ASSERT_TRUE(wnd->SetBlock(model, false));
    wnd->UpdateFromBlock(nullptr);
    // The union of the line's box and the layers: left and bottom 0 and right 500 come from the
    // layers, top 70 from the line.
    wndBlockExpectRect(wnd->View().extents, {0, 0, 500, 70}, 0.0);
    ASSERT_TRUE(wnd->SetBlock(nullptr, false));
    // Clearing removes the earlier union, so the layers alone must supply the rectangle expected
    // next.
    wnd->StoreExtents({});
    wnd->UpdateFromBlock(nullptr);
    wndBlockExpectRect(wnd->View().extents, {0, 0, 500, 10}, 0.0);
    wnd->gerber->layerCount = 0;
    wnd->StoreExtents({});
    wnd->UpdateFromBlock(nullptr);
    EXPECT_FALSE(yqRectIsSet(wnd->View().extents));
}

TEST_F(WndBlock, TheExternalReferenceWatchRunsWhileABlockIsShownAndTheCheckIsOn)
{
    ASSERT_NE(wnd->view, nullptr);
    EXPECT_FALSE(XrefTimerRunning());
    // An unusual period, set before the block is shown, proves that the timer is started with the
    // configured value.
    wndState().block.xrefCheckPeriodMs = 1234;
    ASSERT_TRUE(wnd->SetBlock(model, false));
    EXPECT_TRUE(XrefTimerRunning());
    EXPECT_EQ(platform->lastPeriod, 1234u);
    // Taking the block away stops the timer. It also makes the later SetBlock show model space
    // anew instead of refreshing a block already shown.
    ASSERT_TRUE(wnd->SetBlock(nullptr, false));
    EXPECT_FALSE(XrefTimerRunning());
    wndState().block.xrefCheck = false;
    ASSERT_TRUE(wnd->SetBlock(model, false));
    EXPECT_FALSE(XrefTimerRunning());
}

TEST_F(WndBlock, ClipRectangleEditingAndTheEmulatorRefuseAnotherBlock)
{
    ZvDbBlock* layout = Layout();
    struct Case {
        const char* what;
        bool clip;
        bool emulator;
        ZvDbBlock* asked;
        bool result;
        bool clipAfter;
    };
    // The two modes differ when no block is asked for: clip-rectangle editing gives way and ends,
    // while the emulator refuses that as well as another block.
    const Case cases[] = {
        {"clip editing, a layout", true, false, layout, false, true},
        {"clip editing, no block", true, false, nullptr, true, false},
        {"emulator, a layout", false, true, layout, false, false},
        {"emulator, no block", false, true, nullptr, false, false},
    };
    for (const Case& c : cases) {
        // Both modes are cleared before model space is shown, because one left on by the previous
        // case could make that preparing call be refused.
        wnd->SetEmulatorMode(false);
        ZvWindowTestAccess::StoreClipRectsEdit(*wnd, false);
        ASSERT_TRUE(wnd->SetBlock(model, false)) << c.what;
        // The modes are set only now that model space is shown, so that they act on the call under
        // test alone.
        ZvWindowTestAccess::StoreClipRectsEdit(*wnd, c.clip);
        wnd->SetEmulatorMode(c.emulator);
        EXPECT_EQ(wnd->SetBlock(c.asked, false), c.result) << c.what;
        // A refusal has to leave the former block in place, not an empty window.
        EXPECT_EQ(wnd->Block(), c.result ? c.asked : model) << c.what;
        EXPECT_EQ(wnd->ClipRectsEdit(), c.clipAfter) << c.what;
    }
}

struct WndBlockHookLog {
    std::vector<bool> propRefreshes;
    int tabRebuilds = 0;
    int navigatorRefreshes = 0;
    int measured = 0;
};

// The hooks are plain functions without captures, so they reach the log through this accessor. The
// log lives on between tests, and the test resets it before use.
WndBlockHookLog& wndBlockHookLog()
{
    static WndBlockHookLog log;
    return log;
}

TEST_F(WndBlock, ThePropertyWindowTabsNavigatorAndMeasureFollowTheBlockShown)
{
    wndBlockHookLog() = {};
    WndHooks& hooks = wndHooks();
    hooks.refreshPropWindow = [](ZvWindow&, bool shown) { wndBlockHookLog().propRefreshes.push_back(shown); };
    hooks.rebuildLayoutTabs = [](ZvWindow&) { ++wndBlockHookLog().tabRebuilds; };
    hooks.refreshNavigator = [](ZvWindow&) { ++wndBlockHookLog().navigatorRefreshes; };
    dbState().measureTtfStyle = [](ZvDbTextStyle&) { ++wndBlockHookLog().measured; };
    // The styles are counted from the table because a new drawing may bring its own; showing the
    // block must measure each one once.
    int32_t styles = 0;
    for (const ZvDbTableRecord* r = drw.TextStyles().FirstRecord(); r; r = r->NextRecord())
        ++styles;

    ASSERT_TRUE(wnd->SetBlock(model, false));
    EXPECT_EQ(wndBlockHookLog().propRefreshes, (std::vector<bool>{true}));
    // No tabs are rebuilt when SetBlock is given false, and no navigator is refreshed because the
    // window has none yet.
    EXPECT_EQ(wndBlockHookLog().tabRebuilds, 0);
    EXPECT_EQ(wndBlockHookLog().navigatorRefreshes, 0);
    EXPECT_EQ(wndBlockHookLog().measured, styles);

    // From here the window has a navigator, so showing another block must refresh it.
    wnd->navigator = std::make_unique<ZvNavigator>();
    ASSERT_TRUE(wnd->SetBlock(Layout(), true));
    EXPECT_EQ(wndBlockHookLog().tabRebuilds, 1);
    EXPECT_EQ(wndBlockHookLog().navigatorRefreshes, 1);

    // The same block again only refreshes the window.
    ASSERT_TRUE(wnd->SetBlock(wnd->Block(), true));
    EXPECT_EQ(wndBlockHookLog().tabRebuilds, 1);
    // The property window is refreshed even for the same block, so its count rises by one while
    // the tabs stay at one rebuild.
    EXPECT_EQ(wndBlockHookLog().propRefreshes.size(), 2u);

    ASSERT_TRUE(wnd->SetBlock(nullptr, true));
    // The hook's second argument tells whether a block is shown, so it turns false here. The tabs
    // are rebuilt once more, but the navigator is left alone without a block.
    EXPECT_EQ(wndBlockHookLog().propRefreshes.back(), false);
    EXPECT_EQ(wndBlockHookLog().tabRebuilds, 2);
    EXPECT_EQ(wndBlockHookLog().navigatorRefreshes, 1);
}

// A paint that lent the view puts the block's stored view back only into the block it kept, and
// only while the window still shows it: a block left meanwhile keeps the view it was left with.
TEST_F(WndBlock, AKeptBlockViewGoesBackOnlyIntoTheSameBlockStillShown)
{
    const CGeRect kept{1, 2, 3, 4};
    const CGeRect later{5, 6, 7, 8};
    ZvDbBlock* const layout = Layout();
    struct Case {
        const char* what;
        // The block shown between keeping and putting back; it decides whether the kept view may
        // still be written.
        ZvDbBlock* shownAtPut;
        CGeRect modelViewAfter;
    };
    const Case cases[] = {{"still shown", model, kept}, {"another block shown", layout, later},
                          {"no block shown", nullptr, later}};
    for (const Case& c : cases) {
        ASSERT_TRUE(wnd->SetBlock(model, false)) << c.what;
        // Set after model space is shown, so the value kept is known whatever showing the block
        // did to its view.
        model->view = kept;
        const ZvWindow::KeptBlockView keptView = wnd->KeepBlockView();
        EXPECT_EQ(keptView.block, model) << c.what;
        ASSERT_TRUE(wnd->SetBlock(c.shownAtPut, false)) << c.what;
        // Overwriting the view before the put makes the outcome plain: the kept rectangle can
        // reappear only if PutBlockView wrote it, and this one stays if it held back.
        model->view = later;
        wnd->PutBlockView(keptView);
        wndBlockExpectRect(model->view, c.modelViewAfter);
    }
    ASSERT_TRUE(wnd->SetBlock(nullptr, false));
    // Here the kept block and the shown block are both null and so compare equal; putting the view
    // back must still do nothing.
    const ZvWindow::KeptBlockView none = wnd->KeepBlockView();
    EXPECT_EQ(none.block, nullptr);
    wnd->PutBlockView(none);
    EXPECT_EQ(wnd->Block(), nullptr);
}

} // namespace
