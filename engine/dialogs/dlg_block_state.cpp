// The block dialogs' lists, lookups, checks and kept values, without windows.
#include "engine/dialogs/dlg_block_state.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block_ask.h"
#include "engine/database/db_block_edit.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_table.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/window/wnd_state.h"

#include <algorithm>

namespace {

// Holds the rules of the block dialogs apart from their windows. Lists come from walking a
// drawing's block chain, filtering it and sorting the result stably, so blocks that compare equal
// keep their table order. Block Definition first classifies its input and then turns the result
// into messages and the record's existing block. Insert Block takes a snapshot that a cancel
// writes back to the reference, the shared insert choices and the table's current block. The file
// import keeps rows and checks as parallel lists, which must stay the same length, until the
// checked rows are copied.
std::vector<ZvDbBlock*> SortedBlocks(const ZvDbBlockTable& table, bool withDeleted)
{
    std::vector<ZvDbBlock*> list;
    for (ZvDbBlock* b = table.FirstBlock(); b; b = b->NextBlock())
        if (b->IsOrdinary() && (withDeleted || !b->IsDeleted()))
            list.push_back(b);
    std::stable_sort(list.begin(), list.end(),
                     [](const ZvDbBlock* a, const ZvDbBlock* b) { return dbRecordSortsBefore(*a, *b); });
    return list;
}

} // namespace

std::vector<ZvDbBlock*> dlgBlockList(const ZvDbBlockTable& table)
{
    return SortedBlocks(table, false);
}

ZvDbBlock* dlgFindBlock(const ZvDbBlockTable& table, std::u16string_view name)
{
    // The table's lookup also finds layouts and the model space; they become null here, so a
    // caller cannot tell such a name from an unknown one.
    ZvDbBlock* const found = table.FindBlock(name);
    return found && found->IsOrdinary() ? found : nullptr;
}

ZvDbBlock* dlgBlockBySerial(const ZvDbBlockTable& table, int32_t serial)
{
    // Searches the whole chain without testing kind or deletion mark, so a caller that needs an
    // ordinary, live block must check that itself.
    for (ZvDbBlock* b = table.FirstBlock(); b; b = b->NextBlock())
        if (b->Serial() == serial)
            return b;
    return nullptr;
}

std::u16string dlgQuotedBlockName(std::u16string_view name)
{
    std::u16string quoted(1, u'"');
    quoted.append(name);
    quoted.push_back(u'"');
    return quoted;
}

// The new block is handed to no table, so the unique_ptr is its one owner. Name, quiet flag and
// base point are set before the copies go in, and Update runs once at the end, when the content is
// complete.
DlgPreviewBlock::DlgPreviewBlock(ZvDbBlock& source, const CGePoint& basePoint)
    : block(std::make_unique<ZvDbBlock>(source.Drawing(), kBlockOrdinary))
{
    block->SetName(kDlgPreviewBlockName);
    block->quiet = true;
    block->SetBasePoint(basePoint);
    for (const ZvDbEntity* e : dbSelectedEntities(source))
        e->CloneTo(block.get());
    block->Update();
}

DlgPreviewBlock::~DlgPreviewBlock() = default;

DlgCreateBlockRefusal dlgCreateBlockRefusal(const ZvBlockParams& params, int32_t selectionCount,
                                            const ZvDbBlockTable& table)
{
    // The first failing check wins: an empty name with nothing selected gives NoName.
    if (params.name.empty())
        return DlgCreateBlockRefusal::NoName;
    if (selectionCount < 1)
        return DlgCreateBlockRefusal::NothingSelected;
    // Asks the table itself, not dlgFindBlock, so that the name of a layout or the model space
    // also counts as taken.
    if (table.FindBlock(params.name))
        return DlgCreateBlockRefusal::Exists;
    return DlgCreateBlockRefusal::None;
}

