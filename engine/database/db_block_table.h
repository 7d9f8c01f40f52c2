// ZvDbBlockTable: model space first, then paper layouts and ordinary blocks; layout captions and
// generated names, the current block, and blocks copied from other drawings and files.
#pragma once

#include "engine/base/yqanswer.h"
#include "engine/database/db_block.h"
#include "engine/database/db_table.h"

#include <cstdint>
#include <string>
#include <string_view>

// What a copy does with a block of the same name (CAD_BLOCK_OVERWRITE*).
inline constexpr int32_t kBlockOverwriteNo = 0;
inline constexpr int32_t kBlockOverwriteYes = 1;
inline constexpr int32_t kBlockOverwriteAsk = 2;

inline constexpr int32_t kBlockNameNumberLast = 999;
inline constexpr int32_t kLayoutNumberLast = 999;
// The name a block takes from a drawing's file name, before the record cuts it.
inline constexpr size_t kBlockFromDrawingNameMax = 254;
inline constexpr size_t kBlockFromFileDescriptionMax = 255;

class ZvDbBlockTable : public ZvDbSymbolTable {
public:
    explicit ZvDbBlockTable(ZvDbDrawing& owner) : ZvDbSymbolTable(owner, kDbKindBlock, {u"Block ", kBlockNameNumberLast}) {}
    ZvDbBlock* FirstBlock() const { return static_cast<ZvDbBlock*>(FirstRecord()); }
    ZvDbBlock* FindBlock(std::u16string_view text) const { return static_cast<ZvDbBlock*>(FindByName(text)); }

    // Only into an empty table: model space, current, named "*Model_Space".
    ZvDbBlock* AddModelSpace();
    // An ordinary block; null when the table is empty (model space comes first). A name that a
    // block has gives that block with existed set, or null when existed is not asked for; an
    // empty name takes "Block %d" with the first free number from 1 to 999.
    ZvDbBlock* AddBlock(std::u16string_view text, bool* existed = nullptr);
    // A new ordinary block that receives copies of the live entities, the base point and the
    // units of a block of this table; null when the name is taken or the source is elsewhere.
    ZvDbBlock* AddBlockCopy(std::u16string_view text, const ZvDbBlock& source);
    // A block without name or identifier, as the file reader needs it before it loads one.
    ZvDbBlock* ReadBlock();
    // A non-empty name is refused when a block has it; an empty one takes the first free
    // "Block %d".
    bool SetBlockName(std::u16string_view text, ZvDbBlock& block);

    // A paper layout. A caption is taken as the layout's caption, unless it begins with
    // "*Paper_Space": then it is the block's name and the caption is made up; without one both
    // are made up. Null when the table is empty, the caption or name is taken or no generated
    // one is free.
    ZvDbBlock* AddLayout(std::u16string_view caption);
    // "Layout" (its language text) with the first number from 1 to 999 that no paper layout
    // has as its caption.
    bool MakeLayoutCaption(std::u16string& out) const;
    // "*Paper_Space", else "*Paper_Space" with the first free number from 0 to 999.
    bool MakeLayoutBlockName(std::u16string& out) const;
    // Only for a paper layout of this table and a caption no paper layout has (its own counts).
    bool SetLayoutCaption(ZvDbBlock& block, std::u16string_view caption);
    ZvDbBlock* FindLayoutByCaption(std::u16string_view caption) const;
    int32_t MaxLayoutNumber() const;

    // An ordinary, live block of this table becomes current (true); a block of the table of
    // another kind, or deleted, changes nothing (false); any other leaves no current block.
    bool SetCurrent(ZvDbBlock* block);
    // The same with the block named by the text register.
    bool SetCurrentByName();
    ZvDbBlock* CurrentBlock() const { return static_cast<ZvDbBlock*>(CurrentRecord()); }

    // Ordinary blocks not marked deleted.
    int32_t CountBlocks() const;
    // Live entities of the blocks not marked deleted.
    int32_t CountLiveEntities() const;
    // The largest entity identifier of all blocks, deleted entities included.
    uint64_t GetMaxEntityId() const;
    void UpdateAll();

    // A block named as the source block (of another drawing), filled with its entities. An
    // existing block is overwritten by mode (kBlockOverwrite*), asking the user for
    // kBlockOverwriteAsk; a block already copied in this import is returned as it is.
    ZvDbBlock* CopyBlock(const ZvDbBlock& source, int32_t mode, YqWindowRef window);
    // With a name, the source's ordinary block of that name; without, every ordinary block of the
    // source in order, returning the first made.
    ZvDbBlock* AddBlocksFromDrawing(const ZvDbDrawing& source, std::u16string_view text, int32_t mode,
                                    YqWindowRef window);
    // One block from the source's model space, named as given or after the source's file.
    ZvDbBlock* AddBlockFromDrawing(std::u16string_view text, const ZvDbDrawing& source, int32_t mode,
                                   YqWindowRef window);
    // The same from a drawing file read into a temporary drawing.
    ZvDbBlock* AddBlockFromFile(YqWindowRef window, std::u16string_view text, std::u16string_view file, int32_t mode);
    ZvDbBlock* AddBlocksFromFile(YqWindowRef window, std::u16string_view text, std::u16string_view file, int32_t mode);

protected:
    void OnDestroying(ZvDbTableRecord& record) override;
    // Point styles draw their blocks.
    bool InUse(const ZvDbTableRecord& record) const override;

private:
    // Makes or finds the block named text and settles an existing one by mode; null when none
    // was made. fill tells whether the block is to receive the source's entities.
    ZvDbBlock* PrepareTarget(std::u16string_view text, int32_t mode, YqWindowRef window, bool& fill);
};
