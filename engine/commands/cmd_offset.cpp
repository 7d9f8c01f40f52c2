// OFFSET over editEntitySignedDistance and editOffsetEntity; ORDER over the block's list moves,
// the selection moves and one order record per run.
#include "engine/commands/cmd_offset.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/commands/cmd_dialogs.h"
#include "engine/commands/cmd_modify_values.h"
#include "engine/commands/cmd_placeholder.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_edit.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/entities/ent_edit.h"
#include "engine/geometry/ge_regen.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <cmath>

// OFFSET

void CCmd_OFFSET::ShowPrompt()
{
    // The distance is part of the prompt only in distance mode, since in point mode each accepted
    // pick sets it anew.
    std::u16string text = std::u16string(GetCaption()) + u" (";
    if (mode == kOffsetDistance)
        text += std::u16string(yqLangText(u"OFFSET_MODE_DIST")) + u" <" + FormatValue(distance) + u">";
    else
        text += yqLangText(u"OFFSET_MODE_POINT");
    text += u")";
    window->SetPrompt(nullptr);
    window->SetPrompt(text.c_str());
}

// Step 1 waits for the object, step 2 for the side in distance mode, step 3 for the point to pass
// through. A param other than 1 or 2 keeps the mode of the last run.
bool CCmd_OFFSET::Start(int32_t param)
{
    if (param == 1)
        mode = kOffsetThroughPoint;
    else if (param == 2)
        mode = kOffsetDistance;
    Begin(promptKey.c_str(), false);
    ShowPrompt();
    // The multiples of the distance for the next offset on each side: index 0 for positive signed
    // distances, index 1 for negative ones.
    counters = {1, 1};
    entityHandle = 0;
    ZvDbBlock* const edited = EditedBlock();
    if (!edited)
        return true;
    const std::vector<ZvDbEntity*> selected = dbSelectedEntities(*edited);
    // Exactly one selected entity of a usable type is taken at once and the object pick skipped.
    if (selected.size() == 1 && editIsEdgeType(*selected.front())) {
        entityHandle = selected.front()->Handle();
        step = PickStep();
        RestoreCrossCursor();
        return true;
    }
    // Any other selection is dropped, because the command works on one entity and shows it by
    // selecting it.
    if (!selected.empty()) {
        edited->Unselect();
        window->Redraw();
    }
    return true;
}

void CCmd_OFFSET::Take(ZvDbBlock& edited, ZvDbEntity& entity)
{
    RestoreCrossCursor();
    // Other types are ignored and the step stays at 1, so the next click picks again.
    if (!editIsEdgeType(entity))
        return;
    edited.SelectEnt(entity, true);
    // Kept as a handle and looked up through cmdLiveEntity at each use, so an entity that goes
    // away between clicks leaves no dangling pointer.
    entityHandle = entity.Handle();
    window->Redraw();
    step = PickStep();
}

void CCmd_OFFSET::Release()
{
    // Unselected in the entity's own block. If the entity is gone, the command still returns to
    // the object pick below.
    if (ZvDbEntity* const held = cmdLiveEntity(entityHandle); held && held->Block())
        held->Block()->SelectEnt(*held, false);
    entityHandle = 0;
    step = 1;
    HideCrossCursor();
    window->Redraw();
}

void CCmd_OFFSET::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    ZvDbBlock* const edited = EditedBlock();
    if (!edited)
        return;
    if (step == 1) {
        if (ZvDbEntity* const hit = edited->PickEntity(PickSquare(point), false, kRegenStepNone))
            Take(*edited, *hit);
        return;
    }
    const ZvDbEntity* const held = cmdLiveEntity(entityHandle);
    double signedDistance = 0.0;
    // Without a usable distance the click is ignored and the step stays, so the user can pick
    // again.
    if (!held || !editEntitySignedDistance(*held, point, signedDistance) || !std::isfinite(signedDistance))
        return;
    // The sign carries the side. A signed distance of -4 in step 3 gives leftSide true and
    // distance 4, and DoOffset turns them back into -4.
    leftSide = signedDistance < 0.0;
    if (step == 3) {
        // A point on the object itself would set the distance to zero, so it is ignored and the
        // old distance kept.
        if (signedDistance == 0.0)
            return;
        distance = std::fabs(signedDistance);
    }
    DoOffset();
}

