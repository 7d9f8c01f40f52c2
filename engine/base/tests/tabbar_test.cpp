// The tab bar without a window: texts, measuring, layout, selecting and closing through the owner,
// scrolling by timers, the press held until its release, hover, and the outlines and colours.
#include "engine/base/tabbar.h"

#include "engine/base/base_state.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Every character 6 pixels wide, 7 in bold; keeps what the bar asked of the window.
class RecordingTabView : public TabBarView {
public:
    // Fixed widths make the expected layout independent of installed fonts: "Model" is 5 * 6 = 30
    // plain and 5 * 7 = 35 bold.
    int32_t TextWidth(std::u16string_view text, std::u16string_view, int32_t, bool bold) const override
    {
        return static_cast<int32_t>(text.size()) * (bold ? 7 : 6);
    }
    YqWindowHandle Create(CYqCtrlTabs&, YqWindowHandle, int32_t, int32_t, int32_t, int32_t) override
    {
        // The view's own address serves as a handle that is not null, so the bar takes itself to
        // have a window.
        window = this;
        return window;
    }
    YqWindowHandle Window() const override { return window; }
    void Move(int32_t, int32_t, int32_t, int32_t) override {}
    void Invalidate() override { ++invalidated; }
    // The whole history is kept, so a test can look at the last redraw and see whether the button
    // was left pressed.
    void RedrawButtons(bool pressed) override { buttonRedraws.push_back(pressed); }
    // The set holds the timers that are running now. The interval is dropped because no time
    // passes here: tests deliver the ticks themselves through OnTimer.
    void StartTimer(uint32_t id, uint32_t) override { timers.insert(id); }
    void StopTimer(uint32_t id) override { timers.erase(id); }
    void CaptureMouse() override { captured = true; }
    void ReleaseMouse() override { captured = false; }
    void UpdateTooltip() override { ++tooltipUpdates; }
    void TrackMouseLeave() override {}

    YqWindowHandle window = nullptr;
    int invalidated = 0;
    std::vector<bool> buttonRedraws;
    std::set<uint32_t> timers;
    bool captured = false;
    int tooltipUpdates = 0;
};

// An owner whose answers are set by flags. Each callback about a tab writes its caption to one
// shared list, so a test can check which questions came and in what order.
class OwnerTabs : public CYqCtrlTabs {
public:
    OwnerTabs() : CYqCtrlTabs(std::make_unique<RecordingTabView>()) {}
    // The cast holds because the constructor above hands the bar this kind of view.
    RecordingTabView& Recorder() { return static_cast<RecordingTabView&>(View()); }

    void OnTabRemoved(CYqBaseTab* tab) override { calls.push_back(u"removed " + tab->Caption()); }
    bool CanDeleteTab(CYqBaseTab* tab) override
    {
        calls.push_back(u"delete? " + tab->Caption());
        return allowDelete;
    }
    bool OnTabSelect(CYqBaseTab* tab) override
    {
        calls.push_back(u"select? " + tab->Caption());
        // The caption is recorded before this point, since the tab must not be touched once the
        // bar has been emptied.
        if (removeOnSelect)
            RemoveAll();
        return allowSelect;
    }
    bool OnCloseButton(CYqBaseTab* tab) override
    {
        calls.push_back(u"close button " + tab->Caption());
        return handleClose;
    }
    void OnContextMenu(CYqBaseTab* tab, YqPixelPoint screen) override
    {
        calls.push_back(u"menu " + tab->Caption());
        menuAt = screen;
    }
    void OnCommand(uint16_t command) override { commands.push_back(command); }

    bool allowDelete = true;
    bool allowSelect = true;
    bool removeOnSelect = false;
    bool handleClose = false;
    std::vector<std::u16string> calls;
    std::vector<uint16_t> commands;
    YqPixelPoint menuAt;
};

