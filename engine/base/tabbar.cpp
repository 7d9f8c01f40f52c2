// The tab bar's tabs, layout, selecting and closing through the owner, scrolling by timers, hover,
// the buttons and the outlines the painter draws.
#include "engine/base/tabbar.h"

#include "engine/base/base_state.h"

#include <algorithm>

namespace {

// Runs a scrolling row of tabs with three buttons at its right end. Tabs are measured first, then
// Layout gives them positions that ignore the scroll; hit tests and outlines subtract the scroll
// when they need bar coordinates. Mouse moves decide which button is hot, and a later press acts
// on that stored button, not on its own coordinates. Selecting and closing ask the owner first,
// and the owner's answer may come with changes to the tab list. The tooltip text goes through a
// buffer in the base state, outside the bar.
constexpr int32_t kButtonLeftFromEnd = 46;
constexpr int32_t kButtonRightFromEnd = 33;
constexpr int32_t kButtonCloseFromEnd = 18;

// The 8 x 9 glyphs of the buttons: scroll left, scroll right (each able and unable), close.
constexpr std::array<std::array<const char*, 9>, 5> kGlyphs{{
    {".....#..", "....##..", "...###..", "..####..", ".#####..", "..####..", "...###..", "....##..", ".....#.."},
    {".....#..", "....##..", "...#.#..", "..#..#..", ".#...#..", "..#..#..", "...#.#..", "....##..", ".....#.."},
    {"..#.....", "..##....", "..###...", "..####..", "..#####.", "..####..", "..###...", "..##....", "..#....."},
    {"..#.....", "..##....", "..#.#...", "..#..#..", "..#...#.", "..#..#..", "..#.#...", "..##....", "..#....."},
    {"........", "##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##", "........"},
}};

// The limit given as from is 256 less the step, so the sum cannot wrap: with a step of 12, 243
// becomes 255, and 244 or more is set to 255.
uint8_t raised(uint8_t value, uint8_t by, uint8_t from)
{
    return value >= from ? 255 : static_cast<uint8_t>(value + by);
}

} // namespace

CYqBaseTab::CYqBaseTab(std::u16string_view newCaption, std::u16string_view newTooltip, void* newUserData,
                       uint64_t newId)
    : CYqObject(newId, 0, 0), userData(newUserData)
{
    SetTexts(newCaption, newTooltip);
}

// An empty caption or tooltip keeps the old one, so this cannot blank either. Both widths drop to
// 0 and the tab has to be measured again before the next layout.
void CYqBaseTab::SetTexts(std::u16string_view newCaption, std::u16string_view newTooltip)
{
    if (!newCaption.empty())
        caption = std::u16string(newCaption.substr(0, kTabCaptionLength));
    SetTooltip(newTooltip);
    width = 0;
    boldWidth = 0;
}

void CYqBaseTab::SetTooltip(std::u16string_view newTooltip)
{
    if (!newTooltip.empty())
        tooltip = std::u16string(newTooltip.substr(0, kTabTooltipLength));
}

std::u16string CYqBaseTab::ShownCaption() const
{
    return modified ? caption + u"*" : caption;
}

// The widths include the star of a modified tab, so they are out of date once that flag changes.
// At font height 16 the padding is 160 / 8 = 20 for the plain width and 160 / 7 = 22 for the bold
// one. A tab without a caption gets no width and so cannot be hit by the mouse.
void CYqBaseTab::Measure(const TabTextMeasurer& measurer, std::u16string_view face, int32_t fontHeight, int32_t extra)
{
    if (caption.empty()) {
        width = 0;
        boldWidth = 0;
        return;
    }
    const std::u16string shown = ShownCaption();
    width = (10 * fontHeight) / 8 + measurer.TextWidth(shown, face, fontHeight, false);
    boldWidth = (10 * fontHeight) / 7 + measurer.TextWidth(shown, face, fontHeight, true) + extra;
}

CYqCtrlTabs::CYqCtrlTabs(std::unique_ptr<TabBarView> newView) : view(std::move(newView)) {}

CYqCtrlTabs::~CYqCtrlTabs()
{
    // The window goes first, while the tabs it may still ask about exist.
    view.reset();
}

