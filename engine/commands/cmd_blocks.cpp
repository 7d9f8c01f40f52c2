// BLOCK, BLOCKS and INSERT over the block's SelBlock, the factory's references and the block
// dialogs of the window's registry.
#include "engine/commands/cmd_blocks.h"

#include "engine/base/yqlang.h"
#include "engine/commands/cmd_insert_choices.h"
#include "engine/commands/cmd_place_figures.h"
#include "engine/commands/cmd_placeholder.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <cmath>

namespace {

// Tested in the table walk of cmdInsertableBlock but not on the current block: a current block
// with this bit set is still taken.
constexpr uint32_t kCmdBlockHiddenFromInsert = 0x80000000u;

// Handle 0 gives null without a lookup. The kind passed to Get is what makes the downcast below
// valid, so the two must stay in step.
ZvDbBlock* CmdBlockByHandle(ApiHandle handle)
{
    ZvDbTableRecord* record =
        handle ? apiHandles().Get<ZvDbTableRecord>(handle, ZvDbTableRecord::kHandleKind, kDbKindBlock) : nullptr;
    return static_cast<ZvDbBlock*>(record);
}

} // namespace

CCmd_BLOCK::CCmd_BLOCK(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
    selectionBased = cmdIsSelectionBased(entry.id);
    params.mode = kBlkEntConvert;
}

bool CCmd_BLOCK::Start(int32_t /*param*/)
{
    if (!HasSelection()) {
        window->Focus();
        return false;
    }
    ZvWindow* const drawingWindow = DrawingWindow();
    CGeRect box;
    // The default base point is the middle of the selection's box: a box from (0, 0) to (10, 4)
    // gives (5, 2). If the extents cannot be computed, the point params already holds stays.
    if (drawingWindow && drawingWindow->Block() && drawingWindow->Block()->CalcSelExtents(box))
        params.basePoint = {(box.left + box.right) / 2.0, (box.bottom + box.top) / 2.0};
    return DialogStep();
}

// Start, a left click in step 1 and the right button all come through here, with params carrying
// the entries from one opening to the next. OK makes the block, the pick answer sets step 1 and
// returns true, and any other answer sets stop and returns false. Without a block no dialog opens
// and the run stops too.
bool CCmd_BLOCK::DialogStep()
{
    ZvWindow* const drawingWindow = DrawingWindow();
    ZvDbBlock* const block = drawingWindow ? drawingWindow->Block() : nullptr;
    intptr_t answer = 0;
    if (block) {
        // params outlives one opening, so this is cleared each time and a block left by an earlier
        // pass is not carried into the next.
        params.existing = nullptr;
        answer = wndDialogs().Open(kCmdCreateBlockDialog, *window, params, 0);
    }
    if (answer == kIdOk && block) {
        CUndoManager& undo = block->Drawing().UndoManager();
        // The group makes everything SelBlock records a single undo step.
        undo.BeginGroup();
        ZvDbBlockRef* made = nullptr;
        block->SelBlock(params, &made, true);
        undo.EndGroup();
        drawingWindow->UpdateFromBlock(nullptr);
    }
    window->Redraw();
    window->Focus();
    if (answer == kCmdCreateBlockPick && block) {
        step = 1;
        return true;
    }
    stop = true;
    return false;
}

void CCmd_BLOCK::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    if (step != 1)
        return;
    params.basePoint = point;
    // The picked point is already in params when the dialog reopens. False means that no further
    // pick is wanted, so the run ends here; true waits for another click.
    if (!DialogStep())
        EndOnRButtonDown();
}

void CCmd_BLOCK::OnMouseMove(WndCanvas&, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    if (step == 1)
        ShowCursorCoords(point);
}

// The selection is dropped however the run ended, also after a cancelled dialog.
void CCmd_BLOCK::Finish()
{
    FinishRun();
    if (ZvWindow* drawingWindow = DrawingWindow(); drawingWindow && drawingWindow->Block())
        drawingWindow->Block()->Unselect();
}

