// The layouts of the Dimension Styles manager and its Geometry, Text and Units pages, with the
// identifiers of their controls.
#pragma once

#include "engine/dialogs/dlg_frame.h"

// The manager.
inline constexpr int32_t kDlgDsListId = 102;
// The label in front of this control is number 105 in the layout table, written there as a plain
// number, so it must not be reused here.
inline constexpr int32_t kDlgDsCurrentId = 106;
inline constexpr int32_t kDlgDsKindId = 107;
inline constexpr int32_t kDlgDsPreviewId = 109;
inline constexpr int32_t kDlgDsNewId = 110;
inline constexpr int32_t kDlgDsDeleteId = 111;
inline constexpr int32_t kDlgDsSetCurrentId = 112;
// The numbers do not follow the screen: Rename is drawn beside Delete, above Set Current, yet
// comes after it here.
inline constexpr int32_t kDlgDsRenameId = 113;
inline constexpr int32_t kDlgDsGeometryId = 114;
inline constexpr int32_t kDlgDsTextId = 115;
inline constexpr int32_t kDlgDsUnitsId = 116;
// The extern here gives the constant external linkage; without it a namespace-scope const would be
// private to the file that defines it.
extern const DlgLayout kDlgDimStylesLayout;

// Geometry.
inline constexpr int32_t kDlgDgBeyondId = 217;
// On the pages a labelled field is numbered one above its label in the layout table, here 218 and
// 219.
inline constexpr int32_t kDlgDgOffsetId = 219;
inline constexpr int32_t kDlgDgCentreTypeId = 233;
inline constexpr int32_t kDlgDgCentreSizeId = 235;
inline constexpr int32_t kDlgDgArrow1Id = 243;
inline constexpr int32_t kDlgDgArrow2Id = 245;
inline constexpr int32_t kDlgDgLeaderId = 247;
inline constexpr int32_t kDlgDgArrowSizeId = 249;
extern const DlgLayout kDlgDimGeometryLayout;

// Text.
inline constexpr int32_t kDlgDtStyleId = 303;
inline constexpr int32_t kDlgDtHeightId = 307;
inline constexpr int32_t kDlgDtFrameId = 308;
inline constexpr int32_t kDlgDtVerticalId = 313;
inline constexpr int32_t kDlgDtAlignId = 315;
inline constexpr int32_t kDlgDtOffsetId = 317;
extern const DlgLayout kDlgDimTextLayout;

// Units.
inline constexpr int32_t kDlgDuLinearId = 403;
inline constexpr int32_t kDlgDuLinearPrecId = 405;
inline constexpr int32_t kDlgDuSeparatorId = 407;
inline constexpr int32_t kDlgDuRoundId = 409;
inline constexpr int32_t kDlgDuPrefixId = 411;
inline constexpr int32_t kDlgDuSuffixId = 413;
inline constexpr int32_t kDlgDuMeasureId = 415;
// The check boxes, 416 here and 426 below, carry their own caption and so have no label number
// before them.
inline constexpr int32_t kDlgDuLinearZerosId = 416;
inline constexpr int32_t kDlgDuAngularId = 423;
inline constexpr int32_t kDlgDuAngularPrecId = 425;
inline constexpr int32_t kDlgDuAngularZerosId = 426;
inline constexpr int32_t kDlgDuOverallId = 452;
extern const DlgLayout kDlgDimUnitsLayout;
