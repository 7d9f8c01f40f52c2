// Editing in the property window under Wine, by messages to its row area: a line's colour and layer
// chosen in the in-place list, a text's string longer than 499 characters typed in the text entry
// dialog, a spiral's toggle row switched and a coordinate typed in the in-place edit and ended by
// the keyboard hook; each one undo step, read back through the rows. Pictures as propwnd/edit-*.bmp.
#include "engine/annotations/ann_register.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_undo.h"
#include "engine/database/db_undo_records.h"
#include "engine/dialogs/dlg_layouts.h"
#include "engine/dialogs/dlg_propwnd.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/dialogs/win32/tests/dlg_propwnd_test_support.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_spiral.h"
#include "engine/entities/ent_text.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A key pressed and released as the keyboard gives it, to the focused window of the foreground.
void PropEditType(WORD key)
{
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    EXPECT_EQ(SendInput(2, input, sizeof(INPUT)), 2u);
    for (int i = 0; i < 20; ++i) {
        PumpMessages();
        Sleep(10);
    }
}

class PropEditWin32 : public DlgWin32Test {
protected:
    PropEditWin32()
    {
        model = PropWndLinkForTest(drw, *window, *props, parent.Get(), {200, 0, 490, 350});
        frame = static_cast<HWND>(props->View().Frame());
        grid = GetDlgItem(frame, kPropGridId);
    }
    ~PropEditWin32() override
    {
        props.reset();
        window.reset();
    }

    // The row of the property, its rows shown for the selection first.
    size_t RowOf(int32_t propId)
    {
        const auto& rows = props->Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].id == propId)
                return i;
        ADD_FAILURE() << "no row " << propId;
        return 0;
    }
    // The rows scrolled so that the row shows near the top.
    void ScrollTo(size_t index)
    {
        props->OnVScroll(DlgPropScroll::ThumbPosition, std::max(props->Rows()[index].top - 40, 0));
        PumpMessages();
    }
    // A left click on the value cell of the row, as the mouse gives it.
    void Click(size_t index)
    {
        const DlgPropCell cell = props->ValueCell(index);
        const LPARAM at = MAKELPARAM(cell.x + 4, cell.y + 3);
        SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(grid, WM_LBUTTONUP, 0, at);
    }
    HWND ListEditor() const { return GetDlgItem(grid, kPropListEditorId); }
    // Chooses the list item of the value, as the list reports a choice.
    bool Choose(int32_t value)
    {
        const HWND list = ListEditor();
        const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i)
            if (static_cast<int32_t>(SendMessageW(list, CB_GETITEMDATA, i, 0)) == value) {
                SendMessageW(list, CB_SETCURSEL, i, 0);
                SendMessageW(grid, WM_COMMAND, MAKEWPARAM(kPropListEditorId, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(list));
                PumpMessages();
                return true;
            }
        return false;
    }
    int32_t UndoSteps() const
    {
        int32_t steps = 0;
        for (const CYqObject* r = drw.UndoManager().Records().First(); r; r = r->Next())
            steps += r->kind == kUndoEnd ? 1 : 0;
        return steps;
    }
    void KeepEditPicture(const char* name)
    {
        const std::filesystem::path folder = std::filesystem::path(zvWindowShotDir) / "propwnd";
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        PumpMessages();
        EXPECT_TRUE(DlgKeepPicture(frame, folder / (std::string("edit-") + name + ".bmp")));
    }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvPropWnd> props = std::make_unique<ZvPropWnd>(dlgMakePropView());
    HWND frame = nullptr;
    HWND grid = nullptr;
};

TEST_F(PropEditWin32, ALinesColourAndLayerAreChosenInTheInPlaceListOneUndoStepEach)
{
    ZvDbLayer* const walls = drw.Layers().AddLayer(u"Walls");
    ASSERT_NE(walls, nullptr);
    ZvDbLine* const line = entAddLine(*model, {0, 0}, {10, 0});
    ASSERT_NE(line, nullptr);
    line->StoreColor(1);
    ASSERT_TRUE(model->SelectEnt(*line, true));
    props->Update(true);
    drw.UndoManager().Clear();

    const size_t colour = RowOf(kEntPropColor);
    Click(colour);
    ASSERT_TRUE(IsWindow(ListEditor()));
    EXPECT_EQ(props->EditorKind(), kPropEditList);
    SendMessageW(ListEditor(), CB_SHOWDROPDOWN, TRUE, 0);
    KeepEditPicture("colour-list");
    SendMessageW(ListEditor(), CB_SHOWDROPDOWN, FALSE, 0);
    ASSERT_TRUE(Choose(3));
    EXPECT_EQ(props->EditorKind(), 0);
    EXPECT_EQ(props->Rows()[colour].intValue, 3);
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_TRUE(drw.modified);

    const size_t layer = RowOf(kEntPropLayer);
    Click(layer);
    ASSERT_TRUE(Choose(walls->Serial()));
    EXPECT_EQ(line->Layer(), walls);
    EXPECT_EQ(props->Rows()[layer].intValue, walls->Serial());
    EXPECT_EQ(UndoSteps(), 2);
    KeepEditPicture("colour-layer");
    // Undone in one step each.
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_NE(line->Layer(), walls);
}

