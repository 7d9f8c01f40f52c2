// The layer-order window over its stand-in view: the list, clicks on the icons, drops to every
// kind of row with the layer table and the entities that follow, scrolling, the placement on the
// screen, the drag marker and the releases and windows that go astray.
#include "engine/window/tests/wnd_block_test_support.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/window/wnd_layerwnd.h"
#include "engine/window/wnd_layerwnd_standin.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class LayerWndTest : public WndBlockFixture {
protected:
    LayerWndTest() : keptList(wndState().layerWnd)
    {
        wndState().layerWnd = ZvLayerWnd{};
        EXPECT_TRUE(wnd->SetBlock(model, false));
        layerA = drw.Layers().AddLayer(u"A");
        layerB = drw.Layers().AddLayer(u"B");
        layerC = drw.Layers().AddLayer(u"C");
    }
    ~LayerWndTest() override
    {
        List().Close();
        wndState().layerWnd = keptList;
    }
    static ZvLayerWnd& List() { return wndLayerWnd(); }
    // The names the list shows, top row first, and the layer table's order.
    static std::vector<std::u16string> Listed()
    {
        std::vector<std::u16string> names;
        for (int32_t i = 0; i < static_cast<int32_t>(List().items.size()); ++i)
            names.push_back(List().LayerOf(i) ? List().LayerOf(i)->Name() : u"?");
        return names;
    }
    std::vector<std::u16string> Table()
    {
        std::vector<std::u16string> names;
        for (const ZvDbLayer* l = drw.Layers().FirstLayer(); l; l = static_cast<const ZvDbLayer*>(l->NextRecord()))
            names.push_back(l->Name());
        return names;
    }
    std::vector<ZvDbEntity*> Order() const
    {
        std::vector<ZvDbEntity*> all;
        for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
            all.push_back(e);
        return all;
    }
    ZvDbEntity* On(ZvDbLayer* layer, double y)
    {
        ZvDbLine* line = Line(*model, {0.0, y}, {10.0, y});
        EXPECT_TRUE(line->SetLayer(layer));
        return line;
    }
    static int32_t NameX() { return kLayerWndNameX + 10; }
    static int32_t RowY(int32_t row) { return row * kLayerWndRowHeight + kLayerWndRowHeight / 2; }
    static void Drag(int32_t fromRow, int32_t toY)
    {
        List().OnLButtonDown(NameX(), RowY(fromRow));
        List().OnMouseMove(NameX(), toY);
        List().OnLButtonUp(NameX(), toY);
    }

    const WndInstallScope<LayerWndStandIn> viewScope;
    LayerWndStandIn* const view = &viewScope.Get();
    ZvDbLayer* layerA = nullptr;
    ZvDbLayer* layerB = nullptr;
    ZvDbLayer* layerC = nullptr;
    CYqScriptedAnswers answers;
    YqAnswersScope answersScope{answers};

private:
    ZvLayerWnd keptList;
};

TEST_F(LayerWndTest, TheListShowsTheTablesLastLayerOnTopAndLeavesDeletedLayersOut)
{
    ASSERT_EQ(Table(), (std::vector<std::u16string>{u"0", u"A", u"B", u"C"}));
    ASSERT_TRUE(drw.Layers().MarkDeleted(*layerB));
    ASSERT_TRUE(List().Open(*wnd));
    EXPECT_EQ(Listed(), (std::vector<std::u16string>{u"C", u"A", u"0"}));
    ASSERT_EQ(List().items.size(), 3u);
    EXPECT_EQ(List().items[0].key, 10);
    EXPECT_EQ(List().items[2].key, 30);
    EXPECT_EQ(view->owner, wnd->view);
    EXPECT_EQ(view->title, yqLangText(u"LAYERS_ORDER"));
    EXPECT_EQ(view->scrollMax, 2);

    const std::vector<LayerWndRow> rows = List().PaintRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].y, kLayerWndTextY);
    EXPECT_EQ(rows[1].y, kLayerWndTextY + kLayerWndRowHeight);
    EXPECT_EQ(rows[2].name, u"0");
}

