// ZvWindow: the engine's drawing window. It shows one block of a drawing at a time and keeps the
// view, snapping, grid, tracking, grip and painting state of that window; hosts hold it as a
// handle of kind DrawingWindow.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/database/db_aids.h"
#include "engine/database/db_event.h"
#include "engine/fonts/yqfont.h"
#include "engine/geometry/ge_regen.h"
#include "engine/runtime/api_handles.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_features.h"
#include "engine/window/wnd_ltpattern.h"
#include "engine/window/wnd_ltrange.h"
#include "engine/window/wnd_print.h"
#include "engine/window/wnd_records.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>
#include <string>
#include <string_view>

class CGeGrid;
class EmuRun;
class CItemPline;
class CPaintBrush;
class CPaintPen;
class ZvDbBlockRef;
class ZvDbPoint;
class ZvDbPolyline;
class ZvDbPtArray;
class ZvDbRPlan;
class ZvDbRect;
class ZvDbText;
class ZvDbTextWin;
class ZvDbXline;
class ZvDbEntity;
class ZvDbFilling;
class ZvDbLinetype;
class ZvActVport;
class ZvDbBlock;
class ZvDbDrawing;
class ZvDbShape;
class ZvDbViewport;
class ZvDbXref;
class CPlineSet;
class ZvGrip;
class ZvMarker;
class ZvPropWnd;
class WndMenu;
struct ZvPropDesc;

// The type filter of the property rows that stands for every selected entity, and the text of a
// value that differs between them.
inline constexpr int32_t kWndPropAllTypes = 0x7FFF;
inline constexpr std::u16string_view kWndPropVaries = u"#_VaRiEs_#";

// The rectangular snap of a window is the limits record of the drawing aids.
using ZvRectSnap = ZvLimits;

inline constexpr YqColour kWndBgColourStart = 0x646464;
inline constexpr double kWndLwScaleStart = 0.2;
inline constexpr int32_t kWndLwModeStart = 2;
inline constexpr double kWndEmuSpeedStart = 100.0;
inline constexpr uint32_t kWndHoverAlignStart = 8;
inline constexpr YqColour kWndNodeGridColourStart = 0xFFFFFF;
// The grip test makes the grips of at most this many entities hot.
inline constexpr size_t kWndGripEntitiesMax = 100;

// A transform of the selection's preview: kind 1 moves by a, 2 turns about a by value, 3 scales
// about a by value, 4 mirrors in the axis through a and b.
inline constexpr int32_t kWndSelMove = 1;
inline constexpr int32_t kWndSelRotate = 2;
inline constexpr int32_t kWndSelScale = 3;
inline constexpr int32_t kWndSelMirror = 4;
struct WndSelXform {
    int32_t kind = kWndSelMove;
    CGePoint a;
    CGePoint b;
    double value = 0.0;
};

// One item of an entity's own segment list: a segment, or a point only.
struct WndEntitySegment {
    CGePoint a;
    CGePoint b;
    bool pointOnly = false;
};

class ZvWindow : public CBaseWnd {
public:
    // A null module means the engine's own.
    ZvWindow(YqWindowHandle parent, WndNativeHandle moduleInstance, int32_t x, int32_t y, int32_t width, int32_t height,
             uint32_t styleFlags);
    ~ZvWindow() override;

    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::DrawingWindow;
    using HandleClass = ZvWindow;
    ApiHandle Handle() const { return handleReg.Acquire(this); }

