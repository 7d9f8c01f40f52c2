// The shared helpers of the program's windows.
#include "app/shell/win32/ks_win32.h"
#include "app/shell/win32/ks_main_win32.h"
#include "app/shell/ks_script_run.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <vector>

// Gives the program's windows shared text, font, class and control helpers and the message loop
// they run on. ksRunLoop takes a message and offers it in turn to the quit check, the drop filter,
// the script hold-back and the modal window's dialog keys; what is left goes to ksDispatchMessage,
// which tries the modeless windows, then the main shortcuts, then plain dispatch. ksRunModal and
// the pumps are that same loop with other settings. The modeless table and the list of script
// input windows are globals without a lock.
std::u16string ksWindowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(window, buffer.data(), length + 1);
    return ksU(buffer.data());
}

HFONT ksMakeFont(const wchar_t* face, int pixels, bool bold)
{
    // A negative height asks for the character height; a positive one would include the internal
    // leading and give smaller letters.
    return CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
}

HFONT ksMakeFixedFont(int pixels)
{
    return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
}

bool ksRegisterClass(const wchar_t* name, WNDPROC proc, HBRUSH background)
{
    WNDCLASSEXW wc{};
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // A class already registered counts as success and keeps its first procedure and background;
    // the arguments of a later call under the same name are ignored.
    if (GetClassInfoExW(instance, name, &wc))
        return true;
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    return RegisterClassExW(&wc) != 0;
}

namespace {

// The modeless windows whose keys go through their dialog handling. A table without a destructor,
// filled before any code runs: it is there for the whole life of the process, so a window that
// goes late (even with the program's static objects) still finds it. The program has a handful of
// modeless windows; one beyond the table's room only misses the dialog keys.
struct KsModelessWindows {
    std::array<HWND, 32> windows{};
    size_t count = 0;

    std::span<HWND> Used() { return std::span(windows).first(count); }
};

constinit KsModelessWindows gKsModeless;

} // namespace

void ksAddModelessWindow(HWND window)
{
    const std::span<HWND> used = gKsModeless.Used();
    // Null, a window already listed and a full table are passed over silently. As no window is
    // listed twice, one removal is enough.
    if (window && std::find(used.begin(), used.end(), window) == used.end() &&
        gKsModeless.count < gKsModeless.windows.size())
        gKsModeless.windows[gKsModeless.count++] = window;
}

void ksRemoveModelessWindow(HWND window)
{
    const std::span<HWND> used = gKsModeless.Used();
    // Closes the gap and keeps the order: removing B from A, B, C moves C down and leaves a count
    // of 2. An unlisted window changes nothing.
    gKsModeless.count = static_cast<size_t>(std::remove(used.begin(), used.end(), window) - used.begin());
}

bool ksModelessDialogMessage(MSG& msg)
{
    for (const HWND window : gKsModeless.Used()) {
        // The first listed window that holds the message decides alone. Handles of destroyed
        // windows may still be listed, hence IsWindow before the other checks.
        if (IsWindow(window) && IsWindowVisible(window) && (msg.hwnd == window || IsChild(window, msg.hwnd)))
            return IsDialogMessageW(window, &msg) != 0;
    }
    return false;
}

namespace {

bool KsIsTooltip(HWND window)
{
    wchar_t name[32] = {};
    return GetClassNameW(window, name, 32) > 0 && lstrcmpiW(name, L"tooltips_class32") == 0;
}

HWND KsHighestOwnWindow()
{
    const DWORD thread = GetCurrentThreadId();
    // Walks the top-level windows from the front backwards. Tooltips are passed over because they
    // stand above the window the user works in and would be found first.
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
        if (GetWindowThreadProcessId(window, nullptr) == thread && IsWindowVisible(window) && !KsIsTooltip(window))
            return window;
    return nullptr;
}

// Visibility is not asked here, unlike in ksModelessDialogMessage: a key that the dialog handling
// declined, or one for a hidden modeless window, still does not become a main shortcut.
bool InModelessWindow(HWND hwnd)
{
    for (const HWND window : gKsModeless.Used())
        if (IsWindow(window) && (hwnd == window || IsChild(window, hwnd)))
            return true;
    return false;
}

} // namespace

HWND ksModalOwner(HWND given)
{
    // A handle that names no window is passed on as it is: the system refuses the box.
    if (given && !IsWindow(given))
        return given;
    // A control may be given; GA_ROOT climbs to its top-level window. GetActiveWindow is null when
    // this thread has no active window, which leads to the search below.
    HWND owner = given ? GetAncestor(given, GA_ROOT) : GetActiveWindow();
    if (!owner)
        owner = KsHighestOwnWindow();
    if (owner && !IsWindowEnabled(owner)) {
        const HWND popup = GetLastActivePopup(owner);
        // GetLastActivePopup answers the owner itself when it has no popup. If no usable popup is
        // found, the disabled owner is kept.
        if (popup && popup != owner && IsWindowVisible(popup) && IsWindowEnabled(popup))
            owner = popup;
    }
    return owner;
}

