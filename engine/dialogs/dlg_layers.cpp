// The Layers dialog's rows, layout, rules and entry.
#include "engine/dialogs/dlg_layers.h"

#include "engine/annotations/ann_vport.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_color.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_record_edit.h"
#include "engine/database/db_undo.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/window/wnd_hooks.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

using K = DlgKind;

// Edits the drawing's layers in place while the dialog is open and settles at the end whether the
// edits stay. dlgLayers counts usage, starts a record edit and copies the viewport's overrides
// before the dialog runs; OK then purges the marked layers and commits, while another ending puts
// overrides and records back. Grid rows keep a layer's identifier and look the layer up on each
// call, so they must cope with finding none. With a viewport in the data, on/off, colour and width
// edits go to that viewport, whereas name, description, lock and print still change the layer
// itself.
constexpr auto kLayersControls = std::to_array<DlgControl>({
    {kDlgLayNewId, K::Swatch, 4, 4, 15, 14, {}},
    {kDlgLayDeleteId, K::Swatch, 20, 4, 15, 14, {}},
    {kDlgLayCurrentId, K::Swatch, 36, 4, 15, 14, {}},
    {kDlgLayCurrentTextId, K::Label, 57, 7, 333, 9, {}},
    {kDlgLayGridPlaceId, K::Label, 4, 21, 386, 178, {}},
    {kDlgIdGridOk, K::DefButton, 230, 206, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 285, 206, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 340, 206, 50, 14, u"DG_HELP"},
});
constexpr auto kLayersAnchors = std::to_array<DlgAnchor>({
    {kDlgLayCurrentTextId, kDlgGrowWidth},
    {kDlgLayGridPlaceId, kDlgGrowWidth | kDlgGrowHeight},
});
const DlgResize kLayersResize{kDlgMinWide, kLayersAnchors};

constexpr uint32_t kActionPainted = kGridKindPainted | kGridKindKeepMarks;
// The order matters to dlgLayerColumns: it replaces the first entry for the viewport mode and cuts
// off the last when jump lines are not wanted. Status must stay first and jump lines last.
constexpr auto kLayerColumns = std::to_array<DlgGridColumnDef>({
    {kDlgLayColStatus, u"DG_LAY_H_STATUS", 50, kGridKindPainted, true},
    {kDlgLayColName, u"DG_LAY_H_NAME", 150, kGridKindLeft, true},
    {kDlgLayColOn, u"DG_LAY_H_ON", 50, kActionPainted, true},
    {kDlgLayColLock, u"DG_LAY_H_LOCK", 50, kActionPainted, true},
    {kDlgLayColColor, u"DG_LAY_H_COLOR", 80, kActionPainted, true},
    {kDlgLayColFillColor, u"DG_LAY_H_FCOLOR", 80, kActionPainted, true},
    {kDlgLayColWidth, u"DG_LAY_H_LW", 80, kGridKindLeft | kGridKindKeepMarks, true},
    {kDlgLayColLinetype, u"DG_LAY_H_LTYPE", 80, kGridKindLeft | kGridKindKeepMarks, true},
    {kDlgLayColPrint, u"DG_LAY_H_PRINT", 50, kActionPainted, true},
    {kDlgLayColOsnap, u"DG_LAY_H_OSNAP", 50, kGridKindLeft | kGridKindKeepMarks, true},
    {kDlgLayColObjects, u"DG_LAY_H_OBJS", 50, kGridKindRight, true},
    {kDlgLayColDescription, u"DG_LAY_H_DESCR", 250, kGridKindLeft, true},
    {kDlgLayColJumpLines, u"DG_LAY_H_JUMPL", 50, kGridKindLeft | kGridKindKeepMarks, true},
});
// The same in the viewport mode: the status column tells about the override.
constexpr auto kLayerVpStatus = std::to_array<DlgGridColumnDef>({
    {kDlgLayColStatus, u"DG_LAY_H_VP", 50, kGridKindPainted, true},
});

// Being negative, this mark cannot collide with a typed width, which is stored as zero or more
// thousandths.
constexpr int32_t kLayLineweightDefault = -3;

// Above in ascending order: the one whose value is true.
int32_t LayCompareFlags(bool a, bool b)
{
    // For example, true against false gives -1 and two equal flags give 0.
    return a == b ? 0 : (a ? -1 : 1);
}