struct TabBarFixture : ::testing::Test {
    // A 400-wide bar with tabs "Model" (id 1), "Layout1" ... made and measured.
    void Fill(int count)
    {
        tabs.Create(this, 0, 0, 400);
        tabs.Resize(400, 0, 0);
        for (int i = 0; i < count; ++i) {
            // The digit repeats after ten tabs: ids 2 and 12 are both "Layout1". Tests with many
            // tabs therefore have to look them up by id.
            const std::u16string caption = i == 0 ? u"Model" : u"Layout" + std::u16string(1, char16_t(u'0' + i % 10));
            tabs.AddTab(std::make_unique<CYqBaseTab>(caption, u"tip " + caption, nullptr, uint64_t(i + 1)));
        }
        // Selecting with false does not ask the owner. The list is cleared afterwards, so a test
        // sees just the calls it causes itself.
        tabs.SelectTab(tabs.FirstTab(), false);
        tabs.calls.clear();
    }
    CYqBaseTab* Tab(uint64_t id) { return tabs.FindTab(id); }
    // Left and Right count from the start of the strip. Subtracting the scroll gives the mouse
    // position, so at the resting scroll of -13 a tab appears 13 pixels further right.
    int32_t ScreenMiddle(const CYqBaseTab* tab) const { return (tab->Left() + tab->Right()) / 2 - tabs.Scroll(); }
    // The mouse moves onto the button before it presses, 2 pixels in from the corner. The press
    // stays down until the test releases it or takes the capture away.
    void HoldButton(int32_t button)
    {
        const YqPixelPoint at = tabs.ButtonPosition(button);
        tabs.OnMouseMove(at.x + 2, at.y + 2);
        tabs.OnLButtonDown(at.x + 2, at.y + 2);
    }

    OwnerTabs tabs;
};

// The same width rule as the recording view, for measuring a tab that belongs to no bar.
struct FixedWidths : TabTextMeasurer {
    int32_t TextWidth(std::u16string_view text, std::u16string_view, int32_t, bool bold) const override
    {
        return static_cast<int32_t>(text.size()) * (bold ? 7 : 6);
    }
};

} // namespace

TEST(BaseTab, TextsAreCutAndEmptyTextsKeepTheOldOnes)
{
    CYqBaseTab tab(std::u16string(70, u'c'), std::u16string(300, u't'), nullptr, 9);
    EXPECT_EQ(tab.Caption().size(), 64u);
    EXPECT_EQ(tab.Tooltip().size(), 256u);
    EXPECT_EQ(tab.id, 9u);
    // An empty text means no change, so neither call argument clears what the tab already has.
    tab.SetTexts(u"", u"");
    EXPECT_EQ(tab.Caption().size(), 64u);
    EXPECT_EQ(tab.Tooltip().size(), 256u);
    tab.SetTexts(u"Model", u"The model");
    EXPECT_EQ(tab.Caption(), u"Model");
    EXPECT_EQ(tab.Tooltip(), u"The model");
}

TEST(BaseTab, MeasuringAddsTheModifiedMark)
{
    const FixedWidths widths;
    CYqBaseTab tab(u"Model", u"", nullptr, 1);
    // The divisions are whole numbers: 16 + 30 = 46 plain and 18 + 35 + 3 = 56 bold. The last
    // argument, 3, goes into the bold width alone.
    tab.Measure(widths, u"Tahoma", 13, 3);
    EXPECT_EQ(tab.Width(), 130 / 8 + 30);
    EXPECT_EQ(tab.BoldWidth(), 130 / 7 + 35 + 3);
    // The mark counts as one more character, 6 pixels plain and 7 bold, so measuring again gives
    // 52 and 63.
    tab.SetModified(true);
    EXPECT_EQ(tab.ShownCaption(), u"Model*");
    tab.Measure(widths, u"Tahoma", 13, 3);
    EXPECT_EQ(tab.Width(), 130 / 8 + 36);
    EXPECT_EQ(tab.BoldWidth(), 130 / 7 + 42 + 3);
    // A tab without a caption gets no padding either, so both widths are 0.
    CYqBaseTab empty(u"", u"", nullptr, 2);
    empty.Measure(widths, u"Tahoma", 13, 3);
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_EQ(empty.BoldWidth(), 0);
}

