// The source editor's Windows view: painting into a back buffer, keys, clicks, scrolling and the
// context menu, every change made through the buffer.
#include "platform/editor/win32/ed_view_win32.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

// Draws the editor's window and turns its messages into buffer operations. Proc finds the view
// through the pointer stored in the window and passes the message to Handle, which calls the
// painting, keyboard, mouse and scrolling methods. Text, selection and undo live in the buffer,
// while the view keeps the scroll position (top, left), the colour spans and the marks. An edit
// ends in Changed, which brings the caret into view and then calls the host's handler. Scroll
// clamps top, rebuilds both scroll bars and invalidates the window, so Scroll(0) serves as a
// general refresh. Nothing is drawn outside OnPaint.
COLORREF EdSpanColour(TEdSpanKind kind)
{
    switch (kind) {
    case TEdSpanKind::Keyword: return RGB(0, 0, 160);
    case TEdSpanKind::Number: return RGB(160, 0, 160);
    case TEdSpanKind::String: return RGB(0, 128, 0);
    case TEdSpanKind::Comment: return RGB(120, 120, 120);
    case TEdSpanKind::Symbol: return RGB(96, 48, 0);
    case TEdSpanKind::Error: return RGB(220, 0, 0);
    // Identifiers and kinds not listed above share the black that OnPaint uses for plain text.
    default: return RGB(0, 0, 0);
    }
}

// A memory device context with a bitmap of the client's size, copied to the window at the end.
class TEdBackBuffer {
public:
    // The bitmap is made compatible with the target, not with the new memory context, whose
    // initial bitmap is monochrome and would give a bitmap without colours.
    TEdBackBuffer(HDC target, int width, int height)
        : screen(target), w(width), h(height), dc(CreateCompatibleDC(target)), bitmap(CreateCompatibleBitmap(target, width, height)),
          old(SelectObject(dc, bitmap))
    {
    }
    // The copy to the screen happens here, so the object must go out of scope while the target
    // context is still valid, which in OnPaint means before EndPaint.
    ~TEdBackBuffer()
    {
        BitBlt(screen, 0, 0, w, h, dc, 0, 0, SRCCOPY);
        // A bitmap cannot be deleted while selected into a context, so the earlier one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // A copy would own the same context and bitmap, and both destructors would release them.
    TEdBackBuffer(const TEdBackBuffer&) = delete;
    TEdBackBuffer& operator=(const TEdBackBuffer&) = delete;
    HDC Dc() const { return dc; }

private:
    HDC screen;
    int w, h;
    // Members are initialised in the order declared here, and old is set by selecting bitmap into
    // dc, so both must stay above it.
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

void EdFill(HDC dc, const RECT& r, COLORREF colour)
{
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

}  // namespace

// Puts the text on the clipboard as UTF-16 with a terminating zero. The result is false if the
// clipboard cannot be opened, or if the memory or the handover fails.
bool TEdWin32Clipboard::SetText(const std::u16string& text)
{
    if (!OpenClipboard(window))
        return false;
    bool ok = false;
    EmptyClipboard();
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    // The clipboard takes movable global memory, so the text is copied into such a block and
    // unlocked before it is handed over.
    if (const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* p = GlobalLock(memory)) {
            std::copy(text.begin(), text.end(), static_cast<char16_t*>(p));
            static_cast<char16_t*>(p)[text.size()] = 0;
            GlobalUnlock(memory);
            // On success the system owns the block and it must not be freed here. Only a failed
            // lock or handover leaves it to the GlobalFree below.
            ok = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        }
        if (!ok)
            GlobalFree(memory);
    }
    CloseClipboard();
    return ok;
}

// Copies the clipboard's text out. On failure the argument keeps its old value, and the block is
// only unlocked, not freed, because it still belongs to the clipboard.
bool TEdWin32Clipboard::GetText(std::u16string& text)
{
    if (!OpenClipboard(window))
        return false;
    bool ok = false;
    if (const HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const char16_t*>(GlobalLock(memory))) {
            // Read no further than the block the clipboard holds.
            const size_t most = GlobalSize(memory) / sizeof(char16_t);
            size_t n = 0;
            while (n < most && p[n] != 0)
                ++n;
            text.assign(p, n);
            GlobalUnlock(memory);
            ok = true;
        }
    }
    CloseClipboard();
    return ok;
}

