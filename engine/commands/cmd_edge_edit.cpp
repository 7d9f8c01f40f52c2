// EXTEND, TRIM and BREAK over the block operations of engine/entities.
#include "engine/commands/cmd_edge_edit.h"

#include "engine/commands/cmd_placeholder.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_factory_codes.h"
#include "engine/entities/ent_edit.h"
#include "engine/geometry/ge_regen.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <algorithm>
#include <array>

namespace {

// The point mark of a stored break point: a circle with an 'x', 10 pixels.
constexpr int32_t kBreakMarkMode = 35;
constexpr double kBreakMarkPixels = 10;

// The types BREAK accepts at its first step; a click on another type selects nothing.
bool cmdIsBreakable(const ZvDbEntity& entity)
{
    constexpr auto kTypes = std::to_array<uint16_t>(
        {kEntTypeLine, kEntTypePolyline, kEntTypeCircle, kEntTypeArc, kEntTypeEllipse, kEntTypeRect});
    return std::find(kTypes.begin(), kTypes.end(), entity.TypeCode()) != kTypes.end();
}

} // namespace

CCmdCutFrame::CCmdCutFrame(CBaseWnd& ownerWindow, int32_t identifier, std::u16string_view commandName,
                           std::u16string_view key)
    : CBaseCmd(identifier, &ownerWindow, commandName, key)
{
    // The class serves several commands, so these two settings are looked up by the identifier it
    // was given.
    selectionBased = cmdIsSelectionBased(identifier);
    recentList = cmdGoesToRecentList(identifier);
}

ZvDbBlock* cmdBlockOf(ApiHandle handle)
{
    // The lookup asks for a record of the block kind, which is what allows the plain cast below. A
    // zero handle gives null without a lookup.
    ZvDbTableRecord* record =
        handle ? apiHandles().Get<ZvDbTableRecord>(handle, ZvDbTableRecord::kHandleKind, kDbKindBlock) : nullptr;
    return static_cast<ZvDbBlock*>(record);
}

CGeRect cmdPickSquare(const CBaseWnd& window, const CGePoint& point)
{
    // The pick-box size is in pixels and the pixel size turns it into drawing units: size 5 at 0.2
    // units per pixel gives a half side of 1, so a pick at (10, 10) covers 9 to 11 both ways.
    const double half = wndState().pickBoxSize * window.View().pixelSize;
    return {point.x - half, point.y - half, point.x + half, point.y + half};
}

ZvDbBlock* CCmdCutFrame::EditedBlock() const
{
    return cmdBlockOf(block);
}

ZvDbEntity* cmdLiveEntity(ApiHandle handle)
{
    ZvDbEntity* const entity = handle ? apiHandleGet<ZvDbEntity>(handle) : nullptr;
    // An erased entity can still be found by its handle, so the deleted flag is tested too.
    return entity && !entity->IsDeleted() ? entity : nullptr;
}

double CCmdCutFrame::PickReach() const
{
    return wndState().pickBoxSize * window->View().pixelSize;
}

CGeRect CCmdCutFrame::PickSquare(const CGePoint& point) const
{
    return cmdPickSquare(*window, point);
}

void CCmdCutFrame::Begin(const char16_t* startKey, bool clearSelection)
{
    step = 1;
    window->SetPrompt(nullptr);
    window->SetPrompt(startKey);
    HideCrossCursor();
    ZvWindow* const drawingWindow = DrawingWindow();
    ZvDbBlock* const current = drawingWindow ? drawingWindow->Block() : nullptr;
    // Without a current block the handle is 0, EditedBlock gives null and the clicks do nothing.
    block = current ? current->Handle() : 0;
    // BREAK passes false here, so entities selected beforehand count as its picks and a right
    // click can go straight on to the break points.
    if (current && clearSelection)
        current->Unselect();
    if (ZvDbDrawing* const drawing = drawingWindow ? drawingWindow->GetDrawing() : nullptr) {
        // The old value is kept for Finish. Begin must not run twice without a Finish between, or
        // the switched-off state would be saved as the old value.
        savedGrips = drawing->settings.gripsEnabled;
        gripsSaved = true;
        drawing->settings.gripsEnabled = false;
    }
    window->Redraw();
}

void CCmdCutFrame::Finish()
{
    ZvWindow* const drawingWindow = DrawingWindow();
    // Restored only when Begin saved a value, so a Finish without a Begin leaves the user's
    // setting alone.
    if (ZvDbDrawing* const drawing = drawingWindow ? drawingWindow->GetDrawing() : nullptr; drawing && gripsSaved)
        drawing->settings.gripsEnabled = savedGrips;
    gripsSaved = false;
    // Goes through the stored handle, so it has to come before the handle is set to 0; a block
    // freed meanwhile gives null and is skipped.
    if (ZvDbBlock* const edited = EditedBlock())
        edited->Unselect();
    block = 0;
    RestoreCrossCursor();
    window->RestoreBackBuffer();
    CBaseCmd::Finish();
}

bool CCmd_EXTEND::Start(int32_t /*param*/)
{
    Begin(StartKey(), true);
    return true;
}

