// The path-ordering dialog's own window, driven by a timer: the layers listed with the current
// one chosen and its entity count, "< Pattern is not used >" first in the pattern list, a choice
// in each list returned on OK, Help reaching the host, the place kept for the next opening, and
// its picture.
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_event.h"
#include "engine/dialogs/dlg_layouts.h"
#include "engine/database/db_layer_table.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/entities/ent_line.h"
#include "engine/annotations/ann_register.h"
#include "engine/features/tsp_dialog.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

LRESULT Rows(HWND dialog, int id)
{
    return SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0);
}

std::wstring RowText(HWND dialog, int id, LRESULT row)
{
    // The message copies the row without being told the buffer's size, so the texts must stay
    // under 100 characters. The buffer starts as zeros, so a row that does not exist, such as the
    // -1 of a list with no choice, gives an empty text.
    wchar_t text[100] = {};
    SendDlgItemMessageW(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
    return text;
}

// The event procedure is a plain function that gets only the record's handle, so it hands the help
// number to the test through this global.
int32_t gTspHelpId = 0;
void TspHelpProc(ApiHandle record)
{
    gTspHelpId = dbEventRecordFromHandle(record)->payload.ints[0];
}

// Setting the selection by message does not notify the dialog, so the notice a user's choice would
// cause is sent by hand after it.
void Choose(HWND dialog, int id, LRESULT row)
{
    SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

TEST(PathOrderDialogWin32, ListsTheLayersCountsTheCurrentOnesEntitiesAndReturnsTheChoice)
{
    yqLangAddDefaults();
    annRegisterClasses();
    TestOwnerWindow parent(60, 80, 500, 400);
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbLayer* cut = drw.Layers().AddLayer(u"cut");
    ZvDbLayer* cells = drw.Layers().AddLayer(u"cells");
    ZvDbBlock* model = drw.Blocks().FirstBlock();
    // All three lines go on "cut", the layer made current below, so the count shown must end in 3.
    for (int i = 0; i < 3; ++i)
        entAddLine(*model, {0, 0}, {1, double(i)})->StoreLayer(cut);
    drw.Layers().SetCurrent(cut);
    auto window = std::make_unique<ZvWindow>(parent.Get(), nullptr, 0, 0, 400, 300, 0);
    window->SetBlock(model, false);
    DialogsShow answers;
    YqAnswersScope scope(answers);

    std::wstring chosenShown, count, firstPattern, lastLayer;
    LRESULT layerRows = 0, patternRows = 0;
    RECT movedTo{};
    Drive drive;
    drive.dialogControl = 113;
    drive.steps = {[&](HWND d) {
        layerRows = Rows(d, 102);
        patternRows = Rows(d, 113);
        chosenShown = RowText(d, 102, SendDlgItemMessageW(d, 102, CB_GETCURSEL, 0, 0));
        firstPattern = RowText(d, 113, 0);
        lastLayer = RowText(d, 102, layerRows - 1);
        count = Field(d, 103);
        KeepDialogPicture(d, "path-order");
        // Help leaves the dialog open, so the next step still finds it.
        Press(d, kDlgIdHelp);
        return true;
    },
                   [&](HWND d) {
        // The row is found by its text, so the test does not depend on the order of the list.
        for (LRESULT row = 0; row < patternRows; ++row)
            if (RowText(d, 113, row) == L"cells")
                Choose(d, 113, row);
        SetWindowPos(d, nullptr, 140, 110, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        GetWindowRect(d, &movedTo);
        Press(d, IDOK);
        return true;
    }};
    ZvDbLayer* layer = nullptr;
    ZvDbLayer* pattern = nullptr;
    // Set only around this run and removed after it, so that Help in a later test does not call
    // this procedure.
    dbGetEventRecord(kEventHelp)->SetProc(TspHelpProc, 0, 0);
    EXPECT_EQ(RunDriven(drive, [&] { return tspDlg(*window, layer, pattern) ? 1 : 0; }), 1);
    dbGetEventRecord(kEventHelp)->SetProc(nullptr, 0, 0);
    EXPECT_EQ(gTspHelpId, kDlgHelpTsp);
    EXPECT_EQ(layerRows, 3);
    // One row more than the three layers, for the line that stands for no pattern.
    EXPECT_EQ(patternRows, 4);
    EXPECT_EQ(chosenShown, L"cut");
    EXPECT_EQ(firstPattern, L"< Pattern is not used >");
    EXPECT_TRUE(count.ends_with(L"  3")) << std::string(count.begin(), count.end());
    EXPECT_EQ(layer, cut);
    EXPECT_EQ(pattern, cells);

    // Again: where it was left, the pattern layer kept; the other layer chosen, then Cancel.
    RECT reopened{};
    std::wstring patternShown;
    Drive again;
    again.dialogControl = 113;
    // This run passes in the layer and pattern chosen before. It must show the pattern again and
    // open at the corner measured after the move.
    again.steps = {[&](HWND d) {
        GetWindowRect(d, &reopened);
        patternShown = RowText(d, 113, SendDlgItemMessageW(d, 113, CB_GETCURSEL, 0, 0));
        Press(d, IDCANCEL);
        return true;
    }};
    EXPECT_EQ(RunDriven(again, [&] { return tspDlg(*window, layer, pattern) ? 1 : 0; }), 0);
    EXPECT_EQ(reopened.left, movedTo.left);
    EXPECT_EQ(reopened.top, movedTo.top);
    EXPECT_EQ(patternShown, L"cells");
    // The window is destroyed while its drawing, its parent and the language texts still exist.
    window.reset();
    yqLangInit();
}

} // namespace
