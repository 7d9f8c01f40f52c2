// The property window's windows under Wine beside a drawing window: the classes and controls, the
// type list and the rows read back from the windows for two lines and for a line and a circle, a
// group collapsed and the divider dragged by posted messages; pictures kept as propwnd/*.bmp.
#include "engine/annotations/ann_register.h"
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/dialogs/dlg_propwnd.h"
#include "engine/dialogs/win32/tests/dlg_propwnd_test_support.h"
#include "engine/dialogs/win32/tests/dlg_win32_test_support.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_line.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives a property window with real window messages and compares what its windows answer with
// what the object itself reports. The fixture puts a drawing window and a property window on one
// parent and links them. Tests select entities in the model space, call Update and then read the
// combo box and the row area back through their handles. Mouse and command messages are sent, not
// queued, so their effect can be checked on the next line. Mouse positions come from the object's
// own rows, scroll offset, divider and width, so they follow the layout.
std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Reads the list through messages alone. A failed CB_GETCOUNT answers CB_ERR (-1), so the loop
// does not run and the result is empty.
std::vector<std::wstring> ComboItems(HWND combo)
{
    std::vector<std::wstring> items;
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        // CB_GETLBTEXTLEN leaves out the terminating null that CB_GETLBTEXT writes, hence one
        // character more. The clamp keeps CB_ERR from turning into a huge size_t.
        std::wstring item(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
        // Cuts the terminator off again, or the string would not equal a literal: "All (2)" is 7
        // characters read into a buffer of 8.
        item.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
        items.push_back(item);
    }
    return items;
}

void KeepPropPicture(HWND frame, const char* name)
{
    const std::filesystem::path folder = std::filesystem::path(zvWindowShotDir) / "propwnd";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // RDW_UPDATENOW paints the frame and its children before the call returns, so the picture does
    // not show stale content.
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    PumpMessages();
    EXPECT_TRUE(DlgKeepPicture(frame, folder / (std::string(name) + ".bmp")));
}

// Members are built in the order declared: the parent comes first because both windows are made in
// it. The constructor body links them only once all exist.
class PropWndWin32 : public ::testing::Test {
protected:
    PropWndWin32()
    {
        yqLangClear();
        yqLangAddDefaults();
        // The place becomes a 260 by 520 area at x 420, to the right of the 400 wide drawing
        // window.
        model = PropWndLinkForTest(drw, *window, *props, parent.Get(), {420, 0, 680, 520});
        frame = static_cast<HWND>(props->View().Frame());
    }
    ~PropWndWin32() override
    {
        // The property window goes while the drawing window it is linked to and the drawing still
        // exist. A test may have reset it already; resetting an empty pointer does nothing.
        props.reset();
        window.reset();
        yqLangClear();
    }
    void Select(ZvDbEntity& entity) { EXPECT_TRUE(model->SelectEnt(entity, true)); }

    TestOwnerWindow parent{20, 20, 700, 560};
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window = std::make_unique<ZvWindow>(parent.Get(), nullptr, 0, 0, 400, 500, 0);
    std::unique_ptr<ZvPropWnd> props = std::make_unique<ZvPropWnd>(dlgMakePropView());
    // A plain copy of the handle, so a test can still ask about the window after props is gone.
    HWND frame = nullptr;
};

TEST_F(PropWndWin32, TheFrameHoldsTheTypeListTheRowAreaAndTheScrollBar)
{
    ASSERT_TRUE(IsWindow(frame));
    EXPECT_EQ(ClassOf(frame), L"ZvPropWnd");
    EXPECT_EQ(GetParent(frame), parent.Get());
    const HWND combo = GetDlgItem(frame, kPropTypeListId);
    const HWND grid = GetDlgItem(frame, kPropGridId);
    ASSERT_TRUE(combo && grid);
    EXPECT_EQ(ClassOf(grid), L"ZvPropGridWnd");
    EXPECT_EQ(ClassOf(combo), L"ComboBox");
    EXPECT_FALSE(FindWindowExW(frame, nullptr, L"ScrollBar", nullptr) == nullptr);

    props->Update(true);
    EXPECT_EQ(ComboItems(combo), std::vector<std::wstring>{L"No selection"});
    const std::wstring rows = PropWndTextOf(grid);
    EXPECT_NE(rows.find(L"[General]"), std::wstring::npos) << std::string(rows.begin(), rows.end());
    KeepPropPicture(frame, "no-selection");

    // The row area fits the frame less the scroll bar while the rows do not fit.
    RECT area{};
    GetWindowRect(grid, &area);
    EXPECT_EQ(area.right - area.left, props->Placement().gridWidth);
}

