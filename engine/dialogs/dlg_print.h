// The Print dialog, its Raster Mode dialog and the raster export dialog, in their least forms:
// each is asked through the answer seam, and with no answer they are cancelled.
#pragma once

#include "engine/database/db_print.h"

#include <cstdint>
#include <string>
#include <string_view>

class CBaseWnd;
struct ZvRasterParams;

// The Raster Mode dialog's record: the raster printing option, the save-to-file option and the
// file, taken from the printer set-up and put back when confirmed.
struct DlgPrintRasterRecord {
    bool rasterPrint = false;
    bool saveFile = false;
    std::u16string fileName;
};
inline constexpr std::u16string_view kDlgPrintRasterName = u"dlgPrintRaster";

// 1 print, 3 preview, 0 cancelled; the parameters as edited.
intptr_t dlgPrint(CBaseWnd& window, ZvPrintParams& params);
// True when confirmed; the printer set-up then holds the record's options.
bool dlgPrintRaster(CBaseWnd& window);
intptr_t dlgRasterExport(CBaseWnd& window, ZvRasterParams& params);

// Registers them in the window's dialog registry.
void dlgInstallPrintDialogs();
