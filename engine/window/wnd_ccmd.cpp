// The host-defined command: each operation raises CAD_EVENT_CCMD with its mode and the fields the
// host needs; start, snap and the loop take the host's result.
#include "engine/window/wnd_ccmd.h"

#include "engine/database/db_event.h"
#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_paint_objects.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::u16string_view kCustomName = u"CUSTOM";

// A GDI device context as the 32-bit handle register carries it.
ApiHandle DcHandle(const WndCanvas& canvas)
{
    // The pointer goes through uintptr_t and is then narrowed to ApiHandle. A canvas whose
    // NativeDc is null, such as the recording canvas, gives handle 0.
    return static_cast<ApiHandle>(reinterpret_cast<uintptr_t>(canvas.NativeDc()));
}

} // namespace

// The base and the owner reference are initialised before the body runs, so Raise can already read
// both handles for the creation event.
CCmd_CUSTOM::CCmd_CUSTOM(std::u16string_view key, int32_t identifier, ZvWindow& ownerWindow)
    : CBaseCmd(identifier, &ownerWindow, kCustomName, key), owner(ownerWindow)
{
    Raise(kCCmdCreate, {});
}

CCmd_CUSTOM::~CCmd_CUSTOM()
{
    Raise(kCCmdDestroy, {});
}

// Fills the fields common to all modes first, then lets fill add its own, so a fill must leave
// ints[0] to the identifier. Both callbacks run before Raise returns, which is why callers may
// capture their locals by reference.
int32_t CCmd_CUSTOM::Raise(int32_t mode, const std::function<void(ZvEventPayload&)>& fill,
                           const std::function<void(const ZvEventPayload&)>& after)
{
    ZvEventFiring firing(CAD_EVENT_CCMD);
    if (!firing.Active())
        return 0;
    ZvEventPayload& p = firing.Payload();
    p.window = owner.Handle();
    p.command = Handle();
    p.mode = mode;
    p.ints[0] = cmdId;
    if (fill)
        fill(p);
    const int32_t answer = firing.Fire();
    // With an answer of 0 the callback is skipped and the caller's output stays as it was. The
    // firing is still in scope here, so what the host wrote into the payload can be read.
    if (answer != 0 && after)
        after(firing.Payload());
    return answer;
}

void CCmd_CUSTOM::SetText(std::u16string_view value)
{
    // Cuts by length first and then at the first terminator: 2000 characters become 1023, and
    // "ab", a terminator, "cd" becomes "ab". With no terminator find gives npos, the largest size,
    // so the minimum keeps the whole text.
    text.assign(value.substr(0, std::min(value.size(), kWndCustomTextMax)));
    // Text after a terminator the host left inside is not the host's text.
    text.resize(std::min(text.size(), text.find(u'\0')));
}

bool CCmd_CUSTOM::Start(int32_t startParam)
{
    // The step, the parameter and the prompt are set before the event goes out, so the host's
    // procedure finds the command already in its started state.
    step = 1;
    param = startParam;
    window->SetPrompt(nullptr);
    window->SetPrompt(promptKey.c_str());
    // Any answer but 0 counts as started; with no procedure to answer, Start returns false.
    return Raise(kCCmdStart, [&](ZvEventPayload& p) { p.ints[1] = startParam; }) != 0;
}

void CCmd_CUSTOM::Finish()
{
    // The event comes before the cursor is restored, so a cursor the host hides while handling it
    // is brought back too.
    Raise(kCCmdFinish, {});
    // A cross cursor the host hid comes back with the end of the run.
    RestoreCrossCursor();
    CBaseCmd::Finish();
}

// Shared by the four button events: the pixel goes in ints 1 and 2, the keys in 3 and 4 as 0 or 1,
// the drawing point in reals 0 and 1. The host's answer is dropped.
void CCmd_CUSTOM::RaiseButton(int32_t mode, const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl)
{
    Raise(mode, [&](ZvEventPayload& p) {
        p.ints[1] = pixel.x;
        p.ints[2] = pixel.y;
        p.ints[3] = shift ? 1 : 0;
        p.ints[4] = ctrl ? 1 : 0;
        p.reals[0] = point.x;
        p.reals[1] = point.y;
    });
}

void CCmd_CUSTOM::OnLButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl)
{
    RaiseButton(kCCmdLButtonDown, point, pixel, shift, ctrl);
}

void CCmd_CUSTOM::OnLButtonUp(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl)
{
    RaiseButton(kCCmdLButtonUp, point, pixel, shift, ctrl);
}

void CCmd_CUSTOM::OnRButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl)
{
    RaiseButton(kCCmdRButtonDown, point, pixel, shift, ctrl);
}

void CCmd_CUSTOM::OnRButtonUp(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl)
{
    RaiseButton(kCCmdRButtonUp, point, pixel, shift, ctrl);
}

void CCmd_CUSTOM::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl,
                              YqColour colour)
{
    // The host draws its rubber band through the paint interface into this canvas.
    const WndHostPaintScope painting(owner, canvas);
    // Slots 0 to 4 match the button events; the colour follows in slot 5.
    Raise(kCCmdMouseMove, [&](ZvEventPayload& p) {
        p.deviceContext = DcHandle(canvas);
        p.ints[1] = pixel.x;
        p.ints[2] = pixel.y;
        p.ints[3] = shift ? 1 : 0;
        p.ints[4] = ctrl ? 1 : 0;
        p.ints[5] = static_cast<int32_t>(colour);
        p.reals[0] = point.x;
        p.reals[1] = point.y;
    });
}

void CCmd_CUSTOM::OnPaint(WndCanvas& canvas, YqColour colour)
{
    const WndHostPaintScope painting(owner, canvas);
    Raise(kCCmdPaint, [&](ZvEventPayload& p) {
        p.deviceContext = DcHandle(canvas);
        p.ints[1] = static_cast<int32_t>(colour);
        // The colour is repeated in the slot that mouse move uses, so a host can read slot 5 in
        // both modes.
        p.ints[5] = static_cast<int32_t>(colour);
    });
}

bool CCmd_CUSTOM::OnSnap(const CGePoint& in, CGePoint& out, bool click)
{
    // The host answers by overwriting reals 0 and 1, which carry the input point on the way in. If
    // it answers without changing them, out becomes the input point.
    const int32_t answer = Raise(
        kCCmdSnap,
        [&](ZvEventPayload& p) {
            p.ints[1] = click ? 1 : 0;
            p.reals[0] = in.x;
            p.reals[1] = in.y;
            // Scales the pick box by the view's pixel size: a box of 8 at a pixel size of 0.25
            // gives 2.0.
            p.reals[2] = wndState().pickBoxSize * window->View().pixelSize;
        },
        [&](const ZvEventPayload& p) { out = {p.reals[0], p.reals[1]}; });
    return answer != 0;
}
