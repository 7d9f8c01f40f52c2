// The property window's windows: the frame "ZvPropWnd" with its type list, three buttons and
// scroll bar, and the row area "ZvPropGridWnd"; both paint from the ZvPropWnd they show.
#include "engine/dialogs/dlg_propwnd.h"

#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/message_point.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/base/win32/window_class.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_state.h"
#include "engine/window/wnd_platform.h"
#include "engine/window/wnd_window.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

namespace {

// PropWndWindows::RegisterClasses registers both class names with the same PropWndProc, so
// HandleMessage tells the two windows apart by comparing handles, not by class.
constexpr const wchar_t* kFrameClass = L"ZvPropWnd";
constexpr const wchar_t* kGridClass = L"ZvPropGridWnd";
constexpr int kTooltipDelayMs = 500;
constexpr int kTooltipBelowCursor = 20;
constexpr int kGroupChevronFromRight = 16;
constexpr int kGroupCaptionX = 9;
constexpr int kGroupCorner = 4;
constexpr int kCaptionX = 2;
constexpr int kCaptionClipBeforeDivider = 4;
constexpr int kPropArrowWidth = 10;
constexpr int kPropSwatchSide = 10;
constexpr int kPropColourStrip = 16;

// Declared early because Bound() returns a pointer to it before the class is defined.
class PropWndWindows;

// The one keyboard hook of the process and the property window it feeds; opening an editor in a
// second property window takes the hook over.
HHOOK gPropKeyHook = nullptr;
// A handle instead of a pointer: the hook looks the target up on each key, so a property window
// deleted in the meantime is not reached through a stale address. It is 0 whenever no hook is
// installed.
ApiHandle gPropKeyTarget = 0;

// Offers each key of this thread to the property window before the focused control gets it.
// Returning 1 swallows the key; anything the target declines goes on along the hook chain.
LRESULT CALLBACK PropKeyHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    // Only HC_ACTION is acted on. Windows also calls the hook with HC_NOREMOVE when a message is
    // merely peeked at, and reacting there would handle the same key twice.
    if (code == HC_ACTION) {
        // Bit 31 of lParam is the transition state: 0 while the key goes down or repeats, 1 when
        // it is released.
        const bool pressed = (static_cast<uint32_t>(lParam) & 0x80000000u) == 0;
        ZvPropWnd* target = apiHandleGet<ZvPropWnd>(gPropKeyTarget);
        if (ZvPropWnd::IsPropWnd(target) && target->KeyHook(static_cast<int32_t>(wParam), pressed))
            return 1;
    }
    return CallNextHookEx(gPropKeyHook, code, wParam, lParam);
}