    // The window operations of its utilities (wnd_window_util.cpp).
    void OnViewChanged() override;
    void OnTimer(uintptr_t id) override;
    void OnRulerCorner() override;
    // A one-shot command: its registered action (none: nothing is done), then the host hears of
    // it (CAD_EVENT_CMD1 with the identifier and the parameter) whatever the action answered.
    bool ExeBuiltinCmd(int32_t id, int32_t param) override;
    // The hooks the run loop calls around every command (wnd_oneshot.cpp). In emulator mode only
    // the zooms and pans (401 to 410) and the zoom window (421) may run. After a command: the
    // one-shot snap mode and the tracking line cleared, the context menu's viewport forgotten,
    // the property window refreshed, and for the magnifier's identifiers the host told
    // (CAD_EVENT_MAGNIFIER).
    bool CanExecute(int32_t id) override;
    void OnCommandEnded(int32_t id) override;
    // The one-shots on the drawing (wnd_oneshot_drawing.cpp), each nothing without a block shown
    // and each giving the focus back to the view. Duplicate vertices of the selected polylines
    // (false for an empty selection, with the message); the first straight polyline of the
    // selection thinned with the deviation asked for (true when it was); the drawing's marker
    // switches; the current marker deleted after a question; the selected points given an empty
    // place-name list, keeping another kind of extended data (the number given one); every hidden
    // entity of the drawing shown (true when one was); the selected curves made one shape; the one
    // selected image reference resized; a polyline's vertices from a points file picked by the
    // user (false when cancelled, with nothing shown, or when the file gave fewer than two points).
    bool DeleteDuplicateVertices();
    bool CoarsePolyline();
    bool ToggleMarkersVisible();
    bool ToggleMarkersEdit();
    bool DeleteCurrentMarker();
    int32_t ClearPointBlockData();
    bool UnhideAll();
    bool MakeShape();
    bool ImageResolution();
    bool LoadPolylinePoints(ZvDbPolyline& polyline);
    // The STL model and its slices (wnd_stl.cpp), each nothing (false) without a block shown.
    // STL: a file picked and read into a fresh model, which takes the loaded one's place only
    // when the whole file was read; the slice layer made current and emptied, the corner marks,
    // the zoom and the report. SLICE: a height asked until it lies strictly inside the model,
    // then sliced there. SliceAt replaces the block's entities on the slice layer by the corner
    // marks and the section lines at z (true when a line was made); StepSlice slices at the height
    // moved by step (mode 1 up, 3 to the top, 2 to the bottom, any other down; a step not above 0
    // is a hundredth of the model's height), kept a hundredth of the step inside the model.
    bool LoadStlModel();
    bool AskSliceZ();
    bool SliceAt(double z);
    bool StepSlice(int32_t mode, double step);
    void AddModelCornerMarks();
    void ZoomToModel();
    // The caption over a slice: empty without a loaded model, the slice layer or a section.
    std::u16string SliceCaption() const;
    // The block's entities joined, then its outer contours deleted (through the features' hook;
    // none without it), and their number reported; the number.
    int32_t DeleteOuterContours();
    // The block's entities joined twice, finer first, and their marks cleared.
    bool JoinAllEntities();
    // The grip and vertex menu's commands 32101 to 32199 (wnd_menu_commands.cpp): the clicked
    // entity edited in place or a command started; always false.
    bool RunMenuCommand(int32_t id);
    // The context menu (wnd_menu_context.cpp, wnd_menu_items.cpp): built for the point, the first
    // case that matches deciding; true when items were added. The builders append their items;
    // the grip and vertex builders add nothing and answer false when the point lies on none of
    // their grips, and leave what they hit in the drawing's menu targets.
    bool BuildContextMenu(const CGePoint& point, WndMenu& menu, YqWindowHandle window);
    bool MenuLineGrips(const CGePoint& point, WndMenu& menu, ZvDbEntity& line);
    bool MenuArcGrips(const CGePoint& point, WndMenu& menu, ZvDbEntity& arc);
    // The point of one selected point, or any grip of a selection of points.
    bool MenuPointGrip(const CGePoint& point, WndMenu& menu);
    bool MenuPlineVertex(const CGePoint& point, WndMenu& menu, ZvDbPolyline& pline);
    bool MenuRPlanVertex(const CGePoint& point, WndMenu& menu, ZvDbRPlan& plan);
    void MenuTin(WndMenu& menu);
    void MenuSelection(WndMenu& menu);
    void MenuClipRects(WndMenu& menu);
    void MenuMagnifier(WndMenu& menu);
    void MenuMarker(WndMenu& menu);
    void MenuNeedles(WndMenu& menu);
    // The first five recent commands by their prompt texts; how many were added.
    int32_t MenuRecentCommands(WndMenu& menu);
    // Half the side of the square about a grip that a click hits (bounds included): the pick box
    // in drawing units.
    double GripAperture() const;
    // The menu's choice as a command message: the menu commands first, else the command loop.
    void RunMenuChoice(int32_t id);
    // Slot 4: 32101 to 32199 go to RunMenuCommand, 32201 runs COLOR; false for any other.
    bool OnMenuCommand(int32_t id, int32_t code) override;
    // Slot 23, Shift + right button: the object-snap popup at the client pixel; true.
    bool OsnapMenu(int32_t x, int32_t y) override;
    // The context menu's value boxes and file pickers (wnd_menu_boxes.cpp), through the answer
    // seam; false when cancelled or the value is refused, the old value kept.
    bool InputFilletRadius(double& value, YqWindowHandle window, bool fillet, double maximum);
    bool InputBulge(YqWindowHandle window);
    bool InputCoarseDelta(YqWindowHandle window);
    bool OpenEcwImage(YqWindowHandle window);
    bool OpenPointsArray(ZvDbPtArray* array, YqWindowHandle window);
    void ShowVersionBox();
    void SetClipRectsEdit(bool on);
    // Clip-rectangle edit mode, and whether the clip rectangles show outside it.
    bool ClipRectsEdit() const { return clipEditMode; }
    bool ClipRectsVisible() const { return clipRectsVisible; }
    void SetClipRectsVisible(bool on) { clipRectsVisible = on; }

    // Rulers and frames (wnd_frames.cpp). The left and the top ruler, each painted into a bitmap of
    // its own and copied to its frame window at once.
    void PaintRulerV();
    void PaintRulerH();
    // Shows or hides the rulers: the window laid out again, the property window and the host told
    // (CAD_EVENT_WNDPROP); nothing when the state does not change.
    void SetRulers(bool on);
    // The host's notices of the magnifier (CAD_EVENT_MAGNIFIER), the ortho switch
    // (CAD_EVENT_ORTHO) and the navigator (CAD_EVENT_NAVIGATOR, wnd_navigator.cpp).
    void FireMagnifierEvent();
    void FireOrthoEvent();
    void FireNavigatorEvent();
    // The navigator window: opened when there is none (true when one is open afterwards), or asked
    // to close; the host hears of it either way.
    bool OpenNavigator();
    void CloseNavigator();

