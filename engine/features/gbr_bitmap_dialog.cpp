// The Make Bitmap dialog's working state and its entry.
#include "engine/features/gbr_bitmap_dialog.h"

#include "engine/base/progressbox.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqpath.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_file_host.h"
#include "engine/features/gbr_layers.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

namespace {

using K = DlgKind;

constexpr auto kGbrBmpControls = std::to_array<DlgControl>({
    {kGbrBmpFileLabelId, K::Label, 7, 9, 108, 8, u"DG_GBMP_FILE"},
    {kGbrBmpFileId, K::Edit, 118, 7, 156, 12, {}},
    {kGbrBmpBrowseId, K::Button, 278, 7, 16, 12, {}},
    {kGbrBmpDotLabelId, K::Label, 7, 29, 108, 8, u"DG_GBMP_PIXSIZE"},
    {kGbrBmpDotId, K::Edit, 118, 27, 60, 12, {}},
    {kGbrBmpResLabelId, K::Label, 7, 47, 108, 8, u"DG_GBMP_RESMM"},
    {kGbrBmpResId, K::Edit, 118, 45, 60, 12, {}},
    {kGbrBmpSizeId, K::Label, 7, 67, 287, 8, {}},
    {kGbrBmpDrawingId, K::Label, 7, 81, 287, 8, {}},
    {kDlgIdOk, K::DefButton, 132, 100, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 188, 100, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 244, 100, 50, 14, u"DG_HELP"},
});

// Binary megabytes: 1 << 20 is 1048576 bytes.
constexpr int64_t kGbrBmpMegabyte = int64_t{1} << 20;
constexpr uint32_t kGbrBmpProgressHeight = 100;
constexpr uint32_t kGbrBmpProgressWidth = 300;

// Whether the text could be read is not reported: value starts at 0.0, and the callers turn away a
// result that is not above 0 when they derive the other number from it.
double GbrBmpReadPositive(std::u16string_view text)
{
    double value = 0.0;
    dlgReadNumber(text, kGbrBmpNumberChars, value);
    return value;
}

// Folds only the letters A to Z and leaves every other character alone, which is enough to compare
// an extension with "bmp".
std::u16string GbrBmpLower(std::u16string text)
{
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return text;
}

} // namespace

const DlgLayout kGbrBitmapLayout{kGbrBitmapTemplate, u"DG_GBR_BMP", kGbrHelpBitmap, 301, 121, kGbrBmpControls};

// One value shared by all forms of the process. It is handed out by reference, and
// GbrBitmapForm::Follow writes each accepted dot size through it.
double& gbrBitmapDotSize()
{
    static double dot = 0.0;
    return dot;
}

ZvRasterParams gbrBitmapParamsOf(const WndGerberViewer& viewer)
{
    ZvRasterParams params;
    // One unit less than the destination holds, so that its last place stays free for the closing
    // zero.
    const size_t n = std::min(params.fileName.size() - 1, viewer.outputFile.size());
    std::copy_n(viewer.outputFile.begin(), n, params.fileName.begin());
    // Ends the name even when the viewer's buffer was full and the copy brought no zero with it.
    params.fileName.back() = 0;
    params.resolution = viewer.resolution;
    params.region = viewer.areaKind;
    params.area = viewer.outputRect;
    return params;
}

void gbrStoreBitmapParams(const ZvRasterParams& params, WndGerberViewer& viewer)
{
    // Cleared first: a shorter name then leaves no tail of the old one, and since at most size - 1
    // units are copied below, the closing zero is there already.
    viewer.outputFile.fill(0);
    // Reads up to the first zero, so params.fileName has to be terminated, as gbrBitmapParamsOf
    // and ReadFileName leave it.
    const std::u16string name(params.fileName.data());
    std::copy_n(name.begin(), std::min(name.size(), viewer.outputFile.size() - 1), viewer.outputFile.begin());
    viewer.resolution = params.resolution;
    viewer.areaKind = params.region;
    viewer.outputRect = params.area;
}

