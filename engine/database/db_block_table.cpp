// ZvDbBlockTable: model space, ordinary blocks and their names, paper layouts with their captions
// and numbers, the current block and the counts over all blocks.
#include "engine/database/db_block_table.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_names.h"

#include <algorithm>
#include <charconv>

namespace {
// Makes, names, finds and counts the blocks of one drawing. AddBlock and AddLayout refuse an empty
// table, so model space has to be added before them. Names are compared as the record will keep
// them, after the cut, and generated ones are found by trying numbers until one is free. AddLayout
// settles the caption, the block name and the number before it appends, so a clash leaves the
// table as it was. The counts and the largest numbers are worked out from the block list at each
// call, not stored.
void AppendNumber(std::u16string& text, int32_t n)
{
    // The longest value, -2147483648, takes 11 characters, and to_chars writes no terminator, so
    // 12 are enough.
    char digits[12];
    const auto res = std::to_chars(digits, digits + sizeof digits, n);
    for (const char* p = digits; p != res.ptr; ++p)
        text.push_back(static_cast<char16_t>(*p));
}

// The length is tested first, so a shorter text such as "*Paper" is no match. AddLayout uses the
// answer to tell a block name from a caption.
bool BeginsWithPaperSpace(std::u16string_view text)
{
    return text.size() >= kPaperSpaceName.size() && dbNameEqual(text.substr(0, kPaperSpaceName.size()), kPaperSpaceName);
}
} // namespace

ZvDbBlock* ZvDbBlockTable::AddModelSpace()
{
    if (!Empty())
        return nullptr;
    return static_cast<ZvDbBlock*>(AddNamed(std::make_unique<ZvDbBlock>(Drawing(), kBlockModelSpace), kModelSpaceName));
}

ZvDbBlock* ZvDbBlockTable::AddBlock(std::u16string_view text, bool* existed)
{
    if (Empty())
        return nullptr;
    if (!text.empty()) {
        // Looked up in its cut form, because a long text may become equal to an existing name only
        // once it is cut.
        if (ZvDbBlock* found = FindBlock(dbCutName(text))) {
            if (!existed)
                return nullptr;
            *existed = true;
            return found;
        }
    }
    if (existed)
        *existed = false;
    return static_cast<ZvDbBlock*>(AddNamed(std::make_unique<ZvDbBlock>(Drawing(), kBlockOrdinary), text));
}

ZvDbBlock* ZvDbBlockTable::AddBlockCopy(std::u16string_view text, const ZvDbBlock& source)
{
    // The copies keep the source's layers and linetypes as they are, which only the source's own
    // drawing holds: a block of another drawing is refused.
    if (!Contains(&source))
        return nullptr;
    // Called without existed, so a taken name gives null and the contents of an existing block are
    // never mixed with the copies.
    ZvDbBlock* block = AddBlock(text);
    if (block)
        block->CopyContentFrom(source);
    return block;
}

ZvDbBlock* ZvDbBlockTable::ReadBlock()
{
    return static_cast<ZvDbBlock*>(AppendUnnamed(std::make_unique<ZvDbBlock>(Drawing(), kBlockOrdinary)));
}

bool ZvDbBlockTable::SetBlockName(std::u16string_view text, ZvDbBlock& block)
{
    if (!text.empty())
        return SetNameIfFree(text, block);
    std::u16string generated;
    if (!MakeGeneratedName(generated))
        return false;
    // Needs no second check for a clash, since MakeGeneratedName has just found the name free.
    block.SetName(generated);
    return true;
}

bool ZvDbBlockTable::MakeLayoutCaption(std::u16string& out) const
{
    const std::u16string_view word = yqLangText(u"BLK_LAYOUT");
    for (int32_t n = 1; n <= kLayoutNumberLast; ++n) {
        // Built anew from the word in each round, because AppendNumber only appends. With captions
        // 1 and 3 in use, the second round finds 2 free.
        std::u16string candidate(word);
        AppendNumber(candidate, n);
        if (!FindLayoutByCaption(candidate)) {
            out = std::move(candidate);
            return true;
        }
    }
    out.clear();
    return false;
}

bool ZvDbBlockTable::MakeLayoutBlockName(std::u16string& out) const
{
    // The bare name comes first and numbering starts at 0, so the second layout gets the name with
    // 0 and the third the one with 1.
    if (!FindByName(kPaperSpaceName)) {
        out = kPaperSpaceName;
        return true;
    }
    for (int32_t n = 0; n <= kLayoutNumberLast; ++n) {
        std::u16string candidate(kPaperSpaceName);
        AppendNumber(candidate, n);
        if (!FindByName(candidate)) {
            out = std::move(candidate);
            return true;
        }
    }
    out.clear();
    return false;
}

