// The apertures dialog's rows, caption and remembered place, and its entry.
#include "engine/features/gbr_dialogs.h"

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
    {kDlgIdOk, K::DefButton, 180, 180, 50, 14, u"DG_OK"},
    {kDlgIdHelp, K::Button, 240, 180, 50, 14, u"DG_HELP"},
});

constexpr std::array<std::u16string_view, kGbrApersColumns> kTitleKeys{
    u"DG_APER_H_NAME", u"DG_APER_H_TYPE", u"DG_APER_H_PRM0", u"DG_APER_H_PRM1", u"DG_APER_H_PRM2",
    u"DG_APER_H_PRM3", u"DG_APER_H_PRM4", u"DG_APER_H_PRM5", u"DG_APER_H_PRM6", u"DG_APER_H_PRM7"};

constexpr int32_t kNameWidth = 60;
constexpr int32_t kTypeWidth = 100;
constexpr int32_t kParamWidth = 60;
constexpr int kCellDecimals = 5;

} // namespace

const DlgLayout kGbrApersLayout{kGbrApersTemplate, {}, kGbrHelpApertures, 300, 200, kApersControls};

GbrApersPlace& gbrApersPlace()
{
    static GbrApersPlace place;
    return place;
}

std::u16string_view gbrApersTitleKey(size_t column) { return column < kTitleKeys.size() ? kTitleKeys[column] : u""; }

int32_t gbrApersDefaultWidth(size_t column)
{
    return column == 0 ? kNameWidth : column == 1 ? kTypeWidth : kParamWidth;
}

GbrApersRow gbrApertureCells(const CAperture& aperture)
{
    GbrApersRow row;
    row[0] = aperture.GetName();
    row[1] = aperture.GetKindName();
    for (size_t m = 0; m < kGbrModifiersMax && static_cast<int32_t>(m) < aperture.modifierCount; ++m)
        row[2 + m] = dlgNumberText(aperture.modifiers[m], kCellDecimals);
    return row;
}

std::u16string gbrApersCaption(size_t count)
{
    const std::string n = std::to_string(count);
    return std::u16string(dlgKeyText(u"DG_APERS")) + u"  (" + std::u16string(n.begin(), n.end()) + u")";
}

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
    if (!yqDialogAnswer(kGbrApersDialogName, &data, 0) && window.IsValid())
        gbrShowApertures(window, data);
    if (window.IsValid())
        window.Focus();
    return false;
}

void gbrInstallDialogHooks()
{
    wndDialogs().Register<WndGerberViewer>(kWndGerberAperturesDialog, [](CBaseWnd& window, WndGerberViewer& viewer) {
        const CGbrImage* image = CGbrLayerSet(viewer).Image(0);
        if (image)
            gbrDlgApertures(window, *image);
        return 0;
    });
    wndDialogs().Register<WndGerberViewer>(kWndGerberBitmapDialog, [](CBaseWnd& window, WndGerberViewer& viewer) {
        const CGbrImage* image = CGbrLayerSet(viewer).Image(0);
        return image && gbrDlgBitmap(window, viewer, *image) ? kIdOk : 0;
    });
}
