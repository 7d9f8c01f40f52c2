// The block preview: a frozen drawing window over the frame control, zoomed to the block's
// extents and then by 0.95, which leaves a margin.
#include "engine/dialogs/win32/dlg_block_preview_win32.h"

namespace {
constexpr double kPreviewMargin = 0.95;
} // namespace

void DlgBlockPreview::Create(HWND dialog, int frameId, bool baseMark, bool showAll)
{
    frame = GetDlgItem(dialog, frameId);
    id = frameId;
    if (!frame)
        return;
    RECT r{};
    GetClientRect(frame, &r);
    // The client rectangle starts at 0, so right and bottom are its width and height. The window
    // is made one pixel larger each way, as Draw does when it resizes it.
    window = std::make_unique<ZvWindow>(frame, nullptr, 0, 0, r.right + 1, r.bottom + 1, 0);
    window->Freeze(true);
    window->basePtMarker = baseMark;
    window->showHidden = showAll;
}

void DlgBlockPreview::Show(ZvDbBlock* block)
{
    if (!window)
        return;
    window->SetBlock(block, false);
    Redraw();
}

void DlgBlockPreview::Redraw() const
{
    if (frame)
        InvalidateRect(frame, nullptr, TRUE);
    if (window)
        window->Redraw();
}

bool DlgBlockPreview::Draw(const DRAWITEMSTRUCT& item)
{
    if (static_cast<int>(item.CtlID) != id)
        return false;
    // The item is this preview's even without a window, so a caller that asks several painters in
    // turn stops here.
    if (!window)
        return true;
    const RECT& r = item.rcItem;
    window->Resize(0, 0, r.right - r.left + 1, r.bottom - r.top + 1);
    if (window->Block()) {
        // The extents come first, since the zoom fits them, and the margin last: a block fitted to
        // 200 pixels ends at about 190.
        window->RecalcExtents();
        window->ZoomExtents();
        window->ZoomScale(kPreviewMargin, false, 0.0, 0.0);
    }
    window->Redraw();
    return true;
}
