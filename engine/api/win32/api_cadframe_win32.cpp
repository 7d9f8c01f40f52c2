// The frame-window exports (zv2_*): start and stop with the frame's event procedure, frames made,
// laid out and deleted, their files and commands, the export walk and the clipboard copies.
#include "engine/annotations/ann_crect.h"
#include "engine/api/api_cadframe.h"
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/win32/cadframe_win32.h"
#include "engine/base/yqenglish.h"
#include "engine/database/db_block.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_plineset.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

// Gives a host ready-made frames, each joining a drawing, its window and an optional status bar,
// behind plain handles. An export runs its body inside apiGuard with a failure value, and most
// reach the frame through WithFrame, so a bad handle yields that value. Frames() owns the frames
// while cadFrameTable() holds bare pointers to them; zv2_Create and zv2_Delete keep the two in
// step. Events of the kinds listed here arrive at apiFrameEventProc, which looks the frame up in
// the table and refreshes its status bar or opens help.
constexpr std::array<int32_t, 6> kFrameEvents{CAD_EVENT_MOUSEMOVE, CAD_EVENT_WNDVIEW, CAD_EVENT_WNDTAB,
                                              CAD_EVENT_HELP,      CAD_EVENT_ADDSTR,  CAD_EVENT_KEYDOWN};

// Returned by reference so that zv2_Initialize and zv2_Uninitialize can set the flag as well as
// read it.
bool& Initialised()
{
    static bool initialised = false;
    return initialised;
}

// The frames zv2_Create made and zv2_Delete has not freed yet.
std::vector<std::unique_ptr<CCadFrame>>& Frames()
{
    // The table points at these objects without owning them, so a frame has to leave the table
    // before it is erased here.
    static std::vector<std::unique_ptr<CCadFrame>> frames;
    return frames;
}

// The pointer is valid only as long as the string. A temporary passed in lives until the end of
// the full call expression, which is enough for the calls below but not for storing the result.
const ZVCHAR* Z(const std::u16string& text)
{
    return reinterpret_cast<const ZVCHAR*>(text.c_str());
}

// Matches the event's drawing first and falls back to its window when there is no drawing or no
// frame has it. Empty table slots are null, hence the test of f in both searches. The result is
// null when neither matches.
CCadFrame* FrameOfEvent(ZVHANDLE hEvent)
{
    const std::span<CCadFrame* const> slots = cadFrameTable().Slots();
    const ZVHANDLE drawing = zvPropGetHandle(hEvent, CAD_PROP_EVENT_DRW);
    if (drawing) {
        const auto found = std::find_if(slots.begin(), slots.end(),
                                        [&](const CCadFrame* f) { return f && f->Drawing() == drawing; });
        if (found != slots.end())
            return *found;
    }
    const ZVHANDLE window = zvPropGetHandle(hEvent, CAD_PROP_EVENT_WND);
    if (!window)
        return nullptr;
    const auto found = std::find_if(slots.begin(), slots.end(),
                                    [&](const CCadFrame* f) { return f && f->DrawingWindow() == window; });
    return found != slots.end() ? *found : nullptr;
}

// Fills cells 1 and 2 without redrawing, so a caller can change more cells and then redraw the bar
// once.
void ShowCursorCells(const CCadFrame& frame)
{
    const ZVHANDLE window = frame.DrawingWindow();
    const std::u16string x = u"X: " + cadFrameStatusNumber(zvPropGetFloat(window, CAD_PROP_WND_CURSORX));
    const std::u16string y = u"Y: " + cadFrameStatusNumber(zvPropGetFloat(window, CAD_PROP_WND_CURSORY));
    zvStatbarText(frame.StatusBar(), 1, Z(x));
    zvStatbarText(frame.StatusBar(), 2, Z(y));
}

// Fills cells 3 and 4 with the pixel size and the visible limits; like the cursor cells, they wait
// for the caller's redraw.
void ShowView(const CCadFrame& frame)
{
    const ZVHANDLE window = frame.DrawingWindow();
    const std::u16string pixel =
        yqLangFormat(u"STATUS_PIXEL_SIZE", {u"s"}, {cadFrameStatusNumber(zvPropGetFloat(window, CAD_PROP_WND_PIXELSIZE))});
    const std::u16string area =
        cadFrameVisibleArea(zvPropGetFloat(window, CAD_PROP_WND_XMIN), zvPropGetFloat(window, CAD_PROP_WND_YMIN),
                            zvPropGetFloat(window, CAD_PROP_WND_XMAX), zvPropGetFloat(window, CAD_PROP_WND_YMAX));
    zvStatbarText(frame.StatusBar(), 3, Z(pixel));
    zvStatbarText(frame.StatusBar(), 4, Z(area));
}