TEST_F(TabBarFixture, LayoutPutsTabsSideBySideWithTheCurrentOneBold)
{
    Fill(3);
    const CYqBaseTab* model = Tab(1);
    EXPECT_EQ(model->Left(), 0);
    // The current tab takes up its bold width and the others their plain one, so a change of the
    // current tab also shifts the tabs after it.
    EXPECT_EQ(model->Right(), model->BoldWidth());
    EXPECT_EQ(Tab(2)->Left(), model->Right());
    EXPECT_EQ(Tab(3)->Right() - Tab(3)->Left(), Tab(3)->Width());
    EXPECT_EQ(tabs.TotalWidth(), Tab(3)->Right());
    // The last 50 of the 400 pixels are kept for the buttons, the left one starting 4 pixels past
    // the limit.
    EXPECT_EQ(tabs.VisibleLimit(), 350);
    EXPECT_EQ(tabs.Scroll(), -13);
    EXPECT_EQ(tabs.BarHeight(), 23);
    EXPECT_EQ(tabs.ButtonPosition(kTabButtonLeft), (YqPixelPoint{354, 4}));
    EXPECT_EQ(tabs.ButtonPosition(kTabButtonClose), (YqPixelPoint{382, 4}));
}

TEST_F(TabBarFixture, ACurrentTabBeyondTheLimitIsScrolledFifteenPixelsInside)
{
    // Twelve tabs are wider than the 350 visible pixels, so the last one starts out beyond the
    // limit.
    Fill(12);
    CYqBaseTab* last = Tab(12);
    ASSERT_TRUE(tabs.SelectTab(last, false));
    // The tab's right edge ends at 350 - 15 = 335 on the bar.
    EXPECT_EQ(last->Right() - tabs.Scroll(), tabs.VisibleLimit() - 15);
    ASSERT_TRUE(tabs.SelectTab(Tab(1), false));
    // Going back to the first tab returns to the resting scroll of -13, not to 0.
    EXPECT_EQ(tabs.Scroll(), -13);
}

TEST_F(TabBarFixture, SelectingAsksTheOwnerAndTabsOfOtherBarsAreRefused)
{
    Fill(3);
    // The second argument of SelectTab decides whether the owner is asked. With false the refusal
    // set here has no effect, which is why four attempts leave one question in the list.
    tabs.allowSelect = false;
    EXPECT_FALSE(tabs.SelectTab(Tab(2), true));
    EXPECT_EQ(tabs.CurrentTab(), Tab(1));
    EXPECT_TRUE(tabs.SelectTab(Tab(2), false));
    // This tab was not added to the bar. It is refused like null, even when the owner is not
    // asked.
    CYqBaseTab stranger(u"Other", u"", nullptr, 7);
    EXPECT_FALSE(tabs.SelectTab(&stranger, false));
    EXPECT_FALSE(tabs.SelectTab(nullptr, false));
    EXPECT_EQ(tabs.calls, std::vector<std::u16string>{u"select? Layout1"});
}

TEST_F(TabBarFixture, AnOwnerThatRemovesTheTabsWhileAskedLeavesNoneCurrent)
{
    Fill(3);
    // The owner agrees to the selection but has already emptied the bar. After the question the
    // bar must not make the clicked tab current, as it is no longer one of its tabs.
    tabs.removeOnSelect = true;
    tabs.OnLButtonDown(ScreenMiddle(Tab(2)), 10);
    tabs.OnLButtonUp();
    EXPECT_EQ(tabs.TabCount(), 0u);
    EXPECT_EQ(tabs.CurrentTab(), nullptr);
}

TEST_F(TabBarFixture, ClickingTabsSelectsThemAndTheCurrentTabAsksNothing)
{
    Fill(3);
    // The first tab is current already, so a click on it reaches no callback.
    tabs.OnLButtonDown(ScreenMiddle(Tab(1)), 10);
    tabs.OnLButtonUp();
    EXPECT_TRUE(tabs.calls.empty());
    tabs.allowSelect = false;
    tabs.OnLButtonDown(ScreenMiddle(Tab(3)), 10);
    tabs.OnLButtonUp();
    EXPECT_EQ(tabs.CurrentTab(), Tab(1));
    tabs.allowSelect = true;
    // The position is worked out anew for each click, because it depends on the scroll and on
    // which tab is bold. The owner is asked again after the earlier refusal, hence two equal
    // entries.
    tabs.OnLButtonDown(ScreenMiddle(Tab(3)), 10);
    tabs.OnLButtonUp();
    EXPECT_EQ(tabs.CurrentTab(), Tab(3));
    EXPECT_EQ(tabs.calls, (std::vector<std::u16string>{u"select? Layout2", u"select? Layout2"}));
}