// If the parent was destroyed first, WM_NCDESTROY has already set window to null and only the font
// is left to release.
TEdView::~TEdView()
{
    if (window) {
        // Clearing the pointer first sends the messages raised by DestroyWindow to DefWindowProcW
        // instead of into an object being destroyed.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    if (font)
        DeleteObject(font);
}

bool TEdView::Create(HWND parent, int id, const RECT& place)
{
    // Registration runs once per process and its result is kept for later views. A class that
    // already exists counts as success.
    static const bool registered = [] {
        WNDCLASSW wc{};
        // CS_DBLCLKS makes the second press of a double click arrive as WM_LBUTTONDBLCLK, which
        // Handle leaves to the default procedure.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &TEdView::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
        wc.lpszClassName = kClassName;
        return RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered)
        return false;
    // The last argument hands this object to Proc, which picks it up in WM_NCCREATE, before this
    // call returns. The view must therefore stay at the same address while the window lives.
    window = CreateWindowExW(WS_EX_CLIENTEDGE, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, place.left, place.top,
                             place.right - place.left, place.bottom - place.top, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), this);
    return window != nullptr;
}

namespace {

// One barrier shared by all views, not one per window.
TEdView::TErrorBarrier gEdErrorBarrier = nullptr;

} // namespace

void TEdView::SetErrorBarrier(TErrorBarrier barrier)
{
    gEdErrorBarrier = barrier;
}

// Connects the window with its object and stops C++ exceptions from unwinding into the system's
// code. Messages that arrive before WM_NCCREATE, or after the pointer is cleared, find no object
// and get the default handling.
LRESULT CALLBACK TEdView::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        if (message == WM_NCCREATE) {
            auto* self = static_cast<TEdView*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            // CreateWindowExW has not returned yet, so window is set here for the WM_CREATE
            // handling, which needs it for the device context and the clipboard.
            self->window = hwnd;
        }
        auto* self = reinterpret_cast<TEdView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        return self ? self->Handle(message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
    } catch (...) {
        if (gEdErrorBarrier) {
            try {
                gEdErrorBarrier(hwnd);
            } catch (...) {
                // The barrier's own failure ends here as well.
            }
        }
        return 0;
    }
}