// Returns null until WM_NCCREATE has stored the object and again after WM_NCDESTROY has cleared
// it, so callers have to test the result.
PropWndWindows* Bound(HWND hwnd)
{
    return reinterpret_cast<PropWndWindows*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK PropWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Owns the native windows of one property window and turns their messages into calls on the
// ZvPropWnd. It keeps no rows, colours or layout of its own: painting asks the owner for them each
// time, and Place() applies positions worked out elsewhere. Create() has to succeed in making the
// frame before there is anything to place, show or edit.
class PropWndWindows final : public DlgPropView {
public:
    PropWndWindows() : instance(static_cast<HINSTANCE>(wndPlatform().EngineModule())) {}
    // The qualified call names this class's version explicitly, since virtual dispatch does not go
    // further down while a destructor runs.
    ~PropWndWindows() override { PropWndWindows::Destroy(); }
    PropWndWindows(const PropWndWindows&) = delete;
    PropWndWindows& operator=(const PropWndWindows&) = delete;

    bool Create(ZvPropWnd& newOwner, YqWindowHandle parent) override;
    // IsWindow is needed besides the null test because the frame is a child window: Windows
    // destroys it together with its parent, without Destroy() having run.
    bool Exists() const override { return frame != nullptr && IsWindow(frame); }
    void Destroy() override;
    YqWindowHandle Frame() const override { return frame; }
    int32_t FontHeight() const override { return fontHeight; }
    int32_t TypeListHeight() const override { return typeListHeight; }
    void SetTypeItems(const std::vector<std::u16string>& items, bool enabled) override;
    void Place(const DlgPropPlacement& placement) override;
    void Show(bool shown) override
    {
        if (frame)
            ShowWindow(frame, shown ? SW_SHOW : SW_HIDE);
    }
    // Both windows are invalidated because the frame clips its children, so marking the frame
    // alone would leave the grid as it is. Painting happens later, with the next WM_PAINT, and no
    // erase is asked for as the paint covers the whole area.
    void Repaint() override
    {
        if (frame)
            InvalidateRect(frame, nullptr, FALSE);
        if (grid)
            InvalidateRect(grid, nullptr, FALSE);
    }

    bool OpenEditor(const DlgPropEditor& editor) override;
    std::u16string EditorText() const override;
    void CloseEditor() override;
    void SetKeyHook(bool on) override;
    // Posted, not sent, so the command runs only after the current message has been dealt with.
    // MAKEWPARAM keeps the low 16 bits of the command, and the zero high word makes it look like a
    // menu choice.
    void PostWindowCommand(YqWindowHandle view, int32_t command) override
    {
        if (view)
            PostMessageW(static_cast<HWND>(view), WM_COMMAND, MAKEWPARAM(command, 0), 0);
    }
    // Cells are in grid client coordinates. Without a grid they come back unconverted.
    YqScreenPoint CellOnScreen(const DlgPropCell& cell) const override
    {
        POINT at{cell.x, cell.y};
        if (grid)
            ClientToScreen(grid, &at);
        return {at.x, at.y};
    }

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool RegisterClasses() const;
    void MakeTooltip();
    void PaintFrame(HDC target);
    void PaintGrid(HDC target);
    void PaintButtons(HDC dc);
    void PaintGroupRow(HDC dc, const ZvPropRow& row, int top, int width);
    void PaintPropertyRow(HDC dc, const ZvPropRow& row, int top, int width, bool current);
    void PaintListItem(const DRAWITEMSTRUCT& item);
    // A kind-2 value (a cell, or an item of the open list) as the row's painter shows it.
    // The list's own edit part draws no arrow of ours: the list has its button.
    void PaintComboValue(HDC dc, const RECT& box, const ZvPropRow& row, int32_t value, bool selected, bool inList,
                         bool arrow = true);
    LRESULT OnFrameCommand(WPARAM wParam);
    LRESULT OnFrameMouse(UINT message, int x, int y);
    LRESULT OnGridMouse(UINT message, int x, int y);
    LRESULT OnNotify(LPARAM lParam);

    HINSTANCE instance;
    // Borrowed, not owned. It is null before Create() and after Destroy(), and HandleMessage then
    // leaves everything to DefWindowProcW.
    ZvPropWnd* owner = nullptr;
    // Kept beside the pointer so that the owner can be looked up again after a call that may have
    // deleted it. It also tells whether the keyboard hook currently feeds this window.
    ApiHandle ownerHandle = 0;
    HWND frame = nullptr;
    HWND typeList = nullptr;
    HWND scrollBar = nullptr;
    HWND grid = nullptr;
    HWND tooltip = nullptr;
    // The open editor, a child of the grid, or null. At most one is current; a list that is
    // closing may exist a little longer than this field refers to it.
    HWND editor = nullptr;
    // Describes the window in editor and decides how CloseEditor() gets rid of it, so it must not
    // change before the old editor is closed.
    bool editorIsList = false;
    // Stays at this value if the font cannot be measured in Create().
    int32_t fontHeight = 13;
    int32_t typeListHeight = 21;
    // True between a press near the divider and the button's release; the grid holds the mouse
    // capture for that time.
    bool dragging = false;
    // Index of the button drawn sunken, or -1 for none.
    int pressedButton = -1;
    // The tooltip is handed a pointer into this string, so it has to outlive the notification that
    // asks for it.
    std::wstring tipText;
};

// Binds each window to its PropWndWindows through the creation parameter, which is why Create()
// passes this for the frame and the grid alike. Messages that arrive before WM_NCCREATE find no
// object and get the default treatment.
LRESULT CALLBACK PropWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    PropWndWindows* self = Bound(hwnd);
    if (!self)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // The binding is cut at the last message a window receives, so nothing can reach the object
    // through this window afterwards.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return self->HandleMessage(hwnd, message, wParam, lParam);
}

bool PropWndWindows::RegisterClasses() const
{
    return yqRegisterWindowClass(instance, kFrameClass, PropWndProc, nullptr) &&
           yqRegisterWindowClass(instance, kGridClass, PropWndProc, nullptr);
}

// Builds the frame first, then its children. Fails without changing anything if a frame exists
// already, the parent is no window or a class cannot be registered. If only a child fails, the
// result is false but the frame stays until Destroy(). A missing tooltip does not count as
// failure.
bool PropWndWindows::Create(ZvPropWnd& newOwner, YqWindowHandle parent)
{
    const HWND parentWindow = static_cast<HWND>(parent);
    if (frame || !IsWindow(parentWindow) || !RegisterClasses())
        return false;
    // Set before the frame is created, because CreateWindowExW already sends messages that
    // HandleMessage answers through the owner.
    owner = &newOwner;
    ownerHandle = newOwner.Handle();
    frame = CreateWindowExW(WS_EX_CLIENTEDGE, kFrameClass, L"", WS_CHILD | WS_BORDER | WS_CLIPCHILDREN, kPropInitialX,
                            kPropInitialY, kPropInitialWidth, kPropInitialHeight, parentWindow, nullptr, instance, this);
    if (!frame) {
        owner = nullptr;
        return false;
    }
    const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    {
        // The font has to be selected before measuring, as GetTextMetricsW reports on whatever
        // font the device context holds. The height is needed right below for the items of the
        // type list.
        const WindowDc dc(frame);
        const SelectedObject selected(dc.Get(), font);
        TEXTMETRICW metrics{};
        if (dc.Get() && GetTextMetricsW(dc.Get(), &metrics))
            fontHeight = metrics.tmHeight;
    }
    typeList = CreateWindowExW(0, WC_COMBOBOXW, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST,
                               kPropTypeListX, kPropTypeListY, 100, kPropTypeListDropHeight, frame,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPropTypeListId)), instance, nullptr);
    if (typeList) {
        SendMessageW(typeList, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SendMessageW(typeList, CB_SETITEMHEIGHT, 0, fontHeight + 2);
        // Read back only after the font is set, since the closed height of a combo box follows its
        // font. The window rectangle of a drop-down list covers the closed control, not the drop
        // height given at creation.
        RECT box{};
        if (GetWindowRect(typeList, &box))
            typeListHeight = box.bottom - box.top;
    }
    scrollBar = CreateWindowExW(0, WC_SCROLLBARW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | SBS_VERT, 0, 0,
                                kPropScrollBarWidth, 10, frame, nullptr, instance, nullptr);
    grid = CreateWindowExW(0, kGridClass, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 10, 10, frame,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPropGridId)), instance, this);
    MakeTooltip();
    return typeList && scrollBar && grid;
}