TEST_F(PropWndWin32, TwoLinesShowTheirCountAndVariesWhereTheyDiffer)
{
    // The lines share their start and differ in their end, so some rows agree and others must show
    // the mark.
    Select(*entAddLine(*model, {0.0, 0.0}, {100.0, 0.0}));
    Select(*entAddLine(*model, {0.0, 0.0}, {50.0, 80.0}));
    props->Update(true);
    const HWND combo = GetDlgItem(frame, kPropTypeListId);
    EXPECT_EQ(ComboItems(combo), std::vector<std::wstring>{L"Line (2)"});
    const std::wstring rows = PropWndTextOf(GetDlgItem(frame, kPropGridId));
    EXPECT_NE(rows.find(L"\t*VARIES*"), std::wstring::npos) << std::string(rows.begin(), rows.end());
    KeepPropPicture(frame, "two-lines");
}

TEST_F(PropWndWin32, ALineAndACircleListAllAndEachTypeAndTheComboChoosesTheRows)
{
    Select(*entAddLine(*model, {0.0, 0.0}, {100.0, 0.0}));
    // The block takes the circle over; the pointer that comes back is borrowed. A null survives
    // the cast, so the check below still catches it.
    auto* circle = static_cast<ZvDbCircle*>(model->AddEntity(std::make_unique<ZvDbCircle>(model)));
    ASSERT_NE(circle, nullptr);
    circle->SetRadius(20.0);
    Select(*circle);
    props->Update(true);
    const HWND combo = GetDlgItem(frame, kPropTypeListId);
    EXPECT_EQ(ComboItems(combo), (std::vector<std::wstring>{L"All (2)", L"Line (1)", L"Circle (1)"}));
    const size_t common = props->Rows().size();
    KeepPropPicture(frame, "line-and-circle-all");

    // Choosing the circle in the list, as a user does.
    SendMessageW(combo, CB_SETCURSEL, 2, 0);
    // CB_SETCURSEL does not notify the parent, so the test sends CBN_SELCHANGE itself; without it
    // the rows would not follow.
    SendMessageW(frame, WM_COMMAND, MAKEWPARAM(kPropTypeListId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    EXPECT_EQ(props->TypeFilter(), circle->TypeCode());
    EXPECT_GT(props->Rows().size(), common);
    KeepPropPicture(frame, "line-and-circle-circle");
}

TEST_F(PropWndWin32, APressOnAGroupsChevronCollapsesItAndTheDividerFollowsADrag)
{
    // The drawing's rows, in groups that collapse.
    props->Update(true);
    const HWND grid = GetDlgItem(frame, kPropGridId);
    const std::wstring before = PropWndTextOf(grid);
    // The first group whose index can collapse.
    const auto& rows = props->Rows();
    const ZvPropRow* group = nullptr;
    for (const ZvPropRow& row : rows)
        if (row.IsGroup() && row.group >= 1) {
            group = &row;
            break;
        }
    ASSERT_NE(group, nullptr);
    {
        const int x = props->Placement().gridWidth - 10;
        // A row's top counts from the start of all rows; taking the scroll offset off gives the
        // position in the window, and 2 more pixels land inside the row.
        const int y = group->top - props->ScrollOffset() + 2;
        SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(grid, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        EXPECT_TRUE(props->GroupCollapsed(group->group));
        EXPECT_LT(PropWndTextOf(grid).size(), before.size());
    }

    // A drag from the divider to three tenths of the width, on the first property row shown.
    size_t first = 0;
    // The group collapsed above has hidden rows, which cannot be pressed, so they are passed over
    // along with the group rows.
    while (first < rows.size() && (rows[first].IsGroup() || props->RowHidden(first)))
        ++first;
    ASSERT_LT(first, rows.size());
    const int y = rows[first].top - props->ScrollOffset() + 2;
    const int from = props->DividerX();
    // The added pixel makes up for the integer division: a width of 243 gives 72 + 1 = 73, a share
    // just above three tenths.
    const int to = props->Placement().gridWidth * 3 / 10 + 1;
    SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, y));
    SendMessageW(grid, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, y));
    SendMessageW(grid, WM_LBUTTONUP, 0, MAKELPARAM(to, y));
    EXPECT_NEAR(props->Divider(), static_cast<double>(to) / props->Placement().gridWidth, 1e-9);
    // A drag past the fifth keeps the share it had.
    const double kept = props->Divider();
    // The first drag moved the divider, so its position is asked for again.
    SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(props->DividerX(), y));
    SendMessageW(grid, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2, y));
    SendMessageW(grid, WM_LBUTTONUP, 0, MAKELPARAM(2, y));
    EXPECT_EQ(props->Divider(), kept);
    KeepPropPicture(frame, "collapsed-and-divider");
}

TEST_F(PropWndWin32, DeletedItsWindowsGoAndTheDrawingWindowLetsGo)
{
    ASSERT_TRUE(IsWindow(frame));
    props.reset();
    EXPECT_FALSE(IsWindow(frame));
    // The link was set on the drawing window's side too; it must be cleared with the deletion, or
    // a dead handle would stay behind.
    EXPECT_EQ(window->LinkedPropWindow(), nullptr);
}

} // namespace
