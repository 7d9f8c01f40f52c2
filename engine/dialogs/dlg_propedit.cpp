// Editing the property window's rows: the in-place editors, the dialogs and toggles of the other
// edit kinds, the keys and the keyboard hook, and the managers a right click opens. Every value
// goes to the drawing window, which applies it to the selection in one undo group.
#include "engine/annotations/ann_hatch.h"
#include "engine/annotations/ann_ptarray.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/base/yqutf8.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/dialogs/dlg_hatch.h"
#include "engine/dialogs/dlg_propwnd.h"
#include "engine/dialogs/dlg_text.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// The text entry of a text row: the property that takes the text for the shown type, and whether
// it holds several lines.
struct PropTextTarget {
    // Compared with the window's current filter, which BuildRows sets to the type code when the
    // rows of one type are shown.
    int32_t filter;
    // The dialog's text is written to this property, whichever text row was clicked, so the
    // clicked row's own id plays no part.
    int32_t propId;
    bool multiLine;
};
constexpr std::array<PropTextTarget, 7> kPropTextTargets{{
    {107, 5112, false},
    {110, 5402, false},
    {111, 5432, false},
    {122, 5452, true},
    {123, 5482, false},
    {137, 6203, true},
    {150, 5757, false},
}};

// The manager command a right click on a row of the property opens.
struct PropRowCommand {
    // RunRowCommand takes the first entry with the row's id, so a second entry for the same id
    // would have no effect.
    int32_t propId;
    int32_t command;
};
// Named because BeginEdit also runs it, on a left click on the layout row.
constexpr int32_t kPropCmdLayout = 516;
constexpr int32_t kPropCmdBlocks = 509;
// Named because RunRowCommand makes the row's block current before it runs the command for this
// property.
constexpr int32_t kPropBlockOfReference = 5531;
// The array takes its size from the list, so a new pair needs no count. Several properties may
// share a command: 3054, 3734 and 5401 all run 507.
constexpr auto kPropRowCommands = std::to_array<PropRowCommand>({
    {kPropLayoutRow, kPropCmdLayout},
    {3051, 501}, {5020, 501},
    {3052, 505}, {5021, 505},
    {3054, 507}, {3734, 507}, {5401, 507}, {5431, 507}, {5451, 507}, {5481, 507}, {5767, 507},
    {3055, 512}, {6001, 512}, {6202, 512},
    {3056, 511}, {5101, 511},
    {3057, 513}, {5351, 513},
    {3058, 515}, {5008, 515},
    {3081, 503}, {5003, 503},
    {3086, 504}, {5012, 504},
    {4402, 510}, {5551, 510}, {5573, 510},
    {kPropBlockOfReference, kPropCmdBlocks},
});

constexpr std::u16string_view kPropDeassocKey = u"HAT_DEASSOC";
constexpr std::u16string_view kPropTextEditKey = u"TEXT_EDIT";
// The chosen pattern name is written to this property, not to the id of the row that opened the
// picker.
constexpr int32_t kPropHatchNameId = 5631;

// The keys the window handles itself. The hook leaves other keys to the editor, and OnKeyDown
// reports them as not handled.
bool PropKeyOfEditor(int32_t key)
{
    return key == kPropKeyTab || key == kPropKeyEnter || key == kPropKeyEscape || key == kPropKeyUp ||
           key == kPropKeyDown;
}

// ApplyValue takes text, so toggles, list choices and colours are written as decimal numbers
// first; a negative value keeps its sign.
std::u16string PropDecimal(int32_t value)
{
    return yqFormatPrintf(u"%d", {value});
}

} // namespace

// Decides what happens to one key event while the hook is on. Suppose Enter opened the editor: its
// release arrives as event 1 and is passed on. A Tab press as event 2 is then taken and handled,
// and its release is taken without being handled again if the editor is still open.
DlgPropHookAnswer dlgPropHookKey(int32_t& count, int32_t key, bool pressed, bool editorOpen)
{
    // The count stops at the largest value, because a signed overflow would be undefined; all that
    // matters later is whether it equals 1.
    if (count < INT32_MAX)
        ++count;
    DlgPropHookAnswer answer;
    // Only a release is passed on as the first event: a press is typed into the editor already.
    const bool releaseOfOpeningKey = count == 1 && !pressed;
    answer.taken = editorOpen && !releaseOfOpeningKey && PropKeyOfEditor(key);
    // Acting on the press alone makes one keystroke act once, although the release is kept from
    // the editor too.
    answer.handled = answer.taken && pressed;
    return answer;
}

