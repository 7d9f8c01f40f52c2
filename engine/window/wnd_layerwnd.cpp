// The layer-order window's record: opening and closing, the list of layers, its rows, the scroll
// position, clicks on icons and the drag that reorders the layers and regroups the entities.
#include "engine/window/wnd_layerwnd.h"

#include "engine/base/progressbox.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_table.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::u16string_view kLayerWndNoClass = u"LAYERWND_NOCLASS";
constexpr std::u16string_view kLayerWndNoWindow = u"LAYERWND_NOWINDOW";

// Rounds towards minus infinity, so a point above the window is a row above the first.
int32_t FloorRow(int32_t y)
{
    // Plain division rounds towards zero and would put y = -1 in row 0. Here -1 and -20 give row
    // -1, and -21 gives row -2.
    return y >= 0 ? y / kLayerWndRowHeight : -((-y + kLayerWndRowHeight - 1) / kLayerWndRowHeight);
}

} // namespace

// The line runs along the upper edge of the marker's row, where a drop inserts: row 1 has top 21
// and its line at y = 20. Row 0 has top 1, so its line moves down to y = 2 to stay in the client
// area.
std::vector<std::vector<YqPixelPoint>> layerWndMarkerStrokes(const YqPixelRect& marker)
{
    const int32_t y = marker.top < kLayerWndArrow ? marker.top + 1 : marker.top - 1;
    const int32_t l = marker.left;
    const int32_t r = marker.right;
    const int32_t a = kLayerWndArrow;
    return {
        {{l + a, y}, {r - a, y}},
        {{l, y - a}, {l + a, y}, {l, y + a}},
        {{r, y - a}, {r - a, y}, {r, y + a}},
    };
}

YqPixelRect layerWndOnScreen(const YqPixelRect& outer, int32_t screenWidth, int32_t screenHeight)
{
    const int32_t w = outer.Width();
    const int32_t h = outer.Height();
    int32_t x = outer.left;
    int32_t y = outer.top;
    if (static_cast<int64_t>(x) + w > screenWidth)
        x = screenWidth - w - kLayerWndScreenGap;
    if (static_cast<int64_t>(y) + h > screenHeight)
        y = screenHeight - h - kLayerWndScreenGap;
    // Clamping to 0 comes last, so a window larger than the screen keeps its top left corner
    // visible and runs over the right or bottom edge instead. A window 150 wide at x = 1900 on a
    // screen of 1920 moves to 1768.
    x = std::max(x, 0);
    y = std::max(y, 0);
    return {x, y, x + w, y + h};
}

ZvLayerWnd& wndLayerWnd()
{
    return wndState().layerWnd;
}

LayerWndView& wndLayerWndView()
{
    auto& view = wndState().layerWndView;
    if (!view)
        view = wndMakeLayerWndView();
    return *view;
}

// Every field returns to its start value, the handle included, and no window is destroyed. It is
// meant for a record without an open window.
void ZvLayerWnd::Init(WndNativeHandle resourceModule)
{
    *this = ZvLayerWnd{};
    module = resourceModule;
}

bool ZvLayerWnd::RegisterClass()
{
    if (wndLayerWndView().RegisterWindowClass(wndPlatform().EngineModule()))
        return true;
    Tell(yqLangText(kLayerWndNoClass), nullptr);
    return false;
}

// A second call while the window is open gives false and changes nothing. The steps are ordered:
// the handle must be set before OnSize can reach the scroll bar and before Attach can fill the
// list, as Rebuild does nothing without it.
bool ZvLayerWnd::Open(ZvWindow& owner)
{
    if (handle)
        return false;
    // With no drawing set, ListedDrawing gives null, so a message handled while the window is
    // being made finds no layers to paint or click.
    drawing = nullptr;
    const std::u16string title(yqLangText(u"LAYERS_ORDER"));
    if (!RegisterClass())
        return false;
    LayerWndView& view = wndLayerWndView();
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    view.ScreenSize(screenWidth, screenHeight);
    const YqPixelRect placed = layerWndOnScreen({left, top, left + width, top + height}, screenWidth, screenHeight);
    left = placed.left;
    top = placed.top;
    handle = view.Create(*this, owner.view, placed, title);
    if (!handle) {
        Tell(yqLangText(kLayerWndNoWindow), owner.view);
        return false;
    }
    YqPixelRect outer;
    int32_t w = 0;
    int32_t h = 0;
    // The handle is stored only once Create has returned, so the size is applied here, when
    // SetScroll and Invalidate have a window to work on.
    if (view.Measure(handle, outer, w, h))
        OnSize(outer, w, h);
    Attach(&owner);
    return true;
}

