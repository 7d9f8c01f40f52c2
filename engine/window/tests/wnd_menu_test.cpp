// The drawing window's context menu: the menu model, the cases in order, each grip builder at each
// grip of a line, an arc, points, polylines of every fit kind and road plans (the aperture's
// bounds included), the targets left in the drawing and cleared by Esc, the selection items, the
// recent commands, the menu command slot and the right-button press that shows the menu.
#include "engine/annotations/ann_actvport.h"
#include "engine/annotations/ann_crect.h"
#include "engine/annotations/ann_register.h"
#include "engine/annotations/ann_rplan.h"
#include "engine/annotations/ann_vport.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_marker.h"
#include "engine/database/db_needle_hooks.h"
#include "engine/database/db_selection.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_point.h"
#include "engine/entities/ent_shape.h"
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/tests/wnd_menu_test_support.h"
#include "engine/window/tests/wnd_propwnd_standin.h"
#include "engine/window/tests/wnd_window_test_access.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_menu.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace {

using MenuIds = std::vector<int32_t>;

// Most cases compare a menu as a flat list of command identifiers with 0 for each separator, which
// is what Build returns. Texts and flags are lost that way, so a case that checks a greyed or
// checked item makes its own WndMenu and looks the item up there.
class WindowMenu : public WndMenuFixture {
protected:
    double Aperture() const { return window->GripAperture(); }
    // Each call starts with a fresh menu, but the build's side effects on the window and drawing
    // remain. The Targets() checks that follow a Build depend on that.
    MenuIds Build(const CGePoint& at)
    {
        WndMenu menu;
        window->BuildContextMenu(at, menu, window->view);
        return menu.Ids();
    }
    // SelectEnt adds to the selection, so the old selection has to go first; otherwise entities
    // from an earlier step would turn the menu into one for several objects.
    void SelectOnly(ZvDbEntity& entity)
    {
        model->Unselect();
        model->SelectEnt(entity, true);
    }
    // A reference to the drawing's live targets, not a snapshot: its values change with the next
    // build that hits a grip.
    const ZvMenuTargets& Targets() const { return drw.menuTargets; }
};

// The general menu of a model space with no history, no limits and selection on.
const MenuIds kMenuGeneral{CAD_CMD_ZOOM_EXT, CAD_CMD_ZOOM_WIN, CAD_CMD_ZOOM_PREV, 0, CAD_CMD_OSNAP, CAD_CMD_PTRACK,
                           CAD_CMD_GRID, 0, CAD_CMD_EDITMODE_OFF};
// The part shared by the selection menus. It stops after Join because the next item varies: one
// line alone gets Offset before Align, while two lines or a point go straight to Align.
const MenuIds kMenuSelection{CAD_CMD_RESET, 0, CAD_CMD_COPY, CAD_CMD_CBCOPY, CAD_CMD_MOVE, CAD_CMD_ROTATE,
                             CAD_CMD_SCALE, CAD_CMD_MIRROR, CAD_CMD_EXPLODE, CAD_CMD_SPLIT, CAD_CMD_JOIN};

