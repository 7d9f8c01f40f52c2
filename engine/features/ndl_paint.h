// The needle machine on the window's canvas: an entity painted once per needle (moved, mirrored
// and with the overlap segments of a two-needle machine), the needle-entity mode's state icons and
// the markers of the block.
#pragma once

#include "engine/base/yqpixel.h"
#include "engine/geometry/ge_values.h"

#include <cstddef>
#include <cstdint>

class WndCanvas;
struct WndPixel;
class ZvDbEntity;
class ZvWindow;
struct CGeXform;

inline constexpr size_t kNdlPaintPointsMax = 16350;
inline constexpr uint32_t kNdlOverlapColour = 0x0000FF; // red
inline constexpr int32_t kNdlMarkerPointStyle = 35;
inline constexpr double kNdlMarkerPixels = 10.0;
inline constexpr int32_t kNdlMarkerTextOffset = 8;
// The circle around the cursor over a needle of the selection, in pixels across.
inline constexpr int32_t kNdlCursorCircle = 31;

// The window's regen buffer holds the entity's primitives; the needle records are those of the
// entity, or of the block reference that places it.
void ndlPaintEntity(ZvWindow& window, WndCanvas& canvas, ZvDbEntity& entity, const CGeXform* xform);
void ndlPaintStateIcons(ZvWindow& window, WndCanvas& canvas);
void ndlPaintMarkers(ZvWindow& window, WndCanvas& canvas);
// The drag's outlines moved by the point's offset from the drag origin, each mirrored about the
// vertical through its own first point when the dragged needle works mirrored.
void ndlPaintDragPreview(const CGePoint& point, ZvWindow& window, WndCanvas& canvas);
// The needle-entity mode's cursor: the circle while a needle is current, the drag's outlines
// while one is dragged; dashed in the cursor's colour.
void ndlPaintCursor(ZvWindow& window, WndCanvas& canvas, const CGePoint& point, const WndPixel& pixel,
                    YqColour colour);

// Lays the three into the window's paint layers, with the test whether a drawing has a plan.
void ndlInstallPainters();