void ZvLayerWnd::Close()
{
    if (handle) {
        // The drag must end first, because the view needs the living window to give back what the
        // drag took.
        EndDrag();
        wndLayerWndView().Destroy(handle);
    }
    handle = nullptr;
    window = nullptr;
    drawing = nullptr;
}

void ZvLayerWnd::Invalidate()
{
    if (handle)
        wndLayerWndView().Invalidate(handle);
}

void ZvLayerWnd::Attach(ZvWindow* owner)
{
    window = owner;
    drawing = owner ? owner->GetDrawing() : nullptr;
    Rebuild();
}

// Without an open window or a listed drawing the old items stay, but PaintRows and LayerOf then
// give nothing from them.
void ZvLayerWnd::Rebuild()
{
    ZvDbDrawing* listed = ListedDrawing();
    if (!handle || !listed)
        return;
    items.clear();
    const ZvDbLayerTable& layers = listed->Layers();
    for (CYqObject* o = layers.Last(); o; o = o->Previous()) {
        auto* layer = static_cast<ZvDbLayer*>(o);
        // Keys count the listed layers only, so skipped ones leave no gap: the rows get 10, 20, 30
        // and so on, which the drop arithmetic in OnLButtonUp depends on.
        if (!layer->IsDeleted())
            items.push_back({layer, kLayerWndKeyStep * (ItemCount() + 1)});
    }
    // A shorter list keeps its first row on it.
    firstRow = std::clamp(firstRow, 0, std::max(0, ItemCount() - 1));
    SetScroll();
    Invalidate();
}

void ZvLayerWnd::ForgetWindow(const ZvWindow* going)
{
    // The null test keeps a call without a window from matching a list that belongs to none.
    if (going && window == going)
        Close();
}

ZvDbDrawing* ZvLayerWnd::ListedDrawing() const
{
    // When the drawing window has switched to another drawing this gives null until Attach is
    // called again. The stored pointer is only compared here, not followed.
    return window && drawing && window->GetDrawing() == drawing ? drawing : nullptr;
}

ZvDbLayer* ZvLayerWnd::LayerOf(int32_t item) const
{
    ZvDbDrawing* listed = ListedDrawing();
    if (!listed || item < 0 || item >= ItemCount())
        return nullptr;
    // The pointer is compared with the table's records, never followed, before it is used: a
    // layer purged since the list was built is simply not found.
    const ZvDbLayer* wanted = items[static_cast<size_t>(item)].layer;
    for (CYqObject* o = listed->Layers().First(); o; o = o->Next())
        if (o == wanted)
            return static_cast<ZvDbLayer*>(o);
    return nullptr;
}

std::vector<LayerWndRow> ZvLayerWnd::PaintRows() const
{
    std::vector<LayerWndRow> rows;
    if (!ListedDrawing())
        return rows;
    // The inclusive bound adds the row that may be cut off at the bottom: a client height of 100
    // has 5 whole rows and paints up to 6. A layer that is gone leaves its row blank, since each y
    // comes from the row number.
    for (int32_t row = 0; row <= rowsPerPage && firstRow + row < ItemCount(); ++row) {
        const ZvDbLayer* layer = LayerOf(firstRow + row);
        if (!layer)
            continue;
        const std::u16string& name = layer->Name();
        rows.push_back({row * kLayerWndRowHeight + kLayerWndTextY, layer->IsVisible(),
                        name.substr(0, std::min(name.size(), kLayerWndNameMax))});
    }
    return rows;
}

