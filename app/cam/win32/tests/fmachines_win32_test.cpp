// The machines window driven by messages on the machines database in memory, with a run that
// prints a small program: a machine picked in the grid, Generate, Save Result through the save
// dialog's answer, the counter, batch flags set in the list and batch output, Close, and the
// developer-mode rules. Pictures of the window are kept in the artefacts folder.
#include "app/cam/fmachines.h"
#include "app/cam/cam_script_box.h"
#include "app/cam/win32/fmachines_ids.h"
#include "app/cam/win32/tests/cam_win32_test_support.h"

#include "app/cam/cam_output.h"
#include "app/cam/tests/pp_memory_db.h"
#include "app/shell/app_settings.h"
#include "app/shell/tests/ks_test_folder.h"
#include "app/shell/win32/ks_ide_win32.h"
#include "app/shell/win32/ks_picture.h"
#include "app/shell/win32/ks_win32.h"
#include "platform/editor/win32/ed_view_win32.h"
#include "platform/scripter/scstate.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

namespace fs = std::filesystem;

void SampleRun(TPostProcessor& job, IPpProgressBar* bar)
{
    const std::u16string lines[] = {u"%" + job.fProgramName, u"G90", u"G00 X10 Y10", u"M07", u"G01 X60 Y10",
                                    u"G01 X60 Y40", u"G01 X10 Y40", u"G01 X10 Y10", u"M08", u"M30"};
    if (bar) bar->ResetBar();
    for (const std::u16string& line : lines) {
        CAM_PrintLine(line, u"");
        if (bar) bar->StepBar();
    }
}

