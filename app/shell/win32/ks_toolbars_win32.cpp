// The main window's docks and toolbars over the common controls' toolbar: each toolbar sits in a
// frame of ours with a grip; the frame sits on a dock window or in a floating window.
#include "app/shell/win32/ks_toolbars_win32.h"

#include "app/shell/ks_actions.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// Keeps the main window's toolbars on four docks or in floating windows, and moves them when the
// user drags a grip. Place measures and arranges them from the stored layout; Drop and
// FloatingClosed change that layout and then call the relayout callback. The window procedures are
// free functions, so they reach the object through this pointer and find their toolbar by an index
// kept in the window's user data. Button commands are passed on to the main window. The pointer
// holds one KsToolbarDocks at a time, the last one built.
KsToolbarDocks* gKsToolbarDocks = nullptr;

constexpr DWORD kKsFloatingStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kKsFloatingExStyle = WS_EX_TOOLWINDOW;
// An empty dock still catches a toolbar dropped this near its edge.
constexpr int kKsDockCatch = 24;
// Goes into iBitmap, which for a separator button is its width in pixels and not an image index.
constexpr int kKsSeparatorWidth = 6;

// The one drag in progress, shared by all frames. It starts on a press in a grip and ends on
// release or when the mouse capture is lost.
struct KsToolbarDrag {
    size_t toolbar = 0;
    // Where the grip was pressed, in the frame's client coordinates. Drop subtracts it so that the
    // frame keeps its position under the pointer.
    POINT grab{};
    bool active = false;
};
KsToolbarDrag gKsToolbarDrag;

size_t KsToolbarIndexOf(HWND window)
{
    // The user data holds the index plus one, so zero means not yet set. In that case the result
    // wraps round to the largest size_t, which the range checks in Hint, Drop and FloatingClosed
    // turn away.
    return static_cast<size_t>(GetWindowLongPtrW(window, GWLP_USERDATA) - 1);
}

bool KsToolbarUpright(HWND frame)
{
    return gKsToolbarDocks && gKsToolbarDocks->Vertical(KsToolbarIndexOf(frame));
}

bool KsInToolbarGrip(HWND frame, POINT at)
{
    // The grip runs along the top of an upright toolbar and along the left side of any other.
    return KsToolbarUpright(frame) ? at.y <= kKsToolbarGrip : at.x <= kKsToolbarGrip;
}

