// ZvDbBlockTable: blocks copied in from other drawings and from drawing files, with the three
// ways of treating a block of the same name.
#include "engine/database/db_block_table.h"

#include "engine/base/yqlang.h"
#include "engine/base/yqpath.h"
#include "engine/database/db_block_ask.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_names.h"

namespace {
// Reads a drawing file into a drawing; false with the reader's error text when it cannot.
bool ReadDrawingFile(std::u16string_view file, ZvDbDrawing& drawing, std::u16string& error)
{
    return drawing.Load(file, error, nullptr);
}

std::u16string FileMessage(std::u16string_view key, std::u16string_view file, std::u16string_view error)
{
    std::u16string text(yqLangText(key));
    text.push_back(u'\n');
    text.append(file);
    text.push_back(u'\n');
    text.append(error);
    return text;
}
} // namespace

ZvDbBlock* ZvDbBlockTable::PrepareTarget(std::u16string_view text, int32_t mode, YqWindowRef window, bool& fill)
{
    fill = false;
    bool existed = false;
    ZvDbBlock* block = AddBlock(text, &existed);
    if (!block)
        return nullptr;
    if (!existed) {
        fill = true;
        return block;
    }
    if (block->flags & kBlockFlagCopied)
        return block;
    const bool overwrite =
        mode == kBlockOverwriteYes || (mode == kBlockOverwriteAsk && dlgAskBlockReload(window, block->Name()));
    if (!overwrite)
        return block;
    // The entities go, and with them the selection.
    block->ClearEntities();
    block->flags |= kBlockFlagChanged;
    fill = true;
    return block;
}

ZvDbBlock* ZvDbBlockTable::CopyBlock(const ZvDbBlock& source, int32_t mode, YqWindowRef window)
{
    // A block of this very table is its own target: emptying it to refill it from itself would
    // lose its entities.
    for (ZvDbBlock* b = FirstBlock(); b; b = b->NextBlock())
        if (b == &source)
            return b;
    bool fill = false;
    ZvDbBlock* block = PrepareTarget(source.Name(), mode, window, fill);
    if (!block)
        return nullptr;
    if (fill)
        block->CopyEntitiesFrom(source, false, false, kBlockOverwriteNo, window);
    UpdateAll();
    return block;
}

ZvDbBlock* ZvDbBlockTable::AddBlocksFromDrawing(const ZvDbDrawing& source, std::u16string_view text, int32_t mode,
                                                YqWindowRef window)
{
    if (!text.empty()) {
        const ZvDbBlock* named = source.Blocks().FindBlock(dbCutName(text));
        if (!named || !named->IsOrdinary())
            return nullptr;
        return CopyBlock(*named, mode, window);
    }
    ZvDbBlock* firstMade = nullptr;
    for (const ZvDbBlock* b = source.Blocks().FirstBlock(); b; b = b->NextBlock()) {
        if (!b->IsOrdinary())
            continue;
        ZvDbBlock* made = CopyBlock(*b, mode, window);
        if (!firstMade)
            firstMade = made;
    }
    return firstMade;
}

ZvDbBlock* ZvDbBlockTable::AddBlockFromDrawing(std::u16string_view text, const ZvDbDrawing& source, int32_t mode,
                                               YqWindowRef window)
{
    std::u16string blockName;
    if (!text.empty()) {
        blockName = text.substr(0, kBlockFromDrawingNameMax);
    } else {
        if (source.FileName().empty())
            return nullptr;
        blockName = dbCutName(yqFileName(source.FileName(), false));
        if (blockName.empty())
            return nullptr;
    }
    const ZvDbBlock* model = source.Blocks().FirstBlock();
    // The model space of this very drawing would be emptied by being copied onto itself.
    if (model && Contains(model) && dbNameEqual(model->Name(), dbCutName(blockName)))
        return nullptr;
    bool fill = false;
    ZvDbBlock* block = PrepareTarget(blockName, mode, window, fill);
    if (!block)
        return nullptr;
    if (fill) {
        if (model && model != block)
            block->CopyEntitiesFrom(*model, false, false, kBlockOverwriteNo, window);
        block->SetDescription(std::u16string_view(source.FileName()).substr(0, kBlockFromFileDescriptionMax));
    }
    UpdateAll();
    return block;
}

ZvDbBlock* ZvDbBlockTable::AddBlockFromFile(YqWindowRef window, std::u16string_view text, std::u16string_view file,
                                            int32_t mode)
{
    ZvDbDrawing temporary;
    std::u16string error;
    if (!ReadDrawingFile(file, temporary, error))
        return nullptr;
    ZvDbBlock* block = AddBlockFromDrawing(text, temporary, mode, window);
    if (!block && window)
        yqMessageBox(window, FileMessage(u"BLK_ERR_LOAD", file, error), u"", kMbOk | kMbIconError);
    return block;
}

ZvDbBlock* ZvDbBlockTable::AddBlocksFromFile(YqWindowRef window, std::u16string_view text, std::u16string_view file,
                                             int32_t mode)
{
    ZvDbDrawing temporary;
    std::u16string error;
    if (!ReadDrawingFile(file, temporary, error)) {
        if (window)
            yqMessageBox(window, FileMessage(u"BLK_ERR_OPENFILE", file, error), u"", kMbOk | kMbIconError);
        return nullptr;
    }
    if (!text.empty())
        return AddBlocksFromDrawing(temporary, text, mode, window);
    // Unlike a copy from a drawing in memory, the file's copy answers with the last block.
    ZvDbBlock* lastMade = nullptr;
    for (const ZvDbBlock* b = temporary.Blocks().FirstBlock(); b; b = b->NextBlock())
        if (b->IsOrdinary())
            lastMade = CopyBlock(*b, mode, window);
    return lastMade;
}