// The type of failure fixes the result type, which is why callers returning handles pass
// ZVHANDLE{0} and not a plain 0. The body does not run when the handle finds no valid frame.
template <class Result, class Body>
Result WithFrame(ZVHANDLE hFrame, Result failure, Body&& body)
{
    CCadFrame* frame = apiFindFrame(hFrame);
    return frame ? body(*frame) : failure;
}

// A window that shows no block counts as no window, so callers may dereference Block() once this
// returns non-null.
ZvWindow* ShownWindow(const CCadFrame& frame)
{
    ZvWindow* window = apiFindWindow(frame.DrawingWindow());
    return window && window->Block() ? window : nullptr;
}

// The shown block's polylines inside the rectangle turned by the angle about its centre, turned
// back into the drawing unless unrotated, on the clipboard.
int32_t CopyArea(CCadFrame& frame, const CGeRect& rect, double angle, bool unrotate)
{
    ZvWindow* window = ShownWindow(frame);
    if (!window)
        return 0;
    CPlineSet plines;
    // An empty area ends with 0 and no message; only a failed clipboard write is reported to the
    // user.
    if (window->Block()->GetPlines(plines, &rect, angle) == 0)
        return 0;
    // Turns about the same centre that the selection used. A rectangle from (0, 0) to (10, 4)
    // turns about (5, 2); another centre would shift the copy away from its source.
    if (!unrotate && angle != 0.0)
        gePlineListRotate(plines, {(rect.left + rect.right) / 2.0, (rect.bottom + rect.top) / 2.0}, angle);
    if (!window->CopyPlines(plines)) {
        frame.ShowMessage(u"CB_ERRWRITE");
        return 0;
    }
    return 1;
}

} // namespace

// A handle that resolves is not enough: the frame must also report itself valid, or callers get
// null.
CCadFrame* apiFindFrame(ZVHANDLE hFrame)
{
    CCadFrame* frame = apiHandleGet<CCadFrame>(hFrame);
    return frame && frame->IsValid() ? frame : nullptr;
}

void ZVCALL apiFrameEventProc(ZVHANDLE hEvent)
{
    // The guard keeps an exception from escaping through the event callback into the code that
    // raised the event.
    apiGuard([&] {
        const CCadFrame* frame = FrameOfEvent(hEvent);
        // Events may come from drawings or windows that belong to no frame; these are ignored.
        if (!frame)
            return;
        switch (zvPropGetInt(hEvent, CAD_PROP_EVENT_TYPE)) {
        case CAD_EVENT_MOUSEMOVE:
            // A frame can be without a status bar, and then there is nothing to update.
            if (frame->StatusBar()) {
                ShowCursorCells(*frame);
                zvStatbarRedraw(frame->StatusBar());
            }
            break;
        case CAD_EVENT_WNDVIEW:
            if (frame->StatusBar()) {
                // A changed view can put another drawing point under a cursor that has not moved,
                // so the cursor cells are refreshed along with the view cells.
                ShowCursorCells(*frame);
                ShowView(*frame);
                zvStatbarRedraw(frame->StatusBar());
            }
            break;
        case CAD_EVENT_HELP:
            // The temporary topic string lives until zvHelp returns, so the pointer taken from it
            // is good for the whole call.
            zvHelp(Z(std::u16string(cadFrameHelpTopic(zvPropGetInt(hEvent, CAD_PROP_EVENT_INT1)))));
            break;
        default: break;
        }
    });
}

