// The records a drawing window keeps for its painter, tools and special features. Each starts
// with the fields the window itself sets and clears; the parts that use them grow them.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/base/yqpixel.h"
#include "engine/database/db_paper.h"
#include "engine/database/db_print.h"
#include "engine/geometry/ge_pointgrid.h"
#include "engine/geometry/ge_stl.h"
#include "engine/geometry/ge_values.h"
#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_entpen.h"
#include "engine/window/wnd_navigator.h"
#include "engine/window/wnd_platform.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ZvDbPntStyle;
class ZvDbViewport;

inline constexpr size_t kWndTextUnits = 64;
// A text of at most 63 UTF-16 units, zero-terminated.
using WndText = std::array<char16_t, kWndTextUnits>;

// A colour field that holds no colour yet.
inline constexpr YqColour kWndColourUnset = 0xAABBCCDD;

// The 40-byte bitmap header with 256 colour entries that describes the back buffer.
struct WndBitmapInfo {
    uint32_t headerSize = 40;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    int32_t xPelsPerMetre = 0;
    int32_t yPelsPerMetre = 0;
    uint32_t coloursUsed = 0;
    uint32_t coloursImportant = 0;
    std::array<uint32_t, 256> colours{};
};

// The brush of the host paint interface.
inline constexpr YqColour kWndHostBrushColourStart = 123456789;
struct WndHostBrush {
    YqColour colour = kWndHostBrushColourStart;
    int32_t kind = -1;
    int32_t transparency = 255;
};

// The window's print parameters: the paper sheet with its lower-left corner, and the page's print
// settings while a page is shown.
inline constexpr int32_t kWndPaperCodeStart = CAD_PAPER_A5;
struct WndPrintParams {
    ZvPaper paper;
    CGePoint paperOrigin;
    bool present = false;
    ZvPrintParams params;
};

struct WndBackgroundImage {
    WndNativeHandle bitmap = nullptr;
    std::array<char16_t, 256> fileName{};
};

// Zoom index 0..5 means times 4, 6, 8, 10, 12, 14; flag bit 0 draws the centre marker.
struct WndMagnifierWindow {
    bool shown = false;
    int32_t zoomIndex = 2;
    int32_t flags = 1;
    int32_t width = 200;
    int32_t height = 200;
};

struct WndLastPoint {
    CGePoint point;
    bool set = false;
};

// The marks of the distance and area measurements.
struct WndMeasureMarks {
    YqColour pointColour = 0x0000FF;
    YqColour lineColour = 0xFF0000;
    int32_t lineSize = 2;
    int32_t fontSize = -12;
    bool fillArea = true;
};

// The painter's entity pen cache: the pen of the last entity, made again only when colour, width
// or style differ, with a solid brush of its colour; the default pen and brush of the paint, the
// highlight brush of the highlight pass, and the colour ByBlock resolves to inside a reference.
inline constexpr int32_t kWndPenWidthUnset = 1000000;
inline constexpr int32_t kWndPenStyleUnset = 11;
struct WndPenState {
    YqColour colour = kWndColourUnset;
    int32_t width = 0;
    int32_t style = 0;
    std::shared_ptr<WndPen> current;
    std::shared_ptr<WndBrush> solidBrush;
    std::shared_ptr<WndPen> defaultPen;
    std::shared_ptr<WndBrush> defaultBrush;
    std::shared_ptr<WndBrush> highlightBrush;
    YqColour byBlockColour = kWndColourUnset;
    // The highlight pass paints in the entities' own colours (selection pen mode by entity).
    bool highlight = false;
};

// The painter's entity fill cache: the fill brush of the last entity (kind -1: none).
inline constexpr int32_t kWndFillKindNone = -1;
struct WndFillState {
    YqColour colour = kWndColourUnset;
    int32_t kind = 0;
    int32_t transparency = 0; // the alpha, 0..255
    std::shared_ptr<WndBrush> current;
    YqColour byBlockColour = kWndColourUnset;
};

// One paint lays down at most this many entities inside references and point styles' blocks (an
// entity drawn from its own segments, as a patterned hatch, counts each of them):
// past it the cells a reference has left are shown by its frame and a point style's block is
// left out (its symbol stays). A drawing of fewer paints in full.
inline constexpr int64_t kWndPaintBudget = 250000;

// What the painter keeps while it paints one entity, read by the pens, strokes, fills and the
// regen-buffer drawing.
struct WndPaintState {
    // The canvas of the paint in progress; null outside a paint.
    WndCanvas* canvas = nullptr;
    // The entity is painted as selected (its own flag, or that of the reference it lies in).
    bool selected = false;
    // A preview (grip drag, transformed selection) is drawn: solid pens, no fills of its own.
    bool preview = false;
    // The paper was drawn: the gaps of the dotted selection pen take the paper colour.
    bool paperDrawn = false;
    // Printing in black.
    bool printBlack = false;
    // The rotation of the entity, for line fillings relative to it.
    double entityAngle = 0.0;
    // The viewport clip region, selected back after translucent fills; none outside viewports.
    const WndRegion* vportClip = nullptr;
    // The viewport whose content is painted and the overrides of its layers by layer identifier;
    // none outside viewports.
    const ZvDbViewport* vport = nullptr;
    std::vector<std::pair<uint64_t, WndLayerOverride>> vportLayers;
    // Points drawn since the paint began.
    int64_t pointsDrawn = 0;
    // The selected state of the block reference being painted, which the entities inside take.
    bool refSelected = false;
    // How deep painters nest entities in entities (references, point styles) right now.
    int32_t nesting = 0;
    // The entities painted so far by the paint in progress (up to the budget), and how many paints
    // of the window are in progress; outside any paint each entity painted alone has a budget of
    // its own.
    int64_t painted = 0;
    int32_t paints = 0;
    // The window's budget of a paint: kWndPaintBudget, less where a test shows the bound.
    int64_t budget = kWndPaintBudget;
    // The point styles whose blocks are being painted: a point of such a style inside that block
    // draws its symbol only, so a style whose block holds its own points ends at once.
    std::vector<const ZvDbPntStyle*> styleBlocks;
    // The step the entity being painted regenerates at: the drawing size of one device pixel (a
    // few while the view pans); 0 outside an entity's paint.
    double step = 0.0;
};