void CCmd_OFFSET::DoOffset()
{
    ZvDbBlock* const edited = EditedBlock();
    ZvDbEntity* const held = cmdLiveEntity(entityHandle);
    if (!edited || !held)
        return;
    // Repeated offsets start from the same held entity, so the distance is multiplied. With
    // distance 5, two picks on the positive side give 5 and 10, and a first pick on the other side
    // then gives -5.
    const double offset = leftSide ? -counters[1] * distance : counters[0] * distance;
    CUndoManager& undo = edited->Drawing().UndoManager();
    undo.BeginGroup();
    int32_t made = 0;
    ZvDbEntity* first = nullptr;
    const bool done = editOffsetEntity(*held, offset, &made, &first);
    edited->UpdateExtents();
    // Closed before the result is looked at, so a failed offset does not leave the group open.
    undo.EndGroup();
    // After a failure the entity stays held and the counters stand still, so another side or point
    // can be tried.
    if (!done)
        return;
    if (!multiple) {
        Release();
        return;
    }
    // Only the side just used moves on. In point mode the distance comes from the pick itself, so
    // the multiples must stay at 1.
    if (mode == kOffsetDistance)
        ++counters[leftSide ? 1 : 0];
    step = PickStep();
    window->Redraw();
}

void CCmd_OFFSET::OnText(std::u16string_view text)
{
    // Typed points count only where a through point is expected; in the other steps the text is
    // ignored.
    if (step == 3)
        OnTextPoint(text);
}

bool CCmd_OFFSET::AskDistance()
{
    std::u16string text = FormatValue(distance);
    // A cancelled dialog skips the reading and a refused text leaves distance as it was. The
    // prompt is rebuilt in both cases.
    const bool taken =
        AskValue(u"OFFSET", yqLangText(u"OFFSET_DIST_PROMPT"), text, true) && cmdReadPositiveValue(text, distance);
    ShowPrompt();
    return taken;
}

void CCmd_OFFSET::TrackMenu(const WndPixel& pixel)
{
    const bool byDistance = mode == kOffsetDistance;
    const std::u16string distanceItem =
        std::u16string(yqLangText(u"OFFSET_MODE_DIST")) + u" <" + FormatValue(distance) + u">";
    // The mode decides the sixth entry: entering a distance in distance mode, entering coordinates
    // in point mode.
    std::vector<YqMenuItem> items{
        wndMenuItem(kOffsetMenuPoint, u"OFFSET_MODE_POINT", byDistance ? 0 : kMfChecked),
        YqMenuItem{kOffsetMenuDistance, distanceItem, byDistance ? kMfChecked : 0},
        wndMenuSeparator(),
        wndMenuItem(kOffsetMenuMultiple, u"OFFSET_MENU_MULTI", multiple ? kMfChecked : 0),
        wndMenuSeparator(),
        byDistance ? wndMenuItem(kOffsetMenuAskDistance, u"OFFSET_MENU_DIST")
                   : wndMenuItem(kOffsetMenuCoords, u"OFFSET_MENU_INPUT"),
        wndMenuSeparator(),
        wndMenuItem(kOffsetMenuExit, u"CMD_MENU_EXIT"),
    };
    const int32_t answer = TrackMenuItems(pixel, items);
    // The menu was closed without a choice or could not be shown, so mode, step and counters stay
    // as they are.
    if (answer <= 0 || answer == kYqMenuFailed)
        return;
    window->AcceptNextClick();
    switch (answer) {
    case kOffsetMenuPoint:
        if (byDistance) {
            mode = kOffsetThroughPoint;
            // With an entity already held, the awaited pick must change with the mode. In step 1
            // nothing is held yet, and Take sets the step later.
            if (step != 1)
                step = 3;
            counters = {1, 1};
            ShowPrompt();
        }
        break;
    case kOffsetMenuDistance:
        if (!byDistance) {
            mode = kOffsetDistance;
            // The mode changes even if this dialog is cancelled; the previous distance then
            // applies.
            AskDistance();
            counters = {1, 1};
            if (step != 1)
                step = 2;
        }
        break;
    case kOffsetMenuMultiple:
        multiple = !multiple;
        counters = {1, 1};
        // Turning repetition off lets go of the held entity, so the next click picks a new object.
        if (!multiple && entityHandle)
            Release();
        break;
    case kOffsetMenuCoords: {
        CmdInputCoordsRecord asked;
        window->GetLastPoint(asked.point);
        asked.base = asked.point;
        const bool confirmed = wndDialogs().Open(kCmdInputCoordsDialog, *window, asked, 0) == kIdOk;
        window->Redraw();
        window->Focus();
        if (confirmed)
            ClickAt(asked.point);
        break;
    }
    case kOffsetMenuAskDistance:
        AskDistance();
        counters = {1, 1};
        break;
    case kOffsetMenuExit:
        EndOnRButtonDown();
        // The run has ended, so the focus call after the switch is skipped.
        return;
    default:
        return;
    }
    window->Focus();
}

