// The layout tab strip of a window: its place and colours, the tabs of the drawing's model space
// and layouts in table order, the strip emptied while a block is edited, the current tab, host
// tabs with their event, and choosing a tab.
#include "engine/window/tests/wnd_block_test_support.h"

#include "engine/base/yqlang.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_layout.h"
#include "engine/window/wnd_tabs.h"
#include "include/zorvik.h"

#include <string>
#include <vector>

namespace {

// A second window with a tab strip is built beside the base fixture's window, which has none, so
// the same calls can be tried with and without a strip. Showing a block with SetBlock fills or
// empties the strip from the drawing's block table, while TabAdd lets a host put in tabs of its
// own. Choosing goes through the strip's SelectTab, which shows the block of a drawing's tab, or
// raises an event for a host's tab and follows the answer. The tests read the outcome from the
// strip, from its recording view and from the event log.
class WndTabs : public WndBlockFixture {
protected:
    WndTabs()
    {
        // The hook is installed before the window is built, because the window gets its strip
        // during construction.
        wndInstallLayoutTabs(wndHooks());
        // The parent handle is a made-up number. The area starts at 7, 9 and is 400 by 300, which
        // the geometry checks below build on.
        tabbed = std::make_unique<ZvWindow>(reinterpret_cast<YqWindowHandle>(uintptr_t{0x100}), nullptr, 7, 9, 400,
                                            300, kWndStyleTabs);
    }
    // The window goes while the base fixture's drawing still exists, since the drawing's tabs hold
    // pointers to its blocks.
    ~WndTabs() override { tabbed.reset(); }

    CWndTabs& Strip() const { return *tabbed->tabs; }
    // The cast is unchecked and holds as long as the strip's view is the recording class of the
    // test support.
    WndStandInTabView& StripView() const { return static_cast<WndStandInTabView&>(Strip().View()); }
    std::vector<std::u16string> Captions() const
    {
        std::vector<std::u16string> captions;
        for (const CYqBaseTab* tab = Strip().FirstTab(); tab; tab = tab->NextTab())
            captions.push_back(tab->Caption());
        return captions;
    }
    // An absent current tab reads as "(none)", so a table of cases can expect it in the same
    // column as a caption.
    std::u16string Current() const
    {
        return Strip().CurrentTab() ? Strip().CurrentTab()->Caption() : u"(none)";
    }
    // A drawing's tab is found by the id of its block, a host's tab by the number given to TabAdd.
    CYqBaseTab* TabOf(const ZvDbBlock& b) const { return Strip().FindTab(b.id); }
    ZvDbBlock* NamedLayout(std::u16string_view name)
    {
        ZvDbBlock* layout = Layout();
        layout->SetName(name);
        // The description differs from the name, so a tooltip taken from the wrong one of the two
        // would show.
        layout->SetDescription(std::u16string(u"about ") + std::u16string(name));
        return layout;
    }

