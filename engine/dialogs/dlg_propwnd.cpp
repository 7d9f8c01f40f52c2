// The property window's rows, type list, groups, layout and scrolling, read from the linked
// drawing window; its windows only show what is kept here.
#include "engine/dialogs/dlg_propwnd.h"

#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_selection.h"
#include "engine/database/db_state.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The language key of the text shown when the selected entities hold different values.
constexpr std::u16string_view kVariesKey = u"PROP_VARIES";

} // namespace

// Reads a leading whole number and ignores what follows it: "  -12 mm" gives -12, "+7" gives 7,
// and an empty text or one that starts with a letter gives 0. A number that is too large gives 0
// as well.
int32_t dlgPropTextInt(std::u16string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    // Held in 64 bits so that the digit that passes the 32-bit limit can be seen: the largest
    // value kept, times ten plus nine, still fits.
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > INT32_MAX)
            return 0; // no 32-bit integer
    }
    return static_cast<int32_t>(negative ? -value : value);
}

// Sets the shown text and the number read from it together, so the two cannot drift apart. The
// text is cut to the value limit first.
void ZvPropRow::SetValueText(std::u16string_view text)
{
    text = text.substr(0, kPropWndValueTextMax);
    // The drawing window reports mixed values with a fixed marker, which is replaced by the text
    // in the user's language.
    varies = text == kWndPropVaries;
    valueText = varies ? std::u16string(yqLangText(kVariesKey)) : std::u16string(text);
    // Toggles, lists and colours work with this number; a text with no leading number leaves it 0.
    intValue = dlgPropTextInt(valueText);
}

// Returns a view into the row's own texts, so it must not be kept after the row changes. A value
// without a text gives an empty view.
std::u16string_view ZvPropRow::ToggleText() const
{
    if (intValue < 0 || intValue >= static_cast<int32_t>(shortTexts.size()))
        return {};
    return shortTexts[static_cast<size_t>(intValue)];
}

// Builds the entries of the type list. Three lines and two circles give an entry for all with (5),
// then the lines with (3) and the circles with (2). BuildRows relies on this order: item 0 is all,
// and item k is type k - 1.
std::vector<std::u16string> dlgPropTypeItems(const std::vector<ZvPropType>& types, int32_t total)
{
    const auto counted = [](std::u16string_view name, int32_t count) {
        return yqFormatPrintf(u"%s (%d)", {name, count});
    };
    if (types.empty())
        return {std::u16string(yqLangText(u"PROP_NOSEL"))};
    // A single type needs no entry for all, and its count is left out when just one entity is
    // selected.
    if (types.size() == 1)
        return {types[0].count >= 2 ? counted(types[0].name, types[0].count) : types[0].name};
    std::vector<std::u16string> items{counted(yqLangText(u"PROP_ALL"), total)};
    for (const ZvPropType& type : types)
        items.push_back(counted(type.name, type.count));
    return items;
}

// A property row is hidden when the nearest heading above it is collapsed. Headings themselves,
// rows above the first heading, and rows of group 0 are not hidden.
bool dlgPropRowHidden(const std::vector<ZvPropRow>& rows, size_t index,
                      const std::array<uint8_t, kPropGroupStates>& collapsed)
{
    if (index >= rows.size() || rows[index].IsGroup())
        return false;
    // The index is tested before it is lowered, so the loop starts at the row above and stops
    // after row 0 without wrapping the unsigned value.
    for (size_t i = index; i-- > 0;)
        if (rows[i].IsGroup())
            return rows[i].group > 0 && rows[i].group < kPropGroupStates &&
                   collapsed[static_cast<size_t>(rows[i].group)] != 0;
    return false;
}