void CCmd_OFFSET::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    TrackMenu(pixel);
}

void CCmd_OFFSET::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    switch (step) {
    case 1:
        window->SetCursorText(u"OFFSET_SELOBJ");
        wndDrawRect(PickSquare(point), canvas, *window);
        break;
    case 2: window->SetCursorText(u"OFFSET_SIDE"); break;
    default: window->SetCursorText(u"OFFSET_POINT"); break;
    }
}

// ORDER

namespace {

// Indexed by mode - 1, so the sequence must match the numbers of the order modes, front being 1
// and swap 5.
constexpr std::array<const char16_t*, 5> kOrderModeKeys{u"ORDER_FRONT", u"ORDER_BACK", u"ORDER_ABOVE", u"ORDER_UNDER",
                                                        u"ORDER_SWAP"};

} // namespace

CCmd_ORDER::CCmd_ORDER(CBaseWnd& ownerWindow, int32_t identifier, std::u16string_view commandName,
                       std::u16string_view key)
    : CBaseCmd(identifier, &ownerWindow, commandName, key)
{
}

ZvDbBlock* CCmd_ORDER::OrderedBlock() const
{
    return cmdBlockOf(block);
}

void CCmd_ORDER::RecordRun()
{
    ZvDbBlock* const ordered = OrderedBlock();
    // Nothing is recorded for a run that moved nothing. Clearing both members afterwards makes a
    // second call harmless, such as the one from Finish after Start has already recorded.
    if (ordered && moved) {
        CUndoManager& undo = ordered->Drawing().UndoManager();
        undo.BeginGroup();
        dbFinishOrder(*ordered, std::move(before));
        undo.EndGroup();
    }
    before.clear();
    moved = false;
}

bool CCmd_ORDER::Start(int32_t param)
{
    // A param outside the modes, such as the 0 passed from the menu, keeps the current mode.
    if (param >= kOrderFront && param <= kOrderSwap)
        mode = param;
    window->AcceptNextClick();
    firstObject = 0;
    step = 1;
    ZvWindow* const drawingWindow = DrawingWindow();
    ZvDbBlock* const current = drawingWindow ? drawingWindow->Block() : nullptr;
    block = current ? current->Handle() : 0;
    // Front and back need no reference object, so an existing selection is moved at once and no
    // picks follow. The other modes ignore the selection.
    if (current && (mode == kOrderFront || mode == kOrderBack) && current->CountSelectedEntities() > 0) {
        // Moves made by picks before a restart from the menu stay one step of their own.
        RecordRun();
        CUndoManager& undo = current->Drawing().UndoManager();
        undo.BeginGroup();
        if (mode == kOrderFront)
            current->SelToEnd();
        else
            current->SelToStart();
        undo.EndGroup();
        window->Redraw();
        block = 0;
        return false;
    }
    // A restart from the menu goes on with the run's order as it began.
    if (current && !moved)
        before = dbListOrder(*current);
    // The tens hold the mode and the units the pick: mode 4 begins at 41 and waits for its
    // reference object at 42.
    step = mode * 10 + 1;
    ShowModePrompt(kOrderModeKeys[static_cast<size_t>(mode - 1)]);
    HideCrossCursor();
    window->Redraw();
    return true;
}

