// The view windows on Win32: the "ClassBaseWnd" class, registered once per module, child
// windows carrying their drawing window in the user data, focus and timers.
#include "engine/window/wnd_platform.h"

#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/tabbarwindow.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/base/win32/window_class.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_layout.h"
#include "engine/window/wnd_records.h"
#include "engine/window/win32/wnd_canvas_gdi.h"
#include "engine/window/win32/wnd_frames_win32.h"
#include "engine/window/win32/wnd_navigator_win32.h"

#include <windows.h>

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>

// Implements the engine's window platform on Win32 and hands it out through wndMakePlatform. Each
// view or frame keeps its drawing window's pointer in GWLP_USERDATA, and the window procedures
// pass the messages on to CBaseWnd::WndProc or wndFrameProc. Painting goes through a session:
// BeginPaint selects the back buffer into a memory context, the caller draws on the session's
// canvas, and ToScreen copies the result to the view. ShowOverlay instead rebuilds a picture from
// the window's bits copy and draws over that. Calls on an existing view test its handle first, so
// a destroyed window leads to a no-op or a plain fallback result.
static_assert(kWndWsChild == WS_CHILD && kWndWsVisible == WS_VISIBLE && kWndWsBorder == WS_BORDER);
static_assert(kWndWsVScroll == WS_VSCROLL && kWndWsHScroll == WS_HSCROLL);
static_assert(kWndWsExStaticEdge == WS_EX_STATICEDGE && kWndWsExClientEdge == WS_EX_CLIENTEDGE);

namespace {

// CreateView must pass the same name that RegisterBaseWndClass registers, so both take it from
// here.
constexpr const char16_t* kBaseWndClass = u"ClassBaseWnd";

// Binds the drawing window given to CreateWindowExW, which then handles the view's messages.
LRESULT CALLBACK BaseWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE arrives before WM_CREATE and carries the last argument of CreateWindowExW, which
    // is params.owner in CreateView. Storing it before the call below means that this message and
    // the ones after it already find their drawing window.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return CBaseWnd::WndProc(hwnd, message, wParam, lParam);
}

bool RegisterBaseWndClass(HINSTANCE instance)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // A change of width or height redraws the whole view, and without CS_DBLCLKS Windows would
    // send no double-click messages. The class has no background brush and no cursor, so neither
    // is supplied by default: the view paints its whole area itself and the pointer is set through
    // ShowCursorShape.
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = BaseWndProc;
    wc.hInstance = instance;
    wc.lpszClassName = yqW(kBaseWndClass);
    return yqRegisterWindowClassEx(wc);
}

// Painting, the back buffer and the frames (msgpaint).

static_assert(sizeof(WndBitmapInfo) == sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
// The size and these two offsets tie WndBitmapInfo to a BITMAPINFOHEADER followed by 256 colours,
// 40 + 256 * 4 = 1064 bytes. Win32BitmapInfo relies on this layout when it hands the engine's
// record straight to GDI.
static_assert(offsetof(WndBitmapInfo, bitCount) == offsetof(BITMAPINFOHEADER, biBitCount));
static_assert(offsetof(WndBitmapInfo, coloursImportant) == offsetof(BITMAPINFOHEADER, biClrImportant));

BITMAPINFO* Win32BitmapInfo(WndBitmapInfo& info)
{
    return reinterpret_cast<BITMAPINFO*>(&info);
}

// The frames beside the view, one procedure for each side.
template <int32_t Side>
LRESULT CALLBACK BaseWndFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return wndFrameProc(hwnd, Side, message, wParam, lParam);
}

// The two tables run in parallel: entry n names the class whose procedure was instantiated for
// Side n, and CreateFrame picks the name by the same number. A change of order in one has to be
// made in the other.
constexpr const char16_t* kBaseWndFrameClasses[] = {u"BaseWndFrameL", u"BaseWndFrameT", u"BaseWndFrameR",
                                                    u"BaseWndFrameB"};
constexpr WNDPROC kBaseWndFrameProcs[] = {BaseWndFrameProc<0>, BaseWndFrameProc<1>, BaseWndFrameProc<2>,
                                          BaseWndFrameProc<3>};

// Lets DestroyView recognise a frame by its window procedure, since a frame carries an owner
// pointer in its user data just as a view does.
bool IsFrameProc(LONG_PTR proc)
{
    for (const WNDPROC frameProc : kBaseWndFrameProcs)
        if (proc == reinterpret_cast<LONG_PTR>(frameProc))
            return true;
    return false;
}