// Joins the lists as they stand and puts no separator between them, so each part has to bring its
// own 0 where a group begins or ends.
MenuIds MenuJoin(std::initializer_list<MenuIds> parts)
{
    MenuIds all;
    for (const MenuIds& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

TEST_F(WndMenuFixture, ItemsShowTheirLanguageTextsOrTheirKeysAndTheSeamAnswersTheChoiceWithTheWindowBusy)
{
    WndMenu menu;
    menu.Add(403, u"LMI_ZOOMEXT");
    menu.Separator();
    menu.Add(7, u"NO_SUCH_MENU_KEY", kMfGrayed);
    // The separator bit is passed on purpose together with the checked bit. Add has to drop it and
    // keep the rest, so command 8 stays an item that can be chosen.
    menu.Add(8, u"LMI_ZOOMWIN", kMfChecked | kMfSeparator);
    // The separator counts as an entry, which is why the greyed item sits at index 2 and the
    // checked one at index 3.
    ASSERT_EQ(menu.Count(), 4u);
    EXPECT_EQ(menu.Items()[0].text, yqLangText(u"LMI_ZOOMEXT"));
    EXPECT_EQ(menu.Items()[2].text, u"NO_SUCH_MENU_KEY") << "a missing key shows itself";
    EXPECT_EQ(menu.Items()[2].flags, kMfGrayed);
    EXPECT_EQ(menu.Items()[3].flags, kMfChecked) << "an item never becomes a separator by its flags";
    EXPECT_EQ(menu.Ids(), (MenuIds{403, 0, 7, 8}));
    EXPECT_EQ(menu.Keys()[1], u"");

    // While the menu is up the window is busy and holds its drawing.
    struct BusyWitness final : IYqAnswers {
        CBaseWnd* window = nullptr;
        const ZvDbDrawing* drawing = nullptr;
        // Starts at -1, a value that matches neither the busy count of 1 expected below nor an
        // idle 0, so a menu that was never asked for can't pass the check.
        int32_t busy = -1;
        bool held = false;
        int32_t AskMessageBox(YqWindowRef, std::u16string_view, std::u16string_view, uint32_t) override { return kIdOk; }
        int32_t AskPopupMenu(YqWindowRef, std::span<const YqMenuItem>, int32_t, int32_t) override
        {
            // Busy state and hold are sampled inside the call because they exist only while the
            // menu is up; once Track has returned, both are back to rest.
            busy = window->Busy();
            held = drawing->HeldByWindows();
            return 7;
        }
        std::optional<intptr_t> AskDialog(std::u16string_view, void*, intptr_t cancel) override { return cancel; }
    } witness;
    witness.window = window.get();
    witness.drawing = &drw;
    {
        // Inside these braces the witness answers instead of the fixture's answers object. That is
        // why the menu tracked here is missing from the three questions counted further down.
        const YqAnswersScope witnessScope(witness);
        EXPECT_EQ(menu.Track(*window, {5, 6}), 7);
    }
    EXPECT_EQ(witness.busy, 1);
    EXPECT_TRUE(witness.held);
    EXPECT_EQ(window->Busy(), 0);
    EXPECT_FALSE(drw.HeldByWindows()) << "the hold ends with the menu";

    // Queued replies are used up in order: the first Track gets 7, the second the failure code,
    // and the third finds nothing queued and counts as dismissed. Failure and dismissal both come
    // back as 0, the value that names no command.
    answers.ExpectPopupMenu(7);
    answers.ExpectPopupMenu(kYqMenuFailed);
    EXPECT_EQ(menu.Track(*window, {5, 6}), 7);
    EXPECT_EQ(menu.Track(*window, {5, 6}), 0) << "a menu that could not be made chooses nothing";
    EXPECT_EQ(menu.Track(*window, {5, 6}), 0) << "dismissed";
    ASSERT_EQ(answers.Questions().size(), 3u);
    EXPECT_EQ(WndMenu().Track(*window, {0, 0}), 0);
    EXPECT_EQ(answers.Questions().size(), 3u) << "an empty menu is not shown";
}

// Starts from the plain menu and then switches on every condition that adds or changes an item at
// once, so the full list also fixes the order of the groups.
TEST_F(WindowMenu, TheGeneralMenuWithItsGreyedAndConditionalItems)
{
    EXPECT_EQ(Build({50, 50}), kMenuGeneral);
    WndMenu menu;
    window->BuildContextMenu({50, 50}, menu, window->view);
    // The greyed state needs its own check, since the identifier list is the same whether or not
    // there is a previous view.
    EXPECT_EQ(menu.Find(CAD_CMD_ZOOM_PREV)->flags, kMfGrayed) << "no previous view";

    // A previous view, limits, selection off and recent commands.
    window->PushZoomHistory(0);
    const CGeRect limits{0, 0, 50, 40};
    window->SetLimits(&limits);
    window->SetSelectEnabled(false);
    // The third argument is the key of the menu text. CMD_ZOOM has a language text and shows it;
    // NO_PROMPT_KEY has none and shows itself.
    window->AddOneShotCommand(30101, u"FIRST", u"CMD_ZOOM");
    window->AddOneShotCommand(30102, u"SECOND", u"NO_PROMPT_KEY");
    // A gap, an identifier of no command and one beyond the five slots.
    CBaseWndTestAccess::StoreRecentCommands(*window, {30101, 0, 30102, 4242, 0, 30101});
    WndMenu full;
    EXPECT_TRUE(window->BuildContextMenu({50, 50}, full, window->view));
    EXPECT_EQ(full.Ids(), (MenuIds{30101, 30102, 0, CAD_CMD_ZOOM_EXT, CAD_CMD_ZOOM_WIN, CAD_CMD_ZOOM_PREV,
                                   CAD_CMD_ZOOM_LIM, 0, CAD_CMD_OSNAP, CAD_CMD_PTRACK, CAD_CMD_GRID, 0,
                                   CAD_CMD_EDITMODE_ON}));
    EXPECT_EQ(full.Items()[0].text, yqLangText(u"CMD_ZOOM"));
    EXPECT_EQ(full.Items()[1].text, u"NO_PROMPT_KEY");
    EXPECT_EQ(full.Find(CAD_CMD_ZOOM_PREV)->flags, 0u);

    // No block: the general menu.
    window->SetBlock(nullptr, false);
    CBaseWndTestAccess::StoreRecentCommands(*window, {});
    window->SetSelectEnabled(true);
    EXPECT_EQ(Build({50, 50}), (MenuIds{CAD_CMD_ZOOM_EXT, CAD_CMD_ZOOM_WIN, CAD_CMD_ZOOM_PREV, CAD_CMD_ZOOM_LIM, 0,
                                        CAD_CMD_OSNAP, CAD_CMD_PTRACK, CAD_CMD_GRID, 0, CAD_CMD_EDITMODE_OFF}));
}

// The conditions are piled up from the weakest to the strongest and mostly left in force, so each
// new menu proves that its case wins over those before it. The point {60, 60} stays the same
// throughout and lies away from the line's grips, which keeps the grip builders out of the way.
TEST_F(WindowMenu, TheCasesComeInOrderMagnifierClipRectanglesMarkersSelection)
{
    ZvDbLine* line = entAddLine(*model, {10, 10}, {30, 10});
    SelectOnly(*line);
    EXPECT_EQ(Build({60, 60}), MenuJoin({kMenuSelection, {CAD_CMD_OFFSET, CAD_CMD_ALIGN, 0, CAD_CMD_ERASE,
                                                          CAD_CMD_CREBLOCK, CAD_CMD_SHAPE}}));

    // A hot marker comes before the selection.
    ZvMarker marker(model, line, 1.0);
    window->curMarker = &marker;
    EXPECT_EQ(Build({60, 60}), (MenuIds{32203, 0, 32202}));

    // Clip-rectangle edit mode before the marker: none selected, then one, then two.
    ZvWindowTestAccess::StoreClipRectsEdit(*window, true);
    // Drops the line, so the first menu of this mode is the one with nothing selected.
    model->Unselect();
    EXPECT_EQ(Build({60, 60}), (MenuIds{CAD_CMD_CLIPRECTS, 0, 32207, 0, CAD_CMD_ZOOM_EXT, CAD_CMD_ZOOM_WIN,
                                        CAD_CMD_ZOOM_PREV}));
    ZvDbClipRect* first = annAddClipRect(*model, {50, 50}, 10, 10, 0);
    ZvDbClipRect* second = annAddClipRect(*model, {80, 50}, 10, 10, 0);
    ASSERT_TRUE(first && second);
    model->SelectEnt(*first, true);
    EXPECT_EQ(Build({60, 60}), (MenuIds{32205, 32206, 0, 32204, CAD_CMD_MOVE, CAD_CMD_ROTATE, 0, CAD_CMD_ZOOM_EXT,
                                        CAD_CMD_ZOOM_WIN, CAD_CMD_ZOOM_PREV}));
    // This adds to the first rectangle. With two selected, 32205 and 32206 disappear together with
    // their separator, while delete-free items such as Move and Rotate stay.
    model->SelectEnt(*second, true);
    EXPECT_EQ(Build({60, 60}), (MenuIds{32204, CAD_CMD_MOVE, CAD_CMD_ROTATE, 0, CAD_CMD_ZOOM_EXT, CAD_CMD_ZOOM_WIN,
                                        CAD_CMD_ZOOM_PREV}));

    // The magnifier under the mouse comes before everything but the needles, the current zoom
    // checked.
    window->SetMagnifier(true, 100, 100, 2, 0);
    // The magnifier is tested against the stored mouse position in pixels, not against the drawing
    // point given to the build. Ten pixels in from the far corner of the view is over it; {5, 5}
    // below is not.
    CBaseWndTestAccess::StoreMousePos(*window, {static_cast<int32_t>(window->View().viewWidth) - 10,
                                                static_cast<int32_t>(window->View().viewHeight) - 10});
    WndMenu magnifier;
    window->BuildContextMenu({60, 60}, magnifier, window->view);
    EXPECT_EQ(magnifier.Ids(), (MenuIds{CAD_CMD_MAGPRM, 0, CAD_CMD_MAGZOOM4, CAD_CMD_MAGZOOM6, CAD_CMD_MAGZOOM8,
                                        CAD_CMD_MAGZOOM10, CAD_CMD_MAGZOOM12, CAD_CMD_MAGZOOM14, 0, CAD_CMD_MAGOFF}));
    EXPECT_EQ(magnifier.Find(CAD_CMD_MAGZOOM8)->flags, kMfChecked);
    EXPECT_EQ(magnifier.Find(CAD_CMD_MAGZOOM4)->flags, 0u);
    // Outside the magnifier the clip rectangles again.
    CBaseWndTestAccess::StoreMousePos(*window, {5, 5});
    EXPECT_EQ(Build({60, 60}).front(), 32204);
    // The marker is a local of this test while the window belongs to the fixture, so the pointer
    // has to be cleared before the marker goes out of scope.
    window->curMarker = nullptr;
}

TEST_F(WindowMenu, NeedleModeWithAPlanThatHoldsPositionsGivesTheNeedleItems)
{
    // Static so that the lambdas below can read it without a capture. A static also outlives the
    // test, which is why it is set back to false at the end.
    static bool planHasNeedles = false;
    DbNeedleHooks hooks;
    hooks.hasPlan = [](const ZvDbDrawing&) { return true; };
    hooks.readPlan = [](const ZvDbDrawing&, DbNeedlePlan& plan) {
        plan.bars.resize(1);
        // The plan has one bar in either case. A bar with no needles counts as a plan without
        // positions, and only the two needles bring up the needle menu.
        if (planHasNeedles)
            plan.bars[0].needles.resize(2);
        return true;
    };
    // The call installs the new hooks and returns the old ones. They are kept for the restore at
    // the end, so that later tests don't read this made-up plan.
    const DbNeedleHooks before = dbSetNeedleHooks(hooks);
    ZvDbLine* line = entAddLine(*model, {10, 10}, {30, 10});
    SelectOnly(*line);
    window->needle.mode = true;
    // A plan without positions: the selection items, the needle item first and checked.
    WndMenu menu;
    window->BuildContextMenu({60, 60}, menu, window->view);
    EXPECT_EQ(menu.Ids().front(), CAD_CMD_NDL);
    EXPECT_EQ(menu.Items().front().flags, kMfChecked);
    EXPECT_EQ(menu.Ids()[1], 0);
    planHasNeedles = true;
    // The line is still selected, yet its items are gone: needle mode with positions replaces the
    // selection menu completely.
    EXPECT_EQ(Build({60, 60}), (MenuIds{32211, 0, 32210}));
    window->needle.mode = false;
    // The plan still has its positions, but with the mode off the selection menu returns. Its
    // first item stays because a plan exists; only the check mark follows the mode.
    WndMenu off;
    window->BuildContextMenu({60, 60}, off, window->view);
    EXPECT_EQ(off.Items().front().flags, 0u) << "not checked outside needle mode";
    planHasNeedles = false;
    dbSetNeedleHooks(before);
}

TEST_F(WindowMenu, TheLineBuilderAtEachGripWithTheApertureBoundsIncluded)
{
    ZvDbLine* line = entAddLine(*model, {10, 10}, {30, 20});
    SelectOnly(*line);
    ASSERT_EQ(window->View().pixelSize, 0.25);
    const double h = Aperture();
    // The case table is built on these exact values, so the test stops here if the fixture's scale
    // changes. The aperture reaches 1.0 drawing unit each way from a grip, four times the pixel
    // size of 0.25.
    ASSERT_EQ(h, 1.0);
    // Both ends share one menu. The middle grip lacks 32151 and the last group, so a wrong grip
    // number would show in the items as well.
    const MenuIds atEnd{32152, 32151, 0, 32153, 32154, 32155, 0, 32156, 32157};
    const MenuIds atMiddle{32152, 0, 32153, 32154, 32155};
    struct Case {
        CGePoint at;
        int32_t grip; // -1: no grip
    };
    // The aperture is a square, not a circle: {11, 9} is about 1.41 from the grip at {10, 10} and
    // still hits, since neither coordinate is off by more than 1. At {31.01, 20} a single
    // coordinate is 0.01 too far and the grip is missed.
    const Case cases[] = {
        {{10, 10}, 0},
        {{10 + h, 10 - h}, 0}, // on the corner of the aperture
        {{20, 15}, 1},
        {{20 - h, 15 + h}, 1},
        {{30, 20}, 2},
        {{30 + h * 1.01, 20}, -1},
        {{20, 15 + h * 1.01}, -1},
    };
    for (const Case& c : cases) {
        // A builder that misses leaves the targets alone, so without this the cases that hit no
        // grip would still see the line from the case before.
        drw.menuTargets.Clear();
        WndMenu menu;
        EXPECT_EQ(window->MenuLineGrips(c.at, menu, *line), c.grip >= 0) << c.at.x << "," << c.at.y;
        if (c.grip < 0) {
            EXPECT_TRUE(menu.Empty());
            EXPECT_EQ(Targets().entity, 0u);
            continue;
        }
        EXPECT_EQ(menu.Ids(), c.grip == 1 ? atMiddle : atEnd) << c.at.x << "," << c.at.y;
        EXPECT_EQ(Targets().entity, line->id);
        EXPECT_EQ(Targets().grip, c.grip);
        // Runs the same point through the whole build, which must stop at the grip menu and not
        // append the selection items, although the line is selected.
        EXPECT_EQ(Build(c.at), menu.Ids()) << "the context menu is the builder's alone";
    }
    // Off every grip the selection items follow.
    EXPECT_EQ(Build({60, 60}).front(), CAD_CMD_RESET);
}

TEST_F(WindowMenu, TheArcBuilderAtEachGrip)
{
    ZvDbArc* arc = entAddArc(*model, {50, 50}, 20, 0, std::numbers::pi / 2);
    SelectOnly(*arc);
    const double middle = std::numbers::pi / 4;
    struct Case {
        CGePoint at;
        int32_t grip;
        MenuIds ids;
    };
    // For this quarter circle of radius 20 around {50, 50} the grips are the start {70, 50}, the
    // middle at about {64.14, 64.14} and the end {50, 70}. The ends share a menu and the middle
    // differs only in its last item. For the centre the grip stays at the -1 that Clear leaves.
    const Case cases[] = {
        {{70, 50}, 0, {32160, 32161, 0, 32162}},
        {{50 + 20 * std::cos(middle), 50 + 20 * std::sin(middle)}, 1, {32160, 32161, 0, 32163}},
        {{50, 70}, 2, {32160, 32161, 0, 32162}},
        {{50, 50}, -1, {}}, // the centre is no grip of this menu
    };
    for (const Case& c : cases) {
        drw.menuTargets.Clear();
        WndMenu menu;
        EXPECT_EQ(window->MenuArcGrips(c.at, menu, *arc), c.grip >= 0);
        EXPECT_EQ(menu.Ids(), c.ids);
        EXPECT_EQ(Targets().grip, c.grip);
    }
}

TEST_F(WindowMenu, PointsOfferBlockPlacementAtTheirGrips)
{
    ZvDbPoint* a = entAddPoint(*model, {10, 10});
    ZvDbPoint* b = entAddPoint(*model, {40, 40});
    SelectOnly(*a);
    // With braces this is a list holding the single command 32170, not a vector of that length.
    EXPECT_EQ(Build({10, 10}), MenuIds{32170});
    EXPECT_EQ(Targets().entity, a->id);
    EXPECT_EQ(Targets().grip, 0);
    EXPECT_EQ(Build({40, 40}).front(), CAD_CMD_RESET) << "an unselected point has no grip";
    model->SelectEnt(*b, true);
    EXPECT_EQ(Build({40, 40}), MenuIds{32170}) << "several points: any of their grips";
    EXPECT_EQ(Targets().entity, b->id);
    // A line among the points: the selection items.
    ZvDbLine* line = entAddLine(*model, {0, 0}, {5, 0});
    model->SelectEnt(*line, true);
    EXPECT_EQ(Build({40, 40}).front(), CAD_CMD_RESET);
}

// Each case builds its own polyline and asks for the menu at one vertex. The items before the tail
// depend on the fit kind, those after it on whether the polyline is closed and which vertex was
// hit.
TEST_F(WindowMenu, PolylineVerticesByFitKindClosedOrOpenAndVertex)
{
    // A square of four vertices; vertex 1 holds the fix value 0 (fixed) or 1.
    struct Case {
        int32_t fit;
        bool closed;
        int32_t vertex;
        double value;
        MenuIds ids;
    };
    const MenuIds tail{32126, 32122, 32123, 0, 32137};
    // Has no leading 0, because 32124 continues the group that 32137 opens at the end of the tail.
    // The reverse list below starts with its own separator.
    const MenuIds openEnd{32124, 0, 32136};
    const MenuIds reverse{0, 32129};
    // Patterns to keep: 32127 is missing at the two ends of an open bulge polyline but present at
    // vertex 0 of a closed one. Closed polylines add 32135, and 32125 as well unless the vertex is
    // 0. For the LinQuad kind a value of 1 gives 32131 and a value of 0 gives 32132. Quad, cubic,
    // Bezier and spline have no items ahead of the tail.
    const Case cases[] = {
        {kPlineFitBulge, false, 0, 0.0, MenuJoin({{32128, 0}, tail, openEnd, reverse})},
        {kPlineFitBulge, false, 1, 0.0, MenuJoin({{32128, 32127, 0}, tail, reverse})},
        {kPlineFitBulge, false, 3, 0.0, MenuJoin({{32128, 0}, tail, openEnd, reverse})},
        {kPlineFitBulge, true, 0, 0.0, MenuJoin({{32128, 32127, 0}, tail, {0, 32135}, reverse})},
        {kPlineFitBulge, true, 2, 0.0, MenuJoin({{32128, 32127, 0}, tail, {0, 32135, 32125}, reverse})},
        {kPlineFitRound, false, 1, 0.0, MenuJoin({{32133, 32134, 0}, tail, reverse})},
        {kPlineFitRound, true, 0, 0.0, MenuJoin({{32133, 32134, 0}, tail, {0, 32135}, reverse})},
        {kPlineFitLinQuad, true, 1, 1.0, MenuJoin({{32131, 0}, tail, {0, 32135, 32125}, reverse})},
        {kPlineFitLinQuad, true, 1, 0.0, MenuJoin({{32132, 0}, tail, {0, 32135, 32125}, reverse})},
        {kPlineFitQuad, false, 1, 0.0, MenuJoin({tail, reverse})},
        {kPlineFitCubic, true, 0, 0.0, MenuJoin({tail, {0, 32135}, reverse})},
        {kPlineFitBezier, false, 3, 0.0, MenuJoin({tail, openEnd, reverse})},
        {kPlineFitSpline, true, 3, 0.0, MenuJoin({tail, {0, 32135, 32125}, reverse})},
    };
    const CGePoint corners[] = {{10, 10}, {40, 10}, {40, 40}, {10, 40}};
    for (const Case& c : cases) {
        ZvDbPolyline* pline = entAddPolyline(*model, c.fit, c.closed, nullptr);
        ASSERT_NE(pline, nullptr);
        for (const CGePoint& p : corners)
            pline->AddVertex(p, 0.0, 0.0, 0.0);
        // Set in every case, though only the LinQuad rows hit vertex 1 with a differing value. It
        // is written before Update and before the menu is built.
        pline->Vertex(1)->value = c.value;
        pline->Update();
        SelectOnly(*pline);
        const CGePoint at = corners[c.vertex];
        // The corner of the aperture again, so each row also checks that the bounds belong to the
        // grip.
        const CGePoint edge{at.x + Aperture(), at.y - Aperture()};
        EXPECT_EQ(Build(edge), c.ids) << "fit " << c.fit << (c.closed ? " closed" : " open") << " vertex "
                                      << c.vertex;
        // Polylines record their hit in fields of their own. The entity field, which lines, arcs
        // and points use, must stay 0.
        EXPECT_EQ(Targets().pline, pline->id);
        EXPECT_EQ(Targets().plineVertex, c.vertex);
        EXPECT_EQ(Targets().entity, 0u);
        // All rows use the same four corners, so the finished polyline is removed before the next
        // one is laid over it.
        pline->SetDeleted(true);
    }
}

TEST_F(WindowMenu, APolylineOfTwoVerticesKeepsThemAndAPropertyWindowAddsTheCurrentVertex)
{
    ZvDbPolyline* pline = entAddPolyline(*model, kPlineFitBulge, false, nullptr);
    pline->AddVertex({10, 10}, 0.0, 0.0, 0.0);
    pline->AddVertex({40, 10}, 0.0, 0.0, 0.0);
    pline->Update();
    SelectOnly(*pline);
    // The menu of an open end as in the table above, but without 32126: with only two vertices
    // left that item is not offered.
    EXPECT_EQ(Build({40, 10}), (MenuIds{32128, 0, 32122, 32123, 0, 32137, 32124, 0, 32136, 0, 32129}));
    {
        const WndPropWndStandIn props;
        window->propWnd = props.Handle();
        EXPECT_EQ(Build({40, 10}).front(), 32121);
        EXPECT_EQ(Build({40, 10})[1], 0);
    }
    EXPECT_EQ(Build({40, 10}).front(), 32128) << "a property window gone takes its item with it";
    window->propWnd = 0;
    EXPECT_EQ(Build({25, 10}).front(), CAD_CMD_RESET) << "between the vertices: the selection items";
}

TEST_F(WindowMenu, RoadPlanVerticesAndStraights)
{
    ZvDbRPlan* plan = annAddRPlan(*model);
    ASSERT_NE(plan, nullptr);
    plan->AddVertex({10, 10}, 0, 0, 0);
    plan->AddVertex({50, 10}, 0, 0, 0);
    plan->AddVertex({50, 60}, 0, 0, 0);
    plan->Update();
    SelectOnly(*plan);
    // A middle vertex gets the short menu. The last vertex below gains 32142, and an open property
    // window adds 32141 to the first group.
    EXPECT_EQ(Build({50, 10}), (MenuIds{32146, 0, 32144}));
    EXPECT_EQ(Targets().rplan, plan->id);
    EXPECT_EQ(Targets().rplanVertex, 1);
    EXPECT_FALSE(Targets().hasSegmentPoint);
    EXPECT_EQ(Build({50, 60}), (MenuIds{32146, 0, 32142, 32144})) << "the last vertex continues";
    {
        const WndPropWndStandIn props;
        window->propWnd = props.Handle();
        EXPECT_EQ(Build({10, 10}), (MenuIds{32146, 32141, 0, 32144}));
    }
    window->propWnd = 0;
    // The point is 0.5 above the straight from {10, 10} to {50, 10} and far from both vertices, so
    // the straight is hit and not a vertex.
    EXPECT_EQ(Build({30, 10.5}), MenuIds{32143}) << "on the first straight";
    // A straight is named by the vertex it starts from, so 0 means the one from vertex 0 to vertex
    // 1. The vertex number alone can't tell the two kinds of hit apart; hasSegmentPoint does.
    EXPECT_EQ(Targets().rplanVertex, 0);
    EXPECT_TRUE(Targets().hasSegmentPoint);
    EXPECT_EQ(Targets().segmentPoint.x, 30);
    EXPECT_EQ(Build({30, 40}).front(), CAD_CMD_RESET);
}

TEST_F(WindowMenu, TheTargetsStayAfterTheMenuAndEscClearsThem)
{
    ZvDbLine* line = entAddLine(*model, {10, 10}, {30, 10});
    SelectOnly(*line);
    // Only the side effect matters here: the end at {30, 10} is grip 2 of the line.
    Build({30, 10});
    EXPECT_EQ(Targets().entity, line->id);
    EXPECT_EQ(Targets().grip, 2);
    Build({60, 60});
    EXPECT_EQ(Targets().entity, line->id) << "a menu that hits no grip leaves them";
    window->Cancel(true);
    EXPECT_EQ(Targets().entity, 0u);
    // Grip 0 is a real grip, the first one, so the cleared state is -1, while 0 stands for no
    // entity.
    EXPECT_EQ(Targets().grip, -1);
}

TEST_F(WindowMenu, TheSelectionItemsByWhatIsSelected)
{
    const MenuIds head = MenuJoin({kMenuSelection});
    ZvDbLine* a = entAddLine(*model, {10, 10}, {30, 10});
    ZvDbLine* b = entAddLine(*model, {10, 20}, {30, 20});
    // Despite its name this is a point. It serves as the selection that is no curve, and so the
    // Shape item is missing from its menu.
    ZvDbPoint* text = entAddPoint(*model, {50, 50});
    ASSERT_NE(text, nullptr);
    SelectOnly(*a);
    model->SelectEnt(*b, true);
    EXPECT_EQ(Build({60, 60}), MenuJoin({head, {CAD_CMD_ALIGN, 0, CAD_CMD_ERASE, CAD_CMD_CREBLOCK, CAD_CMD_SHAPE}}))
        << "two lines: no offset, curves only";
    SelectOnly(*text);
    EXPECT_EQ(Build({60, 60}), MenuJoin({head, {CAD_CMD_ALIGN, 0, CAD_CMD_ERASE, CAD_CMD_CREBLOCK}}));

    // A block reference makes its block current and offers to edit it.
    ZvDbBlock* part = drw.Blocks().AddBlock(u"PART");
    entAddLine(*part, {0, 0}, {1, 1});
    ZvDbBlockRef* ref = model->AddBlockRef(part, {70, 70}, 1.0, 1.0, 0.0);
    ASSERT_NE(ref, nullptr);
    SelectOnly(*ref);
    // For a block reference 32191 takes the place of Create Block. Merely building this menu also
    // changes the drawing's current block, as the next check shows.
    EXPECT_EQ(Build({60, 60}), MenuJoin({head, {CAD_CMD_ALIGN, 0, CAD_CMD_ERASE, 32191}}));
    EXPECT_EQ(drw.Blocks().CurrentBlock(), part);

    // A shape becomes the target.
    model->Unselect();
    model->SelectEnt(*a, true);
    ZvDbShape* shape = entAddShapeFromSelection(*model, false);
    ASSERT_NE(shape, nullptr);
    SelectOnly(*shape);
    // Clears the targets first, so the shape's identifier found below can only come from this
    // build.
    drw.menuTargets.Clear();
    EXPECT_EQ(Build({60, 60}), MenuJoin({head, {CAD_CMD_ALIGN, 0, CAD_CMD_ERASE, CAD_CMD_EDITSHAPE}}));
    EXPECT_EQ(Targets().entity, shape->id);
}

TEST_F(WindowMenu, TheBlockEditorAndLayoutViewports)
{
    ZvDbBlock* part = drw.Blocks().AddBlock(u"PART");
    ZvDbLine* inside = entAddLine(*part, {0, 0}, {1, 1});
    ASSERT_NE(inside, nullptr);
    ASSERT_TRUE(window->EditBlockInPlace(part));
    // In the block editor the general menu is kept whole and the two block items are put in front
    // of it.
    EXPECT_EQ(Build({60, 60}), MenuJoin({{CAD_CMD_CLOSEBLOCK, CAD_CMD_BASEPOINT, 0}, kMenuGeneral}));
    part->SelectEnt(*inside, true);
    // With a selection in the editor, Base Point comes last, where model space would offer Create
    // Block and Shape.
    EXPECT_EQ(Build({60, 60}), MenuJoin({kMenuSelection, {CAD_CMD_OFFSET, CAD_CMD_ALIGN, 0, CAD_CMD_ERASE,
                                                          CAD_CMD_BASEPOINT}}))
        << "an ordinary block shown sets its base point";
    part->Unselect();
    ASSERT_TRUE(window->CloseBlockEditor());

    ZvDbBlock* layout = drw.Blocks().AddLayout(u"Sheet");
    ZvDbViewport* viewport = annAddViewport(*layout, {100, 50, 300, 250}, {50, 50}, 2.0, 0.0);
    ASSERT_NE(viewport, nullptr);
    ASSERT_TRUE(window->SetBlock(layout, false));
    window->ZoomRect({0, 0, 400, 300}, false);
    window->ClearZoomHistory();
    const MenuIds tail{CAD_CMD_ZOOM_WIN, CAD_CMD_ZOOM_PREV};
    // {200, 150} is the middle of the viewport and {20, 20} further down is outside it. The
    // viewport is not active yet, so the menu offers to activate it.
    EXPECT_EQ(Build({200, 150}), MenuJoin({{CAD_CMD_VP_ACT, CAD_CMD_LAYER, 0, CAD_CMD_ZOOM_EXT, CAD_CMD_ZOOM_PAGE},
                                           tail}));
    // Activating the viewport swaps Activate for Deactivate and puts the page item first. It also
    // creates the frame in model space that is looked up near the end of this test.
    annSetViewportActive(true, *model, viewport);
    EXPECT_EQ(Build({200, 150}), MenuJoin({{CAD_CMD_PAGEVPORT, CAD_CMD_VP_DEACT, CAD_CMD_LAYER, 0, CAD_CMD_ZOOM_EXT,
                                            CAD_CMD_ZOOM_PAGE},
                                           tail}));
    // The build leaves the viewport it found in the window, beyond what the menu itself shows.
    EXPECT_NE(window->menuVport, nullptr);
    // One view for every layout: no Zoom Page; a pastable clipboard adds the paste item.
    drw.settings.syncZoom = true;
    // This hook and the synchronised zoom stay on for the rest of the test, so the model space
    // menu at the end also has the paste item and lacks Zoom Page.
    wndHooks().clipboardPastable = [](ZvWindow&) { return true; };
    EXPECT_EQ(Build({200, 150}), MenuJoin({{CAD_CMD_PAGEVPORT, CAD_CMD_VP_DEACT, CAD_CMD_LAYER, 0, CAD_CMD_ZOOM_EXT},
                                           tail, {0, CAD_CMD_CBPASTE}}));
    // Outside the viewport: the general menu.
    EXPECT_EQ(Build({20, 20}).front(), CAD_CMD_ZOOM_EXT);
    EXPECT_EQ(Build({20, 20})[1], CAD_CMD_ZOOM_WIN);

    // Model space inside an active frame.
    ASSERT_TRUE(window->SetBlock(model, false));
    const ZvActVport* active = annFindActiveView(*model, *viewport);
    ASSERT_NE(active, nullptr);
    const CGeRect frame = active->GetExtents();
    const CGePoint centre{(frame.left + frame.right) / 2, (frame.bottom + frame.top) / 2};
    // Seen from model space, the frame offers the way back to the page, but neither Deactivate nor
    // Layer as on the sheet.
    EXPECT_EQ(Build(centre), MenuJoin({{CAD_CMD_PAGEVPORT, 0, CAD_CMD_ZOOM_EXT}, tail, {0, CAD_CMD_CBPASTE}}));
}

TEST_F(WindowMenu, TheTerrainItemsWhileItsModelIsEdited)
{
    struct EditedTerrain final : WndTerrainModel {
        uint32_t Validity() const override { return kTinModelValidity; }
        CGeRect Extents() const override { return {0, 0, 10, 10}; }
        bool Editing() const override { return true; }
        // The answer covers all points left of x = 50, well beyond the extents of 10 by 10. The
        // menu at {20, 20} therefore shows that the triangle test decides and not the extents.
        bool TriangleAt(const CGePoint& p) const override { return p.x < 50; }
    } terrain;
    window->terrain = &terrain;
    EXPECT_EQ(Build({20, 20}), (MenuIds{32180, 0, 32181, 32182, 0, 32183, 32184}));
    EXPECT_EQ(Build({80, 20}), kMenuGeneral) << "no triangle there";
    // The terrain is a local object and the window holds a bare pointer to it, so the pointer is
    // taken back before the object ends.
    window->terrain = nullptr;
}

TEST_F(WindowMenu, TheMenuCommandSlot)
{
    window->AddOneShotCommand(CAD_CMD_COLOR, u"COLOR", u"CMD_COLOR");
    // False means the slot did not take the command. That differs from the frozen case below,
    // where the command is taken but does nothing.
    EXPECT_FALSE(window->OnMenuCommand(32150, 0)) << "the grip menu's commands answer their own result";
    EXPECT_FALSE(window->OnMenuCommand(999, 0));
    Listen(CAD_EVENT_CMD1);
    // 32201 is turned into the registered colour command, and the listener sees that identifier in
    // the event instead of the menu's own number.
    EXPECT_TRUE(window->OnMenuCommand(32201, 0));
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].payload.ints[0], CAD_CMD_COLOR);
    // Frozen: nothing runs; print preview: the error box.
    window->Freeze(true);
    // The result is still true while frozen, so it says nothing about whether the command ran.
    // Only the unchanged event count does.
    EXPECT_TRUE(window->OnMenuCommand(32201, 0));
    EXPECT_EQ(Seen().size(), 1u);
    // Unfrozen before the preview starts, so that it is the preview that stops the next command
    // and raises the message box.
    window->Freeze(false);
    window->StartPrintPreview();
    EXPECT_TRUE(window->OnMenuCommand(32201, 0));
    EXPECT_EQ(Seen().size(), 1u);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, yqLangText(u"NOCMD_PRNPREVIEW"));
    window->EndPrintPreview();
}