// Moving, turning and scaling the selection with the keyboard.
inline constexpr double kWndKbMoveDistStart = 0.1;
inline constexpr double kWndKbMoveAngleStart = 0.017453292519943295; // one degree
inline constexpr double kWndKbMoveScaleStart = 1.1;
// The largest angle step (45 degrees) and scale factor the keyboard move takes.
inline constexpr double kWndKbMoveAngleMax = 0.7853981633974483;
inline constexpr double kWndKbMoveScaleMax = 2.0;
struct WndKbMove {
    bool enabled = true;
    double distance = kWndKbMoveDistStart;
    double angle = kWndKbMoveAngleStart;
    double scale = kWndKbMoveScaleStart;
    CGePoint base;
};
// The steps the keyboard move takes: a distance above 0, an angle above 0 up to 45 degrees, a
// scale factor above 1 up to 2.
inline bool wndKbMoveStepOk(double step)
{
    return step > 0.0 && step < std::numeric_limits<double>::infinity();
}
inline bool wndKbMoveAngleOk(double angle)
{
    return angle > 0.0 && angle <= kWndKbMoveAngleMax;
}
inline bool wndKbMoveScaleOk(double factor)
{
    return factor > 1.0 && factor <= kWndKbMoveScaleMax;
}

// The text shown over the view at a pixel position; alignment flags as GDI's text alignment.
struct WndHoverText {
    WndText text{};
    uint32_t align = 8;
    YqPixelPoint pos;
};

// Needle mode and the dragging of needle outlines.
struct WndNeedleDrag {
    bool mode = false;
    bool dragging = false;
    CYqList outlines;
    CGePoint reference;
    std::array<double, 2> values{};
    bool started = false;
};


// The progress window of a running terrain triangulation.
struct WndTinProgress {
    YqWindowHandle window = nullptr;
    YqWindowHandle button = nullptr;
    std::array<int32_t, 2> values{};
    bool cancel = false;
    WndText points{};
    WndText triangles{};
    WndText elapsed{};
    uint32_t startTick = 0;
    uint32_t pumpTick = 0;
};

// The path of the machine emulator and its tool-path model.
struct WndEmuPathItem {
    CGePoint point;
    int32_t kind = 0;
};
struct WndEmulatorPath {
    std::vector<WndEmuPathItem> items;
    std::array<int32_t, 2> values{};
};
struct WndToolPathModel {
    CYqList first;
    CYqList second;
    int32_t count = 0;
    bool pause = false;
};

// The STL commands' record: the model loaded (none until a load succeeds; the window lets it go
// when it shows another block) with the section segments of its last slice, and the folder of the
// last STL file chosen.
struct WndStlModel {
    std::unique_ptr<CGe3dModel> model;
    std::u16string folder;
    // A model with at least one triangle is loaded: the slice keys and the caption work on it.
    bool Loaded() const { return model && model->count > 0; }
};
inline constexpr std::u16string_view kWndSliceLayer = u">>SLICE3D<<";

// The travel-path overlay: the jump-lines switch, the jump lines (CItemLine) and path markers
// (CItemPoint: point, kind as tag, direction angle as parameter) of the last build, and the
// drawing's base point, from which the first jump starts and to which the last returns.
struct ZvTravelPaths {
    bool jumpLines = false;
    std::unique_ptr<CGePointGrid> grid;
    CYqList markers;
    CYqList jumps;
    bool base = false;
    CGePoint basePoint;

    // Empty lists, no grid, everything zero.
    void Init();
};

// A path marker of this kind is the start of an entity's contour, with its direction of travel.
inline constexpr int32_t kWndTravelContourStart = 2;

// The overlay's look, shared by every window (CAD_PROP_G_JL_EALEN to CAD_PROP_G_JL_DRAWENUM):
// sizes in pixels, colours, the numbers' font (an empty face: the default GUI font).
struct WndTravelLook {
    int32_t startArrowLength = 10;
    int32_t startArrowHalfWidth = 8;
    int32_t jumpArrowLength = 15;
    int32_t jumpArrowHalfWidth = 4;
    YqColour lineColour = 0x0080FF;
    std::u16string numberFont;
    int32_t numberSize = 15;
    YqColour numberColour = 0xFF8000;
    bool jumpArrows = true;
    bool jumpLines = true;
    bool dots = true;
    bool startArrows = true;
    bool numbers = true;
};
