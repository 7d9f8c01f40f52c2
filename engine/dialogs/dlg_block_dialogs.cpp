// The block dialogs' entries: each asks the answer seam first under its name, else shows its
// window; what they end with is checked as their windows would check it before it is applied.
#include "engine/dialogs/dlg_block_dialogs.h"

#include "engine/base/yqlang.h"
#include "engine/base/yqpath.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_record_edit.h"
#include "engine/dialogs/dlg_blocks.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_file_host.h"
#include "engine/dialogs/dlg_files.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_yesnoall.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <cmath>
#include <functional>
#include <optional>

namespace {

// What a host's answer to Block Definition may hold: what the dialog's fields could hold.
bool CreateBlockFieldsFit(const ZvBlockParams& p)
{
    // The limits are inclusive, and the mode test relies on kBlkEntRetain and kBlkEntDelete being
    // the lowest and highest of the modes. The finite test turns away NaN and infinity, which a
    // host can put in the record. An empty name passes here; only an OK answer goes on to the
    // fuller check in dlgCreateBlockAccept.
    return p.name.size() <= kRecordNameMax && p.description.size() <= kRecordDescriptionMax &&
           std::isfinite(p.basePoint.x) && std::isfinite(p.basePoint.y) && p.mode >= kBlkEntRetain &&
           p.mode <= kBlkEntDelete;
}

// The file asked, read and its blocks offered, the window held meanwhile.
void AddBlocksFromFile(CBaseWnd& window, YqWindowRef owner, ZvDbBlock*& chosen)
{
    // Remembered so that it can be compared once the dialogs have closed.
    ZvDbDrawing* const drawing = window.ShownDrawing();
    if (!drawing)
        return;
    std::u16string fileName;
    if (!dlgOpenDrawing(owner, dlgDrawingOpenFilter(), fileName) || fileName.empty())
        return;
    // The file is read into a drawing of its own, so a failed load leaves the shown drawing
    // untouched. It is declared before the rows built on it and therefore outlives them.
    ZvDbDrawing source;
    source.InitNew();
    std::u16string error;
    if (!source.Load(fileName, error, nullptr)) {
        yqMessageBox(owner, yqLangFormat(u"APP_CANT_OPEN_FILE", {u"s"}, {fileName}),
                     wndState().messageCaption, kMbOk | kMbIconError);
        return;
    }
    DlgBlockFileRows rows(source);
    const std::optional<intptr_t> answer = yqDialogAnswer(kDlgAddBlocksFromFileName, &rows, kDlgBlockFileCancel);
    const intptr_t result = answer ? *answer : dlgShowBlockFile(owner, yqFileName(fileName, true), rows);
    // Blocks go in only if the window still shows the drawing it showed at the start; otherwise
    // the import would use a pointer to a drawing that is no longer the one on screen.
    if (result != kDlgBlockFileOk || window.ShownDrawing() != drawing)
        return;
    // A null result leaves the caller's earlier choice as it was.
    if (ZvDbBlock* last = rows.Import(*drawing, owner))
        chosen = last;
}
} // namespace

// Works on a copy of the parameters, which reaches the caller only on OK or on a pick; on other
// results the caller gets 0 and its fields stay, except that existing is already cleared.
intptr_t dlgCreateBlock(CBaseWnd& window, ZvBlockParams& params)
{
    auto* const drawingWindow = dynamic_cast<ZvWindow*>(&window);
    ZvDbBlock* const source = drawingWindow ? drawingWindow->Block() : nullptr;
    if (!source)
        return 0;
    params.existing = nullptr;
    const int32_t selectionCount = source->CountSelectedEntities();
    ZvBlockParams edited = params;
    const intptr_t result = wndModal(&window, [&]() -> intptr_t {
        // Lives inside the modal run, so the preview block remains valid for as long as the dialog
        // can draw it and is gone before the result is handled.
        DlgPreviewBlock preview(*source, params.basePoint);
        const std::optional<intptr_t> answer = yqDialogAnswer(kCmdCreateBlockDialog, &edited, 0);
        if (!answer)
            return dlgShowCreateBlock(window, edited, preview.Block(), selectionCount);
        if (!CreateBlockFieldsFit(edited))
            return 0;
        // Only OK is put through the accept check, and a refusal turns it into 0. A pick is let
        // through unchecked, because the dialog's work is not finished at that point.
        return *answer == kIdOk && !dlgCreateBlockAccept(window, edited, selectionCount) ? 0 : *answer;
    });
    window.Focus();
    if (result != kIdOk && result != kCmdCreateBlockPick)
        return 0;
    params = edited;
    // A pick does not settle which block is to be replaced, so a value left in the copy must not
    // reach the caller.
    if (result == kCmdCreateBlockPick)
        params.existing = nullptr;
    return result;
}

