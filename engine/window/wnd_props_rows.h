// The drawing rows the property window shows while nothing is selected: the drawing's current
// settings, the block shown and the view, then the resolutions and needle switches of model space
// and layouts or the placement switch of an ordinary block.
#pragma once

#include <cstdint>
#include <string_view>

// The identifiers of the rows that name window and block values.
inline constexpr int32_t kWndRowPixelSize = 304;
inline constexpr int32_t kWndRowViewLeft = 312;
inline constexpr int32_t kWndRowViewBottom = 313;
inline constexpr int32_t kWndRowViewRight = 314;
inline constexpr int32_t kWndRowViewTop = 315;
inline constexpr int32_t kWndRowCentreX = 316;
inline constexpr int32_t kWndRowCentreY = 317;
inline constexpr int32_t kWndRowViewWidth = 318;
inline constexpr int32_t kWndRowViewHeight = 319;
inline constexpr int32_t kWndRowRulers = 320;
inline constexpr int32_t kWndRowBlockName = 323;
inline constexpr int32_t kWndRowBreakPoints = 347;
inline constexpr int32_t kWndRowBreakPointNums = 348;
inline constexpr int32_t kWndRowClientSize = 352;
inline constexpr int32_t kWndRowPaintTime = 353;
inline constexpr int32_t kWndRowNeedleMode = 431;
inline constexpr int32_t kWndRowBaseX = 4801;
inline constexpr int32_t kWndRowBaseY = 4802;
inline constexpr int32_t kWndRowEntityCount = 4821;
inline constexpr int32_t kWndRowBlockPlace = 4828;
inline constexpr int32_t kWndRowExtXMin = 4831;
inline constexpr int32_t kWndRowExtYMin = 4832;
inline constexpr int32_t kWndRowExtXMax = 4833;
inline constexpr int32_t kWndRowExtYMax = 4834;

// The item that ends the colour lists of the drawing rows: the colour dialog.
inline constexpr int32_t kWndPropItemSelectColor = -100761;

// Row counts by what is shown.
inline constexpr int32_t kWndPropRowsShape = 37;
inline constexpr int32_t kWndPropRowsBlock = 39;
inline constexpr int32_t kWndPropRowsLayout = 43;
inline constexpr int32_t kWndPropRowsNeedles = 46;

// One row: a header has identifier 0 and its group number; flags as ZvPropDesc::Set takes them.
struct WndPropRow {
    int32_t id = 0;
    std::u16string_view key;
    int32_t editKind = 0;
    int32_t flags = 0;
    int32_t group = 0;
};
