// The layouts of the drawing aids' settings dialogs and their control identifiers.
#pragma once

#include "engine/dialogs/dlg_frame.h"

// Coordinate Grid.
inline constexpr int32_t kDlgGridTemplate = 1913;
// Control numbers are scoped to their dialog: 101 is also the first switch of three other dialogs
// below. Code that looks a control up must use the constant of the dialog it is working on, as the
// compiler accepts any of them.
inline constexpr int32_t kDlgGridSnapId = 101;
inline constexpr int32_t kDlgGridShowId = 102;
inline constexpr int32_t kDlgGridBaseXId = 112;
inline constexpr int32_t kDlgGridBaseYId = 114;
inline constexpr int32_t kDlgGridStepXId = 122;
inline constexpr int32_t kDlgGridStepYId = 124;
inline constexpr int32_t kDlgGridBoldXId = 132;
inline constexpr int32_t kDlgGridBoldYId = 134;
// Each colour button is numbered one above its swatch, here 142 and 143, and this holds for every
// swatch in this header. Keep the pairs together when numbering new ones.
inline constexpr int32_t kDlgGridColorId = 142;
inline constexpr int32_t kDlgGridColorButtonId = 143;
inline constexpr int32_t kDlgGridDottedId = 145;
inline constexpr int32_t kDlgGridColor2Id = 152;
inline constexpr int32_t kDlgGridColor2ButtonId = 153;
inline constexpr int32_t kDlgGridDotted2Id = 155;
extern const DlgLayout kDlgGridLayout;

// Object Snap: the running switch, the ten mode boxes 111-120 with their icons 131-140, the
// marker colour and the two sizes with their previews.
inline constexpr int32_t kDlgOsnapTemplate = 1915;
inline constexpr int32_t kDlgOsnapOnId = 101;
// The numbers do not follow the order on screen: the table places the select-all button, 103, to
// the left of this one.
inline constexpr int32_t kDlgOsnapClearId = 102;
inline constexpr int32_t kDlgOsnapSelAllId = 103;
inline constexpr int32_t kDlgOsnapMarkColorId = 211;
inline constexpr int32_t kDlgOsnapMarkColorButtonId = 212;
// A preview picture is followed by the number of its track bar, 222 and 223 here, and likewise for
// the aperture, pick box and grip sizes.
inline constexpr int32_t kDlgOsnapMarkPreviewId = 222;
inline constexpr int32_t kDlgOsnapMarkSizeId = 223;
inline constexpr int32_t kDlgOsnapAperPreviewId = 232;
inline constexpr int32_t kDlgOsnapAperSizeId = 233;
extern const DlgLayout kDlgOsnapLayout;

// Polar Tracking.
inline constexpr int32_t kDlgPtrackTemplate = 1914;
inline constexpr int32_t kDlgPtrackOnId = 101;
inline constexpr int32_t kDlgPtrackStepId = 104;
inline constexpr int32_t kDlgPtrackExtraOnId = 106;
inline constexpr int32_t kDlgPtrackListId = 107;
inline constexpr int32_t kDlgPtrackNewId = 108;
inline constexpr int32_t kDlgPtrackDeleteId = 109;
// The two radio buttons have adjacent numbers, 112 and 113, and adjacent rows in the table; a
// control inserted between them would split the pair.
inline constexpr int32_t kDlgPtrackAbsId = 112;
inline constexpr int32_t kDlgPtrackRelId = 113;
inline constexpr int32_t kDlgPtrackDistId = 115;
inline constexpr int32_t kDlgPtrackDistOnId = 116;
extern const DlgLayout kDlgPtrackLayout;

// Selection Options.
inline constexpr int32_t kDlgSelTemplate = 1947;
inline constexpr int32_t kDlgSelEnableId = 102;
// This box and 107 take the same place as box 102 in the layout, so showing either one needs a new
// position for it first.
inline constexpr int32_t kDlgSelPickFirstId = 103;
inline constexpr int32_t kDlgSelPickAutoId = 104;
inline constexpr int32_t kDlgSelPickDragId = 105;
inline constexpr int32_t kDlgSelPickAddId = 106;
inline constexpr int32_t kDlgSelUnselectId = 107;
inline constexpr int32_t kDlgSelInnerId = 108;
inline constexpr int32_t kDlgSelInnerFilledId = 109;
inline constexpr int32_t kDlgSelImageInnerId = 110;
inline constexpr int32_t kDlgSelCurLayerId = 111;
// The other labels of this dialog are bare numbers in the table; this one has a name, so it can be
// addressed from code.
inline constexpr int32_t kDlgSelColorLabelId = 113;
inline constexpr int32_t kDlgSelColorId = 114;
inline constexpr int32_t kDlgSelColorButtonId = 115;
inline constexpr int32_t kDlgSelColor2Id = 116;
inline constexpr int32_t kDlgSelColor2ButtonId = 117;
inline constexpr int32_t kDlgSelPenModeId = 119;
inline constexpr int32_t kDlgSelBoxPreviewId = 122;
inline constexpr int32_t kDlgSelBoxSizeId = 123;
inline constexpr int32_t kDlgSelGripsId = 131;
inline constexpr int32_t kDlgSelGripColorId = 133;
inline constexpr int32_t kDlgSelGripColorButtonId = 134;
inline constexpr int32_t kDlgSelGripColor2Id = 135;
inline constexpr int32_t kDlgSelGripColor2ButtonId = 136;
inline constexpr int32_t kDlgSelGripPreviewId = 142;
inline constexpr int32_t kDlgSelGripSizeId = 143;
inline constexpr int32_t kDlgSelGripLimitId = 152;
// The declaration must stay extern: it is also what makes the const definition in the source file
// visible to other files.
extern const DlgLayout kDlgSelLayout;

// Magnifier Parameters.
inline constexpr int32_t kDlgMagTemplate = 2021;
inline constexpr int32_t kDlgMagShownId = 101;
inline constexpr int32_t kDlgMagWidthId = 103;
inline constexpr int32_t kDlgMagHeightId = 105;
inline constexpr int32_t kDlgMagZoomId = 107;
inline constexpr int32_t kDlgMagCentreId = 108;
extern const DlgLayout kDlgMagLayout;