void CYqCtrlTabs::SetTooltipTexts(std::u16string_view scrollLeft, std::u16string_view scrollRight,
                                  std::u16string_view close)
{
    buttonTooltips[0] = std::u16string(scrollLeft.substr(0, kTabButtonTooltipLength));
    buttonTooltips[1] = std::u16string(scrollRight.substr(0, kTabButtonTooltipLength));
    buttonTooltips[2] = std::u16string(close.substr(0, kTabButtonTooltipLength));
}

YqWindowHandle CYqCtrlTabs::Create(YqWindowHandle parent, int32_t x, int32_t y, int32_t newWidth)
{
    if (view->Window())
        return view->Window();
    SetSharedTooltip(u"");
    const YqWindowHandle made = view->Create(*this, parent, x, y, newWidth, BarHeight());
    // Only the bar width is taken over here; Resize is what also sets the visible limit and places
    // the buttons.
    if (made)
        barWidth = newWidth;
    return made;
}

void CYqCtrlTabs::Resize(int32_t newWidth, int32_t x, int32_t y)
{
    if (!view->Window())
        return;
    view->Move(x, y, newWidth, BarHeight());
    // PlaceButtons counts from the right end of the bar, so the new width must be stored before it
    // runs. The scroll is not touched here; the next Layout brings the current tab back into view.
    barWidth = newWidth;
    visibleLimit = newWidth - kTabButtonsRoom;
    PlaceButtons();
}

void CYqCtrlTabs::PlaceButtons()
{
    // Centres the glyphs in the bar's height without the margin, and never above it when the bar
    // is too low. The margin lies below the tabs when upright and above them otherwise, hence the
    // two cases for y.
    const int32_t room = std::max(0, BarHeight() - metrics.margin - kTabButtonGlyphHeight) / 2;
    const int32_t y = metrics.upright ? room : metrics.margin + room;
    buttons[kTabButtonLeft] = YqPixelPoint{barWidth - kButtonLeftFromEnd, y};
    buttons[kTabButtonRight] = YqPixelPoint{barWidth - kButtonRightFromEnd, y};
    buttons[kTabButtonClose] = YqPixelPoint{barWidth - kButtonCloseFromEnd, y};
}

// Places the tabs edge to edge, the current one with its bold width: plain widths of 50 and a bold
// width of 60 for the second of three give 0 to 50, 50 to 110 and 110 to 160. It has to run again
// after a change of the current tab, of a width or of the list.
void CYqCtrlTabs::Layout()
{
    int32_t x = 0;
    for (CYqBaseTab* tab = FirstTab(); tab; tab = tab->NextTab()) {
        tab->left = x;
        tab->right = x + (tab == current ? tab->boldWidth : tab->width);
        if (tab == current && visibleLimit > 0) {
            // Scrolls just far enough: afterwards the tab's right edge lies kTabKeepInside before
            // the visible limit, or its left edge kTabScrollHome inside the bar.
            if (tab->right - scroll > visibleLimit - kTabKeepInside)
                scroll = tab->right - visibleLimit + kTabKeepInside;
            else if (tab->left - scroll < -kTabScrollHome)
                scroll = tab->left + kTabScrollHome;
        }
        x = tab->right;
    }
    totalWidth = x;
    view->Invalidate();
}

bool CYqCtrlTabs::SelectTab(CYqBaseTab* tab, bool ask)
{
    if (!tabs.Contains(tab))
        return false;
    if (ask && !OnTabSelect(tab))
        return false;
    // The owner may have removed tabs meanwhile, this one among them: it is looked for by its
    // address, never followed.
    if (ask && !HoldsTab(tab))
        return false;
    current = tab;
    Layout();
    return true;
}

bool CYqCtrlTabs::CloseTab(CYqBaseTab* tab)
{
    if (!tab)
        tab = current;
    if (!tab || !tabs.Contains(tab))
        return false;
    if (tab != current) {
        if (!CanDeleteTab(tab))
            return false;
        tabs.Delete(tab);
        Layout();
        return true;
    }
    // The neighbour is picked while the tab is still linked: of A, B and C, closing B moves on to
    // C, and closing C moves back to B.
    CYqBaseTab* const next = tab->NextTab() ? tab->NextTab() : tab->PreviousTab();
    if (!CanDeleteTab(tab))
        return false;
    // Cleared before the delete, so that current does not point at a freed tab while the owner is
    // asked about the next one.
    current = nullptr;
    tabs.Delete(tab);
    // A successful SelectTab has already run Layout. Without a neighbour, or when the owner
    // refuses it, no tab is current, but the remaining ones still have to close the gap.
    if (!next || !SelectTab(next, true))
        Layout();
    return true;
}

