// Placing a window's view, frames and tab strip in the area its host gives it; the caption of the
// engine's message boxes; the rulers' event.
#include "engine/window/wnd_basewnd.h"

#include "engine/database/db_event.h"
#include "engine/window/wnd_layout.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>

bool CBaseWnd::Resize(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Without a view nothing is moved or stored, the outer area included.
    if (!HasView())
        return false;
    WndPlatform& platform = wndPlatform();
    const WndLayout layout = wndLayoutOf(x, y, width, height, rulers, tabs != nullptr);
    if (tabs)
        tabs->Resize(layout.tabStrip.width, layout.tabStrip.x, layout.tabStrip.y);

    // The view moves before its client size is asked for, since the size read below has to be that
    // of the new place.
    platform.MoveWindow(view, layout.view.x, layout.view.y, layout.view.width, layout.view.height);
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    // When the size can't be read or the client is narrower than 10 pixels, the window rectangle
    // stays as it was, while the steps below still run.
    if (platform.ClientSize(view, clientWidth, clientHeight) && clientWidth >= 10)
        SetWindowRect(0, 0, clientWidth, clientHeight, true);
    CreateBackBuffer();
    outerX = layout.outer.x;
    outerY = layout.outer.y;
    outerWidth = layout.outer.width;
    outerHeight = layout.outer.height;

    for (size_t side = 0; side < frames.size(); ++side) {
        const WndPlace& place = layout.frames[side];
        // A side without a frame is skipped; the layout's places share the index of the frames.
        if (frames[side])
            platform.MoveWindow(frames[side], place.x, place.y, place.width, place.height);
    }
    UpdateScrollBars();
    Redraw();
    return true;
}

void CBaseWnd::SetMessageCaption(std::u16string_view text)
{
    // Counted in UTF-16 units; a text within the limit passes whole, even one that ends in a lone
    // high surrogate, because only a cut text is trimmed below.
    std::u16string_view kept = text.substr(0, std::min(text.size(), kWndMessageCaptionMax));
    // A cut through a surrogate pair would leave half a character.
    if (kept.size() < text.size() && !kept.empty() && kept.back() >= 0xD800 && kept.back() <= 0xDBFF)
        kept.remove_suffix(1);
    // The text is copied into the shared window state, so one caption serves every window and the
    // caller's buffer may go afterwards.
    wndState().messageCaption.assign(kept.begin(), kept.end());
}

void CBaseWnd::FireRulersChanged(uint8_t first, uint8_t second)
{
    ZvEventFiring firing(kEventWndProp);
    if (firing.Active()) {
        ZvEventPayload& p = firing.Payload();
        // Only a ZvWindow puts its handle in the payload; for another kind of window the field is
        // left as the firing set it up.
        if (const auto* window = dynamic_cast<const ZvWindow*>(this))
            p.window = window->Handle();
        p.ints[0] = kWndPropRulers;
        p.ints[2] = first;
        p.ints[3] = second;
    }
    // The return code is dropped, so a host can't veto the change here, unlike the paint event
    // before the block.
    firing.Fire();
}
