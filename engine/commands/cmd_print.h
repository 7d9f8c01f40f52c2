// PRINT and RASTER: the window's page printed or previewed after the Print dialog, and a view
// rectangle rendered into an image file after the raster export dialog.
#pragma once

#include <cstdint>
#include <string_view>

// The Print dialog on the window's print parameters (ZvPrintParams): 1 prints, 3 enters the print
// preview, anything else ends the command.
inline constexpr std::u16string_view kCmdPrintDialog = u"dlgPrint";
inline constexpr intptr_t kCmdPrintAnswerPrint = 1;
inline constexpr intptr_t kCmdPrintAnswerPick = 2; // two corners picked become the area, then asked again
inline constexpr intptr_t kCmdPrintAnswerPreview = 3;
// The raster export dialog on the command's raster parameters (ZvRasterParams, wnd_util.h, kept
// between runs; resolution 0 paints at the view's pixel size, an all-zero area is the visible
// one): 1 renders.
inline constexpr std::u16string_view kCmdRasterDialog = u"dlgRasterExport";
inline constexpr intptr_t kCmdRasterAnswerRender = 1;
inline constexpr intptr_t kCmdRasterAnswerPick = 2; // two corners picked become the area, then asked again

// Registers both commands' makers.
void cmdRegisterPrintCommands();