void ZvLayerWnd::SetScroll()
{
    if (handle)
        wndLayerWndView().SetScrollBar(handle, std::max(0, ItemCount() - 1), rowsPerPage, firstRow);
}

void ZvLayerWnd::OnSize(const YqPixelRect& outer, int32_t newClientWidth, int32_t newClientHeight)
{
    // The outer size as the rectangle measures it, so that reopening keeps it exactly.
    width = outer.Width();
    height = outer.Height();
    clientWidth = newClientWidth;
    clientHeight = newClientHeight;
    rowsPerPage = std::max(0, clientHeight / kLayerWndRowHeight);
    // A change of size scrolls back to the top, which needs no clamping against the new page.
    firstRow = 0;
    SetScroll();
    Invalidate();
}

void ZvLayerWnd::OnMove(int32_t newLeft, int32_t newTop)
{
    left = newLeft;
    top = newTop;
}

void ZvLayerWnd::OnVScroll(int32_t code, int32_t thumb)
{
    switch (code) {
    case kLayerWndLineUp:
        --firstRow;
        break;
    case kLayerWndLineDown:
        ++firstRow;
        break;
    case kLayerWndPageUp:
        firstRow -= kLayerWndPageRows;
        break;
    case kLayerWndPageDown:
        firstRow += kLayerWndPageRows;
        break;
    case kLayerWndThumbTrack:
        firstRow = thumb;
        break;
    default:
        return;
    }
    // The last page stays full: 12 layers with 5 rows to a page stop at first row 7. A list
    // shorter than the page stays at 0. This also holds the thumb position and the steps above to
    // the list.
    firstRow = std::clamp(firstRow, 0, std::max(0, ItemCount() - rowsPerPage));
    SetScroll();
    Invalidate();
}

int32_t ZvLayerWnd::RowOf(int32_t y) const
{
    // The upper limit is the row just below the last item, so that a layer can be dropped at the
    // end. With 8 items and first row 3, rows 0 to 5 are possible, and row 5 stands for item index
    // 8.
    return std::clamp(FloorRow(y), 0, std::max(0, ItemCount() - firstRow));
}

void ZvLayerWnd::OnLButtonDown(int32_t x, int32_t y)
{
    // A drag whose release never came ends before anything else is taken.
    EndDrag();
    if (x < 0 || y < 0)
        return;
    const int32_t row = y / kLayerWndRowHeight;
    const int32_t item = firstRow + row;
    ZvDbLayer* layer = LayerOf(item);
    if (!layer)
        return;
    // A click on the icon switches the layer at once and starts no drag; only the name column
    // does.
    if (x <= kLayerWndIconColumnEnd) {
        layer->SetVisible(!layer->IsVisible());
        if (window)
            window->Redraw();
        Invalidate();
        return;
    }
    pressedItem = item;
    pressedLayer = layer;
    dragRow = row;
    marker = {0, row * kLayerWndRowHeight + 1, clientWidth - 2, row * kLayerWndRowHeight + kLayerWndRowHeight - 1};
    // No marker is on the screen yet, so the first move must not try to erase one.
    firstMove = true;
    dragging = true;
    const std::u16string& name = layer->Name();
    wndLayerWndView().BeginDrag(handle, std::u16string_view(name).substr(0, std::min(name.size(), kLayerWndNameMax)),
                                row);
}

void ZvLayerWnd::OnRButtonDown(int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x > kLayerWndIconColumnEnd)
        return;
    ZvDbLayer* layer = LayerOf(firstRow + y / kLayerWndRowHeight);
    if (!layer)
        return;
    // Only the icon column answers the right button. The table is reached through the layer's own
    // drawing, and both the drawing window and this list are repainted afterwards.
    layer->Drawing().Layers().SetSoloLayer(layer);
    if (window)
        window->Redraw();
    Invalidate();
}

