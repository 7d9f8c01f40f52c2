// The painters that entity types bring in place of the generic painting by regeneration, found by
// type code, and the layers of a paint that other parts of the window and the special features
// lay down (paper, grid, grips, overlays, needles); a layer that nobody provides paints nothing.
#pragma once

#include "engine/base/yqpixel.h"
#include "engine/window/wnd_canvas.h"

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

using WndPaintLayer = std::function<void(ZvWindow& window, WndCanvas& canvas)>;

struct WndPaintLayers {
    // Background: the paper (whether it was drawn), the grid lines, the rectangular-snap area and
    // the emulator scene.
    std::function<bool(ZvWindow& window, WndCanvas& canvas)> paper;
    WndPaintLayer gridLines;
    WndPaintLayer snapArea;
    WndPaintLayer emulatorScene;
    // Under and beside the block: the node grid, the Gerber layers and the terrain model.
    WndPaintLayer nodeGrid;
    WndPaintLayer gerber;
    WndPaintLayer terrain;
    // The unselected visible clip rectangles in the drawing's colour; the number of selected ones.
    std::function<int32_t(ZvWindow& window, WndCanvas& canvas)> clipRects;
    // The travel paths: emptied before every paint, built when jump lines are on, then painted.
    std::function<void(ZvWindow& window)> clearTravelPaths;
    std::function<void(ZvWindow& window)> buildTravelPaths;
    WndPaintLayer travelPaths;
    // Over the selection: grips, the vertex numbers of the one selected entity, needle numbers.
    WndPaintLayer grips;
    std::function<void(ZvWindow& window, WndCanvas& canvas, ZvDbEntity& entity)> vertexNumbers;
    WndPaintLayer needleNumbers;
    // The needle-plan overlay (it tests the drawing's switch itself), whether a drawing has a
    // needle plan, and the painter of an entity that carries needle data.
    WndPaintLayer needleOverlay;
    std::function<bool(const ZvDbDrawing& drawing)> hasNeedlePlan;
    std::function<void(ZvWindow& window, WndCanvas& canvas, ZvDbEntity& entity, const CGeXform* xform)> needleEntity;
    // A caption in the overlays' caption box, hanging below the pixel.
    std::function<void(ZvWindow& window, WndCanvas& canvas, std::u16string_view text, const WndPixel& at)> captionBox;
    // The slicing caption of the window: empty when it shows none.
    std::function<std::u16string(ZvWindow& window)> sliceCaption;
    // After the block: the host's grips, the active viewports' frames, grid dots, hover text.
    WndPaintLayer hostGrips;
    WndPaintLayer vportFrames;
    WndPaintLayer gridDots;
    WndPaintLayer hoverText;
};

// One paint lays down at most this many entities inside references and point styles' blocks:
// past it the cells a reference has left are shown by its frame and a point style's block is
// left out (its symbol stays). A drawing of fewer paints in full.
inline constexpr int64_t kWndPaintBudget = 250000;

// The type painters by type code.
using WndTypePainterTable = std::map<uint16_t, WndTypePainter>;

// What the painters share process-wide (wndState().painting).
struct WndPaintShared {
    WndPaintLayers layers;
    // The selected state of the block reference being painted, which the entities inside take.
    bool refSelected = false;
    // How deep painters nest entities in entities (references, point styles) right now.
    int32_t nesting = 0;
    // The entities painted so far by the paint in progress (kWndPaintBudget), and how many paints
    // are in progress; outside any paint each entity painted alone has a budget of its own.
    int64_t painted = 0;
    int32_t paints = 0;
    // The point styles whose blocks are being painted: a point of such a style inside that block
    // draws its symbol only, so a style whose block holds its own points ends at once.
    std::vector<const ZvDbPntStyle*> styleBlocks;
};

// Whether the paint in progress has used up kWndPaintBudget.
bool wndPaintBudgetSpent();

// Whether an entity inside a reference or a point style's block is painted: not deleted, and
// neither hidden nor on a layer that is off (viewports excepted) unless hidden ones are shown.
bool wndNestedEntityShown(const ZvDbEntity& entity, bool showHidden);
// Font values in pixels and tenths of a degree: truncated, and held where a device takes them
// (nothing that is not a number gives 0; escapements within one turn either way).
int32_t wndFontPixels(double value);
int32_t wndFontEscapement(double angle);

// A type joins the dispatch by its code; a later registration of the code replaces the earlier.
void wndRegisterTypePainter(uint16_t typeCode, WndTypePainter painter);
// The process's table. The engine's own painters join it once, before its first use, so a
// painter that a higher library or a test registers is never replaced by the built-in one (a
// test keeps the table and puts it back, YqKeep).
WndTypePainterTable& wndTypePainters();
// The painters of block references, points, rectangles, construction lines, pixel texts and
// window texts join the table (each from its own file).
void wndJoinEntityPainters();
void wndJoinBlockRefPainter();
void wndJoinPointPainter();
void wndJoinRectGridPainter();
void wndJoinXlinePainter();
void wndJoinPixelTextPainter();
void wndJoinTextWinPainter();

// Null while the type has no painter of its own.
const WndTypePainter* wndFindTypePainter(uint16_t typeCode);