// The step a toggle row takes when it is activated. With two texts it goes 0, 1, 0; with a third
// text it goes 0, 1, 2, 0.
int32_t ZvPropRow::NextToggleValue() const
{
    // A negative value climbs by one at a time, so -2 becomes -1 and -1 becomes 0, where it joins
    // the normal cycle.
    if (intValue < 0)
        return intValue + 1;
    if (intValue == 0)
        return 1;
    // An empty third text means the property has two states, so 1 goes back to 0 instead of on to
    // 2.
    if (intValue == 1)
        return shortTexts[2].empty() ? 0 : 2;
    return 0;
}

// The place of a row's value, inside the lines around it, in coordinates of the row area. With a
// grid 200 wide and the divider at 100, x is 101 and the width 98; a row whose top is 60, scrolled
// by 40, gives y 21.
DlgPropCell ZvPropWnd::ValueCell(size_t index) const
{
    if (index >= rows.size())
        return {};
    const int32_t split = DividerX();
    DlgPropCell cell;
    cell.x = split + 1;
    cell.y = rows[index].top - scrollOffset + 1;
    // A narrow grid or a divider far to the right would give a negative size, so both sizes stop
    // at 0.
    cell.width = std::max(placement.gridWidth - split - 2, 0);
    cell.height = std::max(rowHeight - 2, 0);
    return cell;
}

void ZvPropWnd::SetKeyHook(bool on)
{
    // The count restarts for each editor, because dlgPropHookKey treats the first event after this
    // point in a special way.
    hookCount = 0;
    view->SetKeyHook(on);
}

// Sends one value to the drawing window and shows the result. It returns false when this window no
// longer exists afterwards, and the caller must then leave its members alone. With no drawing
// there is nothing to apply, and the answer is still true.
bool ZvPropWnd::ApplyValue(int32_t propId, std::u16string_view text, bool rebuild)
{
    ZvWindow* window = Connected();
    if (!window || !window->Block())
        return true;
    // The change reaches the host's handlers, which may delete this window or the drawing window:
    // both are looked up again after it.
    const ApiHandle self = Handle();
    const ApiHandle drawingWindow = connected;
    // The last line that may use this object directly; from here on the work goes through the
    // window found again by its handle.
    window->PropRowSetText(text, filter, propId);
    ZvPropWnd* still = apiHandleGet<ZvPropWnd>(self);
    if (!IsPropWnd(still))
        return false;
    // Some values decide which rows exist, so the list is built again before the values are read.
    if (rebuild)
        still->BuildRows();
    still->RefreshValues();
    // Looked up on its own, because the drawing window may be gone while the property window is
    // still there.
    if (ZvWindow* shown = apiHandleGet<ZvWindow>(drawingWindow))
        shown->Redraw();
    return true;
}

// Opens the text dialog for the shown type and applies the result if it was confirmed. The row
// must not be an element of the row list, which can change while the dialog is open; BeginEdit
// passes its own copy.
void ZvPropWnd::BeginTextDialog(const ZvPropRow& row)
{
    const auto target = std::find_if(kPropTextTargets.begin(), kPropTextTargets.end(),
                                     [this](const PropTextTarget& t) { return t.filter == filter; });
    ZvWindow* window = Connected();
    // A type without an entry in the table has no property to take the text, so nothing opens.
    if (target == kPropTextTargets.end() || !window)
        return;
    CmdTextEntryRecord record{std::u16string(yqLangText(kPropTextEditKey)),
                              row.valueText.substr(0, kPropWndValueTextMax), kPropWndValueTextMax + 1,
                              target->multiLine};
    const ApiHandle self = Handle();
    const bool confirmed = dlgTextEntry(*window, record) != 0;
    ZvPropWnd* still = apiHandleGet<ZvPropWnd>(self);
    // The handle is looked up before the result is used, since this window may have been deleted
    // during the dialog.
    if (confirmed && IsPropWnd(still))
        still->ApplyValue(target->propId, record.text, false);
}