    // Viewports and external references (wnd_viewport.cpp, wnd_viewport_switch.cpp). A viewport's
    // content is model space through its view, clipped to its paper rectangle and shown by its own
    // layers; frame only paints just its outline (the highlight pass). Both painters nest entities:
    // past the nesting bound of block references they paint nothing more.
    void PaintViewport(WndCanvas& canvas, ZvDbViewport& viewport, bool frameOnly, const CGeXform* xform);
    void PaintXref(WndCanvas& canvas, ZvDbXref& reference, int32_t mode, const CGeXform* xform);
    // PAGEVPORT at the cursor: a layout's viewport entered in model space, or an active frame's
    // layout shown again. False when nothing lies under the cursor.
    bool ToggleViewportSpace();
    // The same at a drawing point other than the cursor's.
    bool ToggleViewportSpace(const CGePoint& at);
    // VP_ACT (activate) and VP_DEACT at the cursor, in a paper layout only.
    bool ViewportActivateAt(bool activate);
    bool HasActiveViewports() const;
    // The frames and handles of model space's active viewports, while model space is shown.
    void PaintActiveViewportFrames(WndCanvas& canvas);
    // The taken handle's drag to the cursor, in the pen the cursor painter selected.
    void DrawActiveViewportDrag(const WndPixel& cursor, WndCanvas& canvas);
    // Enters the viewport from its layout: model space shown, its selection cleared, the viewport
    // made active there and zoomed to its model extents enlarged 1.5 times.
    bool EnterViewport(ZvDbViewport& viewport);

    // Clip rectangles (wnd_cliprects.cpp): the unselected visible ones in the drawing's colour
    // (the number of selected ones), deleting the selected ones after a question, and their
    // polylines on the clipboard.
    int32_t ColourClipRects(WndCanvas& canvas);
    bool DeleteClipRects();
    bool CopyClipRectPlines();
    // The polylines on the clipboard as "CF_ZVPLINES"; false for an empty list or when the
    // clipboard could not be written.
    bool CopyPlines(const CPlineSet& plines);

    // The drawing clipboard (wnd_clipboard_ops.cpp). The selection of the current block goes to
    // the clipboard as a whole drawing stream ("CF_ZORVIK3") in which it and its block are
    // marked; a cut erases it only once the clipboard holds it. False without a selection, when
    // the clipboard is held elsewhere (nothing changes) or was not written (a message; the
    // selection cleared, nothing erased).
    bool CopySelection(bool cut);
    // Whether either private format is on the clipboard; a bitmap found there instead is saved
    // as the next numbered image file once per clipboard content (WndClipImages).
    bool CanPaste();
    // Pastes into the current block (model space in clip-rectangle edit mode); the pasted
    // entities become the selection and, with a point, are moved so that the lower-left corner
    // of their extents lies on it.
    bool Paste(const CGePoint* point);

    // Printing (wnd_print.cpp): the current block on the printer's page, every copy a document of
    // its own; true when every copy was printed. The raster page is the print area painted white
    // at the printer's resolution.
    bool PrintPage(WndPrinter& printer, const ZvPrintParams& params);
    bool RenderPrintRaster(const CGeRect& area, double scale, int32_t dpiX, int32_t dpiY, CYqDib& out);
    // Rasterising (wnd_raster.cpp): the rectangle at size drawing units a pixel into a 24-bit
    // bitmap, or an image file (mono: one bit a pixel, set where anything but black was painted);
    // the visible rectangle grown to the aspect of width : height into a bitmap-file image (its
    // size; 0 and nothing when nothing was rendered), and the same keeping the block's stored view.
    // The view, highlighting, flags and raster mode are those of before on every path.
    bool RasterizeRect(const CGeRect& rect, CYqDib& out, bool printingFlag, double size);
    bool RasterizeToFile(const CGeRect& rect, std::u16string_view fileName, bool mono, bool printingFlag,
                         double size);
    uint32_t RasterizeMem(int32_t height, int32_t width, std::vector<uint8_t>& out, int32_t resizeMode);
    uint32_t RenderBmpMem(int32_t width, int32_t height, std::vector<uint8_t>& out, int32_t resizeMode);

    // Typed input of the commands (wnd_input.cpp): a point from a text, relative to the last
    // point, polar, or a bare distance towards the cursor (an angle in angle mode).
    bool ParseInputPoint(std::u16string_view text, CGePoint& out, bool numberNotAllowed, bool angleMode) const;

