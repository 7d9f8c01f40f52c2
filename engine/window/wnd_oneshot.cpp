// The one-shot commands' table of actions by identifier, the run loop's hooks around every command,
// and the actions that open a dialog, switch a mode, undo a step or write the language table.
#include "engine/window/wnd_oneshot.h"

#include "engine/annotations/ann_actvport.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_event.h"
#include "engine/database/db_state.h"
#include "engine/database/db_undo.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_cmdtable.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <algorithm>
#include <array>
#include <functional>

namespace {

// The dialog's answer; the registry holds the window busy while it is open.
template <class Record>
bool OneShotDialog(ZvWindow& window, std::u16string_view name, Record& record)
{
    // Only kIdOk counts as confirmed; any other answer comes back as false, and what happens to
    // the record then is left to the caller.
    return wndDialogs().Open(name, window, record, 0) == kIdOk;
}

// A dialog of the drawing shown (or, when it asks for none, of the engine); redrawn when
// confirmed, the focus back in any case.
bool OneShotDrawingDialog(ZvWindow& window, std::u16string_view name, bool needsDrawing, int32_t propId = 0,
                          ZvDbViewport* viewport = nullptr)
{
    // Checked before the record is built, so a command that needs a drawing ends here without
    // opening a dialog or moving the focus. The plugins and options dialogs pass false and open
    // even in an empty window.
    if (needsDrawing && !window.Block())
        return false;
    // The last field stays null because the marker dialog builds its own record. The record holds
    // plain pointers and owns nothing, so it is made afresh for each opening.
    WndOneShotDialogRecord record{window.GetDrawing(), window.Block(), viewport, propId, nullptr};
    const bool confirmed = OneShotDialog(window, name, record);
    if (confirmed)
        window.Redraw();
    window.Focus();
    return confirmed;
}

// A string_view cannot be a template argument by value, so the name is taken by reference to its
// constant. Each instance is then a separate function with the handler's signature, which the
// table can hold without a capture.
template <const std::u16string_view& Name, bool NeedsDrawing>
bool DrawingDialog(ZvWindow& window, int32_t /*param*/)
{
    return OneShotDrawingDialog(window, Name, NeedsDrawing);
}

// A dialog of the drawing's own values (its drawing aids, its selection settings): what it changes
// of the drawing is one step of undo when confirmed, and put back otherwise.
bool DrawingValuesDialog(ZvWindow& window, const std::function<bool()>& open)
{
    // Without a drawing there are no values to record for undo, so the dialog simply runs and its
    // answer is passed on.
    ZvDbDrawing* const drawing = window.GetDrawing();
    if (!drawing)
        return open();
    // The edit has to be opened before the dialog, while the drawing still holds its old values;
    // Finish then decides by the answer whether the changes are kept as a step or put back.
    DbRecordEdit edits(*drawing, {kDbEditDrawingValues});
    const bool confirmed = open();
    edits.Finish(confirmed);
    return confirmed;
}

// A dialog on one of the window's active drawing-aid records.
template <class Aid, const std::u16string_view& Name, Aid& (ZvWindow::*Active)()>
bool AidDialog(ZvWindow& window, int32_t /*param*/)
{
    // The dialog works directly on the window's own record, not on a copy, so nothing is copied
    // back after it. The accessor is called inside the lambda, once the edit of the drawing values
    // is already open.
    const bool confirmed = DrawingValuesDialog(window, [&] { return OneShotDialog(window, Name, (window.*Active)()); });
    if (confirmed)
        window.Redraw();
    window.Focus();
    return confirmed;
}

// Unlike the drawing-aid dialogs, this one edits a copy gathered from the window state, the
// database state, the window and the drawing. Nothing reaches those places until the dialog is
// confirmed, so cancelling needs no restoring.
bool SelectionOptions(ZvWindow& window, int32_t /*param*/)
{
    WndState& state = wndState();
    ZvDbDrawing* drawing = window.GetDrawing();
    // The values follow the field order of WndSelOptionsRecord. Without a drawing the settings are
    // defaults, which lets the dialog open for the engine-wide options alone.
    WndSelOptionsRecord record{state.pickBoxSize, state.gripSize, state.pickByRect, state.pickDrag,
                               dbState().pickAdd, window.SelectEnabled(),
                               drawing ? drawing->settings : ZvDrwSettings{}};
    // The handle is kept because a pointer could not tell the old drawing from a new one allocated
    // at the same address. Zero means there was no drawing to write back to.
    const ApiHandle drawingHandle = drawing ? drawing->Handle() : 0;
    // The drawing's settings are copied inside this lambda so that the change falls between the
    // opening of the edit and its Finish; copied after it, they would not belong to the undo step.
    const bool confirmed = DrawingValuesDialog(window, [&] {
        if (!OneShotDialog(window, kWndSelOptionsDialog, record))
            return false;
        // The drawing is looked up again by its handle: the dialog's message loop may have closed it.
        ZvDbDrawing* now = window.GetDrawing();
        // When another drawing is shown by now, its settings are left alone, yet the lambda still
        // returns true, so the engine-wide and window options below are stored all the same.
        if (now && drawingHandle != 0 && now->Handle() == drawingHandle)
            wndTakeSelectionSettings(now->settings, record.settings);
        return true;
    });
    if (confirmed) {
        // Both sizes are held to their limits whatever the dialog left in the record: a pick box
        // below kWndPickBoxMin becomes kWndPickBoxMin, one above kWndPickBoxMax becomes
        // kWndPickBoxMax.
        state.pickBoxSize = std::clamp(record.pickBoxSize, kWndPickBoxMin, kWndPickBoxMax);
        state.gripSize = std::clamp(record.gripSize, kWndGripSizeMin, kWndGripSizeMax);
        state.pickByRect = record.pickByRect;
        state.pickDrag = record.pickDrag;
        dbState().pickAdd = record.pickAdd;
        window.SetSelectEnabled(record.selectEnabled);
        // The running interaction began under the old pick settings, so it is dropped once the new
        // ones are in place.
        window.Cancel(false);
    }
    // Done after a cancelled dialog too, like the return of the focus.
    window.UpdateFromBlock(nullptr);
    window.Focus();
    return confirmed;
}

// The dialog edits the window's kbMove record in place; no undo step is opened and nothing is
// redrawn, whatever the answer.
bool KeyboardMove(ZvWindow& window, int32_t /*param*/)
{
    const bool confirmed = OneShotDialog(window, kWndKbMoveDialog, window.kbMove);
    window.Focus();
    return confirmed;
}

// The number is the property the dialog is to set, not the command's parameter: the table's
// entries for the current colour and the fill colour each pass their own constant.
bool ColourDialog(ZvWindow& window, int32_t propId)
{
    return OneShotDrawingDialog(window, kWndColorDialog, true, propId);
}

// The layers dialog; opened from a viewport's context menu it edits that viewport's layers.
bool LayersDialog(ZvWindow& window, int32_t /*param*/)
{
    // menuVport is set back to null when a command ends, so the viewport counts for this one
    // command. A later opening from elsewhere gets null and works on the drawing's layers.
    ZvDbViewport* viewport = window.menuVport ? &window.menuVport->Viewport() : nullptr;
    return OneShotDrawingDialog(window, kWndLayersDialog, true, 0, viewport);
}

bool MarkerDialog(ZvWindow& window, int32_t /*param*/)
{
    // A current marker is needed besides a block; without either the command fails silently, with
    // no message.
    if (!window.Block() || !window.curMarker)
        return false;
    WndOneShotDialogRecord record{window.GetDrawing(), window.Block(), nullptr, 0, window.curMarker};
    const bool confirmed = OneShotDialog(window, kWndMarkerDialog, record);
    // The window is redrawn even when the dialog was cancelled, unlike the other drawing dialogs,
    // which redraw only on confirmation.
    window.Redraw();
    window.Focus();
    return confirmed;
}

// The Gerber dialogs need a loaded file; without one the error box.
template <const std::u16string_view& Name>
bool GerberDialog(ZvWindow& window, int32_t /*param*/)
{
    // The null test must come first, since the layer count is read through the pointer. Data that
    // exists but has no layers counts as not loaded.
    if (!window.gerber || window.gerber->layerCount <= 0) {
        window.ShowMessage(kMbOk | kMbIconError, yqLangText(u"GBR_NOTLOADED"));
        window.Focus();
        return false;
    }
    const bool confirmed = OneShotDialog(window, Name, *window.gerber);
    window.Focus();
    return confirmed;
}

// Undo and redo of one step: the running interaction cancelled first, whatever follows.
bool UndoStep(ZvWindow& window, bool redo)
{
    window.Cancel(false);
    // Tested after the cancel, so the command still ends the running interaction in a window that
    // shows no block.
    if (!window.Block())
        return false;
    CUndoManager& undo = window.Block()->Drawing().UndoManager();
    // The outer parentheses matter: without them the negation would apply to redo alone and swap
    // the two calls. A false result means there was no step to take, and the warning names the
    // direction asked for.
    if (!(redo ? undo.Redo(*window.Block()) : undo.Undo(*window.Block()))) {
        window.ShowMessage(kMbOk | kMbIconWarning, yqLangText(redo ? u"REDO_EMPTY" : u"UNDO_EMPTY"));
        window.Focus();
        return false;
    }
    if (!redo)
        window.UpdateFromBlock(nullptr);
    window.Redraw();
    return true;
}

// The language table written as the original strings of the language folder.
bool SaveOriginalStrings(ZvWindow& window, int32_t /*param*/)
{
    const std::u16string path = yqLangFilePath(kWndOriginalStringsFile);
    // Set before saving because the file carries the language's name. It is not put back
    // afterwards, so the table in memory keeps this name even when the save fails.
    langState().languageName = std::u16string(kWndOriginalStringsLanguage);
    const bool saved = yqLangSave(path);
    window.ShowMessage(kMbOk | (saved ? kMbIconInformation : kMbIconError),
                       yqLangFormat(saved ? kWndOriginalStringsSaved : kWndOriginalStringsFailed, {u"s"}, {path}));
    window.Focus();
    return saved;
}

// The selection switch set, then the interaction cancelled.
template <bool On>
bool EditMode(ZvWindow& window, int32_t /*param*/)
{
    window.SetSelectEnabled(On);
    window.Cancel(false);
    return true;
}

bool TerrainZoom(ZvWindow& window, int32_t /*param*/)
{
    // The terrain is tested before the next line reads its extents through the pointer.
    if (!wndTerrainValid(window.terrain))
        return false;
    return window.ZoomRect(window.terrain->Extents(), true);
}

// One row of the table: a command identifier and the handler that carries it out, given the window
// and a parameter, and returning whether the command did its work.
struct OneShotAction {
    int32_t id;
    WndCmdHandler action;
};

// The array's size is deduced, so a new command needs only a row here. None of these handlers
// reads its int32_t parameter; where a value is needed the row's lambda supplies it. Functions
// that return a count are compared with zero, so removing nothing is reported as false.
const auto kOneShotActions = std::to_array<OneShotAction>({
    {CAD_CMD_GRID, AidDialog<ZvGrid, kWndGridDialog, &ZvWindow::Grid>},
    {CAD_CMD_OSNAP, AidDialog<ZvOsnap, kWndOsnapDialog, &ZvWindow::Osnap>},
    {CAD_CMD_PTRACK, AidDialog<ZvPtrack, kWndPtrackDialog, &ZvWindow::Ptrack>},
    {CAD_CMD_SELOPTS, SelectionOptions},
    {CAD_CMD_KBMOVE, KeyboardMove},
    {CAD_CMD_JUMPLINES,
     [](ZvWindow& w, int32_t) {
         // Each run flips the switch, and the redraw makes the change visible at once.
         w.travel.jumpLines = !w.travel.jumpLines;
         w.Redraw();
         return true;
     }},
    {CAD_CMD_SAVESTR, SaveOriginalStrings},
    {CAD_CMD_DELDUPVER, [](ZvWindow& w, int32_t) { return w.DeleteDuplicateVertices(); }},
    {CAD_CMD_DELEXVER, [](ZvWindow& w, int32_t) { return w.CoarsePolyline(); }},
    {CAD_CMD_MARKVIEW, [](ZvWindow& w, int32_t) { return w.ToggleMarkersVisible(); }},
    {CAD_CMD_MARKEDIT, [](ZvWindow& w, int32_t) { return w.ToggleMarkersEdit(); }},
    {CAD_CMD_BPLACE, [](ZvWindow& w, int32_t) { return w.ClearPointBlockData() > 0; }},
    {CAD_CMD_UNHIDE, [](ZvWindow& w, int32_t) { return w.UnhideAll(); }},
    {CAD_CMD_PLUGINS, DrawingDialog<kWndPluginsDialog, false>},
    {CAD_CMD_LMESH, DrawingDialog<kWndMeshDialog, true>},
    {CAD_CMD_ECW, [](ZvWindow& w, int32_t) { return w.OpenEcwImage(w.view); }},
    {CAD_CMD_PTARRAY, [](ZvWindow& w, int32_t) { return w.OpenPointsArray(nullptr, w.view); }},
    {CAD_CMD_SHAPE, [](ZvWindow& w, int32_t) { return w.MakeShape(); }},
    {CAD_CMD_TIN_ZOOM, TerrainZoom},
    {CAD_CMD_UNDO, [](ZvWindow& w, int32_t) { return UndoStep(w, false); }},
    {CAD_CMD_REDO, [](ZvWindow& w, int32_t) { return UndoStep(w, true); }},
    {CAD_CMD_CLOSEBLOCK, [](ZvWindow& w, int32_t) { return w.CloseBlockEditor(); }},
    {CAD_CMD_IMGRES, [](ZvWindow& w, int32_t) { return w.ImageResolution(); }},
    {CAD_CMD_ASDF, [](ZvWindow& w, int32_t) { return w.DeleteOuterContours() > 0; }},
    {CAD_CMD_JOINALL, [](ZvWindow& w, int32_t) { return w.JoinAllEntities(); }},
    {CAD_CMD_ZOOM_SEL, [](ZvWindow& w, int32_t) { return w.ZoomSelection(); }},
    {CAD_CMD_PAGENEXT, [](ZvWindow& w, int32_t) { return w.NextLayout(); }},
    {CAD_CMD_PAGEPREV, [](ZvWindow& w, int32_t) { return w.PrevLayout(); }},
    {CAD_CMD_PAGEMODEL, [](ZvWindow& w, int32_t) { return w.ShowModel(); }},
    {CAD_CMD_EDITMODE_ON, EditMode<true>},
    {CAD_CMD_EDITMODE_OFF, EditMode<false>},
    {CAD_CMD_LAYER, LayersDialog},
    {CAD_CMD_COLOR, [](ZvWindow& w, int32_t) { return ColourDialog(w, kWndColorDialogColor); }},
    {CAD_CMD_FCOLOR, [](ZvWindow& w, int32_t) { return ColourDialog(w, kWndColorDialogFill); }},
    {CAD_CMD_LINETYPE, DrawingDialog<kWndLinetypesDialog, true>},
    {CAD_CMD_TEXTSTYLE, DrawingDialog<kWndTextStylesDialog, true>},
    {CAD_CMD_BLOCKS, DrawingDialog<kWndBlocksDialog, true>},
    {CAD_CMD_PNTSTYLE, DrawingDialog<kWndPointStylesDialog, true>},
    {CAD_CMD_DIMSTYLE, DrawingDialog<kWndDimStylesDialog, true>},
    {CAD_CMD_FILLING, DrawingDialog<kWndFillingsDialog, true>},
    {CAD_CMD_LAYOUT, DrawingDialog<kWndLayoutsDialog, true>},
    {CAD_CMD_XREFS, DrawingDialog<kWndXrefsDialog, true>},
    {CAD_CMD_DRWPRM, DrawingDialog<kWndDrawingInfoDialog, true>},
    {CAD_CMD_SYSPRM, DrawingDialog<kWndOptionsDialog, false>},
    {CAD_CMD_SW_ORTHO,
     [](ZvWindow& w, int32_t) {
         w.SetOrtho(!w.Ortho());
         return true;
     }},
    {CAD_CMD_GBR_APERTURES, GerberDialog<kWndGerberAperturesDialog>},
    {CAD_CMD_GBR_BITMAP, GerberDialog<kWndGerberBitmapDialog>},
    {kWndCmdMarkerDelete, [](ZvWindow& w, int32_t) { return w.DeleteCurrentMarker(); }},
    {kWndCmdMarkerProps, MarkerDialog},
    {kWndCmdClipBitmap, DrawingDialog<kWndClipBitmapDialog, true>},
    {kWndCmdClipBitmaps, DrawingDialog<kWndClipBitmapsDialog, true>},
});

// The identifiers that may run in emulator mode besides the zooms and pans.
bool EmulatorAllows(int32_t id)
{
    // Both ends of the range are included; the zoom window command is tested separately by its own
    // identifier.
    return (id >= kWndViewCmdFirst && id <= kWndViewCmdLast) || id == CAD_CMD_ZOOM_WIN;
}

} // namespace