const TEdView* TEdView::FromWindow(HWND window)
{
    wchar_t name[32] = {};
    // Windows of other classes may keep anything in their user data, so the class name is compared
    // before the value is read as a view.
    if (!window || !GetClassNameW(window, name, 32) || std::wstring_view(name) != kClassName)
        return nullptr;
    return reinterpret_cast<const TEdView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Handles one message for a live view. A case that returns has answered the message completely,
// and the rest goes to DefWindowProcW.
LRESULT TEdView::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        // A negative height asks for a character height of 15 pixels without internal leading. The
        // line height therefore comes from the metrics read below, not from this number.
        font = CreateFontW(-15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
        const HDC dc = GetDC(window);
        const HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICW tm{};
        if (GetTextMetricsW(dc, &tm)) {
            // The lower limits keep both sizes above zero, since they are divisors throughout the
            // view.
            lineHeight = std::max<int>(tm.tmHeight, 8);
            charWidth = std::max<int>(tm.tmAveCharWidth, 4);
        }
        SelectObject(dc, old);
        ReleaseDC(window, dc);
        clipboard = std::make_unique<TEdWin32Clipboard>(window);
        return 0;
    }
    case WM_PAINT: OnPaint(); return 0;
    // Claims the background as erased, because OnPaint covers the whole client area from its back
    // buffer. Erasing first would make it flicker.
    case WM_ERASEBKGND: return 1;
    // In a dialog, this keeps Tab, Enter and the arrows coming to the editor instead of moving the
    // focus.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_KEYDOWN: OnKeyDown(wParam); return 0;
    case WM_CHAR: OnChar(static_cast<wchar_t>(wParam)); return 0;
    case WM_LBUTTONDOWN:
        SetFocus(window);
        // Client coordinates are signed 16-bit values, so the casts keep positions left of or
        // above the window negative.
        OnClick(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), (wParam & MK_SHIFT) != 0);
        return 0;
    case WM_MOUSEMOVE:
        if (wParam & MK_LBUTTON)
            OnClick(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), true);
        return 0;
    // A positive delta means the wheel turned away from the user, hence the minus sign: a delta of
    // 120 gives -1 * 3, three lines up.
    case WM_MOUSEWHEEL: Scroll(-GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3); return 0;
    case WM_VSCROLL: {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        GetScrollInfo(window, SB_VERT, &si);
        switch (LOWORD(wParam)) {
        case SB_LINEUP: Scroll(-1); break;
        case SB_LINEDOWN: Scroll(1); break;
        case SB_PAGEUP: Scroll(-static_cast<long>(si.nPage)); break;
        case SB_PAGEDOWN: Scroll(static_cast<long>(si.nPage)); break;
        // Scroll takes a distance, so the thumb's position is turned into one: position 40 with
        // top at 25 scrolls by 15. nTrackPos has 32 bits, while the position in the message has
        // only 16.
        case SB_THUMBTRACK: Scroll(si.nTrackPos - static_cast<long>(top)); break;
        default: break;
        }
        return 0;
    }
    case WM_HSCROLL: {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        GetScrollInfo(window, SB_HORZ, &si);
        long to = static_cast<long>(left);
        switch (LOWORD(wParam)) {
        case SB_LINELEFT: to -= 1; break;
        case SB_LINERIGHT: to += 1; break;
        case SB_PAGELEFT: to -= static_cast<long>(si.nPage); break;
        case SB_PAGERIGHT: to += static_cast<long>(si.nPage); break;
        case SB_THUMBTRACK: to = si.nTrackPos; break;
        default: return 0;
        }
        left = static_cast<size_t>(std::clamp(to, 0L, static_cast<long>(std::max(si.nMax, 0))));
        // The new left is already stored. Scrolling by zero lines updates the bars and redraws.
        Scroll(0);
        return 0;
    }
    case WM_SETFOCUS:
    // The caret is painted only while the window has the focus, so gaining or losing it needs a
    // redraw.
    case WM_KILLFOCUS: Redraw(); return 0;
    case WM_CONTEXTMENU: OnContextMenu(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))); return 0;
    case WM_COMMAND: RunCommand(LOWORD(wParam)); return 0;
    case WM_SIZE: Scroll(0); return 0;
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(buffer.Text().size());
    case WM_GETTEXT: {
        // As an edit control: at most wParam - 1 units and the terminating zero.
        auto* out = reinterpret_cast<wchar_t*>(lParam);
        if (!out || wParam == 0)
            return 0;
        const std::u16string text = buffer.Text();
        const size_t n = std::min<size_t>(text.size(), wParam - 1);
        std::copy_n(text.begin(), n, out);
        out[n] = L'\0';
        return static_cast<LRESULT>(n);
    }
    case WM_SETTEXT: {
        const auto* in = reinterpret_cast<const wchar_t*>(lParam);
        SetText(in ? std::u16string_view(reinterpret_cast<const char16_t*>(in)) : std::u16string_view());
        // The host's handler is called directly rather than through Changed, since SetText has
        // already scrolled to the start and refreshed the view.
        if (changed)
            changed();
        return TRUE;
    }
    case EM_GETMODIFY: return buffer.Modified() ? TRUE : FALSE;
    case EM_SETREADONLY: SetReadOnly(wParam != 0); return TRUE;
    // The handle is kept in a local because the member is cleared before the default procedure
    // runs. Later messages then no longer reach this object, and the destructor does not destroy
    // the window again.
    case WM_NCDESTROY: {
        // Destroyed with its parent: nothing is left to destroy later.
        const HWND gone = window;
        SetWindowLongPtrW(gone, GWLP_USERDATA, 0);
        window = nullptr;
        return DefWindowProcW(gone, message, wParam, lParam);
    }
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void TEdView::SetText(std::u16string_view text)
{
    buffer.SetText(text);
    top = 0;
    left = 0;
    Scroll(0);
}

