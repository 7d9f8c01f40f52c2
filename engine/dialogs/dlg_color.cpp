// Select Color's decisions, the palette cells and the colour commands.
#include "engine/dialogs/dlg_color.h"

#include "engine/base/yqdialogs.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_palette_file.h"
#include "engine/database/db_selection.h"
#include "engine/database/db_undo.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <array>

namespace {

// Gets one colour value from the Select Color dialog and applies it to a drawing. DlgColorState
// converts a value between its indexed and RGB forms while it is edited; two builders lay out the
// palette pictures as cells, and dlgColorHit maps a point back to an index through those same
// cells. dlgColorCommand obtains its value from dlgSelectColor, which runs the dialog on a copy,
// then stores it in the selected entities or the drawing within one undo group. The palette file
// functions start their dialogs in the folder kept by dlgPaletteFolder.
constexpr int32_t kGridColumns = 24;
constexpr int32_t kGridRows = 10;
// Top to bottom, what each row adds to its column's first index.
constexpr std::array<int32_t, kGridRows> kGridRowOffsets{8, 6, 4, 2, 0, 1, 3, 5, 7, 9};
constexpr int32_t kInset = 2;

using K = DlgKind;
constexpr auto kColorControls = std::to_array<DlgControl>({
    {kDlgColRgbId, K::Radio, 7, 7, 80, 10, u"DG_COL_RGB"},
    {kDlgColIndexId, K::Radio, 90, 7, 80, 10, u"DG_COL_INDEX"},
    {kDlgColRgbSelId, K::Button, 175, 5, 68, 14, u"DG_COL_RGBSEL"},
    {104, K::Group, 7, 24, 236, 104, u"DG_COL_ACI"},
    {kDlgColGridId, K::Picture, 12, 36, 160, 68, {}},
    {kDlgColStandardId, K::Picture, 178, 36, 60, 68, {}},
    {kDlgColRgbTextId, K::Label, 12, 110, 160, 10, {}},
    {kDlgColByLayerId, K::Button, 178, 108, 29, 14, u"DG_COL_BYLAYER"},
    {kDlgColByBlockId, K::Button, 209, 108, 29, 14, u"DG_COL_BYBLOCK"},
    {110, K::Label, 7, 138, 55, 10, u"DG_COL_ACTIVE"},
    {kDlgColActiveId, K::Label, 64, 138, 90, 10, {}},
    {112, K::Label, 7, 155, 55, 10, u"DG_COL_NEW"},
    {kDlgColNewId, K::Edit, 64, 153, 90, 13, {}},
    {kDlgColSampleId, K::Picture, 160, 134, 83, 32, {}},
    {kDlgIdOk, K::DefButton, 83, 178, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 138, 178, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 193, 178, 50, 14, u"DG_HELP"},
});

} // namespace

const DlgLayout kDlgColorLayout{kDlgColorTemplate, u"DG_COLOR", kDlgHelpColor, 250, 199, kColorControls};

bool DlgColorState::IsIndexed() const
{
    return dbColorIsSpecial(edited);
}

void DlgColorState::TrueColor()
{
    // An RGB value carries no index, so going on would overwrite the remembered one that
    // IndexColor needs.
    if (!IsIndexed())
        return;
    // The index has to be taken first: after the next line edited holds plain RGB and the index
    // can no longer be read from it.
    index = dbColorGetIndex(edited);
    edited = dbColorToRgb(edited, nullptr);
}

void DlgColorState::IndexColor()
{
    if (!IsIndexed())
        dbColorFromIndex(index, edited);
}

std::u16string DlgColorState::RgbText() const
{
    if (!IsIndexed())
        return u" ";
    // Red sits in the lowest byte: a value resolved to 0x0080FF prints as "RGB: 255, 128, 0".
    const uint32_t rgb = dbColorToRgb(edited, nullptr);
    return yqFormatPrintf(u"RGB: %d, %d, %d", {static_cast<int32_t>(rgb & 0xFF), static_cast<int32_t>((rgb >> 8) & 0xFF),
                                               static_cast<int32_t>((rgb >> 16) & 0xFF)});
}