TEST_F(LayerWndTest, DropsReorderTheLayersAndRegroupTheEntitiesKeepingTheirOrderWithinALayer)
{
    // The list reads C, B, A, 0 from row 0; A's row is 2 and the row below the last is 4.
    struct Case {
        const char* what;
        int32_t toY;
        std::vector<std::u16string> listed;
        std::vector<std::u16string> table;
    };
    const std::vector<Case> cases = {
        {"to the top", RowY(0), {u"A", u"C", u"B", u"0"}, {u"0", u"B", u"C", u"A"}},
        {"to the bottom", RowY(4), {u"C", u"B", u"0", u"A"}, {u"A", u"0", u"B", u"C"}},
        {"on its own row", RowY(2), {u"C", u"B", u"A", u"0"}, {u"0", u"A", u"B", u"C"}},
        {"on the row below", RowY(3), {u"C", u"B", u"A", u"0"}, {u"0", u"A", u"B", u"C"}},
        {"between B and C", RowY(1), {u"C", u"A", u"B", u"0"}, {u"0", u"B", u"A", u"C"}},
        {"far below the window", 10000, {u"C", u"B", u"0", u"A"}, {u"A", u"0", u"B", u"C"}},
        {"above the window", -45, {u"A", u"C", u"B", u"0"}, {u"0", u"B", u"C", u"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the table 0, A, B, C with its priorities as the file left them.
        drw.Layers().Sort([](const CYqObject* a, const CYqObject* b) {
            const auto& la = *static_cast<const ZvDbLayer*>(a);
            const auto& lb = *static_cast<const ZvDbLayer*>(b);
            return la.Name() > lb.Name() ? 1 : 0;
        });
        for (ZvDbLayer* l = drw.Layers().FirstLayer(); l; l = static_cast<ZvDbLayer*>(l->NextRecord()))
            l->priority = 0;
        model->ClearEntities();
        ZvDbEntity* a1 = On(layerA, 1);
        ZvDbEntity* c1 = On(layerC, 2);
        ZvDbEntity* a2 = On(layerA, 3);
        ZvDbEntity* b1 = On(layerB, 4);
        ZvDbEntity* c2 = On(layerC, 5);
        ZvDbEntity* a3 = On(layerA, 6);
        const std::vector<ZvDbEntity*> before = Order();
        List().Close();
        ASSERT_TRUE(List().Open(*wnd));
        Drag(2, c.toY);
        EXPECT_EQ(Listed(), c.listed);
        EXPECT_EQ(Table(), c.table);
        EXPECT_EQ(view->contextsHeld, 0);
        EXPECT_FALSE(view->captured);
        if (c.table == std::vector<std::u16string>{u"0", u"A", u"B", u"C"}) {
            EXPECT_EQ(Order(), before);
            continue;
        }
        // The entities follow the table layer by layer, each layer's in their earlier order.
        std::vector<ZvDbEntity*> expected;
        for (const std::u16string& name : c.table) {
            const std::vector<ZvDbEntity*> ofLayer = name == u"A"   ? std::vector<ZvDbEntity*>{a1, a2, a3}
                                                     : name == u"B" ? std::vector<ZvDbEntity*>{b1}
                                                     : name == u"C" ? std::vector<ZvDbEntity*>{c1, c2}
                                                                    : std::vector<ZvDbEntity*>{};
            expected.insert(expected.end(), ofLayer.begin(), ofLayer.end());
        }
        EXPECT_EQ(Order(), expected);
        // The top row has the highest priority, ten apart.
        EXPECT_EQ(List().LayerOf(0)->priority, 40);
        EXPECT_EQ(List().LayerOf(3)->priority, 10);
        EXPECT_EQ(platform->focused, wnd->view);
    }
}

TEST_F(LayerWndTest, ScrollingStopsAtTheLastPageAndAShortListStaysAtItsFirstRow)
{
    ASSERT_TRUE(List().Open(*wnd));
    // The client is 100 pixels high: five rows a page.
    List().OnSize({0, 0, 108, 124}, 100, 100);
    ASSERT_EQ(List().rowsPerPage, 5);
    List().OnVScroll(kLayerWndLineDown, 0);
    EXPECT_EQ(List().firstRow, 0) << "four layers fit";

    for (int i = 0; i < 7; ++i)
        ASSERT_NE(drw.Layers().AddLayer(u"L" + std::u16string(1, static_cast<char16_t>(u'0' + i))), nullptr);
    List().Attach(wnd.get());
    ASSERT_EQ(List().items.size(), 11u);
    struct Case {
        int32_t code;
        int32_t thumb;
        int32_t first;
    };
    const Case cases[] = {
        {kLayerWndLineDown, 0, 1}, {kLayerWndPageDown, 0, 5}, {kLayerWndPageDown, 0, 6}, {kLayerWndLineDown, 0, 6},
        {kLayerWndPageUp, 0, 2},   {kLayerWndLineUp, 0, 1},   {kLayerWndPageUp, 0, 0},   {kLayerWndLineUp, 0, 0},
        {kLayerWndThumbTrack, 4, 4}, {kLayerWndThumbTrack, 99, 6}, {kLayerWndThumbTrack, -3, 0},
        {kLayerWndThumbTrack, 3, 3}, {8, 0, 3}, // a code of no meaning changes nothing
    };
    for (const Case& c : cases) {
        List().OnVScroll(c.code, c.thumb);
        EXPECT_EQ(List().firstRow, c.first) << "code " << c.code << " thumb " << c.thumb;
        EXPECT_EQ(view->scrollPosition, c.first);
        EXPECT_EQ(view->scrollPage, 5);
        EXPECT_EQ(view->scrollMax, 10);
    }
    // A scrolled list shows its rows from the first row on, one row more than a page.
    const std::vector<LayerWndRow> rows = List().PaintRows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].name, List().LayerOf(3)->Name());
}