void TEdView::Reshow()
{
    // The new text may be shorter than the old one, so top is brought back inside it before
    // ShowCaret compares against it. The subtraction relies on at least one line.
    top = std::min(top, buffer.LineCount() - 1);
    ShowCaret();
}

void TEdView::SetReadOnly(bool on)
{
    readOnly = on;
    if (window) {
        const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
        SetWindowLongPtrW(window, GWL_STYLE, on ? (style | ES_READONLY) : (style & ~static_cast<LONG_PTR>(ES_READONLY)));
        Redraw();
    }
}

void TEdView::SetSpans(std::vector<TEdSpan> colours)
{
    spans = std::move(colours);
    Redraw();
}

// The spans must stay in line order through a patch, because OnPaint searches them by line.
void TEdView::PatchSpans(TEdSpanPatch patch)
{
    EdPatchSpans(spans, std::move(patch));
    Redraw();
}

void TEdView::SetBreakpoints(std::set<size_t> lines)
{
    breakpoints = std::move(lines);
    Redraw();
}

// Moves the mark and scrolls only if the line lies outside the lines shown, so stepping within the
// visible part does not shift the text.
void TEdView::SetCurrentLine(long line)
{
    currentLine = line;
    if (line >= 0 && window) {
        RECT r{};
        GetClientRect(window, &r);
        const size_t shown = static_cast<size_t>(std::max<long>(1, (r.bottom - r.top) / lineHeight));
        const auto l = static_cast<size_t>(line);
        if (l < top || l >= top + shown)
            top = l > shown / 3 ? l - shown / 3 : 0;
        Scroll(0);
    }
    Redraw();
}

// Positions above the window count as the first shown line, and those below the text as the last
// line, so a drag beyond either end still gives a valid line.
size_t TEdView::LineAt(int y) const
{
    return std::min(top + static_cast<size_t>(std::max(y, 0) / lineHeight), buffer.LineCount() - 1);
}

int TEdView::LineTop(size_t line) const
{
    return (static_cast<int>(line) - static_cast<int>(top)) * lineHeight;
}

// Picks the nearest gap between characters by adding half a character before dividing. With
// 8-pixel characters, x = 81 is 13 pixels into the text, (13 + 4) / 8 = 2, so column left + 2.
TEdPos TEdView::PosAt(int x, int y) const
{
    const size_t line = LineAt(y);
    const int col = std::max(0, (x - kGutterWidth - 4 + charWidth / 2) / charWidth);
    return buffer.Clamp({line, static_cast<size_t>(col) + left});
}

void TEdView::Redraw() const
{
    if (window)
        InvalidateRect(window, nullptr, FALSE);
}

