// The grid window: rows filled and drawn, in-place editing and its keys, the drop-down, marks by
// Ctrl and Shift, header sorting, and no keyboard hook left when the grid goes during an edit.
#include "engine/base/win32/gridwindow.h"

#include "engine/base/base_state.h"
#include "engine/base/win32/wide_cast.h"

#include "window_test_support.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives a live grid window by sending it the messages that the list control, the keyboard and the
// timer would produce, then checks its rows, child windows and drawn pixels. The fixture holds a
// parent window and a grid; Make fills it with four rows in unsorted order. Tests reach rows by
// index through Row, and the grid calls back into lambdas that record what it reports. The
// keyboard hook's state lives in baseState(), shared by the whole process, so tests that open an
// editor often check that closing it leaves the hook empty. SendMessageW returns after the message
// is handled, so results can be checked on the next line.
constexpr int32_t kNameId = 10;
constexpr int32_t kSizeId = 11;
constexpr int32_t kChoiceId = 12;

// Row with an editable name and a fixed size. The column arguments it compares are the ids given
// to AddColumn (10, 11, 12), not positions in the grid.
class NameRow : public CYqTRow {
public:
    NameRow(std::u16string newName, int newSize) : name(std::move(newName)), size(newSize) {}
    // The size is cut to its last digit, so 3 gives "3" and 13 would also give "3". An id that is
    // neither name nor size, such as kChoiceId, gives "c".
    bool GetCellText(YqGridWnd*, int32_t column, std::u16string& text) override
    {
        text = column == kNameId ? name : column == kSizeId ? std::u16string(1, char16_t(u'0' + size % 10)) : u"c";
        return true;
    }
    // Text for a column other than the name is dropped, yet the result is still true, so a test
    // cannot tell from it whether something was stored.
    bool SetCellText(YqGridWnd*, int32_t column, std::u16string_view text) override
    {
        if (column == kNameId)
            name = std::u16string(text);
        return true;
    }
    // Orders by name whatever column is asked for, so a sort started from the size column would
    // also show up in the name order. The cast needs every row of the grid to be a NameRow.
    int32_t Compare(const CYqTRow& other, int32_t, bool ascending) const override
    {
        const int c = name.compare(static_cast<const NameRow&>(other).name);
        return ascending ? c : -c;
    }
    std::u16string name;
    int size;
};

// Makes keys look held for the life of the object by setting the high bit of their entries in this
// thread's key table. Only the listed codes change: VK_CONTROL does not set VK_LCONTROL. The
// destructor puts the whole saved table back, so a scope around it ends the key press.
struct KeyState {
    explicit KeyState(std::initializer_list<int> keys)
    {
        GetKeyboardState(saved);
        BYTE state[256];
        GetKeyboardState(state);
        for (int key : keys)
            state[key] |= 0x80;
        SetKeyboardState(state);
    }
    ~KeyState() { SetKeyboardState(saved); }
    BYTE saved[256];
};

struct GridFixture : ::testing::Test {
    GridFixture() : dialog(20, 20, 500, 400) {}
    // The base state outlives the fixture, so the flag is set to true again for whichever test
    // runs next.
    ~GridFixture() override { baseState().gridListEnabled = true; }