std::u16string DlgColorState::Text() const
{
    std::u16string text;
    dbColorToText(text, edited);
    return text;
}

bool DlgColorState::Read(std::u16string_view typed)
{
    return dbColorFromText(edited, typed.substr(0, kDlgColorTextChars), allowByLayer);
}

std::vector<DlgColorCell> dlgColorGridCells(int32_t width, int32_t height)
{
    // Three units are kept back for the insets before the integer division, so the last column
    // stays inside: a width of 243 gives cells of 10, and the last one ends at 2 + 23 * 10 + 9 =
    // 241.
    const int32_t cw = (width - 3) / kGridColumns;
    const int32_t ch = (height - 3) / kGridRows;
    std::vector<DlgColorCell> cells;
    // A control too small for the grid yields an empty list, which dlgColorHit answers with no
    // index; a side of 1 would make left and right equal.
    if (cw <= 1 || ch <= 1)
        return cells;
    for (int32_t k = 0; k < kGridColumns; ++k)
        for (int32_t r = 0; r < kGridRows; ++r) {
            const int32_t left = kInset + k * cw;
            const int32_t top = kInset + r * ch;
            // Column 0 reads 18, 16, 14, 12, 10, 11, 13, 15, 17, 19 from top to bottom, and the
            // last column ends at 10 * 23 + 10 + 9 = 249.
            cells.push_back({10 * k + 10 + kGridRowOffsets[static_cast<size_t>(r)], {left, top, left + cw - 1, top + ch - 1}});
        }
    return cells;
}

std::vector<DlgColorCell> dlgColorStandardCells(int32_t width, int32_t height)
{
    const int32_t cw = (width - 3) / 9;
    // The height is split into sevenths, three for each band and the rest as the gap: with a
    // height of 73 a band is 30, the upper one at 2 to 32 and the lower one at 41 to 71.
    const int32_t ch = 3 * ((height - 3) / 7);
    std::vector<DlgColorCell> cells;
    if (cw <= 1 || ch <= 1)
        return cells;
    for (int32_t i = 0; i < 9; ++i)
        cells.push_back({i + 1, {kInset + i * cw, kInset, kInset + (i + 1) * cw, kInset + ch}});
    const int32_t bottom = height - kInset;
    // The greys use the same cell width as the row above, so they fill six of its nine columns;
    // they are placed from the bottom edge, which leaves the rounding in the gap.
    for (int32_t i = 0; i < 6; ++i)
        cells.push_back({250 + i, {kInset + i * cw, bottom - ch, kInset + (i + 1) * cw, bottom}});
    return cells;
}

std::optional<int32_t> dlgColorHit(const std::vector<DlgColorCell>& cells, DlgPoint at)
{
    for (const DlgColorCell& c : cells)
        if (c.index >= 1 && c.index <= 255 && at.x > c.rect.left && at.x < c.rect.right && at.y > c.rect.top &&
            at.y < c.rect.bottom)
            return c.index;
    return std::nullopt;
}

bool dlgSelectColor(CBaseWnd& window, uint32_t& colour, bool allowByLayer, YqWindowRef owner)
{
    DlgColorRecord record{colour, allowByLayer, owner};
    const DlgRunPlan plan{kDlgSelectColorName, kDlgIdOk, false};
    if (dlgRun<DlgColorRecord>(plan, window, record, dlgShowSelectColor) != kDlgIdOk)
        return false;
    // Looked up again: the drawing may have changed while the dialog was open.
    if (const ZvDbDrawing* drawing = window.ShownDrawing(); drawing && drawing->readOnly)
        return false;
    // An answer gives only what the dialog could give.
    if (!allowByLayer && (record.colour == kDbColorByLayer || record.colour == kDbColorByBlock))
        return false;
    // Written only after every check has passed, so a cancelled or refused choice leaves the
    // caller's colour as it was.
    colour = record.colour;
    return true;
}

