// The Layers dialog on the frame: tool buttons, the current-layer line and the grid of layers whose
// clicks switch, lock, colour and edit them; a right click's menu; the viewport mode.
#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqanswer.h"
#include "engine/database/db_color.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/dialogs/dlg_color.h"
#include "engine/dialogs/dlg_layers.h"
#include "engine/dialogs/dlg_linetypes.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"
#include "engine/dialogs/win32/dlg_grid_win32.h"
#include "engine/window/wnd_state.h"

#include <windows.h>

#include <array>
#include <vector>

namespace {

// The ids that yqPopupMenu hands back to Menu. They start at 1 because separators are added with
// id 0.
constexpr int32_t kLayMenuCurrent = 1;
constexpr int32_t kLayMenuNew = 2;
constexpr int32_t kLayMenuDelete = 3;
constexpr int32_t kLayMenuUnlock = 4;
constexpr int32_t kLayMenuView = 5;
// The swatch of a colour cell: a white strip, a framed square, the colour's text.
constexpr int kLaySwatchStrip = 16;
constexpr int kLaySwatchSize = 10;
constexpr int kLaySwatchText = 18;

constexpr auto kLayToolTips = std::to_array<DlgToolTip>({
    {kDlgLayNewId, u"DG_LAY_TT_NEW"},
    {kDlgLayDeleteId, u"DG_LAY_TT_DELETE"},
    {kDlgLayCurrentId, u"DG_LAY_TT_CURRENT"},
});
// The columns whose second click on the same row opens the editor.
constexpr std::array<int32_t, 3> kLayEditColumns{kDlgLayColName, kDlgLayColWidth, kDlgLayColDescription};

// Draws one colour cell from left to right: strip, square, text. The foreground is passed in
// because a special colour with index 7 has no fixed RGB here and takes the drawing's foreground
// instead.
void PaintColourCell(HDC dc, const RECT& cell, uint32_t colour, uint32_t foreground)
{
    const RECT strip{cell.left, cell.top, cell.left + kLaySwatchStrip, cell.bottom};
    FillRect(dc, &strip, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const uint32_t rgb = dbColorGetIndex(colour) == 7 && dbColorIsSpecial(colour) ? foreground
                                                                                  : dbColorToRgb(colour, nullptr);
    // Centres the square in the row's height: a cell from 0 to 18 gives (0 + 18 - 10) / 2 = 4, so
    // the square runs from 4 to 14.
    const int top = (cell.top + cell.bottom - kLaySwatchSize) / 2;
    // Declared before the two selections, so it is destroyed after them; GDI must not be asked to
    // delete a brush that is still selected into a DC.
    const GdiBrush brush(CreateSolidBrush(rgb & kDbColorRgbMask));
    const SelectedObject b(dc, brush.Get());
    const SelectedObject p(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, cell.left + 2, top, cell.left + 2 + kLaySwatchSize, top + kLaySwatchSize);
    const std::u16string text(dbColorToDisplayText(colour));
    RECT r{cell.left + kLaySwatchText, cell.top, cell.right, cell.bottom};
    // Without this the text would paint its own background box over the cell. DT_NOPREFIX below
    // keeps an ampersand in the text as a plain character.
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, yqW(text.c_str()), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

// Holds the state of one open Layers dialog. Fill sets the handle and hooks the grid's callbacks
// to Click, DoubleClick and Menu; these change the layers and then either repaint the list or
// rebuild it with Refill. The callbacks capture this, so the object has to stay where it is while
// the grid can call them. The constructor dereferences the drawing, which must not be null.
class LayersWindow {
public:
    LayersWindow(CBaseWnd& shownFor, DlgLayersData& shown) : window(shownFor), data(shown), drawing(*shown.drawing) {}

    HWND Owner() const { return handle; }
    YqWindowRef Ref() const { return reinterpret_cast<YqWindowRef>(handle); }

    void Warn(const std::u16string& text, uint32_t icon = kMbIconWarning) const
    {
        yqMessageBox(Ref(), text, wndState().messageCaption, kMbOk | icon);
    }
    bool AskKeepOn() const
    {
        return yqMessageBox(Ref(), dlgKeyText(u"DG_LAY_CUROFF"), wndState().messageCaption,
                            kMbYesNo | kMbIconWarning) == kIdYes;
    }

    // The handle is stored first because Refill writes the caption and the current-layer line
    // through it. The callbacks are in place before the grid is made, and no rows are loaded if
    // making it fails.
    void Fill(HWND dialog)
    {
        handle = dialog;
        dlgAddToolTips(dialog, kLayToolTips);
        grid.cellPainter = [this](HDC dc, const RECT& cell, YqGridWnd*, CYqTRow* row, int32_t column) {
            const auto* shown = static_cast<CLayRow*>(row);
            if (!shown)
                return;
            if (column == kDlgLayColColor || column == kDlgLayColFillColor) {
                PaintColourCell(dc, cell, shown->ShownColor(column == kDlgLayColFillColor), drawing.ForegroundRgb());
                return;
            }
            // The status icon sits 2 pixels in, the other icons 3. An icon number of 0 means that
            // the cell stays without a picture.
            const int inset = column == kDlgLayColStatus ? 2 : 3;
            if (const int32_t icon = shown->Icon(column))
                dlgPaintIcon(dc, icon, cell.left + inset, cell.top + 1);
        };
        grid.canEditOnClick = [this](YqGridWnd*, CYqTRow* row, int32_t column, bool& edit) { Click(row, column, edit); };
        // A double click does not open the editor from here: edit is cleared before the action
        // runs.
        grid.canEditOnDoubleClick = [this](YqGridWnd*, CYqTRow* row, int32_t column, bool& edit) {
            edit = false;
            DoubleClick(row, column);
        };
        grid.onRightClick = [this](YqGridWnd*, CYqTRow* row, int32_t) { Menu(row); };
        const bool jumpLines = drawing.jumpLinePerLayer;
        if (dlgMakeGrid(dialog, grid, kDlgLayGridPlaceId, kDlgLayGridId, dlgLayerColumns(jumpLines, data.viewport),
                        &dlgSavedLayout(kDlgLayoutLayers)))
            Refill(0);
    }

    // Rebuilds the rows from the drawing and marks the layer with selectId. An id of 0 stands for
    // the current layer; if there is none either, the wanted id stays 0.
    void Refill(uint64_t selectId)
    {
        const ZvDbLayer* current = drawing.Layers().CurrentLayer();
        const uint64_t wanted = selectId ? selectId : (current ? current->id : 0);
        dlgFillGrid(grid, dlgLayerRows(data), kDlgLayColName, [wanted](CYqTRow& row) {
            const ZvDbLayer* layer = static_cast<CLayRow&>(row).Layer();
            return layer && layer->id == wanted;
        });
        // The remembered rows belong to the list before the rebuild and must not be compared with
        // the new ones.
        last = {};
        ShowCurrent();
        // Set after the fill because the caption takes the grid's row count.
        SetWindowTextW(handle, yqW(dlgLayersCaption(data, static_cast<size_t>(grid.RowCount())).c_str()));
    }

    void ShowCurrent() { dlgSetItemText(handle, kDlgLayCurrentTextId, dlgLayersCurrentLine(drawing)); }

    // Collects the layers afresh from the grid's selection on each call. Rows that no longer give
    // a layer are left out, so the result holds no null pointers.
    std::vector<ZvDbLayer*> Selected() const
    {
        std::vector<ZvDbLayer*> layers;
        for (CYqTRow* row : dlgSelectedRows(grid))
            if (ZvDbLayer* layer = static_cast<CLayRow*>(row)->Layer())
                layers.push_back(layer);
        return layers;
    }

    // Editing takes two clicks: the first on Name of a row stores the row in last[0] and leaves
    // edit false, the second finds the same row there and sets it true. Clicking another row
    // stores that one instead. Each edit column has its own slot, so Name, Width, Name on one row
    // opens the editor at the third click. Other columns act at once on the layer.
    void Click(CYqTRow* row, int32_t column, bool& edit)
    {
        edit = false;
        ZvDbLayer* layer = row ? static_cast<CLayRow*>(row)->Layer() : nullptr;
        if (!layer)
            return;
        for (size_t i = 0; i < kLayEditColumns.size(); ++i) {
            if (kLayEditColumns[i] == column) {
                edit = last[i] == row;
                last[i] = row;
                return;
            }
        }
        // A click on any other column breaks the sequence, so the next click on an edit column
        // counts as a first one again.
        last = {};
        const std::vector<ZvDbLayer*> selected = Selected();
        switch (column) {
        case kDlgLayColOn:
            // The callback lets the handler put the Yes/No question about the current layer
            // without knowing this window; true means Yes.
            dlgLayersClickOn(data, *layer, selected, [this] { return AskKeepOn(); });
            break;
        case kDlgLayColLock:
            dlgLayersClickLock(*layer, selected);
            break;
        case kDlgLayColPrint:
            dlgLayersClickPrint(*layer, selected);
            break;
        case kDlgLayColColor:
        case kDlgLayColFillColor: {
            const bool fill = column == kDlgLayColFillColor;
            uint32_t colour = static_cast<CLayRow*>(row)->ShownColor(fill);
            // The colour goes in as the one shown and comes back as the one chosen. If the dialog
            // is left without a choice, nothing is changed or repainted.
            if (!dlgSelectColor(window, colour, false, Ref()))
                return;
            // Looked up again: the colour dialog ran a message loop.
            if (ZvDbLayer* again = static_cast<CLayRow*>(row)->Layer())
                dlgLayersSetColor(data, fill, colour, *again, Selected());
            break;
        }
        case kDlgLayColLinetype: {
            // Unlike the colour, the linetype is set on the clicked layer alone, not on the
            // selection. The layer is fetched again after the dialog, and a null linetype is not
            // applied.
            ZvDbLinetype* linetype = layer->Linetype();
            if (dlgSelectLinetype(window, Ref(), drawing, linetype) && linetype)
                if (ZvDbLayer* again = static_cast<CLayRow*>(row)->Layer())
                    dlgLayersSetLinetype(data, *again, *linetype);
            break;
        }
        case kDlgLayColOsnap:
            // The flag records the off state, so passing on whether it is set flips the layer: a
            // set bit asks for on, a clear bit for off. The jump-lines case works the same way.
            layer->SetOsnap((layer->flags & kLayerBitOsnapOff) != 0);
            break;
        case kDlgLayColJumpLines:
            layer->SetJumpLines((layer->flags & kLayerBitJumpLinesOff) != 0);
            break;
        default:
            return;
        }
        // The whole list is repainted because a click can change other selected layers besides the
        // clicked one.
        InvalidateRect(grid.List(), nullptr, FALSE);
    }

    // With a viewport the status column toggles the layer's override instead of making it current;
    // the Name, Objects and Description columns make the layer current in both modes.
    void DoubleClick(CYqTRow* row, int32_t column)
    {
        ZvDbLayer* layer = row ? static_cast<CLayRow*>(row)->Layer() : nullptr;
        if (!layer)
            return;
        if (column == kDlgLayColStatus && data.viewport) {
            dlgLayersToggleOverride(data, *layer);
            InvalidateRect(grid.List(), nullptr, FALSE);
        } else if (column == kDlgLayColStatus || column == kDlgLayColName || column == kDlgLayColObjects ||
                   column == kDlgLayColDescription) {
            MakeCurrent(layer);
        }
    }

    // Accepts null because Menu passes the result of a lookup by id, which can fail. The current
    // line and the list are refreshed even after a refusal.
    void MakeCurrent(ZvDbLayer* layer)
    {
        if (!layer)
            return;
        if (!dlgLayersMakeCurrent(drawing, *layer, [this] { return AskKeepOn(); }))
            Warn(std::u16string(dlgKeyText(u"DG_LAY_NOCUR")));
        ShowCurrent();
        InvalidateRect(grid.List(), nullptr, FALSE);
    }

    // The new layer's id goes to Refill so that its row is the one marked. If no layer was added,
    // the list stays as it is.
    void New()
    {
        if (ZvDbLayer* added = dlgLayersNew(drawing))
            Refill(added->id);
    }

    void Delete()
    {
        const DlgDeleteCount count = dlgLayersDelete(drawing, Selected());
        if (count.refused > 0)
            Warn(dlgNotDeletedText(kDlgLayNotDeleted, count.refused, count.selected));
        // A repaint is enough, since the rows are kept and a deleted layer can still be listed;
        // its menu then offers to undelete it. The focus goes back to the list from the button.
        InvalidateRect(grid.List(), nullptr, FALSE);
        SetFocus(grid.List());
    }

    // Shows no menu in viewport mode or on a row without a layer. The entries depend on the
    // layer's state when the menu opens.
    void Menu(CYqTRow* row)
    {
        ZvDbLayer* layer = row ? static_cast<CLayRow*>(row)->Layer() : nullptr;
        if (data.viewport || !layer)
            return;
        std::vector<YqMenuItem> items{
            {kLayMenuCurrent, std::u16string(dlgKeyText(u"DG_LAY_M2_CURRENT")), 0},
            {kLayMenuNew, std::u16string(dlgKeyText(u"DG_LAY_M2_NEW")), 0},
            {kLayMenuDelete, std::u16string(dlgKeyText(layer->IsDeleted() ? u"DG_LAY_M2_UNDELETE" : u"DG_LAY_M2_DELETE")),
             0},
        };
        if (layer->IsLocked()) {
            items.push_back({0, {}, kMfSeparator});
            items.push_back({kLayMenuUnlock, std::u16string(dlgKeyText(u"DG_LAY_M2_UNLOCK")), 0});
        }
        if (!layer->IsVisible()) {
            // The separator is added once: a locked layer has already brought it with Unlock, so a
            // hidden and locked layer gets separator, Unlock, View, and a merely hidden one
            // separator, View.
            if (!layer->IsLocked())
                items.push_back({0, {}, kMfSeparator});
            items.push_back({kLayMenuView, std::u16string(dlgKeyText(u"DG_LAY_M2_VIEW")), 0});
        }
        POINT at{};
        GetCursorPos(&at);
        // The id is kept rather than the pointer, because messages are handled while the menu is
        // open; the layer is looked up again afterwards.
        const uint64_t id = layer->id;
        switch (yqPopupMenu(Ref(), items, at.x, at.y)) {
        case kLayMenuCurrent:
            MakeCurrent(static_cast<ZvDbLayer*>(drawing.Layers().FindById(id)));
            break;
        case kLayMenuNew:
            New();
            break;
        case kLayMenuDelete:
            // Works on the grid's selection, not on the row that was passed to Menu.
            Delete();
            break;
        case kLayMenuUnlock:
            // Applies to the whole drawing, not just to the clicked layer; the id only keeps that
            // layer marked after the rebuild. View does the same.
            dlgLayersUnlockAll(drawing);
            Refill(id);
            break;
        case kLayMenuView:
            dlgLayersViewAll(drawing);
            Refill(id);
            break;
        default:
            break;
        }
    }

    // True tells the frame that the button was dealt with, which includes the refusal in viewport
    // mode. Current with no current row does nothing.
    bool Command(int id)
    {
        if (id != kDlgLayNewId && id != kDlgLayDeleteId && id != kDlgLayCurrentId)
            return false;
        if (data.viewport) {
            Warn(std::u16string(dlgKeyText(u"DG_LAY_NOTVP")), kMbIconError);
            return true;
        }
        if (id == kDlgLayNewId)
            New();
        else if (id == kDlgLayDeleteId)
            Delete();
        else if (CYqTRow* row = grid.CurrentRow())
            MakeCurrent(static_cast<CLayRow*>(row)->Layer());
        return true;
    }

    CBaseWnd& window;
    DlgLayersData& data;
    ZvDbDrawing& drawing;
    YqGridWnd grid;
    HWND handle = nullptr;
    // The last row clicked in each column of kLayEditColumns, at the same index, so both arrays
    // need the same size. The pointers are compared but not dereferenced.
    std::array<CYqTRow*, 3> last{};
};

} // namespace

intptr_t dlgShowLayers(CBaseWnd& window, DlgLayersData& data)
{
    // Checked before LayersWindow is built, because its constructor dereferences the drawing.
    if (!data.drawing)
        return 0;
    // Lives on the stack for as long as the frame runs; the lambdas below refer to it.
    LayersWindow shown(window, data);
    DlgWindowPart part;
    part.window = &window;
    part.kept = &dlgSavedLayout(kDlgLayoutLayers);
    part.keptGrid = kDlgLayGridId;
    part.okCode = kDlgIdGridOk;
    part.fill = [&shown](HWND dialog) { shown.Fill(dialog); };
    part.command = [&shown](HWND, int id, int code) { return code == BN_CLICKED && shown.Command(id); };
    part.drawItem = [&data](const DRAWITEMSTRUCT& item) {
        const int id = static_cast<int>(item.CtlID);
        if (id < kDlgLayNewId || id > kDlgLayCurrentId)
            return false;
        // The picture is found by the distance of the button's id from New, so the ids and the
        // pictures have to run in the same order. An id 2 above New takes first + 2, in the
        // viewport set or the normal one.
        const int32_t first = data.viewport ? kDlgLayIconNewVp : kDlgLayIconNew;
        dlgPaintToolButton(item, first + (id - kDlgLayNewId));
        return true;
    };
    // Refits the grid on WM_SIZE and still returns no result, so the message is not claimed here.
    part.message = [&shown](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_SIZE)
            dlgFitGrid(dialog, shown.grid, kDlgLayGridPlaceId);
        return std::nullopt;
    };
    return dlgShowFrame(kDlgLayersLayout, dlgOwnerOf(window), part);
}