void CYqCtrlTabs::RemoveAll()
{
    // The owner hears of each tab before the list is cleared.
    for (CYqBaseTab* tab = FirstTab(); tab; tab = tab->NextTab())
        OnTabRemoved(tab);
    tabs.Clear();
    current = nullptr;
    hoveredIndex = -1;
}

CYqBaseTab* CYqCtrlTabs::FindTab(uint64_t id) const
{
    for (CYqBaseTab* tab = FirstTab(); tab; tab = tab->NextTab())
        if (tab->id == id)
            return tab;
    return nullptr;
}

// The new tab gets its widths here but no position; that comes with the next Layout. The result is
// null when the list did not take the tab.
CYqBaseTab* CYqCtrlTabs::AddTab(std::unique_ptr<CYqBaseTab> tab)
{
    CYqBaseTab* const added = tabs.Append(std::move(tab));
    if (added)
        MeasureTab(*added);
    return added;
}

void CYqCtrlTabs::MeasureTab(CYqBaseTab& tab) const
{
    tab.Measure(*view, face, metrics.fontHeight, metrics.currentExtra);
}

bool CYqCtrlTabs::HoldsTab(const CYqBaseTab* tab) const
{
    for (const CYqBaseTab* t = FirstTab(); t; t = t->NextTab())
        if (t == tab)
            return true;
    return false;
}

// Strict leaves out a tab's left edge: with tabs at 0 to 50 and 50 to 110 and no scroll, x = 50
// hits neither, while the loose test gives the second. Presses use the strict test and hovering
// the loose one. From visibleLimit on, the room belongs to the buttons.
CYqBaseTab* CYqCtrlTabs::TabAt(int32_t x, bool strict) const
{
    if (x >= visibleLimit)
        return nullptr;
    for (CYqBaseTab* tab = FirstTab(); tab; tab = tab->NextTab()) {
        const int32_t left = tab->left - scroll;
        const int32_t right = tab->right - scroll;
        if (strict ? (x > left && x < right) : (x >= left && x < right))
            return tab;
    }
    return nullptr;
}

void CYqCtrlTabs::OnLButtonDown(int32_t x, int32_t)
{
    // The bar holds the mouse from the press to the release, so that a release anywhere ends it.
    leftPressed = true;
    view->CaptureMouse();
    if (hotButton == kTabNoButton) {
        CYqBaseTab* const tab = TabAt(x, true);
        if (tab && tab != current)
            SelectTab(tab, true);
        return;
    }
    view->RedrawButtons(true);
    scrollStep = 1;
    if (hotButton == kTabButtonLeft && CanScrollLeft())
        view->StartTimer(kTabTimerScrollLeft, static_cast<uint32_t>(scrollStep));
    else if (hotButton == kTabButtonRight && CanScrollRight())
        view->StartTimer(kTabTimerScrollRight, static_cast<uint32_t>(scrollStep));
    else if (hotButton == kTabButtonClose && current && !OnCloseButton(current))
        CloseTab(current);
}

void CYqCtrlTabs::EndPress()
{
    if (hotButton != kTabNoButton)
        view->RedrawButtons(false);
    // Both timers are stopped whatever button is hot now, since the mouse may have left the button
    // that started one.
    view->StopTimer(kTabTimerScrollLeft);
    view->StopTimer(kTabTimerScrollRight);
    scrollStep = 1;
}

void CYqCtrlTabs::OnLButtonUp()
{
    EndPress();
    if (leftPressed) {
        // Cleared before the release, so that if letting go of the mouse leads to OnCaptureLost,
        // that call returns at once and the press is not ended twice.
        leftPressed = false;
        view->ReleaseMouse();
    }
}