TEST_F(LayerWndTest, AWindowPlacedPartlyOffTheScreenOpensFullyOnIt)
{
    struct Case {
        YqPixelRect outer;
        YqPixelRect placed;
    };
    const Case cases[] = {
        {{50, 100, 200, 500}, {50, 100, 200, 500}},
        {{1200, 900, 1350, 1300}, {1128, 622, 1278, 1022}},
        {{1130, 622, 1280, 1022}, {1130, 622, 1280, 1022}}, // touching the edges
        {{-30, -10, 120, 390}, {0, 0, 150, 400}},
        {{10, 10, 2010, 110}, {0, 10, 2000, 110}}, // wider than the screen
    };
    for (const Case& c : cases)
        EXPECT_EQ(layerWndOnScreen(c.outer, 1280, 1024), c.placed);

    List().left = 1250;
    List().top = -40;
    ASSERT_TRUE(List().Open(*wnd));
    EXPECT_EQ(view->outer, (YqPixelRect{1128, 0, 1278, 400}));
    EXPECT_EQ(List().left, 1128);
    EXPECT_EQ(List().top, 0);
    // The client size is taken over at once; the outer size is kept exactly across reopening.
    EXPECT_EQ(List().clientHeight, 400 - view->frameHeight);
    EXPECT_EQ(List().rowsPerPage, (400 - view->frameHeight) / kLayerWndRowHeight);
    List().Close();
    ASSERT_TRUE(List().Open(*wnd));
    EXPECT_EQ(view->outer, (YqPixelRect{1128, 0, 1278, 400}));
}

TEST_F(LayerWndTest, IconClicksSwitchALayerAndShowItAlone)
{
    ASSERT_TRUE(List().Open(*wnd));
    // Row 1 is B.
    List().OnLButtonDown(kLayerWndIconColumnEnd, RowY(1));
    EXPECT_FALSE(layerB->IsVisible());
    EXPECT_EQ(view->dragsBegun, 0);
    EXPECT_FALSE(List().PaintRows()[1].on);
    List().OnLButtonUp(kLayerWndIconColumnEnd, RowY(1));
    List().OnLButtonDown(3, RowY(1));
    EXPECT_TRUE(layerB->IsVisible());

    List().OnRButtonDown(5, RowY(0));
    EXPECT_TRUE(layerC->IsVisible());
    EXPECT_FALSE(layerA->IsVisible());
    EXPECT_FALSE(layerB->IsVisible());
    List().OnRButtonDown(5, RowY(0));
    EXPECT_TRUE(layerA->IsVisible());
    EXPECT_TRUE(layerB->IsVisible());
    // A right click on a name, or below the list, does nothing.
    List().OnRButtonDown(NameX(), RowY(0));
    List().OnLButtonDown(3, RowY(7));
    EXPECT_TRUE(layerA->IsVisible() && layerB->IsVisible() && layerC->IsVisible());
}

TEST_F(LayerWndTest, TheMarkerFollowsTheRowUnderTheCursorErasingTheOneBefore)
{
    ASSERT_TRUE(List().Open(*wnd));
    const int32_t w = List().clientWidth;
    List().OnLButtonDown(NameX(), RowY(1));
    EXPECT_EQ(view->dragName, u"B");
    EXPECT_EQ(view->dragRow, 1);
    EXPECT_TRUE(view->captured);
    List().OnMouseMove(NameX(), RowY(1) + 3);
    EXPECT_TRUE(view->markers.empty()) << "the pressed row draws no marker";
    List().OnMouseMove(NameX(), RowY(3));
    ASSERT_EQ(view->markers.size(), 1u);
    EXPECT_EQ(view->markers[0], (YqPixelRect{1, 61, w - 2, 79}));
    // Past the list the marker stops on the row below its last item.
    List().OnMouseMove(NameX(), 5000);
    ASSERT_EQ(view->markers.size(), 3u);
    EXPECT_EQ(view->markers[1], view->markers[0]);
    EXPECT_EQ(view->markers[2], (YqPixelRect{1, 81, w - 2, 99}));
    List().OnMouseMove(NameX(), 6000);
    EXPECT_EQ(view->markers.size(), 3u);
    List().OnLButtonUp(NameX(), 6000);
    EXPECT_EQ(Listed(), (std::vector<std::u16string>{u"C", u"A", u"0", u"B"}));

    // The marker's line and heads, drawn below the top edge near the top and above it elsewhere.
    const auto strokes = layerWndMarkerStrokes({1, 61, 98, 79});
    ASSERT_EQ(strokes.size(), 3u);
    EXPECT_EQ(strokes[0], (std::vector<YqPixelPoint>{{6, 60}, {93, 60}}));
    EXPECT_EQ(strokes[1], (std::vector<YqPixelPoint>{{1, 55}, {6, 60}, {1, 65}}));
    EXPECT_EQ(strokes[2], (std::vector<YqPixelPoint>{{98, 55}, {93, 60}, {98, 65}}));
    EXPECT_EQ(layerWndMarkerStrokes({1, 1, 98, 19})[0], (std::vector<YqPixelPoint>{{6, 2}, {93, 2}}));
}