bool dlgCreateBlockAccept(CBaseWnd& window, ZvBlockParams& params, int32_t selectionCount)
{
    // Without a shown drawing there is no table to check against, and OK is refused without a
    // message.
    const ZvDbDrawing* const drawing = window.ShownDrawing();
    if (!drawing)
        return false;
    const ZvDbBlockTable& table = drawing->Blocks();
    const std::u16string_view caption = wndState().messageCaption;
    const std::u16string quoted = dlgQuotedBlockName(params.name);
    switch (dlgCreateBlockRefusal(params, selectionCount, table)) {
    case DlgCreateBlockRefusal::NoName:
        window.AskMessageBox(yqLangFormat(u"BLK_NONAME", {}, {}), caption,
                             kMbOk | kMbIconWarning);
        return false;
    case DlgCreateBlockRefusal::NothingSelected:
        window.AskMessageBox(yqLangFormat(u"BLK_NOTHING", {u"s"}, {quoted}),
                             caption, kMbOk | kMbIconWarning);
        return false;
    case DlgCreateBlockRefusal::Exists: {
        ZvDbBlock* const existing = dlgFindBlock(table, params.name);
        // A layout or the model space is never redefined.
        if (!existing) {
            window.AskMessageBox(yqLangFormat(u"DG_BLKS_DUPNAME", {}, {}),
                                 caption, kMbOk | kMbIconWarning);
            return false;
        }
        const std::u16string ask = yqLangFormat(
            u"BLK_EXIST", {u"s"}, {quoted});
        // Any answer but Yes refuses and leaves the record's existing block as it was.
        if (window.AskMessageBox(ask, caption, kMbYesNo | kMbIconWarning) != kIdYes)
            return false;
        params.existing = existing;
        return true;
    }
    case DlgCreateBlockRefusal::None:
        break;
    }
    // Clears a block left from an earlier OK, which would otherwise still be taken as the one to
    // redefine under a new name.
    params.existing = nullptr;
    return true;
}

std::u16string dlgSelectionCountText(int32_t count)
{
    // Zero and negative counts share the text without a number.
    if (count < 1)
        return yqLangFormat(u"DG_BLK_NSEL0", {}, {});
    return yqLangFormat(u"DG_BLK_NSEL", {u"d"}, {count});
}

DlgInsertKept dlgKeepInsert(const ZvDbBlockRef& reference)
{
    DlgInsertKept kept;
    kept.block = reference.RefBlock();
    kept.position = reference.Position();
    kept.scaleX = reference.ScaleX();
    kept.scaleY = reference.ScaleY();
    kept.angle = reference.Angle();
    // Copied by value, because the dialog changes the shared record while this snapshot has to
    // keep the old choices.
    kept.choices = cmdInsertChoices();
    // The containing block serves only to reach the drawing's table; without one, current stays
    // null.
    if (const ZvDbBlock* shown = reference.Block())
        kept.current = shown->Drawing().Blocks().CurrentBlock();
    return kept;
}

void dlgRestoreInsert(const DlgInsertKept& kept, ZvDbBlockRef& reference)
{
    if (kept.block && kept.block != reference.RefBlock())
        reference.SetBlock(kept.block);
    reference.SetPosition(kept.position, true);
    reference.SetScaleXY(kept.scaleX, kept.scaleY);
    reference.SetAngle(kept.angle);
    CmdInsertChoices& choices = cmdInsertChoices();
    // Only these five choices are put back; the record is not replaced as a whole.
    choices.pointOnScreen = kept.choices.pointOnScreen;
    choices.scaleOnScreen = kept.choices.scaleOnScreen;
    choices.uniformScale = kept.choices.uniformScale;
    choices.angleOnScreen = kept.choices.angleOnScreen;
    choices.explode = kept.choices.explode;
    if (const ZvDbBlock* shown = reference.Block()) {
        ZvDbBlockTable& table = shown->Drawing().Blocks();
        if (table.CurrentBlock() != kept.current)
            table.SetCurrent(kept.current);
    }
}

bool dlgChooseInsertBlock(ZvDbBlockRef& reference, ZvDbBlock& block)
{
    // SetBlock is tried only after both tests pass, and the table's current block changes only
    // once the reference has taken the block. A deleted block thus changes neither.
    if (!block.IsOrdinary() || block.IsDeleted() || !reference.SetBlock(&block))
        return false;
    block.Drawing().Blocks().SetCurrent(&block);
    return true;
}

