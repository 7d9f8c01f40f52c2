// What the window draws over and under the drawing that belongs to no entity: the cursor overlay's
// shapes (crosshair, selection box, caption box, coordinates), and the hover text's alignment.
// The layers themselves are ZvWindow members (wnd_overlay_cursor.cpp, wnd_overlay_grid.cpp,
// wnd_overlay_hover.cpp); wndInstallOverlayLayers lends them to the paint.
#pragma once

#include "engine/geometry/ge_values.h"
#include "engine/window/wnd_canvas.h"

#include <cstdint>
#include <string>
#include <string_view>

class CBaseWnd;
struct WndHooks;

// The inside of a selection box is tinted only when it is wider and higher than this.
inline constexpr int32_t kWndSelBoxTintMin = 2;
// The tint of a crossing box (green) and of a window box (blue), as a 32-bit surface keeps a pixel,
// laid over with this constant alpha.
inline constexpr uint32_t kWndSelBoxCrossingTint = 0x0000FF3F;
inline constexpr uint32_t kWndSelBoxWindowTint = 0x00007FFF;
inline constexpr uint8_t kWndSelBoxAlpha = 0x3D;
// The caption box is the text's extent widened by this and heightened by that; the text sits this
// far from its left and bottom edges.
inline constexpr int32_t kWndCaptionPadWidth = 6;
inline constexpr int32_t kWndCaptionPadHeight = 4;
inline constexpr int32_t kWndCaptionTextLeft = 3;
inline constexpr int32_t kWndCaptionTextBottom = 2;
// The hover text keeps at most this many units.
inline constexpr size_t kWndHoverTextMax = 63;

// The half length in pixels of a crosshair arm for the cursor size: 2..99 that percentage of half
// the client's larger side, 1 or 100 and above the whole larger side, below 0 that many pixels,
// 0 none.
int32_t wndCrosshairHalf(int32_t size, int32_t clientWidth, int32_t clientHeight);

// The rectangle (drawing units) framed in the selected pen, or for a crossing box in a dotted pen
// of the colour over a transparent background; its inside tinted when it is more than two pixels
// each way.
void wndDrawSelectionRect(const CGeRect& rect, const CBaseWnd& window, WndCanvas& canvas, bool crossing,
                          YqColour colour);

// The text in a box of the window's information colours, in the default GUI font: with hang the
// box hangs below y, otherwise it stands on y. Everything selected on the canvas is put back.
void wndDrawCaptionBox(WndCanvas& canvas, const CBaseWnd& window, int32_t x, int32_t y, bool hang,
                       std::u16string_view text);

// A coordinate with three decimals at most and at least one, a point for its separator.
std::u16string wndCoordText(double value);
// " X=..  Y=.. " of the point.
std::u16string wndCoordsCaption(const CGePoint& point);

// The canvas's text alignment of a hover alignment code (1..8, any other bottom-left).
int32_t wndHoverAlign(int32_t code);

// Fills the paint layers of the paper, the grid lines and dots, the rectangular-snap area, the
// node grid, the caption box and the hover text.
void wndInstallOverlayLayers(WndHooks& hooks);