bool RegisterBaseWndFrameClasses(HINSTANCE instance)
{
    bool ok = true;
    for (size_t side = 0; side < std::size(kBaseWndFrameClasses); ++side) {
        const char16_t* name = kBaseWndFrameClasses[side];
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = kBaseWndFrameProcs[side];
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = yqW(name);
        // The registration stands to the left of && so that it still runs after an earlier class
        // has failed; the result is true only if all the classes were registered.
        ok = yqRegisterWindowClassEx(wc) && ok;
    }
    return ok;
}

// One WM_PAINT of the view: the back buffer in a memory context compatible with the screen.
// The client size of a view, or the size of a bitmap: what a canvas painting them covers.
RECT WndWin32ClientRect(HWND view)
{
    RECT client{};
    GetClientRect(view, &client);
    return client;
}

BITMAP WndWin32BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    // GetObjectW returns the number of bytes it wrote, so another count means that the handle did
    // not describe a bitmap. The zeroed record then gives a canvas of 0 by 0.
    if (!bitmap || GetObjectW(bitmap, sizeof info, &info) != sizeof info)
        return BITMAP{};
    return info;
}

// One paint pass over a view. The paint context and the selected back buffer are held for as long
// as the session lives, so it should be dropped as soon as the picture has been copied.
class WndWin32Paint : public WndPaintSession {
public:
    WndWin32Paint(HWND view, HBITMAP backBuffer)
        : paint(view), memory(paint.Get()), bitmap(backBuffer), selected(memory.Get(), backBuffer),
          canvas(memory.Get(), WndWin32ClientRect(view).right, WndWin32ClientRect(view).bottom)
    {
    }
    WndWin32Paint(const WndWin32Paint&) = delete;
    WndWin32Paint& operator=(const WndWin32Paint&) = delete;

    // Null when either context or the back buffer is missing, so callers must test the result
    // before drawing.
    WndCanvas* Canvas() override { return paint.Get() && memory.Get() && bitmap ? &canvas : nullptr; }

    bool CopyBits(WndBitmapInfo& info, std::vector<uint8_t>& bits) override
    {
        // The caller sizes the buffer beforehand; this method does not grow it, and refuses one
        // smaller than the header calls for.
        const size_t size = wndBitsSize(info);
        if (size == 0 || bits.size() < size || !memory.Get())
            return false;
        // GDI may queue drawing calls, so without the flush the bits could be read before the last
        // strokes have reached the bitmap.
        GdiFlush();
        // The bits are read from the bitmap while no context holds it.
        const GdiBitmap spare(CreateBitmap(1, 1, 1, 1, nullptr));
        // A monochrome bitmap can be selected into any memory context, so this one takes the back
        // buffer's place during the read. The back buffer is selected again afterwards, because
        // ToScreen copies from this same context.
        const HGDIOBJ held = spare ? SelectObject(memory.Get(), spare.Get()) : nullptr;
        // A negative height marks rows stored from the top down: -600 still means 600 rows to
        // read. The copy counts as done only if GDI reports that same number of rows.
        const int rows = info.height < 0 ? -info.height : info.height;
        const int read = GetDIBits(memory.Get(), bitmap, 0, static_cast<UINT>(rows), bits.data(),
                                   Win32BitmapInfo(info), DIB_RGB_COLORS);
        if (held)
            SelectObject(memory.Get(), held);
        return read == rows;
    }

    void ToScreen(int32_t width, int32_t height) override
    {
        BitBlt(paint.Get(), 0, 0, width, height, memory.Get(), 0, 0, SRCCOPY);
    }

private:
    // The order of these members matters. The memory context is made from the paint context, and
    // the selection and the canvas need the memory context. Destruction runs backwards, so the
    // canvas lets go first, the back buffer is then deselected, and the contexts go last.
    PaintDc paint;
    MemoryDc memory;
    HBITMAP bitmap;
    SelectedObject selected;
    WndGdiCanvas canvas;
};

// Window utilities: painting into a bitmap (the magnifier's) through a memory context that holds
// it for the canvas's lifetime. The context and the bitmap's selection are a base declared before
// the canvas, so the canvas puts its objects back while the context still exists, then the bitmap
// is put back, and the context goes last.
struct WndWin32BitmapTarget {
    // The temporary screen context lasts until the memory context has been made from it, which is
    // the only use it has.
    explicit WndWin32BitmapTarget(HBITMAP bitmap) : memory(WindowDc(nullptr).Get()), selected(memory.Get(), bitmap) {}