// Moves by a number of lines, negative for up, and keeps top between the first and the last line.
// It also measures every line for the horizontal bar, so its cost grows with the text.
void TEdView::Scroll(long lines)
{
    const long last = static_cast<long>(buffer.LineCount()) - 1;
    top = static_cast<size_t>(std::clamp(static_cast<long>(top) + lines, 0L, std::max(last, 0L)));
    if (window) {
        RECT r{};
        GetClientRect(window, &r);
        // The largest thumb position is nMax - nPage + 1, so adding a page less one lets the last
        // line reach the top. With 100 lines and 20 rows, nMax is 118 and the thumb stops at 99.
        SCROLLINFO si{sizeof si, SIF_ALL, 0, static_cast<int>(std::max(last, 0L)) + std::max(1, static_cast<int>(r.bottom / lineHeight)) - 1,
                      static_cast<UINT>(std::max(1, static_cast<int>(r.bottom / lineHeight))), static_cast<int>(top), 0};
        SetScrollInfo(window, SB_VERT, &si, TRUE);
        // Across: as far as the longest line, a page being the columns shown.
        size_t longest = 0;
        for (size_t i = 0; i < buffer.LineCount(); ++i)
            longest = std::max(longest, buffer.Line(i).size());
        const int columns = ShownColumns();
        // Halving INT_MAX leaves room to add the columns without overflowing an int.
        SCROLLINFO across{sizeof across, SIF_ALL, 0, static_cast<int>(std::min<size_t>(longest, INT_MAX / 2)) + columns - 1,
                          static_cast<UINT>(columns), static_cast<int>(left), 0};
        SetScrollInfo(window, SB_HORZ, &across, TRUE);
    }
    Redraw();
}

// Counts whole columns right of the gutter and its 4-pixel margin. It is at least 1, even without
// a window or in a very narrow one.
int TEdView::ShownColumns() const
{
    RECT r{};
    if (window)
        GetClientRect(window, &r);
    return std::max(1, static_cast<int>(r.right - kGutterWidth - 4) / charWidth);
}

void TEdView::ShowCaret()
{
    if (!window)
        return;
    RECT r{};
    GetClientRect(window, &r);
    const size_t shown = static_cast<size_t>(std::max<long>(1, r.bottom / lineHeight));
    const size_t line = buffer.Caret().line;
    if (line < top)
        top = line;
    else if (line >= top + shown)
        top = line - shown + 1;
    const size_t col = buffer.Caret().col;
    const auto columns = static_cast<size_t>(ShownColumns());
    if (col < left)
        left = col;
    else if (col >= left + columns)
        left = col - columns + 1;
    Scroll(0);
}

// The view is brought up to date before the handler runs, so a handler that throws does not leave
// the caret out of sight.
void TEdView::Changed()
{
    ShowCaret();
    if (changed)
        changed();
}

// Runs a menu or shortcut command. Copy and Select All also work when read-only, and an unknown
// number is ignored. The clipboard object exists only once the window has been created.
void TEdView::RunCommand(int command)
{
    // Starts as permission to edit and ends as whether the text changed. The && keeps the buffer's
    // operation from running at all when the view is read-only.
    bool edit = !readOnly;
    switch (command) {
    case kEdCmdUndo: edit = edit && buffer.Undo(); break;
    case kEdCmdRedo: edit = edit && buffer.Redo(); break;
    case kEdCmdCut: edit = edit && buffer.Cut(*clipboard); break;
    case kEdCmdCopy: buffer.Copy(*clipboard); edit = false; break;
    case kEdCmdPaste: edit = edit && buffer.Paste(*clipboard); break;
    case kEdCmdDelete:
        // The menu's Delete acts only on a selection. The Delete key goes straight to
        // DeleteForward in OnKeyDown instead.
        if (edit && buffer.HasSelection())
            buffer.DeleteForward();
        else
            edit = false;
        break;
    case kEdCmdSelectAll: buffer.SelectAll(); edit = false; break;
    default: return;
    }
    if (edit)
        Changed();
    else
        Redraw();
}