intptr_t dlgInsertBlock(CBaseWnd& window, CmdInsertBlockRecord& record)
{
    ZvDbBlockRef* const reference = record.reference;
    if (!reference || !reference->Block())
        return 0;
    // The insertion is edited in place, so its state has to be saved before anything is asked. The
    // record handed to the host is a copy, but its pointer leads to this same reference, and
    // changes made through it are covered too.
    const DlgInsertKept kept = dlgKeepInsert(*reference);
    CmdInsertBlockRecord asked = record;
    const intptr_t result = wndModal(&window, [&] {
        const std::optional<intptr_t> answer = yqDialogAnswer(kCmdInsertBlockDialog, &asked, 0);
        return answer ? *answer : dlgShowInsertBlock(window, *reference);
    });
    window.Focus();
    // Any answer but OK, including 0 and codes unknown here, puts the saved state back.
    if (result != kIdOk) {
        dlgRestoreInsert(kept, *reference);
        return 0;
    }
    return kIdOk;
}

intptr_t dlgBlocksChange(ZvDbDrawing& drawing, ZvDbBlock*& chosen, const std::function<intptr_t()>& show)
{
    drawing.CountRecordUsage();
    // Renames, comments and deletion marks show at once; what the manager ends with decides
    // whether they stay, with the chosen block as the table's current one, as one step of undo.
    DbRecordEdit edits(drawing, {kDbKindBlock});
    intptr_t result = 0;
    {
        // The inner scope ends this object right after the dialog, before the current block is set
        // and the edit finished.
        const DlgEventsOff events(true);
        result = show();
    }
    // Only kDlgIdCancel drops the edits. A result of 0 keeps them, although dlgBlocks then reports
    // 0 to its caller.
    const bool keep = result != kDlgIdCancel;
    // The chosen block may have been marked deleted while the manager was open, so it is tested
    // again here.
    if (keep && chosen && chosen->IsOrdinary() && !chosen->IsDeleted())
        drawing.Blocks().SetCurrent(chosen);
    edits.Finish(keep);
    return result;
}

intptr_t dlgBlocks(CBaseWnd& window, CmdBlocksRecord& record)
{
    ZvDbDrawing* const drawing = record.drawing ? record.drawing : window.ShownDrawing();
    if (!drawing)
        return 0;
    ZvDbBlockTable& table = drawing->Blocks();
    const auto listed = [](ZvDbBlock* block) { return block && block->IsOrdinary() && !block->IsDeleted() ? block : nullptr; };
    // Null when the current block is not an ordinary one or is deleted, so the manager can open
    // with nothing chosen.
    ZvDbBlock* chosen = listed(table.CurrentBlock());
    CmdBlocksRecord asked{drawing};
    const intptr_t result = wndModal(&window, {drawing}, [&] {
        return dlgBlocksChange(*drawing, chosen, [&] {
            const std::optional<intptr_t> answer = yqDialogAnswer(kCmdBlocksDialog, &asked, 0);
            if (!answer)
                return dlgShowBlocks(window, 0, *drawing, chosen);
            // A host's answer chooses through the table's current block.
            chosen = listed(table.CurrentBlock());
            return *answer;
        });
    });
    window.Redraw();
    window.Focus();
    return result == kIdOk || result == kCmdBlocksInsert ? result : 0;
}

bool dlgSelectBlock(CBaseWnd& window, YqWindowRef owner, ZvDbBlock*& block)
{
    ZvDbDrawing* const drawing = window.ShownDrawing();
    if (!drawing)
        return false;
    // Serial 0 stands for no block, both for the starting choice and for the host's answer.
    DlgSelectBlockRecord record{drawing, block ? block->Serial() : 0};
    ZvDbBlock* chosen = block;
    const bool ok = wndModal(&window, [&] {
        const std::optional<intptr_t> answer = yqDialogAnswer(kDlgSelectBlockName, &record, 0);
        if (!answer)
            return dlgShowSelectBlock(window, owner, *drawing, chosen);
        // An answer of OK with serial 0 succeeds and clears the choice, while a serial that leads
        // to no block, or to a deleted one, makes the whole call fail.
        chosen = record.serial == 0 ? nullptr : dlgBlockBySerial(drawing->Blocks(), record.serial);
        // Only a listed block may be chosen.
        return *answer == kIdOk &&
               (record.serial == 0 || (chosen && chosen->IsOrdinary() && !chosen->IsDeleted()));
    });
    if (!ok)
        return false;
    // Written only on success, so a cancelled or refused choice leaves the caller's block alone.
    block = chosen;
    return true;
}

void dlgAddBlocksFromFile(CBaseWnd& window, YqWindowRef owner, ZvDbBlock*& chosen)
{
    // One modal run spans the file prompt, the error box and the block list, so the window is not
    // released between them.
    wndModal(&window, [&] { AddBlocksFromFile(window, owner, chosen); });
}

intptr_t dlgAskBlockReloadWindow(YqWindowRef owner, const DlgAskBlockReloadData& data)
{
    // The question's area is worked out from the owner window; the answer goes back to the caller
    // unchanged.
    DlgYesNoAllData question{data.prompt, data.caption, dlgQuestionArea(owner)};
    return dlgYesNoAll(owner, question);
}