    MemoryDc memory;
    SelectedObject selected;
};

class WndWin32BitmapCanvas : private WndWin32BitmapTarget, public WndGdiCanvas {
public:
    explicit WndWin32BitmapCanvas(HBITMAP bitmap)
        : WndWin32BitmapTarget(bitmap),
          WndGdiCanvas(memory.Get(), WndWin32BitmapSize(bitmap).bmWidth, WndWin32BitmapSize(bitmap).bmHeight)
    {
    }
    ~WndWin32BitmapCanvas() override = default;
    WndWin32BitmapCanvas(const WndWin32BitmapCanvas&) = delete;
    WndWin32BitmapCanvas& operator=(const WndWin32BitmapCanvas&) = delete;

    bool Ok() const { return memory.Get() != nullptr; }
};

class WndWin32Platform : public WndPlatform {
public:
    WndNativeHandle EngineModule() const override
    {
        // The module that holds this code: the engine library, or the program it is linked into.
        HMODULE module = nullptr;
        // With FROM_ADDRESS the name argument is read as an address inside the wanted module, here
        // that of BaseWndProc. The reference count stays unchanged, so the handle must not be
        // freed. If the lookup fails, the running program's module is returned.
        if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                reinterpret_cast<LPCWSTR>(&BaseWndProc), &module))
            return GetModuleHandleW(nullptr);
        return module;
    }

    YqWindowHandle CreateView(const WndViewCreate& params) override
    {
        auto* instance = static_cast<HINSTANCE>(params.module);
        // The class has to exist before CreateWindowExW can name it, so the registration is asked
        // for with each view rather than relying on an earlier start-up call.
        if (!params.parent || !RegisterBaseWndClass(instance))
            return nullptr;
        HWND hwnd = CreateWindowExW(params.style.exStyle, yqW(kBaseWndClass), yqW(u""), params.style.style, params.x,
                                    params.y, params.width, params.height, static_cast<HWND>(params.parent), nullptr,
                                    instance, params.owner);
        if (hwnd)
            AllowSetForegroundWindow(ASFW_ANY);
        return hwnd;
    }

    bool IsWindow(YqWindowHandle window) const override
    {
        // The leading :: picks the Windows function; without it the call would find this method
        // again and recurse without end.
        return window && ::IsWindow(static_cast<HWND>(window));
    }

    void DestroyView(YqWindowHandle window) override
    {
        if (!IsWindow(window))
            return;
        const auto hwnd = static_cast<HWND>(window);
        // No message reaches a drawing window while it is being taken apart.
        const LONG_PTR proc = GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
        // Only windows running one of this file's procedures have their user data cleared, as in
        // another window the value may mean something else. It must happen before DestroyWindow,
        // which sends WM_DESTROY and WM_NCDESTROY while it runs.
        if (proc == reinterpret_cast<LONG_PTR>(&BaseWndProc) || IsFrameProc(proc))
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        DestroyWindow(hwnd);
    }

    void Focus(YqWindowHandle window) override
    {
        if (IsWindow(window))
            SetFocus(static_cast<HWND>(window));
    }

    bool StartTimer(YqWindowHandle window, uintptr_t id, uint32_t periodMs) override
    {
        // With no callback given, the ticks arrive as WM_TIMER in the window's own procedure.
        // Starting an id that is already running on the window replaces that timer and its period.
        return IsWindow(window) && SetTimer(static_cast<HWND>(window), id, periodMs, nullptr) != 0;
    }

    void StopTimer(YqWindowHandle window, uintptr_t id) override
    {
        if (IsWindow(window))
            KillTimer(static_cast<HWND>(window), id);
    }

    // Painting, the back buffer and the frames (msgpaint).
    YqWindowHandle CreateFrame(const WndViewCreate& params, int32_t side) override
    {
        auto* instance = static_cast<HINSTANCE>(params.module);
        if (!params.parent || side < kWndFrameLeft || side > kWndFrameRight || !RegisterBaseWndFrameClasses(instance))
            return nullptr;
        HWND hwnd = CreateWindowExW(0, yqW(kBaseWndFrameClasses[side]), yqW(u""), WS_CHILD | WS_VISIBLE, params.x,
                                    params.y, params.width, params.height, static_cast<HWND>(params.parent), nullptr,
                                    instance, nullptr);
        // Unlike a view, a frame is bound after creation, so messages sent during CreateWindowExW
        // reach wndFrameProc while the user data is still 0.
        if (hwnd)
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(params.owner));
        return hwnd;
    }

    void MoveWindow(YqWindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height) override
    {
        // FALSE means that the move itself repaints nothing; a caller that wants new content asks
        // for it with Invalidate.
        if (IsWindow(window))
            ::MoveWindow(static_cast<HWND>(window), x, y, width, height, FALSE);
    }

    bool ClientSize(YqWindowHandle window, int32_t& width, int32_t& height) const override
    {
        RECT client{};
        // On failure the caller's width and height are left untouched.
        if (!IsWindow(window) || !GetClientRect(static_cast<HWND>(window), &client))
            return false;
        width = client.right - client.left;
        height = client.bottom - client.top;
        return true;
    }

    void Invalidate(YqWindowHandle window) override
    {
        // The background is not marked for erasing, which avoids a flash before the back buffer is
        // copied over it.
        if (IsWindow(window))
            InvalidateRect(static_cast<HWND>(window), nullptr, FALSE);
    }

    WndNativeHandle CreateScreenBitmap(int32_t width, int32_t height) override
    {
        const WindowDc screen(nullptr);
        if (!screen || width <= 0 || height <= 0)
            return nullptr;
        // The bitmap is made to match the screen's context because a fresh memory context holds a
        // monochrome bitmap and would yield another one. The caller owns the result and frees it
        // with DeleteBitmap.
        return CreateCompatibleBitmap(screen.Get(), width, height);
    }

    void DeleteBitmap(WndNativeHandle bitmap) override
    {
        // GDI does not delete a bitmap that is still selected into a context, so a paint session
        // or canvas using it has to be gone first.
        if (bitmap)
            DeleteObject(static_cast<HBITMAP>(bitmap));
    }

    bool ReadBitmapHeader(WndNativeHandle bitmap, WndBitmapInfo& info) override
    {
        const WindowDc screen(nullptr);
        if (!screen || !bitmap)
            return false;
        info = WndBitmapInfo{};
        // With no buffer and no rows requested, GetDIBits describes the bitmap in the header
        // instead of copying pixels. The record is reset above so that nothing from an earlier
        // call influences the query.
        return GetDIBits(screen.Get(), static_cast<HBITMAP>(bitmap), 0, 0, nullptr, Win32BitmapInfo(info),
                         DIB_RGB_COLORS) != 0;
    }

    std::unique_ptr<WndPaintSession> BeginPaint(YqWindowHandle view, WndNativeHandle backBuffer) override
    {
        if (!IsWindow(view))
            return nullptr;
        return std::make_unique<WndWin32Paint>(static_cast<HWND>(view), static_cast<HBITMAP>(backBuffer));
    }

    // The count wraps to 0 after about 49.7 days (2^32 ms), so elapsed time should be taken as an
    // unsigned difference: from 0xFFFFFFF0 to 0x10 is 32 ms.
    uint32_t TickCount() const override { return GetTickCount(); }

    // Message handling (msginput).
    void CaptureMouse(YqWindowHandle window) override;
    void ReleaseMouse() override;
    void ShowCursorShape(WndNativeHandle cursor) override;
    WndPixel ScreenToClient(YqWindowHandle window, int32_t x, int32_t y) const override;
    WndPixel ClientToScreen(YqWindowHandle window, int32_t x, int32_t y) const override;
    WndPixel CursorScreenPos() const override;
    bool IsKeyHeld(uint32_t key) const override;
    void TrackMouseLeave(YqWindowHandle window) override;
    void ShowOverlay(CBaseWnd& window, const std::function<void(WndCanvas&)>& draw) override;

    // Window utilities.
    bool HasFocus(YqWindowHandle window) const override
    {
        // GetFocus sees only the calling thread's windows, so the answer holds for the thread that
        // owns the view.
        return IsWindow(window) && GetFocus() == static_cast<HWND>(window);
    }

    WndNativeHandle HandCursor() override { return LoadCursorW(nullptr, IDC_HAND); }

    WndNativeHandle ArrowCursor() override { return LoadCursorW(nullptr, IDC_ARROW); }

    void ShowScrollBars(YqWindowHandle window, bool horizontal, bool vertical) override
    {
        if (!IsWindow(window))
            return;
        // A false flag leaves that bar as it is; this method does not hide one.
        if (horizontal)
            ShowScrollBar(static_cast<HWND>(window), SB_HORZ, TRUE);
        if (vertical)
            ShowScrollBar(static_cast<HWND>(window), SB_VERT, TRUE);
    }

    void SetScrollBar(YqWindowHandle window, bool vertical, const WndScrollValues& values, bool keepArrows) override
    {
        if (!IsWindow(window))
            return;
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        // Windows hides a bar whose page covers its whole range. With keepArrows set, the bar
        // stays visible and is greyed out instead.
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | (keepArrows ? SIF_DISABLENOSCROLL : 0u);
        info.nMin = kWndScrollMin;
        info.nMax = values.range;
        info.nPage = static_cast<UINT>(values.page);
        info.nPos = values.position;
        SetScrollInfo(static_cast<HWND>(window), vertical ? SB_VERT : SB_HORZ, &info, TRUE);
    }

    void CopyBackBuffer(YqWindowHandle window, WndNativeHandle backBuffer, int32_t width, int32_t height) override
    {
        if (!IsWindow(window) || !backBuffer || width <= 0 || height <= 0)
            return;
        const WindowDc screen(static_cast<HWND>(window));
        if (!screen)
            return;
        const MemoryDc memory(screen.Get());
        if (!memory.Get())
            return;
        // Declared after the memory context, so the back buffer is deselected before that context
        // goes.
        const SelectedObject selected(memory.Get(), static_cast<HBITMAP>(backBuffer));
        BitBlt(screen.Get(), 0, 0, width, height, memory.Get(), 0, 0, SRCCOPY);
    }

    std::unique_ptr<WndCanvas> BitmapCanvas(WndNativeHandle bitmap, int32_t /*width*/, int32_t /*height*/) override
    {
        // The size arguments are ignored, since the canvas takes its extent from the bitmap
        // itself.
        if (!bitmap)
            return nullptr;
        auto canvas = std::make_unique<WndWin32BitmapCanvas>(static_cast<HBITMAP>(bitmap));
        if (!canvas->Ok())
            return nullptr;
        return canvas;
    }

    std::u16string ModuleFileName(WndNativeHandle module) const override
    {
        std::u16string path(MAX_PATH, u'\0');
        for (;;) {
            const DWORD size = static_cast<DWORD>(path.size());
            const DWORD got = GetModuleFileNameW(static_cast<HMODULE>(module), yqW(path.data()), size);
            if (got == 0)
                return {};
            // A result equal to the buffer size means that the path was cut short, so only a
            // smaller one is accepted. The buffer doubles from 260 to 520 and on to 33280, where
            // the limit below ends the search with an empty string.
            if (got < size) {
                path.resize(got);
                return path;
            }
            if (size >= 32768)
                return {};
            path.resize(size_t{size} * 2);
        }
    }

    // Host paint interface.
    uint32_t SetDcPixel(WndNativeHandle dc, int32_t x, int32_t y, YqColour colour) override
    {
        return static_cast<uint32_t>(SetPixel(static_cast<HDC>(dc), x, y, colour));
    }

    std::unique_ptr<TabBarView> CreateTabBarView(WndNativeHandle module) override
    {
        return std::make_unique<TabBarWindow>(static_cast<HINSTANCE>(module));
    }

    // Rulers and navigator.
    void RedrawNonClient(YqWindowHandle window) override
    {
        // The value 1 in place of a region asks for the whole non-client area to be painted, and
        // SendMessageW returns only after that has been done.
        if (IsWindow(window))
            SendMessageW(static_cast<HWND>(window), WM_NCPAINT, 1, 0);
    }

    std::unique_ptr<WndNavigatorView> CreateNavigatorView(WndNativeHandle module) override
    {
        return wndMakeNavigatorView(static_cast<HINSTANCE>(module));
    }
};

} // namespace