// Starts the edit that fits the current row's kind. The second click is true when the row was
// already current, or when Enter was pressed. Fields, lists, the layout row, the deassociate
// question and colours react at once; text, pattern and toggle rows wait for the second click, so
// a first click just selects them.
void ZvPropWnd::BeginEdit(bool secondClick)
{
    // One editor at a time: an open one has to be ended first, which OnPress does before it comes
    // here.
    if (editorKind != 0 || currentRow < 0 || static_cast<size_t>(currentRow) >= rows.size())
        return;
    const size_t index = static_cast<size_t>(currentRow);
    // A copy, because the commands and dialogs below can lead to the rows being rebuilt, and a
    // reference into the list would then dangle.
    const ZvPropRow row = rows[index];
    ZvWindow* window = Connected();
    if (row.IsGroup() || row.readOnly || row.hidden || !window || !window->Block())
        return;
    const ApiHandle self = Handle();
    const YqWindowRef frame = reinterpret_cast<YqWindowRef>(view->Frame());
    switch (row.editKind) {
    case kPropEditField:
    case kPropEditList: {
        DlgPropEditor editor{row.editKind, ValueCell(index), row.valueText, {}, 0};
        if (row.editKind == kPropEditList) {
            editor.items = row.items;
            // The editor wants a position, not a value: with items 3, 7, 9 and the value 7 it gets
            // 1. A value not in the list, as with mixed selections, selects position 0.
            const auto found = std::find(row.items.begin(), row.items.end(), row.intValue);
            editor.selected = found != row.items.end() ? static_cast<size_t>(found - row.items.begin()) : 0;
        }
        // The hook goes on before the editor opens and has to come off again if opening fails, or
        // keys would go on passing through it with no editor.
        SetKeyHook(true);
        if (!view->OpenEditor(editor)) {
            SetKeyHook(false);
            return;
        }
        // Set after the editor has really opened. From now on EndEdit and OnComboChoice find the
        // row through this index, so the rows must not be cleared before the edit ends; ResetRows
        // sees to that.
        editorKind = row.editKind;
        editRow = index;
        return;
    }
    case kPropEditTextBox:
        if (row.id == kPropLayoutRow) {
            window->ExeCommand(kPropCmdLayout, 0);
            // The manager may have changed what the rows show, so the window is read again in
            // full, provided it survived the command.
            if (ZvPropWnd* still = apiHandleGet<ZvPropWnd>(self); IsPropWnd(still))
                still->Update(true);
        } else if (secondClick) {
            BeginTextDialog(row);
        }
        return;
    case kPropEditHatchPicker: {
        if (!secondClick)
            return;
        const ApiHandle drawingWindow = connected;
        // A working copy cut to the length of a pattern name; the picker writes its choice into
        // it.
        std::u16string name(yqCutUnits(row.valueText, kHatchNameUnits));
        const bool chosen = dlgSelectHatchPattern(*window, frame, name);
        ZvPropWnd* still = apiHandleGet<ZvPropWnd>(self);
        if (chosen && IsPropWnd(still))
            still->ApplyValue(kPropHatchNameId, name, false);
        // The focus goes back to the drawing whether or not a pattern was chosen.
        if (ZvWindow* shown = apiHandleGet<ZvWindow>(drawingWindow))
            shown->Focus();
        return;
    }
    case kPropEditHatchPicker2: {
        const ApiHandle drawingWindow = connected;
        const bool yes = window->AskMessageBox(yqLangText(kPropDeassocKey), wndState().messageCaption,
                                               kMbYesNo | kMbIconWarning) == kIdYes;
        if (ZvWindow* shown = apiHandleGet<ZvWindow>(drawingWindow))
            shown->Focus();
        ZvPropWnd* still = apiHandleGet<ZvPropWnd>(self);
        // The value moves on only after a yes; the question has been answered by now, so the
        // window is looked up again first.
        if (yes && IsPropWnd(still))
            still->ApplyValue(row.id, PropDecimal(row.NextToggleValue()), false);
        return;
    }
    case kPropEditChoice:
        // The rebuild flag comes from the property's description, for toggles that change which
        // other rows exist.
        if (secondClick)
            ApplyValue(row.id, PropDecimal(row.NextToggleValue()), row.rebuild);
        return;
    case kPropEditRgb: {
        const ApiHandle drawingWindow = connected;
        const YqScreenPoint at = view->CellOnScreen(ValueCell(index));
        uint32_t colour = static_cast<uint32_t>(row.intValue);
        const bool chosen = yqChooseColor(&at, frame, colour);
        ZvPropWnd* still = apiHandleGet<ZvPropWnd>(self);
        // The mask keeps the low 24 bits, so the decimal text is never negative: 0xFF102030
        // becomes 0x102030 and is sent as 1056816.
        if (chosen && IsPropWnd(still))
            still->ApplyValue(row.id, PropDecimal(static_cast<int32_t>(colour & 0xFFFFFF)), false);
        if (ZvWindow* shown = apiHandleGet<ZvWindow>(drawingWindow))
            shown->Focus();
        return;
    }
    default: return;
    }
}

