// The Print dialog, its Raster Mode dialog and the Export to Raster Image dialog: each is asked
// through the answer seam first, else shows its own window on the frame; what they compute is in
// dlg_print_form.h and dlg_raster_form.h.
#pragma once

#include "engine/database/db_print.h"
#include "engine/dialogs/dlg_print_form.h"
#include "engine/dialogs/dlg_raster_form.h"
#include "engine/window/wnd_raster_params.h"

#include <cstdint>
#include <string>
#include <string_view>

class CBaseWnd;

// The Raster Mode dialog's record: the raster printing option, the save-to-file option and the
// file, taken from the printer set-up and put back when confirmed.
struct DlgPrintRasterRecord {
    bool rasterPrint = false;
    bool saveFile = false;
    std::u16string fileName;
};
inline constexpr std::u16string_view kDlgPrintRasterName = u"dlgPrintRaster";
inline constexpr size_t kDlgPrintRasterFileChars = 255;

// 1 print, 2 pick the print window, 3 preview, 0 cancelled; the parameters as edited (also when
// cancelled: the dialog edits them in place).
intptr_t dlgPrint(CBaseWnd& window, ZvPrintParams& params);
// True when confirmed; the printer set-up then holds the record's options (a file name only when
// one was given).
bool dlgPrintRaster(CBaseWnd& window);
// 1 export, 2 pick the rectangle, 0 cancelled. A resolution not yet set opens as the window's;
// the dialog never ends for an export with a resolution that is not above 0.
intptr_t dlgRasterExport(CBaseWnd& window, ZvRasterParams& params);

// The windows, shown when the answer seam lets them show: what they ended with, 0 when this
// system has no dialogs.
intptr_t dlgShowPrint(CBaseWnd& window, ZvPrintParams& params);
intptr_t dlgShowPrintRaster(CBaseWnd& window, DlgPrintRasterRecord& record);
intptr_t dlgShowRasterExport(CBaseWnd& window, ZvRasterParams& params);
// The rectangles the Print dialog's area list chooses from, as the window has them.
DlgPrintAreas dlgPrintAreasOf(const CBaseWnd& window);

// Registers them in the window's dialog registry.
void dlgInstallPrintDialogs();