bool LayIsCurrent(const ZvDbDrawing& drawing, const ZvDbLayer& layer)
{
    // The cast is there only to reach Layers() from a const drawing; the result is just compared
    // by address.
    return const_cast<ZvDbDrawing&>(drawing).Layers().CurrentLayer() == &layer;
}

// Null means either that no viewport is being edited or that it has no override for this layer;
// callers then use the layer's own values.
ZvVpLayer* LayOverride(const DlgLayersData& data, const ZvDbLayer& layer)
{
    return data.viewport ? data.viewport->FindVpLayer(layer) : nullptr;
}

// The layer's colour as a number to sort by: references resolve to the engine's foreground.
uint32_t LaySortColour(uint32_t colour)
{
    // The mask keeps the RGB part alone, so any bits above it do not influence the order.
    return dbColorToRgb(colour, nullptr) & kDbColorRgbMask;
}

} // namespace

const DlgLayout kDlgLayersLayout{kDlgLayersTemplate, u"DG_LAYERS", kDlgHelpLayers, 394, 226, kLayersControls,
                                 &kLayersResize};

std::span<const DlgGridColumnDef> dlgLayerColumns(bool jumpLines, bool viewportMode)
{
    // Built once, on the first call, and static because the returned span points into it and has
    // to outlive the call.
    static std::array<DlgGridColumnDef, kLayerColumns.size()> viewport = [] {
        std::array<DlgGridColumnDef, kLayerColumns.size()> made = kLayerColumns;
        made[0] = kLayerVpStatus[0];
        return made;
    }();
    const std::span<const DlgGridColumnDef> all = viewportMode ? std::span<const DlgGridColumnDef>(viewport)
                                                               : std::span<const DlgGridColumnDef>(kLayerColumns);
    // Leaves out the last column without copying: 13 columns become 12.
    return jumpLines ? all : all.first(all.size() - 1);
}

ZvDbLayer* CLayRow::Layer() const
{
    // The cast relies on the layer table holding nothing but layers. The result can be null, so
    // each method tests it before use.
    return data.drawing ? static_cast<ZvDbLayer*>(data.drawing->Layers().FindById(id)) : nullptr;
}

// False also answers for the painted columns (status, on, lock, both colours, print); their
// content comes from Icon and ShownColor instead.
bool CLayRow::GetCellText(YqGridWnd*, int32_t columnId, std::u16string& text)
{
    const ZvDbLayer* layer = Layer();
    if (!layer)
        return false;
    const ZvVpLayer* over = LayOverride(data, *layer);
    switch (columnId) {
    case kDlgLayColName:
        text = layer->Name();
        return true;
    case kDlgLayColWidth:
        text = dlgLayerWidthText(*data.drawing, over ? over->lineweight : layer->Lineweight());
        return true;
    case kDlgLayColLinetype: {
        // An override replaces the linetype entirely: if it holds none, the cell is empty and does
        // not fall back to the layer's linetype.
        const ZvDbLinetype* lt = over ? over->linetype : layer->Linetype();
        text = lt ? lt->Name() : std::u16string();
        return true;
    }
    case kDlgLayColOsnap:
        // The bit says that snapping is off, so a set bit reads as No. The jump-line bit below
        // works the same way.
        text = dlgKeyText((layer->flags & kLayerBitOsnapOff) != 0 ? u"PROP_NO" : u"PROP_YES");
        return true;
    case kDlgLayColJumpLines:
        text = dlgKeyText((layer->flags & kLayerBitJumpLinesOff) != 0 ? u"PROP_NO" : u"PROP_YES");
        return true;
    case kDlgLayColObjects:
        text = yqFormatPrintf(u"%d", {layer->usageCount});
        return true;
    case kDlgLayColDescription:
        text = layer->Description();
        return true;
    default:
        return false;
    }
}

bool CLayRow::SetCellText(YqGridWnd*, int32_t columnId, std::u16string_view text)
{
    ZvDbLayer* layer = Layer();
    if (!layer)
        return false;
    switch (columnId) {
    case kDlgLayColName: {
        // RenameLayer takes a terminated string, which a view does not promise, hence the copy.
        // Its result tells the grid whether the name was accepted.
        const std::u16string name(text);
        return data.drawing->Layers().RenameLayer(layer, name.c_str());
    }
    case kDlgLayColWidth: {
        const int32_t width = dlgLayerWidthFromText(text);
        // In the viewport mode the layer's own width is not touched.
        if (data.viewport)
            entVportDlgSetLayerLineweight(*data.viewport, *layer, width);
        else
            layer->SetLineweight(width);
        return true;
    }
    case kDlgLayColDescription:
        // Longer text is cut to the limit without a refusal; shorter text passes whole.
        layer->SetDescription(text.substr(0, kDlgLayDescriptionChars));
        return true;
    default:
        return false;
    }
}

