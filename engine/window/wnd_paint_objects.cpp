// The paint images of the host paint interface and the scope of one host paint.
#include "engine/window/wnd_paint_objects.h"

#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

// Paint images live in one process-wide list: wndPaintImageAdd appends to it, wndPaintImageListed
// searches it and wndPaintImagesFree empties it. Pens and brushes belong to a window instead, and
// a WndHostPaintScope clears them when the host's paint ends.
CPaintImage::CPaintImage(int64_t hostId) : CYqObject(wndPaintId(hostId), 0, kPaintImageFamily)
{
    dib.Create(kPaintImageSideStart, kPaintImageSideStart, kPaintImageBitsStart, {}, false);
}

void CPaintImage::SetFileName(std::u16string_view name)
{
    fileName.assign(name.substr(0, kPaintImageFileNameMax));
}

CPaintImage* wndPaintImageAdd(int64_t hostId)
{
    auto image = std::make_unique<CPaintImage>(hostId);
    // An empty bitmap here means Create gave no pixels; the image then dies with its unique_ptr
    // and does not enter the list.
    if (image->dib.Empty())
        return nullptr;
    return wndState().paintImages.Append(std::move(image));
}

bool wndPaintImageListed(const CPaintImage* image)
{
    if (!image)
        return false;
    for (const CYqObject* item = wndState().paintImages.First(); item; item = item->Next()) {
        if (item == image)
            return true;
    }
    return false;
}

void wndPaintImagesFree()
{
    wndState().paintImages.Clear();
}

WndHostPaintScope::WndHostPaintScope(ZvWindow& window, WndCanvas& canvas) : painted(window)
{
    painted.paint.canvas = &canvas;
}

WndHostPaintScope::~WndHostPaintScope()
{
    painted.pens.Clear();
    painted.brushes.Clear();
    // Reset to null, not to an earlier canvas, so scopes on one window must not nest.
    painted.paint.canvas = nullptr;
}