void ChoosePage(HWND window, int page)
{
    const HWND tabs = GetDlgItem(window, kFmIdPages);
    TabCtrl_SetCurSel(tabs, page);
    NMHDR header{tabs, static_cast<UINT_PTR>(kFmIdPages), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(window, WM_NOTIFY, kFmIdPages, reinterpret_cast<LPARAM>(&header));
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::u16string Text(HWND control)
{
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT got = SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    return std::u16string(text.begin(), text.begin() + got);
}

class MachinesWindowWin32 : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedMode = KelvaroMode;
        KelvaroMode = false;
        frmdmMain = std::make_unique<TfrmdmMain>();
        ppOpenMemoryDatabase(*frmdmMain);
        ppSetRunEntry(&SampleRun);
        out = folder.Path() / "nc";
        fs::create_directories(out);
        Exec(u"UPDATE PostProcessors SET InitialDir = '" + out.u16string() + u"' WHERE id IN (3, 7);"
             u"UPDATE PostProcessors SET UseCadFileNameForOutput = 0, AutoSaveFileNameFormat = 'RT' WHERE id = 7");
        window = reinterpret_cast<HWND>(fmCreateMachinesWindow(0));
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        fmDestroyMachinesWindow();
        pp.reset();
        ppSetRunEntry(nullptr);
        frmdmMain.reset();
        KelvaroMode = savedMode;
        ScSetDecimalSeparator(u'.');
    }
    void Exec(const std::u16string& sql)
    {
        frmdmMain->FDConnection1.ExecuteScript(sql);
        frmdmMain->tblPostProcessors.Refresh();
    }
    // The one box shown since the last look: an error box whose text starts with `start` and
    // gives the database's reason.
    void ExpectOneRefusal(std::u16string_view start)
    {
        ASSERT_EQ(answers.Questions().size(), 1u);
        const auto& box = answers.Questions()[0];
        EXPECT_EQ(box.text.rfind(start, 0), 0u);
        EXPECT_NE(box.text.find(u"disk full"), std::u16string::npos);
        EXPECT_EQ(box.style, kKsMbOk | kKsMbIconError);
        EXPECT_EQ(box.caption, u"Machines");
    }
    // The window shown on Laser, the grid's second row.
    void ShowLaser()
    {
        fmShowMachinesWindow();
        ListView_SetItemState(GetDlgItem(window, kFmIdMachineGrid), 1, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
    }
    void Picture(const char* name)
    {
        camPump(400);
        fs::create_directories(zvCamShotDir);
        EXPECT_TRUE(ksSaveWindowPicture(window, (fs::path(zvCamShotDir) / name).wstring()));
    }

    bool savedMode = false;
    KsTestFolder folder;
    fs::path out;
    CKsScriptedAnswers answers;
    KsAnswersScope scope{answers};
    HWND window = nullptr;
};

TEST_F(MachinesWindowWin32, GenerateShowsTheProgramOfThePickedMachineAndSaveResultWritesIt)
{
    fmShowMachinesWindow();
    ASSERT_TRUE(IsWindowVisible(window));
    const HWND grid = GetDlgItem(window, kFmIdMachineGrid);
    ASSERT_EQ(ListView_GetItemCount(grid), 3);
    ListView_SetItemState(grid, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(ppGetCurrPpName(), u"Laser");

    camClick(window, kFmIdGenerate);
    const std::u16string program =
        u"%LSR41\r\nG90\r\nG00 X10 Y10\r\nM07\r\nG01 X60 Y10\r\nG01 X60 Y40\r\nG01 X10 Y40\r\nG01 X10 Y10\r\nM08\r\nM30";
    EXPECT_EQ(Text(GetDlgItem(window, kFmIdResult)), program);
    EXPECT_EQ(ppGetCurrPpName(), u"Laser");
    Picture("kelvaro_machines.bmp");

    const fs::path file = out / "saved.lsr";
    std::u16string offered;
    answers.ExpectDialog(kKsIdOk, [&](void* data) {
        auto* d = static_cast<TFmSaveDialogData*>(data);
        offered = d->fileName;
        d->fileName = file.u16string();
    });
    camClick(window, kFmIdSaveResult);
    EXPECT_EQ(offered, u"LSR41.lsr");
    EXPECT_EQ(ReadBytes(file),
              "%LSR41\r\nG90\r\nG00 X10 Y10\r\nM07\r\nG01 X60 Y10\r\nG01 X60 Y40\r\nG01 X10 Y40\r\nG01 X10 Y10\r\nM08\r\nM30\r\n");

    // A second Generate takes the next number; the stored counter moved by two.
    camClick(window, kFmIdGenerate);
    EXPECT_EQ(Text(GetDlgItem(window, kFmIdResult)).substr(0, 7), u"%LSR42\r");
    EXPECT_EQ(ppGetIntegerFieldValue(3, u"AutoSaveFileNameCounter"), 43);

    camClick(window, kFmIdClose);
    EXPECT_FALSE(IsWindowVisible(window));
    // Shown again by the main window's action: the result view is cleared.
    fmShowMachinesWindow();
    EXPECT_EQ(Text(GetDlgItem(window, kFmIdResult)), u"");
    EXPECT_TRUE(answers.Questions().size() == 1u && answers.Questions()[0].dialog);
}

TEST_F(MachinesWindowWin32, BatchFlagsSetInTheListGiveOneFilePerFlaggedMachine)
{
    fmShowMachinesWindow();
    ChoosePage(window, fpBatchOutput);
    const HWND list = GetDlgItem(window, kFmIdBatchList);
    ASSERT_TRUE(IsWindowVisible(list));
    EXPECT_TRUE(ListView_GetCheckState(list, 0)); // the sample machine, which has no output folder
    ListView_SetCheckState(list, 0, FALSE);
    ListView_SetCheckState(list, 2, TRUE);
    EXPECT_FALSE(ppGetBoolFieldValue(1, u"GenerateOutput"));
    EXPECT_TRUE(ppGetBoolFieldValue(7, u"GenerateOutput"));
    Picture("kelvaro_machines_batch.bmp");

    answers.ExpectMessageBox(kKsIdOk);
    camClick(window, kFmIdSaveBatch);
    const std::string program = "\r\nG90\r\nG00 X10 Y10\r\nM07\r\nG01 X60 Y10\r\nG01 X60 Y40\r\nG01 X10 Y40\r\nG01 X10 Y10\r\nM08\r\nM30\r\n";
    EXPECT_EQ(ReadBytes(out / "LSR41.lsr"), "%LSR41" + program);
    EXPECT_EQ(ReadBytes(out / "RT0.nc"), "%RT0" + program);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text.substr(0, 35), u"Batch output: 2 file(s) written.\r\n ");
    EXPECT_EQ(ppGetCurrPpID(), 1); // the current row is put back
}

TEST_F(MachinesWindowWin32, OutsideDeveloperModeTheSettingsPageAndTheDeveloperButtonsAreOff)
{
    fmShowMachinesWindow();
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, kFmIdCopy)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, kFmIdNavigator + nbEdit)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, kFmIdNavigator + nbRefresh)));
    ChoosePage(window, fpSettings);
    EXPECT_EQ(TabCtrl_GetCurSel(GetDlgItem(window, kFmIdPages)), fpPostprocessorList);
    const auto readOnly = [&](int id) { return (GetWindowLongW(GetDlgItem(window, id), GWL_STYLE) & ES_READONLY) != 0; };
    EXPECT_TRUE(readOnly(2001));  // PostprocessorName
    EXPECT_FALSE(readOnly(2014)); // Counter

    KelvaroMode = true;
    fmShowMachinesWindow();
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, kFmIdCopy)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, kFmIdNavigator + nbPost)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, kFmIdNavigator + nbInsert)));
    ChoosePage(window, fpSettings);
    EXPECT_EQ(TabCtrl_GetCurSel(GetDlgItem(window, kFmIdPages)), fpSettings);
    EXPECT_FALSE(readOnly(2001));
    EXPECT_EQ(Text(GetDlgItem(window, 2001)), u"Plasma G-code");
    SetWindowTextW(GetDlgItem(window, 2002), L"Workshop");
    camClick(window, kFmIdNavigator + nbPost);
    EXPECT_EQ(ppGetStringFieldValue(1, u"Autor"), u"Workshop");
    Picture("kelvaro_machines_settings.bmp");

    ChoosePage(window, fpScript);
    EXPECT_EQ(Text(GetDlgItem(window, kFmIdScript)), u"begin end.");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, kFmIdSaveScript)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, kFmIdDebugScript)));
    camClick(window, kFmIdNavigator + nbNext);
    EXPECT_EQ(Text(GetDlgItem(window, kFmIdScriptName)), u"Laser");
    EXPECT_TRUE(answers.Questions().empty());
}

