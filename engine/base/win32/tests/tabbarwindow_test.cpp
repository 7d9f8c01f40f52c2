// The tab bar's window: creation with its tooltip, measured tabs, painting with the hover fill,
// held scroll buttons, clicks through the owner, and the press ended by a lost capture.
#include "engine/base/win32/tabbarwindow.h"

#include "engine/base/base_state.h"

#include "window_test_support.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for the program's owner of a tab bar: it records the bar's questions and notices in
// calls, in the order they come, and commands in commands. The tests send mouse messages to the
// real window and compare these records with the tabs' state. A selection or a deletion goes
// through here before it takes effect, so the answers given here steer what the bar does next.
class OwnerTabs : public CYqCtrlTabs {
public:
    OwnerTabs() : CYqCtrlTabs(std::make_unique<TabBarWindow>()) {}
    // The cast holds because the constructor gives the base a TabBarWindow as its view.
    TabBarWindow& Window() { return static_cast<TabBarWindow&>(View()); }

    void OnTabRemoved(CYqBaseTab*) override {}
    bool CanDeleteTab(CYqBaseTab* tab) override
    {
        calls.push_back(u"delete? " + tab->Caption());
        return true;
    }
    bool OnTabSelect(CYqBaseTab* tab) override
    {
        calls.push_back(u"select? " + tab->Caption());
        return allowSelect;
    }
    bool OnCloseButton(CYqBaseTab* tab) override
    {
        // Answering false leaves the closing to the bar, which then asks CanDeleteTab before it
        // removes the tab.
        calls.push_back(u"close button " + tab->Caption());
        return false;
    }
    void OnContextMenu(CYqBaseTab* tab, YqPixelPoint) override { calls.push_back(u"menu " + tab->Caption()); }
    void OnCommand(uint16_t command) override { commands.push_back(command); }

    // Set to false to refuse selections; the question is recorded all the same.
    bool allowSelect = true;
    std::vector<std::u16string> calls;
    std::vector<uint16_t> commands;
};

// Puts an OwnerTabs into a real parent window. The parent is declared first, so it is still there
// when the tabs are destroyed.
struct TabBarWindowFixture : ::testing::Test {
    TabBarWindowFixture() : parent(30, 30, 640, 200) {}

    // Ids start at 1 but the layout captions follow the index, so id 2 is "Layout1" and id 3 is
    // "Layout2". From the eleventh tab on the digits repeat (index 11 is "Layout1" again), so tabs
    // are looked up by id.
    void Fill(int count)
    {
        ASSERT_NE(tabs.Create(parent.Get(), 0, 0, 400), nullptr);
        tabs.Resize(400, 0, 0);
        for (int i = 0; i < count; ++i)
            tabs.AddTab(std::make_unique<CYqBaseTab>(i == 0 ? u"Model" : u"Layout" + std::u16string(1, char16_t(u'0' + i % 10)),
                                                     u"", nullptr, uint64_t(i + 1)));
        tabs.SelectTab(tabs.FirstTab(), false);
        // Filling may have left records of its own; the tests compare the whole list and need it
        // to start empty.
        tabs.calls.clear();
    }
    HWND Hwnd() { return tabs.Window().Hwnd(); }
    void Send(UINT message, int x, int y) { SendMessageW(Hwnd(), message, 0, MAKELPARAM(x, y)); }
    // Tab edges are counted along the whole row of tabs, mouse positions from the window's left
    // edge, so the scroll offset is taken off.
    int Middle(uint64_t id) { return (tabs.FindTab(id)->Left() + tabs.FindTab(id)->Right()) / 2 - tabs.Scroll(); }

    TestOwnerWindow parent;
    OwnerTabs tabs;
};

// The fill of a tab that is neither current nor under the mouse.
constexpr COLORREF kTabFill = RGB(245, 241, 211);

} // namespace