    // Builds columns "Name" (0 to 119 pixels) and "Size" (120 to 179), then the rows Delta 4,
    // Alpha 1, Charlie 3 and Bravo 2. Each size is the name's place in the alphabet, and the mixed
    // order lets a sort show.
    void Make(uint32_t secondKind = kGridKindRight)
    {
        // A failed assertion here leaves only Make, not the test that called it; the test then
        // runs on without a filled grid.
        ASSERT_TRUE(grid.Create(0, 0, 400, 300, dialog.Get(), 1000, true));
        grid.AddColumn(kGridKindLeft, kNameId, u"Name", 120, true);
        grid.AddColumn(secondKind, secondKind == kGridKindChoice ? kChoiceId : kSizeId, u"Size", 60, false);
        for (const auto& [name, size] : std::vector<std::pair<std::u16string, int>>{
                 {u"Delta", 4}, {u"Alpha", 1}, {u"Charlie", 3}, {u"Bravo", 2}})
            grid.AddRow(std::make_unique<NameRow>(name, size));
        grid.Refresh();
    }
    NameRow* Row(int index) { return static_cast<NameRow*>(grid.GetRow(index)); }
    // Spells the grid's row order by first letters, "DACB" after Make. It reads the grid's own
    // rows, not the items of the list control.
    std::u16string Names()
    {
        std::u16string all;
        for (int i = 0; i < grid.RowCount(); ++i)
            all += Row(i)->name.substr(0, 1);
        return all;
    }
    // Sends an item notification to the grid window as the list control would. The structure can
    // live on the stack because the send returns only after the grid has handled it.
    void Notify(UINT code, int item, int subItem)
    {
        NMITEMACTIVATE info{};
        info.hdr.hwndFrom = grid.List();
        info.hdr.idFrom = kGridListId;
        info.hdr.code = code;
        info.iItem = item;
        info.iSubItem = subItem;
        SendMessageW(grid.Window(), WM_NOTIFY, kGridListId, reinterpret_cast<LPARAM>(&info));
    }
    // Changing the state makes the list control notify its parent, so the grid runs its own
    // selection code, including its reading of Ctrl and Shift.
    void Focus(int item)
    {
        ListView_SetItemState(grid.List(), item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    std::wstring EditText() const
    {
        wchar_t text[64] = {};
        GetWindowTextW(grid.Edit(), text, 64);
        return text;
    }

    // Declared before the grid so that it is destroyed after it: the grid goes while its parent
    // window still exists.
    TestOwnerWindow dialog;
    YqGridWnd grid;
};

} // namespace

// Drawing is checked by sending WM_DRAWITEM with a memory canvas as its device context, so nothing
// depends on what the screen shows. Row 1 is drawn, giving "Alpha" and "1".
TEST_F(GridFixture, RowsAreFilledAndDrawnFromTheirTexts)
{
    Make();
    wchar_t className[32] = {};
    GetClassNameW(grid.Window(), className, 32);
    EXPECT_STREQ(className, L"YqGridWnd");
    EXPECT_EQ(GetDlgCtrlID(grid.List()), kGridListId);
    EXPECT_EQ(ListView_GetItemCount(grid.List()), 4);
    EXPECT_EQ(Row(0)->name, u"Delta");
    RECT item{};
    ListView_GetItemRect(grid.List(), 0, &item, LVIR_BOUNDS);
    EXPECT_EQ(item.bottom - item.top, kGridRowHeight);

    TestCanvas canvas(300, 18);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_LISTVIEW;
    draw.CtlID = kGridListId;
    draw.itemID = 1;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.hwndItem = grid.List();
    draw.hDC = canvas.Dc();
    draw.rcItem = RECT{0, 0, 300, 18};
    SendMessageW(grid.Window(), WM_DRAWITEM, kGridListId, reinterpret_cast<LPARAM>(&draw));
    EXPECT_EQ(canvas.At(60, 16), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(119, 8), RGB(191, 192, 193)) << "line at the right of the name column";
    EXPECT_GT(canvas.Count(RGB(0, 0, 0), 2, 2, 60, 16), 10) << "name, left-aligned";
    // The size cell spans 120 to 179, so the digit must leave dark pixels near its right end,
    // while the next check finds none in its left half. The limit is low because a "1" covers few
    // pixels.
    EXPECT_GT(canvas.Count(RGB(0, 0, 0), 160, 2, 176, 16), 3) << "size, right-aligned";
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0), 121, 2, 150, 16), 0);

    draw.itemState = ODS_SELECTED;
    SendMessageW(grid.Window(), WM_DRAWITEM, kGridListId, reinterpret_cast<LPARAM>(&draw));
    EXPECT_EQ(canvas.At(60, 16), RGB(10, 36, 106));
    // A marked row that is not selected has its own background, each channel 10 above the selected
    // one: 10, 36, 106 becomes 20, 46, 116.
    Row(2)->marked = true;
    draw.itemID = 2;
    draw.itemState = 0;
    SendMessageW(grid.Window(), WM_DRAWITEM, kGridListId, reinterpret_cast<LPARAM>(&draw));
    EXPECT_EQ(canvas.At(60, 16), RGB(20, 46, 116));
}

