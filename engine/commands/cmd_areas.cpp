// HATCH, VPORT, CLRECT and MARKADD over the factory's hatches, viewports and clipping rectangles
// and the block's markers.
#include "engine/commands/cmd_areas.h"

#include "engine/annotations/ann_crect.h"
#include "engine/annotations/ann_hatch.h"
#include "engine/annotations/ann_vport.h"
#include "engine/base/yqlang.h"
#include "engine/commands/cmd_place_figures.h"
#include "engine/commands/cmd_placeholder.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/geometry/ge_regen.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <algorithm>
#include <cmath>

namespace {

// Places hatches, viewports, clipping rectangles and markers. HATCH does all its work in Start,
// through a dialog; the other commands stay active after Start and act on clicks, with step
// telling which click is due. VPORT and CLRECT take two opposite corners: step 1 stores the first,
// step 2 uses the second and shows the signed size while the cursor moves. VPORT creates its
// entity only at the second corner, whereas CLRECT shapes a preview entity that the second click
// turns into a lasting one. MARKADD remembers its block by handle and looks it up at each click.
CGeRect CmdNormalRect(const CGePoint& a, const CGePoint& b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void CmdShowSignedSize(CBaseCmd& command, const CGePoint& from, const CGePoint& to)
{
    // The differences keep their sign: moving from (10, 5) to (4, 8) gives -6 and 3.
    const std::u16string shown =
        u"@ " + command.FormatLength(to.x - from.x) + u", " + command.FormatLength(to.y - from.y);
    command.window->SetCursorText(shown.c_str());
}

} // namespace

CCmd_HATCH::CCmd_HATCH(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
    selectionBased = cmdIsSelectionBased(entry.id);
}

bool CCmd_HATCH::Start(int32_t /*param*/)
{
    if (!HasSelection()) {
        window->Focus();
        return false;
    }
    ZvWindow* const drawingWindow = DrawingWindow();
    ZvDbBlock* const block = drawingWindow ? drawingWindow->Block() : nullptr;
    if (!block)
        return false;
    CGeRect extents;
    block->GetSelBoundaryExtents(&extents);
    // Four zeros are taken to mean that the selection yields no boundary to hatch.
    if (extents.left == 0.0 && extents.bottom == 0.0 && extents.right == 0.0 && extents.top == 0.0) {
        ShowMessage(u"HATCH_NOENTS", kMbOk | kMbIconError);
        window->Focus();
        return false;
    }
    params.extents = extents;
    // The dialog works on the params member itself, so what it leaves there is offered again at
    // the next run.
    if (wndDialogs().Open(kCmdHatchDialog, *window, params, 0) != kIdOk)
        return false;
    // Reported like every other addition: one undo step, the event, the drawing modified.
    CUndoManager& undo = block->Drawing().UndoManager();
    undo.BeginGroup();
    ZvDbHatch* const made = annAddHatch(*block, params.patternFile, params.name, params.scale, params.angle);
    // The group is closed before the result is tested, so it stays balanced when no hatch was
    // made.
    undo.EndGroup();
    if (made) {
        block->UpdateExtents(made);
        drawingWindow->UpdateFromBlock(nullptr);
    }
    window->Redraw();
    // False is returned after success as well, because no click is awaited.
    return false;
}

CCmd_VPORT::CCmd_VPORT(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

bool CCmd_VPORT::Start(int32_t /*param*/)
{
    ZvWindow* const drawingWindow = DrawingWindow();
    ZvDbBlock* const block = drawingWindow ? drawingWindow->Block() : nullptr;
    // A viewport can be placed only on a paper layout; elsewhere the user gets a message and the
    // command does not start.
    if (!block || !block->IsPaperLayout()) {
        window->AskMessageBox(yqLangText(u"VPORT_NOPAPER"), wndState().messageCaption, kMbOk | kMbIconError);
        window->Focus();
        return false;
    }
    window->SetPrompt(nullptr);
    window->SetPrompt(GetCaption());
    step = 1;
    HoldQuiet(*block);
    return true;
}

void CCmd_VPORT::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    if (step == 1) {
        first = point;
        window->SetLastPoint(&point);
        window->RestoreBackBuffer();
        step = 2;
    } else if (step == 2) {
        AddViewport(point);
    }
}

void CCmd_VPORT::AddViewport(const CGePoint& corner)
{
    ZvWindow* const drawingWindow = DrawingWindow();
    ZvDbBlock* const layout = drawingWindow ? drawingWindow->Block() : nullptr;
    if (!layout)
        return;
    ZvDbDrawing& drawing = layout->Drawing();
    // The corners may be picked in any order: (8, 1) and (2, 5) give left 2, bottom 1, right 8,
    // top 5.
    const CGeRect paper = CmdNormalRect(first, corner);
    const ZvDbBlock* const model = drawing.Blocks().FirstBlock();
    // Without a first block, a 100 by 100 square stands in for the model extents, so a scale and a
    // centre can still be worked out.
    const CGeRect extents = model ? model->GetExtents() : CGeRect{0.0, 0.0, 100.0, 100.0};
    const auto scale = cmdViewportScale(extents, paper);
    // A rectangle without width or height is no viewport: the corner is picked again.
    if (!scale)
        return;
    const CGePoint centre{(extents.left + extents.right) / 2.0, (extents.bottom + extents.top) / 2.0};
    // The drawing's own viewport values are set before the entity is created with the same centre
    // and scale.
    drawing.viewportX = centre.x;
    drawing.viewportY = centre.y;
    drawing.viewportScale = *scale;
    // The flag is held only around the creation. The addition is reported explicitly below, once
    // the viewport is updated and counted in the layout's extents.
    layout->skipNextReport = true;
    ZvDbViewport* const made = annAddViewport(*layout, paper, centre, *scale, 0.0);
    layout->skipNextReport = false;
    if (made) {
        made->Update();
        layout->UpdateExtents(made);
        drawing.OnEntityAdded(*made, true);
    }
    window->Redraw();
    drawingWindow->UpdateFromBlock(nullptr);
    // With cmdEnt1 set the command ends after one viewport; otherwise it goes back to the first
    // corner for another.
    if (drawingWindow->cmdEnt1)
        EndOnRButtonDown();
    else
        step = 1;
}

void CCmd_VPORT::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    if (step == 1) {
        ShowCursorCoords(point);
    } else if (step == 2) {
        wndDrawRectXY(*window, canvas, first.x, first.y, point.x, point.y);
        CmdShowSignedSize(*this, first, point);
    }
}