// The other row must be a CLayRow too, as the cast is unchecked. A pair with a missing layer
// counts as equal. The cases work out the ascending order, and dlgRowOrder is given the direction
// at the end.
int32_t CLayRow::Compare(const CYqTRow& other, int32_t columnId, bool ascending) const
{
    const ZvDbLayer* a = Layer();
    const ZvDbLayer* b = static_cast<const CLayRow&>(other).Layer();
    if (!a || !b)
        return 0;
    int32_t r = 0;
    switch (columnId) {
    case kDlgLayColStatus: {
        const bool ca = LayIsCurrent(*data.drawing, *a);
        const bool cb = LayIsCurrent(*data.drawing, *b);
        // The current layer comes before the others in ascending order, however often it is used;
        // the usage count decides between the rest.
        r = ca != cb ? (ca ? -1 : 1) : dlgCompareValues(a->usageCount, b->usageCount);
        break;
    }
    case kDlgLayColName:
        r = dlgCompareTexts(a->Name(), b->Name());
        break;
    case kDlgLayColOn:
        r = LayCompareFlags(a->IsVisible(), b->IsVisible());
        break;
    case kDlgLayColLock:
        r = LayCompareFlags(a->IsLocked(), b->IsLocked());
        break;
    case kDlgLayColColor:
        r = dlgCompareValues(LaySortColour(a->Color()), LaySortColour(b->Color()));
        break;
    case kDlgLayColFillColor:
        r = dlgCompareValues(LaySortColour(a->FillColor()), LaySortColour(b->FillColor()));
        break;
    case kDlgLayColWidth:
        r = dlgCompareValues(a->Lineweight(), b->Lineweight());
        break;
    case kDlgLayColLinetype: {
        // A layer without a linetype sorts as empty text. Names that differ only after the first
        // 255 characters compare as equal.
        const std::u16string na = a->Linetype() ? a->Linetype()->GetDisplayName().substr(0, 255) : std::u16string();
        const std::u16string nb = b->Linetype() ? b->Linetype()->GetDisplayName().substr(0, 255) : std::u16string();
        r = dlgCompareTexts(na, nb);
        break;
    }
    case kDlgLayColPrint:
        r = LayCompareFlags(a->IsPrintable(), b->IsPrintable());
        break;
    case kDlgLayColOsnap:
        // The stored bits mean off, so they are inverted here: layers whose cell says Yes come
        // first in ascending order, as in the other flag columns.
        r = LayCompareFlags((a->flags & kLayerBitOsnapOff) == 0, (b->flags & kLayerBitOsnapOff) == 0);
        break;
    case kDlgLayColJumpLines:
        r = LayCompareFlags((a->flags & kLayerBitJumpLinesOff) == 0, (b->flags & kLayerBitJumpLinesOff) == 0);
        break;
    case kDlgLayColObjects:
        r = dlgCompareValues(a->usageCount, b->usageCount);
        break;
    case kDlgLayColDescription:
        r = dlgCompareTexts(a->Description(), b->Description());
        break;
    default:
        break;
    }
    return dlgRowOrder(r, ascending);
}

int32_t CLayRow::Icon(int32_t columnId) const
{
    ZvDbLayer* layer = Layer();
    if (!layer)
        return 0;
    switch (columnId) {
    case kDlgLayColStatus:
        // The viewport mode returns here, so its status tells only whether an override exists,
        // never that the layer is current or deleted.
        if (data.viewport)
            return LayOverride(data, *layer) ? kDlgLayIconVpOverride : kDlgLayIconVpPlain;
        // The order of the tests is the precedence: current hides deleted, and deleted hides the
        // usage state.
        if (LayIsCurrent(*data.drawing, *layer))
            return kDlgLayIconCurrent;
        if (layer->IsDeleted())
            return kDlgLayIconDeleted;
        return layer->usageCount != 0 ? kDlgLayIconInUse : kDlgLayIconUnused;
    case kDlgLayColOn: {
        // Asks the viewport when there is one, so a layer can show as off here while it is visible
        // in the drawing.
        const bool on = data.viewport ? entVportDlgLayerIsOn(*data.viewport, *layer) : layer->IsVisible();
        return on ? kDlgLayIconOn : kDlgLayIconOff;
    }
    case kDlgLayColLock:
        return layer->IsLocked() ? kDlgLayIconLocked : kDlgLayIconUnlocked;
    case kDlgLayColPrint:
        return layer->IsPrintable() ? kDlgLayIconPrinted : kDlgLayIconNotPrinted;
    default:
        return 0;
    }
}