// Shortcuts come first. Control combinations not listed there fall through, which is how Ctrl+Home
// and Ctrl+End reach the movement keys below.
void TEdView::OnKeyDown(WPARAM key)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    if (control) {
        switch (key) {
        case 'Z': RunCommand(shift ? kEdCmdRedo : kEdCmdUndo); return;
        case 'Y': RunCommand(kEdCmdRedo); return;
        case 'X': RunCommand(kEdCmdCut); return;
        case 'C': RunCommand(kEdCmdCopy); return;
        case 'V': RunCommand(kEdCmdPaste); return;
        case 'A': RunCommand(kEdCmdSelectAll); return;
        case 'F': FindNext(false); return;
        default: break;
        }
    }
    if (key == VK_F3) {
        FindNext(shift);
        return;
    }
    TEdPos caret = buffer.Caret();
    RECT r{};
    GetClientRect(window, &r);
    const size_t page = static_cast<size_t>(std::max<long>(1, r.bottom / lineHeight));
    switch (key) {
    case VK_LEFT: caret = buffer.Left(caret); break;
    case VK_RIGHT: caret = buffer.Right(caret); break;
    case VK_UP: caret = buffer.Clamp({caret.line > 0 ? caret.line - 1 : 0, caret.col}); break;
    case VK_DOWN: caret = buffer.Clamp({caret.line + 1, caret.col}); break;
    case VK_PRIOR: caret = buffer.Clamp({caret.line > page ? caret.line - page : 0, caret.col}); break;
    case VK_NEXT: caret = buffer.Clamp({caret.line + page, caret.col}); break;
    case VK_HOME: caret = control ? TEdPos{} : TEdPos{caret.line, 0}; break;
    // SIZE_MAX stands for a column past any line, and Clamp reduces it to the end of this one.
    case VK_END: caret = control ? buffer.EndPos() : buffer.Clamp({caret.line, SIZE_MAX}); break;
    case VK_DELETE:
        if (!readOnly) {
            buffer.DeleteForward();
            Changed();
        }
        return;
    default: return;
    }
    // With Shift the anchor stays and the selection grows or shrinks. Without it both ends meet at
    // the caret, which drops the selection.
    buffer.SetSelection(shift ? buffer.Anchor() : caret, caret);
    ShowCaret();
}

void TEdView::FindNext(bool backwards)
{
    // The selection on one line is what is looked for; else the text looked for last.
    if (buffer.HasSelection() && buffer.SelStart().line == buffer.SelEnd().line)
        lastFound = buffer.SelectedText();
    TEdFindOptions options;
    options.backwards = backwards;
    if (!lastFound.empty() && buffer.Find(lastFound, options))
        ShowCaret();
    else
        MessageBeep(MB_OK);
}

// Takes typed characters after keyboard translation. Control codes such as 0x1A from Ctrl+Z arrive
// here too and are dropped, as OnKeyDown has already acted on them.
void TEdView::OnChar(wchar_t c)
{
    if (readOnly)
        return;
    if (c == L'\b')
        buffer.DeleteBack();
    else if (c == L'\r')
        buffer.ReplaceSelection(u"\n");
    else if (c == L'\t' || c >= 0x20)
        buffer.ReplaceSelection(std::u16string(1, static_cast<char16_t>(c)));
    else
        return;
    Changed();
}

// Places the caret, or with extend (Shift or a drag) moves only the selection's free end. A plain
// press in the gutter goes to the host's handler and leaves the selection alone.
void TEdView::OnClick(int x, int y, bool extend)
{
    if (x < kGutterWidth && !extend) {
        if (gutterClick && LineAt(y) < buffer.LineCount() && y >= 0)
            gutterClick(LineAt(y));
        return;
    }
    const TEdPos p = PosAt(x, y);
    buffer.SetSelection(extend ? buffer.Anchor() : p, p);
    Redraw();
}

