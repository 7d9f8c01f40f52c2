// The print dialogs through the answer seam.
#include "engine/dialogs/dlg_print.h"

#include "engine/base/yqanswer.h"
#include "engine/commands/cmd_print.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_print.h"

#include <algorithm>
#include <optional>

intptr_t dlgPrint(CBaseWnd& window, ZvPrintParams& params)
{
    ZvPrintParams edited = params;
    const std::optional<intptr_t> answer = yqDialogAnswer(kCmdPrintDialog, &edited, 0);
    if (!answer || *answer == 0 || !window.IsValid())
        return 0;
    // A scale that cannot be printed with keeps the one before.
    if (!(edited.scale > 0.0))
        edited.scale = params.scale;
    params = edited;
    return *answer;
}

bool dlgPrintRaster(CBaseWnd& window)
{
    ZvPrinterSetup& setup = wndPrinterSetup();
    DlgPrintRasterRecord record{setup.rasterPrint, setup.saveRasterFile, setup.rasterFile};
    const std::optional<intptr_t> answer = yqDialogAnswer(kDlgPrintRasterName, &record, 0);
    if (!answer || *answer == 0 || !window.IsValid())
        return false;
    setup.rasterPrint = record.rasterPrint;
    setup.saveRasterFile = record.saveFile;
    setup.rasterFile = record.fileName.substr(0, std::min(record.fileName.size(), kWndPrintFileMax));
    return true;
}

intptr_t dlgRasterExport(CBaseWnd& window, ZvRasterParams& params)
{
    ZvRasterParams edited = params;
    const std::optional<intptr_t> answer = yqDialogAnswer(kCmdRasterDialog, &edited, 0);
    if (!answer || *answer == 0 || !window.IsValid())
        return 0;
    params = edited;
    return *answer;
}

void dlgInstallPrintDialogs()
{
    WndDialogRegistry& dialogs = wndDialogs();
    dialogs.Register<ZvPrintParams>(kCmdPrintDialog, dlgPrint);
    dialogs.Register<ZvRasterParams>(kCmdRasterDialog, dlgRasterExport);
}
