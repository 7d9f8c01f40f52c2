// Copy, cut and paste of a drawing window through the clipboard, and the clipboard bitmap saved
// as a numbered image file.
#include "engine/base/yqanswer.h"
#include "engine/base/yqdib.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_selection.h"
#include "engine/database/db_undo.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_plineset.h"
#include "engine/window/wnd_clipboard.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <limits>

namespace {

constexpr std::u16string_view kWriteErrorKey = u"CB_ERRWRITE";
constexpr std::u16string_view kReadErrorKey = u"CB_ERRREAD";

// Sets the clipboard marks (the selection's entities and their block) for the memory pass, and
// takes every mark off again afterwards, stale ones included, so that the reader finds the
// selection alone.
class ClipMarks {
public:
    explicit ClipMarks(ZvDbBlock& current) : block(current) { Clear(); }
    ClipMarks(const ClipMarks&) = delete;
    ClipMarks& operator=(const ClipMarks&) = delete;
    ~ClipMarks() { Clear(); }

    void Set()
    {
        block.flags |= kBlockFlagCopyPending;
        for (const ZvEntPtr* node = block.Selection().FirstNode(); node; node = node->NextNode())
            if (node->entity)
                node->entity->flags |= kEntFlagClipboard;
    }

    void Clear()
    {
        for (ZvDbBlock* b = block.Drawing().Blocks().FirstBlock(); b; b = b->NextBlock())
            b->flags &= ~kBlockFlagCopyPending;
        for (ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity())
            e->flags &= ~kEntFlagClipboard;
    }

private:
    ZvDbBlock& block;
};

// The drawing stream into the block, or with an empty block only its size; 0 when it failed.
uint64_t WriteDrawing(ZvDbBlock& block, std::span<uint8_t> out)
{
    ZvDbDrawing& drawing = block.Drawing();
    if (out.empty())
        return drawing.MeasureStream(nullptr, 0);
    if (out.size() > std::numeric_limits<uint32_t>::max())
        return 0;
    ClipMarks marks(block);
    marks.Set();
    return drawing.MeasureStream(out.data(), static_cast<uint32_t>(out.size()));
}

// The first block that carries the clipboard mark.
const ZvDbBlock* MarkedBlock(const ZvDbDrawing& drawing)
{
    for (const ZvDbBlock* b = drawing.Blocks().FirstBlock(); b; b = b->NextBlock())
        if (b->flags & kBlockFlagCopyPending)
            return b;
    return nullptr;
}

} // namespace

std::u16string wndClipImageName(const WndClipImages& images)
{
    return yqFormatPrintf(u"%s %d .%s", {images.stem, images.number, images.ext});
}

bool ZvWindow::CopySelection(bool cut)
{
    if (!block || block->Selection().Count() <= 0)
        return false;
    ZvDbBlock& current = *block;
    const WndClipPut put = wndClipboardPutFramed(
        view, kWndDrawingClipFormat, [&current](std::span<uint8_t> out) { return WriteDrawing(current, out); });
    if (put == WndClipPut::NotOpened)
        return false;
    const bool set = put == WndClipPut::Set;
    if (!set)
        ShowMessage(kMbIconError, yqLangText(kWriteErrorKey));
    if (set && cut) {
        CUndoManager& undo = current.Drawing().UndoManager();
        undo.BeginGroup();
        current.SelErase();
        undo.EndGroup();
    } else {
        current.Unselect();
    }
    Redraw();
    return set;
}

bool ZvWindow::CanPaste()
{
    WndClipboard& clipboard = wndClipboard();
    if (!clipboard.Open(view))
        return false;
    const bool has = clipboard.Has(kWndDrawingClipFormat) || clipboard.Has(kPlinesClipboardFormat);
    WndClipImages& images = wndState().clipImages;
    const uint32_t sequence = clipboard.Sequence();
    // A system without sequence numbers cannot tell contents apart: each ask saves again.
    const bool seen = sequence != 0 && images.tried && images.triedSequence == sequence;
    if (!has && images.number > 0 && !images.stem.empty() && !seen && clipboard.HasBitmap()) {
        images.tried = true;
        images.triedSequence = sequence;
        CYqDib bitmap;
        if (bitmap.LoadFromInfoBlock(clipboard.GetBitmap()) && bitmap.Save(wndClipImageName(images)) &&
            images.number < std::numeric_limits<int32_t>::max())
            ++images.number;
    }
    clipboard.Close();
    return has;
}

namespace {

// The drawing stream's marked entities into the block; false when the stream does not load.
bool PasteDrawing(ZvDbBlock& target, std::span<const uint8_t> bytes, YqWindowRef window)
{
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max())
        return false;
    ZvDbDrawing source;
    if (!source.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())))
        return false;
    if (const ZvDbBlock* marked = MarkedBlock(source))
        target.CopyEntitiesFrom(*marked, false, true, kBlockOverwriteNo, window);
    ZvDbDrawing& drawing = target.Drawing();
    drawing.UpdateAllBlocks();
    drawing.UpdateBlockRefs(nullptr);
    drawing.ClearBlockChangeFlags();
    return true;
}

// Each polyline of the list as a new open polyline of the block, selected; nothing when the list
// does not read whole.
bool PastePlines(ZvDbBlock& target, std::span<const uint8_t> bytes)
{
    CPlineSet plines;
    if (!gePlinesLoadBlock(plines, bytes))
        return false;
    for (const CYqObject* o = plines.First(); o; o = o->Next()) {
        const auto& item = static_cast<const CItemPline&>(*o);
        ZvDbPolyline* made = entNewPolyline(target);
        if (!made)
            continue;
        for (const CGeVertex* v = item.FirstVertex(); v; v = v->NextVertex())
            made->AddVertex(v->point, 0.0, 0.0, 0.0);
        made->Update();
        target.UpdateExtents(made);
        target.SelectEnt(*made, true);
    }
    return true;
}

} // namespace

bool ZvWindow::Paste(const CGePoint* point)
{
    if (!block)
        return false;
    block->Unselect();
    if (clipEditMode) {
        SetClipRectsEdit(false);
        clipEditMode = false;
        if (block && !block->IsModelSpace())
            SetBlock(block->Drawing().Blocks().FirstBlock(), true);
    }
    if (!block)
        return false;
    ZvDbBlock& target = *block;
    WndClipboard& clipboard = wndClipboard();
    if (!clipboard.Open(view))
        return false;
    bool pasted = false;
    bool unreadable = false;
    if (clipboard.Has(kWndDrawingClipFormat)) {
        pasted = PasteDrawing(target, clipboard.Get(kWndDrawingClipFormat), reinterpret_cast<YqWindowRef>(view));
        unreadable = !pasted;
    } else if (clipboard.Has(kPlinesClipboardFormat)) {
        pasted = PastePlines(target, clipboard.Get(kPlinesClipboardFormat));
    }
    clipboard.Close();
    if (unreadable)
        ShowMessage(kMbIconError, yqLangText(kReadErrorKey));
    if (pasted) {
        CGeRect pastedExtents;
        if (point && target.GetSelExtents(pastedExtents))
            target.SelMove(point->x - pastedExtents.left, point->y - pastedExtents.bottom, false, false);
        target.Selection().UpdateGrips(target.Selection().WholeMode());
    }
    Redraw();
    return pasted;
}