TEST_F(PropEditWin32, ATextsLongStringIsTypedInTheTextDialogAndAppliedWhole)
{
    auto* const text = static_cast<ZvDbText*>(model->AddEntity(std::make_unique<ZvDbText>(model)));
    ASSERT_NE(text, nullptr);
    text->SetText(u"short");
    ASSERT_TRUE(model->SelectEnt(*text, true));
    props->Update(true);
    drw.UndoManager().Clear();
    const size_t row = RowOf(kTextPropStr);
    std::wstring typed(520, L'w');
    typed += L"end";
    std::wstring offered;
    Drive drive;
    drive.find = ByTemplate(kDlgTextEntryTemplate);
    drive.steps = {[&](HWND d) {
        offered = Field(d, kDlgTextEntryEditId);
        SetField(d, kDlgTextEntryEditId, typed.c_str());
        KeepDialogPicture(d, "property-text");
        Press(d, IDOK);
        return true;
    }};
    ScrollTo(row);
    Click(row); // the row becomes current
    RunDriven(drive, [&] {
        Click(row); // the second click opens the dialog
        return 0;
    });
    EXPECT_EQ(offered, L"short");
    const std::u16string expected(typed.begin(), typed.end());
    EXPECT_EQ(text->Text(), expected);
    EXPECT_EQ(props->Rows()[row].valueText, expected);
    EXPECT_NE(PropWndTextOf(grid).find(typed), std::wstring::npos);
    EXPECT_EQ(UndoSteps(), 1);
    KeepEditPicture("text-string");
}

TEST_F(PropEditWin32, AToggleRowSwitchesOnTheSecondClickOneUndoStep)
{
    auto* const spiral = static_cast<ZvDbSpiral*>(model->AddEntity(std::make_unique<ZvDbSpiral>(model)));
    ASSERT_NE(spiral, nullptr);
    ASSERT_TRUE(model->SelectEnt(*spiral, true));
    props->Update(true);
    drw.UndoManager().Clear();
    const size_t row = RowOf(kSpiralPropClockwise);
    ScrollTo(row);
    const int32_t before = props->Rows()[row].intValue;
    Click(row);
    EXPECT_EQ(UndoSteps(), 0);
    Click(row);
    EXPECT_EQ(props->Rows()[row].intValue, 1 - before);
    EXPECT_EQ(UndoSteps(), 1);
    KeepEditPicture("toggle");
}

TEST_F(PropEditWin32, TheInPlaceEditTakesTheWholeTextAndEscapeKeepsTheValue)
{
    ZvDbLine* const line = entAddLine(*model, {0, 0}, {10, 0});
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(model->SelectEnt(*line, true));
    props->Update(true);
    drw.UndoManager().Clear();
    const size_t row = RowOf(5134);
    ScrollTo(row);
    Click(row);
    ASSERT_EQ(props->EditorKind(), kPropEditField);
    const HWND edit = GetFocus();
    ASSERT_TRUE(edit);
    SetForegroundWindow(GetAncestor(edit, GA_ROOT));
    SetActiveWindow(GetAncestor(edit, GA_ROOT));
    SetFocus(edit);
    ASSERT_TRUE(edit && GetParent(edit) == grid);
    // 600 zeros before the number: cut at 499 characters it would read 0.
    const std::wstring typed = std::wstring(600, L'0') + L"25";
    SetWindowTextW(edit, typed.c_str());
    KeepEditPicture("in-place-edit");
    // Enter typed in the editor: the keyboard hook takes it from the editor and applies the edit.
    PropEditType(VK_RETURN);
    EXPECT_EQ(props->EditorKind(), 0);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_DOUBLE_EQ(line->end.x, 25.0);
    EXPECT_EQ(UndoSteps(), 1);
    // Escape keeps the stored value.
    Click(row);
    Click(row);
    ASSERT_EQ(props->EditorKind(), kPropEditField);
    SetWindowTextW(GetFocus(), L"3");
    // Other keys reach the editor.
    PropEditType(VK_END);
    PropEditType(VK_ESCAPE);
    EXPECT_EQ(props->EditorKind(), 0);
    EXPECT_DOUBLE_EQ(line->end.x, 25.0);
    EXPECT_EQ(UndoSteps(), 1);
}

} // namespace
