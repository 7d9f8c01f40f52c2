// The stand-in of the view windows.
#include "engine/window/wnd_platform_standin.h"

#include "engine/window/wnd_layout.h"
#include "engine/window/wnd_records.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {
// Any address of the engine stands for its module.
int gWndStandInModuleMark = 0;
// Any two addresses stand for the system's hand and arrow cursors.
int gWndStandInHandMark = 0;
int gWndStandInArrowMark = 0;
} // namespace

WndNativeHandle WndStandInPlatform::EngineModule() const
{
    return &gWndStandInModuleMark;
}

// The handle is a counter value, not a pointer to anything. The counter moves on before use, so
// the first handle is 0x10004 and the next 0x10008. CreateScreenBitmap draws from the same
// counter, so a bitmap and a window never share a value. The parameters are copied into the alive
// map, which is what the window calls look up afterwards.
YqWindowHandle WndStandInPlatform::CreateView(const WndViewCreate& params)
{
    if (!params.parent)
        return nullptr;
    // Handles are never issued twice, so a stale one never names a newer window.
    next += 4;
    auto* window = reinterpret_cast<YqWindowHandle>(next);
    alive[window] = params;
    return window;
}

// Null is refused before the lookup. The methods that record something for a window mostly ask
// here first, so calls on a destroyed window leave no trace.
bool WndStandInPlatform::IsWindow(YqWindowHandle window) const
{
    return window && alive.count(window) != 0;
}

void WndStandInPlatform::DestroyView(YqWindowHandle window)
{
    // Only a window that was alive goes on from here, so destroying one twice, or passing null,
    // neither counts nor disturbs timers or focus.
    if (alive.erase(window) == 0)
        return;
    ++destroyed;
    // Timers are keyed by window and id, so all ids of this window have to be looked for. Taking
    // the iterator that erase returns keeps the walk valid while entries go.
    for (auto it = timers.begin(); it != timers.end();)
        it = it->first == window ? timers.erase(it) : std::next(it);
    if (focused == window)
        focused = nullptr;
}

void WndStandInPlatform::Focus(YqWindowHandle window)
{
    if (IsWindow(window))
        focused = window;
}

bool WndStandInPlatform::StartTimer(YqWindowHandle window, uintptr_t id, uint32_t /*periodMs*/)
{
    if (!IsWindow(window))
        return false;
    // Starting a timer that already runs leaves the single entry, so one StopTimer ends it. No
    // time passes here: the timer is only noted as running and never fires by itself.
    timers.insert({window, id});
    return true;
}

void WndStandInPlatform::StopTimer(YqWindowHandle window, uintptr_t id)
{
    timers.erase({window, id});
}

// The pointer leads into the alive map. It stays good while other windows are made, but not once
// this window is destroyed. After MoveWindow it shows the new position and size, not those the
// window was made with.
const WndViewCreate* WndStandInPlatform::Created(YqWindowHandle window) const
{
    const auto found = alive.find(window);
    return found == alive.end() ? nullptr : &found->second;
}

WndStandInPlatform* wndStandInPlatform()
{
    return dynamic_cast<WndStandInPlatform*>(&wndPlatform());
}

// Painting, the back buffer and the placement (msgpaint).

namespace {

// A paint of the stand-in: a recording handed to the platform when the paint ends.
class WndStandInPaint : public WndPaintSession {
public:
    WndStandInPaint(WndStandInPlatform& owner, bool withBuffer) : platform(owner), hasBuffer(withBuffer) {}
    // The recording reaches lastPaint only when the session is destroyed, so what a paint drew can
    // be read only after its session is gone. The platform must outlive the session, which holds a
    // reference to it.
    ~WndStandInPaint() override { platform.lastPaint = std::move(canvas.ops); }
    WndStandInPaint(const WndStandInPaint&) = delete;
    WndStandInPaint& operator=(const WndStandInPaint&) = delete;