bool dlgColorCommand(CBaseWnd& window, WndOneShotDialogRecord& record)
{
    auto* drawingWindow = dynamic_cast<ZvWindow*>(&window);
    if (!drawingWindow || !drawingWindow->Block())
        return false;
    const bool fill = record.propId == kWndColorDialogFill;
    const ZvDbDrawing& before = drawingWindow->Block()->Drawing();
    uint32_t value = fill ? before.fillColor : before.color;
    if (!dlgSelectColor(window, value, true))
        return false;
    // Fetched again instead of going on with before, since the window may show another block, or
    // none, once the dialog has closed.
    ZvDbBlock* block = drawingWindow->Block();
    if (!block)
        return false;
    ZvDbDrawing& drawing = block->Drawing();
    // The selection's colours, or the drawing's current one, as one step of undo.
    const DbUndoGroup group(drawing.UndoManager());
    // Declared after group and therefore destroyed before it, so this edit ends while the undo
    // group is still open.
    DbRecordEdit edits(drawing, {kDbEditDrawingValues});
    if (block->CountSelectedEntities() > 0) {
        // Each change raises a host event whose handler may change the selection.
        for (const uint64_t id : block->Selection().EntityIds()) {
            // The loop works on identifiers and looks each one up at its turn, so an entity
            // removed by an earlier handler is skipped rather than reached through a stale
            // pointer.
            ZvDbEntity* entity = block->FindEntityById(id);
            if (!entity || entity->IsDeleted())
                continue;
            // Entities that already have the value are passed over, so no setter runs for them.
            if (fill && entity->FillColor() != value)
                entity->SetFillColor(value);
            else if (!fill && entity->Color() != value)
                entity->SetColor(value);
        }
        block->Unselect();
    } else {
        (fill ? drawing.fillColor : drawing.color) = value;
    }
    // Reached in both cases, even when every selected entity already had the colour.
    drawing.AddUsedColor(value);
    edits.Commit();
    return true;
}

void dlgInstallColorDialogs()
{
    wndDialogs().Register<WndOneShotDialogRecord>(kWndColorDialog, [](CBaseWnd& window, WndOneShotDialogRecord& r) {
        return dlgColorCommand(window, r) ? kIdOk : 0;
    });
}

std::u16string& dlgPaletteFolder()
{
    static std::u16string folder;
    // Tested on each call, not just the first, so a folder that was emptied falls back to the
    // default again.
    if (folder.empty())
        folder = wndState().util.defaultFolder;
    return folder;
}

DlgPaletteFile dlgSavePaletteFile(YqWindowRef owner, std::u16string& path)
{
    // A path given by the caller short-circuits the test and no dialog opens.
    if (path.empty() && !yqSaveFileDialog(kDlgPaletteSaveFilter, dlgPaletteFolder(), owner, kDlgPaletteExtension,
                                          path, nullptr))
        return DlgPaletteFile::Cancelled;
    // A confirmed dialog that left the path empty counts as Failed, and no save is tried.
    return !path.empty() && dbPaletteSave(path) ? DlgPaletteFile::Done : DlgPaletteFile::Failed;
}

DlgPaletteFile dlgLoadPaletteFile(YqWindowRef owner, std::u16string& path)
{
    int32_t filter = 1;
    if (path.empty() &&
        !yqOpenFileDialog(dlgPaletteFolder(), owner, kDlgPaletteLoadFilter, kDlgPaletteExtension, path, filter))
        return DlgPaletteFile::Cancelled;
    return !path.empty() && dbPaletteLoad(path) ? DlgPaletteFile::Done : DlgPaletteFile::Failed;
}