void ksDispatchMessage(MSG& msg, bool shortcuts)
{
    if (ksModelessDialogMessage(msg))
        return;
    if (shortcuts && !InModelessWindow(msg.hwnd) && ksTranslateMainAccelerator(msg))
        return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

namespace {

std::vector<HWND> gKsScriptInputWindows;

bool IsInput(UINT message)
{
    // The last range is the non-client mouse, so a click on a title bar or close box counts as
    // input too.
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

// Input that a pump holds back while a script runs: all but that of the windows that take it and
// of a modal window the run shows (its owner is disabled while it shows).
bool HeldBackWhileScriptRuns(const MSG& msg)
{
    if (!IsInput(msg.message) || !ksScriptRunActive())
        return false;
    const HWND top = GetAncestor(msg.hwnd, GA_ROOT);
    const HWND owner = top ? GetWindow(top, GW_OWNER) : nullptr;
    if (owner && !IsWindowEnabled(owner))
        return false;
    return std::none_of(gKsScriptInputWindows.begin(), gKsScriptInputWindows.end(),
                        [&msg](HWND window) { return msg.hwnd == window || IsChild(window, msg.hwnd); });
}

} // namespace

KsScriptInputWindow::KsScriptInputWindow(HWND takesInput) : window(takesInput)
{
    gKsScriptInputWindows.push_back(window);
}

KsScriptInputWindow::~KsScriptInputWindow()
{
    // The same window may be listed by nested scopes, so the search runs from the back and takes
    // out one entry: A, B, A becomes A, B. The base of the next reverse iterator is the forward
    // iterator to the found element.
    const auto it = std::find(gKsScriptInputWindows.rbegin(), gKsScriptInputWindows.rend(), window);
    if (it != gKsScriptInputWindows.rend())
        gKsScriptInputWindows.erase(std::next(it).base());
}

bool ksRunLoop(const KsMessageLoop& loop)
{
    MSG msg;
    // Asked before a message is taken, so once a handler has set the end condition, no further
    // message is consumed. A waiting loop asks again only after its next message.
    while (!(loop.done && loop.done())) {
        if (loop.wait) {
            const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            // GetMessageW gives -1 on an error and 0 for WM_QUIT; the quit goes on to the check
            // below.
            if (got < 0)
                return false;
        } else if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            return true;
        }
        if (msg.message == WM_QUIT) {
            if (!loop.main)
                PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        // The message is already out of the queue, so a held-back click or key is discarded and
        // does not play after the script. Loops that wait, such as a modal one, hold nothing back.
        if ((loop.drop && loop.drop(msg)) || (!loop.wait && HeldBackWhileScriptRuns(msg)))
            continue;
        // IsDialogMessageW has already dispatched a message it answers true for; passing it on
        // would handle it twice.
        if (loop.modal && (msg.hwnd == loop.modal || IsChild(loop.modal, msg.hwnd)) && IsDialogMessageW(loop.modal, &msg))
            continue;
        ksDispatchMessage(msg, loop.main);
    }
    return true;
}

bool ksPumpMessages()
{
    return ksRunLoop({.wait = false});
}

void ksRunMessageLoop()
{
    ksRunLoop({.main = true});
}

void ksRunModal(HWND window, HWND owner, const int* result)
{
    if (owner)
        EnableWindow(owner, FALSE);
    // Zero means still open, so a dialog must end with a non-zero result. The pointer has to stay
    // valid until the loop returns.
    ksRunLoop({.modal = window, .done = [&] { return *result != 0 || !IsWindow(window); }});
    if (owner) {
        // The owner is enabled while the modal window may still exist: were that window destroyed
        // first, the system could activate another program's window instead of the disabled owner.
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
}

HWND ksAddControl(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int x, int y, int w, int h,
                  int id, HFONT font)
{
    // For a child window the menu parameter carries the control's identifier.
    const HWND control = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                         nullptr);
    // The control only borrows the font; the caller keeps it alive as long as the control uses it.
    if (control && font)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void ksCentreWindow(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    // Centres the outer rectangle on the primary screen: 360 by 291 on 1920 by 1080 goes to 780,
    // 394. The zero size is ignored because of SWP_NOSIZE.
    SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0,
                 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
