// The apertures dialog's rows, caption, columns and kept layout, and its entry.
#include "engine/features/gbr_dialogs.h"

#include "engine/base/grid.h"
#include "engine/base/yqanswer.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/features/gbr_bitmap_dialog.h"
#include "engine/features/gbr_layers.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_oneshot.h"

#include <array>
#include <string>

namespace {

using K = DlgKind;

constexpr auto kApersControls = std::to_array<DlgControl>({
    {kGbrApersGridPlaceId, K::Label, 4, 4, 292, 174, {}},
    {kDlgIdOk, K::DefButton, 190, 182, 50, 14, u"DG_OK"},
    {kDlgIdHelp, K::Button, 246, 182, 50, 14, u"DG_HELP"},
});
constexpr auto kApersAnchors = std::to_array<DlgAnchor>({
    {kGbrApersGridPlaceId, kDlgGrowWidth | kDlgGrowHeight},
});
const DlgResize kApersResize{kDlgMinWide, kApersAnchors};

// Plain text; a click on a title sorts nothing, as every row compares equal.
constexpr auto kApersColumns = std::to_array<DlgGridColumnDef>({
    {0, u"DG_APER_H_NAME", 60, kGridKindLeft, true},
    {1, u"DG_APER_H_TYPE", 100, kGridKindLeft, true},
    {2, u"DG_APER_H_PRM0", 60, kGridKindLeft, true},
    {3, u"DG_APER_H_PRM1", 60, kGridKindLeft, true},
    {4, u"DG_APER_H_PRM2", 60, kGridKindLeft, true},
    {5, u"DG_APER_H_PRM3", 60, kGridKindLeft, true},
    {6, u"DG_APER_H_PRM4", 60, kGridKindLeft, true},
    {7, u"DG_APER_H_PRM5", 60, kGridKindLeft, true},
    {8, u"DG_APER_H_PRM6", 60, kGridKindLeft, true},
    {9, u"DG_APER_H_PRM7", 60, kGridKindLeft, true},
});
// A GbrApersRow has one cell per column, so adding a column without widening the row stops the
// build here.
static_assert(kApersColumns.size() == kGbrApersColumns);

constexpr int kCellDecimals = 5;

} // namespace

// The title key is left empty because the caption carries the number of apertures and comes with
// GbrApersData.
const DlgLayout kGbrApersLayout{kGbrApersTemplate, {}, kGbrHelpApertures, 300, 200, kApersControls, &kApersResize};

DlgKeptLayout& gbrApersKept()
{
    // A reference into the saved layouts: the starting size set below is written into the kept
    // record itself, and so is whatever the caller changes in it later.
    DlgKeptLayout& kept = dlgSavedLayout(kDlgLayoutApertures);
    if (kept.width <= 0 || kept.height <= 0) {
        kept.x = kept.y = -1;
        kept.width = kGbrApersStartWidth;
        kept.height = kGbrApersStartHeight;
    }
    return kept;
}

std::span<const DlgGridColumnDef> gbrApersColumns() { return kApersColumns; }

GbrApersRow gbrApertureCells(const CAperture& aperture)
{
    GbrApersRow row;
    row[0] = aperture.GetName();
    row[1] = aperture.GetKindName();
    // Bounded by the array as well as by the aperture's own count. With two modifiers, cells 2 and
    // 3 are filled and cells 4 to 9 stay empty.
    for (size_t m = 0; m < kGbrModifiersMax && static_cast<int32_t>(m) < aperture.modifierCount; ++m)
        row[2 + m] = dlgNumberText(aperture.modifiers[m], kCellDecimals);
    return row;
}

std::u16string gbrApersCaption(size_t count)
{
    const std::string n = std::to_string(count);
    // Decimal digits are ASCII, so widening them unit by unit gives correct UTF-16.
    return std::u16string(dlgKeyText(u"DG_APERS")) + u"  (" + std::u16string(n.begin(), n.end()) + u")";
}

// All texts are copied into the rows, so the dialog's data does not refer back to the image.
GbrApersData gbrApersOf(const CGbrImage& image)
{
    GbrApersData data;
    data.caption = gbrApersCaption(image.apertures.size());
    for (const auto& aperture : image.apertures)
        data.rows.push_back(gbrApertureCells(*aperture));
    return data;
}

bool gbrDlgApertures(CBaseWnd& window, const CGbrImage& image)
{
    GbrApersData data = gbrApersOf(image);
    wndModal(&window, [&] {
        // An answer from the seam stands in for the window, which is then not shown.
        if (!yqDialogAnswer(kGbrApersDialogName, &data, 0))
            gbrShowApertures(window, data);
    });
    window.Focus();
    return false;
}

void gbrInstallDialogHooks()
{
    wndDialogs().Register<WndGerberViewer>(kWndGerberAperturesDialog, [](CBaseWnd& window, WndGerberViewer& viewer) {
        const CGbrImage* image = CGbrLayerSet(viewer).Image(0);
        // With no image in slot 0 the command opens nothing.
        if (image)
            gbrDlgApertures(window, *image);
        return 0;
    });
    wndDialogs().Register<WndGerberViewer>(kWndGerberBitmapDialog, [](CBaseWnd& window, WndGerberViewer& viewer) {
        const CGbrImage* image = CGbrLayerSet(viewer).Image(0);
        // The test of image guards the dereference after it. OK is reported only when the file was
        // written: Cancel, a refusal and a failed save all give 0.
        return image && gbrDlgBitmap(window, viewer, *image) ? kIdOk : 0;
    });
}