void TEdView::OnContextMenu(int x, int y)
{
    const HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    // Commands that alter the text are greyed when read-only, whatever the buffer could do.
    const UINT edit = readOnly ? MF_GRAYED : MF_ENABLED;
    AppendMenuW(menu, (buffer.CanUndo() ? edit : MF_GRAYED), kEdCmdUndo, L"&Undo\tCtrl+Z");
    AppendMenuW(menu, (buffer.CanRedo() ? edit : MF_GRAYED), kEdCmdRedo, L"&Redo\tCtrl+Shift+Z");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, buffer.HasSelection() ? edit : MF_GRAYED, kEdCmdCut, L"Cu&t\tCtrl+X");
    AppendMenuW(menu, buffer.HasSelection() ? MF_ENABLED : MF_GRAYED, kEdCmdCopy, L"&Copy\tCtrl+C");
    AppendMenuW(menu, edit, kEdCmdPaste, L"&Paste\tCtrl+V");
    AppendMenuW(menu, buffer.HasSelection() ? edit : MF_GRAYED, kEdCmdDelete, L"De&lete");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_ENABLED, kEdCmdSelectAll, L"Select &All\tCtrl+A");
    // The menu key and Shift+F10 send -1, -1 instead of a position, so the menu opens at the top
    // of the text beside the gutter.
    if (x == -1 && y == -1) {
        POINT p{kGutterWidth, 0};
        ClientToScreen(window, &p);
        x = p.x;
        y = p.y;
    }
    // TPM_RETURNCMD returns the chosen number here instead of posting WM_COMMAND, and 0 means
    // nothing was chosen. The menu is destroyed before the command runs, so an error in a handler
    // cannot leak it.
    const int command = static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0, window, nullptr));
    DestroyMenu(menu);
    if (command != 0)
        RunCommand(command);
}