// Gives each row its top and returns the full height. With a row height of 20, a heading, two rows
// and another heading get 0, 20, 40 and 60 plus the gap; with the first group collapsed they get
// 0, 20, 20 and 20 plus the gap.
int32_t dlgPropLayoutRows(std::vector<ZvPropRow>& rows, const std::array<uint8_t, kPropGroupStates>& collapsed,
                          int32_t rowHeight)
{
    int32_t total = 0;
    bool hiding = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        ZvPropRow& row = rows[i];
        // Hidden rows receive a top as well, the one the next shown row may share, so code that
        // looks up a row by position must skip hidden ones.
        row.top = total;
        if (row.IsGroup()) {
            total += rowHeight;
            // The same rule as in dlgPropRowHidden; if the two differed, painting and clicks would
            // disagree with the layout.
            hiding = row.group > 0 && row.group < kPropGroupStates && collapsed[static_cast<size_t>(row.group)] != 0;
            continue;
        }
        if (!hiding)
            total += rowHeight;
        // The gap follows the last row of a group even when that row is hidden; two headings in a
        // row get none.
        if (i + 1 < rows.size() && rows[i + 1].IsGroup())
            total += kPropGroupGap;
    }
    return total;
}

// Works out the new offset for a scroll action. With a total of 500 and 200 visible, dragging to
// 350 would leave 150 on show, so the offset becomes 300 plus the end gap.
int32_t dlgPropScrollTo(DlgPropScroll code, int32_t offset, int32_t thumb, int32_t total, int32_t visible)
{
    bool down = false;
    switch (code) {
    case DlgPropScroll::LineUp: offset -= kPropLineStep; break;
    case DlgPropScroll::LineDown: offset += kPropLineStep; down = true; break;
    case DlgPropScroll::PageUp: offset -= kPropPageStep; break;
    case DlgPropScroll::PageDown: offset += kPropPageStep; down = true; break;
    case DlgPropScroll::ThumbPosition:
    case DlgPropScroll::ThumbTrack: offset = thumb; down = true; break;
    }
    // Moving up cannot pass the end, so just the other actions are limited here.
    if (down && total - offset < visible)
        offset = total - visible + kPropEndGap;
    // Covers scrolling above the top, and rows that are shorter than the visible area, where the
    // line above can give a negative offset.
    return std::max(offset, 0);
}

// Takes over the view. Create and the other methods call it without a test, so it must not be
// null.
ZvPropWnd::ZvPropWnd(std::unique_ptr<DlgPropView> newView) : view(std::move(newView)) {}

ZvPropWnd::~ZvPropWnd()
{
    Destroy();
}

// Creates the windows, fills and places them, and shows them last, so they do not appear empty.
// False means the view could not create its windows, and nothing else was done.
bool ZvPropWnd::Create(YqWindowHandle parent)
{
    if (!view->Create(*this, parent))
        return false;
    FillTypeList();
    Resize(x, y, width, height);
    view->Show(true);
    return true;
}

void ZvPropWnd::Destroy()
{
    // The link is cleared only if it still leads here, so a property window linked later is not
    // cut off.
    if (ZvWindow* window = Connected(); window && window->LinkedPropWindow() == this)
        window->propWnd = 0;
    connected = 0;
    // Closes an open editor through the view, so this has to come before the view is destroyed.
    ResetRows();
    types.clear();
    total = 0;
    // The windows find this object through their user data: they go with it.
    view->Destroy();
    valid = 0;
    handleReg.Release();
}

// The drawing window is kept as a handle and looked up on each use, since it can be deleted
// independently. Callers have to test the result for null.
ZvWindow* ZvPropWnd::Connected() const
{
    return apiHandleGet<ZvWindow>(connected);
}

// A drawing window can exist without a block, and then there is nothing to show or edit.
bool ZvPropWnd::HasDrawing() const
{
    const ZvWindow* window = Connected();
    return window && window->Block() != nullptr;
}

void ZvPropWnd::ResetRows()
{
    // The open editor refers to a row by its index, so it is closed before the rows go; the typed
    // text is dropped.
    EndEdit(false);
    rows.clear();
    currentRow = -1;
}

