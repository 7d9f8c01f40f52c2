// The window properties that reach values every window shares (box selection, panning) or that
// a window hands on to the windows made later (the linetype visibility range), and the link of
// the window library's values with the settings file.
#include "engine/api/api_dialog_layouts.h"
#include "engine/api/api_engine.h"
#include "engine/api/api_settings.h"
#include "engine/api/api_window.h"
#include "engine/api/api_window_props.h"
#include "engine/window/wnd_features.h"
#include "engine/window/wnd_ltrange.h"
#include "engine/window/wnd_state.h"
#include "include/zorvik.h"

#include <algorithm>

namespace {

// A process-wide switch of the window library.
template <bool WndSettings::*Field> constexpr ApiWndProp SharedSwitch(int32_t id)
{
    return {id, [](ZvWindow&, int32_t) { apiSetBoolRegisters(wndSettings().*Field); },
            [](ZvWindow&, int32_t type) { return apiWndTakeBool(type, wndSettings().*Field); }};
}

// A range a window takes becomes the default of later windows and the settings' value.
void StoreLtRange(ZvWindow& w, const WndLtRange& range)
{
    w.ltRange = range;
    wndState().ltRangeDefault = range;
    ApiSettings& settings = apiEngine().settings;
    settings.ltViewMin = range.min;
    settings.ltViewMax = range.max;
}

const auto kWndSharedProps = std::to_array<ApiWndProp>({
    SharedSwitch<&WndSettings::pickByRect>(CAD_PROP_WND_SELBYRECT),
    {CAD_PROP_WND_PANSTEP, [](ZvWindow&, int32_t) { apiWndOutInt(wndState().panStep); },
     [](ZvWindow&, int32_t type) {
         int32_t step = 0;
         if (!apiWndTakeInt(type, step) || step < 0 || step > kWndPanStepMax)
             return false;
         wndState().panStep = step;
         return true;
     }},
    SharedSwitch<&WndSettings::panLineWeights>(CAD_PROP_WND_PANLW),
    SharedSwitch<&WndSettings::panImages>(CAD_PROP_WND_PANIMAGE),
    SharedSwitch<&WndSettings::panFills>(CAD_PROP_WND_PANFILL),
    SharedSwitch<&WndSettings::panPixelSize>(CAD_PROP_WND_PANPIXSZ),
    // The minimum lies from 1 up to half the maximum (exclusive); the maximum exceeds twice the
    // minimum.
    {CAD_PROP_WND_LTVIEWMIN, [](ZvWindow& w, int32_t) { apiWndOutInt(w.ltRange.min); },
     [](ZvWindow& w, int32_t type) {
         int32_t min = 0;
         if (!apiWndTakeInt(type, min) || !wndLtRangeValid({min, w.ltRange.max}))
             return false;
         StoreLtRange(w, {min, w.ltRange.max});
         return true;
     }},
    {CAD_PROP_WND_LTVIEWMAX, [](ZvWindow& w, int32_t) { apiWndOutInt(w.ltRange.max); },
     [](ZvWindow& w, int32_t type) {
         int32_t max = 0;
         if (!apiWndTakeInt(type, max) || int64_t{max} <= 2 * int64_t{w.ltRange.min})
             return false;
         StoreLtRange(w, {w.ltRange.min, max});
         return true;
     }},
});

} // namespace

std::span<const ApiWndProp> apiWndSharedProps()
{
    return kWndSharedProps;
}

void apiWindowSettingsTakeDefaults(ApiSettings& settings)
{
    settings.ltViewMin = wndState().ltRangeDefault.min;
    settings.ltViewMax = wndState().ltRangeDefault.max;
    settings.gerberBitmapFile = wndGerberBmpFile();
    const WndClipImages& images = wndState().clipImages;
    settings.clipDibFile = images.stem;
    settings.clipDibExt = images.ext;
    settings.clipDibNumber = images.number;
    const ZvPrinterSetup& printer = wndPrinterSetup();
    settings.printRaster = printer.rasterPrint;
    settings.printRasterSave = printer.saveRasterFile;
    settings.printRasterFile = printer.rasterFile;
    settings.orderSeqAuto = wndState().orderSeqAuto;
    apiDialogLayoutsTake(settings);
}

// A pair a window would refuse leaves the defaults, and the file gets them back when written.
void apiWindowSettingsAfterLoad(ApiSettings& settings)
{
    const WndLtRange range{settings.ltViewMin, settings.ltViewMax};
    if (wndLtRangeValid(range))
        wndState().ltRangeDefault = range;
    wndState().gerberBmpFile = settings.gerberBitmapFile;
    WndClipImages& images = wndState().clipImages;
    images.stem = settings.clipDibFile;
    images.ext = settings.clipDibExt;
    images.number = settings.clipDibNumber;
    ZvPrinterSetup& printer = wndPrinterSetup();
    printer.rasterPrint = settings.printRaster;
    printer.saveRasterFile = settings.printRasterSave;
    printer.rasterFile = settings.printRasterFile.substr(0, std::min(settings.printRasterFile.size(), kWndPrintFileMax));
    wndState().orderSeqAuto = settings.orderSeqAuto;
    apiDialogLayoutsAfterLoad(settings);
    apiWindowSettingsTakeDefaults(settings);
}
