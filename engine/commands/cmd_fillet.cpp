// FILLET over editFilletPair: picks, the radius dialog, one undo group per fillet.
#include "engine/commands/cmd_fillet.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/commands/cmd_modify_values.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_entity_consts.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_edit.h"
#include "engine/geometry/ge_regen.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

namespace {

// Rounds the corner between two picked entities with an arc. A left click first tries to take two
// entities at once from the pick box, and otherwise fills the first slot and then, at step 2, the
// second. Both ways end in Fillet, which asks for the radius, edits the pair and lets AfterFillet
// return to step 1 for the next pair. Entities are held by handle between clicks and looked up
// when the edit starts.
bool cmdIsFilletType(const ZvDbEntity& entity)
{
    uint16_t type = 0;
    return editIsFilletType(entity, type);
}

} // namespace

bool CCmd_FILLET::Start(int32_t /*param*/)
{
    // Only the picks are cleared; the radius stays as the proposal for the next dialog.
    first = 0;
    second = 0;
    Begin(promptKey.c_str(), true);
    return true;
}

void CCmd_FILLET::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel& /*pixel*/, bool /*shift*/,
                              bool /*ctrl*/, YqColour /*colour*/)
{
    window->SetCursorText(step == 1 ? u"FILLET_ENT1" : u"FILLET_ENT2");
    wndDrawRect(PickSquare(point), canvas, *window);
}

bool CCmd_FILLET::TakeEntity(ZvDbBlock& edited, ZvDbEntity& entity, ApiHandle& slot)
{
    // Tested before anything changes, so a refused entity is neither selected nor stored.
    if (!cmdIsFilletType(entity))
        return false;
    edited.SelectEnt(entity, true);
    slot = entity.Handle();
    return true;
}

bool CCmd_FILLET::PickIntersection(ZvDbBlock& edited, const CGePoint& point)
{
    // The marks are only a means of finding the entities in the box, so they are cleared on both
    // ways out.
    if (edited.MarkEntitiesInBox(PickSquare(point), true, false, kRegenStepNone) != 2) {
        edited.ClearMarks();
        return false;
    }
    // One click stands for both picks, so the edit gets the same point for each entity.
    pick1 = point;
    pick2 = point;
    ZvDbEntity* marked[2] = {};
    size_t found = 0;
    for (ZvDbEntity* e = edited.FirstEntity(); e && found < 2; e = e->NextEntity())
        if (e->flags & kEntFlagMarked)
            marked[found++] = e;
    edited.ClearMarks();
    if (found == 2 && TakeEntity(edited, *marked[0], first) && TakeEntity(edited, *marked[1], second)) {
        window->Redraw();
        Fillet();
    }
    // The click counts as used even when one of the two was refused, so it is not tried again as a
    // single pick.
    return true;
}

void CCmd_FILLET::OnLButtonDown(const CGePoint& point, const WndPixel& /*pixel*/, bool /*shift*/, bool /*ctrl*/)
{
    ZvDbBlock* const edited = EditedBlock();
    if (!edited || PickIntersection(*edited, point))
        return;
    ZvDbEntity* const hit = edited->PickEntity(PickSquare(point), false, kRegenStepNone);
    if (!hit)
        return;
    if (step == 1) {
        if (TakeEntity(*edited, *hit, first)) {
            pick1 = point;
            window->Redraw();
            step = 2;
        }
        return;
    }
    pick2 = point;
    if (TakeEntity(*edited, *hit, second)) {
        window->Redraw();
        Fillet();
    }
}

void CCmd_FILLET::Fillet()
{
    // Without a valid radius nothing is edited, and the step and both handles stay as they are.
    if (!AskRadius())
        return;
    ZvDbBlock* const edited = EditedBlock();
    // Looked up after the dialog has closed, so an entity erased or freed by then gives null and
    // the fillet counts as failed.
    ZvDbEntity* const one = cmdLiveEntity(first);
    ZvDbEntity* const two = cmdLiveEntity(second);
    bool done = false;
    if (edited && one && two) {
        CUndoManager& undo = edited->Drawing().UndoManager();
        // The changes to both entities and the new arc are undone in one step.
        undo.BeginGroup();
        ZvDbArc* arc = nullptr;
        done = editFilletPair(*edited, *one, *two, pick1, pick2, &arc, radius);
        undo.EndGroup();
    }
    AfterFillet(done);
}

bool CCmd_FILLET::AskRadius()
{
    std::u16string text = FormatValue(radius);
    if (!AskValue(yqLangText(u"CMD_FILLET"), yqLangText(u"RADIUS_VAL"), text, true))
        return false;
    return cmdReadNonNegativeValue(text, radius);
}

void CCmd_FILLET::AfterFillet(bool done)
{
    // The handles are dropped together with the selection, so the next pair starts empty.
    if (ZvDbBlock* const edited = EditedBlock())
        edited->Unselect();
    first = 0;
    second = 0;
    if (!done)
        window->ShowMessage(kMbOk | kMbIconError, yqFormatPrintf(yqLangText(u"FILLET_ERR"), {FormatValue(radius)}));
    step = 1;
    window->Redraw();
}

void cmdRegisterFilletCommand()
{
    wndSetCmdMaker(CAD_CMD_FILLET, [](CBaseWnd& window, const WndCmdEntry& entry) -> std::unique_ptr<CBaseCmd> {
        return std::make_unique<CCmd_FILLET>(window, entry.id, entry.name, entry.promptKey);
    });
}