void ZvPropWnd::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight)
{
    // Ignored while the window is switched off, so the stored size stays as it was.
    if (!enabled || !view->Exists())
        return;
    // The editor sits over a cell that is about to move, so it is closed without applying.
    EndEdit(false);
    x = newX;
    y = newY;
    width = std::max(newWidth, 0);
    height = std::max(newHeight, 0);
    // The rows begin below the type list. With a list height of 20 and a window height of 400, h
    // is 21, the rows start at 33 and get a height of 361.
    const int32_t h = view->TypeListHeight() + 1;
    gridTop = h + 12;
    gridHeight = std::max(height - h - 18, 0);
    LayoutRows();
}

// Computes the whole placement from the rows, the collapsed groups and the size, then hands it to
// the view in one piece. Call it after any change to one of these, or to the scroll offset; it
// also repaints.
void ZvPropWnd::LayoutRows()
{
    rowHeight = view->FontHeight() + 4;
    totalHeight = dlgPropLayoutRows(rows, collapsed, rowHeight);
    placement.x = x;
    placement.y = y;
    placement.width = width;
    placement.height = height;
    placement.typeListX = kPropTypeListX;
    placement.typeListY = kPropTypeListY;
    placement.typeListWidth = std::max(width - kPropTypeListRightGap, 0);
    placement.typeListDropHeight = kPropTypeListDropHeight;
    placement.gridTop = gridTop;
    placement.gridHeight = gridHeight;
    placement.scrollShown = gridHeight < totalHeight;
    if (placement.scrollShown) {
        placement.gridWidth = std::max(width - kPropScrollBarWidth - 5, 0);
        // Collapsing a group or enlarging the window can leave the offset past the end. With 500
        // of rows and 200 visible it is pulled back to at most 300 plus the end gap.
        scrollOffset = std::min(scrollOffset, std::max(totalHeight - gridHeight + kPropEndGap, 0));
    } else {
        placement.gridWidth = std::max(width - 6, 0);
        scrollOffset = 0;
    }
    placement.scrollX = width - kPropScrollBarWidth - 6;
    placement.buttonsX = width - kPropButtonsFromRight;
    placement.scrollTotal = totalHeight;
    placement.scrollPage = gridHeight;
    placement.scrollPos = placement.scrollShown ? scrollOffset : totalHeight / 2;
    view->Place(placement);
    view->Repaint();
}

// The entry point after a change in the drawing. Without a drawing it empties the window;
// otherwise it either refreshes the values of the present rows or counts the selection and builds
// everything again.
void ZvPropWnd::Update(bool rebuild)
{
    if (!enabled)
        return;
    if (!HasDrawing()) {
        types.clear();
        total = 0;
        ResetRows();
        typeItems = dlgPropTypeItems(types, total);
        typeItem = 0;
        filter = kPropFilterDrawing;
        view->SetTypeItems(typeItems, false);
        LayoutRows();
        return;
    }
    // Refreshing keeps the rows, the chosen type and the current row, none of which survive a
    // rebuild.
    if (!rebuild) {
        RefreshValues();
        return;
    }
    // The order matters: the type list is made from the counted types, and the rows from the
    // chosen entry of the list.
    CountSelection();
    FillTypeList();
    Resize(x, y, width, height);
}

void ZvPropWnd::CountSelection()
{
    // Every selected entity is counted, however many types there are.
    types.clear();
    total = 0;
    const ZvWindow* window = Connected();
    if (!window || !window->Block())
        return;
    for (const ZvEntPtr* node = window->Block()->Selection().FirstNode(); node; node = node->NextNode()) {
        const ZvDbEntity& entity = *node->entity;
        ++total;
        const auto known = std::find_if(types.begin(), types.end(),
                                        [&](const ZvPropType& t) { return t.code == entity.TypeCode(); });
        if (known != types.end()) {
            ++known->count;
            continue;
        }
        types.push_back({entity.TypeCode(), std::u16string(entity.GetTypeName().substr(0, kPropTypeNameMax)), 1});
    }
}

