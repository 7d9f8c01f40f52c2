// The print dialogs: the answer seam first, else their windows; what they end with checked before
// it reaches the commands.
#include "engine/dialogs/dlg_print.h"

#include "engine/base/yqanswer.h"
#include "engine/commands/cmd_print.h"
#include "engine/database/db_block.h"
#include "engine/database/db_page.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_print.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <optional>

DlgPrintAreas dlgPrintAreasOf(const CBaseWnd& window)
{
    DlgPrintAreas areas{window.View().visible, window.View().extents, std::nullopt};
    const auto* drawing = dynamic_cast<const ZvWindow*>(&window);
    const ZvDbBlock* block = drawing ? drawing->Block() : nullptr;
    if (block && block->IsPaperLayout() && block->Page()) {
        CGeRect printable;
        wndLayoutPrintArea(*block->Page(), printable, wndPrinterSetup());
        areas.layout = printable;
    }
    return areas;
}

intptr_t dlgPrint(CBaseWnd& window, ZvPrintParams& params)
{
    ZvPrintParams edited = params;
    bool answered = false;
    const intptr_t result = wndModal(&window, [&] {
        const std::optional<intptr_t> answer = yqDialogAnswer(kCmdPrintDialog, &edited, 0);
        answered = answer.has_value();
        return answer ? *answer : dlgShowPrint(window, edited);
    });
    // A scale that cannot be printed with keeps the one before.
    if (!(edited.scale > 0.0))
        edited.scale = params.scale;
    // The window's own dialog edits in place; a host's answer counts only when not cancelled.
    if (!answered || result != kDlgPrintCancel)
        params = edited;
    return result < 0 ? kDlgPrintCancel : result;
}

bool dlgPrintRaster(CBaseWnd& window)
{
    ZvPrinterSetup& setup = wndPrinterSetup();
    DlgPrintRasterRecord record{setup.rasterPrint, setup.saveRasterFile, setup.rasterFile};
    const intptr_t result = wndModal(&window, [&] {
        const std::optional<intptr_t> answer = yqDialogAnswer(kDlgPrintRasterName, &record, 0);
        return answer ? *answer : dlgShowPrintRaster(window, record);
    });
    if (result != 1)
        return false;
    setup.rasterPrint = record.rasterPrint;
    setup.saveRasterFile = record.saveFile;
    if (!record.fileName.empty())
        setup.rasterFile = record.fileName.substr(0, std::min(record.fileName.size(), kWndPrintFileMax));
    return true;
}

intptr_t dlgRasterExport(CBaseWnd& window, ZvRasterParams& params)
{
    dlgRasterOpenResolution(params, window.View().pixelSize);
    ZvRasterParams edited = params;
    const intptr_t result = wndModal(&window, [&] {
        const std::optional<intptr_t> answer = yqDialogAnswer(kCmdRasterDialog, &edited, 0);
        return answer ? *answer : dlgShowRasterExport(window, edited);
    });
    if (result != kDlgRasterOk && result != kDlgRasterPick)
        return kDlgRasterCancel;
    // An export at a resolution that is not above 0 would divide by it: refused, whoever answered.
    if (result == kDlgRasterOk && !wndRasterResolutionOk(edited.resolution))
        return kDlgRasterCancel;
    params = edited;
    return result;
}

void dlgInstallPrintDialogs()
{
    WndDialogRegistry& dialogs = wndDialogs();
    dialogs.Register<ZvPrintParams>(kCmdPrintDialog, dlgPrint);
    dialogs.Register<ZvRasterParams>(kCmdRasterDialog, dlgRasterExport);
}