std::unique_ptr<WndPlatform> wndMakePlatform()
{
    return std::make_unique<WndWin32Platform>();
}

// Message handling: capture, cursor, keyboard state, the mouse-leave notice and the overlay over a
// copy of the painted picture.
namespace {

// The bits copy holds every row the header describes.
bool WndOverlayBitsFit(const WndBitmapInfo& info, size_t size)
{
    if (info.width <= 0 || info.height == 0 || info.bitCount == 0)
        return false;
    // Rows are padded to 4 bytes: a width of 10 at 24 bits is 240 bits, which rounds up to 8 units
    // of 32 bits, or 32 bytes. A height of -5 then needs 160 bytes. The 64-bit arithmetic keeps
    // large sizes from wrapping round and passing the test.
    const uint64_t stride = ((uint64_t(info.width) * info.bitCount + 31) / 32) * 4;
    const int64_t height = info.height;
    return stride * uint64_t(height < 0 ? -height : height) <= size;
}

void WndWin32Platform::CaptureMouse(YqWindowHandle window)
{
    if (IsWindow(window))
        SetCapture(static_cast<HWND>(window));
}

void WndWin32Platform::ReleaseMouse()
{
    // Releases the calling thread's capture, whichever of its windows holds it.
    ReleaseCapture();
}

void WndWin32Platform::ShowCursorShape(WndNativeHandle cursor)
{
    SetCursor(static_cast<HCURSOR>(cursor));
}

WndPixel WndWin32Platform::ScreenToClient(YqWindowHandle window, int32_t x, int32_t y) const
{
    POINT point{x, y};
    // For a window that no longer exists the point comes back unconverted; ClientToScreen does the
    // same.
    if (IsWindow(window))
        ::ScreenToClient(static_cast<HWND>(window), &point);
    return {point.x, point.y};
}

WndPixel WndWin32Platform::ClientToScreen(YqWindowHandle window, int32_t x, int32_t y) const
{
    POINT point{x, y};
    if (IsWindow(window))
        ::ClientToScreen(static_cast<HWND>(window), &point);
    return {point.x, point.y};
}

WndPixel WndWin32Platform::CursorScreenPos() const
{
    POINT point{};
    if (!GetCursorPos(&point))
        return {-1, -1};
    return {point.x, point.y};
}

bool WndWin32Platform::IsKeyHeld(uint32_t key) const
{
    // GetKeyState sets the top bit of a short while the key is down, which makes it negative:
    // 0x8001 is held, while 0x0001 is merely toggled on. The state is that of the thread's latest
    // processed message, not of this instant.
    return key <= 0xFF && GetKeyState(static_cast<int>(key)) < 0;
}

void WndWin32Platform::TrackMouseLeave(YqWindowHandle window)
{
    if (!IsWindow(window))
        return;
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    // Windows sends one WM_MOUSELEAVE and then drops the request, so it has to be made again when
    // the pointer comes back.
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = static_cast<HWND>(window);
    TrackMouseEvent(&track);
}

void WndWin32Platform::ShowOverlay(CBaseWnd& window, const std::function<void(WndCanvas&)>& draw)
{
    // SetDIBits reads as many bytes as the header describes, so a bits copy that is too short ends
    // the call before anything is drawn.
    if (!IsWindow(window.view) || !window.overlayBitmap || !WndOverlayBitsFit(window.bitmapInfo, window.bitsCopy.size()))
        return;
    const WindowDc screen(static_cast<HWND>(window.view));
    if (!screen)
        return;
    const MemoryDc memoryDc(screen.Get());
    HDC memory = memoryDc.Get();
    if (!memory)
        return;
    auto* overlay = static_cast<HBITMAP>(window.overlayBitmap.Get());
    const int rows = window.bitmapInfo.height < 0 ? -window.bitmapInfo.height : window.bitmapInfo.height;
    // SetDIBits needs a bitmap that is not selected into a context, so the overlay is refilled
    // here and selected only in the block below. The refill also wipes what an earlier overlay
    // drew.
    SetDIBits(memory, overlay, 0, static_cast<UINT>(rows), window.bitsCopy.data(), Win32BitmapInfo(window.bitmapInfo),
              DIB_RGB_COLORS);
    {
        const SelectedObject selected(memory, overlay);
        WndGdiCanvas canvas(memory, static_cast<int32_t>(window.View().viewWidth),
                            static_cast<int32_t>(window.View().viewHeight));
        draw(canvas);
        // The copy stays inside the block because the overlay must still be selected as the
        // source. Source and target use the same origin, so the picture keeps its place in the
        // view.
        BitBlt(screen.Get(), window.View().originX, window.View().originY, static_cast<int>(window.View().viewWidth),
               static_cast<int>(window.View().viewHeight), memory, window.View().originX, window.View().originY,
               SRCCOPY);
    }
}

} // namespace