// Goes back to the first entry, because an earlier choice may no longer exist in the new list.
void ZvPropWnd::FillTypeList()
{
    EndEdit(false);
    typeItems = dlgPropTypeItems(types, total);
    typeItem = 0;
    view->SetTypeItems(typeItems, HasDrawing());
    BuildRows();
}

// Rebuilds the rows for the chosen entry; the selection itself is not counted again. A position
// outside the list is ignored.
void ZvPropWnd::OnTypeChosen(int32_t item)
{
    if (item < 0 || item >= static_cast<int32_t>(typeItems.size()))
        return;
    typeItem = item;
    BuildRows();
}

// Chooses the filter and the number of rows, then asks the drawing window to define each. The
// filter stays in force afterwards: ApplyValue and RefreshValues pass it on, so the values match
// the rows on show.
void ZvPropWnd::BuildRows()
{
    filter = kPropFilterDrawing;
    ResetRows();
    const ZvWindow* window = Connected();
    if (typeItems.empty() || !window || !window->Block()) {
        LayoutRows();
        return;
    }
    const ZvDbSelection& selection = window->Block()->Selection();
    const auto firstOf = [&](int32_t code) -> const ZvDbEntity* {
        for (const ZvEntPtr* node = selection.FirstNode(); node; node = node->NextNode())
            if (node->entity->TypeCode() == code)
                return node->entity;
        return nullptr;
    };
    int32_t count = 0;
    if (types.size() == 1) {
        filter = types[0].code;
        if (const ZvDbEntity* first = firstOf(filter))
            count = first->GetPropRowCountAll();
    } else if (types.size() > 1 && typeItem == 0) {
        // Entities of several types are limited to their general rows, counted on the first entity
        // of the first type.
        filter = kPropFilterAll;
        if (const ZvDbEntity* first = firstOf(types[0].code))
            count = first->GetGeneralRowCount();
    } else if (types.size() > 1) {
        // Item 0 stands for all types, so item 1 is types[0].
        filter = types[static_cast<size_t>(typeItem - 1)].code;
        if (const ZvDbEntity* first = firstOf(filter))
            count = first->GetPropRowCountAll();
    } else {
        // Nothing is selected: the filter set at the top stays, and the drawing window tells how
        // many rows there are.
        count = window->PropRowCount();
    }
    ZvPropDesc desc;
    for (int32_t i = 0; i < count; ++i) {
        // A fresh description each time, so that no text or flag is carried over from the row
        // before.
        desc = ZvPropDesc{};
        if (window->PropRowDefine(desc, filter, i))
            AddRow(desc, filter);
    }
    LayoutRows();
}

void ZvPropWnd::AddRow(const ZvPropDesc& desc, int32_t rowFilter)
{
    ZvPropRow& row = rows.emplace_back();
    row.id = desc.id;
    row.caption = desc.caption;
    if (row.IsGroup()) {
        // The number is used as an index into the collapsed states, so one out of range becomes 0,
        // a group that cannot be collapsed.
        row.group = desc.furtherValue >= 0 && desc.furtherValue < kPropGroupStates ? desc.furtherValue : 0;
        return;
    }
    row.editKind = desc.editKind;
    row.readOnly = desc.readOnly || desc.unavailable;
    // An unavailable row keeps its place in the list but is not editable, and RowsText gives a
    // space for its value.
    row.hidden = desc.unavailable;
    row.rebuild = desc.secondOption;
    row.shortTexts = desc.shortTexts;
    row.items = desc.items;
    std::u16string text;
    // The current value is asked for first; the one in the description is the fallback when there
    // is none.
    if (const ZvWindow* window = Connected(); window && window->PropRowGetText(row.id, rowFilter, text))
        row.SetValueText(text);
    else
        row.SetValueText(desc.valueText);
}