// The form edits the caller's settings in place through a reference, so they must outlive it; the
// extents are copied.
GbrBitmapForm::GbrBitmapForm(ZvRasterParams& edited, const GbrRect& imageExtents, double windowPixelSize)
    : params(edited), extents(imageExtents)
{
    // Written as a negated comparison so that a NaN is replaced too. A window pixel of 0.05 units
    // gives a resolution of 20; if that is one the bitmap cannot have, 0 is stored and no dot size
    // follows.
    if (!(params.resolution > 0.0)) {
        const double perPixel = 1.0 / windowPixelSize;
        params.resolution = wndRasterResolutionOk(perPixel) ? perPixel : 0.0;
    }
    // Without a dot size the size text stays empty and the output rectangle stays as the settings
    // brought it.
    if (const std::optional<double> dot = wndRasterDotSize(params.resolution))
        Follow(*dot);
}

void GbrBitmapForm::ReadFileName(std::u16string_view text)
{
    // The whole buffer is zeroed before the copy, so the name is terminated whatever its length;
    // the copy is held both to kGbrBmpFileChars and to one less than the buffer.
    params.fileName.fill(0);
    const std::u16string_view kept = text.substr(0, std::min(text.size(), kGbrBmpFileChars));
    std::copy_n(kept.begin(), std::min(kept.size(), params.fileName.size() - 1), params.fileName.begin());
}

void GbrBitmapForm::ResolutionTyped(std::u16string_view text)
{
    const double r = GbrBmpReadPositive(text);
    const std::optional<double> dot = wndRasterDotSize(r);
    // params.resolution keeps the last accepted value here, so the texts and Refusal go on working
    // from that one.
    if (!dot) {
        sizeText.clear();
        return;
    }
    params.resolution = r;
    Follow(*dot);
}

void GbrBitmapForm::DotSizeTyped(std::u16string_view text)
{
    const double p = GbrBmpReadPositive(text);
    // The test for above 0 comes first, so the division is reached only with a divisor above 0. A
    // dot of 0.05 is checked, and then stored, as a resolution of 20.
    if (!(p > 0.0) || !wndRasterResolutionOk(1.0 / p)) {
        sizeText.clear();
        return;
    }
    params.resolution = 1.0 / p;
    Follow(p);
}

// The dot size p: the rectangle of the image's size centred on its centre, moved half a dot to
// the right and half a dot down, and its size in dots.
void GbrBitmapForm::Follow(double dot)
{
    gbrBitmapDotSize() = dot;
    const GbrRect& e = extents;
    const double w = e.xmax - e.xmin;
    const double h = e.ymax - e.ymin;
    // For an image from (0, 0) to (10, 5) and a dot of 0.1 the centre (5, 2.5) becomes (5.05,
    // 2.45), so the area runs from (0.05, -0.05) to (10.05, 4.95), still 10 by 5.
    const double cx = (e.xmin + e.xmax) / 2.0 + dot / 2.0;
    const double cy = (e.ymin + e.ymax) / 2.0 - dot / 2.0;
    params.area = {cx - w / 2.0, cy - h / 2.0, cx + w / 2.0, cy + h / 2.0};
    const ZvRasterSize size = wndRasterPixels(params.area, params.resolution);
    // One bit per dot, in whole bytes per row, then rounded down to whole megabytes: 10000 x 8000
    // dots are 1250 * 8000 = 10000000 bytes, shown as 9.
    const int64_t megabytes = (size.width / 8) * size.height / kGbrBmpMegabyte;
    sizeText = yqLangFormat(u"DG_GBMP_SIZE", {u"d", u"d", u"d"},
                             {size.width, size.height, megabytes});
}

std::u16string GbrBitmapForm::FileName() const
{
    return std::u16string(params.fileName.data());
}

std::u16string GbrBitmapForm::ResolutionText() const
{
    return dlgNumberText(params.resolution, kGbrBmpDecimals);
}