// Copied field by field because the dialog's record holds the whole settings as they were before
// it opened; assigning all of it would also overwrite unrelated settings. A selection or grip
// setting added to the dialog needs a line here, or its edit is lost.
void wndTakeSelectionSettings(ZvDrwSettings& into, const ZvDrwSettings& from)
{
    into.selectionPenMode = from.selectionPenMode;
    into.selectionColor = from.selectionColor;
    into.selectionColor2 = from.selectionColor2;
    into.selectByLayer = from.selectByLayer;
    into.selectInsidePolygons = from.selectInsidePolygons;
    into.selectInsideFilledPolygons = from.selectInsideFilledPolygons;
    into.selectInsideImages = from.selectInsideImages;
    into.gripsEnabled = from.gripsEnabled;
    into.gripsLimit = from.gripsLimit;
    into.gripFillColor = from.gripFillColor;
    into.gripBorderColor = from.gripBorderColor;
}

// Copies the rows into the shared handler table, so it has to run before these commands can act.
void wndInstallOneShotCommands()
{
    for (const OneShotAction& a : kOneShotActions)
        wndSetCmdHandler(a.id, a.action);
}

std::u16string wndDelVersMessage(std::u16string_view languageText, int32_t removed, int32_t polylines)
{
    // The text comes from a language file, and a wrong conversion in it would misread the
    // arguments. It must take two integers, the vertices removed first and the polylines second; a
    // text with only one %d, for example, is replaced by the built-in one.
    const std::u16string_view format = yqFormatTakes(languageText, {u"di", u"di"}) ? languageText : yqEnglishText(kWndDelVersKey);
    return yqFormatPrintf(format, {removed, polylines});
}