    std::unique_ptr<ZvWindow> tabbed;
};

TEST_F(WndTabs, TheStripLiesAlongTheBottomWithTheWindowsGeometryColoursAndTooltips)
{
    ASSERT_NE(tabbed->tabs, nullptr);
    EXPECT_EQ(wnd->tabs, nullptr);
    // The area's bottom edge is at 9 + 300 = 309, and the strip starts its own height above that.
    const std::array<int32_t, 4> created{7, 9 + 300 - kWndTabStripHeight, 400, kWndTabStripHeight};
    EXPECT_EQ(StripView().created, created);
    EXPECT_EQ(Strip().BarHeight(), kWndTabStripHeight);
    const TabBarMetrics& m = Strip().Metrics();
    EXPECT_EQ((std::array<int32_t, 7>{m.margin, m.tabHeight, m.currentExtra, m.outerGap, m.textOffset,
                                      m.currentTextOffset, m.fontHeight}),
              (std::array<int32_t, 7>{5, 17, 3, 3, 1, 3, 13}));
    const TabBarColours& c = Strip().Colours();
    EXPECT_EQ((std::array<YqColour, 7>{c.background, c.tabFill, c.tabOutline, c.tabText, c.currentFill,
                                       c.currentOutline, c.currentText}),
              (std::array<YqColour, 7>{0xFFFFFF, 0xE9F0F7, 0x282828, 0xFFFFFF, 0xF0F0F0, 0, 0}));
    EXPECT_EQ(Strip().ButtonTooltip(kTabButtonLeft), yqLangText(u"LTT_SCROLLLEFT"));
    EXPECT_EQ(Strip().ButtonTooltip(kTabButtonRight), yqLangText(u"LTT_SCROLLRIGHT"));
    EXPECT_EQ(Strip().ButtonTooltip(kTabButtonClose), yqLangText(u"LTT_FCLOSE"));

    // Resizing keeps it at the bottom of the new area, as wide as the area.
    ASSERT_TRUE(tabbed->Resize(20, 30, 640, 480));
    const std::array<int32_t, 4> moved{20, 30 + 480 - kWndTabStripHeight, 640, kWndTabStripHeight};
    EXPECT_EQ(StripView().moved, moved);
    // Tabs may use the width up to the room kept for the scroll and close buttons.
    EXPECT_EQ(Strip().VisibleLimit(), 640 - kTabButtonsRoom);

    // Every paint of the view asks the strip to paint too.
    const int32_t before = StripView().invalidated;
    tabbed->WmPaint();
    EXPECT_GT(StripView().invalidated, before);
}

TEST_F(WndTabs, TheTabsFollowTheBlockTableAndTheBlockShown)
{
    ZvDbBlock* a = NamedLayout(u"A");
    // Created between A and B and then marked deleted, so the expected captions show that a
    // deleted layout leaves no gap in the order.
    ZvDbBlock* gone = NamedLayout(u"Gone");
    ZvDbBlock* b = NamedLayout(u"B");
    ZvDbBlock* ordinary = drw.Blocks().AddBlock(u"Part");
    ASSERT_NE(ordinary, nullptr);
    ASSERT_TRUE(drw.Blocks().MarkDeleted(*gone));

    struct Case {
        const char* what;
        ZvDbBlock* shown;
        std::vector<std::u16string> captions;
        std::u16string current;
    };
    const std::u16string modelName = model->Name();
    // The order of the cases matters: the ordinary block empties the strip, and the last case
    // shows that it is filled again afterwards.
    const Case cases[] = {
        {"model space", model, {modelName, u"A", u"B"}, modelName},
        {"a layout", b, {modelName, u"A", u"B"}, u"B"},
        {"an ordinary block being edited", ordinary, {}, u"(none)"},
        {"back to a layout", a, {modelName, u"A", u"B"}, u"A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(tabbed->SetBlock(c.shown, true));
        EXPECT_EQ(Captions(), c.captions);
        EXPECT_EQ(Current(), c.current);
    }
    // Each tab carries its block, the block's description and identifier.
    const CYqBaseTab* tab = TabOf(*b);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->UserData(), b);
    EXPECT_EQ(tab->Tooltip(), u"about B");
    EXPECT_EQ(TabOf(*gone), nullptr);

    // Without a block there is nothing to rebuild from; without a strip nothing is done.
    ASSERT_TRUE(tabbed->SetBlock(nullptr, false));
    EXPECT_FALSE(tabbed->RebuildLayoutTabs());
    // The failed rebuild leaves the three earlier tabs in place instead of clearing them.
    EXPECT_EQ(Captions().size(), 3u);
    ASSERT_TRUE(wnd->SetBlock(model, true));
    EXPECT_FALSE(wnd->RebuildLayoutTabs());
    EXPECT_FALSE(wnd->TabAdd(u"x", u"", nullptr, 1, 0));
    EXPECT_FALSE(wnd->TabSelect(1, 0));
    EXPECT_FALSE(wnd->TabClear());
}

TEST_F(WndTabs, ChoosingATabShowsItsBlockWithoutRebuildingTheStrip)
{
    ZvDbBlock* a = NamedLayout(u"A");
    ASSERT_TRUE(tabbed->SetBlock(model, true));
    Listen(kEventViewBlock);
    CYqBaseTab* tabA = TabOf(*a);
    // Both pointers are used after the choice below, which works because choosing a tab keeps the
    // tab objects.
    CYqBaseTab* tabModel = TabOf(*model);
    ASSERT_NE(tabA, nullptr);

    ASSERT_TRUE(Strip().SelectTab(tabA, true));
    EXPECT_EQ(tabbed->Block(), a);
    // The same tab objects: the strip was not filled again.
    EXPECT_EQ(TabOf(*a), tabA);
    EXPECT_EQ(Strip().CurrentTab(), tabA);
    EXPECT_EQ(SeenKinds(), std::vector<int32_t>{kEventViewBlock});

    // The tab of the block shown changes nothing.
    Forget();
    EXPECT_FALSE(Strip().SelectTab(tabA, true));
    EXPECT_TRUE(Seen().empty());

    // In emulator mode a tab is not taken.
    tabbed->SetEmulatorMode(true);
    // The refusal must come before the block changes, so the window still shows A.
    EXPECT_FALSE(Strip().SelectTab(tabModel, true));
    EXPECT_EQ(tabbed->Block(), a);
    tabbed->SetEmulatorMode(false);
    ASSERT_TRUE(Strip().SelectTab(tabModel, true));
    EXPECT_EQ(tabbed->Block(), model);
}

TEST_F(WndTabs, HostTabsAreAddedOnceSelectedAndChosenThroughTheirEvent)
{
    // With no block shown, the strip is free for the host's own tabs.
    ASSERT_EQ(tabbed->Block(), nullptr);
    EXPECT_TRUE(tabbed->TabAdd(u"One", u"first", nullptr, 7, 0));
    EXPECT_TRUE(tabbed->TabAdd(u"Two", u"second", nullptr, 0x80000009u, 0));
    // The number 7 is already in use, so the tab is refused even though its caption is new.
    EXPECT_FALSE(tabbed->TabAdd(u"Again", u"", nullptr, 7, 0));
    EXPECT_EQ(Captions(), (std::vector<std::u16string>{u"One", u"Two"}));
    EXPECT_FALSE(tabbed->TabSelect(8, 0));
    EXPECT_TRUE(tabbed->TabSelect(7, 0));
    EXPECT_EQ(Current(), u"One");

    Listen(CAD_EVENT_WNDTAB);
    struct Case {
        const char* what;
        int32_t answer;
        bool taken;
    };
    const Case cases[] = {{"the host leaves it", 0, false}, {"the host takes it", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Returns to One before each case, so a refused choice can be told from one that was
        // taken.
        ASSERT_TRUE(tabbed->TabSelect(7, 0));
        Forget();
        // Runs while the event is being delivered; the return code it leaves is the answer
        // SelectTab acts on, 0 to refuse and 1 to accept.
        eventLog().during = [&](ZvEventRec&) { dbEventState().returnCode = c.answer; };
        EXPECT_EQ(Strip().SelectTab(Strip().FindTab(0x80000009u), true), c.taken);
        ASSERT_EQ(Seen().size(), 1u);
        EXPECT_EQ(Seen()[0].kind, CAD_EVENT_WNDTAB);
        EXPECT_EQ(Seen()[0].payload.window, tabbed->Handle());
        // The tab's number is unsigned but travels in a signed field: 0x80000009 arrives as
        // -2147483639, with the same bits.
        EXPECT_EQ(Seen()[0].payload.ints[0], static_cast<int32_t>(0x80000009u));
        EXPECT_EQ(Current(), c.taken ? u"Two" : u"One");
    }

    // A host that empties the strip while it is told of a tab leaves no tab current.
    eventLog().during = [&](ZvEventRec&) {
        // The tab being chosen is gone when the handler returns, so the choice has to fail
        // although the host answers 1.
        tabbed->TabClear();
        dbEventState().returnCode = 1;
    };
    ASSERT_TRUE(tabbed->TabAdd(u"Three", u"", nullptr, 3, 0));
    EXPECT_FALSE(Strip().SelectTab(Strip().FindTab(3), true));
    EXPECT_EQ(Strip().TabCount(), 0u);
    EXPECT_EQ(Strip().CurrentTab(), nullptr);

    // Showing a drawing replaces the host's tabs with the drawing's.
    ASSERT_TRUE(tabbed->TabAdd(u"Host", u"", nullptr, 5, 0));
    ASSERT_TRUE(tabbed->SetBlock(model, true));
    EXPECT_EQ(Captions(), std::vector<std::u16string>{model->Name()});
}

TEST_F(WndTabs, TheBarNeverDeletesATabAndItsMenuRunsTheLayoutsCommand)
{
    ASSERT_TRUE(tabbed->SetBlock(model, true));
    CYqBaseTab* tab = TabOf(*model);
    ASSERT_NE(tab, nullptr);
    // The refusal leaves the tab in place, which the count confirms.
    EXPECT_FALSE(Strip().CloseTab(tab));
    EXPECT_EQ(Strip().TabCount(), 1u);

    // Registered before the menu is opened, which then raises the command event with the command's
    // number in its first integer.
    tabbed->AddOneShotCommand(CAD_CMD_LAYOUT, u"LAYOUT", u"CMD_LAYOUT");
    Listen(CAD_EVENT_CMD1);
    Strip().OnContextMenu(tab, {0, 0});
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].payload.ints[0], CAD_CMD_LAYOUT);
}

} // namespace