uint32_t CLayRow::ShownColor(bool fill) const
{
    const ZvDbLayer* layer = Layer();
    if (!layer)
        return kLayerDefaultColor;
    // An existing override supplies both colours, line and fill; the layer's are used only without
    // one.
    if (const ZvVpLayer* over = LayOverride(data, *layer))
        return fill ? over->fillColor : over->color;
    return fill ? layer->FillColor() : layer->Color();
}

std::vector<std::unique_ptr<CYqTRow>> dlgLayerRows(const DlgLayersData& data)
{
    std::vector<std::unique_ptr<CYqTRow>> rows;
    if (!data.drawing)
        return rows;
    // Only layers flagged as kept out of dialogs are skipped. The deleted mark is not tested, so a
    // marked layer still in the table keeps its row and can be restored. The row gets the
    // identifier, not the pointer.
    for (ZvDbTableRecord* r = data.drawing->Layers().FirstRecord(); r; r = r->NextRecord())
        if ((r->flags & kLayerBitNoDialog) == 0)
            rows.push_back(std::make_unique<CLayRow>(data, r->id));
    return rows;
}

std::u16string dlgLayerWidthText(const ZvDbDrawing& drawing, int32_t lineweight)
{
    if (lineweight == kLayLineweightDefault)
        return u"Default";
    std::u16string text;
    // Widths are stored in thousandths: 250 is formatted as a length of 0.25.
    drawing.FormatLength(text, lineweight / 1000.0);
    return text;
}

int32_t dlgLayerWidthFromText(std::u16string_view typed)
{
    // Three letters are enough and case is ignored, so "Default", "DEF" and "define" all give the
    // default. This also reads back the text that dlgLayerWidthText shows.
    std::u16string start(typed.substr(0, 3));
    for (char16_t& c : start)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    if (start == u"def")
        return kLayLineweightDefault;
    double value = 0.0;
    dlgReadNumber(typed, kDlgLayWidthChars, value);
    // A number out of range becomes the default width and is not clamped: -0.1 gives -3, not 0.
    if (value < 0.0 || value > kDlgLayWidthMax)
        return kLayLineweightDefault;
    // Adding a half rounds to the nearest thousandth: 0.2506 becomes 251.1 and is stored as 251.
    // The upper limit must stay at or below 32.767, or the result no longer fits 16 bits.
    return static_cast<int16_t>(value * 1000.0 + 0.5);
}

std::u16string dlgLayersCurrentLine(ZvDbDrawing& drawing)
{
    const ZvDbLayer* current = drawing.Layers().CurrentLayer();
    // Without a current layer the line is still made, with name and description empty.
    return current ? dlgCurrentLine(u"DG_LAY_CURRENT", current->Name(), current->Description())
                   : dlgCurrentLine(u"DG_LAY_CURRENT", u"", u"");
}

std::u16string dlgLayersCaption(const DlgLayersData& data, size_t rows)
{
    const std::u16string title(dlgKeyText(u"DG_LAYERS"));
    const int32_t n = static_cast<int32_t>(rows);
    return data.viewport ? yqFormatPrintf(u"Viewport %s  (%d)", {title, n}) : title + yqFormatPrintf(u"  (%d)", {n});
}

// Only sets or clears the deleted mark; the records go when dlgLayersPurge runs. A layer already
// marked is restored, so the same command undoes itself. With one marked, one used and one free
// layer selected, the count is 3 selected and 1 refused. Null entries are not counted.
DlgDeleteCount dlgLayersDelete(ZvDbDrawing& drawing, std::span<ZvDbLayer* const> selected)
{
    DlgDeleteCount count;
    for (ZvDbLayer* layer : selected) {
        if (!layer)
            continue;
        ++count.selected;
        if (layer->IsDeleted()) {
            layer->flags &= ~kRecFlagDeleted;
            // Reserved, current, fixed and used layers are refused one by one, without stopping
            // the rest of the selection.
            layer->priority = 0;
        } else if (layer->IsReserved() || LayIsCurrent(drawing, *layer) || (layer->flags & kDlgLayFixedFlag) != 0 ||
                   layer->usageCount != 0) {
            ++count.refused;
        } else {
            layer->flags |= kRecFlagDeleted;
            layer->priority = 0;
        }
    }
    return count;
}

