// The layer-order window's stand-in view.
#include "engine/window/wnd_layerwnd_standin.h"

#include <algorithm>
#include <cstdint>

// Keeps at most one live pretend window: Create issues a new handle, and Destroy, Measure and
// Invalidate do nothing unless they are given that one. The scroll bar and drag calls ignore their
// handle and write straight to the public fields. Registration sticks, so setting failRegister
// afterwards does not undo it, and Create does not ask for it.
bool LayerWndStandIn::RegisterWindowClass(WndNativeHandle /*module*/)
{
    registered = registered || !failRegister;
    return registered;
}

YqWindowHandle LayerWndStandIn::Create(ZvLayerWnd& newRecord, YqWindowHandle newOwner, const YqPixelRect& newOuter,
                                       std::u16string_view newTitle)
{
    // Leaves before any field changes, so a refused creation keeps the former live handle, record
    // and counts.
    if (failCreate)
        return nullptr;
    ++created;
    record = &newRecord;
    owner = newOwner;
    outer = newOuter;
    title = newTitle;
    // Stepping before use makes the first handle 0x7104 and the next 0x7108, so one kept from an
    // earlier window no longer equals live.
    nextHandle += 4;
    live = reinterpret_cast<YqWindowHandle>(static_cast<intptr_t>(nextHandle));
    return live;
}

void LayerWndStandIn::Destroy(YqWindowHandle window)
{
    if (!window || window != live)
        return;
    ++destroyed;
    // Cleared before OnDestroyed runs, so a nested Destroy with the same handle returns early
    // instead of counting and notifying twice.
    live = nullptr;
    // As the system does: the window hears of its end before the call returns.
    if (record)
        record->OnDestroyed();
}

bool LayerWndStandIn::Measure(YqWindowHandle window, YqPixelRect& measured, int32_t& clientWidth,
                              int32_t& clientHeight) const
{
    if (!window || window != live)
        return false;
    measured = outer;
    // With the default frame of 8 by 24, an outer size of 100 by 20 gives a client of 92 by 0.
    clientWidth = std::max(0, outer.Width() - frameWidth);
    clientHeight = std::max(0, outer.Height() - frameHeight);
    return true;
}

void LayerWndStandIn::ScreenSize(int32_t& width, int32_t& height) const
{
    width = screenWidth;
    height = screenHeight;
}

void LayerWndStandIn::Invalidate(YqWindowHandle window)
{
    if (window && window == live)
        ++invalidated;
}

void LayerWndStandIn::SetScrollBar(YqWindowHandle /*window*/, int32_t maximum, int32_t page, int32_t position)
{
    scrollMax = maximum;
    scrollPage = page;
    scrollPosition = position;
}

void LayerWndStandIn::BeginDrag(YqWindowHandle /*window*/, std::u16string_view name, int32_t row)
{
    ++dragsBegun;
    ++contextsHeld;
    captured = true;
    dragName = name;
    dragRow = row;
}

void LayerWndStandIn::DrawMarker(YqWindowHandle /*window*/, const YqPixelRect& marker)
{
    markers.push_back(marker);
}

void LayerWndStandIn::EndDrag(YqWindowHandle /*window*/)
{
    --contextsHeld;
    captured = false;
}