// Paints the whole client area line by line: background, current-line colour, selection, text,
// coloured spans, caret, then the gutter. Later steps cover earlier ones, so the order matters.
void TEdView::OnPaint()
{
    PAINTSTRUCT ps;
    const HDC screen = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    {
        // The block around this object ends before EndPaint, so its destructor copies the finished
        // picture while the screen context is valid.
        const TEdBackBuffer back(screen, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
        const HDC dc = back.Dc();
        EdFill(dc, client, RGB(255, 255, 255));
        EdFill(dc, RECT{0, 0, kGutterWidth, client.bottom}, RGB(236, 236, 236));
        const HGDIOBJ oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        const TEdPos selFrom = buffer.SelStart(), selTo = buffer.SelEnd();
        const bool focused = GetFocus() == window;
        // The binary search needs the spans sorted by line. From here the iterator only moves
        // forward, so the spans are passed once for the whole paint.
        auto span = std::lower_bound(spans.begin(), spans.end(), top, [](const TEdSpan& s, size_t line) { return s.line < line; });
        for (size_t line = top; line < buffer.LineCount(); ++line) {
            const int y = LineTop(line);
            if (y >= client.bottom)
                break;
            const std::u16string& text = buffer.Line(line);
            // Where column 0 would start. With left at 3 and 8-pixel characters it is 64 + 4 - 24
            // = 44, which puts column 3 at 68, just right of the gutter.
            const int x0 = kGutterWidth + 4 - static_cast<int>(left) * charWidth;
            // The text scrolled across stays right of the gutter.
            const int clip = SaveDC(dc);
            IntersectClipRect(dc, kGutterWidth, y, client.right, y + lineHeight);
            if (static_cast<long>(line) == currentLine)
                EdFill(dc, RECT{kGutterWidth, y, client.right, y + lineHeight}, RGB(255, 240, 150));
            if (buffer.HasSelection() && line >= selFrom.line && line <= selTo.line) {
                const size_t a = line == selFrom.line ? selFrom.col : 0;
                // On lines before the selection's last, one extra cell stands for the selected
                // line break: a fully selected line of 5 characters is filled to column 6.
                const size_t b = line == selTo.line ? selTo.col : text.size() + 1;
                EdFill(dc, RECT{x0 + static_cast<int>(a) * charWidth, y, x0 + static_cast<int>(b) * charWidth, y + lineHeight},
                       RGB(173, 214, 255));
            }
            // Plain text first, then each span over it in its colour.
            SetTextColor(dc, RGB(0, 0, 0));
            TextOutW(dc, x0, y, reinterpret_cast<const wchar_t*>(text.c_str()), static_cast<int>(text.size()));
            // Skips spans of lines already passed. The loop below works on a copy of the iterator,
            // so this one stays at the line's first span.
            while (span != spans.end() && span->line < line)
                ++span;
            for (auto s = span; s != spans.end() && s->line == line; ++s) {
                // Spans may not match the text exactly, so one that starts past the line's end is
                // skipped and a longer one is cut: column 5, length 10 in a line of 8 draws 3
                // characters.
                if (s->col >= text.size())
                    continue;
                const size_t n = std::min(s->length, text.size() - s->col);
                const int sx = x0 + static_cast<int>(s->col) * charWidth;
                // The text is already there in black, and drawing over it with a transparent
                // background would leave dark edges, so the cells are cleared to the line's
                // background first.
                EdFill(dc, RECT{sx, y, sx + static_cast<int>(n) * charWidth, y + lineHeight},
                       static_cast<long>(line) == currentLine ? RGB(255, 240, 150) : RGB(255, 255, 255));
                if (buffer.HasSelection() && line >= selFrom.line && line <= selTo.line) {
                    // Keep the selection's colour under the coloured text.
                    const size_t a = line == selFrom.line ? selFrom.col : 0;
                    const size_t b = line == selTo.line ? selTo.col : text.size() + 1;
                    // Clearing the cells also removed the selection's colour, so the overlap of
                    // span and selection is filled again: a selection from 2 to 6 and a span from
                    // 4 to 9 give 4 to 6.
                    const size_t from = std::max(a, s->col), to = std::min(b, s->col + n);
                    if (from < to)
                        EdFill(dc, RECT{x0 + static_cast<int>(from) * charWidth, y, x0 + static_cast<int>(to) * charWidth, y + lineHeight},
                               RGB(173, 214, 255));
                }
                SetTextColor(dc, EdSpanColour(s->kind));
                TextOutW(dc, sx, y, reinterpret_cast<const wchar_t*>(text.c_str() + s->col), static_cast<int>(n));
            }
            if (focused && buffer.Caret().line == line) {
                const int cx = x0 + static_cast<int>(buffer.Caret().col) * charWidth;
                EdFill(dc, RECT{cx, y, cx + 2, y + lineHeight}, RGB(0, 0, 0));
            }
            // Lifts the clip to the text area. Without this the gutter's number and marks would
            // not appear.
            RestoreDC(dc, clip);
            // Gutter: the line number, a breakpoint's red disc, the current line's arrow.
            const std::wstring number = std::to_wstring(line + 1);
            SetTextColor(dc, RGB(110, 110, 110));
            // The pixels left of 30 are kept for the marks, with the disc starting at 3 and the
            // arrow running from 18 to 28.
            RECT numberBox{30, y, kGutterWidth - 4, y + lineHeight};
            DrawTextW(dc, number.c_str(), static_cast<int>(number.size()), &numberBox, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
            if (breakpoints.contains(line)) {
                const HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
                const HGDIOBJ oldBrush = SelectObject(dc, red);
                Ellipse(dc, 3, y + 2, 3 + lineHeight - 4, y + lineHeight - 2);
                // A brush must not be deleted while selected, so the old one goes back first, as
                // for the arrow's brush below.
                SelectObject(dc, oldBrush);
                DeleteObject(red);
            }
            if (static_cast<long>(line) == currentLine) {
                const POINT arrow[] = {{18, y + 3}, {28, y + lineHeight / 2}, {18, y + lineHeight - 3}};
                const HBRUSH green = CreateSolidBrush(RGB(0, 150, 0));
                const HGDIOBJ oldBrush = SelectObject(dc, green);
                Polygon(dc, arrow, 3);
                SelectObject(dc, oldBrush);
                DeleteObject(green);
            }
        }
        // The view's font outlives this paint and must not remain selected in a context that is
        // about to be deleted.
        SelectObject(dc, oldFont);
    }
    EndPaint(window, &ps);
}