TEST_F(TabBarFixture, ClosingAsksTheOwnerAndMovesOnToTheNeighbour)
{
    Fill(3);
    tabs.allowDelete = false;
    // Null stands for the current tab. The refusal leaves the bar as it was.
    EXPECT_FALSE(tabs.CloseTab(nullptr));
    EXPECT_EQ(tabs.TabCount(), 3u);
    tabs.allowDelete = true;
    EXPECT_TRUE(tabs.CloseTab(Tab(3)));
    EXPECT_EQ(tabs.CurrentTab(), Tab(1)) << "closing another tab keeps the current one";
    EXPECT_TRUE(tabs.CloseTab(nullptr));
    EXPECT_EQ(tabs.CurrentTab(), Tab(2)) << "the successor of the closed current tab";
    tabs.allowSelect = false;
    // Appended behind Layout1, so that closing Layout1 has a successor to offer and the owner can
    // refuse it.
    tabs.AddTab(std::make_unique<CYqBaseTab>(u"Extra", u"", nullptr, 8));
    EXPECT_TRUE(tabs.CloseTab(Tab(2)));
    EXPECT_EQ(tabs.CurrentTab(), nullptr) << "the owner refused the successor";
    // Closing a tab that is not current asks one question. Closing the current one asks about
    // deleting first and then about selecting the successor. No "removed" entry appears, since
    // that callback is not part of closing.
    EXPECT_EQ(tabs.calls, (std::vector<std::u16string>{u"delete? Model", u"delete? Layout2", u"delete? Model",
                                                       u"select? Layout1", u"delete? Layout1", u"select? Extra"}));
    tabs.allowSelect = true;
    ASSERT_TRUE(tabs.SelectTab(Tab(8), false));
    EXPECT_TRUE(tabs.CloseTab(nullptr));
    EXPECT_EQ(tabs.CurrentTab(), nullptr) << "the only tab";
    EXPECT_EQ(tabs.TabCount(), 0u);
    // With no current tab left, null names nothing and the call reports false.
    EXPECT_FALSE(tabs.CloseTab(nullptr));
}

TEST_F(TabBarFixture, RemoveAllTellsTheOwnerOfEveryTab)
{
    Fill(2);
    // Emptying the bar asks for no permission; it reports the tabs in their order on the strip.
    tabs.RemoveAll();
    EXPECT_EQ(tabs.calls, (std::vector<std::u16string>{u"removed Model", u"removed Layout1"}));
    EXPECT_EQ(tabs.CurrentTab(), nullptr);
    EXPECT_EQ(tabs.FirstTab(), nullptr);
}

TEST_F(TabBarFixture, TheCloseButtonAsksTheOwnerFirst)
{
    Fill(2);
    // An owner that returns true has dealt with the click, and the bar closes nothing. With false
    // the bar goes on as for closing the current tab, including both of its questions.
    tabs.handleClose = true;
    HoldButton(kTabButtonClose);
    tabs.OnLButtonUp();
    EXPECT_EQ(tabs.TabCount(), 2u);
    tabs.handleClose = false;
    HoldButton(kTabButtonClose);
    tabs.OnLButtonUp();
    EXPECT_EQ(tabs.TabCount(), 1u);
    EXPECT_EQ(tabs.calls, (std::vector<std::u16string>{u"close button Model", u"close button Model",
                                                       u"delete? Model", u"select? Layout1"}));
}

TEST_F(TabBarFixture, HeldScrollButtonsSpeedUpAndStopAtTheEnds)
{
    // The strip has to be long enough for the step to grow to its maximum before the end is
    // reached.
    Fill(60);
    ASSERT_TRUE(tabs.CanScrollRight());
    HoldButton(kTabButtonRight);
    EXPECT_TRUE(tabs.Recorder().timers.count(kTabTimerScrollRight));
    EXPECT_TRUE(tabs.Recorder().captured);
    int32_t previous = tabs.Scroll();
    int32_t lastStep = 0;
    // The count of ticks is limited so that a scroll that gets stuck ends in a failed check, not
    // in an endless loop.
    for (int tick = 0; tick < 1000 && tabs.CanScrollRight(); ++tick) {
        tabs.OnTimer(kTabTimerScrollRight);
        const int32_t step = tabs.Scroll() - previous;
        // Steps may not shrink, and that includes the last one. It is not cut to fit, so the strip
        // may stop a little past its end, and the check after the loop is therefore "at most" the
        // limit.
        EXPECT_GE(step, lastStep);
        EXPECT_LE(step, kTabMaxScrollStep);
        lastStep = step;
        previous = tabs.Scroll();
    }
    EXPECT_EQ(lastStep, kTabMaxScrollStep) << "a long strip reaches the fastest step";
    EXPECT_FALSE(tabs.CanScrollRight());
    EXPECT_LE(tabs.TotalWidth() - tabs.Scroll(), tabs.VisibleLimit());
    tabs.OnTimer(kTabTimerScrollRight);
    EXPECT_EQ(tabs.Scroll(), previous) << "stopped at the end";
    tabs.OnLButtonUp();
    EXPECT_TRUE(tabs.Recorder().timers.empty());
    EXPECT_FALSE(tabs.Recorder().captured);
    // The release puts the speed back, so the next press starts slowly again.
    EXPECT_EQ(tabs.ScrollStep(), 1);

    HoldButton(kTabButtonLeft);
    // The ticks go on well after the strip has come back to its start, to show that the scroll
    // stops there.
    for (int tick = 0; tick < 1000; ++tick)
        tabs.OnTimer(kTabTimerScrollLeft);
    EXPECT_EQ(tabs.Scroll(), -13) << "never below -13";
    tabs.OnLButtonUp();
}

