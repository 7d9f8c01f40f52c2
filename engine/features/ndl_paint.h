// The needle machine on the window's canvas: an entity painted once per needle (moved, mirrored
// and with the overlap segments of a two-needle machine), the needle-entity mode's state icons and
// the markers of the block.
#pragma once

#include <cstddef>
#include <cstdint>

class WndCanvas;
class ZvDbEntity;
class ZvWindow;
struct CGeXform;

inline constexpr size_t kNdlPaintPointsMax = 16350;
inline constexpr uint32_t kNdlOverlapColour = 0x0000FF; // red
inline constexpr int32_t kNdlIconHalf = 4;
inline constexpr int32_t kNdlMarkerPointStyle = 35;
inline constexpr double kNdlMarkerPixels = 10.0;
inline constexpr int32_t kNdlMarkerTextOffset = 8;

// The window's regen buffer holds the entity's primitives; the needle records are those of the
// entity, or of the block reference that places it.
void ndlPaintEntity(ZvWindow& window, WndCanvas& canvas, ZvDbEntity& entity, const CGeXform* xform);
void ndlPaintStateIcons(ZvWindow& window, WndCanvas& canvas);
void ndlPaintMarkers(ZvWindow& window, WndCanvas& canvas);

// Lays the three into the window's paint layers, with the test whether a drawing has a plan.
void ndlInstallPainters();