void CCmd_EXTEND::OnLButtonDown(const CGePoint& point, const WndPixel& /*pixel*/, bool shift, bool /*ctrl*/)
{
    ZvDbBlock* const edited = EditedBlock();
    ZvDbEntity* const hit = edited ? edited->PickEntity(PickSquare(point), false, kRegenStepNone) : nullptr;
    if (!hit)
        return;
    if (step == 1) {
        // Step 1 collects the edges; an entity of a type that can't serve as an edge is ignored.
        if (editIsEdgeType(*hit)) {
            edited->SelectEnt(*hit, true);
            window->Redraw();
        }
        return;
    }
    // The edges stay selected during step 2, and this keeps them from being cut or lengthened
    // themselves.
    if (hit->IsSelected())
        return;
    // Shift turns the operation round: a plain click in EXTEND gives false != false, so it
    // extends, and with Shift it trims. In TRIM a plain click gives true != false and trims, and
    // with Shift it extends.
    const bool trim = PlainClickTrims() != shift;
    const bool changed = trim ? edited->TrimEntity(*hit, point) : edited->ExtendEntity(*hit, point, PickReach());
    if (changed)
        window->Redraw();
}

void CCmd_EXTEND::OnRButtonDown(const CGePoint& /*point*/, const WndPixel& /*pixel*/, bool /*shift*/, bool /*ctrl*/)
{
    const ZvDbBlock* const edited = EditedBlock();
    // The right click moves on only when at least one edge is selected; with none, or at step 2,
    // it ends the command.
    if (step == 1 && edited && edited->CountSelectedEntities() > 0) {
        step = 2;
        window->Redraw();
        return;
    }
    EndOnRButtonDown();
}

void CCmd_EXTEND::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel& /*pixel*/, bool /*shift*/,
                              bool /*ctrl*/, YqColour /*colour*/)
{
    if (step == 1) {
        window->SetCursorText(EdgesKey());
        wndDrawRect(PickSquare(point), canvas, *window);
    } else {
        window->SetCursorText(EntityKey());
        wndDrawPickMark(*window, canvas, point, 1);
    }
}

bool CCmd_BREAK::Start(int32_t /*param*/)
{
    // Points left from an earlier run must not take part in this one.
    points.clear();
    Begin(promptKey.c_str(), false);
    return true;
}

void CCmd_BREAK::OnLButtonDown(const CGePoint& point, const WndPixel& /*pixel*/, bool /*shift*/, bool /*ctrl*/)
{
    ZvDbBlock* const edited = EditedBlock();
    if (!edited)
        return;
    if (step == 1) {
        ZvDbEntity* const hit = edited->PickEntity(PickSquare(point), false, kRegenStepNone);
        if (hit && cmdIsBreakable(*hit)) {
            edited->SelectEnt(*hit, true);
            window->Redraw();
        }
        return;
    }
    // A point counts only when its pick square touches the selection. It is stored as clicked, not
    // moved onto the entity, which is why BreakSelection passes the pick reach along with the
    // points.
    if (points.size() < static_cast<size_t>(kBreakPointsMax) &&
        editSelHitRect(*edited, PickSquare(point), kRegenStepNone)) {
        points.push_back(point);
        window->Redraw();
    }
}

void CCmd_BREAK::OnRButtonDown(const CGePoint& /*point*/, const WndPixel& /*pixel*/, bool /*shift*/, bool /*ctrl*/)
{
    const ZvDbBlock* const edited = EditedBlock();
    if (step == 1 && edited && edited->CountSelectedEntities() > 0) {
        step = 2;
        points.clear();
        window->Redraw();
        return;
    }
    // The breaks are made here, all at once; without points the right click just ends the command.
    if (step == 2 && !points.empty())
        BreakSelection();
    EndOnRButtonDown();
}

bool CCmd_BREAK::BreakSelection()
{
    ZvDbBlock* const edited = EditedBlock();
    if (!edited)
        return false;
    // Taken first: a broken entity leaves the selection.
    std::vector<ZvDbEntity*> selected;
    for (const ZvEntPtr* node = edited->Selection().FirstNode(); node; node = node->NextNode())
        selected.push_back(node->entity);
    bool any = false;
    // BreakEntity stands left of the ||, so it runs for each entity even after one has been
    // broken; the other way round the rest would be skipped.
    for (ZvDbEntity* entity : selected)
        any = edited->BreakEntity(*entity, points, PickReach()) || any;
    if (any)
        window->Redraw();
    return any;
}

void CCmd_BREAK::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel& /*pixel*/, bool /*shift*/,
                             bool /*ctrl*/, YqColour /*colour*/)
{
    if (step == 1) {
        window->SetCursorText(u"BREAK_SEL_ENTS");
        wndDrawRect(PickSquare(point), canvas, *window);
        return;
    }
    window->SetCursorText(u"BREAK_POINT");
    // Twice the view width keeps the cross reaching over the view when the cursor is near its
    // edge.
    wndDrawCrossAt(*window, canvas, point, 2 * static_cast<int32_t>(window->View().viewWidth));
    // The pixel size is applied at each drawing, so the marks keep their size on the screen at any
    // zoom.
    for (const CGePoint& stored : points)
        wndDrawPoint(*window, canvas, stored, kBreakMarkMode, kBreakMarkPixels * window->View().pixelSize);
}

namespace {

// Fits any command with the constructor of CCmdCutFrame, which the three classes below inherit.
template <class Command>
std::unique_ptr<CBaseCmd> cmdMakeCutCommand(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<Command>(window, entry.id, entry.name, entry.promptKey);
}

} // namespace

void cmdRegisterEdgeEditCommands()
{
    wndSetCmdMaker(CAD_CMD_EXTEND, cmdMakeCutCommand<CCmd_EXTEND>);
    wndSetCmdMaker(CAD_CMD_TRIM, cmdMakeCutCommand<CCmd_TRIM>);
    wndSetCmdMaker(CAD_CMD_BREAK, cmdMakeCutCommand<CCmd_BREAK>);
}