TEST_F(LayerWndTest, ReleasesWithoutADragInTheListDropNothing)
{
    ZvDbEntity* a = On(layerA, 1);
    ZvDbEntity* c = On(layerC, 2);
    ASSERT_TRUE(List().Open(*wnd));
    // A release alone, as when a press began outside the window.
    List().OnLButtonUp(NameX(), RowY(0));
    List().OnLButtonUp(NameX(), -400);
    EXPECT_EQ(Table(), (std::vector<std::u16string>{u"0", u"A", u"B", u"C"}));
    EXPECT_EQ(Order(), (std::vector<ZvDbEntity*>{a, c}));
    EXPECT_EQ(view->contextsHeld, 0);

    // A press whose release was lost: the next press gives back what the first took.
    List().OnLButtonDown(NameX(), RowY(2));
    List().OnLButtonDown(NameX(), RowY(1));
    EXPECT_EQ(view->dragsBegun, 2);
    EXPECT_EQ(view->contextsHeld, 1);
    // Another window took the mouse: the drag ends and its release drops nothing.
    List().OnCaptureLost();
    EXPECT_EQ(view->contextsHeld, 0);
    EXPECT_FALSE(view->captured);
    List().OnLButtonUp(NameX(), RowY(0));
    EXPECT_EQ(Table(), (std::vector<std::u16string>{u"0", u"A", u"B", u"C"}));

    // A drag whose layer went while the mouse was held drops nothing either.
    List().OnLButtonDown(NameX(), RowY(1));
    ASSERT_TRUE(drw.Layers().MarkDeleted(*layerB));
    List().Attach(wnd.get());
    List().OnLButtonUp(NameX(), RowY(0));
    EXPECT_EQ(Table(), (std::vector<std::u16string>{u"0", u"A", u"B", u"C"}));
    EXPECT_EQ(view->contextsHeld, 0);
}

TEST_F(LayerWndTest, ADestroyedWindowLetsGoOfItsHandleAndItsDrawingWindow)
{
    ASSERT_TRUE(List().Open(*wnd));
    List().OnLButtonDown(NameX(), RowY(1));
    // Destroyed by the system, as with the window that owns it.
    view->Destroy(List().handle);
    EXPECT_FALSE(List().IsOpen());
    EXPECT_EQ(List().window, nullptr);
    EXPECT_EQ(List().drawing, nullptr);
    EXPECT_EQ(view->contextsHeld, 0);
    EXPECT_TRUE(List().PaintRows().empty());
    // It opens again, and closes when its drawing window goes.
    ASSERT_TRUE(List().Open(*wnd));
    EXPECT_EQ(view->created, 2);
    wnd.reset();
    EXPECT_FALSE(List().IsOpen());
    EXPECT_EQ(List().window, nullptr);
    EXPECT_EQ(view->destroyed, 2);
}

TEST_F(LayerWndTest, AClassOrWindowThatCannotBeMadeIsReportedAndLeavesItClosed)
{
    yqLangAddDefaults(); // the texts it shows are the built-in English ones
    struct Case {
        bool failRegister;
        std::u16string_view text;
    };
    const Case cases[] = {{true, u"Can't register CLayerWnd window"}, {false, u"Can't create CLayerWnd window"}};
    for (const Case& c : cases) {
        view->failRegister = c.failRegister;
        view->failCreate = !c.failRegister;
        answers.Clear();
        EXPECT_FALSE(List().Open(*wnd));
        EXPECT_FALSE(List().IsOpen());
        ASSERT_EQ(answers.Questions().size(), 1u);
        EXPECT_EQ(answers.Questions()[0].text, c.text);
        EXPECT_EQ(answers.Questions()[0].style & kMbIconError, kMbIconError);
    }
}

} // namespace