    WndCanvas* Canvas() override { return hasBuffer ? &canvas : nullptr; }
    // There are no real pixels to copy, so success means zeroed bytes. Only the size the header
    // asks for is written; bytes beyond it in a larger buffer keep their values. A header whose
    // size comes out as 0 fails like a buffer that is too small.
    bool CopyBits(WndBitmapInfo& info, std::vector<uint8_t>& bits) override
    {
        const size_t size = wndBitsSize(info);
        if (size == 0 || bits.size() < size)
            return false;
        std::fill_n(bits.begin(), size, uint8_t{0});
        return true;
    }
    void ToScreen(int32_t /*width*/, int32_t /*height*/) override { ++platform.screenCopies; }

private:
    WndStandInPlatform& platform;
    bool hasBuffer;
    WndRecordingCanvas canvas;
};

} // namespace

// A frame is an ordinary view with its side noted beside it, so moving, measuring and destroying
// it work as for the view. A failed one gets no side.
YqWindowHandle WndStandInPlatform::CreateFrame(const WndViewCreate& params, int32_t side)
{
    YqWindowHandle frame = CreateView(params);
    if (frame)
        frameSides[frame] = side;
    return frame;
}

// The new rectangle overwrites the stored creation parameters, and ClientSize works from those, so
// a move changes the client size at once.
void WndStandInPlatform::MoveWindow(YqWindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const auto found = alive.find(window);
    if (found == alive.end())
        return;
    found->second.x = x;
    found->second.y = y;
    found->second.width = width;
    found->second.height = height;
}

bool WndStandInPlatform::ClientSize(YqWindowHandle window, int32_t& width, int32_t& height) const
{
    const auto found = alive.find(window);
    if (found == alive.end())
        return false;
    // The inset comes off both edges: a width of 300 with an inset of 8 gives 284. A window
    // smaller than its edges gives 0, not a negative size.
    width = std::max(found->second.width - 2 * clientInset, 0);
    height = std::max(found->second.height - 2 * clientInset, 0);
    return true;
}

void WndStandInPlatform::Invalidate(YqWindowHandle window)
{
    if (IsWindow(window))
        ++invalidated[window];
}

WndNativeHandle WndStandInPlatform::CreateScreenBitmap(int32_t width, int32_t height)
{
    // The product is taken in 64 bits, because 65536 by 65536 does not fit in 32. With the default
    // limit of 2^26 pixels, 8192 by 8192 is still made and one more row is refused.
    if (width <= 0 || height <= 0 || int64_t{width} * height > maxBitmapPixels)
        return nullptr;
    next += 4;
    auto* bitmap = reinterpret_cast<WndNativeHandle>(next);
    bitmaps[bitmap] = {width, height};
    return bitmap;
}

void WndStandInPlatform::DeleteBitmap(WndNativeHandle bitmap)
{
    bitmaps.erase(bitmap);
}

bool WndStandInPlatform::ReadBitmapHeader(WndNativeHandle bitmap, WndBitmapInfo& info)
{
    const auto found = bitmaps.find(bitmap);
    if (found == bitmaps.end())
        return false;
    info.width = found->second.first;
    info.height = found->second.second;
    info.planes = 1;
    info.bitCount = 32;
    info.compression = 0;
    // The size is worked out last, since wndBitsSize is handed the header filled in above.
    info.imageSize = static_cast<uint32_t>(wndBitsSize(info));
    return true;
}

// A missing view gives no session and counts no paint. An unknown or deleted back buffer still
// gives a session, but its Canvas is null, so callers must check both. The last recording is
// cleared here, so it stays empty while the paint runs.
std::unique_ptr<WndPaintSession> WndStandInPlatform::BeginPaint(YqWindowHandle view, WndNativeHandle backBuffer)
{
    if (!IsWindow(view))
        return nullptr;
    ++paints;
    lastPaint.clear();
    return std::make_unique<WndStandInPaint>(*this, bitmaps.count(backBuffer) != 0);
}