// Reads the values and states of the present rows again without adding or removing any, so row
// indexes stay valid.
void ZvPropWnd::RefreshValues()
{
    const ZvWindow* window = Connected();
    if (!window || !window->Block())
        return;
    // Rows are listed in the order they were defined; only property rows take values again.
    ZvPropDesc desc;
    std::u16string text;
    for (size_t i = 0; i < rows.size(); ++i) {
        ZvPropRow& row = rows[i];
        if (row.IsGroup())
            continue;
        desc = ZvPropDesc{};
        // BuildRows leaves out rows that could not be defined, so position i may now describe
        // another property. The ids are compared so that a row does not take the flags of a
        // different one.
        if (window->PropRowDefine(desc, filter, static_cast<int32_t>(i)) && desc.id == row.id) {
            row.readOnly = desc.readOnly || desc.unavailable;
            row.hidden = desc.unavailable;
        }
        text.clear();
        // If no text can be read, the row keeps the one it has.
        if (window->PropRowGetText(row.id, filter, text))
            row.SetValueText(text);
    }
    view->Repaint();
}

void ZvPropWnd::SetEnabled(bool on)
{
    if (on == enabled)
        return;
    // An open editor is closed first, so it cannot outlive the hidden window; its text is dropped.
    if (!on)
        EndEdit(false);
    enabled = on;
    view->Show(on);
}

// Sets the share of the grid width given to the captions. Both limits are exclusive, and a refused
// value leaves the divider in place.
bool ZvPropWnd::SetDivider(double value)
{
    // Written as a negated test so that a value that is not a number is refused too.
    if (!(value > kPropDividerMin && value < kPropDividerMax))
        return false;
    divider = value;
    view->Repaint();
    return true;
}

void ZvPropWnd::OnVScroll(DlgPropScroll code, int32_t thumb)
{
    // The editor would not move with its row, so it is closed without applying.
    EndEdit(false);
    scrollOffset = dlgPropScrollTo(code, scrollOffset, thumb, totalHeight, gridHeight);
    LayoutRows();
}

bool ZvPropWnd::GroupCollapsed(int32_t group) const
{
    return group > 0 && group < kPropGroupStates && collapsed[static_cast<size_t>(group)] != 0;
}

// Folds or unfolds a group and lays the rows out again. Group 0 and numbers out of range are
// refused with false.
bool ZvPropWnd::ToggleGroup(int32_t group)
{
    if (group < 1 || group >= kPropGroupStates)
        return false;
    uint8_t& state = collapsed[static_cast<size_t>(group)];
    state = state ? 0 : 1;
    LayoutRows();
    return true;
}

