// What the libraries above the window lend it: one table of hooks, all of one kind (an empty
// function until a library fills it at engine start), and one registry of the dialogs the window
// and the commands open, each found by its name and handed its record. An empty hook does nothing
// and each caller says what counts then; a dialog nobody registered answers as its caller says.
#pragma once

#include "engine/base/yqkeep.h"
#include "engine/base/yqpixel.h"
#include "engine/geometry/ge_values.h"
#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_platform.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

class CBaseWnd;
class CYqDib;
class ZvDbBlock;
class ProgressView;
class ZvDbDrawing;
class ZvDbEntity;
class ZvDbRPlan;
class ZvRPlanRec;
class ZvWindow;
struct CGeXform;
struct WndEmulatorPath;

using WndPaintLayer = std::function<void(ZvWindow& window, WndCanvas& canvas)>;

// The layers of a paint that other parts of the window and the special features lay down; a layer
// that nobody provides paints nothing.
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

struct WndHooks {
    // The property window linked to the window shows its values again, keeping its rows.
    std::function<void(ZvWindow& window)> refreshPropValues;
    // The property window shows what the window shows now; blockShown tells whether that is a block.
    std::function<void(ZvWindow& window, bool blockShown)> refreshPropWindow;
    // The layout tab strip is filled again from the drawing shown.
    std::function<void(ZvWindow& window)> rebuildLayoutTabs;
    // The open navigator renders the block shown and repaints.
    std::function<void(ZvWindow& window)> refreshNavigator;
    // The open navigator takes the visible rectangle as its frame and repaints without erasing,
    // unless it is rendering its overview.
    std::function<void(ZvWindow& window, const CGeRect& visible)> navigatorFollowView;
    // The camera's live picture: true when a picture was taken (its interval had passed).
    std::function<bool(ZvWindow& window)> cameraTick;
    // The connected camera's current picture and its refresh interval in milliseconds; none while
    // no camera is connected (camera frames then show the default picture).
    std::function<CYqDib*(int32_t& intervalMs)> cameraPicture;
    // The engine's cursors of kinds 1 to 6; none where there is none.
    std::function<WndNativeHandle(intptr_t kind)> engineCursor;
    // The machine emulator's path, which a linetype walk without a canvas feeds.
    std::function<void(WndEmulatorPath& path, const CGePoint& point)> emulatorPoint;
    std::function<void(WndEmulatorPath& path, const CGePoint& from, const CGePoint& to)> emulatorSegment;
    // Leaves the emulation (Esc in emulator mode).
    std::function<void(ZvWindow& window)> emulatorStop;
    // The needle-entity mode: the needle of the selection inside the pick box becomes the snap
    // point; a press on it toggles it (with Shift starts its drag) and a release drops it; each
    // answers whether it took the point or the click.
    std::function<bool(ZvWindow& window, const CGeRect& box, CGePoint& snapped)> needlePick;
    std::function<bool(ZvWindow& window, bool shift)> needlePress;
    std::function<bool(ZvWindow& window, const CGePoint& point)> needleRelease;
    // The needle-entity mode's cursor marks, in the cursor's colour: the circle around a needle
    // under the cursor and the outlines of a dragged needle.
    std::function<void(ZvWindow& window, WndCanvas& canvas, const CGePoint& point, const WndPixel& pixel,
                       YqColour colour)>
        needleCursor;
    // Whether the clipboard holds a drawing that can be pasted (the context menu's paste item).
    std::function<bool(ZvWindow& window)> clipboardPastable;
    // The needle features' deletion of the outer contours among the block's live polylines; how
    // many it deleted.
    std::function<int32_t(ZvDbBlock& block)> deleteOuterContours;
    // The platform view of the progress boxes the window opens; none gives a box without a window.
    std::function<std::unique_ptr<ProgressView>()> progressView;
    // A command of the terrain model by its one-shot identifier, CAD_CMD_TIN_BNDTRANG to
    // CAD_CMD_TIN_BNDSAVE (triangulate, delete the triangles or the points outside the boundary,
    // remove the boundary, save); true when it was done.
    std::function<bool(ZvWindow& window, int32_t command)> terrainCommand;
    // A key of the window, offered to the terrain model first: true when it took the key (every
    // key while its step triangulation runs).
    std::function<bool(ZvWindow& window, uint32_t key, bool shift, bool ctrl)> terrainKey;
    WndPaintLayers paint;
};

// The process's table. A test keeps it and puts it back (YqKeep).
WndHooks& wndHooks();
// Lays the grip painters (wnd_paint_grips.cpp) into the paint layers.
void wndInstallGripPainters(WndHooks& hooks);
// Lays the active viewports' frames and the coloured clip rectangles into the paint layers and
// registers the one-shot commands of viewports and clip rectangles (wnd_viewport_hooks.cpp).
void wndInstallViewportHooks(WndHooks& hooks);
// Fills the clipboard's hook and registers the one-shot commands cut and copy
// (wnd_clipboard_hooks.cpp).
void wndInstallClipboardHooks(WndHooks& hooks);
// Lays the layout tab strip's rebuild (wnd_tabs.cpp) into the table.
void wndInstallLayoutTabs(WndHooks& hooks);
// Lays the travel-path overlay (wnd_travel.cpp) into the paint layers.
void wndInstallTravelPaths(WndHooks& hooks);