    // The current block, layouts and extents.
    // The block shown; null for none.
    ZvDbBlock* Block() const { return block; }
    ZvDbDrawing* ShownDrawing() const override;
    // The block shown and the view stored in it, kept by a paint that lends the window's view, and
    // stored in that block again when put back while the block is still shown.
    struct KeptBlockView {
        ZvDbBlock* block = nullptr;
        CGeRect view;
    };
    KeptBlockView KeepBlockView() const;
    void PutBlockView(const KeptBlockView& kept);
    // Null shows no block. Refused (false) in clip-rectangle edit mode and in emulator mode.
    // Showing model space, a layout or no block ends in-place editing: the block to go back to is
    // forgotten.
    bool SetBlock(ZvDbBlock* newBlock, bool rebuildTabs);
    // Takes colours, drawing aids, limits and print parameters from the block (the current one
    // when null).
    void UpdateFromBlock(ZvDbBlock* from);
    void SetExtents(const CGeRect& rect, bool notify);
    void RecalcExtents();
    ZvDbDrawing* GetDrawing() const;
    // True while an ordinary block is shown.
    bool IsBlockShown() const;
    // In-place editing: the block shown before the first block edited (null while none is edited)
    // and the edited block's base point when its editing began.
    ZvDbBlock* PrevBlock() const { return prevBlock; }
    const CGePoint& EditBase() const { return editBase; }
    // Whether the block is shown, or is the one in-place editing goes back to.
    bool HoldsBlock(const ZvDbBlock& held) const { return block == &held || prevBlock == &held; }
    bool EditBlockInPlace(ZvDbBlock* edited);
    bool EditShapeInPlace(ZvDbShape* shape);
    bool CloseBlockEditor();
    bool NextLayout();
    bool PrevLayout();
    bool ShowModel();
    bool ZoomSelection();
    // The layout tab strip (wnd_tabs.cpp); each false without a strip. Add refuses an identifier
    // a tab has already; Select makes the tab current without asking the window; Rebuild fills
    // the strip with the drawing's live model space and layouts in table order (empty while an
    // ordinary block is shown) and false without a block.
    bool TabAdd(std::u16string_view caption, std::u16string_view tooltip, void* userData, uint32_t idLow,
                uint32_t idHigh);
    bool TabSelect(uint32_t idLow, uint32_t idHigh);
    bool TabClear();
    bool RebuildLayoutTabs();
    // A tab was chosen: with a block shown, the drawing's block of the tab's identifier is shown
    // (true when the window switched); with none, the host hears of it (CAD_EVENT_WNDTAB) and
    // decides. Nothing in emulator mode.
    bool OnOpenBlock(const CYqBaseTab* tab) override;
    // The layouts command (CAD_CMD_LAYOUT) for the strip's context menu.
    void ExeLayoutCmd() override;

    // The property window's questions (wnd_props.cpp, wnd_props_rows.cpp). A type filter of 0
    // asks for the drawing rows, kWndPropAllTypes for every selected entity, any other value for
    // the selected entities of that type code. Link makes the window the owner of the property
    // window of the handle (0 unlinks) and refreshes it.
    void LinkPropWindow(ApiHandle linked);
    // The linked property window, looked up by its handle each time: null once it is gone.
    ZvPropWnd* LinkedPropWindow() const;
    // The drawing rows while a block is shown: 37 for a shape's block, 39 for another ordinary
    // block, 43 for model space and layouts, 46 with a needle plan.
    int32_t PropRowCount() const;
    bool PropRowDefine(ZvPropDesc& desc, int32_t typeFilter, int32_t row) const;
    // Over several entities a text that differs (letter case counts) becomes kWndPropVaries.
    bool PropRowGetText(int32_t propId, int32_t typeFilter, std::u16string& out) const;
    // One undo group. With a filter true only when a selected entity changed; without, true when
    // the identifier is a drawing row's.
    bool PropRowSetText(std::u16string_view text, int32_t typeFilter, int32_t propId);

    // Selection by the left button with no command running (wnd_select.cpp): the top-most entity
    // under the pick box (true when one was hit), or what a window or crossing box takes.
    bool PickSelect(const CGeRect& box, bool shift, bool ctrl) override;
    void BoxSelect(const CGeRect& box, bool crossing, bool shift, bool ctrl) override;

    // Cursor snapping (wnd_snap.cpp, wnd_snap_osnap.cpp): the sources in their fixed order; the
    // click flag is set for a left-button press.
    bool SnapPoint(const CGePoint& point, CGePoint& snapped, bool click) override;
    // Object snap around the point with the aperture (drawing units); inside tells whether the
    // found point lies within the aperture of the point.
    bool FindOsnap(CGePoint& point, int32_t& kind, bool& inside, double aperture);
    // In: whether object snap on the tracking ray is asked for; out: whether the point came
    // from it.
    bool PolarTrack(CGePoint& point, bool& onObject, double tolerance);
    bool SnapToGrid(CGePoint& point) const;
    bool SnapToRect(CGePoint& point) const;
    bool SnapToPlacePoints(const CGeRect& box, CGePoint& out) const;
    bool SnapToGrips(const CGeRect& box, CGePoint& out) const;
    bool TrackAlign(bool initial, bool& horizontal, bool& vertical) override;
    // The positions of the current block's live point entities whose place names hold the
    // block's name, after emptying the drawing's list; ClearPlacePoints empties it.
    void CollectPlacePoints(const ZvDbBlock& placed);
    void ClearPlacePoints();
    // The cursor overlay of snapping (wnd_snap_cursor.cpp).
    bool DrawCursor(WndCanvas& canvas, YqColour colour, const CGePoint& point, const WndPixel& pixel,
                    CBaseCmd* command, bool full) override;
    // The keyboard move of the selection (wnd_kbmove.cpp): true for the eight move keys.
    bool KbMoveSelection(uint32_t key, bool shift, bool ctrl);
    // Each false, changing nothing, outside its range: step above 0, angle in (0, pi/4],
    // factor in (1, 2].
    bool SetKbMoveStep(double step);
    bool SetKbMoveAngle(double angle);
    bool SetKbMoveScale(double factor);