std::u16string dlgBlockComment(const ZvDbBlock& block)
{
    // With an empty description, a name of 40 UTF-16 units is shown, while one of 39 leaves the
    // box empty.
    if (block.Description().empty() && block.Name().size() >= kDlgCommentNameShownFrom)
        return block.Name();
    return block.Description();
}

void dlgLeaveBlockComment(ZvDbBlock* block, std::u16string_view box, bool edited)
{
    // The edited flag matters because the box may show the name in place of an empty description;
    // without it, merely leaving the block would store that name.
    if (!block || !edited || box == block->Description())
        return;
    block->SetDescription(box.substr(0, std::min(box.size(), kRecordDescriptionMax)));
}

int32_t dlgDeleteUnusedBlocks(ZvDbDrawing& drawing)
{
    // Must precede the loop, which relies on usageCount. Marking a block does not lower the counts
    // of blocks it uses, so those stay unmarked in this pass.
    drawing.CountRecordUsage();
    int32_t marked = 0;
    for (ZvDbBlock* b = drawing.Blocks().FirstBlock(); b; b = b->NextBlock()) {
        if (!b->IsOrdinary() || b->usageCount != 0)
            continue;
        b->flags |= kRecFlagDeleted;
        b->priority = 0;
        ++marked;
    }
    return marked;
}

DlgBlockFileRows::DlgBlockFileRows(const ZvDbDrawing& source)
{
    if (ZvDbBlock* model = source.Blocks().FirstBlock())
        rows.push_back(model);
    for (ZvDbBlock* b : SortedBlocks(source.Blocks(), true))
        rows.push_back(b);
    checks.assign(rows.size(), 0);
}

void DlgBlockFileRows::Flip(size_t k)
{
    // A row with serial 12 goes from 0 to 12 and back to 0; an index past the end is ignored.
    if (k < rows.size())
        checks[k] = checks[k] != 0 ? 0 : rows[k]->Serial();
}

void DlgBlockFileRows::CheckAll(bool on)
{
    // Starts at 1 so that the model space's check keeps its state either way; once set, that check
    // makes Import skip all other rows.
    for (size_t k = 1; k < rows.size(); ++k)
        checks[k] = on ? rows[k]->Serial() : 0;
}

int32_t DlgBlockFileRows::CheckedCount() const
{
    return static_cast<int32_t>(std::count_if(checks.begin(), checks.end(), [](int32_t c) { return c != 0; }));
}

ZvDbBlock* DlgBlockFileRows::Import(ZvDbDrawing& drawing, YqWindowRef owner) const
{
    // Has to be a named object: it lives until the function returns and so spans every copy below,
    // where an unnamed temporary would end at once.
    const DbBlockImportRun run(drawing);
    ZvDbBlock* last = nullptr;
    ZvDbBlockTable& table = drawing.Blocks();
    for (size_t k = 0; k < rows.size(); ++k) {
        // Looks for a checked model space first. With rows 0, 2 and 3 checked, the file comes in
        // as one block and rows 2 and 3 are not copied.
        if (checks[k] == 0 || !rows[k]->IsModelSpace())
            continue;
        last = table.AddBlockFromDrawing(u"", rows[k]->Drawing(), kBlockOverwriteAsk, owner);
        drawing.UpdateBlockRefs(nullptr);
        drawing.ClearBlockChangeFlags();
        return last;
    }
    // A copy that yields null does not reset last, so the result is the latest block that was
    // returned. References are updated once, after the whole loop.
    for (size_t k = 0; k < rows.size(); ++k)
        if (checks[k] != 0)
            if (ZvDbBlock* made = table.CopyBlock(*rows[k], kBlockOverwriteAsk, owner))
                last = made;
    drawing.UpdateBlockRefs(nullptr);
    drawing.ClearBlockChangeFlags();
    return last;
}
