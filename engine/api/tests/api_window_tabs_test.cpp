// The tab strip and property window exports: each checks its window; a window without a strip
// answers 0; host tabs are added once and selected by identifier; a handle of no property window
// is refused as one.
#include "engine/api/tests/api_window_test_support.h"

#include "engine/window/wnd_hooks.h"

#include <string>
#include <vector>

namespace {

class ApiWindowTabs : public ApiWindowFixture {
protected:
    ApiWindowTabs()
    {
        // As the engine's start does: the strips follow the blocks their windows show.
        wndInstallLayoutTabs(wndHooks());
        static int tabsParent = 0;
        tabbed = zvCreateWindow(&tabsParent, CAD_WS_VIEWTABS);
    }
    ~ApiWindowTabs() override { zvDeleteWindow(tabbed); }

    std::vector<std::u16string> Captions() const
    {
        std::vector<std::u16string> captions;
        for (const CYqBaseTab* tab = apiFindWindow(tabbed)->tabs->FirstTab(); tab; tab = tab->NextTab())
            captions.push_back(tab->Caption());
        return captions;
    }
    static const ZVCHAR* Z(const char16_t* text) { return reinterpret_cast<const ZVCHAR*>(text); }

    const WndHooksScope keptHooks;
    ZVHANDLE tabbed = 0;
};

TEST_F(ApiWindowTabs, HostTabsAreAddedOnceSelectedAndCleared)
{
    ASSERT_NE(tabbed, 0u);
    EXPECT_EQ(zvWndTabAdd(tabbed, 4, Z(u"Front"), Z(u"the front"), 77), 1);
    EXPECT_EQ(zvWndTabAdd(tabbed, 4, Z(u"Again"), nullptr, 0), 0);
    EXPECT_EQ(zvWndTabAdd(tabbed, -2, nullptr, nullptr, 0), 1);
    EXPECT_EQ(Captions(), (std::vector<std::u16string>{u"Front", u""}));
    const CYqBaseTab* front = apiFindWindow(tabbed)->tabs->FindTab(4);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->Tooltip(), u"the front");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(front->UserData()), 77u);
    // A negative identifier keeps its 32 bits.
    EXPECT_NE(apiFindWindow(tabbed)->tabs->FindTab(0xFFFFFFFEu), nullptr);

    EXPECT_EQ(zvWndTabSelect(tabbed, 5), 0);
    EXPECT_EQ(zvWndTabSelect(tabbed, 4), 1);
    EXPECT_EQ(apiFindWindow(tabbed)->tabs->CurrentTab(), front);
    EXPECT_EQ(zvWndTabClear(tabbed), 1);
    EXPECT_TRUE(Captions().empty());

    // Showing a drawing fills the strip with its model space.
    ASSERT_EQ(zvWndSetBlock(tabbed, drawing), 1);
    EXPECT_EQ(Captions(), std::vector<std::u16string>{model->Name()});
}

TEST_F(ApiWindowTabs, AWindowWithoutAStripOrABadHandleAnswersZero)
{
    EXPECT_EQ(zvWndTabAdd(window, 1, Z(u"x"), nullptr, 0), 0);
    EXPECT_EQ(zvWndTabSelect(window, 1), 0);
    EXPECT_EQ(zvWndTabClear(window), 1);
    for (const ZVHANDLE bad : {ZVHANDLE{0}, drawing, ZVHANDLE{0xFFFFFF}}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(zvWndTabAdd(bad, 1, Z(u"x"), nullptr, 0), 0);
        EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
        EXPECT_EQ(zvWndTabSelect(bad, 1), 0);
        EXPECT_EQ(zvWndTabClear(bad), 0);
        EXPECT_EQ(zvWndSetProps(bad, 0), 0);
    }
}

TEST_F(ApiWindowTabs, NoPropertyWindowUnlinksAndOtherHandlesAreRefused)
{
    static int refreshes = 0;
    refreshes = 0;
    wndHooks().refreshPropWindow = [](ZvWindow&, bool) { ++refreshes; };
    EXPECT_EQ(zvWndSetProps(window, 0), 1);
    EXPECT_EQ(zvGetErrorCode(), 0);
    EXPECT_EQ(Window().LinkedPropWindow(), nullptr);
    for (const ZVHANDLE other : {drawing, window, ZVHANDLE{12345}}) {
        EXPECT_EQ(zvWndSetProps(window, other), 0) << other;
        EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
    }
    EXPECT_EQ(refreshes, 0);
}

} // namespace