    // Previews of the commands' rubber bands (wnd_selpreview.cpp): the selection painted
    // transformed, every entity put back as it was, nothing reported; an entity painted even when
    // hidden (the commands' private preview entities are).
    void DrawSelTransformed(WndCanvas& canvas, const WndSelXform& xform);
    void PaintSelTransformed(WndCanvas& canvas, const WndSelXform& xform);
    void DrawTempEntity(ZvDbEntity& entity, WndCanvas& canvas);

    // Grips (wnd_grip.cpp): the grip test of a click, the drag's preview and its apply; with no
    // block shown they act on the host's grips and tell the host through its grip events.
    bool GripHitTest(const CGeRect& box, bool shift, bool ctrl) override;
    void GripApply(const CGePoint& point, bool shift, bool ctrl) override;
    void GripDrawDrag(WndCanvas& canvas, YqColour colour, const CGePoint& point, bool shift, bool ctrl) override;
    // The selection's grips whose handles lie strictly inside the rectangle become hot, one per
    // entity and at most kWndGripEntitiesMax entities; the first is the drag grip.
    bool MarkGripsInRect(const CGeRect& rect);
    // The host's grips (wnd_grip_host.cpp). Add refuses kinds above 6; Set finds the first grip of
    // the owner and index (false when there is none). A walk over the host grips that fires
    // events stops when a handler cleared them (hostGripEpoch changed).
    bool HostGripAdd(ApiHandle owner, int32_t index, int32_t kind, const CGePoint& point, double angle,
                      const CGePoint& base);
    void HostGripClear();
    bool HostGripSet(ApiHandle owner, int32_t index, const CGePoint& point, double angle, const CGePoint& base);
    // The typed value for the hot grip (Tab): true when the key was used.
    bool GripTypedValue();
    // Grip painting (wnd_paint_grips.cpp).
    void PaintGrips(WndCanvas& canvas);
    void PaintHostGrips(WndCanvas& canvas);
    void PaintLineEndNumbers(WndCanvas& canvas, const ZvDbEntity& line);
    void PaintPlineVertexNumbers(WndCanvas& canvas, const ZvDbEntity& pline);
    // A road plan's vertices numbered, its current vertex in an unfilled square.
    void PaintRPlanVertexNumbers(WndCanvas& canvas, const ZvDbEntity& plan);
    void PaintFaceCornerNumbers(WndCanvas& canvas, const ZvDbEntity& face);
    void PaintGripDrag(WndCanvas& canvas, const CGePoint& point, YqColour colour, bool shift, bool ctrl);