bool dlgLayersMakeCurrent(ZvDbDrawing& drawing, ZvDbLayer& layer, const std::function<bool()>& switchOn)
{
    // Refused before the question is put, so the user is not asked about a layer that cannot
    // become current.
    if (layer.IsDeleted() || (layer.flags & kDlgLayFixedFlag) != 0)
        return false;
    // The question comes only for a layer that is off. Answering no, or passing no function,
    // leaves it off but still makes it current.
    if (!layer.IsVisible() && switchOn && switchOn())
        layer.SetVisible(true);
    return drawing.Layers().SetCurrent(&layer);
}

void dlgLayersClickOn(const DlgLayersData& data, ZvDbLayer& clicked, std::span<ZvDbLayer* const> selected,
                      const std::function<bool()>& keepOn)
{
    const auto isOn = [&data](ZvDbLayer& l) {
        return data.viewport ? entVportDlgLayerIsOn(*data.viewport, l) : l.IsVisible();
    };
    const auto setOn = [&data](ZvDbLayer& l, bool on) {
        if (data.viewport)
            entVportDlgSetLayerOn(*data.viewport, l, on);
        else if (l.IsVisible() != on)
            l.SetVisible(on);
    };
    // The clicked layer alone decides the new state, and the whole selection takes it; the layers
    // are not toggled one by one.
    bool value = !isOn(clicked);
    // Asked only when the current layer would go off. A yes turns the value for the whole
    // selection: with the current layer on and another selected one off, both end up on.
    if (!value && LayIsCurrent(*data.drawing, clicked) && keepOn && keepOn())
        value = true;
    setOn(clicked, value);
    for (ZvDbLayer* l : selected)
        if (l && l != &clicked)
            setOn(*l, value);
}

void dlgLayersClickLock(ZvDbLayer& clicked, std::span<ZvDbLayer* const> selected)
{
    // Worked out once, before anything is set. The clicked layer may be in the selection as well,
    // and setting it twice to the same value does no harm, where toggling would put it back.
    const bool value = !clicked.IsLocked();
    clicked.SetLocked(value);
    for (ZvDbLayer* l : selected)
        if (l)
            l->SetLocked(value);
}

void dlgLayersClickPrint(ZvDbLayer& clicked, std::span<ZvDbLayer* const> selected)
{
    // Fixed beforehand for the same reason as in dlgLayersClickLock.
    const bool value = !clicked.IsPrintable();
    clicked.SetPrintable(value);
    for (ZvDbLayer* l : selected)
        if (l)
            l->SetPrintable(value);
}

void dlgLayersSetColor(const DlgLayersData& data, bool fill, uint32_t colour, ZvDbLayer& clicked,
                       std::span<ZvDbLayer* const> selected)
{
    const auto set = [&](ZvDbLayer& l) {
        // The inner choice picks one of two viewport functions, and the one picked is then called;
        // the layer's own colours stay as they are.
        if (data.viewport)
            (fill ? entVportDlgSetLayerColor2 : entVportDlgSetLayerColor)(*data.viewport, l, colour);
        else if (fill)
            l.SetFillColor(colour);
        else
            l.SetColor(colour);
    };
    set(clicked);
    for (ZvDbLayer* l : selected)
        if (l && l != &clicked)
            set(*l);
}

void dlgLayersSetLinetype(const DlgLayersData& data, ZvDbLayer& layer, ZvDbLinetype& linetype)
{
    layer.SetLinetype(&linetype);
    // Only an override that already exists is updated; none is made here. It holds a plain
    // pointer, so a linetype of another drawing must not get into it.
    if (ZvVpLayer* over = LayOverride(data, layer); over && &linetype.Drawing() == &layer.Drawing())
        over->linetype = &linetype;
}

