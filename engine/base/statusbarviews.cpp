// The recording status-bar view.
#include "engine/base/statusbarviews.h"

YqWindowHandle RecordingStatusBarView::Create(CYqStatusBar&, YqWindowHandle parent)
{
    if (refuseCreate)
        return nullptr;
    ++created;
    lastParent = parent;
    window = this; // any non-null value stands for the window
    return window;
}

void RecordingStatusBarView::Move(int32_t x, int32_t y, int32_t width, int32_t height)
{
    moves.push_back({x, y, x + width, y + height});
}