// Every hook of the table by name (a paint layer as "paint.<layer>"), in the table's order, and
// whether it is filled.
std::vector<std::pair<std::string_view, bool>> wndHookStates(const WndHooks& hooks);

// The dialogs by name. A dialog takes the window it opens over and its record (what it shows,
// and what it gives back when confirmed); it answers kIdOk (1) when confirmed and otherwise what
// its own header says. The record's type is part of the registration: a dialog opened with a
// record of another type counts as not registered.
class WndDialogRegistry {
public:
    template <class Record, class Dialog>
    void Register(std::u16string_view name, Dialog dialog)
    {
        entries.insert_or_assign(std::u16string(name),
                                 Entry{std::type_index(typeid(Record)), [open = std::move(dialog)](CBaseWnd& window, void* record) {
                                           return static_cast<intptr_t>(open(window, *static_cast<Record*>(record)));
                                       }});
    }
    void Remove(std::u16string_view name);
    bool Has(std::u16string_view name) const;
    // The names registered, in order.
    std::vector<std::u16string> Names() const;
    // Every dialog registered now is stood in for by one that is told the dialog's name and the
    // window and answers for it, whatever its record (tests: one stand-in for every dialog).
    void StandInForAll(const std::function<intptr_t(std::u16string_view name, CBaseWnd& window)>& standIn);

    // The dialog's answer, or unregistered when no dialog of that name takes such a record. The
    // window is held busy while the dialog is open (WndBusyScope), and with it the drawing it
    // shows and the drawing the record names (its member drawing, where it has one), so no caller
    // can forget either: whatever else the record names must be looked up again after.
    template <class Record>
    intptr_t Open(std::u16string_view name, CBaseWnd& window, Record& record, intptr_t unregistered) const
    {
        const Entry* entry = Find(name, std::type_index(typeid(Record)));
        return entry ? OpenHeld(*entry, window, &record, DrawingOf(record)) : unregistered;
    }

private:
    struct Entry {
        std::type_index record;
        std::function<intptr_t(CBaseWnd& window, void* record)> open;
    };
    const Entry* Find(std::u16string_view name, std::type_index record) const;
    static intptr_t OpenHeld(const Entry& entry, CBaseWnd& window, void* record, ZvDbDrawing* named);
    template <class Record> static ZvDbDrawing* DrawingOf(const Record& record)
    {
        if constexpr (requires { { record.drawing } -> std::convertible_to<ZvDbDrawing*>; })
            return record.drawing;
        else
            return nullptr;
    }

    std::map<std::u16string, Entry, std::less<>> entries;
};

// The process's registry. A test keeps it and puts it back (YqKeep).
WndDialogRegistry& wndDialogs();

// The dialogs the window opens itself, with their records.

// The Value dialog at a client position of the window, titled, showing text; when confirmed the
// typed text (at most kWndTypedValueMax characters) is in text.
struct WndTypedValueRecord {
    int32_t x = 0;
    int32_t y = 0;
    std::u16string title;
    std::u16string text;
};
inline constexpr std::u16string_view kWndTypedValueDialog = u"dlgTypedValue";

// The one-value Input dialog that commands ask: its top-left corner at a client position, or
// centred over the window when both coordinates are negative; titled, with a prompt, showing
// text; when confirmed the typed text (at most maxLength characters) is in text.
struct WndInputValueRecord {
    int32_t x = -1;
    int32_t y = -1;
    std::u16string title;
    std::u16string prompt;
    std::u16string text;
    size_t maxLength = 0;
};
inline constexpr std::u16string_view kWndInputValueDialog = u"dlgInputValue";

// The magnifier parameters as the dialog edits them; the window takes them when confirmed.
struct WndMagnifierRecord {
    bool shown = false;
    int32_t width = 0;
    int32_t height = 0;
    int32_t zoomIndex = 0;
    // Bit 0: a cross marks the centre.
    int32_t flags = 0;
};
inline constexpr std::u16string_view kWndMagnifierDialog = u"dlgMagnifier";

// The arc's new radius (Set Arc Radius), in and out: when confirmed, the arc through the same ends
// with the new radius.
struct WndArcRadiusRecord {
    CGeArc arc;
};
inline constexpr std::u16string_view kWndArcRadiusDialog = u"dlgArcRadius";

// The Vertex Parameters of a road-plan vertex; when confirmed the changed values are applied.
struct WndRPlanVertexRecord {
    ZvDbRPlan* plan = nullptr;
    ZvRPlanRec* vertex = nullptr;
};
inline constexpr std::u16string_view kWndRPlanVertexDialog = u"dlgRPlanVertex";

// Keeps the table of hooks and the dialog registry for a scope and puts both back at its end.
class WndHooksScope {
public:
    WndHooksScope() = default;
    WndHooksScope(const WndHooksScope&) = delete;
    WndHooksScope& operator=(const WndHooksScope&) = delete;

private:
    YqKeep<WndHooks> hooks{wndHooks()};
    YqKeep<WndDialogRegistry> dialogs{wndDialogs()};
};
