// The script IDE's window driven by messages: a project of a Pascal and a Basic unit opened and
// run (its output read back), a breakpoint set by a click in the gutter, a run that stops there
// with the current-line mark on that line, one step, a local read in the locals list, continue.
// A picture of the IDE paused at the breakpoint is kept in the artefacts folder.
#include "app/shell/win32/ks_ide_win32.h"

#include "app/shell/ks_answers.h"
#include "app/shell/ks_platform.h"
#include "app/shell/ks_scripter_main.h"
#include "app/shell/ks_zip_dialogs.h"
#include "app/shell/tests/ks_test_folder.h"
#include "app/shell/win32/ks_picture.h"
#include "app/shell/win32/ks_win32.h"
#include "zv_test_paths.h"

#include <commctrl.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

void KsIdePump(DWORD milliseconds)
{
    const DWORD end = GetTickCount() + milliseconds;
    MSG message;
    while (GetTickCount() < end) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

void KsIdeClick(HWND window, int id)
{
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

std::vector<std::u16string> KsIdeListLines(HWND list)
{
    std::vector<std::u16string> lines;
    const LRESULT n = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        std::wstring text(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        lines.push_back(ksU(text.c_str()));
    }
    return lines;
}

bool KsIdeHasLine(HWND list, std::u16string_view wanted)
{
    for (const std::u16string& l : KsIdeListLines(list))
        if (l == wanted)
            return true;
    return false;
}

TEST(KsIdeWindowWin32, RunsAProjectAndStopsAtAGutterBreakpointToStepAndReadALocal)
{
    const KsTestFolder folder;
    std::ofstream(folder.Path() / "Main.psc") << "uses Helper;\nvar Total: Integer;\nprocedure Add(N: Integer);\nvar Twice: Integer;\n"
                                                 "begin\n  Twice := N * 2;\n  Total := Total + Twice;\nend;\nbegin\n  Total := 0;\n"
                                                 "  Add(Square(3));\n  ShowMessage('Total ' + IntToStr(Total));\nend.\n";
    std::ofstream(folder.Path() / "Helper.bsc") << "' Squares for the main unit\nFunction Square(ByVal N As Integer) As Integer\n"
                                                   "  Dim R As Integer\n  R = N * N\n  Square = R\nEnd Function\n";
    std::ofstream(folder.Path() / "Demo.ssproj") << "Name=Demo\nUnit=Main.psc\nUnit=Helper.bsc\n";

    TKsIdeWindow ide;
    ASSERT_TRUE(ide.Create(nullptr, frmScripterMain().IDEDialog1.Title));
    const HWND window = ide.Window();
    ShowWindow(window, SW_SHOW);
    ASSERT_TRUE(ide.OpenProject(folder.Path() / "Demo.ssproj"));
    EXPECT_EQ(KsIdeListLines(GetDlgItem(window, kKsIdeIdUnits)).size(), 2u);

    KsIdeClick(window, kKsIdeIdRun);
    EXPECT_TRUE(KsIdeHasLine(GetDlgItem(window, kKsIdeIdOutput), u"Total 18"));

    // A click in the gutter beside line 6 sets a breakpoint there.
    TEdView& editor = ide.Editor();
    SendMessageW(editor.Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, editor.LineTop(5) + editor.LineHeight() / 2));
    SendMessageW(editor.Window(), WM_LBUTTONUP, 0, MAKELPARAM(10, editor.LineTop(5) + editor.LineHeight() / 2));

    int pauses = 0;
    ide.OnPaused([&] {
        ++pauses;
        if (pauses == 1) {
            EXPECT_EQ(editor.CurrentLine(), 5);
            KsIdePump(300);
            fs::create_directories(ksShotDir);
            EXPECT_TRUE(ksSaveWindowPicture(window, (fs::path(ksShotDir) / "kelvaro_ide.bmp").wstring()));
            KsIdeClick(window, kKsIdeIdStepOver);
        } else if (pauses == 2) {
            EXPECT_EQ(editor.CurrentLine(), 6);
            EXPECT_TRUE(KsIdeHasLine(GetDlgItem(window, kKsIdeIdLocals), u"Twice = 18"));
            KsIdeClick(window, kKsIdeIdRun);  // continue
        }
    });
    KsIdeClick(window, kKsIdeIdRun);
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(editor.CurrentLine(), -1);
    EXPECT_TRUE(KsIdeHasLine(GetDlgItem(window, kKsIdeIdOutput), u"Total 18"));
}

std::vector<std::u16string> KsIdeTabCaptions(HWND tabControl)
{
    std::vector<std::u16string> captions;
    const LRESULT n = SendMessageW(tabControl, TCM_GETITEMCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        wchar_t text[MAX_PATH] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = MAX_PATH;
        SendMessageW(tabControl, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        captions.push_back(ksU(text));
    }
    return captions;
}

// A click on a tab as the tab control reports it.
void KsIdeClickTab(HWND window, int index)
{
    const HWND tabControl = GetDlgItem(window, kKsIdeIdTabs);
    SendMessageW(tabControl, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    NMHDR header{tabControl, static_cast<UINT_PTR>(kKsIdeIdTabs), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(window, WM_NOTIFY, kKsIdeIdTabs, reinterpret_cast<LPARAM>(&header));
}

void KsIdeType(HWND editor, std::wstring_view text)
{
    for (const wchar_t c : text)
        SendMessageW(editor, WM_CHAR, c, 0);
}

TEST(KsIdeWindowWin32, TabsKeepEachUnitFollowTheDebuggerAndNewUnitsAreSavedUnderTheirNames)
{
    const KsTestFolder folder;
    std::ofstream(folder.Path() / "Main.psc") << "uses Helper;\nvar Total: Integer;\nbegin\n  Total := Square(4);\n"
                                                 "  ShowMessage('Total ' + IntToStr(Total));\nend.\n";
    std::ofstream(folder.Path() / "Helper.bsc") << "' Squares for the main unit\nFunction Square(ByVal N As Integer) As Integer\n"
                                                   "  Dim R As Integer\n  R = N * N\n  Square = R\nEnd Function\n";
    std::ofstream(folder.Path() / "Demo.ssproj") << "Name=Demo\nUnit=Main.psc\nUnit=Helper.bsc\n";
    CKsScriptedAnswers answers;
    const KsAnswersScope scope(answers);

    TKsIdeWindow ide;
    ASSERT_TRUE(ide.Create(nullptr, frmScripterMain().IDEDialog1.Title));
    const HWND window = ide.Window();
    const HWND tabControl = GetDlgItem(window, kKsIdeIdTabs);
    ShowWindow(window, SW_SHOW);
    ASSERT_TRUE(ide.OpenProject(folder.Path() / "Demo.ssproj"));
    EXPECT_EQ(KsIdeTabCaptions(tabControl), (std::vector<std::u16string>{u"Main.psc", u"Helper.bsc"}));

    // Typed into the main unit: its tab shows the mark; the other tab shows its own text.
    TEdView& editor = ide.Editor();
    editor.Buffer().SetCaret({2, 0});
    KsIdeType(editor.Window(), L"{ x }");
    EXPECT_EQ(KsIdeTabCaptions(tabControl), (std::vector<std::u16string>{u"Main.psc *", u"Helper.bsc"}));
    KsIdeClickTab(window, 1);
    EXPECT_EQ(editor.Buffer().Line(0), u"' Squares for the main unit");
    EXPECT_EQ(SendMessageW(GetDlgItem(window, kKsIdeIdUnits), LB_GETCURSEL, 0, 0), 1);
    KsIdeClickTab(window, 0);
    EXPECT_EQ(editor.Buffer().Line(2), u"{ x }begin");
    EXPECT_EQ(editor.Buffer().Caret(), (TEdPos{2, 5}));
    for (int i = 0; i < 5; ++i)
        SendMessageW(editor.Window(), WM_COMMAND, kEdCmdUndo, 0);
    EXPECT_EQ(editor.Buffer().Line(2), u"begin");
    EXPECT_EQ(KsIdeTabCaptions(tabControl), (std::vector<std::u16string>{u"Main.psc", u"Helper.bsc"}));

    // A breakpoint in the Basic unit: the run stops there with that unit's tab in front.
    KsIdeClickTab(window, 1);
    SendMessageW(editor.Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, editor.LineTop(3) + editor.LineHeight() / 2));
    SendMessageW(editor.Window(), WM_LBUTTONUP, 0, MAKELPARAM(10, editor.LineTop(3) + editor.LineHeight() / 2));
    KsIdeClickTab(window, 0);
    int pauses = 0;
    ide.OnPaused([&] {
        ++pauses;
        EXPECT_EQ(SendMessageW(tabControl, TCM_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(editor.CurrentLine(), 3);
        // Looking at the other tab hides the mark there; coming back shows it again.
        KsIdeClickTab(window, 0);
        EXPECT_EQ(editor.CurrentLine(), -1);
        KsIdeClickTab(window, 1);
        EXPECT_EQ(editor.CurrentLine(), 3);
        KsIdePump(300);
        fs::create_directories(ksShotDir);
        EXPECT_TRUE(ksSaveWindowPicture(window, (fs::path(ksShotDir) / "kelvaro_ide_tabs.bmp").wstring()));
        KsIdeClick(window, kKsIdeIdRun);  // continue
    });
    KsIdeClick(window, kKsIdeIdRun);
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(KsIdeHasLine(GetDlgItem(window, kKsIdeIdOutput), u"Total 16"));

    // File > New Unit, typed into, saved under a name of the user's: renamed in the project.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(kKsIdeIdNewUnit, 0), 0);
    EXPECT_EQ(KsIdeTabCaptions(tabControl).size(), 3u);
    EXPECT_EQ(SendMessageW(tabControl, TCM_GETCURSEL, 0, 0), 2);
    KsIdeType(editor.Window(), L"procedure Hello;\rbegin\rend;\r");
    EXPECT_EQ(KsIdeTabCaptions(tabControl).back(), u"Unit1.psc *");
    SendMessageW(editor.Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, editor.LineTop(1) + editor.LineHeight() / 2));
    SendMessageW(editor.Window(), WM_LBUTTONUP, 0, MAKELPARAM(10, editor.LineTop(1) + editor.LineHeight() / 2));
    answers.ExpectDialog(kKsIdOk, [&](void* data) {
        auto& d = *static_cast<KsFileDialogData*>(data);
        EXPECT_EQ(fs::path(d.initialDir), folder.Path());
        d.fileName = (folder.Path() / "Greeter").u16string();
    });
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(kKsIdeIdSaveUnitAs, 0), 0);
    EXPECT_EQ(KsIdeTabCaptions(tabControl).back(), u"Greeter.psc");
    EXPECT_TRUE(fs::exists(folder.Path() / "Greeter.psc"));
    EXPECT_EQ(KsIdeListLines(GetDlgItem(window, kKsIdeIdUnits)).back(), u"Greeter.psc");
    // Its breakpoint went with it.
    KsIdeClickTab(window, 0);
    EXPECT_TRUE(editor.Breakpoints().empty());
    KsIdeClickTab(window, 2);
    EXPECT_EQ(editor.Breakpoints(), (std::set<size_t>{1}));

    // Closing with the project's list not saved asks; Cancel keeps the window and everything in it.
    answers.ExpectMessageBox(kKsIdCancel);
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(KsIdeTabCaptions(tabControl).size(), 3u);
    answers.ExpectMessageBox(kKsIdYes);
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(window));
    std::ifstream in(folder.Path() / "Demo.ssproj", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "Name=Demo\r\nUnit=Main.psc\r\nUnit=Helper.bsc\r\nUnit=Greeter.psc\r\n");
    EXPECT_EQ(answers.PendingAnswers(), 0u);
}

// The one-line input dialog answered as the user would: what it was asked with is kept, `typed` is
// put in its field and OK pressed.
void KsIdeExpectInput(CKsScriptedAnswers& answers, std::u16string typed, std::u16string* askedLabel = nullptr,
                      std::u16string* askedText = nullptr)
{
    answers.ExpectDialog(kKsIdOk, [typed, askedLabel, askedText](void* data) {
        auto* ask = static_cast<TfrmGetString*>(data);
        if (askedLabel)
            *askedLabel = ask->label;
        if (askedText)
            *askedText = ask->text;
        ask->text = typed;
    });
}

TEST(KsIdeWindowWin32, WatchesAddedEditedAndRemovedAndALocalChangedWhilePausedReachTheOutput)
{
    const KsTestFolder folder;
    std::ofstream(folder.Path() / "Main.psc") << "uses Helper;\nvar Total: Integer;\nprocedure Add(N: Integer);\nvar Twice: Integer;\n"
                                                 "begin\n  Twice := N * 2;\n  Total := Total + Twice;\nend;\nbegin\n  Total := 0;\n"
                                                 "  Add(Square(3));\n  ShowMessage('Total ' + IntToStr(Total));\nend.\n";
    std::ofstream(folder.Path() / "Helper.bsc") << "Function Square(ByVal N As Integer) As Integer\n  Square = N * N\nEnd Function\n";
    std::ofstream(folder.Path() / "Demo.ssproj") << "Name=Demo\nUnit=Main.psc\nUnit=Helper.bsc\n";
    CKsScriptedAnswers answers;
    const KsAnswersScope scope(answers);

    TKsIdeWindow ide;
    ASSERT_TRUE(ide.Create(nullptr, frmScripterMain().IDEDialog1.Title));
    const HWND window = ide.Window();
    ShowWindow(window, SW_SHOW);
    ASSERT_TRUE(ide.OpenProject(folder.Path() / "Demo.ssproj"));
    TEdView& editor = ide.Editor();
    SendMessageW(editor.Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, editor.LineTop(5) + editor.LineHeight() / 2));
    SendMessageW(editor.Window(), WM_LBUTTONUP, 0, MAKELPARAM(10, editor.LineTop(5) + editor.LineHeight() / 2));
    const HWND watches = GetDlgItem(window, kKsIdeIdWatches);
    const HWND locals = GetDlgItem(window, kKsIdeIdLocals);

    // A watch added before the run has no value yet; a blank one is not added.
    KsIdeExpectInput(answers, u"  N * 2 ");
    KsIdeClick(window, kKsIdeIdAddWatch);
    KsIdeExpectInput(answers, u"   ");
    KsIdeClick(window, kKsIdeIdAddWatch);
    EXPECT_EQ(KsIdeListLines(watches), std::vector<std::u16string>{u"N * 2: (not paused)"});

    int pauses = 0;
    ide.OnPaused([&] {
        ++pauses;
        EXPECT_EQ(KsIdeListLines(watches), std::vector<std::u16string>{u"N * 2 = 18"});
        KsIdeExpectInput(answers, u"Nobody");
        KsIdeClick(window, kKsIdeIdAddWatch);
        const std::vector<std::u16string> shown = KsIdeListLines(watches);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1].rfind(u"Nobody: ", 0), 0u) << "an error text, not a value";
        // Edited in place of the one that cannot be evaluated.
        std::u16string label, text;
        SendMessageW(watches, LB_SETCURSEL, 1, 0);
        KsIdeExpectInput(answers, u"Twice", &label, &text);
        KsIdeClick(window, kKsIdeIdEditWatch);
        EXPECT_EQ(text, u"Nobody");
        EXPECT_TRUE(KsIdeHasLine(watches, u"Twice = 0"));

        // N changed: the locals and the watches show it at once.
        SendMessageW(locals, LB_SETCURSEL, 0, 0);
        KsIdeExpectInput(answers, u"10", &label, &text);
        KsIdeClick(window, kKsIdeIdEditValue);
        EXPECT_EQ(label, u"N:");
        EXPECT_EQ(text, u"9");
        EXPECT_TRUE(KsIdeHasLine(locals, u"N = 10"));
        EXPECT_TRUE(KsIdeHasLine(watches, u"N * 2 = 20"));

        // A value Twice refuses: said in a message box, nothing changed.
        SendMessageW(locals, LB_SETCURSEL, 1, 0);
        KsIdeExpectInput(answers, u"'abc'");
        answers.ExpectMessageBox(kKsIdOk);
        KsIdeClick(window, kKsIdeIdEditValue);
        ASSERT_FALSE(answers.Questions().empty());
        EXPECT_EQ(answers.Questions().back().caption, u"Edit Value");
        EXPECT_EQ(answers.Questions().back().text.rfind(u"The value of Twice is left as it was: ", 0), 0u);
        EXPECT_TRUE(KsIdeHasLine(locals, u"Twice = 0"));
        EXPECT_TRUE(KsIdeHasLine(locals, u"(global) Total = 0"));

        SendMessageW(watches, LB_SETCURSEL, 1, 0);
        KsIdeClick(window, kKsIdeIdRemoveWatch);
        EXPECT_EQ(KsIdeListLines(watches), std::vector<std::u16string>{u"N * 2 = 20"});
        KsIdeClick(window, kKsIdeIdRun);  // continue
    });
    KsIdeClick(window, kKsIdeIdRun);
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(KsIdeHasLine(GetDlgItem(window, kKsIdeIdOutput), u"Total 20"));
    EXPECT_EQ(KsIdeListLines(watches), std::vector<std::u16string>{u"N * 2: (not paused)"});
    EXPECT_EQ(answers.PendingAnswers(), 0u);
    EXPECT_EQ(answers.UnexpectedCount(), 0u);
}

