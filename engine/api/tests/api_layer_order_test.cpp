// The layer-order window through the interface: LAYERORD opens and closes it for a window, and
// the drawing's layers notification keeps its list and the window's extents in step.
#include "engine/api/tests/api_window_test_support.h"

#include "engine/api/api_layer_order.h"
#include "engine/base/yqenglish.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_state.h"
#include "engine/window/wnd_layerwnd.h"
#include "engine/window/wnd_layerwnd_standin.h"

#include <memory>
#include <utility>

namespace {

class ApiLayerOrder : public ApiWindowFixture {
protected:
    ApiLayerOrder()
    {
        wndState().layerWnd = ZvLayerWnd{};
        keptNotify = std::exchange(dbState().layerOrderNotify, &apiLayerOrderNotify);
    }
    ~ApiLayerOrder() override
    {
        wndLayerWnd().Close();
        dbState().layerOrderNotify = keptNotify;
    }
    ZvDbDrawing& Drawing() const { return *apiFindDrawing(drawing); }
    WndStandInPlatform& Platform() const { return static_cast<WndStandInPlatform&>(wndPlatform()); }

    const WndInstallScope<LayerWndStandIn> viewScope;
    // Initialised from viewScope, so it must stay declared after it.
    LayerWndStandIn* const view = &viewScope.Get();
    void (*keptNotify)(ZvDbDrawing&, int32_t, int32_t) = nullptr;
};

TEST_F(ApiLayerOrder, LayerordOpensTheWindowForTheWindowAndClosesItTheNextTime)
{
    yqLangAddDefaults(); // the texts it shows are the built-in English ones
    EXPECT_EQ(zvWndExeCommand(window, CAD_CMD_LAYERORD, 0), 1);
    EXPECT_TRUE(wndLayerWnd().IsOpen());
    EXPECT_EQ(wndLayerWnd().window, &Window());
    EXPECT_EQ(view->owner, Window().view);
    // Opening hands the focus back to the drawing window's view.
    EXPECT_EQ(Platform().focused, Window().view);
    EXPECT_EQ(wndLayerWnd().items.size(), 1u) << "layer 0";

    EXPECT_EQ(zvWndExeCommand(window, CAD_CMD_LAYERORD, 0), 1);
    EXPECT_FALSE(wndLayerWnd().IsOpen());
    EXPECT_EQ(wndLayerWnd().window, nullptr);
    EXPECT_EQ(view->destroyed, 1);

    view->failCreate = true;
    EXPECT_EQ(zvWndExeCommand(window, CAD_CMD_LAYERORD, 0), 0);
    EXPECT_FALSE(wndLayerWnd().IsOpen());
    // An ASSERT, because the next line reads the first question and would be out of range if none
    // had been asked.
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, u"Can't create CLayerWnd window");
}

TEST_F(ApiLayerOrder, TheListFollowsLayerChangesOnlyWhileItIsOpen)
{
    ASSERT_EQ(zvWndExeCommand(window, CAD_CMD_LAYERORD, 0), 1);
    ZvDbLayer* cut = Drawing().Layers().AddLayer(u"Cut");
    ASSERT_NE(cut, nullptr);
    Drawing().Layers().FireLayersChanged();
    ASSERT_EQ(wndLayerWnd().items.size(), 2u);
    // The new layer takes the first row, ahead of layer 0.
    EXPECT_EQ(wndLayerWnd().LayerOf(0), cut);

    // Closed, and the drawing window gone from its record: a change reaches no list.
    ASSERT_EQ(zvWndExeCommand(window, CAD_CMD_LAYERORD, 0), 1);
    ASSERT_NE(Drawing().Layers().AddLayer(u"Mark"), nullptr);
    Drawing().Layers().FireLayersChanged();
    // Closing keeps the old rows, so the count stays 2; it would be 3 if Mark had arrived.
    EXPECT_EQ(wndLayerWnd().items.size(), 2u);
    EXPECT_EQ(wndLayerWnd().window, nullptr);
}

TEST_F(ApiLayerOrder, SwitchingALayerGivesTheWindowItsExtentsAnewUnlessOffLayersCount)
{
    ZvDbLayer* far = Drawing().Layers().AddLayer(u"Far");
    ASSERT_NE(far, nullptr);
    // One line ends at 10 and the other, on layer Far, at 510, so the right extent alone tells
    // whether Far is counted.
    Line(0, 0, 10, 10);
    ASSERT_TRUE(Line(500, 500, 510, 510)->SetLayer(far));
    model->UpdateExtents(nullptr);
    ASSERT_EQ(zvWndExeCommand(window, CAD_CMD_LAYERORD, 0), 1);
    Window().RecalcExtents();
    ASSERT_DOUBLE_EQ(Window().View().extents.right, 510.0);

    // Counted: the extents stay.
    far->SetVisible(false);
    EXPECT_DOUBLE_EQ(Window().View().extents.right, 510.0);
    // Far is shown again before the flag changes, so that the next hiding is a real change and
    // sends a notification.
    far->SetVisible(true);
    Drawing().extentsIncludeOffLayers = false;
    far->SetVisible(false);
    // The test does not recalculate here; the drop from 510 to 10 comes from the layer switch
    // itself.
    EXPECT_DOUBLE_EQ(Window().View().extents.right, 10.0);
    far->SetVisible(true);
    EXPECT_DOUBLE_EQ(Window().View().extents.right, 510.0);
}

} // namespace
