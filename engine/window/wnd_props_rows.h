// The drawing rows the property window shows while nothing is selected: the drawing's current
// settings, the block shown and the view, then the resolutions and needle switches of model space
// and layouts or the placement switch of an ordinary block. A row of the window or the block is one
// descriptor of the table in wnd_props_rows.cpp; a row of a drawing property is the drawing's
// (db_drawing_props.cpp).
#pragma once

#include "engine/database/db_prop_desc.h"

#include <cstdint>
#include <string>
#include <string_view>

class ZvWindow;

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
inline constexpr int32_t kWndPropItemSelectColor = kPropItemSelectColor;

// Row counts by what is shown.
inline constexpr int32_t kWndPropRowsShape = 37;
inline constexpr int32_t kWndPropRowsBlock = 39;
inline constexpr int32_t kWndPropRowsLayout = 43;
inline constexpr int32_t kWndPropRowsNeedles = 46;

// The text of a drawing row and an edit typed into it (the window shows a block); false for the
// id of no row, and for an edit of a row that takes none.
bool wndDrawingRowText(const ZvWindow& window, int32_t propId, std::u16string& out);
bool wndDrawingRowSetText(ZvWindow& window, int32_t propId, std::u16string_view text);