uint32_t WndStandInPlatform::TickCount() const
{
    // The clock moves before it is read: from 0 with a step of 10 the readings are 10, 20, 30.
    // With the default step of 0 it stands still. It is mutable because reading the time is const
    // in the interface.
    tick += tickStep;
    return tick;
}

// Message handling.

void WndStandInPlatform::CaptureMouse(YqWindowHandle window)
{
    if (IsWindow(window))
        captured = window;
}

void WndStandInPlatform::ReleaseMouse()
{
    captured = nullptr;
}

void WndStandInPlatform::ShowCursorShape(WndNativeHandle cursor)
{
    cursorShown = cursor;
    ++cursorSets;
}

// Every window has the same screen offset: with 100 and 50, screen point 130, 70 becomes client
// point 30, 20. ClientToScreen adds the same offset, so the two undo each other.
WndPixel WndStandInPlatform::ScreenToClient(YqWindowHandle /*window*/, int32_t x, int32_t y) const
{
    return {x - screenOffsetX, y - screenOffsetY};
}

WndPixel WndStandInPlatform::ClientToScreen(YqWindowHandle /*window*/, int32_t x, int32_t y) const
{
    return {x + screenOffsetX, y + screenOffsetY};
}

void WndStandInPlatform::TrackMouseLeave(YqWindowHandle window)
{
    if (IsWindow(window))
        ++leaveTracks;
}

void WndStandInPlatform::ShowOverlay(CBaseWnd& /*window*/, const std::function<void(WndCanvas&)>& draw)
{
    WndRecordingCanvas canvas;
    // The callback runs before this call returns, on a canvas that lives only here, so it must not
    // keep the reference. Its recording replaces the one before.
    draw(canvas);
    lastOverlay = std::move(canvas.ops);
    ++overlaysShown;
}

// Window utilities.

bool WndStandInPlatform::HasFocus(YqWindowHandle window) const
{
    // The null check matters: with no focus set, focused is null too, and a null window would
    // otherwise seem to have it.
    return window && focused == window;
}

WndNativeHandle WndStandInPlatform::HandCursor()
{
    return &gWndStandInHandMark;
}

WndNativeHandle WndStandInPlatform::ArrowCursor()
{
    return &gWndStandInArrowMark;
}

void WndStandInPlatform::ShowScrollBars(YqWindowHandle window, bool /*horizontal*/, bool /*vertical*/)
{
    if (IsWindow(window))
        ++scrollBarShows;
}

void WndStandInPlatform::SetScrollBar(YqWindowHandle window, bool vertical, const WndScrollValues& values,
                                      bool keepArrows)
{
    if (!IsWindow(window))
        return;
    // Each window has one entry for each direction, made at the first call. Later calls overwrite
    // the values while the count goes on.
    ScrollBarSeen& seen = scrollBars[{window, vertical}];
    seen.values = values;
    seen.keepArrows = keepArrows;
    ++seen.sets;
}

void WndStandInPlatform::CopyBackBuffer(YqWindowHandle window, WndNativeHandle backBuffer, int32_t /*width*/,
                                        int32_t /*height*/)
{
    if (IsWindow(window) && backBuffer)
        ++backBufferCopies;
}

std::unique_ptr<WndCanvas> WndStandInPlatform::BitmapCanvas(WndNativeHandle bitmap, int32_t width, int32_t height)
{
    // Both a maker set from outside and a live bitmap are needed; otherwise the caller gets null,
    // which the interface allows.
    if (!makeCanvas || bitmaps.count(bitmap) == 0)
        return nullptr;
    return makeCanvas(bitmap, width, height);
}

std::u16string WndStandInPlatform::ModuleFileName(WndNativeHandle /*module*/) const
{
    return moduleFileName;
}

uint32_t WndStandInPlatform::SetDcPixel(WndNativeHandle /*dc*/, int32_t /*x*/, int32_t /*y*/, YqColour /*colour*/)
{
    return 0;
}