// Closes the open editor and, if asked, applies a typed field. False means that applying the value
// led to this window being deleted, so the caller must stop at once; with no editor open it does
// nothing and returns true.
bool ZvPropWnd::EndEdit(bool apply)
{
    if (editorKind == 0)
        return true;
    const int32_t kind = editorKind;
    // Cleared before anything else, so that a nested call made while the editor closes or the
    // value is applied returns at once instead of closing it twice.
    editorKind = 0;
    SetKeyHook(false);
    // The whole text, up to the value limit: nothing typed is cut silently below it.
    const std::u16string typed = view->EditorText().substr(0, kPropWndValueTextMax);
    // The text has to be read before this line, while the editor still exists.
    view->CloseEditor();
    // A list editor is just closed here: its choice is applied by OnComboChoice, so leaving a list
    // without choosing changes nothing.
    if (!apply || kind != kPropEditField || editRow >= rows.size())
        return true;
    ZvPropRow& row = rows[editRow];
    // The text shown, retyped or left as it was (the varies text too), changes nothing.
    if (typed == row.valueText)
        return true;
    const int32_t propId = row.id;
    // The row takes the text first, so without a drawing the typed text stays on show.
    row.SetValueText(typed);
    if (!HasDrawing())
        return true;
    // A text the property refuses leaves the stored value: the refresh shows it again.
    return ApplyValue(propId, typed, false);
}

// Applies an item picked from the list editor. The value is the item's own value, not its position
// in the list.
void ZvPropWnd::OnComboChoice(int32_t value)
{
    // A choice that arrives after the list editor was closed is ignored.
    if (editorKind != kPropEditList)
        return;
    editorKind = 0;
    SetKeyHook(false);
    view->CloseEditor();
    if (editRow >= rows.size())
        return;
    const ZvPropRow& row = rows[editRow];
    ZvWindow* window = Connected();
    if (!window || !window->Block())
        return;
    // For a colour command item the menu command goes to the drawing window as well; the value is
    // still applied below.
    if (dlgPropIsColourCommandItem(value))
        view->PostWindowCommand(window->view, kPropColourMenuCommand);
    // Copied first, because this object may be gone after ApplyValue and its members could not be
    // read.
    const ApiHandle drawingWindow = connected;
    ApplyValue(row.id, PropDecimal(value), row.rebuild);
    if (ZvWindow* shown = apiHandleGet<ZvWindow>(drawingWindow))
        shown->Focus();
}

// Moves the current row past group headings and read-only rows. With rows heading, a, read-only b,
// c and a as current, a step of 1 lands on c. If no such row follows, or none is current, nothing
// moves. The step must be 1 or -1 to visit each neighbour; 0 could loop for ever.
void ZvPropWnd::MoveCurrent(int32_t step)
{
    if (currentRow < 0)
        return;
    for (int32_t i = currentRow + step; i >= 0 && i < static_cast<int32_t>(rows.size()); i += step) {
        const ZvPropRow& row = rows[static_cast<size_t>(i)];
        if (row.IsGroup() || row.readOnly)
            continue;
        currentRow = i;
        LayoutRows();
        return;
    }
}

