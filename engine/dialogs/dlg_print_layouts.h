// The layouts of the Print, Raster Mode and Export to Raster Image dialogs and their control
// identifiers.
#pragma once

#include "engine/dialogs/dlg_frame.h"

// Print.
inline constexpr int32_t kDlgPrintTemplate = 1903;
// Inline constexpr gives one shared constant to the source files that include this header, so an
// identifier has a single place to change.
inline constexpr int32_t kDlgPrintHelp = 1;
inline constexpr int32_t kDlgPrnNameId = 103;
inline constexpr int32_t kDlgPrnResId = 105;
inline constexpr int32_t kDlgPrnPaperId = 107;
inline constexpr int32_t kDlgPrnPrintableId = 109;
inline constexpr int32_t kDlgPrnMarginsId = 111;
inline constexpr int32_t kDlgPrnChangeId = 112;
inline constexpr int32_t kDlgPrnAreaId = 121;
inline constexpr int32_t kDlgPrnPickId = 125;
inline constexpr int32_t kDlgPrnScalePaperId = 143;
inline constexpr int32_t kDlgPrnScaleDrawingId = 144;
// The values from here on do not run in list order: 147 stands between 144 and 145. Compare a new
// identifier with the whole block, not just with the line above it.
inline constexpr int32_t kDlgPrnColonId = 147;
inline constexpr int32_t kDlgPrnFitId = 145;
inline constexpr int32_t kDlgPrnLineweightsId = 146;
inline constexpr int32_t kDlgPrnCentreId = 152;
inline constexpr int32_t kDlgPrnOffsetXId = 153;
inline constexpr int32_t kDlgPrnMmXId = 154;
inline constexpr int32_t kDlgPrnOffsetYId = 155;
inline constexpr int32_t kDlgPrnMmYId = 156;
inline constexpr int32_t kDlgPrnXLabelId = 157;
inline constexpr int32_t kDlgPrnYLabelId = 158;
inline constexpr int32_t kDlgPrnCopiesId = 162;
inline constexpr int32_t kDlgPrnBlackId = 163;
inline constexpr int32_t kDlgPrnPreviewId = 171;
inline constexpr int32_t kDlgPrnRasterId = 173;
// Declared only; the layout is defined once in a source file, and its controls have to use the
// identifiers above.
extern const DlgLayout kDlgPrintLayout;

// Raster Mode.
inline constexpr int32_t kDlgPrintRasterTemplate = 1904;
// Identifiers need to be unique within one dialog only. 102 is a control of both this dialog and
// the raster export, and 105 is one of both this dialog and Print, so pair an identifier with the
// layout it belongs to.
inline constexpr int32_t kDlgPrrOnId = 101;
inline constexpr int32_t kDlgPrrFileId = 102;
inline constexpr int32_t kDlgPrrNameId = 104;
inline constexpr int32_t kDlgPrrBrowseId = 105;
extern const DlgLayout kDlgPrintRasterLayout;

// Export to Raster Image.
inline constexpr int32_t kDlgRasterTemplate = 1908;
// The help numbers differ by dialog, 1 for Print and 2 here.
inline constexpr int32_t kDlgRasterHelp = 2;
inline constexpr int32_t kDlgBmpFileId = 102;
inline constexpr int32_t kDlgBmpBrowseId = 130;
inline constexpr int32_t kDlgBmpExtentsId = 110;
inline constexpr int32_t kDlgBmpDisplayId = 111;
inline constexpr int32_t kDlgBmpWindowId = 112;
inline constexpr int32_t kDlgBmpPickId = 115;
inline constexpr int32_t kDlgBmpResId = 125;
inline constexpr int32_t kDlgBmpSizeId = 127;
extern const DlgLayout kDlgRasterLayout;