extern "C" ZVAPI int32_t ZVCALL zv2_Initialize(void)
{
    return apiGuard(0, [&] {
        // A second start without a stop in between returns 0 and leaves the running state and its
        // frame table untouched.
        if (Initialised())
            return 0;
        // The procedures are set before zvInitialize, so they are already in place for any event
        // raised while it runs.
        for (const int32_t kind : kFrameEvents)
            zvEventSetProc(kind, apiFrameEventProc, 0, 0);
        if (!zvInitialize())
            return 0;
        cadFrameTable().Clear();
        // Set only after everything has succeeded, so a failed start can be tried again.
        Initialised() = true;
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zv2_Uninitialize(void)
{
    return apiGuard(0, [&] {
        // When not started, the short circuit skips zvUninitialize. If that call fails, the table
        // and the flag stay as they are and the stop can be repeated.
        if (!Initialised() || !zvUninitialize(1))
            return 0;
        cadFrameTable().Clear();
        Initialised() = false;
        return 1;
    });
}

// A frame whose window or parts cannot be made, or for which every slot of the table is taken
// (its events would find no frame), is freed again: 0.
extern "C" ZVAPI ZVHANDLE ZVCALL zv2_Create(void* hWndParent, int32_t Flags)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        // Checked before any window is made, so a full table costs no window creation.
        if (cadFrameTable().Count() >= kCadFrameSlots)
            return ZVHANDLE{0};
        // Until it is moved into Frames(), this pointer is the sole owner, so each early return
        // below destroys the frame.
        auto frame = std::make_unique<CCadFrame>(Flags);
        if (!frame->Create(static_cast<HWND>(hWndParent)))
            return ZVHANDLE{0};
        const ZVHANDLE handle = frame->Handle();
        // Enter can still refuse, so its result decides as well, and the frame is kept only once
        // events can find it.
        if (!handle || !cadFrameTable().Enter(frame.get()))
            return ZVHANDLE{0};
        // Moving the pointer changes the owner but not the frame's address, so the pointer just
        // entered in the table stays good.
        Frames().push_back(std::move(frame));
        return handle;
    });
}

