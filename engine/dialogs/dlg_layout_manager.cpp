// The Layouts Manager's rows and operations on the drawing's block table, and its entry through
// the answer seam.
#include "engine/dialogs/dlg_layout_manager.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_page.h"
#include "engine/database/db_record_edit.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <array>

namespace {

using K = DlgKind;

// Each entry gives id, kind, x, y, width, height and text key. The grid (kDlgLoGridId) has no
// entry, and the strip between the tool buttons ending at y 18 and the button row at y 230 is left
// free. The three tool buttons and the current line carry no text key. OK uses kDlgIdGridOk, the
// value dlgLayouts compares the dialog's result with.
constexpr auto kLayoutsControls = std::to_array<DlgControl>({
    {kDlgLoNewId, K::Button, 4, 4, 15, 14, {}},
    {kDlgLoDeleteId, K::Button, 20, 4, 15, 14, {}},
    {kDlgLoCurrentId, K::Button, 36, 4, 15, 14, {}},
    {kDlgLoCurrentLineId, K::Label, 57, 6, 330, 9, {}},
    {kDlgLoSyncZoomId, K::Check, 4, 232, 120, 10, u"DG_LO_SYNCZOOM"},
    {kDlgIdGridOk, K::DefButton, 226, 230, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 280, 230, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 334, 230, 50, 14, u"DG_HELP"},
});

// LayoutCaption returns a reference, so the empty caption must be an object that outlives the
// call.
const std::u16string kNoCaption;

const std::u16string& LayoutCaption(const ZvDbBlock& block)
{
    return block.Page() ? block.Page()->Caption() : kNoCaption;
}

// A block without a page counts as number 0, so it sorts with the lowest layouts.
int32_t LayoutNumberOf(const ZvDbBlock& block)
{
    return block.Page() ? block.Page()->LayoutNumber() : 0;
}

// Needs only operator<, so the same helper orders bools, numbers, strings and pairs. For bools
// false comes first: ThreeWay(false, true) is -1.
int32_t ThreeWay(auto a, auto b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

// The header's extern declaration gives this const external linkage. Without that header included,
// the object would be local to this file and the list in dlg_layouts.cpp could not link to it.
const DlgLayout kDlgLayoutsLayout{kDlgLayoutsTemplate, u"DG_LAYOUTS", kDlgLayoutsHelp, 390, 250, kLayoutsControls};

// The window is held by reference and must outlive the manager. The drawing may be null, and the
// methods that use it test for that themselves or through BlockOf. syncZoom is a working copy:
// toggling it leaves the drawing alone until Apply.
DlgLayoutsManager::DlgLayoutsManager(ZvWindow& shown) : window(shown), drawing(shown.GetDrawing())
{
    if (drawing) {
        syncZoom = drawing->settings.syncZoom;
        drawing->CountRecordUsage();
    }
    Fill();
}

// Must run again whenever a layout is added, since rows is a snapshot of serials. IsDeleted is not
// tested here, so being marked does not by itself take a row away and Delete can still undelete
// it.
void DlgLayoutsManager::Fill()
{
    rows.clear();
    if (!drawing)
        return;
    std::vector<const ZvDbBlock*> layouts;
    for (const ZvDbBlock* b = drawing->Blocks().FirstBlock(); b; b = b->NextBlock())
        if (b->IsLayout())
            layouts.push_back(b);
    // The stable sort keeps table order among equal layout numbers. Numbers 2, 0, 1 in the table
    // become rows 0, 1, 2.
    std::stable_sort(layouts.begin(), layouts.end(), [](const ZvDbBlock* a, const ZvDbBlock* b) {
        return LayoutNumberOf(*a) < LayoutNumberOf(*b);
    });
    for (const ZvDbBlock* b : layouts)
        rows.push_back(b->Serial());
}

// Walks the whole table on each call. A serial whose block exists but is not a layout gives null
// as well, so callers have to test the result.
ZvDbBlock* DlgLayoutsManager::BlockOf(int32_t serial) const
{
    if (!drawing)
        return nullptr;
    for (ZvDbBlock* b = drawing->Blocks().FirstBlock(); b; b = b->NextBlock())
        if (b->Serial() == serial && b->IsLayout())
            return b;
    return nullptr;
}

int32_t DlgLayoutsManager::CurrentRowIndex() const
{
    const ZvDbBlock* shown = window.Block();
    for (size_t i = 0; i < rows.size(); ++i)
        if (shown && shown->Serial() == rows[i])
            return static_cast<int32_t>(i);
    return -1;
}

// The order of the tests decides: the window's block is Current even when marked, and a serial no
// longer found counts as Deleted. The null test on block keeps a missing block from matching a
// window that shows none.
DlgLoStatus DlgLayoutsManager::Status(int32_t serial) const
{
    const ZvDbBlock* block = BlockOf(serial);
    if (block && block == window.Block())
        return DlgLoStatus::Current;
    if (!block || block->IsDeleted())
        return DlgLoStatus::Deleted;
    return block->CountLiveEntities() > 0 ? DlgLoStatus::Holds : DlgLoStatus::Empty;
}

// The Status column falls to the default and has no text; its cell is a picture chosen by Status.
std::u16string DlgLayoutsManager::CellText(int32_t serial, int32_t column) const
{
    const ZvDbBlock* block = BlockOf(serial);
    if (!block)
        return {};
    switch (column) {
    case kDlgLoColumnName:
        return LayoutCaption(*block);
    case kDlgLoColumnPaper:
        // Both conditions matter: model space shows the no-paper text even if it has a page, and a
        // paper layout without a page must not be dereferenced.
        if (!block->IsPaperLayout() || !block->Page())
            return std::u16string(yqLangText(u"DG_LO_NOPAPER"));
        return block->Page()->GetPaperText();
    case kDlgLoColumnObjects:
        return yqFormatPrintf(u"%d", {block->CountLiveEntities()});
    default:
        return {};
    }
}

// A row whose block is gone sorts before one that is found, and two missing ones are equal, so the
// switch below works on two valid blocks.
int32_t DlgLayoutsManager::Compare(int32_t a, int32_t b, int32_t column) const
{
    const ZvDbBlock* first = BlockOf(a);
    const ZvDbBlock* second = BlockOf(b);
    if (!first || !second)
        return ThreeWay(first != nullptr, second != nullptr);
    switch (column) {
    case kDlgLoColumnStatus: {
        const ZvDbBlock* shown = window.Block();
        // The operands are swapped so the current layout comes first in ascending order: if a is
        // current this is ThreeWay(false, true), which is -1. Two rows that are not current
        // compare equal.
        return ThreeWay(second == shown, first == shown);
    }
    case kDlgLoColumnName:
        return ThreeWay(LayoutCaption(*first), LayoutCaption(*second));
    case kDlgLoColumnPaper: {
        // Pairs compare by paper code first and by orientation only when the codes are equal, so
        // (1, 1) comes before (2, 0). A block without a page counts as (0, 0).
        const auto paperOf = [](const ZvDbBlock& block) {
            return block.Page() ? std::pair(block.Page()->Paper().code, static_cast<int32_t>(block.Page()->Paper().orientation))
                                : std::pair(0, 0);
        };
        return ThreeWay(paperOf(*first), paperOf(*second));
    }
    case kDlgLoColumnObjects:
        return ThreeWay(first->CountLiveEntities(), second->CountLiveEntities());
    default:
        return 0;
    }
}

std::u16string DlgLayoutsManager::CurrentLine() const
{
    std::u16string line(yqLangText(u"DG_LO_CURRENT"));
    line += u" : ";
    if (const ZvDbBlock* shown = window.Block())
        line += LayoutCaption(*shown);
    return line;
}

std::u16string DlgLayoutsManager::Caption() const
{
    return std::u16string(yqLangText(u"DG_LAYOUTS")) + yqFormatPrintf(u"  (%d)", {static_cast<int32_t>(rows.size())});
}

// The new layout's place depends on its layout number, so all rows are collected again and row
// indexes held by a caller may no longer fit.
bool DlgLayoutsManager::New()
{
    if (!drawing || !drawing->Blocks().AddLayout(u""))
        return false;
    Fill();
    return true;
}

// The rows need no refill, because they hold serials and the caption is read from the block each
// time.
bool DlgLayoutsManager::Rename(int32_t serial, std::u16string_view caption)
{
    ZvDbBlock* block = BlockOf(serial);
    if (!block || !block->IsPaperLayout() || caption.empty())
        return false;
    // The table cuts the caption to 63 characters and refuses one a layout has.
    return drawing->Blocks().SetLayoutCaption(*block, caption);
}

// An empty result means there is no warning to show, not that something changed: it is also
// returned for a serial that is gone and when the table declines to mark the block.
std::optional<std::u16string_view> DlgLayoutsManager::Delete(int32_t serial)
{
    ZvDbBlock* block = BlockOf(serial);
    if (!block)
        return std::nullopt;
    if (block->IsDeleted()) {
        // Clears just the deleted bit; the record's other flags stay as they are.
        block->flags &= ~kRecFlagDeleted;
        block->priority = 0;
        return std::nullopt;
    }
    // Tested before anything is changed, so a refused layout keeps its flags and priority.
    if (block->CountLiveEntities() > 0)
        return u"DG_LO_NODEL";
    if (!drawing->Blocks().MarkDeleted(*block))
        return std::nullopt;
    block->priority = 0;
    if (block != window.Block())
        return std::nullopt;
    // The window moves to the next live layout in the list, else the one before.
    const auto at = std::find(rows.begin(), rows.end(), serial);
    const auto live = [this](int32_t s) {
        const ZvDbBlock* b = BlockOf(s);
        return b && !b->IsDeleted();
    };
    // The test for end() avoids stepping past it when the serial has no row. With rows 10, 11, 12
    // and 11 just marked, the window goes to 12, or to 10 if 12 is marked too.
    auto next = std::find_if(at == rows.end() ? rows.end() : at + 1, rows.end(), live);
    if (next == rows.end()) {
        // A reverse iterator made from at refers to the element before it, so this scans from the
        // nearest earlier row back to the first. If none is live, the window stays on the marked
        // block.
        const auto before = std::find_if(std::make_reverse_iterator(at), rows.rend(), live);
        if (before == rows.rend())
            return std::nullopt;
        window.SetBlock(BlockOf(*before), true);
        return std::nullopt;
    }
    window.SetBlock(BlockOf(*next), true);
    return std::nullopt;
}

std::optional<std::u16string_view> DlgLayoutsManager::MakeCurrent(int32_t serial)
{
    ZvDbBlock* block = BlockOf(serial);
    if (!block)
        return std::nullopt;
    if (block->IsDeleted())
        return u"DG_LO_NOCUR";
    window.SetBlock(block, true);
    return std::nullopt;
}

// The zoom goes into the drawing first, so that the window's update afterwards reads the block as
// SetSyncZoom left it.
void DlgLayoutsManager::Apply()
{
    if (!drawing)
        return;
    drawing->SetSyncZoom(syncZoom, window.Block());
    window.UpdateFromBlock(window.Block());
}

bool dlgLayouts(ZvWindow& window)
{
    if (!window.GetDrawing())
        return false;
    ZvDbDrawing& drawing = *window.GetDrawing();
    DlgLayoutsManager manager(window);
    // The layouts' marks, captions and new layouts show at once; OK keeps them as one step of
    // undo, anything else puts them back and the window on the block it showed.
    DbRecordEdit edits(drawing, {kDbKindBlock});
    // The block is remembered by id and looked up again after the edit ends, so no pointer is held
    // across the dialog and the undoing of its changes.
    const uint64_t shown = window.Block() ? window.Block()->id : 0;
    // An answer from the seam replaces the window entirely. Any result but kDlgIdGridOk, including
    // the 0 of a system without dialogs, counts as cancelled.
    const intptr_t result = wndModal(&window, [&] {
        const std::optional<intptr_t> answer = yqDialogAnswer(kDlgLayoutsName, &manager, 0);
        return answer ? *answer : dlgShowLayouts(manager);
    });
    const bool ok = result == kDlgIdGridOk;
    // Runs before Finish, while the edit is still open.
    if (ok)
        manager.Apply();
    edits.Finish(ok);
    // Has to follow Finish: a block marked during the dialog has its mark taken back by then and
    // passes the IsDeleted test. Nothing is done if the window already shows it.
    if (auto* block = static_cast<ZvDbBlock*>(drawing.Blocks().FindById(shown));
        !ok && block && !block->IsDeleted() && block != window.Block())
        window.SetBlock(block, true);
    window.Redraw();
    window.Focus();
    return ok;
}

void dlgInstallLayoutDialogs()
{
    // The manager's own OK becomes kIdOk for the command's caller. A window that is not a ZvWindow
    // gives 0 without opening anything.
    wndDialogs().Register<WndOneShotDialogRecord>(kWndLayoutsDialog, [](CBaseWnd& window, WndOneShotDialogRecord&) {
        auto* shown = dynamic_cast<ZvWindow*>(&window);
        return shown && dlgLayouts(*shown) ? kIdOk : 0;
    });
}