void KsPaintToolbarFrame(HWND frame)
{
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(frame, &paint);
    RECT client{};
    GetClientRect(frame, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const bool vertical = KsToolbarUpright(frame);
    // The grip is two raised ridges side by side, each 3 pixels thick: the first covers 3 to 6,
    // and the offset below puts the second at 6 to 9.
    RECT grip = vertical ? RECT{3, 3, client.right - 3, 6} : RECT{3, 3, 6, client.bottom - 3};
    DrawEdge(dc, &grip, BDR_RAISEDINNER, BF_RECT);
    OffsetRect(&grip, vertical ? 0 : 3, vertical ? 3 : 0);
    DrawEdge(dc, &grip, BDR_RAISEDINNER, BF_RECT);
    DrawEdge(dc, &client, BDR_RAISEDINNER, BF_RECT);
    EndPaint(frame, &paint);
}

LRESULT CALLBACK KsToolbarFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The coordinates are signed: with the mouse captured, a release left of or above the frame
    // gives negative values. 0xFFF6 has to be read as -10, not 65526. For messages that carry no
    // position, this value is not used.
    const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_PAINT:
        KsPaintToolbarFrame(hwnd);
        return 0;
    case WM_SETCURSOR: {
        // Over the grip the cursor says the toolbar can be moved.
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(hwnd, &cursor);
        if (LOWORD(lParam) == HTCLIENT && KsInToolbarGrip(hwnd, cursor)) {
            SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32646))); // the four-way arrow
            // TRUE ends the handling here; DefWindowProcW would set the class cursor again.
            return TRUE;
        }
        break;
    }
    case WM_LBUTTONDOWN:
        if (!KsInToolbarGrip(hwnd, at))
            return 0;
        gKsToolbarDrag = {KsToolbarIndexOf(hwnd), at, true};
        // With the capture held, the release reaches this frame even when the pointer is over a
        // dock or another program by then.
        SetCapture(hwnd);
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
        if (!gKsToolbarDrag.active || gKsToolbarDrag.toolbar != KsToolbarIndexOf(hwnd))
            return 0;
        const KsToolbarDrag drag = gKsToolbarDrag;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED to this same procedure at
        // once. That nested message then finds no active drag and returns, and the drop below
        // happens once.
        gKsToolbarDrag.active = false;
        // Capture taken away without a release cancels the drag, and the toolbar stays where it
        // is.
        if (message == WM_CAPTURECHANGED)
            return 0;
        if (GetCapture() == hwnd)
            ReleaseCapture();
        POINT screen = at;
        ClientToScreen(hwnd, &screen);
        if (gKsToolbarDocks)
            gKsToolbarDocks->Drop(drag.toolbar, screen, drag.grab);
        return 0;
    }
    case WM_COMMAND:
        // The buttons are the main window's actions.
        if (gKsToolbarDocks && lParam)
            SendMessageW(gKsToolbarDocks->Main(), WM_COMMAND, MAKEWPARAM(LOWORD(wParam), 0), 0);
        return 0;
    case WM_NOTIFY: {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        if (info->hdr.code == TTN_GETDISPINFOW && gKsToolbarDocks) {
            // The tooltip reads the text through this pointer after the return, so it must point
            // at lasting storage. Hint gives the string kept in the bar or a literal.
            info->lpszText = const_cast<wchar_t*>(
                gKsToolbarDocks->Hint(KsToolbarIndexOf(hwnd), static_cast<int>(info->hdr.idFrom)));
            return 0;
        }
        break;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK KsFloatingToolbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Not passed to DefWindowProcW, which would destroy the window and with it the frame and
    // toolbar inside. The layout is changed instead, and Redock takes the frame out before the
    // window goes.
    if (message == WM_CLOSE) {
        if (gKsToolbarDocks)
            gKsToolbarDocks->FloatingClosed(KsToolbarIndexOf(hwnd));
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The text of a button: its own where the table gives one, else its action's.
std::wstring KsButtonText(const KsToolButton& button, const KsAction* action)
{
    const std::u16string_view text = !button.caption.empty() ? button.caption : action ? action->caption : u"";
    return std::wstring(text.begin(), text.end());
}

} // namespace

KsToolbarDocks::KsToolbarDocks(HWND mainWindow, HFONT textFont, const TKsActionList& actions,
                               std::function<void()> relayoutMain)
    : main(mainWindow), font(textFont), relayout(std::move(relayoutMain))
{
    // Set before any window is created, because the window procedures look for the object here.
    gKsToolbarDocks = this;
    INITCOMMONCONTROLSEX init{sizeof init, ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
    ksRegisterClass(kKsClassDock, DefWindowProcW, GetSysColorBrush(COLOR_BTNFACE));
    ksRegisterClass(kKsClassToolbar, ksGuardedProc<KsToolbarFrameProc>, GetSysColorBrush(COLOR_BTNFACE));
    ksRegisterClass(kKsClassFloating, ksGuardedProc<KsFloatingToolbarProc>, GetSysColorBrush(COLOR_BTNFACE));
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (size_t d = 0; d < docks.size(); ++d) {
        const std::u16string name(kKsDockNames[d]);
        docks[d] = CreateWindowExW(0, kKsClassDock, ksW(name), WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0,
                                   0, main, nullptr, instance, nullptr);
    }
    for (size_t i = 0; i < bars.size(); ++i) {
        const KsToolbar& table = kKsToolbars[i];
        Bar& bar = bars[i];
        const std::u16string caption(table.caption);
        // Every frame starts hidden on the first dock. Place later moves it to the dock its layout
        // names, or Float to a window of its own.
        bar.frame = CreateWindowExW(0, kKsClassToolbar, ksW(caption), WS_CHILD | WS_CLIPCHILDREN, 0, 0, 10, 10,
                                    docks[0], nullptr, instance, nullptr);
        SetWindowLongPtrW(bar.frame, GWLP_USERDATA, static_cast<LONG_PTR>(i + 1));
        // The CCS styles stop the control from sizing and aligning itself to its parent; Place and
        // Float set its rectangle.
        bar.toolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"",
                                      WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TOOLTIPS |
                                          CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER,
                                      0, 0, 10, 10, bar.frame, nullptr, instance, nullptr);
        // The control must know the size of TBBUTTON before it is given any buttons.
        SendMessageW(bar.toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        SendMessageW(bar.toolbar, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SendMessageW(bar.toolbar, TB_SETBITMAPSIZE, 0, MAKELONG(0, 0));
        std::vector<TBBUTTON> buttons;
        for (const KsToolButton& button : table.buttons) {
            TBBUTTON item{};
            if (button.action.empty()) {
                item.iBitmap = kKsSeparatorWidth;
                item.fsStyle = BTNS_SEP;
                buttons.push_back(item);
                continue;
            }
            const KsAction* action = actions.Find(button.action);
            // A button whose action is unknown is left out, so positions in the control can differ
            // from those in the table. States and hints therefore go by command id.
            if (!action)
                continue;
            std::wstring text = KsButtonText(button, action);
            bar.hints.emplace_back(action->id, std::wstring(action->caption.begin(), action->caption.end()));
            // TB_ADDSTRINGW takes a list of strings ended by an extra zero. This one and the
            // terminator of c_str make the two; the message returns the new string's index.
            text.push_back(L'\0');
            item.iBitmap = I_IMAGENONE;
            item.idCommand = action->id;
            item.fsState = TBSTATE_ENABLED;
            item.fsStyle = BTNS_AUTOSIZE | BTNS_SHOWTEXT;
            item.iString = SendMessageW(bar.toolbar, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(text.c_str()));
            buttons.push_back(item);
        }
        SendMessageW(bar.toolbar, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
        SendMessageW(bar.toolbar, TB_AUTOSIZE, 0, 0);
    }
    ApplyStates(actions);
}

KsToolbarDocks::~KsToolbarDocks()
{
    // Floating windows are owned by the main window and go when it is destroyed, so a handle may
    // be dead by now. Destroying a live one takes its frame and toolbar with it.
    for (Bar& bar : bars)
        if (bar.floating && IsWindow(bar.floating))
            DestroyWindow(bar.floating);
    // A newer object may have taken the pointer over, and it must keep it.
    if (gKsToolbarDocks == this)
        gKsToolbarDocks = nullptr;
}

const wchar_t* KsToolbarDocks::Hint(size_t toolbar, int id) const
{
    if (toolbar < bars.size())
        for (const auto& [button, hint] : bars[toolbar].hints)
            if (button == id)
                return hint.c_str();
    return L"";
}

void KsToolbarDocks::SetLayout(const KsToolbarLayout& newLayout)
{
    // Only stores the layout; the windows follow at the next Place.
    layout = newLayout;
}

// A vertical toolbar wraps after every button, so its buttons stand one under the other; in
// several columns it wraps after every columns-th button and leaves its separators out.
void KsToolbarDocks::Orient(Bar& bar, bool vertical, int columns)
{
    columns = vertical ? std::max(columns, 1) : 1;
    // Most layouts change nothing here, so the buttons are not touched again without need.
    if (bar.vertical == vertical && bar.columns == columns)
        return;
    bar.vertical = vertical;
    bar.columns = columns;
    const int count = static_cast<int>(SendMessageW(bar.toolbar, TB_BUTTONCOUNT, 0, 0));
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTONINFOW info{};
        info.cbSize = sizeof info;
        info.dwMask = TBIF_BYINDEX | TBIF_STATE | TBIF_STYLE;
        if (SendMessageW(bar.toolbar, TB_GETBUTTONINFOW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info)) < 0)
            continue;
        const bool separator = (info.fsStyle & BTNS_SEP) != 0;
        bool wrap = vertical && columns == 1;
        if (separator) {
            const bool hidden = columns > 1;
            info.fsState = static_cast<BYTE>(hidden ? (info.fsState | TBSTATE_HIDDEN) : (info.fsState & ~TBSTATE_HIDDEN));
        } else {
            // Counts buttons without the separators. With two columns, placed 1, 3 and 5 wrap,
            // that is the second, fourth and sixth button.
            wrap = wrap || (vertical && placed % columns == columns - 1);
            ++placed;
        }
        info.fsState = static_cast<BYTE>(wrap ? (info.fsState | TBSTATE_WRAP) : (info.fsState & ~TBSTATE_WRAP));
        // Only the state is written back; the style was read just to recognise separators.
        info.dwMask = TBIF_BYINDEX | TBIF_STATE;
        SendMessageW(bar.toolbar, TB_SETBUTTONINFOW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
    }
    SendMessageW(bar.toolbar, TB_AUTOSIZE, 0, 0);
}

// Finds the fewest columns that keep an upright frame within length by wrapping and measuring
// again. If one column is 260 high and two are 140, a length of 200 gives two. It stops at one
// column per button even if the frame is still too high, and stays at one column when length is
// zero.
void KsToolbarDocks::FitColumns(Bar& bar, int length)
{
    const int count = static_cast<int>(SendMessageW(bar.toolbar, TB_BUTTONCOUNT, 0, 0));
    int columns = 1;
    Orient(bar, true, columns);
    while (length > 0 && FrameSize(bar).cy > length && columns < count)
        Orient(bar, true, ++columns);
}

// The frame around the toolbar's buttons: the buttons' extent, the grip before them and a border.
SIZE KsToolbarDocks::FrameSize(const Bar& bar) const
{
    LONG right = 0;
    LONG bottom = 0;
    const int count = static_cast<int>(SendMessageW(bar.toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        RECT item{};
        // Hidden buttons give no rectangle and so take no part in the size.
        if (!SendMessageW(bar.toolbar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)))
            continue;
        if (item.right <= item.left)
            continue;
        right = std::max(right, item.right);
        bottom = std::max(bottom, item.bottom);
    }
    // A toolbar with no visible button still gets a small area, so its frame and grip can be seen.
    right = std::max<LONG>(right, 8);
    bottom = std::max<LONG>(bottom, 8);
    return bar.vertical ? SIZE{right + 4, bottom + kKsToolbarGrip + 4} : SIZE{right + kKsToolbarGrip + 4, bottom + 4};
}

// Lays out all docks inside client, given in the main window's client coordinates, and returns the
// rectangle left over in the middle. The top and bottom docks are arranged first over the full
// width, since their thickness decides how much height the side docks get.
RECT KsToolbarDocks::Place(RECT client)
{
    // Each entry holds the extent along the dock first and the depth across it second, so side
    // docks store height before width. The frames array keeps the plain width and height for
    // moving the windows.
    std::array<KsBarSize, std::size(kKsToolbars)> sizes{};
    std::array<SIZE, std::size(kKsToolbars)> frames{};
    for (size_t i = 0; i < bars.size(); ++i) {
        if (layout[i].floating) {
            // Marked as floating but without a window yet, for example in a layout just set: it
            // opens 40 pixels in from the corner. An existing window keeps its place.
            if (!bars[i].floating) {
                POINT at{client.left + 40, client.top + 40};
                ClientToScreen(main, &at);
                Float(i, at);
            }
            continue;
        }
        if (ksIsVerticalDock(layout[i].dock))
            continue;
        Orient(bars[i], false);
        frames[i] = FrameSize(bars[i]);
        sizes[i] = {frames[i].cx, frames[i].cy};
    }
    const int width = std::max<int>(0, client.right - client.left);
    const int height = std::max<int>(0, client.bottom - client.top);
    arrangements[0] = ksArrangeDock(layout, kKsDockNames[0], sizes, width);
    arrangements[1] = ksArrangeDock(layout, kKsDockNames[1], sizes, width);
    const int top = arrangements[0].thickness;
    // Cut so that the docks never overlap. With a height of 50, a top dock of 30 and a bottom one
    // of 30, the bottom gets 20 and the middle 0.
    const int bottom = std::min(arrangements[1].thickness, std::max(0, height - top));
    const int middle = std::max(0, height - top - bottom);
    // The side docks' toolbars take as many columns as keep them within the room between.
    for (size_t i = 0; i < bars.size(); ++i) {
        if (layout[i].floating || !ksIsVerticalDock(layout[i].dock))
            continue;
        FitColumns(bars[i], middle);
        frames[i] = FrameSize(bars[i]);
        sizes[i] = {frames[i].cy, frames[i].cx};
    }
    arrangements[2] = ksArrangeDock(layout, kKsDockNames[2], sizes, middle);
    arrangements[3] = ksArrangeDock(layout, kKsDockNames[3], sizes, middle);
    const int left = arrangements[2].thickness;
    const int right = std::min(arrangements[3].thickness, std::max(0, width - left));
    dockRects = {RECT{client.left, client.top, client.right, client.top + top},
                 RECT{client.left, client.bottom - bottom, client.right, client.bottom},
                 RECT{client.left, client.top + top, client.left + left, client.top + top + middle},
                 RECT{client.right - right, client.top + top, client.right, client.top + top + middle}};
    // The catch areas are the dock rectangles widened inwards to at least kKsDockCatch, so a dock
    // of zero thickness can still be hit. Drop tests these and measures from dockRects.
    catches = dockRects;
    catches[0].bottom = std::max<LONG>(catches[0].bottom, catches[0].top + kKsDockCatch);
    catches[1].top = std::min<LONG>(catches[1].top, catches[1].bottom - kKsDockCatch);
    catches[2].right = std::max<LONG>(catches[2].right, catches[2].left + kKsDockCatch);
    catches[3].left = std::min<LONG>(catches[3].left, catches[3].right - kKsDockCatch);
    for (size_t d = 0; d < docks.size(); ++d) {
        const RECT& r = dockRects[d];
        MoveWindow(docks[d], r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        ShowWindow(docks[d], arrangements[d].thickness > 0 ? SW_SHOWNA : SW_HIDE);
        const bool vertical = d >= 2;
        for (const KsDockedBar& placed : arrangements[d].bars) {
            Bar& bar = bars[placed.toolbar];
            // Before the move, because MoveWindow takes a child's position relative to its parent.
            Redock(placed.toolbar, docks[d]);
            const SIZE size = frames[placed.toolbar];
            MoveWindow(bar.frame, vertical ? placed.across : placed.along, vertical ? placed.along : placed.across,
                       size.cx, size.cy, TRUE);
            MoveWindow(bar.toolbar, vertical ? 2 : kKsToolbarGrip + 2, vertical ? kKsToolbarGrip + 2 : 2,
                       size.cx - (vertical ? 4 : kKsToolbarGrip + 4), size.cy - (vertical ? kKsToolbarGrip + 4 : 4),
                       TRUE);
            ShowWindow(bar.frame, SW_SHOWNA);
        }
    }
    return {client.left + left, client.top + top, client.right - right, client.bottom - bottom};
}

// The frame goes onto the dock; a floating window it leaves is closed.
void KsToolbarDocks::Redock(size_t index, HWND dock)
{
    Bar& bar = bars[index];
    // The frame must leave the floating window before that is destroyed, or it would be destroyed
    // with it.
    if (GetParent(bar.frame) != dock)
        SetParent(bar.frame, dock);
    if (bar.floating) {
        const HWND floating = bar.floating;
        bar.floating = nullptr;
        DestroyWindow(floating);
    }
}

// Shows the toolbar in its own window with the outer corner at a screen position, opening the
// window or moving the one it has. Floating toolbars always lie in one row, so the buttons are
// unwrapped before measuring.
void KsToolbarDocks::Float(size_t index, POINT at)
{
    Bar& bar = bars[index];
    Orient(bar, false);
    const SIZE size = FrameSize(bar);
    RECT outer{0, 0, size.cx, size.cy};
    // Grows the frame's size by the caption and borders, so that the client area fits the frame
    // exactly.
    AdjustWindowRectEx(&outer, kKsFloatingStyle, FALSE, kKsFloatingExStyle);
    const int w = outer.right - outer.left;
    const int h = outer.bottom - outer.top;
    if (!bar.floating) {
        // A toolbar whose caption is hidden floats in a window without a title.
        const std::u16string caption(kKsToolbars[index].captionShown ? kKsToolbars[index].caption : u"");
        bar.floating = CreateWindowExW(kKsFloatingExStyle, kKsClassFloating, ksW(caption), kKsFloatingStyle, at.x,
                                       at.y, w, h, main, nullptr, GetModuleHandleW(nullptr), nullptr);
        // The frame stays on its old parent, and Place tries again next time while the layout says
        // floating.
        if (!bar.floating)
            return;
        SetWindowLongPtrW(bar.floating, GWLP_USERDATA, static_cast<LONG_PTR>(index + 1));
        SetParent(bar.frame, bar.floating);
    } else {
        SetWindowPos(bar.floating, nullptr, at.x, at.y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    MoveWindow(bar.frame, 0, 0, size.cx, size.cy, TRUE);
    MoveWindow(bar.toolbar, kKsToolbarGrip + 2, 2, size.cx - kKsToolbarGrip - 4, size.cy - 4, TRUE);
    ShowWindow(bar.frame, SW_SHOWNA);
    // Above the main window, which owns it.
    SetWindowPos(bar.floating, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void KsToolbarDocks::Drop(size_t toolbar, POINT screen, POINT grab)
{
    if (toolbar >= bars.size())
        return;
    POINT at = screen;
    ScreenToClient(main, &at);
    // The first dock that catches the point wins. Near a corner with empty docks, the top or
    // bottom one goes before the side ones.
    for (size_t d = 0; d < docks.size(); ++d) {
        if (!PtInRect(&catches[d], at))
            continue;
        const bool vertical = d >= 2;
        const RECT& dock = dockRects[d];
        // Along the dock the frame's own edge counts: pointer at 200, grabbed at 5, dock starting
        // at 0 gives 195. Across it the pointer itself picks the row.
        const int along = vertical ? at.y - grab.y - dock.top : at.x - grab.x - dock.left;
        const int across = vertical ? at.x - dock.left : at.y - dock.top;
        ksDockToolbar(layout, toolbar, kKsDockNames[d], ksRowAtOffset(arrangements[d], across), along);
        relayout();
        return;
    }
    ksFloatToolbar(layout, toolbar);
    // Done before relayout, so Place finds the window open and does not put it at its default
    // spot.
    Float(toolbar, {screen.x - grab.x, screen.y - grab.y});
    relayout();
}

// Closing a floating toolbar docks it again where it was last docked.
void KsToolbarDocks::FloatingClosed(size_t toolbar)
{
    if (toolbar >= bars.size())
        return;
    layout[toolbar].floating = false;
    relayout();
}

// Copies enabled, checked and visible from the actions to the buttons. Showing or hiding one
// changes the toolbar's size, so the layout is redone, once at the end and only if that happened.
void KsToolbarDocks::ApplyStates(const TKsActionList& actions)
{
    bool resized = false;
    for (size_t i = 0; i < bars.size(); ++i) {
        const HWND toolbar = bars[i].toolbar;
        for (const KsToolButton& button : kKsToolbars[i].buttons) {
            const KsAction* action = button.action.empty() ? nullptr : actions.Find(button.action);
            if (!action)
                continue;
            const auto id = static_cast<WPARAM>(action->id);
            SendMessageW(toolbar, TB_ENABLEBUTTON, id, MAKELONG(action->enabled ? TRUE : FALSE, 0));
            SendMessageW(toolbar, TB_CHECKBUTTON, id, MAKELONG(action->checked ? TRUE : FALSE, 0));
            const bool hidden = SendMessageW(toolbar, TB_ISBUTTONHIDDEN, id, 0) != 0;
            // Equal values mean the button and its action disagree: hidden though visible, or
            // shown though not.
            if (hidden == action->visible) {
                SendMessageW(toolbar, TB_HIDEBUTTON, id, MAKELONG(action->visible ? FALSE : TRUE, 0));
                resized = true;
            }
        }
    }
    // The constructor calls this too, so an action that starts invisible brings the callback
    // before the constructor has returned.
    if (resized && relayout)
        relayout();
}