void CCmd_VPORT::OnRButtonDown(const CGePoint&, const WndPixel&, bool, bool)
{
    EndOnRButtonDown();
}

CCmd_CLRECT::CCmd_CLRECT(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

ZvDbClipRect* CCmd_CLRECT::Rect() const
{
    return annAsClipRect(Preview());
}

bool CCmd_CLRECT::Start(int32_t param)
{
    ZvWindow* const drawingWindow = DrawingWindow();
    if (!drawingWindow)
        return false;
    window->SetPrompt(nullptr);
    window->SetPrompt(GetCaption());
    // The edit flag must be saved before it is switched on below, since this value is what the
    // dialog shows and what is put back.
    savedEdit = drawingWindow->ClipRectsEdit();
    if (drawingWindow->Block() && !drawingWindow->ClipRectsEdit())
        drawingWindow->SetClipRectsEdit(true);
    // Cleared so that a run without the dialog does not act on the answer of an earlier one.
    answer = 0;
    if (param != kClipRectsNoDialog) {
        CmdClipRectsRecord record{savedEdit, drawingWindow->ClipRectsVisible()};
        answer = wndDialogs().Open(kCmdClipRectsDialog, *window, record, 0);
        savedEdit = record.editMode;
        window->Focus();
    }
    if (answer == kCmdClipRectsAddOnScreen && drawingWindow->Block() && drawingWindow->Block()->IsModelSpace()) {
        // A rectangle still held as the preview is used again; a new one is made only when there
        // is none.
        if (!Rect()) {
            ZvDbClipRect* const made = annNewClipRect(*drawingWindow->Block());
            if (!made || !BeginPreview(made))
                return false;
        }
        step = 1;
        return true;
    }
    // Reached when no rectangle is to be drawn: the window gets the saved edit flag, or the one
    // chosen in the dialog.
    if (savedEdit != drawingWindow->ClipRectsEdit())
        drawingWindow->SetClipRectsEdit(savedEdit);
    return false;
}

void CCmd_CLRECT::SetRect(const CGePoint& corner)
{
    // SetParams takes a centre and a size, so the corners are converted: (0, 0) and (-4, 2) give
    // centre (-2, 1), width 4 and height 2. The absolute values let the second corner lie on any
    // side of the first.
    if (ZvDbClipRect* rect = Rect())
        rect->SetParams({(first.x + corner.x) / 2.0, (first.y + corner.y) / 2.0}, std::fabs(corner.x - first.x),
                        std::fabs(corner.y - first.y), 0.0);
}

void CCmd_CLRECT::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    if (step == 1) {
        first = point;
        window->SetLastPoint(&point);
        window->RestoreBackBuffer();
        step = 2;
        return;
    }
    ZvDbClipRect* const rect = Rect();
    ZvWindow* const drawingWindow = DrawingWindow();
    if (step != 2 || !rect || !drawingWindow || !rect->Block())
        return;
    SetRect(point);
    ZvDbBlock& block = *rect->Block();
    // The rectangle stops being the preview before the run is finished, and the local pointer and
    // block reference carry it through the steps below. It is then unhidden and updated before its
    // extents are counted and the addition is reported.
    SetPreview(nullptr);
    FinishRun();
    rect->flags &= ~kEntFlagHidden;
    rect->Update();
    block.UpdateExtents(rect);
    block.Drawing().OnEntityAdded(*rect, true);
    block.Drawing().SetActiveClipRect(rect);
    window->Redraw();
    drawingWindow->SetExtents(block.GetExtents(), true);
    // Starting again with 0 reopens the dialog, from which another rectangle can be drawn. If that
    // start is refused, the command ends.
    if (!Start(0))
        EndOnRButtonDown();
}

