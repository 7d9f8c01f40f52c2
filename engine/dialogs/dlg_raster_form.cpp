// The Export to Raster Image dialog's working state.
#include "engine/dialogs/dlg_raster_form.h"

#include "engine/dialogs/dlg_fields.h"

#include <algorithm>
#include <cmath>

// Edits the caller's ZvRasterParams in place, so a change shows there at once and the object must
// outlive the form. The region sets the output rectangle, typed dots per inch are stored per
// millimetre, and the pixel size is computed from both on request.
void dlgRasterOpenResolution(ZvRasterParams& params, double pixelSize)
{
    if (wndRasterResolutionOk(params.resolution))
        return;
    // A pixel size of 0.25 gives a resolution of 4.
    const double perPixel = 1.0 / pixelSize;
    params.resolution = wndRasterResolutionOk(perPixel) ? perPixel : 0.0;
}

DlgRasterForm::DlgRasterForm(ZvRasterParams& edited, const CGeRect& windowExtents, const CGeRect& windowVisible)
    : params(edited), extents(windowExtents), visible(windowVisible)
{
    // Must precede RegionRect, which would treat an unknown region like the window one.
    if (params.region < kRasterRegionExtents || params.region > kRasterRegionWindow)
        params.region = kRasterRegionExtents;
    params.area = RegionRect();
}

void DlgRasterForm::RegionChosen(int32_t region)
{
    if (region < kRasterRegionExtents || region > kRasterRegionWindow)
        return;
    params.region = region;
    params.area = RegionRect();
}

void DlgRasterForm::ReadResolution(std::u16string_view dpiText)
{
    double dpi = 0.0;
    dlgReadNumber(dpiText, kDlgRasterResolutionChars, dpi);
    params.resolution = wndRasterDotsPerMm(dpi);
}

void DlgRasterForm::ReadFileName(std::u16string_view text)
{
    SetFileName(text.substr(0, std::min(text.size(), kDlgRasterFileChars)));
}

void DlgRasterForm::SetFileName(std::u16string_view text)
{
    // Clearing the whole array and copying at most its size less one keeps a terminating zero,
    // which FileName needs to find the end.
    params.fileName.fill(0);
    std::copy_n(text.begin(), std::min(text.size(), params.fileName.size() - 1), params.fileName.begin());
}

std::u16string DlgRasterForm::FileName() const
{
    return std::u16string(params.fileName.data());
}

std::u16string DlgRasterForm::ResolutionText() const
{
    return dlgNumberText(wndRasterDpi(params.resolution), kDlgRasterResolutionDecimals);
}

ZvRasterSize DlgRasterForm::Size() const
{
    return wndRasterPixels(params.area, params.resolution);
}

std::u16string DlgRasterForm::SizeText() const
{
    const ZvRasterSize size = Size();
    return yqLangFormat(u"DG_BMP_SIZE", {u"d", u"d"}, {size.width, size.height});
}

CGeRect DlgRasterForm::RegionRect() const
{
    if (params.region == kRasterRegionExtents)
        return extents;
    if (params.region == kRasterRegionDisplay)
        return visible;
    // The window region keeps the current rectangle: chosen after the display region, it starts
    // from the visible rectangle.
    return params.area;
}