    // The mouse slots (wnd_mouse.cpp): each tells the host through its event; true when the
    // host's handler set a return code.
    bool OnMouseMove(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    bool OnLButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    bool OnLButtonUp(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    bool OnLButtonDblClk(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    bool OnRButtonUp(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;

    // Overlays (wnd_overlay_cursor.cpp, wnd_overlay_grid.cpp, wnd_overlay_hover.cpp): the cursor
    // overlay over a copy of the picture at every mouse move, key flags as Windows gives them; the
    // layers under and over the drawing; the hover text (null or empty clears it).
    void PaintCursor(WndCanvas& canvas, YqColour colour, uint32_t keyFlags, int32_t x, int32_t y);
    void PaintCrosshair(WndCanvas& canvas);
    void PaintCoords(WndCanvas& canvas);
    bool PaintPaper(WndCanvas& canvas);
    void PaintGridLines(WndCanvas& canvas);
    void PaintGridDots(WndCanvas& canvas);
    void PaintSnapRect(WndCanvas& canvas);
    // Mode 0 the grid's base nodes, any other its moved ones.
    void PaintNodeGrid(WndCanvas& canvas, const CGeGrid& grid, int32_t mode, YqColour line, YqColour node);
    // The terrain model: triangles, contours, points, and the boundary or the run under way
    // (wnd_paint_tin.cpp).
    void PaintTin(WndTerrainModel& model, WndCanvas& canvas);
    void SetHoverText(const char16_t* text, int32_t x, int32_t y, int32_t align);
    void PaintHoverText(WndCanvas& canvas);

    // Keys (wnd_keys.cpp): the window's own handling before the base window's, in a fixed order
    // ending with the shortcut table; true when the key was used.
    bool OnKeyDown(uint32_t key, uint32_t keyFlags, bool shift, bool ctrl) override;
    void OnEscape(bool esc) override;
    // True when the switch changed; the host hears of it.
    bool SetOrtho(bool on);
    bool Ortho() const { return ortho; }

    // The drawing aids in force (object snap, polar tracking, grid, rectangular snap): the
    // drawing's records while a block is shown, else the window's own. Their setters check and
    // report each change.
    ZvOsnap& Osnap() { return *activeOsnap; }
    const ZvOsnap& Osnap() const { return *activeOsnap; }
    ZvPtrack& Ptrack() { return *activePtrack; }
    const ZvPtrack& Ptrack() const { return *activePtrack; }
    ZvGrid& Grid() { return *activeGrid; }
    const ZvGrid& Grid() const { return *activeGrid; }
    ZvRectSnap& RectSnap() { return *activeRectSnap; }
    const ZvRectSnap& RectSnap() const { return *activeRectSnap; }
    // The window's own records, kept while a block is shown.
    const ZvOsnap& OwnOsnap() const { return ownOsnap; }
    const ZvPtrack& OwnPtrack() const { return ownPtrack; }
    const ZvGrid& OwnGrid() const { return ownGrid; }
    const ZvRectSnap& OwnRectSnap() const { return ownRectSnap; }
    // Points the active drawing-aid records at the window's own.
    void UseOwnAids();

    // The block is being destroyed: a window showing it then shows no block, one remembering it
    // for in-place editing forgets it. Raises no event.
    void ForgetBlock(const ZvDbBlock& gone);

    // The linetype range as text; an accepted text also becomes the default of later windows.
    std::u16string LtRangeText() const { return wndLtRangeText(ltRange); }
    bool SetLtRangeText(std::u16string_view text);

    // The host paint interface (wnd_hostpaint.cpp): pens and brushes live for one paint, in the
    // window's lists; outside a paint nothing is made (null).
    CPaintPen* PenCreate(int64_t id, YqColour colour, double width, int32_t style);
    bool PenSelect(const CPaintPen* pen);
    bool PenSelectId(int64_t id);
    CPaintBrush* BrushCreate(YqColour colour, int32_t kind, int32_t alpha, int64_t id);
    bool BrushSelect(const CPaintBrush* brush);
    bool BrushSelectId(int64_t id);
    // 0..2; false, keeping the old value, for any other.
    bool SetLwMode(int32_t mode);
    // Above 0; false, keeping the old value, for any other.
    bool SetLwScale(double scale);
    int32_t LwMode() const { return lwMode; }
    double LwScale() const { return lwScale; }

    // Linetypes (wnd_ltpattern_prepare.cpp): flag 1 prepares a pattern for every linetype of the
    // drawing and points each linetype at its own, flag 0 lets them go.
    void PrepareLinetypes(ZvDbDrawing* drawing, int32_t flag);

    // Entity pens, brushes, strokes and fills (wnd_entpen.cpp, wnd_strokes.cpp).
    void SelectEntityPen(WndCanvas& canvas, const ZvDbEntity& entity);
    void SelectTinyEntityPen(const ZvDbEntity& entity, WndCanvas& canvas);
    void SelectEntityBrush(const ZvDbEntity& entity, WndCanvas& canvas);
    void ResetPenCache();
    void ResetFillCache();
    // mode 0: normal painting; any other: outlines only (highlight pass, previews).
    void StrokeItems(const CYqList& items, WndCanvas& canvas, ZvDbLinetype* linetype, int32_t mode, bool selected);
    void FillItems(WndCanvas& canvas, const CYqList& items, int32_t mode);
    // The item and every item after it as one path filled with a solid brush of the pen's colour.
    void FillTaggedItems(WndCanvas& canvas, const CItemPline* first, bool vertexMarks);
    void DrawLinePatternFill(WndCanvas& canvas, const CYqList& items, const ZvDbFilling& filling);

    // The regen buffer (wnd_regendraw.cpp). The linetype, when given, is the entity's, with its
    // prepared pattern and the entity's linetype scale.
    void DrawRegenBuffer(WndCanvas& canvas, ZvDbLinetype* linetype);
    void DrawRegenOutlines(WndCanvas& canvas, ZvDbLinetype* linetype);
    void DrawRegenFills(WndCanvas& canvas);
    void DrawRegenPattern(std::span<const CGePoint> points, WndCanvas& canvas, ZvDbLinetype& linetype, bool closed,
                          double scale);
    void DrawRegenVertices(WndCanvas& canvas);
    void DrawRegenHatchLines(WndCanvas& canvas, const ZvDbFilling& filling);
    void DrawEntitySegments(std::span<const WndEntitySegment> segments, WndCanvas& canvas, const CGeXform* xform);

private:
    // The rectangle painted off screen into a bitmap section of that size, on the background.
    bool RenderSection(const CGeRect& rect, int32_t width, int32_t height, int32_t ppmX, int32_t ppmY,
                       YqColour background, bool printingFlag, CYqDib& out);

    mutable ApiHandleReg handleReg;

public:
    // 1: the pen and brush lists of the host paint interface.
    CYqList pens;
    CYqList brushes;

private:
    // Tests arrange here what no operation lets through.
    friend struct ZvWindowTestAccess;
    // 2: lineweight display; mode 0..2.
    double lwScale = kWndLwScaleStart;
    int32_t lwMode = kWndLwModeStart;
    // 3: clip rectangles.
    bool clipEditMode = false;
    bool clipRectsVisible = true;

public:
    // 4: the painter's current pen and fill, and what it keeps while it paints.
    WndPenState pen;
    WndFillState fill;
    WndPaintState paint;
    // 5: regeneration buffer and paint flags.
    CRegenBuffer regen;
    uint32_t paintFlags = 0;
    // 6: grips.
    CYqList grips;
    int32_t gripCount = 0;
    ZvGrip* hotGrip = nullptr;
    CGePoint hotGripPoint;
    // Counts the clears of the host grips, so that a walk firing events notices one.
    uint32_t hostGripEpoch = 0;

private:
    // 7: the window's own drawing aids, used while no block is shown.
    ZvGrid ownGrid;
    ZvOsnap ownOsnap;
    ZvPtrack ownPtrack;
    ZvRectSnap ownRectSnap;

public:
    // 8: the last snap point and its kind (a kOsnap* mode, 0 for none), and the pixel and kind
    // the cursor overlay drew last.
    CGePoint lastSnap;
    int32_t lastSnapKind = 0;
    WndPixel drawnSnapPixel;
    int32_t drawnSnapKind = 0;
    // 9: keyboard move.
    WndKbMove kbMove;
    // 10: the font the host paint interface selected (only while painting) and the own font.
    CYqFont* paintFont = nullptr;
    CYqFont ownFont{0};

private:
    // 11: the current block, the block shown before in-place editing and the edited block's base
    // point when editing began.
    ZvDbBlock* block = nullptr;
    ZvDbBlock* prevBlock = nullptr;
    CGePoint editBase;
    // Tests arrange here what no operation lets through.
    // The table of the drawing rows of the property window (wnd_props_rows.cpp).
    friend struct WndPropRows;
    friend struct ZvWindowTestAccess;

public:
    // 12: the property-window link, by its handle: the property window may go first.
    ApiHandle propWnd = 0;
    // 13: the prepared linetype patterns of the painting in progress and the current marker.
    std::vector<ZvLtPattern> ltPatterns;
    ZvMarker* curMarker = nullptr;
    // 14: hover text.
    WndHoverText hover;
    // 15: needle mode and needle drag.
    WndNeedleDrag needle;
    // 16: the navigator, while it is open.
    std::unique_ptr<ZvNavigator> navigator;
    // 17: tick count of the last paint.
    uint32_t lastPaintTick = 0;
    // 18: the active viewport whose handle is dragged, and the one under the context menu.
    ZvActVport* takenVport = nullptr;
    ZvActVport* menuVport = nullptr;
    // 19: linetype visibility range.
    WndLtRange ltRange;
    // 20: the process-wide terrain model.
    WndTerrainModel* terrain = nullptr;
    // 21: terrain triangulation progress.
    WndTinProgress tinProgress;
    // 22: the Gerber viewer.
    std::unique_ptr<WndGerberViewer> gerber;

private:
    // 23: the active drawing-aid records: the drawing's while a block is shown, else the own.
    ZvPtrack* activePtrack = nullptr;
    ZvOsnap* activeOsnap = nullptr;
    ZvGrid* activeGrid = nullptr;
    ZvRectSnap* activeRectSnap = nullptr;
    // 24: the ortho mode, then the other switches and the emulator run state (1 while an
    // emulation runs).
    bool ortho = false;

public:
    bool showHidden = false;
    bool basePtMarker = true;
    bool stdBlockFrame = true;
    bool drawPaper = true;
    bool cmdEnt1 = false;
    bool tinInExtents = false;
    int32_t emuRunState = 0;
    // 25: emulator speed factor.
    double emuSpeed = kWndEmuSpeedStart;
    // 26: emulator path and tool-path model.
    WndEmulatorPath emuPath;
    // The running emulation's heads, kept by the emulator (engine/features); none while it is off.
    std::shared_ptr<EmuRun> emuRun;
    WndToolPathModel toolPath;
    // 27: the STL model and the slice layer's name.
    WndStlModel stl;
    std::u16string_view sliceLayer;
    // 28: travel-path overlay.
    ZvTravelPaths travel;
    // 29: the ORDERSEQ sequence mode and the node grid attached by the host (display mode above 0
    // when shown).
    bool seqMode = false;
    CGeGrid* nodeGrid = nullptr;
    int32_t nodeGridMode = 0;
    YqColour nodeGridLine = 0;
    YqColour nodeGridNode = kWndNodeGridColourStart;
    // 30: start of an arc continuation: the direction and end point of the figure drawn last
    // (lines, construction lines, arcs, polylines and splines write them).
    double arcStartAngle = 0.0;
    CGePoint arcStartPoint;

private:
    // The window's commands join the command list here once the command registry exists.
    void RegisterWindowCommands();

public:
    // Painting a drawing (wnd_paintdrawing.cpp, wnd_paintblock.cpp, wnd_paintentities.cpp,
    // wnd_paintentity.cpp). Mode kWndPaintModeWindow paints the window, kWndPaintModeMagnifier
    // the magnifier's copy.
    void PaintDrawing(WndCanvas& canvas, int32_t mode) override;
    void PaintBlock(WndCanvas& canvas);
    void DrawEditFrame(WndCanvas& canvas);
    void DrawBaseMarker(WndCanvas& canvas);
    void DrawClipRectsCaption(WndCanvas& canvas);
    // The travel-path overlay (wnd_travel.cpp): emptied before every paint, rebuilt from the
    // block's order while jump lines are on, painted over the entities.
    void ClearTravelPaths();
    void BuildTravelPaths();
    void PaintTravelPaths(WndCanvas& canvas);
    // Pass 0 paints the unselected entities, counting the selected ones when a count is asked
    // for; pass 1 paints the selected ones. False when it gave up for waiting input.
    bool PaintEntities(WndCanvas& canvas, int32_t pass, int32_t* selectedCount);
    // Mode 0 paints; any other paints a preview in the pen and brush selected by the caller. The
    // transform is that of the block reference the entity lies in.
    void PaintEntity(WndCanvas& canvas, ZvDbEntity& entity, int32_t mode, const CGeXform* xform);
    // The linetype the entity is painted with: none for solid lines (dimensions, Continuous,
    // ByBlock, a pattern too short or too long on the screen for the visibility range).
    ZvDbLinetype* PaintLinetype(const ZvDbEntity& entity) const;

    // The painters of the entity types that nest entities, draw device text or many marks
    // (wnd_paint_blockref.cpp, wnd_paint_point.cpp, wnd_paint_rectgrid.cpp, wnd_paint_xline.cpp,
    // wnd_paint_pixeltext.cpp, wnd_paint_textwin.cpp), called with the entity's pen selected.
    void PaintBlockRef(const CGeXform* xform, ZvDbBlockRef& reference, WndCanvas& canvas, int32_t mode);
    void PaintPointEntity(ZvDbPoint& point, WndCanvas& canvas, int32_t mode, const CGeXform* xform);
    // The outline of a reference's extents, stroked without linetype.
    void PaintRefFrame(const CGeXform* xform, const ZvDbBlockRef& reference, WndCanvas& canvas, int32_t mode);
    void PaintRectGrid(const ZvDbRect& rect, WndCanvas& canvas, const CGeXform* xform);
    void PaintXline(const ZvDbXline& line, WndCanvas& canvas, const CGeXform* xform);
    void PaintPixelText(const ZvDbText& text, WndCanvas& canvas, const CGeXform* xform);
    void PaintTextWin(WndCanvas& canvas, const ZvDbTextWin& text, int32_t mode, const CGeXform* xform);

private:
    // The second pass over the selected entities with the highlight brush.
    void PaintHighlightPass(WndCanvas& canvas, YqColour selectionColour);
    // The generic painting: the entity's regeneration into the regen buffer or an item list.
    void PaintGeneric(WndCanvas& canvas, ZvDbEntity& entity, int32_t mode, const CGeXform* xform,
                      ZvDbLinetype* linetype);
};

// Paint flags of the entity being painted; an entity's regeneration may set the value that asks
// for its own segments.
inline constexpr uint32_t kWndPaintFlagPanning = 0x1;
inline constexpr uint32_t kWndPaintFlagPreview = 0x2;
inline constexpr uint32_t kWndPaintOwnSegments = 123123;

// Whether the pointer is a window that lives now.
bool wndIsLive(const ZvWindow* window);
// Every window lets go of a block that is destroyed and of an active viewport that goes: the
// window library listens to those notices of the database, subscribed once at engine start.
void wndSubscribeDatabaseNotices();

// Lends a window's view to an off-screen paint: the view tells no one of its changes meanwhile,
// and at the end of the scope view, block view, blend surface, flags and raster mode are those
// of before.
class WndOffscreenScope {
public:
    explicit WndOffscreenScope(ZvWindow& lent);
    ~WndOffscreenScope();
    WndOffscreenScope(const WndOffscreenScope&) = delete;
    WndOffscreenScope& operator=(const WndOffscreenScope&) = delete;
    // Zoomed to the rectangle, and below 10 pixels wide keeping the window's pixel rectangle.
    void Show(const CGeRect& rect, int32_t width, int32_t height);
    // The paint modes the scope puts back when it ends.
    WndPaintModeScope& Modes() { return modes; }

private:
    ZvWindow& window;
    WndViewState view;
    WndPaintModeScope modes;
    ZvWindow::KeptBlockView block;
};

// A raster of width x height pixels (each rounded half up): false below 2 pixels a side, beyond
// what the pixel conversions hold, or for a 24-bit image too large; computed wide.
bool wndRasterPixels(double width, double height, int32_t& outWidth, int32_t& outHeight);
// Pixels per metre from pixels per millimetre, rounded; 0 when out of range.
int32_t wndPixelsPerMetre(double perMillimetre);
