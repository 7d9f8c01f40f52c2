// The Export to Raster Image dialog's working state without its window: the region and its
// rectangle, the resolution shown and typed in dots per inch, the size in pixels, and the check
// that keeps the dialog from ending on a resolution nothing can be rendered with.
#pragma once

#include "engine/geometry/ge_values.h"
#include "engine/window/wnd_raster_params.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Characters read from the file name box and the resolution box.
inline constexpr size_t kDlgRasterFileChars = 250;
inline constexpr size_t kDlgRasterResolutionChars = 8;
inline constexpr int kDlgRasterResolutionDecimals = 5;
// What the dialog ends with.
inline constexpr intptr_t kDlgRasterCancel = 0;
inline constexpr intptr_t kDlgRasterOk = 1;
inline constexpr intptr_t kDlgRasterPick = 2;
// The resolution's label, which names it when it is refused.
inline constexpr std::u16string_view kDlgRasterResLabelKey = u"DG_BMP_RES";

// The dialog's opening resolution: one not yet set (or not above 0) becomes the window's, one dot
// per pixel at its zoom; a pixel size that gives none leaves it unset.
void dlgRasterOpenResolution(ZvRasterParams& params, double pixelSize);

class DlgRasterForm {
public:
    DlgRasterForm(ZvRasterParams& edited, const CGeRect& extents, const CGeRect& visible);

    // A region button: the region's rectangle becomes the output rectangle.
    void RegionChosen(int32_t region);
    // The resolution box read as dots per inch (a text that is no number reads 0).
    void ReadResolution(std::u16string_view dpiText);
    void ReadFileName(std::u16string_view text);
    void SetFileName(std::u16string_view text);

    std::u16string FileName() const;
    std::u16string ResolutionText() const;
    // "Size = %d x %d pixels" with the size of the region at the resolution.
    std::u16string SizeText() const;
    ZvRasterSize Size() const;
    bool PickEnabled() const { return params.region == kRasterRegionWindow; }
    // OK and Pick end the dialog only with a resolution that can be rendered with.
    bool CanEnd() const { return wndRasterResolutionOk(params.resolution); }
    const ZvRasterParams& Params() const { return params; }

private:
    CGeRect RegionRect() const;

    ZvRasterParams& params;
    CGeRect extents;
    CGeRect visible;
};
