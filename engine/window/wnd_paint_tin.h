// The parts of the terrain painter (ZvWindow::PaintTin) and the grey of a shaded corner.
#pragma once

#include "engine/window/wnd_features.h"

#include <cstdint>

class WndCanvas;
class ZvWindow;

// Shaded triangles: distances of at least this many pixels make a triangle large enough for a
// number and a slope arrow; points are single pixels above this pixel size.
inline constexpr double kWndTinLargePixels = 30.0;
inline constexpr double kWndTinDotPixelSize = 0.3;
inline constexpr double kWndTinArrowPixels = 24.0;
inline constexpr double kWndTinArrowHeadPixels = 12.0;
inline constexpr double kWndTinFrontHeadPixels = 15.0;
inline constexpr double kWndTinFrontHeadSide = 3.75;
inline constexpr double kWndTinFrontHeadMin = 2.5 * kWndTinFrontHeadPixels;
// The grey of every corner when the heights painted span no range.
inline constexpr uint16_t kWndTinGreyFlat = 0x8000;

// The grey of a height over the range lo..hi: 0 at lo, 0xFFFF at hi; kWndTinGreyFlat when the
// range is empty, so nothing is divided by zero.
uint16_t wndTinGrey(double z, double lo, double hi);

void wndTinTriangles(ZvWindow& window, WndCanvas& canvas, WndTerrainModel& model, const WndTinDisplay& display);
void wndTinContours(ZvWindow& window, WndCanvas& canvas, WndTerrainModel& model, const WndTinDisplay& display);
void wndTinPoints(ZvWindow& window, WndCanvas& canvas, const WndTerrainModel& model, const WndTinDisplay& display);
void wndTinBoundary(ZvWindow& window, WndCanvas& canvas, const WndTerrainModel& model, const WndTinDisplay& display);
void wndTinWorkTriangles(ZvWindow& window, WndCanvas& canvas, const WndTinRun& run, const WndTinDisplay& display);
void wndTinFronts(ZvWindow& window, WndCanvas& canvas, const WndTinRun& run, const WndTinDisplay& display);