void dlgLayersToggleOverride(const DlgLayersData& data, ZvDbLayer& layer)
{
    if (!data.viewport)
        return;
    // A false result is taken to mean that there was no override to remove, so one is added; a
    // second call removes it again.
    if (!data.viewport->RemoveVpLayer(layer))
        data.viewport->AddVpLayer(layer);
}

ZvDbLayer* dlgLayersNew(ZvDbDrawing& drawing)
{
    // The layer enters the table at once, so cancelling depends on the record edit in dlgLayers to
    // take it out again.
    return drawing.Layers().AddLayer(u"", kLayerDefaultColor, nullptr, kLayLineweightDefault);
}

void dlgLayersUnlockAll(ZvDbDrawing& drawing)
{
    for (ZvDbLayer* l = drawing.Layers().FirstLayer(); l; l = static_cast<ZvDbLayer*>(l->NextRecord()))
        if ((l->flags & kLayerBitNoDialog) == 0)
            l->SetLocked(false);
}

void dlgLayersViewAll(ZvDbDrawing& drawing)
{
    // Changes the layers' own visibility; a viewport's overrides are not consulted.
    for (ZvDbLayer* l = drawing.Layers().FirstLayer(); l; l = static_cast<ZvDbLayer*>(l->NextRecord()))
        if ((l->flags & kLayerBitNoDialog) == 0)
            l->SetVisible(true);
}

int32_t dlgLayersPurge(ZvDbDrawing& drawing)
{
    return drawing.Layers().PurgeDeleted();
}

// True only when confirmed. Without a drawing it returns false before anything is opened.
bool dlgLayers(CBaseWnd& window, WndOneShotDialogRecord& record)
{
    if (!record.drawing)
        return false;
    ZvDbDrawing& drawing = *record.drawing;
    // Must come before the dialog: the status icons, the object column and the refusal to delete a
    // used layer all read these counts.
    drawing.CountRecordUsage();
    DlgLayersData data{&drawing, record.viewport};
    // The rows change the layers, and the viewport's overrides of them, at once, so that the
    // drawing shows them; what the dialog ends with decides whether they stay, as one step of
    // undo, or go back.
    DbRecordEdit edits(drawing, {kDbKindLinetype, kDbKindLayer});
    ZvDbViewport* const viewport = record.viewport;
    // The record edit is given linetypes and layers only, so the overrides need their own copy. It
    // serves to detect a change on OK and to restore on cancel.
    const std::vector<uint8_t> overrides = viewport ? viewport->GetUndoOverrides() : std::vector<uint8_t>{};
    const intptr_t result = wndModal(&window, [&] {
        // An answer supplied in advance stands in for the window, which is then not shown.
        const std::optional<intptr_t> answer = yqDialogAnswer(kDlgLayersName, &data, 0);
        return answer ? *answer : dlgShowLayers(window, data);
    });
    const bool ok = result == kDlgIdGridOk;
    if (ok) {
        // The overrides after the records: undo gives them back first, so that a layer the
        // dialog made is named by none of them when it goes.
        CUndoManager& undo = drawing.UndoManager();
        const DbUndoGroup group(undo);
        // Purged before the commit and inside the undo group, so that the removals belong to the
        // same step as the other edits.
        dlgLayersPurge(drawing);
        // Remembers whether the commit reported a change, so that the layer notification below is
        // not sent twice.
        const bool reported = edits.Commit();
        // Overrides that end up as they began add no undo entry and do not mark the drawing as
        // modified.
        if (viewport && viewport->GetUndoOverrides() != overrides) {
            if (undo.IsRecording())
                undo.AddLayerOverrides(*viewport, overrides);
            // Outside the recording test on purpose: the drawing has changed even when undo keeps
            // no record of it.
            drawing.modified = true;
            if (!reported)
                drawing.OnLayersChanged(0);
        }
    } else {
        // The overrides first: a layer the dialog made and an override names is not used then.
        if (viewport)
            viewport->SetUndoOverrides(overrides);
        edits.Finish(false);
    }
    // Needed after a cancel too, because the edits were already visible in the drawing and have
    // just been taken back.
    window.Redraw();
    window.Focus();
    return ok;
}

void dlgInstallLayerDialogs()
{
    wndDialogs().Register<WndOneShotDialogRecord>(kWndLayersDialog, [](CBaseWnd& window, WndOneShotDialogRecord& r) {
        // Turns the yes or no of dlgLayers into the dialog result codes that the registry's
        // callers receive.
        return dlgLayers(window, r) ? kIdOk : 0;
    });
}