// Carries out a key for the window. With an editor open, Enter and the arrows apply the text and
// Escape drops it; without one, Enter edits the current row and the arrows move. Tab is reported
// as handled but has no effect.
bool ZvPropWnd::OnKeyDown(int32_t key)
{
    if (!PropKeyOfEditor(key))
        return false;
    const ApiHandle self = Handle();
    // True when the edit ended and this window still exists; the arrow keys may call MoveCurrent
    // in that case alone.
    const auto ended = [&](bool apply) { return EndEdit(apply) && IsPropWnd(apiHandleGet<ZvPropWnd>(self)); };
    if (editorKind != 0) {
        switch (key) {
        case kPropKeyEnter: ended(true); break;
        case kPropKeyEscape: ended(false); break;
        case kPropKeyUp:
            if (ended(true))
                MoveCurrent(-1);
            break;
        case kPropKeyDown:
            if (ended(true))
                MoveCurrent(1);
            break;
        default: break;
        }
        return true;
    }
    switch (key) {
    // Enter counts as the second click, so it also starts the kinds that a first click merely
    // selects.
    case kPropKeyEnter: BeginEdit(true); break;
    case kPropKeyUp: MoveCurrent(-1); break;
    case kPropKeyDown: MoveCurrent(1); break;
    default: break;
    }
    return true;
}

bool ZvPropWnd::KeyHook(int32_t key, bool pressed)
{
    // The answer is a local value fixed before OnKeyDown runs, since that call can close the
    // editor or even lead to this object being deleted.
    const DlgPropHookAnswer answer = dlgPropHookKey(hookCount, key, pressed, editorKind != 0);
    if (answer.handled && HasDrawing())
        OnKeyDown(key);
    return answer.taken;
}

// Runs the manager that belongs to a row. Rows of a points array reload it instead, and a row
// without an entry in the table does nothing.
void ZvPropWnd::RunRowCommand(size_t index)
{
    if (index >= rows.size())
        return;
    const ZvPropRow& row = rows[index];
    const auto found = std::find_if(kPropRowCommands.begin(), kPropRowCommands.end(),
                                    [&row](const PropRowCommand& c) { return c.propId == row.id; });
    ZvWindow* window = Connected();
    if (!window || !window->Block())
        return;
    if (row.id == kPtArrPropFileName || row.id == kPtArrPropFName || row.id == kPtArrPropLoaded) {
        ReloadPointsArray(*window);
        return;
    }
    if (found == kPropRowCommands.end())
        return;
    if (row.id == kPropBlockOfReference) {
        ZvDbBlockTable& blocks = window->Block()->Drawing().Blocks();
        // The row's number is the block's id here. The block is made current before the manager
        // opens; if none has that id, the current block stays as it was.
        if (auto* block = static_cast<ZvDbBlock*>(blocks.FindById(static_cast<uint64_t>(row.intValue))))
            blocks.SetCurrent(block);
    }
    const ApiHandle self = Handle();
    // The entry found lies in a constant table and outlives the command. The row reference may
    // not, so it is not used after this line.
    window->ExeCommand(found->command, 0);
    if (ZvPropWnd* still = apiHandleGet<ZvPropWnd>(self); IsPropWnd(still))
        still->Update(true);
}

// Opens the first points array in the selection and then reads the rows again; further arrays in
// the selection are left alone.
void ZvPropWnd::ReloadPointsArray(ZvWindow& window)
{
    ZvDbPtArray* array = nullptr;
    for (const uint64_t id : window.Block()->Selection().EntityIds())
        if (ZvDbEntity* e = window.Block()->FindEntityById(id); e && e->TypeCode() == kEntTypePtArray) {
            array = static_cast<ZvDbPtArray*>(e);
            break;
        }
    if (!array)
        return;
    const ApiHandle self = Handle();
    window.OpenPointsArray(array, view ? view->Frame() : nullptr);
    if (ZvPropWnd* still = apiHandleGet<ZvPropWnd>(self); IsPropWnd(still))
        still->Update(true);
}

void ZvPropWnd::OnRButtonDown(int32_t atX, int32_t atY)
{
    const ApiHandle self = Handle();
    // Ending without applying changes no property, so the rows cannot be rebuilt before the click
    // is matched to one.
    EndEdit(false);
    const int32_t index = RowAt(atY);
    // The same columns count as in OnPress, 1 to the grid width less 2. Headings have no manager.
    if (index < 0 || rows[static_cast<size_t>(index)].IsGroup() || atX < 1 || atX > placement.gridWidth - 2)
        return;
    RunRowCommand(static_cast<size_t>(index));
    // The command may have deleted this window, so it is found by its handle before it is
    // repainted.
    if (ZvPropWnd* still = apiHandleGet<ZvPropWnd>(self); IsPropWnd(still))
        still->View().Repaint();
}