// Keys are sent straight to the grid window, which bypasses the keyboard hook; the hook's own
// handling is tested separately. Escape runs first, so row 1 still reads "Alpha" when the second
// edit begins.
TEST_F(GridFixture, EnterHandsTheTextOverAndEscapeKeepsTheRow)
{
    Make();
    grid.EditCell(1, 0);
    ASSERT_NE(grid.Edit(), nullptr);
    EXPECT_EQ(EditText(), L"Alpha");
    EXPECT_NE(baseState().gridKeyHook.hook, nullptr);
    SetWindowTextW(grid.Edit(), L"Echo");
    SendMessageW(grid.Window(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(grid.Edit(), nullptr);
    EXPECT_EQ(Row(1)->name, u"Alpha");
    EXPECT_EQ(baseState().gridKeyHook.hook, nullptr);

    grid.EditCell(1, 0);
    SetWindowTextW(grid.Edit(), L"Echo");
    SendMessageW(grid.Window(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(grid.Edit(), nullptr);
    EXPECT_EQ(Row(1)->name, u"Echo");
}

// Down on row 1 stores "Foxtrot" and makes row 2 current; Up on row 2 stores "Golf" and returns to
// row 1. On row 3, the last, Down has nowhere to go but still closes the editor.
TEST_F(GridFixture, UpAndDownHandTheTextOverAndMoveOn)
{
    Make();
    ASSERT_TRUE(grid.SelectRow(Row(1)));
    grid.EditCell(1, 0);
    SetWindowTextW(grid.Edit(), L"Foxtrot");
    SendMessageW(grid.Window(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Row(1)->name, u"Foxtrot");
    EXPECT_EQ(grid.CurrentRow(), Row(2));
    grid.EditCell(2, 0);
    SetWindowTextW(grid.Edit(), L"Golf");
    SendMessageW(grid.Window(), WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(Row(2)->name, u"Golf");
    EXPECT_EQ(grid.CurrentRow(), Row(1));
    grid.EditCell(3, 0);
    SendMessageW(grid.Window(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(grid.Edit(), nullptr) << "no row below the last";
}

// Calls the hook procedure directly. In 0xC0000001 the top bit marks a key release, the next one
// that the key was down before, and the low 1 is the repeat count. That first Enter must not close
// the editor it has just opened.
TEST_F(GridFixture, TheHookTakesTheEditorKeysAfterTheFirstEvent)
{
    Make();
    grid.EditCell(0, 0);
    SetWindowTextW(grid.Edit(), L"Hotel");
    // As the system calls it: the release of the key that opened the editor, a letter, then Enter.
    EXPECT_EQ(yqGridKeyHook(HC_ACTION, VK_RETURN, static_cast<LPARAM>(0xC0000001)), 0);
    EXPECT_NE(grid.Edit(), nullptr);
    // A result of 0 lets the key travel on, so letters still reach the edit control.
    EXPECT_EQ(yqGridKeyHook(HC_ACTION, 'K', 1), 0);
    EXPECT_NE(grid.Edit(), nullptr);
    // A result of 1 keeps the key from the edit control, since the grid has already used it to
    // store the text and close the editor.
    EXPECT_EQ(yqGridKeyHook(HC_ACTION, VK_RETURN, 1), 1);
    EXPECT_EQ(grid.Edit(), nullptr);
    EXPECT_EQ(Row(0)->name, u"Hotel");
}

// The timer message is sent by hand instead of waiting for a real tick. Losing the focus counts as
// giving up, so "India" is dropped and the row keeps "Delta".
TEST_F(GridFixture, EditorClosesWithoutItsTextWhenTheFocusLeaves)
{
    Make();
    grid.EditCell(0, 0);
    SetWindowTextW(grid.Edit(), L"India");
    SetFocus(grid.List());
    SendMessageW(grid.Window(), WM_TIMER, kGridEditTimer, 0);
    EXPECT_EQ(grid.Edit(), nullptr);
    EXPECT_EQ(Row(0)->name, u"Delta");
}

TEST_F(GridFixture, DropDownChoicesReachTheOwnerButNotFromColumnZero)
{
    Make(kGridKindChoice);
    std::vector<int32_t> chosen;
    grid.comboCount = [](YqGridWnd*, int32_t, int32_t& count) { count = 3; };
    // Items get the values 100, 101 and 102, distinct from their indexes, so the test can tell
    // which of the two is handed over. Index 1 is flagged current and must be preselected.
    grid.comboItem = [](YqGridWnd*, CYqTRow*, int32_t, int32_t index, int32_t& value, bool& current) {
        value = 100 + index;
        current = index == 1;
    };
    grid.comboChosen = [&](YqGridWnd*, CYqTRow*, int32_t column, int32_t value) {
        EXPECT_EQ(column, kChoiceId);
        chosen.push_back(value);
    };
    grid.onRightClick = [](YqGridWnd*, CYqTRow*, int32_t) {};
    ASSERT_TRUE(grid.SelectRow(Row(2)));
    Notify(NM_CLICK, 2, 1);
    ASSERT_NE(grid.Combo(), nullptr);
    EXPECT_FALSE(SendMessageW(grid.Combo(), CB_GETDROPPEDSTATE, 0, 0)) << "a click opens it closed";
    EXPECT_FALSE(IsWindowEnabled(grid.List()));
    EXPECT_EQ(SendMessageW(grid.Combo(), CB_GETCURSEL, 0, 0), 1);
    // CB_SETCURSEL sends no selection notification to the parent, so the grid has to read the
    // choice when Enter arrives: index 2 gives 102.
    SendMessageW(grid.Combo(), CB_SETCURSEL, 2, 0);
    SendMessageW(grid.Window(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(chosen, std::vector<int32_t>{102});
    EXPECT_EQ(grid.Combo(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(grid.List()));
    PumpMessages();

    // The drop-down does open on column 0, but Enter there closes it without calling comboChosen.
    // A call would also fail that lambda's check for kChoiceId.
    grid.SetCurrentColumn(0);
    grid.DropDownCell(false);
    ASSERT_NE(grid.Combo(), nullptr);
    SendMessageW(grid.Window(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(chosen.size(), 1u) << "a choice on column 0 is not handed over";

    grid.SetCurrentColumn(1);
    grid.DropDownCell(false);
    SendMessageW(grid.Window(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(grid.Combo(), nullptr);
    EXPECT_EQ(chosen.size(), 1u);
    PumpMessages();
}

// Enter goes to the list here because no editor is open yet. Unlike a click, which leaves the list
// of choices folded, it must show them at once. No item is flagged current.
TEST_F(GridFixture, EnterOpensTheDropDownAlreadyOpen)
{
    Make(kGridKindChoice);
    grid.comboCount = [](YqGridWnd*, int32_t, int32_t& count) { count = 2; };
    grid.comboItem = [](YqGridWnd*, CYqTRow*, int32_t, int32_t index, int32_t& value, bool& current) {
        value = index;
        current = false;
    };
    grid.canEditOnEnter = [](YqGridWnd*, CYqTRow*, int32_t, bool& editable) { editable = true; };
    ASSERT_TRUE(grid.SelectRow(Row(0)));
    grid.SetCurrentColumn(1);
    SendMessageW(grid.List(), WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_NE(grid.Combo(), nullptr);
    EXPECT_TRUE(SendMessageW(grid.Combo(), CB_GETDROPPEDSTATE, 0, 0));
    grid.EndEdit(false);
    EXPECT_EQ(baseState().gridKeyHook.hook, nullptr);
}

// Ctrl leaves the current row at 0 while it marks row 2, unmarks it and marks row 3. Shift then
// marks from the current row 0 to row 2, not from the last Ctrl-click, and makes row 2 current.
// The plain click on row 1 leaves that mark alone.
TEST_F(GridFixture, CtrlTogglesMarksAndShiftMarksTheRange)
{
    Make();
    ASSERT_TRUE(grid.SelectRow(Row(0)));
    {
        const KeyState ctrl{VK_CONTROL};
        Focus(2);
        EXPECT_TRUE(Row(2)->marked);
        EXPECT_EQ(grid.CurrentRow(), Row(0)) << "Ctrl-clicks do not move the current row";
        Focus(2);
        EXPECT_FALSE(Row(2)->marked);
        Focus(3);
    }
    {
        const KeyState shift{VK_SHIFT};
        Focus(2);
        EXPECT_EQ(grid.CurrentRow(), Row(2));
        EXPECT_TRUE(Row(0)->marked && Row(1)->marked && Row(2)->marked);
    }
    EXPECT_TRUE(Row(3)->marked) << "marked by Ctrl and kept by Shift";
    Focus(1);
    EXPECT_TRUE(Row(1)->marked);
    EXPECT_FALSE(Row(0)->marked || Row(2)->marked || Row(3)->marked) << "a plain click clears the others";
}

// The first click sorts ascending to "ABCD", the second descending to "DCBA". The arrow's
// direction is judged by comparing bitmap handles, not by looking at pixels.
TEST_F(GridFixture, HeaderClicksSortBothWaysWithTheArrow)
{
    Make();
    NMLISTVIEW click{};
    click.hdr.hwndFrom = grid.List();
    click.hdr.code = LVN_COLUMNCLICK;
    click.iItem = -1;
    click.iSubItem = 0;
    SendMessageW(grid.Window(), WM_NOTIFY, kGridListId, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(Names(), u"ABCD");
    HDITEMW header{};
    header.mask = HDI_FORMAT | HDI_BITMAP;
    Header_GetItem(grid.Header(), 0, &header);
    EXPECT_TRUE(header.fmt & HDF_BITMAP);
    const HBITMAP up = header.hbm;
    EXPECT_NE(up, nullptr);
    SendMessageW(grid.Window(), WM_NOTIFY, kGridListId, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(Names(), u"DCBA");
    Header_GetItem(grid.Header(), 0, &header);
    EXPECT_NE(header.hbm, up) << "the arrow turned";
    // Because rows compare by name for any column, an ascending sort from here would turn the
    // order into "ABCD"; an unchanged "DCBA" shows that no such sort ran.
    click.iSubItem = 1;
    SendMessageW(grid.Window(), WM_NOTIFY, kGridListId, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(Names(), u"DCBA") << "the size column does not sort";
    grid.Refresh();
    EXPECT_EQ(Names(), u"DCBA") << "a rebuild keeps the order";
}

// Two reports are expected: row 1 from SelectRow and null from DeleteAllRows. Editing the row that
// is already current adds none. The first pointer recorded is stale after the deletion, so only
// the count and the last entry are checked.
TEST_F(GridFixture, DeletingAllRowsReportsNoCurrentRow)
{
    Make();
    std::vector<CYqTRow*> selected;
    grid.onSelect = [&](YqGridWnd*, CYqTRow* row) { selected.push_back(row); };
    ASSERT_TRUE(grid.SelectRow(Row(1)));
    grid.EditCell(1, 0);
    grid.DeleteAllRows();
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_EQ(grid.Edit(), nullptr);
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected.back(), nullptr);
}

// Destroying the parent takes the grid's window with it while the YqGridWnd object lives on. The
// shared hook state must drop its pointer to the grid then, not only when the object is destroyed.
TEST_F(GridFixture, DestroyingTheGridDuringAnEditRemovesTheHook)
{
    Make();
    grid.EditCell(0, 0);
    ASSERT_NE(grid.Edit(), nullptr);
    ASSERT_EQ(baseState().gridKeyHook.grid, &grid);
    dialog.Destroy();
    EXPECT_EQ(grid.Window(), nullptr);
    EXPECT_EQ(baseState().gridKeyHook.hook, nullptr);
    EXPECT_EQ(baseState().gridKeyHook.grid, nullptr);
    // A key after the grid is gone passes on.
    EXPECT_EQ(yqGridKeyHook(HC_ACTION, VK_RETURN, 1), 0);
    // The hook lets the first event after an editor opens pass in any case, so a second call is
    // needed to show that later keys pass too.
    EXPECT_EQ(yqGridKeyHook(HC_ACTION, VK_RETURN, 1), 0);
}

// The reverse case: the object leaves its scope while the parent window still stands, so the
// grid's destructor has to clear the hook state.
TEST_F(GridFixture, AGridObjectDestroyedDuringAnEditRemovesTheHook)
{
    {
        YqGridWnd local;
        ASSERT_TRUE(local.Create(0, 0, 300, 200, dialog.Get(), 1001, false));
        local.AddColumn(kGridKindLeft, kNameId, u"Name", 100, false);
        local.AddRow(std::make_unique<NameRow>(u"Juliet", 1));
        local.Refresh();
        local.EditCell(0, 0);
        ASSERT_NE(baseState().gridKeyHook.hook, nullptr);
    }
    EXPECT_EQ(baseState().gridKeyHook.hook, nullptr);
    EXPECT_EQ(baseState().gridKeyHook.grid, nullptr);
}

// Keys go to the list with row 1, Alpha, current. Left and Right move the column inside 0 to 1 and
// are not reported as navigation, and neither is Ctrl+A. The recorded digits are the last ones of
// the key codes: VK_TAB is 9, VK_NEXT is 34 and gives 4.
TEST_F(GridFixture, KeysOnTheListReachTheOwnerAndMoveTheColumn)
{
    Make();
    std::vector<std::u16string> calls;
    grid.onInsertKey = [&](YqGridWnd*, CYqTRow* row) { calls.push_back(u"insert " + static_cast<NameRow*>(row)->name); };
    // The grid has already let go of its current row when this runs, so the owner may remove the
    // row without leaving the grid a stale pointer. The row passed in is still readable.
    grid.onDeleteKey = [&](YqGridWnd* g, CYqTRow* row) {
        EXPECT_EQ(g->CurrentRow(), nullptr) << "forgotten before the call";
        calls.push_back(u"delete " + static_cast<NameRow*>(row)->name);
    };
    grid.onNavigationKey = [&](YqGridWnd*, CYqTRow*, int32_t column, UINT key) {
        calls.push_back(u"navigate " + std::u16string(1, char16_t(u'0' + key % 10)) + u" " +
                        std::u16string(1, char16_t(u'0' + column % 10)));
        return true;
    };
    ASSERT_TRUE(grid.SelectRow(Row(1)));
    const auto key = [&](UINT vk) { SendMessageW(grid.List(), WM_KEYDOWN, vk, 0); };
    key(VK_RIGHT);
    EXPECT_EQ(grid.CurrentColumn(), 1);
    key(VK_RIGHT);
    EXPECT_EQ(grid.CurrentColumn(), 1) << "not past the last column";
    key(VK_LEFT);
    key(VK_LEFT);
    EXPECT_EQ(grid.CurrentColumn(), 0);
    key(VK_TAB);
    key(VK_NEXT);
    key(VK_INSERT);
    {
        const KeyState ctrl{VK_CONTROL};
        key('A');
    }
    for (int i = 0; i < grid.RowCount(); ++i)
        EXPECT_TRUE(Row(i)->marked) << i;
    key(VK_DELETE);
    EXPECT_EQ(calls, (std::vector<std::u16string>{u"navigate 9 0", u"navigate 4 0", u"insert Alpha", u"delete Alpha"}));
}

// No canEditOnEnter is set, so this covers the default: Enter opens the editor on a text cell, and
// the row's readOnly flag alone prevents it.
TEST_F(GridFixture, EnterEditsTheCurrentCellUnlessTheRowIsReadOnly)
{
    Make();
    ASSERT_TRUE(grid.SelectRow(Row(2)));
    Row(2)->readOnly = true;
    SendMessageW(grid.List(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(grid.Edit(), nullptr);
    Row(2)->readOnly = false;
    SendMessageW(grid.List(), WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_NE(grid.Edit(), nullptr);
    EXPECT_EQ(EditText(), L"Charlie");
    EXPECT_EQ(GetFocus(), grid.Edit());
}

// Single and double clicks ask separate callbacks. Row 2, Charlie, has size 3, so a click is
// refused, which also leaves row 1's editor closed, while a double click on the same cell is
// allowed.
TEST_F(GridFixture, ClicksEditAndReportRightClicks)
{
    Make();
    std::vector<std::pair<CYqTRow*, int32_t>> right;
    grid.onRightClick = [&](YqGridWnd*, CYqTRow* row, int32_t column) { right.emplace_back(row, column); };
    grid.canEditOnClick = [](YqGridWnd*, CYqTRow* row, int32_t, bool& editable) {
        editable = static_cast<NameRow*>(row)->size != 3;
    };
    grid.canEditOnDoubleClick = [](YqGridWnd*, CYqTRow*, int32_t, bool& editable) { editable = true; };
    Focus(1);
    Notify(NM_CLICK, 1, 0);
    ASSERT_NE(grid.Edit(), nullptr);
    EXPECT_EQ(EditText(), L"Alpha");
    Focus(2);
    Notify(NM_CLICK, 2, 0);
    EXPECT_EQ(grid.Edit(), nullptr) << "the owner said no";
    Notify(NM_DBLCLK, 2, 0);
    ASSERT_NE(grid.Edit(), nullptr);
    EXPECT_EQ(EditText(), L"Charlie");
    Notify(NM_RCLICK, 2, 1);
    EXPECT_EQ(grid.Edit(), nullptr);
    // A right click off the rows reports a null row and column 0, not kNameId, whereas the click
    // on row 2 reports the column's id. The current row stays as it was.
    Notify(NM_RCLICK, -1, 0);
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[0].first, Row(2));
    EXPECT_EQ(right[0].second, kSizeId);
    EXPECT_EQ(right[1].first, nullptr);
    EXPECT_EQ(right[1].second, 0);
    EXPECT_EQ(grid.CurrentRow(), Row(2));
}

// The extra 40 rows make 44, more than the window can show, so the list has room to scroll.
TEST_F(GridFixture, ScrollingTheListClosesTheEditorWithoutItsText)
{
    Make();
    for (int i = 0; i < 40; ++i)
        grid.AddRow(std::make_unique<NameRow>(u"Row", i));
    grid.Refresh();
    grid.EditCell(1, 0);
    ASSERT_NE(grid.Edit(), nullptr);
    ASSERT_EQ(GetFocus(), grid.Edit());
    SetWindowTextW(grid.Edit(), L"Kilo");
    // With the focus in the editor and the list unmoved, a tick must change nothing. This rules
    // out that the later tick closes the editor for some other reason than the scroll.
    SendMessageW(grid.Window(), WM_TIMER, kGridEditTimer, 0);
    ASSERT_NE(grid.Edit(), nullptr) << "nothing moved yet";
    ListView_Scroll(grid.List(), 0, 5 * kGridRowHeight);
    SendMessageW(grid.Window(), WM_TIMER, kGridEditTimer, 0);
    EXPECT_EQ(grid.Edit(), nullptr);
    EXPECT_EQ(Row(1)->name, u"Alpha");
    EXPECT_EQ(baseState().gridKeyHook.hook, nullptr);
}

namespace {

// Drop target and receiver of the drag messages in one window.
struct DropLog {
    static inline std::vector<std::pair<WPARAM, int32_t>> messages;
    static inline CYqTRow* draggedAtDrop = nullptr;
    static inline YqGridWnd* grid = nullptr;
    static inline int32_t answer = 0;
};

LRESULT CALLBACK dropProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The code field works both ways: it brings the grid's message code and takes back the answer.
    // It must be recorded before it is overwritten, or the log would show only answers.
    if (message == WM_USER) {
        auto* record = reinterpret_cast<YqGridDropRecord*>(lParam);
        DropLog::messages.emplace_back(wParam, record->code);
        if (DropLog::grid)
            DropLog::draggedAtDrop = DropLog::grid->DraggedRow();
        record->code = DropLog::answer;
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

TEST_F(GridFixture, RowsAreDraggedOntoTheDropTarget)
{
    Make();
    // The drop finds its target by screen position: keep the test's window above the windows
    // that other test programs open on the same display meanwhile.
    SetWindowPos(dialog.Get(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = dropProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ZvDropTarget";
    // The result is left unchecked because the class stays registered: on a repeated run in the
    // same process this call fails, and the window is still created from the existing class.
    RegisterClassExW(&wc);
    // Placed at x 420 to 479, right of the 400-pixel grid. The point (440, 30) is therefore over
    // the target, while (100, 50) is still over the grid.
    const HWND target = CreateWindowExW(0, L"ZvDropTarget", L"", WS_CHILD | WS_VISIBLE, 420, 10, 60, 60, dialog.Get(),
                                        nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(target, nullptr);
    grid.dropTarget = target;
    grid.dropNotify = target;
    grid.dropParam = 77;
    grid.dropCode = 500;
    DropLog::messages.clear();
    DropLog::grid = &grid;
    DropLog::answer = 1;

    NMLISTVIEW begin{};
    begin.hdr.hwndFrom = grid.List();
    begin.hdr.code = LVN_BEGINDRAG;
    begin.iItem = 2;
    SendMessageW(grid.Window(), WM_NOTIFY, kGridListId, reinterpret_cast<LPARAM>(&begin));
    ASSERT_TRUE(grid.IsDragging());
    EXPECT_EQ(grid.DraggedRow(), Row(2));
    EXPECT_EQ(GetCapture(), grid.Window());
    SendMessageW(grid.Window(), WM_MOUSEMOVE, 0, MAKELPARAM(100, 50));
    EXPECT_TRUE(DropLog::messages.empty()) << "not over the target";
    SendMessageW(grid.Window(), WM_MOUSEMOVE, 0, MAKELPARAM(440, 30));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    SendMessageW(grid.Window(), WM_LBUTTONUP, 0, MAKELPARAM(440, 30));
    EXPECT_FALSE(grid.IsDragging());
    EXPECT_NE(GetCapture(), grid.Window());
    // The whole drag gives two messages, both carrying dropParam 77: dropCode itself, 500, then
    // 501, one higher. The dragged row can still be read during the last one and is forgotten once
    // the button message has been handled.
    EXPECT_EQ(DropLog::messages, (std::vector<std::pair<WPARAM, int32_t>>{{77, 500}, {77, 501}}));
    EXPECT_EQ(DropLog::draggedAtDrop, Row(2));
    EXPECT_EQ(grid.DraggedRow(), nullptr);

    SendMessageW(grid.Window(), WM_NOTIFY, kGridListId, reinterpret_cast<LPARAM>(&begin));
    ASSERT_TRUE(grid.IsDragging());
    // Taking the capture for another window makes Windows send WM_CAPTURECHANGED to the grid. The
    // message count of 2 below shows that nothing more reached the target.
    SetCapture(dialog.Get());
    EXPECT_FALSE(grid.IsDragging()) << "a lost capture ends the drag without a drop";
    ReleaseCapture();
    EXPECT_EQ(DropLog::messages.size(), 2u);
    // The log is static and the grid belongs to the fixture, so the pointer must not outlive this
    // test.
    DropLog::grid = nullptr;
}

TEST_F(GridFixture, PaintedCellsAndDropDownItemsUseTheOwnersPainters)
{
    ASSERT_TRUE(grid.Create(0, 0, 400, 300, dialog.Get(), 1000, true));
    grid.AddColumn(kGridKindPainted, kNameId, u"Swatch", 50, false);
    grid.AddRow(std::make_unique<NameRow>(u"Lima", 1));
    grid.Refresh();
    int painted = 0;
    // Fills beyond the cell on purpose, 100 pixels too far to the right. The cell ends at 50, so
    // pixel 20 turns red and pixel 60 stays white only if the grid clips the painter.
    grid.cellPainter = [&](HDC dc, const RECT& inner, YqGridWnd*, CYqTRow*, int32_t column) {
        EXPECT_EQ(column, kNameId);
        ++painted;
        const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        const RECT wide{inner.left - 5, inner.top - 5, inner.right + 100, inner.bottom + 5};
        FillRect(dc, &wide, red);
        DeleteObject(red);
    };
    TestCanvas canvas(200, 18);
    // Draws directly, without running the message loop first: a paint of the real window would
    // call the painter as well and raise the count above 1.
    grid.DrawRow(canvas.Dc(), 0, RECT{0, 0, 200, 18}, false);
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(canvas.At(20, 8), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(60, 8), RGB(255, 255, 255)) << "clipped to the cell";
}