// Registers the whole client area of the frame as one tool, with TTF_SUBCLASS letting the tooltip
// watch the frame's mouse messages itself. One tool serves all the buttons because the text is
// asked for through a callback: OnFrameMouse picks it and OnNotify delivers it.
void PropWndWindows::MakeTooltip()
{
    tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, frame, nullptr, instance,
                              nullptr);
    if (!tooltip)
        return;
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = frame;
    tool.uId = 1;
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    GetClientRect(frame, &tool.rect);
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, kTooltipDelayMs);
    SendMessageW(tooltip, TTM_ACTIVATE, TRUE, 0);
}

// May be called repeatedly, or without a successful Create(), because each handle is tested first.
// The editor is closed while the grid still exists, as CloseEditor() gives the focus back to it.
void PropWndWindows::Destroy()
{
    CloseEditor();
    // The hook is removed only if it still feeds this owner; another property window may have
    // taken it over in the meantime.
    if (gPropKeyTarget == ownerHandle)
        SetKeyHook(false);
    // The windows find their object through their user data: they go before it does.
    const HWND closing = frame;
    frame = nullptr;
    if (tooltip && IsWindow(tooltip))
        DestroyWindow(tooltip);
    tooltip = nullptr;
    // The type list, scroll bar and grid are children, so they are destroyed with the frame and
    // only their handles need clearing below.
    if (closing && IsWindow(closing))
        DestroyWindow(closing);
    typeList = scrollBar = grid = nullptr;
    owner = nullptr;
}

// Replaces the whole list and selects its first entry. Selecting by message sends no
// CBN_SELCHANGE, so this does not come back as OnTypeChosen().
void PropWndWindows::SetTypeItems(const std::vector<std::u16string>& items, bool enabled)
{
    if (!typeList)
        return;
    SendMessageW(typeList, CB_RESETCONTENT, 0, 0);
    for (const std::u16string& item : items)
        SendMessageW(typeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(yqW(item.c_str())));
    SendMessageW(typeList, CB_SETCURSEL, 0, 0);
    EnableWindow(typeList, enabled);
}