void ZvLayerWnd::OnMouseMove(int32_t /*x*/, int32_t y)
{
    if (!dragging)
        return;
    const int32_t row = RowOf(y);
    if (row == dragRow)
        return;
    LayerWndView& view = wndLayerWndView();
    // Drawing inverts, so the old marker is erased by drawing it again at its old place before the
    // field takes the new one. On the first move this would leave a stray marker behind.
    if (!firstMove)
        view.DrawMarker(handle, marker);
    marker = {1, row * kLayerWndRowHeight + 1, clientWidth - 2, row * kLayerWndRowHeight + kLayerWndRowHeight - 1};
    view.DrawMarker(handle, marker);
    firstMove = false;
    dragRow = row;
}

void ZvLayerWnd::OnLButtonUp(int32_t /*x*/, int32_t y)
{
    // Only a drag begun in the list drops; a release that comes alone changes nothing.
    if (dragging) {
        EndDrag();
        // Item i has key 10 * (i + 1), so a drop on row r gets a key between items r - 1 and r:
        // item 0 dropped on row 3 of an unscrolled list gets 35, between 30 and 40. Its own row
        // and the one below both differ by exactly 5 and count as no move. The layer is compared
        // too, as the list may have been rebuilt during the drag.
        const int32_t newKey = (RowOf(y) + firstRow) * kLayerWndKeyStep + kLayerWndKeyHalf;
        if (pressedItem >= 0 && pressedItem < ItemCount() && LayerOf(pressedItem) == pressedLayer &&
            std::abs(newKey - items[static_cast<size_t>(pressedItem)].key) > kLayerWndKeyHalf)
            Drop(newKey);
    }
    pressedItem = -1;
    pressedLayer = nullptr;
    Invalidate();
}

void ZvLayerWnd::OnCaptureLost()
{
    // The pressed item is kept, but with the drag ended a later release drops nothing.
    EndDrag();
    Invalidate();
}

void ZvLayerWnd::OnDestroyed()
{
    EndDrag();
    handle = nullptr;
    window = nullptr;
    drawing = nullptr;
}

void ZvLayerWnd::EndDrag()
{
    if (!dragging)
        return;
    // The flag is cleared before the view is called, so a capture message arriving from inside
    // that call finds no drag and does not end it twice.
    dragging = false;
    if (handle)
        wndLayerWndView().EndDrag(handle);
}

// The caller has checked that pressedItem is in the list. After sorting, the keys are turned into
// priorities that fall from the top: three layers get 30, 20 and 10. Rebuild then reads the table
// from its last layer and numbers the keys afresh.
void ZvLayerWnd::Drop(int32_t newKey)
{
    ZvDbDrawing* listed = ListedDrawing();
    if (!listed)
        return;
    items[static_cast<size_t>(pressedItem)].key = newKey;
    std::stable_sort(items.begin(), items.end(),
                     [](const LayerWndItem& a, const LayerWndItem& b) { return a.key < b.key; });
    const auto n = ItemCount();
    for (int32_t i = 0; i < n; ++i)
        if (ZvDbLayer* layer = LayerOf(i))
            layer->priority = (n - i) * kLayerWndKeyStep;
    ZvDbLayerTable& layers = listed->Layers();
    layers.SortByPriority();
    // The window may have been closed from inside the notifications above.
    ZvWindow* owner = window;
    if (owner && owner->Block()) {
        const auto makeView = wndHooks().progressView;
        ProgressBox progress(makeView ? makeView() : nullptr);
        // The entities are sorted after the table, once the layers carry their new priorities.
        owner->Block()->SortEntities(&progress, true);
    }
    if (owner) {
        owner->Redraw();
        owner->Focus();
    }
    Rebuild();
}

void ZvLayerWnd::Tell(std::u16string_view text, YqWindowHandle owner)
{
    yqAnswers().AskMessageBox(reinterpret_cast<YqWindowRef>(owner), text, wndState().messageCaption,
                              kMbOk | kMbIconError);
}