// A key as the program's message loop delivers it: the modeless window takes it first.
bool Key(HWND target, WPARAM key)
{
    MSG msg{target, WM_KEYDOWN, key, 1, GetTickCount(), {}};
    const bool taken = ksModelessDialogMessage(msg);
    camPump(50);
    return taken;
}

TEST_F(MachinesWindowWin32, DebugScriptOpensTheDebuggerOnTheScriptOfTheLastGenerate)
{
    KelvaroMode = true;
    fmShowMachinesWindow();
    const HWND grid = GetDlgItem(window, kFmIdMachineGrid);
    ListView_SetItemState(grid, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    camClick(window, kFmIdGenerate);
    ChoosePage(window, fpScript);
    camClick(window, kFmIdDebugScript);
    const HWND debugger = camFindOwnWindow(L"TKsIdeWindow", L"Debug Script");
    ASSERT_NE(debugger, nullptr);
    EXPECT_TRUE(IsWindowVisible(debugger));
    const HWND units = GetDlgItem(debugger, kKsIdeIdUnits);
    ASSERT_EQ(SendMessageW(units, LB_GETCOUNT, 0, 0), 1);
    wchar_t name[64] = {};
    SendMessageW(units, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(name));
    EXPECT_EQ(std::wstring(name), L"Laser");
    camPump(300);
    fs::create_directories(zvCamShotDir);
    EXPECT_TRUE(ksSaveWindowPicture(debugger, (fs::path(zvCamShotDir) / "kelvaro_machines_debug.bmp").wstring()));
    // Opened again: the same window, bound anew.
    camClick(window, kFmIdDebugScript);
    EXPECT_EQ(camFindOwnWindow(L"TKsIdeWindow", L"Debug Script"), debugger);
    EXPECT_TRUE(answers.Questions().empty());
}

void Type(HWND editor, std::wstring_view text)
{
    for (const wchar_t c : text) SendMessageW(editor, WM_CHAR, c, 1);
}

bool Modified(HWND editor) { return SendMessageW(editor, EM_GETMODIFY, 0, 0) != 0; }

// The script page's source editor: typing, undo and redo, Save Script storing the row, the typed
// text kept over Generate, and a save in the debugger that asks before it replaces what was typed.
TEST_F(MachinesWindowWin32, TheScriptEditorStoresTypingOnSaveAndKeepsItOverADebuggerSaveWhenTheUserSaysSo)
{
    const std::u16string script =
        u"{ The laser's program: a header, then one line per move }\r\nuses CAM;\r\n\r\nvar\r\n  Moves: Integer;\r\n\r\n"
        u"procedure OnPgmStart;\r\nbegin\r\n  Moves := 0;\r\n  CAM_PrintLine('G90', ''); // absolute\r\nend;\r\n\r\n"
        u"begin\r\n  Moves := 1 + 2.5 * 0;\r\nend.";
    TDsTable& machines = frmdmMain->tblPostProcessors;
    ASSERT_TRUE(machines.Locate(u"id", TDsValue::Integer(3)));
    machines.Edit();
    machines.SetField(u"OutputScript", TDsValue::Text(script));
    machines.Post();
    KelvaroMode = true;
    fmShowMachinesWindow();
    const HWND grid = GetDlgItem(window, kFmIdMachineGrid);
    ListView_SetItemState(grid, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    camClick(window, kFmIdGenerate);
    ChoosePage(window, fpScript);
    const HWND editor = GetDlgItem(window, kFmIdScript);
    wchar_t className[64] = {};
    GetClassNameW(editor, className, 64);
    EXPECT_EQ(std::wstring(className), L"ZvSourceEditor");
    EXPECT_EQ(Text(editor), script);
    EXPECT_FALSE(Modified(editor));

    Type(editor, L"{Laser} ");
    EXPECT_EQ(Text(editor), u"{Laser} " + script);
    EXPECT_TRUE(Modified(editor));
    SendMessageW(editor, WM_COMMAND, kEdCmdUndo, 0);
    EXPECT_EQ(Text(editor), u"{Laser}" + script);
    SendMessageW(editor, WM_COMMAND, kEdCmdRedo, 0);
    EXPECT_EQ(Text(editor), u"{Laser} " + script);
    // Generate reloads the row: what was typed stays, and the job ran the stored script.
    camClick(window, kFmIdGenerate);
    EXPECT_EQ(Text(editor), u"{Laser} " + script);
    EXPECT_EQ(ppGetStringFieldValue(3, u"OutputScript"), script);

    // The debugger saves its own edit: asked, No keeps the text typed here.
    camClick(window, kFmIdDebugScript);
    const HWND debugger = camFindOwnWindow(kKsIdeClassName, L"Debug Script");
    ASSERT_NE(debugger, nullptr);
    Type(GetDlgItem(debugger, kKsIdeIdEditor), L"{debugged} ");
    answers.ExpectMessageBox(kKsIdNo);
    camClick(debugger, kKsIdeIdSave);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, TCamScriptBox::SavedElsewhereQuestion(u"Laser"));
    EXPECT_EQ(ppGetStringFieldValue(3, u"OutputScript"), u"{debugged} " + script);
    EXPECT_EQ(Text(editor), u"{Laser} " + script);
    EXPECT_TRUE(Modified(editor));
    Picture("kelvaro_machines_editor.bmp");

    // Save Script stores the typed text over it; the editor then has nothing unsaved.
    camClick(window, kFmIdSaveScript);
    EXPECT_EQ(ppGetStringFieldValue(3, u"OutputScript"), u"{Laser} " + script);
    EXPECT_FALSE(Modified(editor));

    // A save in the debugger with nothing typed here shows the saved script without a question.
    Type(GetDlgItem(debugger, kKsIdeIdEditor), L"{again} ");
    camClick(debugger, kKsIdeIdSave);
    EXPECT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(Text(editor), ppGetStringFieldValue(3, u"OutputScript"));
    EXPECT_NE(Text(editor).find(u"{again}"), std::u16string::npos);

    // Typed, then another machine picked in the grid: asked, Yes stores it to the Laser first.
    Type(editor, L"{picked away} ");
    answers.ExpectMessageBox(kKsIdYes);
    ListView_SetItemState(grid, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ASSERT_EQ(answers.Questions().size(), 2u);
    EXPECT_EQ(answers.Questions()[1].text, TCamScriptBox::LeftUnsavedQuestion(u"Laser"));
    EXPECT_EQ(ppGetStringFieldValue(3, u"OutputScript").rfind(u"{picked away} {debugged} {again} ", 0), 0u);
    EXPECT_EQ(Text(GetDlgItem(window, kFmIdScriptName)), u"Router");
    EXPECT_EQ(Text(editor), ppGetStringFieldValue(7, u"OutputScript"));
    EXPECT_FALSE(Modified(editor));

    // Outside developer mode the editor is read-only: typing changes nothing.
    KelvaroMode = false;
    fmShowMachinesWindow();
    EXPECT_NE(GetWindowLongW(editor, GWL_STYLE) & ES_READONLY, 0);
    const std::u16string before = Text(editor);
    Type(editor, L"x");
    SendMessageW(editor, WM_COMMAND, kEdCmdUndo, 0);
    EXPECT_EQ(Text(editor), before);
    EXPECT_EQ(answers.UnexpectedCount(), 0u);
}

// How many pixels of each line band of the editor's client area show the comment's grey and the
// keywords' blue (letters drawn smoothly keep those colours at their strokes' middles).
struct TFmLineInk {
    int grey = 0;
    int blue = 0;
};

std::vector<TFmLineInk> InkOfLines(HWND editor, int lineHeight, int lines)
{
    RedrawWindow(editor, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT client{};
    GetClientRect(editor, &client);
    KsCapture capture(client.right, client.bottom);
    const HDC dc = GetDC(editor);
    BitBlt(capture.memory, 0, 0, capture.w, capture.h, dc, 0, 0, SRCCOPY);
    ReleaseDC(editor, dc);
    capture.Read();
    std::vector<TFmLineInk> ink(static_cast<size_t>(lines));
    for (int y = 0; y < std::min(capture.h, lines * lineHeight); ++y)
        for (int x = TEdView::kGutterWidth; x < capture.w; ++x) {
            const uint8_t* p = &capture.bits[static_cast<size_t>(capture.h - 1 - y) * capture.stride + static_cast<size_t>(x) * 3];
            const int b = p[0], g = p[1], r = p[2];
            TFmLineInk& line = ink[static_cast<size_t>(y / lineHeight)];
            if (std::abs(r - 120) < 16 && std::abs(g - 120) < 16 && std::abs(b - 120) < 16)
                ++line.grey;
            else if (b > 110 && r < 60 && g < 60)
                ++line.blue;
        }
    return ink;
}

// A block comment typed over the script's lines greys every line it covers at once, and taking it
// back gives them their colours again: the editor colours again the lines an edit changed.
TEST_F(MachinesWindowWin32, ABlockCommentTypedInTheScriptGreysTheLinesItCoversAndUndoColoursThemAgain)
{
    const std::u16string script = u"uses CAM;\r\nvar\r\n  Moves: Integer;\r\nbegin\r\n  if Moves = 0 then\r\n    Moves := 1;\r\nend.";
    TDsTable& machines = frmdmMain->tblPostProcessors;
    ASSERT_TRUE(machines.Locate(u"id", TDsValue::Integer(3)));
    machines.Edit();
    machines.SetField(u"OutputScript", TDsValue::Text(script));
    machines.Post();
    KelvaroMode = true;
    ShowLaser();
    ChoosePage(window, fpScript);
    const HWND editor = GetDlgItem(window, kFmIdScript);
    ASSERT_EQ(Text(editor), script);
    const TEdView* view = TEdView::FromWindow(editor);
    ASSERT_NE(view, nullptr);
    const int lineHeight = view->LineHeight();

    const std::vector<TFmLineInk> before = InkOfLines(editor, lineHeight, 7);
    for (const size_t line : {0u, 3u, 4u, 6u})
        EXPECT_GT(before[line].blue, 0) << "line " << line;
    SendMessageW(editor, WM_KEYDOWN, VK_DOWN, 0);
    Type(editor, L"(*");
    const std::vector<TFmLineInk> commented = InkOfLines(editor, lineHeight, 7);
    EXPECT_GT(commented[0].blue, 0);
    for (const size_t line : {1u, 2u, 3u, 4u, 5u, 6u}) {
        EXPECT_GT(commented[line].grey, before[line].grey) << "line " << line;
        EXPECT_EQ(commented[line].blue, 0) << "line " << line;
    }
    Picture("kelvaro_machines_editor_comment.bmp");

    SendMessageW(editor, WM_COMMAND, kEdCmdUndo, 0);
    SendMessageW(editor, WM_COMMAND, kEdCmdUndo, 0);
    ASSERT_EQ(Text(editor), script);
    const std::vector<TFmLineInk> after = InkOfLines(editor, lineHeight, 7);
    for (size_t line = 0; line < after.size(); ++line) {
        EXPECT_EQ(after[line].grey, before[line].grey) << "line " << line;
        EXPECT_EQ(after[line].blue, before[line].blue) << "line " << line;
    }
    EXPECT_EQ(answers.UnexpectedCount(), 0u);
}

// Closing the window only hides it; the script typed there and not saved goes to its machine when
// the run ends (the window destroyed while the data module is open), and a store the database
// refuses is shown with its reason.
TEST_F(MachinesWindowWin32, AScriptTypedAndNotSavedIsStoredWhenTheRunEndsAndARefusalIsShown)
{
    const auto typeIntoLaser = [this](std::wstring_view text) {
        ShowLaser();
        ChoosePage(window, fpScript);
        Type(GetDlgItem(window, kFmIdScript), text);
        // Another machine current when the run ends: the text still goes to the Laser.
        ASSERT_TRUE(frmdmMain->tblPostProcessors.Locate(u"id", TDsValue::Integer(7)));
        camClick(window, kFmIdClose);
        EXPECT_FALSE(IsWindowVisible(window));
    };
    KelvaroMode = true;
    typeIntoLaser(L"{kept} ");
    EXPECT_EQ(ppGetStringFieldValue(3, u"OutputScript"), u"begin end.");
    fmDestroyMachinesWindow();
    EXPECT_EQ(ppGetStringFieldValue(3, u"OutputScript"), u"{kept} begin end.");
    EXPECT_EQ(ppGetStringFieldValue(7, u"OutputScript"), u"begin end.");
    EXPECT_TRUE(answers.Questions().empty());

    window = reinterpret_cast<HWND>(fmCreateMachinesWindow(0));
    ASSERT_NE(window, nullptr);
    typeIntoLaser(L"{refused} ");
    ppRefuseUpdates(*frmdmMain, u"PostProcessors", u"OutputScript", u"disk full");
    fmDestroyMachinesWindow();
    ExpectOneRefusal(u"The script of \"Laser\" was not saved: ");
    EXPECT_EQ(ppGetStringFieldValue(3, u"OutputScript"), u"{kept} begin end.");
}

// The settings page's editors hold what was typed for the machine they show until another
// machine is shown (navigator, grid), a job reads the rows, or the run ends: then it goes to that
// machine's row. Cancel lets it go. A row the database refuses keeps its values, the refusal is
// shown with its reason, and the window stays on that machine with the text typed.
TEST_F(MachinesWindowWin32, SettingsTypedArePostedBeforeAnotherMachineIsShownAndWhenTheRunEnds)
{
    KelvaroMode = true;
    fmShowMachinesWindow();
    ChoosePage(window, fpSettings);
    const HWND autor = GetDlgItem(window, 2002), grid = GetDlgItem(window, kFmIdMachineGrid);
    const auto typeAutor = [&](std::wstring_view text) {
        SendMessageW(autor, EM_SETSEL, 0, -1);
        Type(autor, text);
    };
    EXPECT_EQ(Text(GetDlgItem(window, 2001)), u"Plasma G-code");
    typeAutor(L"Navigated");
    camClick(window, kFmIdNavigator + nbNext);
    EXPECT_EQ(ppGetStringFieldValue(1, u"Autor"), u"Navigated");
    EXPECT_EQ(Text(GetDlgItem(window, 2001)), u"Laser");
    EXPECT_EQ(Text(autor), u"Maker");

    // Picked in the grid: the Laser keeps what was typed for it, the Router is shown.
    typeAutor(L"Picked");
    ListView_SetItemState(grid, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(ppGetStringFieldValue(3, u"Autor"), u"Picked");
    EXPECT_EQ(Text(GetDlgItem(window, 2001)), u"Router");

    // Cancel lets the typed text go.
    typeAutor(L"Dropped");
    camClick(window, kFmIdNavigator + nbCancel);
    EXPECT_EQ(Text(autor), u"");
    camClick(window, kFmIdNavigator + nbFirst);
    EXPECT_EQ(ppGetStringFieldValue(7, u"Autor"), u"");
    EXPECT_TRUE(answers.Questions().empty());

    // Refused: shown with the reason; the row, the machine shown and the typed text stay.
    ppRefuseUpdates(*frmdmMain, u"PostProcessors", u"Autor", u"disk full");
    typeAutor(L"Refused");
    answers.ExpectMessageBox(kKsIdOk);
    camClick(window, kFmIdNavigator + nbNext);
    ExpectOneRefusal(u"The settings of \"Plasma G-code\" were not saved: ");
    EXPECT_EQ(ppGetStringFieldValue(1, u"Autor"), u"Navigated");
    EXPECT_EQ(Text(GetDlgItem(window, 2001)), u"Plasma G-code");
    EXPECT_EQ(Text(autor), u"Refused");
    answers.ExpectMessageBox(kKsIdOk);
    ListView_SetItemState(grid, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ASSERT_EQ(answers.Questions().size(), 2u);
    EXPECT_EQ(ListView_GetNextItem(grid, -1, LVNI_SELECTED), 0);
    EXPECT_EQ(Text(autor), u"Refused");
    EXPECT_EQ(frmdmMain->tblPostProcessors.FieldByName(u"id").AsInteger().value_or(-1), 1);
    // Hidden and shown again with another machine current: refused again, still typed.
    camClick(window, kFmIdClose);
    ASSERT_TRUE(frmdmMain->tblPostProcessors.Locate(u"id", TDsValue::Integer(7)));
    answers.ExpectMessageBox(kKsIdOk);
    fmShowMachinesWindow();
    ASSERT_EQ(answers.Questions().size(), 3u);
    EXPECT_EQ(Text(GetDlgItem(window, 2001)), u"Plasma G-code");
    EXPECT_EQ(Text(autor), u"Refused");
    EXPECT_EQ(ppGetStringFieldValue(1, u"Autor"), u"Navigated");
    camClick(window, kFmIdNavigator + nbCancel);
    frmdmMain->FDConnection1.ExecuteScript(u"DROP TRIGGER RefusePostProcessorsAutor;");

    // The run ends with text typed for the Laser and another machine current: the Laser has it.
    camClick(window, kFmIdNavigator + nbNext);
    typeAutor(L"Kept");
    camClick(window, kFmIdClose);
    ASSERT_TRUE(frmdmMain->tblPostProcessors.Locate(u"id", TDsValue::Integer(7)));
    fmDestroyMachinesWindow();
    EXPECT_EQ(ppGetStringFieldValue(3, u"Autor"), u"Kept");
    EXPECT_EQ(ppGetStringFieldValue(7, u"Autor"), u"");
    EXPECT_EQ(answers.Questions().size(), 3u);
    EXPECT_EQ(answers.UnexpectedCount(), 0u);
}

// The debugger's text typed and not saved: kept when its window hides and Debug Script shows it
// again, written back to its machine when the run ends without a question, a refusal shown with
// its reason.
TEST_F(MachinesWindowWin32, TheDebuggersTypedTextStaysWhenItHidesAndIsStoredWhenTheRunEnds)
{
    const auto debugLaser = [this](std::wstring_view text) {
        ShowLaser();
        camClick(window, kFmIdGenerate);
        ChoosePage(window, fpScript);
        camClick(window, kFmIdDebugScript);
        const HWND debugger = camFindOwnWindow(L"TKsIdeWindow", L"Debug Script");
        EXPECT_NE(debugger, nullptr);
        Type(GetDlgItem(debugger, kKsIdeIdEditor), text);
        SendMessageW(debugger, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindowVisible(debugger));
        return debugger;
    };
    KelvaroMode = true;
    const HWND debugger = debugLaser(L"{debugged} ");
    camClick(window, kFmIdDebugScript);
    EXPECT_TRUE(IsWindowVisible(debugger));
    EXPECT_EQ(Text(GetDlgItem(debugger, kKsIdeIdEditor)).substr(0, 21), u"{debugged} begin end.");
    camClick(window, kFmIdClose);
    ASSERT_TRUE(frmdmMain->tblPostProcessors.Locate(u"id", TDsValue::Integer(7)));
    EXPECT_EQ(ppGetStringFieldValue(3, u"OutputScript"), u"begin end.");
    fmDestroyMachinesWindow();
    EXPECT_EQ(ppGetStringFieldValue(3, u"OutputScript").substr(0, 21), u"{debugged} begin end.");
    EXPECT_EQ(ppGetStringFieldValue(7, u"OutputScript"), u"begin end.");
    EXPECT_TRUE(answers.Questions().empty());

    window = reinterpret_cast<HWND>(fmCreateMachinesWindow(0));
    ASSERT_NE(window, nullptr);
    debugLaser(L"{refused} ");
    ppRefuseUpdates(*frmdmMain, u"PostProcessors", u"OutputScript", u"disk full");
    fmDestroyMachinesWindow();
    ExpectOneRefusal(u"The script of \"Laser\" in the debugger was not saved: ");
    EXPECT_EQ(ppGetStringFieldValue(3, u"OutputScript").substr(0, 21), u"{debugged} begin end.");
}

// A debugging run from the debugger window leaves the machine's counter where Generate put it.
TEST_F(MachinesWindowWin32, ADebuggingRunSpendsNoProgramNumber)
{
    KelvaroMode = true;
    ShowLaser();
    camClick(window, kFmIdGenerate);
    EXPECT_EQ(ppGetIntegerFieldValue(3, u"AutoSaveFileNameCounter"), 42);
    ChoosePage(window, fpScript);
    camClick(window, kFmIdDebugScript);
    const HWND debugger = camFindOwnWindow(L"TKsIdeWindow", L"Debug Script");
    ASSERT_NE(debugger, nullptr);
    camClick(debugger, kKsIdeIdRun);
    camClick(debugger, kKsIdeIdRun);
    EXPECT_EQ(ppGetIntegerFieldValue(3, u"AutoSaveFileNameCounter"), 42);
    camClick(window, kFmIdGenerate);
    EXPECT_EQ(Text(GetDlgItem(window, kFmIdResult)).substr(0, 6), u"%LSR42");
    EXPECT_TRUE(answers.Questions().empty());
}

// Debug Script after a Generate for another machine, with text typed in the debugger and not
// saved: the user is asked, Yes writes it to the machine it was typed for, and the debugger then
// shows the other machine's script.
TEST_F(MachinesWindowWin32, DebugScriptForAnotherMachineAsksAboutTheDebuggersTypedText)
{
    KelvaroMode = true;
    ShowLaser();
    camClick(window, kFmIdGenerate);
    ChoosePage(window, fpScript);
    camClick(window, kFmIdDebugScript);
    const HWND debugger = camFindOwnWindow(L"TKsIdeWindow", L"Debug Script");
    ASSERT_NE(debugger, nullptr);
    Type(GetDlgItem(debugger, kKsIdeIdEditor), L"{laser} ");

    ChoosePage(window, fpPostprocessorList);
    ListView_SetItemState(GetDlgItem(window, kFmIdMachineGrid), 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    camClick(window, kFmIdGenerate);
    ChoosePage(window, fpScript);
    answers.ExpectMessageBox(kKsIdYes);
    camClick(window, kFmIdDebugScript);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, u"The script of \"Laser\" has changes typed here and not saved.\n\nSave them?");
    EXPECT_EQ(answers.Questions()[0].caption, u"Machines");
    EXPECT_EQ(ppGetStringFieldValue(3, u"OutputScript"), u"{laser} begin end.");
    EXPECT_EQ(Text(GetDlgItem(debugger, kKsIdeIdEditor)), u"begin end.");
    wchar_t name[64] = {};
    SendMessageW(GetDlgItem(debugger, kKsIdeIdUnits), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(name));
    EXPECT_EQ(std::wstring(name), L"Router");
    EXPECT_EQ(answers.UnexpectedCount(), 0u);
}

TEST_F(MachinesWindowWin32, TabMovesBetweenTheSettingsFieldsAndEnterPostsThem)
{
    KelvaroMode = true;
    fmShowMachinesWindow();
    ChoosePage(window, fpSettings);
    SetForegroundWindow(window);
    const HWND name = GetDlgItem(window, 2001), autor = GetDlgItem(window, 2002), separator = GetDlgItem(window, 2003);
    SetFocus(name);
    ASSERT_EQ(GetFocus(), name);
    EXPECT_TRUE(Key(name, VK_TAB));
    EXPECT_EQ(GetFocus(), autor);
    EXPECT_TRUE(Key(autor, VK_TAB));
    EXPECT_EQ(GetFocus(), separator);
    SetFocus(autor);
    SetWindowTextW(autor, L"Night shift");
    EXPECT_TRUE(Key(autor, VK_RETURN));
    EXPECT_EQ(ppGetStringFieldValue(1, u"Autor"), u"Night shift");
    // An empty file filter posted by Enter is refused with the set-up's words and stays typed.
    const HWND filter = GetDlgItem(window, 2012);
    SetWindowTextW(filter, L"");
    answers.ExpectMessageBox(kKsIdOk);
    EXPECT_TRUE(Key(filter, VK_RETURN));
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, u"The machine's file filter \"\" has no file type 1.");
    EXPECT_EQ(Text(filter), u"");
    EXPECT_EQ(ppGetStringFieldValue(1, u"FileFilter").empty(), false);
    // A key for a window that is no part of the machines window is left to the main loop.
    EXPECT_FALSE(Key(GetDesktopWindow(), VK_TAB));
}

// A run that goes on until the bar's Cancel: the machine script's poll as the run sees it.
HWND gRunWindow = nullptr;
bool gCancelShownDuringRun = false;
bool gGenerateOffDuringRun = false;
int gPolls = 0;
void EndlessRun(TPostProcessor& job, IPpProgressBar* bar)
{
    CAM_PrintLine(u"%" + job.fProgramName, u"");
    gCancelShownDuringRun = IsWindowVisible(GetDlgItem(gRunWindow, kFmIdCancelRun)) &&
                            IsWindowEnabled(GetDlgItem(gRunWindow, kFmIdCancelRun));
    gGenerateOffDuringRun = !IsWindowEnabled(GetDlgItem(gRunWindow, kFmIdGenerate));
    fs::create_directories(zvCamShotDir);
    camPump(300);
    ksSaveWindowPicture(gRunWindow, (fs::path(zvCamShotDir) / "kelvaro_machines_running.bmp").wstring());
    gPolls = 0;
    while (!bar->CancelRequested() && ++gPolls < 100000000) {
    }
    ClearCNCDataList();
    throw EPpStopped(u"Stopped: the run for \"" + job.fMachineName + u"\" was cancelled. Nothing was written.");
}

TEST_F(MachinesWindowWin32, CancelDuringALongGenerateStopsItAndTheWindowAnswersAgain)
{
    fmShowMachinesWindow();
    ppSetRunEntry(&EndlessRun);
    gRunWindow = window;
    const HWND grid = GetDlgItem(window, kFmIdMachineGrid);
    ListView_SetItemState(grid, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    const fs::path file = out / "LSR41.lsr";
    std::ofstream(file, std::ios::binary) << "old program\r\n";
    // The user's Cancel arrives while the run goes on.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kFmIdCancelRun, BN_CLICKED), 0);
    answers.ExpectMessageBox(kKsIdOk);
    camClick(window, kFmIdGenerate);
    EXPECT_TRUE(gCancelShownDuringRun);
    EXPECT_TRUE(gGenerateOffDuringRun);
    EXPECT_LT(gPolls, 100000000);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text.substr(0, 8), u"Stopped:");
    EXPECT_EQ(Text(GetDlgItem(window, kFmIdResult)), u"");
    EXPECT_EQ(CAM_RecordCount(), 0);
    EXPECT_EQ(ReadBytes(file), "old program\r\n");
    // Answering again: the controls are back and the Cancel is gone; a normal run works.
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, kFmIdGenerate)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, kFmIdCancelRun)));
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer), 0);
    ppSetRunEntry(&SampleRun);
    camClick(window, kFmIdGenerate);
    EXPECT_EQ(Text(GetDlgItem(window, kFmIdResult)).substr(0, 7), u"%LSR42\r");
}

} // namespace
