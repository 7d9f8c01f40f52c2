// What the entity pens and strokes share beyond the window's own operations: the line-weight
// modes, a line weight as a pen width, the per-layer overrides of the viewport being painted and
// the vertex marks of the point buffer.
#pragma once

#include <cstddef>
#include <cstdint>

class CBaseWnd;
class WndCanvas;
class ZvDbFilling;
class ZvDbLayer;
class ZvDbLinetype;
struct CGeHatchFamily;
class ZvWindow;

// Line-weight modes (CAD_LW_*).
inline constexpr int32_t kWndLwThin = 0;
inline constexpr int32_t kWndLwReal = 1;
inline constexpr int32_t kWndLwPixel = 2;

// Line weights of entities and layers, millimetres x 1000 above 0.
inline constexpr int32_t kWndLwByLayer = -1;
inline constexpr int32_t kWndLwByBlock = -2;
inline constexpr int32_t kWndLwDefault = -3;

// The pen width in pixels of a line weight above 0: in real mode from the pixel size, in pixel
// mode from the line-weight scale. Held within 0..kWndPenWidthMax whatever the sizes (a size
// near 0, not finite or negative).
int32_t wndLineweightPixels(int32_t lineweight, int32_t mode, double pixelSize, double lwScale);

// The colour, fill colour, linetype (null: the layer's) and line weight a viewport gives the
// entities of one layer.
struct WndLayerOverride {
    uint32_t colour = 0;
    uint32_t fillColour = 0;
    ZvDbLinetype* linetype = nullptr;
    int32_t lineweight = kWndLwByLayer;
};

// The override of the layer in the viewport being painted, found by the layer's identifier; null
// outside viewports and for a layer the viewport keeps no override of.
const WndLayerOverride* wndLayerOverride(const ZvWindow& window, const ZvDbLayer* layer);

// The hatch lines of family 0 or 1 of a line filling: its spacing, angle (plus the entity's angle
// when the filling turns with the entity) and border gap. False for a family that is off.
bool wndFillFamily(const ZvDbFilling& filling, size_t index, double entityAngle, CGeHatchFamily& out);

// The vertex marks of the first count points of the point buffer.
void wndDrawVertexMarks(int32_t count, WndCanvas& canvas, CBaseWnd& window);
