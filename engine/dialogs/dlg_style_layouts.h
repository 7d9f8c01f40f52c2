// The layouts of the Select Font, Text Styles, Select Text Style, Point Styles and Point Type
// dialogs.
#pragma once

#include "engine/dialogs/dlg_frame.h"

extern const DlgLayout kDlgSelectFontLayout;
extern const DlgLayout kDlgTextStylesLayout;
extern const DlgLayout kDlgSelTextStyleLayout;
extern const DlgLayout kDlgPointStylesLayout;
extern const DlgLayout kDlgPointTypeLayout;

// Select Text Style.
inline constexpr int32_t kDlgStsListId = 102;
inline constexpr int32_t kDlgStsPreviewId = 104;
// Point Type.
inline constexpr int32_t kDlgSptSymbolId = 102;
inline constexpr int32_t kDlgSptCircleId = 104;
inline constexpr int32_t kDlgSptSquareId = 105;
inline constexpr int32_t kDlgSptRhombId = 106;
inline constexpr int32_t kDlgSptFilledId = 107;
inline constexpr int32_t kDlgSptSizeId = 110;
inline constexpr int32_t kDlgSptUnitId = 111;
inline constexpr int32_t kDlgSptPreviewGroupId = 112;
inline constexpr int32_t kDlgSptPreviewId = 113;