TEST(KsIdeWindowWin32, TheDebuggerWindowOfAToolWindowHasNoPaletteViewTheIdeHasOne)
{
    TatScripter engine;
    std::unique_ptr<TKsScriptDebugger> held;
    std::unique_ptr<TKsIdeWindow> debugWindow;  // ended before the debugger it is bound to
    ksShowScriptDebugger(nullptr, debugWindow, held,
                         std::make_unique<TKsScriptDebugger>(engine, u"begin\nend.\n",
                                                             [](const std::u16string&, std::u16string&) { return true; }),
                         u"Machine 1", u"Machines");
    ASSERT_TRUE(debugWindow);
    const HWND window = debugWindow->Window();
    EXPECT_EQ(GetDlgItem(window, kKsIdeIdPalette), nullptr);
    // The units' list takes the column.
    RECT client{}, units{};
    GetClientRect(window, &client);
    GetWindowRect(GetDlgItem(window, kKsIdeIdUnits), &units);
    EXPECT_GT(units.bottom - units.top, client.bottom / 2);

    debugWindow->AddPaletteView();
    const std::vector<std::u16string> palette = KsIdeListLines(GetDlgItem(window, kKsIdeIdPalette));
    ASSERT_FALSE(palette.empty());
    EXPECT_EQ(palette.front(), u"Win 3.1");
    GetWindowRect(GetDlgItem(window, kKsIdeIdUnits), &units);
    EXPECT_LT(units.bottom - units.top, client.bottom / 2);
    debugWindow.reset();
}

