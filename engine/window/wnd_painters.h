// The painters that entity types bring in place of the generic painting by regeneration, found by
// type code, and what the painters of one drawing's paint share (the layers that other parts lay
// down are hooks, wnd_hooks.h).
#pragma once

#include "engine/base/yqkeep.h"
#include "engine/base/yqpixel.h"
#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_hooks.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class ZvDbDrawing;
class ZvDbEntity;
class ZvDbPntStyle;
class ZvWindow;
struct CGeXform;
struct WndEntitySegment;

// The painter of one entity type. The entity's pen and brush are selected when it is called.
struct WndTypePainter {
    // Paints the entity; false hands it on to the generic painting afterwards (a rectangle paints
    // its grid points, then its outline as any entity does).
    std::function<bool(ZvWindow& window, WndCanvas& canvas, ZvDbEntity& entity, int32_t mode, const CGeXform* xform)>
        paint;
    // The entity's own segments, for a regeneration that asks to be drawn from them.
    std::function<void(const ZvDbEntity& entity, std::vector<WndEntitySegment>& out)> segments;
};

// The type painters by type code.
using WndTypePainterTable = std::map<uint16_t, WndTypePainter>;

// Whether the window's paint in progress has used up its budget.
bool wndPaintBudgetSpent(const ZvWindow& window);

// Whether an entity inside a reference or a point style's block is painted: not deleted, and
// neither hidden nor on a layer that is off (viewports excepted) unless hidden ones are shown.
bool wndNestedEntityShown(const ZvDbEntity& entity, bool showHidden);
// Font values in pixels and tenths of a degree: truncated, and held where a device takes them
// (nothing that is not a number gives 0; escapements within one turn either way).
int32_t wndFontPixels(double value);
int32_t wndFontEscapement(double angle);

// A type joins the dispatch by its code; a later registration of the code replaces the earlier.
void wndRegisterTypePainter(uint16_t typeCode, WndTypePainter painter);
// The process's table. The engine's own painters join it once, at the engine's start, so a
// painter that a higher library or a test registers later is never replaced by the built-in one.
WndTypePainterTable& wndTypePainters();
// The painters of block references, points, rectangles, construction lines, pixel texts, window
// texts, image references, hatches, points arrays, camera frames, ECW images, viewports and
// external references join the table (each from its own file).
void wndJoinEntityPainters();
// Keeps the table for a scope, with the engine's own painters joined as the engine's start joins
// them (windows made without the engine's start), and puts it back at the scope's end.
class WndTypePaintersScope {
public:
    WndTypePaintersScope() { wndJoinEntityPainters(); }
    WndTypePaintersScope(const WndTypePaintersScope&) = delete;
    WndTypePaintersScope& operator=(const WndTypePaintersScope&) = delete;

private:
    YqKeep<WndTypePainterTable> kept{wndTypePainters()};
};
void wndJoinBlockRefPainter();
void wndJoinPointPainter();
void wndJoinRectGridPainter();
void wndJoinXlinePainter();
void wndJoinPixelTextPainter();
void wndJoinTextWinPainter();
void wndJoinImageRefPainter();
void wndJoinHatchPainter();
void wndJoinPtArrayPainter();
void wndJoinCameraPainter();
void wndJoinEcwPainter();
// Viewports (116) and external references (199), wnd_viewport.cpp.
void wndJoinViewportPainters();

class ZvDbPtArray;
// A points array's points in mode 0: the marks of the points the view shows, thinned out past its
// limits, with their heights while zoomed in; its frame while its points are not in memory.
// Writes the array's visible count.
void wndPaintPtArray(ZvWindow& window, WndCanvas& canvas, ZvDbPtArray& array, int32_t mode, const CGeXform* xform);

class CYqDib;
// The default picture of camera frames: 320 x 240 pixels of 24 bits.
inline constexpr uint32_t kWndCameraPictureWidth = 320;
inline constexpr uint32_t kWndCameraPictureHeight = 240;
inline constexpr uint32_t kWndCameraPictureBits = 24;
inline constexpr uint32_t kWndCameraPictureRowBytes = kWndCameraPictureWidth * 3;
inline constexpr uint32_t kWndCameraPatternFactor = 37;
// Fills the picture with the default picture; true when it came from the engine's packed picture,
// false when it is the built-in pattern.
bool wndCameraLoadDefaultPicture(CYqDib& picture);
// The process's default picture, made on first use.
CYqDib& wndCameraDefaultPicture();
class ZvDbECW;
// An ECW image: the library's drawing of the part the view shows, the frame when the border is on
// or while selected or panned (with the placeholder grid in the two last cases); a crossed frame
// without a view; nothing inside a turned block reference.
void wndPaintEcw(ZvWindow& window, WndCanvas& canvas, ZvDbECW& image, const CGeXform* xform);

// Null while the type has no painter of its own.
const WndTypePainter* wndFindTypePainter(uint16_t typeCode);