void CYqCtrlTabs::OnCaptureLost()
{
    if (!leftPressed)
        return;
    leftPressed = false;
    EndPress();
}

void CYqCtrlTabs::OnTimer(uint32_t id)
{
    bool moved = false;
    if (id == kTabTimerScrollLeft && scroll > kTabScrollHome) {
        // The max makes the last step land exactly on the home position, however large the step
        // has grown.
        scroll = std::max(scroll - scrollStep, kTabScrollHome);
        moved = true;
    } else if (id == kTabTimerScrollRight && CanScrollRight()) {
        scroll += scrollStep;
        moved = true;
    }
    if (moved) {
        view->Invalidate();
        // Scrolling speeds up by one pixel with each tick that moved, up to the cap; EndPress and
        // the next button press set it back to 1.
        scrollStep = std::min(scrollStep + 1, kTabMaxScrollStep);
    }
}

void CYqCtrlTabs::SetSharedTooltip(std::u16string_view text) const
{
    auto& buffer = baseState().tabTooltip;
    // Longer text is cut to leave one place for the terminating zero.
    const size_t length = std::min(text.size(), buffer.size() - 1);
    std::copy_n(text.begin(), length, buffer.begin());
    buffer[length] = u'\0';
}

// The tooltip is settled in order of rank: first emptied, then set from the tab under the mouse,
// then replaced by that of an active button. The old hover flag is noted while the flags are
// cleared, so the bar is repainted only when the hovered tab changes.
void CYqCtrlTabs::OnMouseMove(int32_t x, int32_t y)
{
    SetSharedTooltip(u"");
    CYqBaseTab* hadHover = nullptr;
    for (CYqBaseTab* tab = FirstTab(); tab; tab = tab->NextTab()) {
        if (tab->hover)
            hadHover = tab;
        tab->hover = false;
    }
    CYqBaseTab* const hovered = TabAt(x, false);
    if (hovered) {
        hovered->hover = true;
        SetSharedTooltip(hovered->tooltip);
        int32_t position = 0;
        for (CYqBaseTab* tab = FirstTab(); tab != hovered; tab = tab->NextTab())
            ++position;
        // The window's tooltip is refreshed only when it is showing and the mouse has reached a
        // tab at another position.
        if (baseState().tabTooltipShowing && position != hoveredIndex)
            view->UpdateTooltip();
        hoveredIndex = position;
    }
    if (hovered != hadHover)
        view->Invalidate();

    int32_t over = kTabNoButton;
    for (int32_t button = kTabButtonLeft; button <= kTabButtonClose; ++button) {
        const YqPixelPoint at = buttons[static_cast<size_t>(button)];
        if (x >= at.x && x < at.x + kTabButtonHitWidth && y >= at.y && y < at.y + kTabButtonHitHeight) {
            over = button;
            break;
        }
    }
    // Both scroll buttons react as soon as either direction can scroll; the press then tests its
    // own direction before it starts a timer.
    const bool scrollable = CanScrollLeft() || CanScrollRight();
    const bool active = over == kTabButtonClose ? closeShown : over != kTabNoButton && scrollable;
    if (active) {
        SetSharedTooltip(buttonTooltips[static_cast<size_t>(over)]);
        if (hotButton != over) {
            hotButton = over;
            view->RedrawButtons(false);
            view->UpdateTooltip();
        }
    } else if (hotButton != kTabNoButton) {
        hotButton = kTabNoButton;
        view->RedrawButtons(false);
    }
    view->TrackMouseLeave();
}

void CYqCtrlTabs::OnMouseLeave()
{
    for (CYqBaseTab* tab = FirstTab(); tab; tab = tab->NextTab())
        tab->hover = false;
    view->Invalidate();
}

void CYqCtrlTabs::OnRButtonDown(int32_t x, int32_t)
{
    if (hotButton != kTabNoButton)
        return;
    CYqBaseTab* const tab = TabAt(x, true);
    if (!tab)
        return;
    if (tab != current)
        SelectTab(tab, true);
    // Set even when the owner refused the selection; the menu is then for the tab that is still
    // current.
    rightPressed = true;
}