// A tool window's debugger: the editor's modified mark goes only when its text was written back
// by Save All, so a run or a save that failed leaves the text marked as not saved.
TEST(KsIdeWindowWin32, TheDebuggerEditorIsMarkedSavedOnceItsTextIsWrittenBackAndNotBefore)
{
    TatScripter engine;
    bool refuse = false;
    std::vector<std::u16string> written;
    std::unique_ptr<TKsScriptDebugger> held;
    std::unique_ptr<TKsIdeWindow> debugWindow;
    ksShowScriptDebugger(nullptr, debugWindow, held,
                         std::make_unique<TKsScriptDebugger>(engine, u"begin\nend.\n",
                                                             [&](const std::u16string& source, std::u16string& error) {
                                                                 if (refuse) {
                                                                     error = u"the machine is locked";
                                                                     return false;
                                                                 }
                                                                 written.push_back(source);
                                                                 return true;
                                                             }),
                         u"Machine 1", u"Machines");
    ASSERT_TRUE(debugWindow);
    const HWND window = debugWindow->Window();
    const HWND editor = GetDlgItem(window, kKsIdeIdEditor);
    const auto modified = [editor] { return SendMessageW(editor, EM_GETMODIFY, 0, 0) != 0; };
    EXPECT_FALSE(modified());
    for (const wchar_t c : std::wstring_view(L"{a} "))
        SendMessageW(editor, WM_CHAR, c, 1);
    ASSERT_TRUE(modified());

    // A run takes the typed text but stores nothing.
    KsIdeClick(window, kKsIdeIdRun);
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(modified());

    refuse = true;
    KsIdeClick(window, kKsIdeIdSave);
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(KsIdeHasLine(GetDlgItem(window, kKsIdeIdOutput), u"The script was not saved: the machine is locked"));
    EXPECT_TRUE(modified());

    refuse = false;
    KsIdeClick(window, kKsIdeIdSave);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].substr(0, 10), u"{a} begin\n");
    EXPECT_FALSE(modified());
    EXPECT_FALSE(held->Source().Modified());

    // Saved with nothing typed since: the same text again, still saved.
    KsIdeClick(window, kKsIdeIdSave);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1], written[0]);
    EXPECT_FALSE(modified());
    debugWindow.reset();
}