// The comparison is exact, so captions that differ only in letter case count as different.
ZvDbBlock* ZvDbBlockTable::FindLayoutByCaption(std::u16string_view caption) const
{
    for (ZvDbBlock* b = FirstBlock(); b; b = b->NextBlock())
        if (b->IsPaperLayout() && b->Caption() == caption)
            return b;
    return nullptr;
}

bool ZvDbBlockTable::SetLayoutCaption(ZvDbBlock& block, std::u16string_view caption)
{
    // Compared as kept, so that two long captions that differ only past the cut are not both taken.
    const std::u16string_view kept = caption.substr(0, kPageCaptionUnits - 1);
    if (!Contains(&block) || !block.IsPaperLayout() || !block.Page() || FindLayoutByCaption(kept))
        return false;
    block.Page()->SetCaption(kept);
    return true;
}

int32_t ZvDbBlockTable::MaxLayoutNumber() const
{
    int32_t largest = 0;
    bool any = false;
    for (const ZvDbBlock* b = FirstBlock(); b; b = b->NextBlock()) {
        if (!b->IsLayout() || !b->Page())
            continue;
        // The first number found replaces the initial 0 instead of being compared with it, so a
        // table whose only number is -1 gives -1. Without a numbered page the result is 0 and the
        // next layout gets 1.
        largest = any ? std::max(largest, b->Page()->LayoutNumber()) : b->Page()->LayoutNumber();
        any = true;
    }
    return largest;
}

ZvDbBlock* ZvDbBlockTable::AddLayout(std::u16string_view caption)
{
    if (Empty())
        return nullptr;
    std::u16string blockName;
    std::u16string layoutCaption;
    if (caption.empty()) {
        if (!MakeLayoutCaption(layoutCaption) || !MakeLayoutBlockName(blockName))
            return nullptr;
    } else if (BeginsWithPaperSpace(caption)) {
        // The prefix is written in the spelling of the constant, and only the rest comes from the
        // caller.
        blockName = kPaperSpaceName;
        blockName.append(caption.substr(kPaperSpaceName.size()));
        if (FindByName(dbCutName(blockName)) || !MakeLayoutCaption(layoutCaption))
            return nullptr;
    } else {
        // Cut to the same length as in SetLayoutCaption, so that a clash shows here, before a
        // block has been appended.
        if (FindLayoutByCaption(caption.substr(0, kPageCaptionUnits - 1)) || !MakeLayoutBlockName(blockName))
            return nullptr;
        layoutCaption = caption;
    }
    // Taken before the append, so the new block's own number plays no part in the maximum.
    const int32_t layoutNumber = MaxLayoutNumber() + 1;
    ZvDbBlock* block = Append(std::make_unique<ZvDbBlock>(Drawing(), kBlockPaperLayout));
    if (!block)
        return nullptr;
    block->id = Drawing().NextId();
    block->SetLayoutNumber(layoutNumber);
    SetBlockName(blockName, *block);
    // Must follow the append, since SetLayoutCaption refuses a block that is not in the table.
    SetLayoutCaption(*block, layoutCaption);
    return block;
}

bool ZvDbBlockTable::SetCurrent(ZvDbBlock* block)
{
    if (!block || !Contains(block)) {
        ClearCurrent();
        return false;
    }
    if (!block->IsOrdinary() || block->IsDeleted())
        return false;
    return ZvDbSymbolTable::SetCurrent(block);
}

bool ZvDbBlockTable::SetCurrentByName()
{
    // An unknown name makes FindBlock return null, and SetCurrent then clears the current block
    // instead of keeping it.
    return SetCurrent(FindBlock(apiResultText()));
}

int32_t ZvDbBlockTable::CountBlocks() const
{
    int32_t count = 0;
    for (const ZvDbBlock* b = FirstBlock(); b; b = b->NextBlock())
        if (b->IsOrdinary() && !b->IsDeleted())
            ++count;
    return count;
}

int32_t ZvDbBlockTable::CountLiveEntities() const
{
    int32_t count = 0;
    for (const ZvDbBlock* b = FirstBlock(); b; b = b->NextBlock())
        if (!b->IsDeleted())
            count += b->CountLiveEntities();
    return count;
}

uint64_t ZvDbBlockTable::GetMaxEntityId() const
{
    uint64_t largest = 0;
    for (const ZvDbBlock* b = FirstBlock(); b; b = b->NextBlock())
        largest = std::max(largest, b->GetMaxEntityId());
    return largest;
}

void ZvDbBlockTable::UpdateAll()
{
    for (ZvDbBlock* b = FirstBlock(); b; b = b->NextBlock())
        b->Update();
}

void ZvDbBlockTable::OnDestroying(ZvDbTableRecord& record)
{
    // The drawing lets go of its visible block before the record is destroyed, so no pointer to it
    // is left behind.
    if (Drawing().VisibleBlock() == &record)
        Drawing().SetVisibleBlock(nullptr, false);
}
