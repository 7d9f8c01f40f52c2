// The null and the recording progress views.
#include "engine/base/progressviews.h"

// Neither view draws: the null view only remembers whether it is open, while the recording view
// logs a frame for each Paint. The box pointer it stores in Open is its open state and the target
// of Press until Close.
bool NullProgressView::Open(ProgressBox&, YqWindowHandle, std::u16string_view)
{
    open = true;
    return true;
}

bool RecordingProgressView::Open(ProgressBox& box, YqWindowHandle owner, std::u16string_view caption)
{
    if (refuseOpen)
        return false;
    ++opened;
    current = &box;
    lastOwner = owner;
    lastCaption = caption;
    openWidth = box.Width();
    openHeight = box.Height();
    return true;
}

void RecordingProgressView::Paint(const ProgressBox& box)
{
    frames.push_back({box.Text(), box.Label(), box.Percent(), box.Position(), box.CounterMode()});
}

void RecordingProgressView::Press(int32_t x, int32_t y)
{
    if (current && ProgressBox::IsCancelPoint(x, y))
        current->SetCancel();
}
