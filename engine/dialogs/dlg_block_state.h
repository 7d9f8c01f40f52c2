// What the block dialogs decide without a window: the block lists and lookups (the preview block
// of Block Definition in none of them), the refusals of Block Definition, what Insert Block gives
// back on Cancel, the comment of the Blocks manager, and the rows and checks of the file import.
#pragma once

#include "engine/commands/cmd_dialogs.h"
#include "engine/commands/cmd_insert_choices.h"
#include "engine/database/db_block.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ZvDbBlockTable;
class ZvDbDrawing;

// The name the preview of Block Definition shows its copies under.
inline constexpr std::u16string_view kDlgPreviewBlockName = u"Temporary Block qSGDKCUYSKDPOZ";

// The ordinary blocks not marked deleted, higher priority first, then by name with case ignored.
std::vector<ZvDbBlock*> dlgBlockList(const ZvDbBlockTable& table);
// The ordinary block of the name, case ignored; none for any other record.
ZvDbBlock* dlgFindBlock(const ZvDbBlockTable& table, std::u16string_view name);
// The block of a list row's serial number; none when the table has no such block.
ZvDbBlock* dlgBlockBySerial(const ZvDbBlockTable& table, int32_t serial);
// A block name in double quotes, as the messages show it.
std::u16string dlgQuotedBlockName(std::u16string_view name);

// The preview of Block Definition: copies of the selected entities of a block in a block of the
// same drawing that is in no table, so no list, lookup, undo step or file ever sees it; it goes
// with this object.
class DlgPreviewBlock {
public:
    DlgPreviewBlock(ZvDbBlock& source, const CGePoint& basePoint);
    ~DlgPreviewBlock();
    DlgPreviewBlock(const DlgPreviewBlock&) = delete;
    DlgPreviewBlock& operator=(const DlgPreviewBlock&) = delete;
    ZvDbBlock& Block() { return *block; }

private:
    std::unique_ptr<ZvDbBlock> block;
};

// Why Block Definition refuses OK, in the order it checks.
enum class DlgCreateBlockRefusal { None, NoName, NothingSelected, Exists };
DlgCreateBlockRefusal dlgCreateBlockRefusal(const ZvBlockParams& params, int32_t selectionCount,
                                            const ZvDbBlockTable& table);
// The checks of OK with their messages over the window: true when the block may be made (an
// existing block only when the user agreed to redefine it; it is then the record's existing
// block).
bool dlgCreateBlockAccept(CBaseWnd& window, ZvBlockParams& params, int32_t selectionCount);
// "No objects selected" or "%d objects selected".
std::u16string dlgSelectionCountText(int32_t count);

// What Insert Block changes while open, taken when it opens and given back on Cancel.
struct DlgInsertKept {
    ZvDbBlock* block = nullptr;
    CGePoint position;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double angle = 0.0;
    CmdInsertChoices choices;
    ZvDbBlock* current = nullptr;
};
DlgInsertKept dlgKeepInsert(const ZvDbBlockRef& reference);
void dlgRestoreInsert(const DlgInsertKept& kept, ZvDbBlockRef& reference);
// Makes the block the reference's and the table's current one; false when it is not taken.
bool dlgChooseInsertBlock(ZvDbBlockRef& reference, ZvDbBlock& block);

// The comment box of the Blocks manager. It shows the chosen block's description (the name when
// the description is empty and the name is long, only shown); leaving a block or closing writes
// the box into the description only when the user edited it, whole up to the description's limit.
inline constexpr size_t kDlgCommentNameShownFrom = 40;
std::u16string dlgBlockComment(const ZvDbBlock& block);
void dlgLeaveBlockComment(ZvDbBlock* block, std::u16string_view box, bool edited);

// Marks deleted every ordinary block no reference uses (after a recount), its priority 0; how many.
int32_t dlgDeleteUnusedBlocks(ZvDbDrawing& drawing);

// The rows of the file import: row 0 the file's model space, then its ordinary blocks (deleted
// ones too) in priority order; a check per row (the row's serial number, 0 when not checked).
class DlgBlockFileRows {
public:
    explicit DlgBlockFileRows(const ZvDbDrawing& source);
    size_t Count() const { return rows.size(); }
    ZvDbBlock* Row(size_t k) const { return k < rows.size() ? rows[k] : nullptr; }
    bool Checked(size_t k) const { return k < checks.size() && checks[k] != 0; }
    void Flip(size_t k);
    // Every row but the model space's.
    void CheckAll(bool on);
    int32_t CheckedCount() const;
    // Copies the checked blocks into the drawing (the model space as one block named after the
    // file, and then nothing else), asking before a block of an existing name is redefined; the
    // last block returned, none when none was.
    ZvDbBlock* Import(ZvDbDrawing& drawing, YqWindowRef owner) const;

private:
    std::vector<ZvDbBlock*> rows;
    std::vector<int32_t> checks;
};