// The debuggers of a tool window's scripts over one engine and one store, which records what it
// writes or refuses while `refuse` holds.
struct KsIdeToolScripts {
    TatScripter engine;
    bool refuse = false;
    std::vector<std::u16string> written;

    std::unique_ptr<TKsScriptDebugger> Debugger(std::u16string_view source, std::u16string origin)
    {
        auto debugger = std::make_unique<TKsScriptDebugger>(engine, source, [this](const std::u16string& text, std::u16string& error) {
            if (refuse) {
                error = u"the machine is locked";
                return false;
            }
            written.push_back(text);
            return true;
        });
        debugger->SetOrigin(std::move(origin));
        return debugger;
    }
};

// A tool window's debugger hidden with text typed and not saved shows again with it when "Debug
// Script" offers a fresh one of the same script. When the run ends the typed text is written back,
// a refusal shown with the script's name and the reason.
TEST(KsIdeWindowWin32, TheDebuggersTypedTextOutlivesItsWindowHidingAndIsStoredWhenTheRunEnds)
{
    CKsScriptedAnswers answers;
    const KsAnswersScope scope(answers);
    KsIdeToolScripts scripts;
    scripts.refuse = true;
    std::unique_ptr<TKsScriptDebugger> held;
    std::unique_ptr<TKsIdeWindow> debugWindow;
    ksShowScriptDebugger(nullptr, debugWindow, held, scripts.Debugger(u"begin end.", u"machine 1"), u"Machine 1", u"Machines");
    ASSERT_TRUE(debugWindow);
    const HWND window = debugWindow->Window();
    const HWND editor = GetDlgItem(window, kKsIdeIdEditor);
    for (const wchar_t c : std::wstring_view(L"{a} "))
        SendMessageW(editor, WM_CHAR, c, 1);
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(window));
    const TKsScriptDebugger* first = held.get();
    ksShowScriptDebugger(nullptr, debugWindow, held, scripts.Debugger(u"begin end.", u"machine 1"), u"Machine 1", u"Machines");
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(held.get(), first);
    EXPECT_EQ(debugWindow->Editor().Buffer().Text(), u"{a} begin end.");
    EXPECT_TRUE(answers.Questions().empty());

    answers.ExpectMessageBox(kKsIdOk);
    EXPECT_FALSE(ksStoreScriptDebuggerTyped(debugWindow.get(), held.get(), u"Machines"));
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, u"The script of \"Machine 1\" in the debugger was not saved: the machine is locked");
    EXPECT_EQ(answers.Questions()[0].caption, u"Machines");
    EXPECT_TRUE(scripts.written.empty());

    scripts.refuse = false;
    EXPECT_TRUE(ksStoreScriptDebuggerTyped(debugWindow.get(), held.get(), u"Machines"));
    ASSERT_EQ(scripts.written.size(), 1u);
    EXPECT_EQ(scripts.written[0], u"{a} begin end.");
    EXPECT_EQ(SendMessageW(editor, EM_GETMODIFY, 0, 0), 0);
    EXPECT_TRUE(ksStoreScriptDebuggerTyped(debugWindow.get(), held.get(), u"Machines"));
    EXPECT_EQ(scripts.written.size(), 1u);

    // Saved: the fresh one is bound without a question.
    ksShowScriptDebugger(nullptr, debugWindow, held, scripts.Debugger(u"other", u"machine 2"), u"Machine 2", u"Machines");
    EXPECT_NE(held.get(), first);
    EXPECT_EQ(debugWindow->Editor().Buffer().Text(), u"other");
    EXPECT_EQ(answers.Questions().size(), 1u);
    debugWindow.reset();
}