void CYqCtrlTabs::OnRButtonUp(YqPixelPoint screen)
{
    if (!rightPressed)
        return;
    // Cleared before the owner is called, so another release during that call opens no second
    // menu.
    rightPressed = false;
    OnContextMenu(current, screen);
}

int32_t CYqCtrlTabs::BarHeight() const
{
    return metrics.margin + metrics.tabHeight + metrics.currentExtra + metrics.outerGap;
}

// The row where the tabs meet the margin. With margin 2, tab height 20, currentExtra 3 and
// outerGap 1 the bar is 26 high; this gives 2, or 23 when upright, and OuterY gives 21, or 4 when
// upright.
int32_t CYqCtrlTabs::AttachY() const
{
    return metrics.upright ? metrics.currentExtra + metrics.outerGap + metrics.tabHeight - 1 : metrics.margin;
}

int32_t CYqCtrlTabs::OuterY() const
{
    return metrics.upright ? metrics.currentExtra + metrics.outerGap : metrics.margin + metrics.tabHeight - 1;
}

// An open outline from the right foot round to the left one, with corners cut by 2 pixels. The
// sign of inward flips it for the upright bar, so both directions share one list of points.
std::array<YqPixelPoint, 6> CYqCtrlTabs::TabShape(const CYqBaseTab& tab) const
{
    const int32_t a = AttachY();
    const int32_t o = OuterY();
    const int32_t inward = metrics.upright ? -1 : 1; // from the attach line into the tab
    const int32_t l = tab.left - scroll;
    const int32_t r = tab.right - scroll;
    return {{{r, a}, {r, o - 2 * inward}, {r - 2, o}, {l + 2, o}, {l, o - 2 * inward}, {l, a}}};
}

std::array<YqPixelPoint, 8> CYqCtrlTabs::CurrentTabShape(const CYqBaseTab& tab) const
{
    const int32_t a = AttachY();
    const int32_t inward = metrics.upright ? -1 : 1;
    // The current tab reaches currentExtra further out than the others: with the numbers at
    // AttachY, to 24, or to 1 when upright. Its feet spread 3 pixels to each side and lie one row
    // beyond the attach line.
    const int32_t c = OuterY() + inward * metrics.currentExtra;
    const int32_t l = tab.left - scroll;
    const int32_t r = tab.right - scroll;
    return {{{r + 3, a - inward},
             {r, a + 2 * inward},
             {r, c - 2 * inward},
             {r - 2, c},
             {l + 2, c},
             {l, c - 2 * inward},
             {l, a + 2 * inward},
             {l - 3, a - inward}}};
}

// Red is the lowest byte. Most colours get lighter: 240, 240, 240 becomes 251, 252, 253. Near
// white there is no room for that, so 250, 250, 250 goes darker to 239, 238, 237. With only red
// high, the others still rise: 250, 100, 100 becomes 255, 112, 113.
YqColour CYqCtrlTabs::HoverFill(YqColour tabFill)
{
    const auto red = static_cast<uint8_t>(tabFill & 0xFF);
    const auto green = static_cast<uint8_t>((tabFill >> 8) & 0xFF);
    const auto blue = static_cast<uint8_t>((tabFill >> 16) & 0xFF);
    if (red < 245)
        return yqRgb(static_cast<uint8_t>(red + 11), raised(green, 12, 244), raised(blue, 13, 243));
    if (green > 243 && blue > 242)
        return yqRgb(static_cast<uint8_t>(red - 11), static_cast<uint8_t>(green - 12), static_cast<uint8_t>(blue - 13));
    return yqRgb(255, raised(green, 12, 244), raised(blue, 13, 243));
}

bool CYqCtrlTabs::GlyphPixel(int32_t button, bool canAct, int32_t column, int32_t row)
{
    if (column < 0 || column >= 8 || row < 0 || row >= 9)
        return false;
    // A button that is neither left nor right gets the close glyph, for which canAct makes no
    // difference. A scroll arrow is filled when it can act and hollow when it cannot.
    size_t glyph = 4;
    if (button == kTabButtonLeft)
        glyph = canAct ? 0 : 1;
    else if (button == kTabButtonRight)
        glyph = canAct ? 2 : 3;
    return kGlyphs[glyph][static_cast<size_t>(row)][column] == '#';
}