TEST_F(TabBarFixture, APressThatLosesTheMouseStopsTheScrollTimers)
{
    Fill(12);
    HoldButton(kTabButtonRight);
    ASSERT_FALSE(tabs.Recorder().timers.empty());
    tabs.OnTimer(kTabTimerScrollRight);
    tabs.OnTimer(kTabTimerScrollRight);
    // Losing the capture has to end the press as a release does. Otherwise the timer would go on
    // scrolling with no button held.
    tabs.OnCaptureLost();
    EXPECT_TRUE(tabs.Recorder().timers.empty());
    EXPECT_EQ(tabs.ScrollStep(), 1);
    EXPECT_FALSE(tabs.Recorder().buttonRedraws.back()) << "the button no longer shows pressed";
}

TEST_F(TabBarFixture, HoverMarksOneTabAndFillsTheSharedTooltip)
{
    Fill(3);
    // Filling the bar already redraws it, so the test compares with the count at this point.
    const int before = tabs.Recorder().invalidated;
    tabs.OnMouseMove(ScreenMiddle(Tab(2)), 10);
    EXPECT_TRUE(Tab(2)->Hover());
    EXPECT_FALSE(Tab(1)->Hover());
    // The tooltip text lies in one buffer of the base state that tabs and buttons share, so each
    // hover replaces the text before it. It is read up to its terminating zero.
    EXPECT_EQ(std::u16string(baseState().tabTooltip.data()), u"tip Layout1");
    EXPECT_GT(tabs.Recorder().invalidated, before);
    tabs.OnMouseMove(ScreenMiddle(Tab(3)), 10);
    EXPECT_FALSE(Tab(2)->Hover());
    EXPECT_TRUE(Tab(3)->Hover());
    tabs.OnMouseLeave();
    EXPECT_FALSE(Tab(3)->Hover());
    const YqPixelPoint close = tabs.ButtonPosition(kTabButtonClose);
    tabs.OnMouseMove(close.x + 1, close.y + 1);
    EXPECT_EQ(tabs.HotButton(), kTabButtonClose);
    EXPECT_EQ(std::u16string(baseState().tabTooltip.data()), u"Close");
    // The hit area is half open: an offset equal to the hit width is the first one outside.
    tabs.OnMouseMove(close.x + kTabButtonHitWidth, close.y + 1);
    EXPECT_EQ(tabs.HotButton(), kTabNoButton);
}

TEST_F(TabBarFixture, ALongTabTooltipFitsTheSharedBufferWhole)
{
    Fill(1);
    // The tab cuts the text to 256 characters. The shared buffer needs room for all of them and
    // the terminating zero.
    Tab(1)->SetTooltip(std::u16string(300, u'q'));
    tabs.OnMouseMove(ScreenMiddle(Tab(1)), 10);
    const std::u16string shown(baseState().tabTooltip.data());
    EXPECT_EQ(shown, std::u16string(256, u'q'));
}

TEST_F(TabBarFixture, ScrollButtonsAreInactiveWhenEverythingFits)
{
    // Two tabs fit into the visible part, so there is nothing to scroll and the left button does
    // not become hot.
    Fill(2);
    const YqPixelPoint left = tabs.ButtonPosition(kTabButtonLeft);
    tabs.OnMouseMove(left.x + 1, left.y + 1);
    EXPECT_EQ(tabs.HotButton(), kTabNoButton);
}