std::u16string wndDelOuterMessage(std::u16string_view languageText, int32_t count)
{
    // The same check for a single integer: a text with two conversions would ask for an argument
    // that is not passed.
    const std::u16string_view format = yqFormatTakes(languageText, {u"di"}) ? languageText : yqEnglishText(kWndDelOuterKey);
    return yqFormatPrintf(format, {count});
}

// Outside emulator mode every identifier passes; inside it only the views and zooms that
// EmulatorAllows names do.
bool ZvWindow::CanExecute(int32_t id)
{
    return !EmulatorMode() || EmulatorAllows(id);
}

// Clears what was meant to last for one command only, so that the next starts without it; the snap
// and tracking records may be absent and are tested first.
void ZvWindow::OnCommandEnded(int32_t id)
{
    if (activeOsnap)
        activeOsnap->oneShot = 0;
    if (activePtrack)
        activePtrack->SetTrackLine();
    menuVport = nullptr;
    // The hook is optional, hence the test. Its second argument tells whether the window still has
    // a block after the command.
    if (const auto refresh = wndHooks().refreshPropWindow)
        refresh(*this, block != nullptr);
    // Only identifiers in this inclusive range fire the magnifier event, and they do so last,
    // after the window's own state has been reset.
    if (id >= kWndViewCmd2First && id <= kWndViewCmd2Last)
        FireMagnifierEvent();
}