std::unique_ptr<TabBarView> WndStandInPlatform::CreateTabBarView(WndNativeHandle /*module*/)
{
    return std::make_unique<WndStandInTabView>();
}

int32_t WndStandInTabView::TextWidth(std::u16string_view text, std::u16string_view /*face*/, int32_t /*height*/,
                                     bool bold) const
{
    // The width counts UTF-16 units, so five letters give 30, or 35 in bold, and a surrogate pair
    // counts as two.
    return static_cast<int32_t>(text.size()) * (bold ? 7 : 6);
}

YqWindowHandle WndStandInTabView::Create(CYqCtrlTabs& /*bar*/, YqWindowHandle parentWindow, int32_t x, int32_t y,
                                         int32_t width, int32_t height)
{
    if (!parentWindow)
        return nullptr;
    parent = parentWindow;
    created = {x, y, width, height};
    moved = created;
    // The object's own address serves as the handle, which is neither null nor shared with another
    // living strip. It is not entered in the platform's alive map.
    window = this;
    return window;
}

void WndStandInTabView::Move(int32_t x, int32_t y, int32_t width, int32_t height)
{
    moved = {x, y, width, height};
}

void WndStandInPlatform::RedrawNonClient(YqWindowHandle window)
{
    if (IsWindow(window))
        ++nonClientRedraws;
}

std::unique_ptr<WndNavigatorView> WndStandInPlatform::CreateNavigatorView(WndNativeHandle /*module*/)
{
    return std::make_unique<WndStandInNavigatorView>(*this);
}

// Destroys a window still open without telling the navigator. After Close or Destroy the handle is
// null and nothing is left to do.
WndStandInNavigatorView::~WndStandInNavigatorView()
{
    if (window)
        platform.DestroyView(window);
}

bool WndStandInNavigatorView::Create(ZvNavigator& made, YqWindowHandle owner, const WndNavPlacement& at,
                                     std::u16string_view caption)
{
    if (platform.navigatorFails || !owner)
        return false;
    WndViewCreate create;
    create.parent = owner;
    // The window becomes one of the platform's views, so it counts among the living ones and dies
    // through DestroyView.
    window = platform.CreateView(create);
    if (!window)
        return false;
    ++platform.navigatorsMade;
    navigator = &made;
    ownerWindow = owner;
    placement = at;
    title.assign(caption.begin(), caption.end());
    return true;
}

bool WndStandInNavigatorView::ClientSize(int32_t& width, int32_t& height) const
{
    if (!window)
        return false;
    // The size is read from the platform at each call, so a change there shows at once in windows
    // already open.
    width = platform.navigatorClientWidth;
    height = platform.navigatorClientHeight;
    return true;
}

bool WndStandInNavigatorView::Placement(WndNavPlacement& at) const
{
    if (!window)
        return false;
    at = placement;
    return true;
}

std::unique_ptr<WndCanvas> WndStandInNavigatorView::WindowCanvas()
{
    if (!window)
        return nullptr;
    auto canvas = std::make_unique<WndRecordingCanvas>(platform.navigatorClientWidth, platform.navigatorClientHeight);
    dragCanvas = canvas.get();
    return canvas;
}

void WndStandInNavigatorView::Close()
{
    if (!window)
        return;
    // The handle is cleared before the navigator is told, so a Close made from within OnDestroy
    // returns at once.
    platform.DestroyView(std::exchange(window, nullptr));
    // The window's last message reaches the navigator, which may go with it: nothing of this
    // view is touched afterwards.
    if (ZvNavigator* told = std::exchange(navigator, nullptr))
        told->OnDestroy();
}

void WndStandInNavigatorView::Destroy()
{
    // Dropping the navigator first makes this the silent way out: unlike Close, it sends no
    // OnDestroy.
    navigator = nullptr;
    if (window)
        platform.DestroyView(std::exchange(window, nullptr));
}