// Finds the row at a height in the row area, or -1 in a gap or below the last row. With an offset
// of 40, a click at 5 stands for 45 and hits the row from 40 to 60.
int32_t ZvPropWnd::RowAt(int32_t atY) const
{
    const int32_t inRows = atY + scrollOffset;
    for (size_t i = 0; i < rows.size(); ++i) {
        // A hidden row can have the same top as the shown row after it and would be found first.
        if (dlgPropRowHidden(rows, i, collapsed))
            continue;
        if (inRows >= rows[i].top && inRows < rows[i].top + rowHeight)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Handles a click in the rows: a heading folds at its right end, and a property row becomes
// current and may start an edit.
void ZvPropWnd::OnPress(int32_t atX, int32_t atY)
{
    // A press in the row area ends an edit, applying it; the rows may be built again by that.
    if (!EndEdit(true))
        return;
    const int32_t index = RowAt(atY);
    if (index < 0)
        return;
    const ZvPropRow& row = rows[static_cast<size_t>(index)];
    const int32_t gridWidth = placement.gridWidth;
    if (row.IsGroup()) {
        // The fold button lies at the right end of the heading: in a grid 200 wide it takes 180 to
        // 197.
        if (atX >= gridWidth - 20 && atX <= gridWidth - 3)
            ToggleGroup(row.group);
        return;
    }
    if (atX >= 1 && atX <= gridWidth - 2) {
        // Compared before the current row is replaced; after that the two would always be equal.
        const bool secondClick = index == currentRow;
        currentRow = index;
        view->Repaint();
        // Comes last, because the edit can open a dialog during which this window is deleted.
        BeginEdit(secondClick);
    }
}

// The shown rows as text, a heading in brackets and a property as caption, tab and value. Line
// breaks stand between rows, with none at the end, and rows of collapsed groups are left out.
std::u16string ZvPropWnd::RowsText() const
{
    std::u16string text;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ZvPropRow& row = rows[i];
        if (RowHidden(i))
            continue;
        if (!text.empty())
            text += u"\r\n";
        if (row.IsGroup())
            text += u"[" + row.caption + u"]";
        else
            text += row.caption + u"\t" + (row.hidden ? std::u16string(u" ") : row.valueText);
    }
    return text;
}

// The divider is kept as a share, so it follows the grid width: 0.4 of 200 is 80.
int32_t ZvPropWnd::DividerX() const
{
    return static_cast<int32_t>(divider * placement.gridWidth);
}

bool ZvPropWnd::NearDivider(int32_t atX, int32_t atY) const
{
    const int32_t index = RowAt(atY);
    // Headings run across both columns, so the divider cannot be grabbed there.
    return index >= 0 && !rows[static_cast<size_t>(index)].IsGroup() && std::abs(atX - DividerX()) <= kPropDividerHover;
}

// Turns a position into a share, 50 of 200 into 0.25. SetDivider refuses shares outside its
// limits, so the divider stops moving near the edges.
void ZvPropWnd::DragDivider(int32_t atX)
{
    // Avoids a division by zero while the window has no width.
    if (placement.gridWidth <= 0)
        return;
    SetDivider(static_cast<double>(atX) / placement.gridWidth);
}

// The index of the button at a point, counted from the left, or -1 between and outside the
// buttons. The edges themselves do not count.
int32_t ZvPropWnd::ButtonAt(int32_t atX, int32_t atY) const
{
    const int32_t listHeight = view->TypeListHeight();
    if (!(atY > kPropTypeListY && atY < listHeight + kPropTypeListY))
        return -1;
    const int32_t side = ButtonSide();
    for (int32_t k = 0; k < kPropButtons; ++k) {
        const int32_t left = placement.buttonsX + k * (side + kPropButtonGap);
        if (atX > left && atX < left + side)
            return k;
    }
    return -1;
}

void ZvPropWnd::PressButton(int32_t button)
{
    ZvWindow* window = Connected();
    if (!window || !window->Block())
        return;
    // A command may open a dialog, in which the host may delete this window: nothing of it is
    // touched after the command.
    view->Repaint();
    switch (button) {
    // This state belongs to the whole program, not to the drawing, so it changes for other windows
    // too.
    case 0: dbState().pickAdd = !dbState().pickAdd; break;
    case 1: window->ExeCommand(kPropCmdSelOptions, 0); break;
    case 2: window->ExeCommand(kPropCmdQuickSelect, 0); break;
    default: break;
    }
}

// Lets the window code refresh a linked property window without depending on this class. Each hook
// does nothing when no valid window is linked.
void dlgInstallPropWindowHooks()
{
    WndHooks& hooks = wndHooks();
    // This hook rebuilds in full and ignores its flag; the second one reads just the values again
    // and keeps the rows.
    hooks.refreshPropWindow = [](ZvWindow& window, bool) {
        if (ZvPropWnd* linked = window.LinkedPropWindow(); ZvPropWnd::IsPropWnd(linked))
            linked->Update(true);
    };
    hooks.refreshPropValues = [](ZvWindow& window) {
        if (ZvPropWnd* linked = window.LinkedPropWindow(); ZvPropWnd::IsPropWnd(linked))
            linked->Update(false);
    };
}
