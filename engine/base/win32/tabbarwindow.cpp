// The tab bar's window: creation with its tooltip, painting of tabs and buttons, and the messages
// handed to the bar.
#include "engine/base/win32/tabbarwindow.h"

#include "engine/base/base_state.h"
#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/message_point.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/base/win32/window_class.h"

#include <commctrl.h>

#include <string>

namespace {

// Gives a tab bar its window: input and timer messages go to the bar object, which calls back to
// redraw, capture the mouse or run timers. Create binds the bar first, then the window, then the
// tooltip, which needs the window as owner. Painting reads all geometry and colours from the bar
// and goes through a back buffer, except for RedrawButtons, which draws straight on the window.
// The tooltip's text and showing flag live in the shared base state and are served by OnNotify.
constexpr UINT kTooltipDelay = 500;
constexpr int32_t kButtonsWidth = 51;
// The frame spans columns 0 to 13 and rows 0 to 14. An 8 by 9 glyph at offset 3, 2 fills columns 3
// to 10 and rows 2 to 10, so it stays inside even when a press shifts it by one.
constexpr int32_t kFrameWidth = 14;
constexpr int32_t kFrameHeight = 15;
constexpr COLORREF kBlack = RGB(0, 0, 0);
// A showing tooltip moves below the cursor, shifted left by this much per two characters.
constexpr int32_t kTooltipShiftPerTwo = 5;
constexpr int32_t kTooltipBelowCursor = 15;

GdiFont makeFont(std::u16string_view face, int32_t height, bool bold)
{
    // A view need not end in a null character, which CreateFontW requires, so the name is copied.
    const std::u16string name(face);
    return GdiFont(CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                               yqW(name.c_str())));
}

// The pixel at x2, y2 is not drawn; callers that need it must aim one further.
void drawLine(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

} // namespace

TabBarWindow::~TabBarWindow()
{
    bar = nullptr; // the bar is going: the last messages get the default handling
    if (window) {
        const HWND closing = window;
        // On success OnNcDestroy has already cleared window during the call; only a failed
        // destruction needs unbinding by hand.
        if (!DestroyWindow(closing)) {
            SetWindowLongPtrW(closing, GWLP_USERDATA, 0);
            window = nullptr;
        }
    }
}

// Measures on the screen's device context, so it works before Create. It shares makeFont with
// DrawTabs, which keeps measured and painted widths in step; without a device context the width is
// 0.
int32_t TabBarWindow::TextWidth(std::u16string_view text, std::u16string_view face, int32_t height, bool bold) const
{
    const WindowDc display(nullptr);
    if (!display)
        return 0;
    const GdiFont font = makeFont(face, height, bold);
    const SelectedObject selected(display.Get(), font.Get());
    SIZE size{};
    GetTextExtentPoint32W(display.Get(), yqW(std::u16string(text).c_str()), static_cast<int>(text.size()), &size);
    return size.cx;
}

YqWindowHandle TabBarWindow::Create(CYqCtrlTabs& newBar, YqWindowHandle parent, int32_t x, int32_t y, int32_t width,
                                    int32_t height)
{
    if (window)
        return window;
    if (!yqRegisterWindowClass(instance, kClassName, yqBoundWindowProc<TabBarWindow>, nullptr))
        return nullptr;
    // The bar must be known before creation: HandleMessage gives messages the default handling
    // while it is null.
    bar = &newBar;
    // The result is only tested. The code below uses window, which the bound procedure has to have
    // set by now from the object pointer passed as the creation parameter.
    if (!CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE, x, y, width, height, static_cast<HWND>(parent),
                         nullptr, instance, this)) {
        bar = nullptr;
        return nullptr;
    }
    ShowWindow(window, SW_SHOW);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    // Registers the tooltip class, which must exist before the next call can create such a window.
    InitCommonControlsEx(&controls);
    tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, instance,
                              nullptr);
    // A missing tooltip is no failure: the tab bar works without it, and the other methods test
    // the handle.
    if (tooltip) {
        SetWindowPos(tooltip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // Lets the tooltip watch the window's mouse messages itself, so HandleMessage need not
        // relay them.
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = window;
        // Window and id together name the tool; Move has to pass the same pair to find it again.
        tool.uId = 0;
        tool.hinst = instance;
        // No fixed text: the tooltip asks for it through TTN_GETDISPINFOW, so it can change from
        // tab to tab.
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        GetClientRect(window, &tool.rect);
        SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(kTooltipDelay, 0));
        SendMessageW(tooltip, TTM_ACTIVATE, TRUE, 0);
    }
    return window;
}