// "Debug Script" for another machine while the debugger holds text typed and not saved: the user
// is asked; Cancel and a refused save keep the debugger on the typed text, Yes saves it and shows
// the other script, No lets it go.
TEST(KsIdeWindowWin32, AnotherScriptTakesTheDebuggerOnlyOnceTheTypedTextIsSavedOrLetGo)
{
    CKsScriptedAnswers answers;
    const KsAnswersScope scope(answers);
    KsIdeToolScripts scripts;
    scripts.refuse = false;
    std::unique_ptr<TKsScriptDebugger> held;
    std::unique_ptr<TKsIdeWindow> debugWindow;
    ksShowScriptDebugger(nullptr, debugWindow, held, scripts.Debugger(u"begin end.", u"machine 1"), u"Machine 1", u"Machines");
    ASSERT_TRUE(debugWindow);
    const HWND window = debugWindow->Window();
    const HWND editor = GetDlgItem(window, kKsIdeIdEditor);
    const auto type = [editor] {
        for (const wchar_t c : std::wstring_view(L"{a} "))
            SendMessageW(editor, WM_CHAR, c, 1);
    };
    type();
    const TKsScriptDebugger* first = held.get();
    const std::u16string question = u"The script of \"Machine 1\" has changes typed here and not saved.\n\nSave them?";

    answers.ExpectMessageBox(kKsIdCancel);
    ksShowScriptDebugger(nullptr, debugWindow, held, scripts.Debugger(u"other", u"machine 2"), u"Machine 2", u"Machines");
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, question);
    EXPECT_EQ(answers.Questions()[0].caption, u"Machines");
    EXPECT_EQ(answers.Questions()[0].style, kKsMbYesNoCancel | kKsMbIconQuestion);
    EXPECT_EQ(held.get(), first);
    EXPECT_EQ(debugWindow->Editor().Buffer().Text(), u"{a} begin end.");
    EXPECT_TRUE(IsWindowVisible(window));

    scripts.refuse = true;
    answers.ExpectMessageBox(kKsIdYes);
    answers.ExpectMessageBox(kKsIdOk);
    ksShowScriptDebugger(nullptr, debugWindow, held, scripts.Debugger(u"other", u"machine 2"), u"Machine 2", u"Machines");
    ASSERT_EQ(answers.Questions().size(), 3u);
    EXPECT_EQ(answers.Questions()[2].text, u"The script of \"Machine 1\" in the debugger was not saved: the machine is locked");
    EXPECT_EQ(held.get(), first);
    EXPECT_EQ(debugWindow->Editor().Buffer().Text(), u"{a} begin end.");
    EXPECT_TRUE(scripts.written.empty());

    scripts.refuse = false;
    answers.ExpectMessageBox(kKsIdYes);
    ksShowScriptDebugger(nullptr, debugWindow, held, scripts.Debugger(u"other", u"machine 2"), u"Machine 2", u"Machines");
    EXPECT_EQ(answers.Questions().size(), 4u);
    ASSERT_EQ(scripts.written.size(), 1u);
    EXPECT_EQ(scripts.written[0], u"{a} begin end.");
    EXPECT_EQ(debugWindow->BoundCaption(), u"Machine 2");
    EXPECT_EQ(debugWindow->Editor().Buffer().Text(), u"other");
    EXPECT_EQ(SendMessageW(editor, EM_GETMODIFY, 0, 0), 0);

    type();
    answers.ExpectMessageBox(kKsIdNo);
    ksShowScriptDebugger(nullptr, debugWindow, held, scripts.Debugger(u"third", u"machine 3"), u"Machine 3", u"Machines");
    ASSERT_EQ(answers.Questions().size(), 5u);
    EXPECT_EQ(answers.Questions()[4].text, u"The script of \"Machine 2\" has changes typed here and not saved.\n\nSave them?");
    EXPECT_EQ(scripts.written.size(), 1u);
    EXPECT_EQ(debugWindow->BoundCaption(), u"Machine 3");
    EXPECT_EQ(debugWindow->Editor().Buffer().Text(), u"third");
    EXPECT_EQ(answers.PendingAnswers(), 0u);
    EXPECT_EQ(answers.UnexpectedCount(), 0u);
    debugWindow.reset();
}

}  // namespace