void CCmd_ORDER::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    ZvDbBlock* const ordered = OrderedBlock();
    ZvDbEntity* const hit =
        ordered ? ordered->PickEntity(cmdPickSquare(*window, point), false, kRegenStepNone) : nullptr;
    if (!hit)
        return;
    CYqList& list = ordered->Entities();
    bool changed = false;
    switch (step) {
    // The front is the end of the entity list and the back its start.
    case 11: changed = list.MoveToEnd(hit); break;
    case 21: changed = list.MoveToStart(hit); break;
    case 31:
    case 41:
    case 51:
        // These modes need two objects; the first is only remembered, as a handle, and nothing
        // moves yet.
        firstObject = hit->Handle();
        ++step;
        window->Redraw();
        return;
    case 32:
    case 42:
    case 52: {
        ZvDbEntity* const first = cmdLiveEntity(firstObject);
        // An object cannot be placed relative to itself; the step stays, so another reference can
        // be picked.
        if (hit == first)
            return;
        // The first object may be gone by now. Then nothing moves, but the command still goes back
        // to the first pick.
        if (first)
            changed = step == 32 ? list.MoveAfter(first, hit) : step == 42 ? list.MoveBefore(first, hit)
                                                                           : list.Swap(first, hit);
        firstObject = 0;
        // Back to the first pick of the same mode, ready for another pair.
        --step;
        break;
    }
    default: return;
    }
    // Set only when the list reports a change. The drawing is marked here because the undo record
    // follows only in RecordRun.
    if (changed) {
        moved = true;
        ordered->Drawing().modified = true;
    }
    window->Redraw();
}

void CCmd_ORDER::OnRButtonDown(const CGePoint&, const WndPixel& pixel, bool, bool)
{
    std::vector<YqMenuItem> items;
    for (int32_t m = kOrderFront; m <= kOrderSwap; ++m)
        items.push_back(wndMenuItem(kOrderMenuFirst + m - 1, kOrderModeKeys[static_cast<size_t>(m - 1)],
                                    m == mode ? kMfChecked : 0));
    items.push_back(wndMenuSeparator());
    items.push_back(wndMenuItem(kCmdMenuExit, u"CMD_MENU_EXIT"));
    const int32_t answer = TrackMenuItems(pixel, items);
    if (answer == kCmdMenuExit) {
        EndOnRButtonDown();
        return;
    }
    const int32_t chosen = answer - kOrderMenuFirst + 1;
    // An answer outside the five modes or the mode already active changes nothing. The fourth
    // entry, kOrderMenuFirst + 3, gives mode 4.
    if (chosen < kOrderFront || chosen > kOrderSwap || chosen == mode)
        return;
    mode = chosen;
    // Start returns false when it moved a selection at once or found no more to wait for, and the
    // run then ends here.
    if (!Start(0))
        EndOnRButtonDown();
}

void CCmd_ORDER::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    wndDrawRect(cmdPickSquare(*window, point), canvas, *window);
    // The default text serves the first pick of every mode but swap, which names its two objects
    // separately.
    switch (step) {
    case 32:
    case 42: window->SetCursorText(u"ORDER_REFOBJECT"); break;
    case 51: window->SetCursorText(u"ORDER_OBJ1"); break;
    case 52: window->SetCursorText(u"ORDER_OBJ2"); break;
    default: window->SetCursorText(u"ORDER_OBJECT"); break;
    }
}

void CCmd_ORDER::Finish()
{
    // Must come before block is cleared, because RecordRun finds the block through that handle.
    RecordRun();
    block = 0;
    firstObject = 0;
    RestoreCrossCursor();
    CBaseCmd::Finish();
}

namespace {

// Unlike makers that hand over the whole entry, this one passes id, name and prompt key
// separately, as these constructors expect.
template <class Command> std::unique_ptr<CBaseCmd> cmdMakeOffsetOrder(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<Command>(window, entry.id, entry.name, entry.promptKey);
}

} // namespace

void cmdRegisterOffsetOrder()
{
    wndSetCmdMaker(CAD_CMD_OFFSET, cmdMakeOffsetOrder<CCmd_OFFSET>);
    wndSetCmdMaker(CAD_CMD_ORDER, cmdMakeOffsetOrder<CCmd_ORDER>);
}