void CCmd_CLRECT::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    if (step == 1) {
        ShowCursorCoords(point);
        return;
    }
    ZvDbClipRect* const rect = Rect();
    ZvWindow* const drawingWindow = DrawingWindow();
    if (step != 2 || !rect || !drawingWindow)
        return;
    // The size is set and updated before drawing, so the temporary picture matches the cursor
    // position.
    SetRect(point);
    rect->Update();
    CmdShowSignedSize(*this, first, point);
    drawingWindow->DrawTempEntity(*rect, canvas);
}

CCmd_MARKADD::CCmd_MARKADD(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

bool CCmd_MARKADD::Start(int32_t /*param*/)
{
    ZvWindow* const drawingWindow = DrawingWindow();
    ZvDbBlock* const block = drawingWindow ? drawingWindow->Block() : nullptr;
    // Cleared first, so that a refused start leaves no block from an earlier run for the clicks to
    // use.
    target = 0;
    if (!block || !block->Drawing().markersShown || !block->Drawing().markersAdd)
        return false;
    target = block->Handle();
    step = 1;
    window->SetPrompt(nullptr);
    window->SetPrompt(GetCaption());
    window->SetCursorKind(kMarkAddCursor);
    return true;
}

void CCmd_MARKADD::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    // The handle is resolved at each click, and a block that can no longer be found makes the
    // click do nothing.
    ZvDbTableRecord* record =
        target ? apiHandles().Get<ZvDbTableRecord>(target, ZvDbTableRecord::kHandleKind, kDbKindBlock) : nullptr;
    auto* const block = static_cast<ZvDbBlock*>(record);
    if (!block || step != 1)
        return;
    // Converts the pick box from pixels to drawing units: a size of 5 at 0.2 units a pixel gives
    // 1, so the search square is 2 units wide.
    const double half = wndState().pickBoxSize * window->View().pixelSize;
    ZvDbEntity* const hit =
        block->PickEntity({point.x - half, point.y - half, point.x + half, point.y + half}, false, kRegenStepNone);
    if (!hit || !cmdMarkerTakesType(hit->TypeCode()))
        return;
    // The step stays at 1, so further clicks can add more markers; the redraw happens only when
    // one was added.
    if (block->AddMarker(*hit, point))
        window->Redraw();
}

void CCmd_MARKADD::OnLButtonUp(const CGePoint&, const WndPixel&, bool, bool)
{
    // The marker cursor is set again at each release of the button, so it stays in place between
    // picks.
    window->SetCursorKind(kMarkAddCursor);
}

void CCmd_MARKADD::OnMouseMove(WndCanvas&, const CGePoint&, const WndPixel&, bool, bool, YqColour)
{
    window->SetCursorText(std::u16string(yqLangText(u"MARK_POS")).c_str());
}

void cmdRegisterAreaCommands()
{
    wndSetCmdMaker(CAD_CMD_HATCH, cmdMake<CCmd_HATCH>);
    wndSetCmdMaker(CAD_CMD_VPORT, cmdMake<CCmd_VPORT>);
    wndSetCmdMaker(CAD_CMD_CLIPRECTS, cmdMake<CCmd_CLRECT>);
    wndSetCmdMaker(CAD_CMD_MARKADD, cmdMake<CCmd_MARKADD>);
}