TEST_F(TabBarFixture, RightClickSelectsAndTheReleaseOpensTheMenu)
{
    Fill(3);
    tabs.OnRButtonDown(ScreenMiddle(Tab(2)), 10);
    EXPECT_EQ(tabs.CurrentTab(), Tab(2));
    tabs.OnRButtonUp(YqPixelPoint{500, 600});
    EXPECT_EQ(tabs.menuAt, (YqPixelPoint{500, 600}));
    // This release has no press before it and opens no menu, so the list holds a single menu
    // entry.
    tabs.OnRButtonUp(YqPixelPoint{1, 1});
    EXPECT_EQ(tabs.calls, (std::vector<std::u16string>{u"select? Layout1", u"menu Layout1"}));
}

TEST(TabBarShapes, HoverFillTable)
{
    struct Case {
        YqColour fill, hover;
    };
    // Hovering adds 11, 12 and 13 to red, green and blue and stops at 255: 245, 241, 211 give 255,
    // 253, 224. White has no room to get brighter, so the same amounts are taken away.
    const Case cases[] = {
        {yqRgb(245, 241, 211), yqRgb(255, 253, 224)}, {yqRgb(100, 100, 100), yqRgb(111, 112, 113)},
        {yqRgb(100, 250, 250), yqRgb(111, 255, 255)}, {yqRgb(250, 200, 100), yqRgb(255, 212, 113)},
        {yqRgb(255, 255, 255), yqRgb(244, 243, 242)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CYqCtrlTabs::HoverFill(c.fill), c.hover) << std::hex << c.fill;
}

TEST(TabBarShapes, GlyphsFillWhenTheyCanAct)
{
    int filled = 0, outline = 0;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 8; ++c) {
            // Each pixel is a bool that counts as 0 or 1. The inactive glyph is the same size but
            // hollow and leaves out 9 of the 25 pixels.
            filled += CYqCtrlTabs::GlyphPixel(kTabButtonLeft, true, c, r);
            outline += CYqCtrlTabs::GlyphPixel(kTabButtonLeft, false, c, r);
        }
    EXPECT_EQ(filled, 25);
    EXPECT_EQ(outline, 16);
    // Columns run from 0 to 7, so column 8 lies outside the glyph and is not set.
    EXPECT_FALSE(CYqCtrlTabs::GlyphPixel(kTabButtonClose, true, 8, 0));
}

TEST_F(TabBarFixture, OutlinesHangFromTheAttachLineOrStandOnIt)
{
    Fill(2);
    const CYqBaseTab* second = Tab(2);
    // Shapes are in bar coordinates: the resting scroll of -13 moves strip positions 13 pixels to
    // the right.
    const int32_t l = second->Left() + 13;
    const int32_t r = second->Right() + 13;
    EXPECT_EQ(tabs.TabShape(*second)[0], (YqPixelPoint{r, 0}));
    EXPECT_EQ(tabs.TabShape(*second)[1], (YqPixelPoint{r, 14}));
    EXPECT_EQ(tabs.TabShape(*second)[3], (YqPixelPoint{l + 2, 16}));
    const auto current = tabs.CurrentTabShape(*Tab(1));
    // The current tab reaches 3 pixels beyond its right edge, starts one pixel above the attach
    // line at 0 and hangs down to 19, where the other tabs end at 16.
    EXPECT_EQ(current[0], (YqPixelPoint{Tab(1)->Right() + 13 + 3, -1}));
    EXPECT_EQ(current[3].y, 19);
    // Upright tabs use the same offsets counted upwards from the attach line, the last row of a
    // 23-pixel bar: 22 - 14 = 8, 22 + 1 = 23 and 22 - 19 = 3. The shapes follow the new setting
    // without another layout.
    tabs.Metrics().upright = true;
    EXPECT_EQ(tabs.AttachY(), 22);
    EXPECT_EQ(tabs.TabShape(*second)[1], (YqPixelPoint{r, 8}));
    EXPECT_EQ(tabs.CurrentTabShape(*Tab(1))[0].y, 23);
    EXPECT_EQ(tabs.CurrentTabShape(*Tab(1))[3].y, 3);
}