extern "C" ZVAPI int32_t ZVCALL zv2_Delete(ZVHANDLE hFrame)
{
    return apiGuard(0, [&] {
        return WithFrame(hFrame, 0, [](CCadFrame& frame) {
            // The order matters: out of the table first, so that events raised during the teardown
            // no longer find the frame, then the handle, and the object itself last.
            cadFrameTable().Remove(&frame);
            frame.ReleaseHandle();
            auto& frames = Frames();
            // This destroys the frame, so the reference passed to the lambda must not be used
            // after it.
            std::erase_if(frames, [&](const auto& held) { return held.get() == &frame; });
            return 1;
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zv2_OnClose(ZVHANDLE hFrame)
{
    return apiGuard(0, [&] {
        // Any non-zero answer from the window is reduced to 1.
        return WithFrame(hFrame, 0, [](CCadFrame& frame) { return zvWndOnClose(frame.DrawingWindow()) ? 1 : 0; });
    });
}

extern "C" ZVAPI int32_t ZVCALL zv2_Position(ZVHANDLE hFrame, int32_t Left, int32_t Top, int32_t Width, int32_t Height)
{
    return apiGuard(0, [&] {
        return WithFrame(hFrame, 0, [&](CCadFrame& frame) {
            if (!frame.Window())
                return 0;
            // A width or height of zero or less leaves the frame where it is; the call then only
            // lays out its parts again within the current size.
            if (Width > 0 && Height > 0)
                MoveWindow(frame.Window(), Left, Top, Width, Height, TRUE);
            frame.Layout();
            return 1;
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zv2_GetWnd(ZVHANDLE hFrame)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return WithFrame(hFrame, ZVHANDLE{0}, [](const CCadFrame& frame) { return frame.DrawingWindow(); });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zv2_GetDrw(ZVHANDLE hFrame)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return WithFrame(hFrame, ZVHANDLE{0}, [](const CCadFrame& frame) { return frame.Drawing(); });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zv2_GetBlock(ZVHANDLE hFrame)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        // Asked of the window on each call, so the answer follows whichever block the window shows
        // at the moment.
        return WithFrame(hFrame, ZVHANDLE{0},
                         [](const CCadFrame& frame) { return zvPropGetHandle(frame.DrawingWindow(), CAD_PROP_WND_BLOCK); });
    });
}

extern "C" ZVAPI int32_t ZVCALL zv2_FileLoad(ZVHANDLE hFrame, const ZVCHAR* szFileName)
{
    return apiGuard(0, [&] {
        return WithFrame(hFrame, 0, [&](const CCadFrame& frame) {
            // The frame's own window goes along with its drawing, so the caller needs to name only
            // the frame and the file.
            return zvDrwLoad(frame.Drawing(), szFileName, frame.DrawingWindow());
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zv2_FileSave(ZVHANDLE hFrame, const ZVCHAR* szFileName, int32_t bBak)
{
    return apiGuard(0, [&] {
        return WithFrame(hFrame, 0, [&](const CCadFrame& frame) {
            return zvDrwSave(frame.Drawing(), szFileName, bBak, frame.DrawingWindow());
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zv2_Command(ZVHANDLE hFrame, int32_t Command, int32_t CmdParam)
{
    return apiGuard(0, [&] {
        return WithFrame(hFrame, 0, [&](CCadFrame& frame) {
            // A non-zero mapping means the frame handles the command itself. That path returns 0
            // whatever the command did, so 0 does not prove failure here; other commands return
            // the window's own result.
            if (const int32_t own = cadFrameFileCommand(Command)) {
                frame.RunCommand(own);
                return 0;
            }
            return zvWndExeCommand(frame.DrawingWindow(), Command, CmdParam);
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zv2_ExpStart(ZVHANDLE hFrame, int32_t Mode)
{
    return apiGuard(0, [&] {
        return WithFrame(hFrame, 0, [&](CCadFrame& frame) {
            // This mode only clears the walk and returns 0. Other modes start a walk over the
            // shown block, or pass null when no block is shown.
            if (Mode == CAD_DRWEXP_PLINES) {
                frame.Export().Clear();
                return 0;
            }
            const ZvWindow* window = ShownWindow(frame);
            return frame.Export().Start(window ? window->Block() : nullptr);
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zv2_ExpGetPline(ZVHANDLE hFrame)
{
    // Advances the walk that zv2_ExpStart began; the entity and vertex calls read from the same
    // export object, so this belongs between them and the start.
    return apiGuard(0, [&] { return WithFrame(hFrame, 0, [](CCadFrame& frame) { return frame.Export().NextPline(); }); });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zv2_ExpGetEntity(ZVHANDLE hFrame)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return WithFrame(hFrame, ZVHANDLE{0}, [](CCadFrame& frame) {
            // The entity may have been deleted since the walk began.
            const ZVHANDLE entity = frame.Export().Entity();
            return apiFindEntity(entity) ? entity : ZVHANDLE{0};
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zv2_ExpGetVertex(ZVHANDLE hFrame, double* pX, double* pY)
{
    return apiGuard(0, [&] {
        CGePoint point{0.0, 0.0};
        const int32_t found = WithFrame(hFrame, 0, [&](CCadFrame& frame) { return frame.Export().NextVertex(point) ? 1 : 0; });
        // The point is reset in case a failed step changed it, so both outputs read 0 when there
        // is no vertex or no frame. Either pointer may be null, and the other is still written.
        if (!found)
            point = {0.0, 0.0};
        if (pX)
            *pX = point.x;
        if (pY)
            *pY = point.y;
        return found;
    });
}

extern "C" ZVAPI int32_t ZVCALL zv2_ExpGetPoint(ZVHANDLE hFrame)
{
    return apiGuard(0, [&] {
        static_cast<void>(hFrame);
        return 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zv2_CbCopy(ZVHANDLE hFrame, double Lef, double Bot, double W, double H)
{
    return apiGuard(0, [&] {
        return WithFrame(hFrame, 0, [&](CCadFrame& frame) {
            // Negative sizes are accepted: Lef 10 with W -4 gives left 6 and right 10. The order
            // is left, bottom, right, top.
            const CGeRect rect{std::min(Lef, Lef + W), std::min(Bot, Bot + H), std::max(Lef, Lef + W),
                               std::max(Bot, Bot + H)};
            return CopyArea(frame, rect, 0.0, false);
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zv2_CbCopy2(ZVHANDLE hFrame, int32_t idClipRect, int32_t bUnrotate)
{
    return apiGuard(0, [&] {
        return WithFrame(hFrame, 0, [&](CCadFrame& frame) {
            const ZvWindow* window = ShownWindow(frame);
            // The sign is tested before the cast, because -1 would otherwise become 4294967295 and
            // be looked up as an identifier.
            const ZvDbClipRect* clip = window && idClipRect >= 0
                                           ? annFindClipRect(*window->Block(), static_cast<uint32_t>(idClipRect))
                                           : nullptr;
            if (!clip)
                return 0;
            // The clip rectangle supplies both box and angle, so the copy follows a turned
            // rectangle; bUnrotate leaves the result upright.
            return CopyArea(frame, clip->Box(), clip->Angle(), bUnrotate != 0);
        });
    });
}

extern "C" ZVAPI int32_t ZVCALL zv2_CbPaste(ZVHANDLE hFrame, double Lef, double Bot)
{
    return apiGuard(0, [&] {
        return WithFrame(hFrame, 0, [&](CCadFrame& frame) {
            ZvWindow* window = ShownWindow(frame);
            if (!window)
                return 0;
            const CGePoint at{Lef, Bot};
            // A paste that fails shows the message and returns 0 before the view is touched.
            if (!window->Paste(&at)) {
                frame.ShowMessage(u"CB_EMPTY");
                return 0;
            }
            // The zoom's own result is not checked; the 1 returned below reports the paste alone.
            zvWndZoomRect(frame.DrawingWindow(), 0, 0, 0, 0);
            return 1;
        });
    });
}