TEST_F(TabBarWindowFixture, CreateMakesTheBarAndItsTooltip)
{
    Fill(2);
    wchar_t className[32] = {};
    GetClassNameW(Hwnd(), className, 32);
    EXPECT_STREQ(className, L"CYqTabsClass");
    RECT r{};
    GetClientRect(Hwnd(), &r);
    EXPECT_EQ(r.right, 400);
    EXPECT_EQ(r.bottom, 23);
    ASSERT_NE(tabs.Window().Tooltip(), nullptr);
    // A popup created for a child window is owned by that child's top-level window, hence the root
    // and not the bar itself.
    EXPECT_EQ(GetWindow(tabs.Window().Tooltip(), GW_OWNER), GetAncestor(Hwnd(), GA_ROOT));
    EXPECT_EQ(SendMessageW(tabs.Window().Tooltip(), TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(tabs.Create(parent.Get(), 0, 0, 400), Hwnd());
}

TEST_F(TabBarWindowFixture, AModifiedTabMeasuresWiderWithItsMark)
{
    Fill(2);
    CYqBaseTab* tab = tabs.FindTab(2);
    const int32_t plain = tab->Width();
    EXPECT_GT(plain, 16);
    tab->SetModified(true);
    // The mark changes the width when the tab is measured again, so the new width is read after
    // this call.
    tabs.MeasureTab(*tab);
    EXPECT_GT(tab->Width(), plain);
    EXPECT_GT(tab->BoldWidth(), tab->Width());
}

TEST_F(TabBarWindowFixture, PaintDrawsTabsTheCurrentTabAndTheHoverFill)
{
    Fill(3);
    TestCanvas canvas(400, 23);
    tabs.Window().PaintInto(canvas.Dc());
    const CYqBaseTab* second = tabs.FindTab(2);
    // Four pixels inside the tab's left edge, used again after the mouse move so that both fills
    // are read at the same spot.
    const int x = second->Left() - tabs.Scroll() + 4;
    EXPECT_EQ(canvas.At(x, 12), kTabFill);
    EXPECT_EQ(canvas.At(tabs.FindTab(1)->Left() - tabs.Scroll() + 4, 12), RGB(200, 200, 200)) << "current tab";
    EXPECT_EQ(canvas.At(200, 0), RGB(0, 0, 0)) << "attach line";
    EXPECT_EQ(canvas.At(300, 12), RGB(255, 255, 255)) << "background";
    // The area stays three pixels inside both edges and between the outlines, so that black pixels
    // here come from the caption and not from the border.
    EXPECT_GT(canvas.Count(RGB(0, 0, 0), second->Left() - tabs.Scroll() + 3, 2, second->Right() - tabs.Scroll() - 3, 15), 10)
        << "caption";
    EXPECT_GT(canvas.Count(RGB(0, 0, 0), 382, 4, 395, 18), 10) << "close glyph";

    // The move makes the second tab the hovered one, and the canvas is then painted again from
    // that state.
    Send(WM_MOUSEMOVE, Middle(2), 10);
    tabs.Window().PaintInto(canvas.Dc());
    EXPECT_EQ(canvas.At(x, 12), CYqCtrlTabs::HoverFill(kTabFill));
}

TEST_F(TabBarWindowFixture, ClicksSelectThroughTheOwnerAndTheCloseButtonCloses)
{
    Fill(3);
    tabs.allowSelect = false;
    Send(WM_LBUTTONDOWN, Middle(2), 10);
    Send(WM_LBUTTONUP, Middle(2), 10);
    // The owner refused, so the first tab stays current although the click was complete.
    EXPECT_EQ(tabs.CurrentTab(), tabs.FindTab(1));
    tabs.allowSelect = true;
    Send(WM_LBUTTONDOWN, Middle(3), 10);
    EXPECT_EQ(GetCapture(), Hwnd()) << "a press holds the mouse";
    Send(WM_LBUTTONUP, Middle(3), 10);
    EXPECT_NE(GetCapture(), Hwnd());
    EXPECT_EQ(tabs.CurrentTab(), tabs.FindTab(3));
    const YqPixelPoint close = tabs.ButtonPosition(kTabButtonClose);
    // Moving onto the button first makes it the hot one before it is pressed.
    Send(WM_MOUSEMOVE, close.x + 3, close.y + 3);
    Send(WM_LBUTTONDOWN, close.x + 3, close.y + 3);
    Send(WM_LBUTTONUP, close.x + 3, close.y + 3);
    EXPECT_EQ(tabs.TabCount(), 2u);
    // With the current tab gone, its neighbour on the left takes over, and the owner is asked
    // about that too: the last entry in the list below is "select? Layout1".
    EXPECT_EQ(tabs.CurrentTab(), tabs.FindTab(2));
    SendMessageW(Hwnd(), WM_COMMAND, MAKEWPARAM(4711, 0), 0);
    EXPECT_EQ(tabs.calls, (std::vector<std::u16string>{u"select? Layout1", u"select? Layout2", u"close button Layout2",
                                                       u"delete? Layout2", u"select? Layout1"}));
    EXPECT_EQ(tabs.commands, std::vector<uint16_t>{4711});
}

TEST_F(TabBarWindowFixture, HeldScrollButtonScrollsByTimerTicksUntilTheEnd)
{
    Fill(12);
    const YqPixelPoint right = tabs.ButtonPosition(kTabButtonRight);
    Send(WM_MOUSEMOVE, right.x + 3, right.y + 3);
    ASSERT_EQ(tabs.HotButton(), kTabButtonRight);
    Send(WM_LBUTTONDOWN, right.x + 3, right.y + 3);
    for (int tick = 0; tick < 200; ++tick)
        SendMessageW(Hwnd(), WM_TIMER, kTabTimerScrollRight, 0);
    EXPECT_FALSE(tabs.CanScrollRight());
    Send(WM_LBUTTONUP, right.x + 3, right.y + 3);
    // KillTimer returns FALSE when the window has no timer of that id, which makes it a probe for
    // a timer still running.
    EXPECT_FALSE(KillTimer(Hwnd(), kTabTimerScrollRight)) << "the release stopped the timer";
}

TEST_F(TabBarWindowFixture, APressReleasedElsewhereStopsTheTimersWhenTheCaptureEnds)
{
    Fill(12);
    const YqPixelPoint right = tabs.ButtonPosition(kTabButtonRight);
    Send(WM_MOUSEMOVE, right.x + 3, right.y + 3);
    Send(WM_LBUTTONDOWN, right.x + 3, right.y + 3);
    ASSERT_EQ(GetCapture(), Hwnd());
    SendMessageW(Hwnd(), WM_TIMER, kTabTimerScrollRight, 0);
    SendMessageW(Hwnd(), WM_TIMER, kTabTimerScrollRight, 0);
    // The bar sees no button release here. The notice that its capture has gone must do the same
    // clean-up, or the timer would go on scrolling.
    SetCapture(parent.Get()); // the release went to another window
    ReleaseCapture();
    EXPECT_FALSE(KillTimer(Hwnd(), kTabTimerScrollRight));
    // The step has to be back at 1 whatever the two ticks did to it, so that the next press starts
    // slowly.
    EXPECT_EQ(tabs.ScrollStep(), 1);
}

TEST_F(TabBarWindowFixture, TooltipRequestsGetTheSharedText)
{
    Fill(2);
    // The structure's own buffer holds 80 characters, so a text of 256 has to be handed over
    // through lpszText, and must still be there after the message returns.
    tabs.FindTab(2)->SetTooltip(std::u16string(256, u'w'));
    Send(WM_MOUSEMOVE, Middle(2), 10);
    NMTTDISPINFOW info{};
    info.hdr.hwndFrom = tabs.Window().Tooltip();
    info.hdr.code = TTN_GETDISPINFOW;
    SendMessageW(Hwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    ASSERT_NE(info.lpszText, nullptr);
    EXPECT_EQ(std::wstring(info.lpszText), std::wstring(256, L'w'));
}

TEST_F(TabBarWindowFixture, DestroyingTheParentLeavesABarWithoutWindow)
{
    Fill(2);
    parent.Destroy();
    // The bar's window went with its parent. Layout() and Resize() must then work on the tabs
    // alone.
    EXPECT_EQ(tabs.View().Window(), nullptr);
    tabs.Layout();
    tabs.Resize(300, 0, 0);
}

TEST_F(TabBarWindowFixture, TheTooltipShowsBelowTheCursorAndPops)
{
    Fill(2);
    const HWND tip = tabs.Window().Tooltip();
    ASSERT_NE(tip, nullptr);
    NMHDR show{tip, 0, static_cast<UINT>(TTN_SHOW)};
    // A result of 1 tells the tooltip control that the handler has placed the window itself, so
    // the control leaves the position alone.
    EXPECT_EQ(SendMessageW(Hwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&show)), 1);
    // The flag lives in the shared base state, not in the bar: TTN_SHOW sets it and TTN_POP has to
    // clear it.
    EXPECT_TRUE(baseState().tabTooltipShowing);
    POINT cursor{};
    GetCursorPos(&cursor);
    RECT r{};
    GetWindowRect(tip, &r);
    EXPECT_EQ(r.top, cursor.y + 15);
    NMHDR pop{tip, 0, static_cast<UINT>(TTN_POP)};
    SendMessageW(Hwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&pop));
    EXPECT_FALSE(baseState().tabTooltipShowing);
}

TEST_F(TabBarWindowFixture, RightClicksSelectAndOpenTheOwnersMenu)
{
    Fill(3);
    Send(WM_RBUTTONDOWN, Middle(3), 10);
    Send(WM_RBUTTONUP, Middle(3), 10);
    EXPECT_EQ(tabs.CurrentTab(), tabs.FindTab(3));
    // The order matters: the tab is selected before the menu opens, so that the menu's commands
    // apply to the tab clicked.
    EXPECT_EQ(tabs.calls, (std::vector<std::u16string>{u"select? Layout2", u"menu Layout2"}));
}

TEST_F(TabBarWindowFixture, UprightTabsStandOnTheBottomLineAboveTheMargin)
{
    // The metrics are set before Fill, because creating the bar and measuring its tabs use them.
    tabs.Metrics().upright = true;
    tabs.Metrics().margin = 4;
    Fill(2);
    // The usual 23 plus the margin of 4.
    ASSERT_EQ(tabs.BarHeight(), 27);
    TestCanvas canvas(400, 27);
    tabs.Window().PaintInto(canvas.Dc());
    const int inside = tabs.FindTab(2)->Left() - tabs.Scroll() + 5;
    EXPECT_EQ(canvas.At(inside, 18), kTabFill);
    // 27 - 4 - 1 = 22, so the margin strip takes rows 23 to 26, and row 24 below lies within it.
    EXPECT_EQ(canvas.At(200, 22), RGB(0, 0, 0)) << "attach line at height - margin - 1";
    EXPECT_EQ(canvas.At(200, 24), RGB(200, 200, 200)) << "margin strip in the current-tab fill";
    EXPECT_EQ(canvas.At(200, 0), RGB(0, 0, 0)) << "outer frame along the top";
}