// Moves the frame and its children to a finished layout, then brings the scroll bar and the
// tooltip's area in line with it.
void PropWndWindows::Place(const DlgPropPlacement& p)
{
    if (!frame)
        return;
    MoveWindow(frame, p.x, p.y, p.width, p.height, TRUE);
    if (typeList)
        MoveWindow(typeList, p.typeListX, p.typeListY, p.typeListWidth, p.typeListDropHeight, TRUE);
    if (scrollBar) {
        MoveWindow(scrollBar, p.scrollX, p.gridTop, kPropScrollBarWidth, p.gridHeight, TRUE);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        // Positions count from 1. A scroll bar can reach at most nMax - nPage + 1, so a total of
        // 300 with a page of 100 gives positions 1 to 201. The lower bound on nMax keeps the range
        // valid when there are no rows.
        info.nMin = 1;
        info.nMax = std::max(p.scrollTotal, 1);
        info.nPage = static_cast<UINT>(std::max(p.scrollPage, 0));
        info.nPos = p.scrollPos;
        SetScrollInfo(scrollBar, SB_CTL, &info, TRUE);
        // Comes after SetScrollInfo, which with SIF_DISABLENOSCROLL may itself enable or disable
        // the bar; the placement has the last word.
        EnableWindow(scrollBar, p.scrollShown);
    }
    if (grid)
        MoveWindow(grid, 0, p.gridTop, p.gridWidth, p.gridHeight, TRUE);
    if (tooltip) {
        // The frame handle and the id name the tool added in MakeTooltip(), so both must match the
        // values used there. Without the new rectangle, tips would still follow the old frame
        // size.
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = frame;
        tool.uId = 1;
        GetClientRect(frame, &tool.rect);
        SendMessageW(tooltip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// Puts a drop-down list or a text field over a value cell and gives it the focus. Returns false if
// there is no grid or the control cannot be created; the previous editor is closed in either case.
bool PropWndWindows::OpenEditor(const DlgPropEditor& opened)
{
    // Has to come before editorIsList is set below, because closing relies on the kind of the old
    // editor.
    CloseEditor();
    if (!grid)
        return false;
    const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const DlgPropCell& c = opened.cell;
    editorIsList = opened.kind == kPropEditList;
    if (editorIsList) {
        // Owner-drawn without CBS_HASSTRINGS, so the list stores numbers instead of text: the
        // lParam of CB_ADDSTRING becomes the item data. PaintListItem() and the CBN_SELCHANGE
        // branch get the value back from there. Adding CBS_HASSTRINGS would make Windows treat
        // these numbers as string pointers.
        editor = CreateWindowExW(0, WC_COMBOBOXW, L"",
                                 WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, c.x, c.y - 1,
                                 c.width, kPropListEditorHeight, grid,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPropListEditorId)), instance, nullptr);
        if (!editor)
            return false;
        // Index -1 sets the height of the closed field, fitting it to the cell; index 0 sets the
        // height of the items in the opened list.
        SendMessageW(editor, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), c.height - 2);
        SendMessageW(editor, CB_SETITEMHEIGHT, 0, fontHeight + 2);
        for (const int32_t item : opened.items)
            SendMessageW(editor, CB_ADDSTRING, 0, static_cast<LPARAM>(item));
        SendMessageW(editor, CB_SETCURSEL, opened.selected, 0);
    } else {
        editor = CreateWindowExW(0, WC_EDITW, yqW(opened.text.c_str()), WS_CHILD | ES_AUTOHSCROLL, c.x, c.y, c.width,
                                 c.height, grid, nullptr, instance, nullptr);
        if (!editor)
            return false;
        // The whole value may be typed, up to the value limit.
        SendMessageW(editor, EM_LIMITTEXT, kPropWndValueTextMax, 0);
    }
    SendMessageW(editor, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ShowWindow(editor, SW_SHOW);
    SetFocus(editor);
    // Selects the whole text, so that the first character typed replaces the old value.
    if (!editorIsList)
        SendMessageW(editor, EM_SETSEL, 0, -1);
    return true;
}

// Gives the text of an open text field. With no editor, or with a list open, it is empty; list
// choices arrive through OnComboChoice() instead.
std::u16string PropWndWindows::EditorText() const
{
    if (!editor || editorIsList)
        return {};
    const int length = GetWindowTextLengthW(editor);
    // One extra place is for the terminating null that GetWindowTextW writes. The string is then
    // cut to what was really copied: a length of 5 needs a buffer of 6 and ends as 5 characters.
    std::wstring text(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
    const int got = GetWindowTextW(editor, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(got, 0)));
    return std::u16string(text.begin(), text.end());
}

// Closes whichever editor is open without reading its text, so a caller that wants the value must
// take EditorText() first.
void PropWndWindows::CloseEditor()
{
    const HWND closing = editor;
    // Cleared before the window goes: hiding or destroying it can move the focus and send
    // messages, and a nested call then finds nothing left to close.
    editor = nullptr;
    if (!closing || !IsWindow(closing))
        return;
    // A list may close from its own notification: it goes once that has returned.
    if (editorIsList) {
        // Hidden at once, since the window lives on until the posted WM_CLOSE is taken from the
        // queue and its default handling destroys it.
        ShowWindow(closing, SW_HIDE);
        PostMessageW(closing, WM_CLOSE, 0, 0);
    } else {
        DestroyWindow(closing);
    }
    if (grid)
        SetFocus(grid);
}

// An existing hook is removed in either case, whichever window it served, so there is never more
// than one.
void PropWndWindows::SetKeyHook(bool on)
{
    if (gPropKeyHook) {
        UnhookWindowsHookEx(gPropKeyHook);
        gPropKeyHook = nullptr;
        gPropKeyTarget = 0;
    }
    if (!on)
        return;
    // The hook covers only the calling thread, which is why no module handle is needed. The target
    // is set only if the installation worked.
    gPropKeyHook = SetWindowsHookExW(WH_KEYBOARD, PropKeyHookProc, nullptr, GetCurrentThreadId());
    if (gPropKeyHook)
        gPropKeyTarget = ownerHandle;
}

// The right and bottom edges are not filled, as usual for FillRect: 0 to 10 colours pixels 0 to 9.
void FillBox(HDC dc, int left, int top, int right, int bottom, COLORREF colour)
{
    const GdiBrush brush(CreateSolidBrush(colour));
    const RECT box{left, top, right, bottom};
    FillRect(dc, &box, brush.Get());
}

// LineTo leaves out the end point, so a line from 0 to 10 covers pixels 0 to 9. Several callers
// add one to the end for that reason.
void Line(HDC dc, int x0, int y0, int x1, int y1)
{
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

// Copies the view to get a null-terminated string for yqW; the temporary lives until ExtTextOutW
// has returned. Font, text colour and background mode are whatever the caller has selected.
void Text(HDC dc, int x, int y, const RECT& clip, std::u16string_view text)
{
    const UINT length = static_cast<UINT>(std::min<size_t>(text.size(), INT_MAX));
    ExtTextOutW(dc, x, y, ETO_CLIPPED, &clip, yqW(std::u16string(text).c_str()), length, nullptr);
}

// Draws into a back buffer and copies it in one go, which avoids flicker. Without an attached
// drawing only the background appears.
void PropWndWindows::PaintFrame(HDC target)
{
    RECT client{};
    GetClientRect(frame, &client);
    const BackBuffer buffer(target, client.right, client.bottom);
    if (!buffer)
        return;
    const HDC dc = buffer.Dc();
    FillBox(dc, 0, 0, client.right, client.bottom, owner->Colours().background);
    if (owner->HasDrawing())
        PaintButtons(dc);
    buffer.CopyTo(target);
}

// Three raised (or pressed) squares with a glyph each: pick-add, selection options, filter.
void PropWndWindows::PaintButtons(HDC dc)
{
    const int side = owner->ButtonSide();
    const int left0 = owner->Placement().buttonsX;
    // The index k has the same meaning here, in pressedButton, and in the tip texts of
    // OnFrameMouse; reordering the buttons means changing all of these places.
    for (int k = 0; k < kPropButtons; ++k) {
        const int left = left0 + k * (side + kPropButtonGap);
        RECT box{left, kPropTypeListY, left + side, kPropTypeListY + side};
        const bool pressed = pressedButton == k;
        FillBox(dc, box.left, box.top, box.right, box.bottom, GetSysColor(COLOR_BTNFACE));
        DrawEdge(dc, &box, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        // A pressed button moves its glyph one pixel right and down. With a side of 21 the centre
        // lies 10 pixels from the button's left edge, or 11 while pressed.
        const int shift = pressed ? 1 : 0;
        const int cx = left + side / 2 + shift;
        const int cy = kPropTypeListY + side / 2 + shift;
        const GdiPen pen(CreatePen(PS_SOLID, 2, k == 0 && dbState().pickAdd ? RGB(0, 128, 0) : RGB(0, 0, 0)));
        const SelectedObject selected(dc, pen.Get());
        switch (k) {
        case 0: // an arrow with a plus while pick-add is on
            Line(dc, cx - 5, cy - 5, cx + 3, cy + 3);
            Line(dc, cx - 5, cy - 5, cx - 5, cy);
            Line(dc, cx - 5, cy - 5, cx, cy - 5);
            if (dbState().pickAdd) {
                Line(dc, cx + 1, cy - 4, cx + 7, cy - 4);
                Line(dc, cx + 4, cy - 7, cx + 4, cy - 1);
            }
            break;
        case 1: // a list of options
            for (int row = -4; row <= 4; row += 4)
                Line(dc, cx - 5, cy + row, cx + 5, cy + row);
            break;
        default: // a funnel
            Line(dc, cx - 6, cy - 5, cx + 6, cy - 5);
            Line(dc, cx - 6, cy - 5, cx - 1, cy + 1);
            Line(dc, cx + 6, cy - 5, cx + 1, cy + 1);
            Line(dc, cx, cy + 1, cx, cy + 6);
            break;
        }
    }
}

void PropWndWindows::PaintGroupRow(HDC dc, const ZvPropRow& row, int top, int width)
{
    const int height = owner->RowHeight();
    const DlgPropColours& c = owner->Colours();
    // A band with its two upper corners cut off. At width 200 and top 0 the outline runs from
    // (0,4) over (4,0) and (196,0) to (200,4), then straight down both sides.
    const POINT band[] = {{0, top + kGroupCorner},      {kGroupCorner, top},   {width - kGroupCorner, top},
                          {width, top + kGroupCorner},  {width, top + height}, {0, top + height}};
    {
        const GdiBrush brush(CreateSolidBrush(c.groupBand));
        // The pen has the colour of the brush, because Polygon outlines with the current pen and
        // would otherwise show a border.
        const GdiPen pen(CreatePen(PS_SOLID, 1, c.groupBand));
        const SelectedObject b(dc, brush.Get());
        const SelectedObject p(dc, pen.Get());
        Polygon(dc, band, 6);
    }
    // A negative height asks for that character height rather than the cell height. If the font
    // cannot be created, the stock GUI font takes its place.
    const GdiFont bold(CreateFontW(-fontHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                   L"MS Sans Serif"));
    const SelectedObject f(dc, bold ? static_cast<HGDIOBJ>(bold.Get()) : GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(dc, c.groupText);
    const RECT clip{kGroupCaptionX, top, width - kGroupChevronFromRight - 2, top + height};
    Text(dc, kGroupCaptionX, top + 2, clip, row.caption);
    // A double chevron: up while the group is open, down while it is collapsed.
    const bool open = !owner->GroupCollapsed(row.group);
    const int x = width - kGroupChevronFromRight;
    const int y = top + (height - 9) / 2;
    const GdiPen pen(CreatePen(PS_SOLID, 1, c.groupText));
    const SelectedObject p(dc, pen.Get());
    for (int twice = 0; twice < 2; ++twice) {
        const int base = y + twice * 4 + (open ? 0 : 1);
        for (int thick = 0; thick < 2; ++thick) {
            const int tip = open ? base + thick : base + 4 - thick;
            const int wing = open ? base + 4 + thick : base + thick;
            Line(dc, x, wing, x + 4, tip);
            // The extra step at the end makes up for the pixel LineTo omits. In an open group with
            // the tip at y 20 the wing is at 24; the line aims at x + 9, y 25, and its last drawn
            // pixel is x + 8, y 24.
            Line(dc, x + 4, tip, x + 9, wing + (open ? 1 : -1));
        }
    }
}

// Paints the caption left of the divider and the value right of it, the value's look depending on
// the row's state first and its edit kind second. Expects the font and transparent background mode
// that PaintGrid() sets.
void PropWndWindows::PaintPropertyRow(HDC dc, const ZvPropRow& row, int top, int width, bool current)
{
    const int height = owner->RowHeight();
    // The row's last pixel line is kept for the grid line. With top 34 and height 17 the cells
    // fill 34 to 49, the line lies at 50 and the next row starts at 51.
    const int bottom = top + height - 1;
    const int divider = owner->DividerX();
    const DlgPropColours& c = owner->Colours();
    FillBox(dc, 1, top, divider, bottom, current ? c.current : c.captionBack);
    FillBox(dc, divider + 1, top, width - 1, bottom, row.readOnly ? c.readOnlyBack : c.valueBack);
    {
        const GdiPen pen(CreatePen(PS_SOLID, 1, current ? c.current : c.gridLine));
        const SelectedObject p(dc, pen.Get());
        Line(dc, 0, top, 0, bottom);
        Line(dc, 0, bottom, width - 1, bottom);
        Line(dc, width - 1, top, width - 1, bottom + 1);
        Line(dc, divider, top, divider, bottom);
        // Draws over the bottom line of the row above, which works because PaintGrid() goes from
        // top to bottom and has already painted that row.
        if (current)
            Line(dc, 0, top - 1, width, top - 1);
    }
    SetTextColor(dc, current ? c.currentCaptionText : c.captionText);
    // The lower bound of 1 keeps the clip from turning inside out when the divider is close to the
    // left edge; the caption is then simply not visible.
    const RECT captionClip{1, top, std::max(divider - kCaptionClipBeforeDivider, 1), bottom};
    Text(dc, kCaptionX, top + 2, captionClip, row.caption);
    // Values keep the normal caption colour even in the current row, since the highlight covers
    // only the caption cell.
    SetTextColor(dc, c.captionText);
    const RECT valueClip{divider + 1, top, width - 1, bottom};
    const int valueX = divider + 2;
    if (row.hidden) {
        Text(dc, valueX, top + 2, valueClip, u" ");
        return;
    }
    // Tested before the edit kind, so rows marked as varying show their prepared text and not a
    // swatch, toggle or list value made from a single number.
    if (row.varies) {
        Text(dc, valueX, top + 2, valueClip, row.valueText);
        return;
    }
    switch (row.editKind) {
    case 6: Text(dc, valueX, top + 2, valueClip, row.valueText.empty() ? u"SOLID" : row.valueText); break;
    case 7:
    case 8: Text(dc, valueX, top + 2, valueClip, row.ToggleText()); break;
    case 9: {
        // The number is read as a COLORREF, with red in the lowest byte: 255 is shown as "255, 0,
        // 0". The text starts four pixels after the square, whose side is 12 in a row 17 high.
        const COLORREF colour = static_cast<COLORREF>(row.intValue);
        const int side = height - 5;
        FillBox(dc, valueX, top + 2, valueX + side, top + 2 + side, colour);
        const RECT swatch{valueX, top + 2, valueX + side, top + 2 + side};
        FrameRect(dc, &swatch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        wchar_t text[40];
        const int n = wsprintfW(text, L"%d, %d, %d", GetRValue(colour), GetGValue(colour), GetBValue(colour));
        ExtTextOutW(dc, valueX + side + 4, top + 2, ETO_CLIPPED, &valueClip, text, static_cast<UINT>(n), nullptr);
        break;
    }
    case 10: Text(dc, valueX, top + 2, valueClip, yqLangText(u"PROP_CLICKHERE")); break;
    case kPropEditList: {
        const RECT cell{divider + 1, top, width - 1, bottom};
        PaintComboValue(dc, cell, row, row.intValue, false, false);
        break;
    }
    // These two kinds leave the value cell empty on purpose of this switch: without the case, the
    // default branch would print valueText.
    case 3:
    case 4: break;
    default: Text(dc, valueX, top + 2, valueClip, row.valueText); break;
    }
}

void PropWndWindows::PaintComboValue(HDC dc, const RECT& box, const ZvPropRow& row, int32_t value, bool selected,
                                     bool inList, bool arrow)
{
    const DlgPropColours& c = owner->Colours();
    const COLORREF back = selected && inList ? c.current : row.readOnly ? c.readOnlyBack : c.valueBack;
    FillBox(dc, box.left, box.top, box.right, box.bottom, back);
    RECT clip = box;
    if (!inList && arrow) {
        // The drop-down arrow at the right, vertically centred.
        clip.right -= kPropArrowWidth + 1;
        const int x = box.right - kPropArrowWidth;
        const int y = (box.top + box.bottom) / 2 - 2;
        const GdiPen pen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        const SelectedObject p(dc, pen.Get());
        // Four lines, each a pixel shorter at both ends, make a triangle pointing down; they are
        // 7, 5, 3 and 1 pixels long.
        for (int i = 0; i < 4; ++i)
            Line(dc, x + 1 + i, y + i, x + kPropArrowWidth - 2 - i, y + i);
    }
    const ZvWindow* window = owner->Connected();
    // Null when the property window has no connected window or that window has no block, so the
    // lookups below can be called with a null drawing.
    ZvDbDrawing* drawing = window && window->Block() ? &window->Block()->Drawing() : nullptr;
    bool ownPainter = true;
    const std::optional<std::u16string> painted = dlgPropListText(drawing, row.id, value, &ownPainter);
    // In the cell, a row without a painter of its own, or whose value its painter does not know,
    // shows its value text.
    const std::optional<std::u16string> text = !inList && (!ownPainter || !painted) ? row.valueText : painted;
    if (!text)
        return;
    int textX = box.left + 2;
    if (dlgPropIsColourRow(row.id)) {
        // A 10 x 10 swatch with a black frame in a strip of 16 pixels, then the colour's text.
        const int top = (box.top + box.bottom) / 2 - kPropSwatchSide / 2;
        // In a box from 0 to 17 the swatch runs from 3 to 13. If no colour is known for the value,
        // the square is filled with the value background and only its frame shows.
        const RECT swatch{box.left + 3, top, box.left + 3 + kPropSwatchSide, top + kPropSwatchSide};
        const std::optional<uint32_t> rgb = dlgPropListColour(drawing, value);
        FillBox(dc, swatch.left, swatch.top, swatch.right, swatch.bottom, rgb ? *rgb : c.valueBack);
        FrameRect(dc, &swatch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        textX = box.left + kPropColourStrip;
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, selected && inList ? RGB(255, 255, 255) : RGB(0, 0, 0));
    Text(dc, textX, box.top + 2, clip, *text);
}

// Paints one item of the open list editor, or its closed field. The list belongs to the current
// row, which supplies the row id and the fallback text.
void PropWndWindows::PaintListItem(const DRAWITEMSTRUCT& item)
{
    const int32_t current = owner->CurrentRow();
    // Windows passes an item id of -1 when there is no item to draw, as in an empty list; the item
    // data means nothing then.
    if (current < 0 || static_cast<size_t>(current) >= owner->Rows().size() || item.itemID == static_cast<UINT>(-1))
        return;
    const ZvPropRow& row = owner->Rows()[static_cast<size_t>(current)];
    const SelectedObject font(item.hDC, GetStockObject(DEFAULT_GUI_FONT));
    // The closed field is reported with ODS_COMBOBOXEDIT and is treated like a cell: no highlight,
    // and the row's value text if nothing else is known.
    const bool inList = (item.itemState & ODS_COMBOBOXEDIT) == 0;
    PaintComboValue(item.hDC, item.rcItem, row, static_cast<int32_t>(item.itemData),
                    (item.itemState & ODS_SELECTED) != 0, inList, false);
}

void PropWndWindows::PaintGrid(HDC target)
{
    RECT client{};
    GetClientRect(grid, &client);
    const BackBuffer buffer(target, client.right, client.bottom);
    if (!buffer)
        return;
    const HDC dc = buffer.Dc();
    FillBox(dc, 0, 0, client.right, client.bottom, owner->Colours().background);
    if (owner->HasDrawing()) {
        const SelectedObject font(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        const int width = client.right;
        // Row tops count from the start of all rows, and subtracting the scroll offset gives the
        // client position. At offset 40 a row at 34 lands at -6 and, being 17 high, is still
        // partly visible; one at 17 ends at -6 and is skipped.
        const int origin = -owner->ScrollOffset();
        const auto& rows = owner->Rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            const int top = origin + rows[i].top;
            // Stopping here relies on the rows being ordered by their top.
            if (top > client.bottom)
                break;
            if (top + owner->RowHeight() < 0)
                continue;
            if (rows[i].IsGroup())
                PaintGroupRow(dc, rows[i], top, width);
            else if (!owner->RowHidden(i))
                PaintPropertyRow(dc, rows[i], top, width, static_cast<int32_t>(i) == owner->CurrentRow());
        }
    }
    buffer.CopyTo(target);
}

LRESULT PropWndWindows::OnFrameCommand(WPARAM wParam)
{
    // The type list also sends its other notifications here, such as opening and losing the focus;
    // they are ignored.
    if (LOWORD(wParam) == kPropTypeListId && HIWORD(wParam) == CBN_SELCHANGE) {
        const LRESULT item = SendMessageW(typeList, CB_GETCURSEL, 0, 0);
        owner->OnTypeChosen(static_cast<int32_t>(item));
        Repaint();
    }
    return 0;
}

// Handles presses, releases and moves over the frame outside its children. Moves take the default
// branch, which keeps the tip text in step with the button under the cursor.
LRESULT PropWndWindows::OnFrameMouse(UINT message, int x, int y)
{
    const int button = owner->ButtonAt(x, y);
    switch (message) {
    case WM_LBUTTONDOWN:
        pressedButton = button;
        Repaint();
        return 0;
    case WM_LBUTTONUP: {
        const bool wasPressed = pressedButton >= 0;
        // Cleared and repainted before the command runs, because after PressButton() this object
        // may be gone and its members must not be touched.
        pressedButton = -1;
        Repaint();
        if (wasPressed && button >= 0) {
            // The command may delete the property window: it is looked up again after.
            const ApiHandle self = ownerHandle;
            owner->PressButton(button);
            if (ZvPropWnd* still = apiHandleGet<ZvPropWnd>(self); ZvPropWnd::IsPropWnd(still))
                still->View().Repaint();
        }
        return 0;
    }
    default: {
        // Indexed by button number, so ButtonAt() must not return more than 2.
        constexpr std::u16string_view keys[] = {u"PROP_TIP_BUTTON1", u"PROP_TIP_BUTTON2", u"PROP_TIP_BUTTON3"};
        std::wstring text;
        if (button >= 0)
            text = yqW(std::u16string(yqLangText(keys[static_cast<size_t>(button)])).c_str());
        // The tooltip is told only when the text really changes, not on each mouse move. The
        // callback value makes it ask again through TTN_GETDISPINFOW.
        if (text != tipText && tooltip) {
            tipText = text;
            TOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.hwnd = frame;
            tool.uId = 1;
            tool.lpszText = LPSTR_TEXTCALLBACKW;
            SendMessageW(tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
        }
        return 0;
    }
    }
}

LRESULT PropWndWindows::OnNotify(LPARAM lParam)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header || header->hwndFrom != tooltip)
        return 0;
    if (header->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        // An empty text keeps the tooltip from appearing, which is what happens between the
        // buttons.
        info->lpszText = tipText.empty() ? const_cast<wchar_t*>(L"") : tipText.data();
        return 0;
    }
    if (header->code == TTN_SHOW) {
        POINT at{};
        GetCursorPos(&at);
        SetWindowPos(tooltip, nullptr, at.x, at.y + kTooltipBelowCursor, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // TRUE tells the tooltip that its position has been set here; otherwise it would move
        // itself to its default place.
        return TRUE;
    }
    return 0;
}

// Shares the grid's left button between dragging the divider and pressing rows. The divider is
// tested first, so grabbing it does not count as a press on the row beneath.
LRESULT PropWndWindows::OnGridMouse(UINT message, int x, int y)
{
    switch (message) {
    case WM_MOUSEMOVE:
        if (dragging) {
            owner->DragDivider(x);
            Repaint();
        }
        SetCursor(LoadCursorW(nullptr, dragging || owner->NearDivider(x, y) ? IDC_SIZEWE : IDC_ARROW));
        return 0;
    case WM_LBUTTONDOWN:
        // Also moves the keyboard to the grid, so that WM_KEYDOWN arrives here.
        SetFocus(grid);
        if (owner->NearDivider(x, y)) {
            dragging = true;
            // With the capture the grid keeps receiving moves and the release even when the cursor
            // leaves it during the drag.
            SetCapture(grid);
            return 0;
        }
        owner->OnPress(x, y);
        return 0;
    case WM_LBUTTONUP:
        if (dragging) {
            dragging = false;
            ReleaseCapture();
        }
        return 0;
    default: return 0;
    }
}

// Serves the frame and the grid. Painting, erasing and the grid's text are answered in any state
// with an owner; all other messages reach the owner only while it has a drawing.
LRESULT PropWndWindows::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!owner)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_PAINT) {
        // Made even when nothing will be drawn, as WM_PAINT keeps coming until the window's update
        // region has been validated.
        const PaintDc dc(hwnd);
        if (dc.Get()) {
            if (hwnd == grid)
                PaintGrid(dc.Get());
            else
                PaintFrame(dc.Get());
        }
        return 0;
    }
    // Claims the background is already erased. The paint functions fill the whole client area, so
    // a separate erase would only flicker.
    if (message == WM_ERASEBKGND)
        return 1;
    // Makes the grid's window text the text of its rows, so that GetWindowText or a similar reader
    // gets the contents.
    if (hwnd == grid && (message == WM_GETTEXT || message == WM_GETTEXTLENGTH)) {
        const std::u16string text = owner->RowsText();
        if (message == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(text.size());
        const size_t room = static_cast<size_t>(wParam);
        auto* out = reinterpret_cast<wchar_t*>(lParam);
        if (!out || room == 0)
            return 0;
        // The room given includes the terminating null: with a buffer of 10, at most 9 characters
        // are copied.
        const size_t n = std::min(text.size(), room - 1);
        std::copy_n(yqW(text.c_str()), n, out);
        out[n] = L'\0';
        return static_cast<LRESULT>(n);
    }
    // Unconnected, the window only paints its background.
    if (!owner->HasDrawing())
        return DefWindowProcW(hwnd, message, wParam, lParam);
    const int x = yqLParamX(lParam);
    const int y = yqLParamY(lParam);
    switch (message) {
    case WM_COMMAND:
        if (hwnd == frame)
            return OnFrameCommand(wParam);
        // The test of editor drops notifications from a list that CloseEditor() has already let go
        // but whose window still exists.
        if (hwnd == grid && LOWORD(wParam) == kPropListEditorId && HIWORD(wParam) == CBN_SELCHANGE && editor) {
            const LRESULT item = SendMessageW(editor, CB_GETCURSEL, 0, 0);
            // CB_GETCURSEL gives -1 without a selection. The owner receives the stored value, not
            // the index, and may close the editor from inside this call, which is why
            // CloseEditor() does not destroy a list directly.
            if (item >= 0)
                owner->OnComboChoice(static_cast<int32_t>(SendMessageW(editor, CB_GETITEMDATA, item, 0)));
            return 0;
        }
        break;
    case WM_DRAWITEM:
        if (hwnd == grid && wParam == static_cast<WPARAM>(kPropListEditorId)) {
            PaintListItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        break;
    case WM_NOTIFY: return OnNotify(lParam);
    case WM_VSCROLL:
        if (hwnd == frame) {
            const int code = LOWORD(wParam);
            // The codes are cast straight to DlgPropScroll, so its numbering has to follow the SB_
            // codes. Later ones, such as the end of scrolling, are ignored.
            if (code <= static_cast<int>(DlgPropScroll::ThumbTrack)) {
                SCROLLINFO info{};
                info.cbSize = sizeof info;
                // The position comes from the scroll bar because the one packed into wParam has
                // only 16 bits.
                info.fMask = SIF_TRACKPOS;
                GetScrollInfo(scrollBar, SB_CTL, &info);
                owner->OnVScroll(static_cast<DlgPropScroll>(code), info.nTrackPos);
            }
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: return hwnd == grid ? OnGridMouse(message, x, y) : OnFrameMouse(message, x, y);
    case WM_RBUTTONDOWN:
        if (hwnd == grid) {
            owner->OnRButtonDown(x, y);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (hwnd == grid && owner->OnKeyDown(static_cast<int32_t>(wParam)))
            return 0;
        break;
    // Without this answer a dialog's keyboard handling would take arrows, Tab and Enter for
    // itself, and OnKeyDown() would never see them.
    case WM_GETDLGCODE:
        if (hwnd == grid)
            return DLGC_WANTARROWS | DLGC_WANTALLKEYS;
        break;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

// The returned view has no windows yet; they come into being with Create().
std::unique_ptr<DlgPropView> dlgMakePropView()
{
    return std::make_unique<PropWndWindows>();
}