CCmdPlaceRef::CCmdPlaceRef(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

// The reference is not stored separately but read from the preview, so it becomes null as soon as
// SetPreview(nullptr) has released it.
ZvDbBlockRef* CCmdPlaceRef::Reference() const
{
    return dbAsBlockRef(Preview());
}

ZvDbBlockRef* CCmdPlaceRef::MakeReference(ZvDbBlock& shown)
{
    ZvDbBlock* const inserted = cmdInsertableBlock(shown.Drawing());
    // The reference is reported once, when it is placed.
    shown.skipNextReport = true;
    // The point, scales and angle are the command's members, which hold the last insertion's
    // values or those a repeat has loaded.
    ZvDbBlockRef* const made = shown.AddBlockRef(inserted, point, scaleX, scaleY, angle);
    // Cleared by hand whether or not a reference was made, so the flag cannot swallow the report
    // of a later entity.
    shown.skipNextReport = false;
    if (made)
        BeginPreview(made);
    return made;
}

bool CCmdPlaceRef::EnterScreenSteps(ZvDbBlockRef& reference)
{
    const CmdInsertChoices& choices = cmdInsertChoices();
    // With nothing to pick, the run is already decided: the outcome is set here and Finish does
    // the insertion, although the caller gets false.
    if (!choices.pointOnScreen && !choices.scaleOnScreen && !choices.angleOnScreen) {
        outcome = kPlaceInsert;
        return false;
    }
    ZvDbBlock* const shown = reference.RefBlock();
    // Fixed once for the run as the length that stands for scale 1 in step 2; 1.0 serves when the
    // reference has no block.
    unit = shown ? cmdInsertUnitLength(shown->GetExtents()) : 1.0;
    // Starts at the first chosen step: with scale and rotation chosen but not the point, the run
    // begins at 2.
    step = choices.pointOnScreen ? 1 : choices.scaleOnScreen ? 2 : 3;
    ZvWindow* const drawingWindow = DrawingWindow();
    if (step == 1 && drawingWindow && shown)
        drawingWindow->CollectPlacePoints(*shown);
    window->Redraw();
    window->Focus();
    return true;
}

// Steps that were not chosen are skipped. With point and rotation chosen, done = 1 fails the first
// test and goes to step 3; done = 3 then fails both tests and ends in the insertion.
void CCmdPlaceRef::NextStepAfter(int32_t done)
{
    const CmdInsertChoices& choices = cmdInsertChoices();
    if (done < 2 && choices.scaleOnScreen) {
        step = 2;
    } else if (done < 3 && choices.angleOnScreen) {
        step = 3;
    } else {
        // Must be set before the run ends, because Finish reads it to choose between inserting the
        // reference and dropping it.
        outcome = kPlaceInsert;
        EndOnRButtonDown();
        return;
    }
    window->RestoreBackBuffer();
}

// Compares each axis on its own, so the tolerance is a square, not a circle. With a pixel size of
// 0.5, an offset of (0.5, 0.5) still counts as within. The size comes from the view, so the
// tolerance follows the zoom.
bool CCmdPlaceRef::WithinPixel(const CGePoint& a, const CGePoint& b) const
{
    const double size = window->View().pixelSize;
    return std::fabs(a.x - b.x) <= size && std::fabs(a.y - b.y) <= size;
}

bool CCmdPlaceRef::TakePoint(ZvDbBlockRef& reference, const CGePoint& at)
{
    // The mouse move may already have put the reference at this point; then there is nothing to
    // set.
    if (!(reference.Position() == at))
        reference.SetPosition(at, true);
    return true;
}

void CCmdPlaceRef::OnLButtonDown(const CGePoint& at, const WndPixel&, bool, bool)
{
    ZvDbBlockRef* const reference = Reference();
    if (!reference)
        return;
    if (step == 1) {
        const bool goOn = TakePoint(*reference, at);
        // The outcome is tested before goOn because INSERT's TakePoint may settle the insertion
        // and still return false. False without that outcome leaves step 1 active for another
        // click.
        if (outcome == kPlaceInsert)
            EndOnRButtonDown();
        else if (goOn)
            NextStepAfter(1);
        return;
    }
    const CGePoint& base = reference->Position();
    // A click on the base point gives neither a usable distance nor a direction, so it is ignored
    // and the step stays.
    if (WithinPixel(at, base))
        return;
    if (step == 2) {
        // Without a valid scale the reference keeps the one it has, such as that of the last mouse
        // move, and the run still goes on.
        if (const auto scale = cmdInsertScale(std::hypot(at.x - base.x, at.y - base.y), unit))
            reference->SetScale(*scale);
        NextStepAfter(2);
    } else if (step == 3) {
        // The angle in radians from the x axis, between -pi and pi: a click straight above the
        // base gives pi/2.
        reference->SetAngle(std::atan2(at.y - base.y, at.x - base.x));
        NextStepAfter(3);
    }
}

// The preview changes the reference itself, not a copy, so Insert later reads position, scale and
// angle straight from it.
void CCmdPlaceRef::OnMouseMove(WndCanvas& canvas, const CGePoint& at, const WndPixel&, bool, bool, YqColour)
{
    ZvDbBlockRef* const reference = Reference();
    ZvWindow* const drawingWindow = DrawingWindow();
    if (!reference || !drawingWindow)
        return;
    if (step == 1) {
        reference->SetPosition(at, false);
        ShowCursorCoords(at);
    } else if (step == 2 || step == 3) {
        // Taken by value, so the base used for the band does not depend on what the setters below
        // do to the reference.
        const CGePoint base = reference->Position();
        const double distance = std::hypot(at.x - base.x, at.y - base.y);
        std::u16string shown;
        if (step == 2 && !WithinPixel(at, base)) {
            if (const auto scale = cmdInsertScale(distance, unit)) {
                reference->SetScale(*scale);
                shown = u"S=" + FormatLength(*scale);
            }
        } else if (step == 3 && distance >= 1e-7) {
            // The rotation follows the cursor down to a tiny distance, while a click needs more
            // than a pixel. The limit keeps out a cursor on the base, where there is no direction.
            reference->SetAngle(std::atan2(at.y - base.y, at.x - base.x));
            shown = u"A=" + FormatAngle(reference->Angle());
        }
        wndDrawLine(*window, canvas, base, at);
        wndDrawCross(*window, canvas, at, 2);
        if (!shown.empty())
            window->SetCursorText(shown.c_str());
    } else {
        return;
    }
    // The reference must be brought up to date after the changes above, or the temporary drawing
    // would show its former state.
    reference->Update();
    drawingWindow->DrawTempEntity(*reference, canvas);
}

void CCmdPlaceRef::Insert(ZvDbBlockRef& reference)
{
    point = reference.Position();
    scaleX = reference.ScaleX();
    scaleY = reference.ScaleY();
    angle = reference.Angle();
    ZvDbBlock* const home = reference.Block();
    // Releases the reference from the preview before FinishRun, which would otherwise remove it as
    // one that was not placed.
    SetPreview(nullptr);
    reference.flags &= ~kEntFlagHidden;
    reference.Update();
    // Ends the run, and with it the quiet hold on the block, before the insertion is reported
    // below.
    FinishRun();
    if (!home)
        return;
    home->UpdateExtents(&reference);
    home->Drawing().OnEntityAdded(reference, true);
}

void CCmdPlaceRef::Finish()
{
    ZvDbBlockRef* const reference = Reference();
    // Insert has already called FinishRun when it returns; the call below then finds no preview
    // left to remove.
    if (outcome == kPlaceInsert && reference)
        Insert(*reference);
    // A reference not placed goes, with its identifier; the block held quiet is given back.
    FinishRun();
    // The command's members outlast the run, so an old outcome must not decide the next one.
    outcome = kPlaceNothing;
    ZvWindow* const drawingWindow = DrawingWindow();
    if (drawingWindow) {
        drawingWindow->ClearPlacePoints();
        drawingWindow->UpdateFromBlock(nullptr);
    }
    window->Redraw();
    window->Focus();
}

// Opens the manager and acts on its answer: insert starts a placement, OK edits the current block
// in place, and any other answer leaves a block being shown, if there is one. Only the insert path
// can return true.
bool CCmd_BLOCKS::Start(int32_t /*param*/)
{
    ZvWindow* const drawingWindow = DrawingWindow();
    if (!drawingWindow || !drawingWindow->Block())
        return false;
    outcome = kPlaceNothing;
    ZvDbDrawing& drawing = drawingWindow->Block()->Drawing();
    CmdBlocksRecord record{&drawing};
    intptr_t answer = 0;
    {
        // Events are off just while the manager is open; the scope closes before the answer is
        // handled, so the placement is reported as usual.
        const DbEventsOff eventsOff;
        answer = wndDialogs().Open(kCmdBlocksDialog, *window, record, 0);
    }
    if (answer == kCmdBlocksInsert) {
        if (drawingWindow->IsBlockShown()) {
            window->AskMessageBox(yqLangText(u"EDITBLOCK_NOCMD"), wndState().messageCaption, kMbOk | kMbIconError);
            return false;
        }
        ZvDbBlockRef* const reference = MakeReference(*drawingWindow->Block());
        if (!reference)
            return false;
        // From here the reference exists but is not placed. A cancelled dialog leaves this
        // outcome, and Finish then drops the reference.
        outcome = kPlaceRemove;
        CmdInsertBlockRecord asked{reference};
        if (wndDialogs().Open(kCmdInsertBlockDialog, *window, asked, 0) != kIdOk)
            return false;
        // The reference was made before the dialog, with the block current then. The dialog may
        // have made another one current, so the reference is pointed at that.
        if (ZvDbBlock* chosen = drawing.Blocks().CurrentBlock(); chosen && chosen->IsOrdinary())
            reference->SetBlock(chosen);
        return EnterScreenSteps(*reference);
    }
    if (answer == kIdOk) {
        if (ZvDbBlock* edited = drawing.Blocks().CurrentBlock(); edited && edited->IsOrdinary())
            drawingWindow->EditBlockInPlace(edited);
        return false;
    }
    if (drawingWindow->IsBlockShown()) {
        // Comes before SetBlock, since it needs the block that was shown until now. The view and
        // its zoom history belong to that block too, so both are renewed afterwards.
        drawing.UpdateBlockRefs(drawingWindow->Block());
        drawingWindow->SetBlock(drawing.Blocks().FirstBlock(), true);
        drawingWindow->ZoomExtents();
        drawingWindow->ClearZoomHistory();
    }
    return false;
}

ZvDbBlock* cmdInsertableBlock(ZvDbDrawing& drawing)
{
    ZvDbBlockTable& table = drawing.Blocks();
    if (ZvDbBlock* current = table.CurrentBlock(); current && current->IsOrdinary() && !current->IsDeleted())
        return current;
    for (ZvDbBlock* b = table.FirstBlock(); b; b = b->NextBlock()) {
        if (b->IsOrdinary() && !b->IsDeleted() && (b->flags & kCmdBlockHiddenFromInsert) == 0) {
            // Made current because the commands read CurrentBlock again after the dialog and must
            // find the block chosen here.
            table.SetCurrent(b);
            return b;
        }
    }
    return nullptr;
}

// The mode is kept between runs: a parameter other than the three named ones runs in the mode last
// set. The reset parameter just goes back to the dialog mode and starts nothing.
bool CCmd_INSERT::Start(int32_t param)
{
    if (param == kInsertReset) {
        mode = 0;
        return false;
    }
    if (param == kInsertWithDialog)
        mode = 0;
    else if (param == kInsertRepeat)
        mode = 1;
    ZvWindow* const drawingWindow = DrawingWindow();
    if (!drawingWindow || !drawingWindow->Block())
        return false;
    if (drawingWindow->IsBlockShown()) {
        window->AskMessageBox(yqLangText(u"EDITBLOCK_NOCMD"), wndState().messageCaption, kMbOk | kMbIconError);
        return false;
    }
    outcome = kPlaceNothing;
    ZvDbDrawing& drawing = drawingWindow->Block()->Drawing();
    CmdInsertChoices& choices = cmdInsertChoices();
    ZvDbBlock* const remembered = CmdBlockByHandle(choices.block);
    // A remembered block of another drawing is passed over, since its reference could not be made
    // here; the run then uses this drawing's own current block.
    if (mode == 1 && remembered && &remembered->Drawing() == &drawing) {
        // Set before cmdInsertableBlock is asked, so that it returns the remembered block. If that
        // one is deleted or not ordinary, the walk through the table finds another.
        drawing.Blocks().SetCurrent(remembered);
        point = {choices.x, choices.y};
        scaleX = choices.scaleX;
        scaleY = choices.scaleY;
        angle = choices.angle;
    }
    ZvDbBlock* const inserted = cmdInsertableBlock(drawing);
    if (!inserted) {
        window->AskMessageBox(yqLangText(u"BLK_NOBLOCKS"), wndState().messageCaption, kMbOk | kMbIconError);
        return false;
    }
    ZvDbBlockRef* const reference = MakeReference(*drawingWindow->Block());
    if (!reference)
        return false;
    outcome = kPlaceRemove;
    if (mode == 0) {
        CmdInsertBlockRecord asked{reference};
        if (wndDialogs().Open(kCmdInsertBlockDialog, *window, asked, 0) != kIdOk)
            return false;
    } else if (!remembered || &remembered->Drawing() != &drawing) {
        // Nothing usable was remembered, so the block taken instead is stored for the next repeat
        // to find.
        choices.block = inserted->Handle();
    }
    if (ZvDbBlock* chosen = drawing.Blocks().CurrentBlock(); chosen && chosen->IsOrdinary())
        reference->SetBlock(chosen);
    return EnterScreenSteps(*reference);
}

bool CCmd_INSERT::TakePoint(ZvDbBlockRef& reference, const CGePoint& at)
{
    // SetPosition's result is needed here: for a block with a placement, a point not taken leaves
    // the outcome alone and the run waits in step 1 for another.
    const bool taken = reference.SetPosition(at, true);
    ZvDbBlock* const shown = reference.RefBlock();
    if (shown && shown->placement) {
        // A block placed on a surface takes its scale and angle from there: the point ends it.
        if (taken)
            outcome = kPlaceInsert;
        return false;
    }
    return true;
}

// Stores the placement both in the command and in the shared insert choices, from which a repeat
// loads it. Then the reference is either inserted whole by the base class or replaced by its
// pieces.
void CCmd_INSERT::Insert(ZvDbBlockRef& reference)
{
    CmdInsertChoices& choices = cmdInsertChoices();
    point = reference.Position();
    scaleX = reference.ScaleX();
    scaleY = reference.ScaleY();
    angle = reference.Angle();
    choices.x = point.x;
    choices.y = point.y;
    choices.scaleX = scaleX;
    choices.scaleY = scaleY;
    choices.angle = angle;
    choices.lastReference = reference.Handle();
    ZvDbBlock* const home = reference.Block();
    if (!home)
        return;
    if (!choices.explode) {
        CCmdPlaceRef::Insert(reference);
        return;
    }
    // The pieces are reported, the reference itself never was: it goes deleted while the block is
    // still quiet, so undoing the pieces does not bring it back.
    reference.flags &= ~kEntFlagHidden;
    ZvDbEntity* first = nullptr;
    int32_t count = 0;
    reference.Explode(&count, &first);
    reference.SetDeleted(true);
    SetPreview(nullptr);
    FinishRun();
    // The reference is deleted by now, so its handle, stored above, must not be offered as the
    // last one.
    choices.lastReference = 0;
    CUndoManager& undo = home->Drawing().UndoManager();
    undo.BeginGroup();
    // The walk runs to the end of the block's entity list and uses the count just to tell whether
    // there are pieces. It relies on the pieces standing last in that list. Their reports share
    // one undo group, so a single undo takes them all back.
    for (ZvDbEntity* piece = count > 0 ? first : nullptr; piece; piece = piece->NextEntity()) {
        home->UpdateExtents(piece);
        home->Drawing().OnEntityAdded(*piece, false);
    }
    undo.EndGroup();
}

void cmdRegisterBlockCommands()
{
    wndSetCmdMaker(CAD_CMD_BLOCK, cmdMake<CCmd_BLOCK>);
    wndSetCmdMaker(CAD_CMD_BLOCKS, cmdMake<CCmd_BLOCKS>);
    wndSetCmdMaker(CAD_CMD_INSERT, cmdMake<CCmd_INSERT>);
}