TEST_F(WindowMenu, TheRightButtonShowsTheMenuAndRunsTheChoice)
{
    ZvDbLine* line = entAddLine(*model, {10, 10}, {30, 10});
    SelectOnly(*line);
    // Resets the flag that NextClickIgnored reads, so that finding it set after the press is the
    // work of the press.
    window->AcceptNextClick();
    // The reply has to be queued before the press, because the menu is asked for and its choice
    // carried out within OnRButtonDown.
    answers.ExpectPopupMenu(CAD_CMD_RESET);
    const WndPixel pixel = window->DrwToPixel({60, 60});
    window->OnRButtonDown({60, 60}, pixel, false, false);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].kind, YqAskKind::Menu);
    EXPECT_EQ(answers.Questions()[0].items.front().command, CAD_CMD_RESET);
    EXPECT_EQ(model->CountSelectedEntities(), 0) << "the choice ran";
    EXPECT_TRUE(window->NextClickIgnored());

    // A host that handles the press takes it: no menu.
    Listen(kEventRButtonDown);
    // Runs while the event is being delivered and sets the return code to 1, which tells the
    // window that the host has dealt with the press. The question count then stays at 1.
    eventLog().during = [](ZvEventRec&) { dbEventState().returnCode = 1; };
    window->OnRButtonDown({60, 60}, pixel, false, false);
    EXPECT_EQ(answers.Questions().size(), 1u);
}

TEST_F(WindowMenu, TheLayoutCommandRunsOnlyWithABlock)
{
    window->AddOneShotCommand(CAD_CMD_LAYOUT, u"LAYOUT", u"CMD_LAYOUT");
    Listen(CAD_EVENT_CMD1);
    window->ExeLayoutCmd();
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].payload.ints[0], CAD_CMD_LAYOUT);
    // The command remains registered and the listener stays in place, so the missing block is the
    // only reason why no second event arrives.
    window->SetBlock(nullptr, false);
    window->ExeLayoutCmd();
    EXPECT_EQ(Seen().size(), 1u) << "nothing without a block";
}