std::u16string GbrBitmapForm::DotSizeText() const
{
    // Derived from the resolution each time instead of being kept beside it, so the two boxes
    // cannot drift apart.
    const std::optional<double> dot = wndRasterDotSize(params.resolution);
    return dot ? dlgNumberText(*dot, kGbrBmpDecimals) : std::u16string();
}

std::u16string GbrBitmapForm::DrawingText() const
{
    const GbrRect& e = extents;
    return yqLangFormat(u"DG_GBMP_SIZE2", {u"s", u"s"},
                         {dlgNumberText(e.xmax - e.xmin, kGbrBmpDecimals), dlgNumberText(e.ymax - e.ymin, kGbrBmpDecimals)});
}

std::u16string_view GbrBitmapForm::Refusal() const
{
    return gbrBitmapRefusal(params);
}

std::u16string gbrBitmapChooserFolder(std::u16string_view currentName)
{
    std::u16string folder = yqFileDir(currentName, true);
    if (folder.empty())
        folder = dlgLastFileFolder();
    if (folder.empty())
        folder = wndState().util.defaultFolder;
    return folder;
}

// The first check that fails decides: the extension in either case of letters, then the folder,
// then the resolution. The views returned are of constants, so they stay valid after the call.
std::u16string_view gbrBitmapRefusal(const ZvRasterParams& params)
{
    const std::u16string name(params.fileName.data());
    const std::optional<std::u16string> ext = yqFileExt(name);
    if (!ext || GbrBmpLower(*ext) != u"bmp")
        return u"DG_GBMP_NOEXT";
    const std::u16string folder = yqFileDir(name, false);
    // With an error code is_directory reports a failure as false instead of throwing. A name
    // without a folder is refused in the same place.
    std::error_code fault;
    if (folder.empty() || !std::filesystem::is_directory(std::filesystem::path(folder), fault))
        return u"DG_GBMP_NODIR";
    if (!wndRasterResolutionOk(params.resolution))
        return kGbrBmpResLabelKey;
    return {};
}

namespace {

// The dialog, its message and the progress box of the save: the window, whose viewer this is, is
// held busy throughout (gbrDlgBitmap).
bool AskAndSaveBitmap(CBaseWnd& window, WndGerberViewer& viewer, const CGbrImage& image)
{
    ZvRasterParams params = gbrBitmapParamsOf(viewer);
    GbrBitmapForm form(params, image.GetExtents(), window.View().pixelSize);
    // The seam gets the same settings the form edits, so a given answer can change them too; the
    // window is shown only when there is no answer.
    const std::optional<intptr_t> answer = yqDialogAnswer(kGbrBitmapDialogName, &params, 0);
    const intptr_t result = answer ? *answer : gbrShowBitmap(window, form);
    // Stored before the result is looked at, which is what keeps the typed settings after Cancel.
    gbrStoreBitmapParams(params, viewer);
    window.Focus();
    if (result != kDlgIdOk)
        return false;
    // Settings answered through the seam get here without passing the dialog's own window, so they
    // are checked before anything is written.
    if (const std::u16string_view refused = gbrBitmapRefusal(params); !refused.empty()) {
        yqMessageBox(reinterpret_cast<YqWindowRef>(window.view), dlgKeyText(refused), wndState().messageCaption,
                     kMbOk | kMbIconError);
        window.Focus();
        return false;
    }
    // The hook may be unset; the progress box is then made over a null view.
    const auto makeView = wndHooks().progressView;
    ProgressBox progress(makeView ? makeView() : nullptr);
    progress.Create(kGbrBmpProgressHeight, kGbrBmpProgressWidth, window.view, wndState().messageCaption);
    // The settings are not passed on: the save has only the viewer to take them from, so
    // gbrStoreBitmapParams must have run before it.
    const bool saved = CGbrLayerSet(viewer).SaveBitmap(image, &progress);
    progress.Close();
    window.Focus();
    return saved;
}

} // namespace

bool gbrDlgBitmap(CBaseWnd& window, WndGerberViewer& viewer, const CGbrImage& image)
{
    return wndModal(&window, [&] { return AskAndSaveBitmap(window, viewer, image); });
}