void TabBarWindow::Move(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!window)
        return;
    MoveWindow(window, x, y, width, height, TRUE);
    if (tooltip) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = window;
        tool.uId = 0;
        // The tool's rectangle does not follow the window, so a wider bar would have no tooltips
        // in its new part without this.
        GetClientRect(window, &tool.rect);
        SendMessageW(tooltip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void TabBarWindow::Invalidate()
{
    if (window)
        InvalidateRect(window, nullptr, FALSE);
}

// Repaints just the button strip at once. The pressed look is not stored: a later full paint draws
// the buttons released.
void TabBarWindow::RedrawButtons(bool pressed)
{
    if (!window)
        return;
    const WindowDc dc(window);
    if (dc)
        DrawButtons(dc.Get(), pressed);
}

void TabBarWindow::StartTimer(uint32_t id, uint32_t milliseconds)
{
    // Starting an id that is already running replaces that timer. With no callback given, it
    // reports through WM_TIMER to the bar's OnTimer.
    if (window)
        SetTimer(window, id, milliseconds, nullptr);
}

void TabBarWindow::StopTimer(uint32_t id)
{
    if (window)
        KillTimer(window, id);
}

void TabBarWindow::CaptureMouse()
{
    if (window)
        SetCapture(window);
}

void TabBarWindow::ReleaseMouse()
{
    // Releases only its own capture, never that of another window.
    if (window && GetCapture() == window)
        ReleaseCapture();
}

void TabBarWindow::UpdateTooltip()
{
    if (tooltip)
        SendMessageW(tooltip, TTM_UPDATE, 0, 0);
}

void TabBarWindow::TrackMouseLeave()
{
    if (!window)
        return;
    // Works for one departure only: after WM_MOUSELEAVE it has to be requested again.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
    TrackMouseEvent(&track);
}

void TabBarWindow::PaintInto(HDC target) const
{
    if (!bar)
        return;
    const int32_t w = bar->BarWidth();
    const int32_t h = bar->BarHeight();
    const BackBuffer buffer(target, w, h);
    if (!buffer)
        return;
    const HDC dc = buffer.Dc();
    const TabBarColours& colours = bar->Colours();
    const GdiBrush back(CreateSolidBrush(colours.background));
    const RECT all{0, 0, w, h};
    FillRect(dc, &all, back.Get());
    DrawTabs(dc);
    // Drawn after the tabs, because its background fill covers any tab that reaches into the
    // button strip.
    DrawButtons(dc, false);
    if (bar->Metrics().outerFrame) {
        const GdiPen pen(CreatePen(PS_SOLID, 1, colours.tabOutline));
        const SelectedObject selected(dc, pen.Get());
        // Four points make three sides. With width 200 and height 30 an upright bar gets (0,29),
        // (0,0), (199,0), (199,29), which leaves the bottom open; otherwise the top stays open.
        POINT frame[4];
        if (bar->Metrics().upright) {
            frame[0] = {0, h - 1}, frame[1] = {0, 0}, frame[2] = {w - 1, 0}, frame[3] = {w - 1, h - 1};
        } else {
            frame[0] = {0, 0}, frame[1] = {0, h - 1}, frame[2] = {w - 1, h - 1}, frame[3] = {w - 1, 0};
        }
        Polyline(dc, frame, 4);
    }
    buffer.CopyTo(target);
}

void TabBarWindow::DrawTabs(HDC dc) const
{
    const TabBarMetrics& metrics = bar->Metrics();
    const TabBarColours& colours = bar->Colours();
    const int32_t w = bar->BarWidth();
    const int32_t h = bar->BarHeight();
    const int32_t a = bar->AttachY();
    const GdiFont normal = makeFont(bar->Face(), metrics.fontHeight, false);
    const GdiFont bold = makeFont(bar->Face(), metrics.fontHeight, true);
    SetBkMode(dc, TRANSPARENT);
    const auto caption = [&](const CYqBaseTab& tab, int32_t offset) {
        const std::u16string text = tab.ShownCaption();
        // The middle of the scrolled tab plus 2: left 10, right 90 and scroll 20 give (-10 + 70) /
        // 2 + 2 = 32.
        const int32_t centre = (tab.Left() - bar->Scroll() + tab.Right() - bar->Scroll()) / 2 + 2;
        SetTextAlign(dc, TA_CENTER | (metrics.upright ? TA_BOTTOM : TA_TOP));
        // The offset leads away from the attach line: upwards for an upright bar, where the text
        // hangs by its bottom edge, and downwards otherwise.
        TextOutW(dc, centre, metrics.upright ? a - offset : a + offset, yqW(text.c_str()),
                 static_cast<int>(text.size()));
    };
    {
        const GdiPen outline(CreatePen(PS_SOLID, 1, colours.tabOutline));
        const GdiBrush fill(CreateSolidBrush(colours.tabFill));
        const GdiBrush hover(CreateSolidBrush(CYqCtrlTabs::HoverFill(colours.tabFill)));
        const SelectedObject pen(dc, outline.Get());
        const SelectedObject font(dc, normal.Get());
        SetTextColor(dc, colours.tabText);
        CYqBaseTab* last = bar->FirstTab();
        while (last && last->NextTab())
            last = last->NextTab();
        // Goes from last to first so that each tab overlaps the one after it in the list. The
        // current tab is drawn again further down and ends up on top of all.
        for (const CYqBaseTab* tab = last; tab; tab = tab->PreviousTab()) {
            // Skips tabs wholly scrolled out: with scroll 100, a tab from 40 to 100 ends at 0 and
            // is left out.
            if (tab->Right() - bar->Scroll() <= 0 || tab->Left() - bar->Scroll() >= bar->VisibleLimit())
                continue;
            const auto shape = bar->TabShape(*tab);
            POINT points[6];
            // The point array is sized for this shape; a shape with more points needs a larger
            // array and another count in Polygon.
            for (size_t i = 0; i < shape.size(); ++i)
                points[i] = POINT{shape[i].x, shape[i].y};
            const SelectedObject brush(dc, tab->Hover() ? hover.Get() : fill.Get());
            Polygon(dc, points, 6);
            caption(*tab, metrics.textOffset);
        }
    }
    const GdiPen currentPen(CreatePen(PS_SOLID, 1, colours.currentOutline));
    const GdiBrush currentFill(CreateSolidBrush(colours.currentFill));
    const SelectedObject pen(dc, currentPen.Get());
    // The base line borders the margin strip. With height 30 and margin 4 it is row 25 above rows
    // 26 to 29 when upright, otherwise row 4 below rows 0 to 3.
    const int32_t y = metrics.upright ? h - metrics.margin - 1 : metrics.margin;
    drawLine(dc, 0, y, w - 1, y);
    if (metrics.sideLines) {
        // The far edge is either the last row, which a margin fill below paints over between the
        // side columns, or row -1, which lies outside the bar.
        const int32_t e = metrics.upright ? h - 1 : -1;
        const POINT side[4]{{w - 1, y}, {w - 1, e}, {0, e}, {0, y}};
        Polyline(dc, side, 4);
    }
    // Drawn after the base line, so that its shape covers the line where the two meet.
    if (const CYqBaseTab* current = bar->CurrentTab()) {
        const auto shape = bar->CurrentTabShape(*current);
        POINT points[8];
        for (size_t i = 0; i < shape.size(); ++i)
            points[i] = POINT{shape[i].x, shape[i].y};
        const SelectedObject brush(dc, currentFill.Get());
        Polygon(dc, points, 8);
        const SelectedObject font(dc, bold.Get());
        SetTextColor(dc, colours.currentText);
        caption(*current, metrics.currentTextOffset);
    }
    if (metrics.margin != 0) {
        const SelectedObject brush(dc, currentFill.Get());
        const int32_t top = metrics.upright ? h - metrics.margin : 0;
        // Starts at column 1 and is two narrower, so the side lines in the first and last column
        // survive the fill.
        if (metrics.sideLines)
            PatBlt(dc, 1, top, w - 2, metrics.margin, PATCOPY);
        else
            PatBlt(dc, 0, top, w, metrics.margin, PATCOPY);
    }
}

void TabBarWindow::DrawGlyph(HDC dc, int32_t button, bool canAct, int32_t x, int32_t y) const
{
    // Asks the bar for each of the 8 by 9 pixels, so the glyph's shape is decided there, including
    // how it differs when the button cannot act.
    for (int32_t row = 0; row < 9; ++row)
        for (int32_t column = 0; column < 8; ++column)
            if (CYqCtrlTabs::GlyphPixel(button, canAct, column, row))
                SetPixel(dc, x + column, y + row, bar->Colours().tabText);
}

void TabBarWindow::DrawButtons(HDC dc, bool pressed) const
{
    if (!bar)
        return;
    const TabBarMetrics& metrics = bar->Metrics();
    const TabBarColours& colours = bar->Colours();
    const int32_t w = bar->BarWidth();
    // With an outer frame the strip stops one column short to spare the frame: for width 300 it
    // runs from 249 to 299 instead of 300, the right edge being exclusive. Below a margin of 4,
    // heights 18, 2 and 2 give top 5 and bottom 5 + 18 + 2 + 2 - 2 = 25.
    const RECT area{w - kButtonsWidth, metrics.upright ? 1 : metrics.margin + 1,
                    w - kButtonsWidth + (metrics.outerFrame ? kButtonsWidth - 1 : kButtonsWidth),
                    (metrics.upright ? 1 : metrics.margin + 1) + metrics.tabHeight + metrics.currentExtra +
                        metrics.outerGap - 2};
    const GdiBrush back(CreateSolidBrush(colours.background));
    FillRect(dc, &area, back.Get());
    const GdiPen light(CreatePen(PS_SOLID, 1, colours.tabFill));
    const GdiPen dark(CreatePen(PS_SOLID, 1, kBlack));
    const auto frame = [&](YqPixelPoint at) {
        const int32_t right = at.x + kFrameWidth - 1;
        const int32_t bottom = at.y + kFrameHeight - 1;
        {
            // Light above and left with dark below and right looks raised; a press swaps the pens
            // and it looks sunken.
            const SelectedObject pen(dc, pressed ? dark.Get() : light.Get());
            drawLine(dc, at.x, bottom, at.x, at.y);
            drawLine(dc, at.x, at.y, right, at.y);
        }
        const SelectedObject pen(dc, pressed ? light.Get() : dark.Get());
        drawLine(dc, right, at.y, right, bottom);
        // Aims one pixel past the left edge, since the end point itself is not drawn.
        drawLine(dc, right, bottom, at.x - 1, bottom);
    };
    const int32_t shift = pressed ? 1 : 0;
    const bool canLeft = bar->CanScrollLeft();
    const bool canRight = bar->CanScrollRight();
    // Both arrows appear as soon as one direction can scroll; the one that cannot act never gets a
    // frame.
    if (canLeft || canRight) {
        for (const int32_t button : {kTabButtonLeft, kTabButtonRight}) {
            const bool canAct = button == kTabButtonLeft ? canLeft : canRight;
            const YqPixelPoint at = bar->ButtonPosition(button);
            const bool framed = bar->HotButton() == button && canAct;
            if (framed)
                frame(at);
            // Only the framed button follows the press; the others keep their place.
            const int32_t glyphShift = framed ? shift : 0;
            DrawGlyph(dc, button, canAct, at.x + 3 + glyphShift, at.y + 2 + glyphShift);
        }
    }
    if (bar->CloseShown()) {
        const YqPixelPoint at = bar->ButtonPosition(kTabButtonClose);
        const bool framed = bar->HotButton() == kTabButtonClose;
        if (framed)
            frame(at);
        const int32_t glyphShift = framed ? shift : 0;
        DrawGlyph(dc, kTabButtonClose, true, at.x + 3 + glyphShift, at.y + 2 + glyphShift);
    }
}

LRESULT TabBarWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a bar only the destruction is handled here, as the handles must be cleared even
    // then.
    if (!bar && message != WM_NCDESTROY)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: {
        const PaintDc dc(window);
        if (dc.Get())
            PaintInto(dc.Get());
        return 0;
    }
    case WM_NOTIFY:
        // Only TTN_SHOW gives a non-zero answer, which must reach the tooltip; zero goes on to the
        // default handling.
        if (const LRESULT answered = OnNotify(lParam))
            return answered;
        break;
    case WM_COMMAND:
        bar->OnCommand(LOWORD(wParam));
        break;
    case WM_TIMER:
        bar->OnTimer(static_cast<uint32_t>(wParam));
        break;
    case WM_MOUSEMOVE:
        bar->OnMouseMove(yqLParamX(lParam), yqLParamY(lParam));
        break;
    case WM_LBUTTONDOWN:
        bar->OnLButtonDown(yqLParamX(lParam), yqLParamY(lParam));
        break;
    case WM_LBUTTONUP:
        bar->OnLButtonUp();
        break;
    case WM_CAPTURECHANGED:
        // The parameter names the window that gains the capture. It is null after ReleaseMouse, so
        // the bar hears of its own releases too.
        if (reinterpret_cast<HWND>(lParam) != window)
            bar->OnCaptureLost();
        break;
    case WM_RBUTTONDOWN:
        bar->OnRButtonDown(yqLParamX(lParam), yqLParamY(lParam));
        break;
    case WM_RBUTTONUP: {
        POINT screen{yqLParamX(lParam), yqLParamY(lParam)};
        // The bar gets the release in screen coordinates but the press in client coordinates.
        ClientToScreen(window, &screen);
        bar->OnRButtonUp(YqPixelPoint{screen.x, screen.y});
        break;
    }
    case WM_MOUSELEAVE:
        bar->OnMouseLeave();
        break;
    case WM_NCDESTROY: {
        const HWND destroyed = window;
        OnNcDestroy();
        return DefWindowProcW(destroyed, message, wParam, lParam);
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TabBarWindow::OnNotify(LPARAM lParam)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header)
        return 0;
    BaseState& state = baseState();
    switch (header->code) {
    case TTN_GETDISPINFOW: {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        // Passes a pointer into the shared state, not a copy, so the buffer must stay in place and
        // end in a null character.
        info->lpszText = yqW(state.tabTooltip.data());
        info->hinst = nullptr;
        return 0;
    }
    case TTN_POP:
        state.tabTooltipShowing = false;
        return 0;
    case TTN_SHOW: {
        POINT cursor{};
        GetCursorPos(&cursor);
        const auto length = static_cast<int32_t>(std::u16string_view(state.tabTooltip.data()).size());
        // Eleven characters shift the tooltip by 5 * (11 / 2) = 25, so a cursor at 400, 300 puts
        // it at 375, 315.
        SetWindowPos(header->hwndFrom, nullptr, cursor.x - kTooltipShiftPerTwo * (length / 2),
                     cursor.y + kTooltipBelowCursor, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        state.tabTooltipShowing = true;
        // A non-zero answer tells the tooltip to keep this position instead of its own.
        return 1;
    }
    default:
        return 0;
    }
}

void TabBarWindow::OnNcDestroy()
{
    // Also reached when the parent takes the bar down with it; the tooltip, owned by the bar, goes too.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    window = nullptr;
    tooltip = nullptr;
}
