// The Make Bitmap dialog of the Gerber images: the output file, the dot size and the resolution
// that follow each other, the bitmap's size in dots and megabytes, the output rectangle centred on
// the image, and the checks of the file name before the bitmap is written. Asked through the
// answer seam first under its own name with the settings; its window in win32/.
#pragma once

#include "engine/dialogs/dlg_frame.h"
#include "engine/features/gbr_image.h"
#include "engine/window/wnd_features.h"
#include "engine/window/wnd_raster_params.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int32_t kGbrBitmapTemplate = 1910;
inline constexpr int32_t kGbrHelpBitmap = 5;
inline constexpr std::u16string_view kGbrBitmapDialogName = u"gbrDlgBitmap";
inline constexpr int32_t kGbrBmpFileLabelId = 101;
inline constexpr int32_t kGbrBmpFileId = 102;
inline constexpr int32_t kGbrBmpBrowseId = 130;
inline constexpr int32_t kGbrBmpDotLabelId = 201;
inline constexpr int32_t kGbrBmpDotId = 202;
inline constexpr int32_t kGbrBmpResLabelId = 203;
inline constexpr int32_t kGbrBmpResId = 204;
inline constexpr int32_t kGbrBmpSizeId = 205;
inline constexpr int32_t kGbrBmpDrawingId = 206;
// Characters read from the file name box, and the numbers' decimals.
inline constexpr size_t kGbrBmpFileChars = 250;
inline constexpr size_t kGbrBmpNumberChars = 32;
inline constexpr int kGbrBmpDecimals = 5;
inline constexpr std::u16string_view kGbrBmpResLabelKey = u"DG_GBMP_RESMM";
extern const DlgLayout kGbrBitmapLayout;

// The dot size last typed or given, kept for the life of the process.
double& gbrBitmapDotSize();

// The viewer's bitmap settings as raster settings, and back.
ZvRasterParams gbrBitmapParamsOf(const WndGerberViewer& viewer);
void gbrStoreBitmapParams(const ZvRasterParams& params, WndGerberViewer& viewer);

class GbrBitmapForm {
public:
    // Over the settings and the image's extents; a resolution not above 0 becomes the window's,
    // one dot per pixel at its zoom.
    GbrBitmapForm(ZvRasterParams& edited, const GbrRect& imageExtents, double windowPixelSize);

    void ReadFileName(std::u16string_view text);
    // A resolution or a dot size typed: above 0 the other follows, the output rectangle and the
    // sizes with it; otherwise the size text is emptied and nothing else changes.
    void ResolutionTyped(std::u16string_view text);
    void DotSizeTyped(std::u16string_view text);

    std::u16string FileName() const;
    std::u16string ResolutionText() const;
    std::u16string DotSizeText() const;
    // "Bitmap size = %d x %d dots (%d Mb)", empty after a value not above 0.
    std::u16string SizeText() const { return sizeText; }
    // "Drawing size = %s x %s mm".
    std::u16string DrawingText() const;
    // Why OK cannot end the dialog: the key of the refusal ("DG_GBMP_NOEXT", "DG_GBMP_NODIR",
    // or the resolution's label when it cannot be rendered with), empty when it can.
    std::u16string_view Refusal() const;
    const ZvRasterParams& Params() const { return params; }

private:
    void Follow(double dot);

    ZvRasterParams& params;
    GbrRect extents;
    std::u16string sizeText;
};

// Where the output file's chooser opens: the folder of the current name, else the engine's last
// file folder, else its default folder.
std::u16string gbrBitmapChooserFolder(std::u16string_view currentName);

// The key of the refusal of OK for these settings, empty when the bitmap may be written.
std::u16string_view gbrBitmapRefusal(const ZvRasterParams& params);

// The modal dialog over the window for the viewer's image in slot 0: true when the bitmap file
// was written. The settings keep what was typed also after Cancel.
bool gbrDlgBitmap(CBaseWnd& window, WndGerberViewer& viewer, const CGbrImage& image);
// The dialog's own window: what it ended with (kDlgIdOk after OK), 0 when this system has no
// dialogs.
intptr_t gbrShowBitmap(CBaseWnd& window, GbrBitmapForm& form);
