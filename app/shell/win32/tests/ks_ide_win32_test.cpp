// The script IDE's window driven by messages: a project of a Pascal and a Basic unit opened and
// run (its output read back), a breakpoint set by a click in the gutter, a run that stops there
// with the current-line mark on that line, one step, a local read in the locals list, continue.
// A picture of the IDE paused at the breakpoint is kept in the artefacts folder.
#include "app/shell/win32/ks_ide_win32.h"

#include "app/shell/ks_answers.h"
#include "app/shell/ks_scripter_main.h"
#include "app/shell/ks_zip_dialogs.h"
#include "app/shell/tests/ks_test_folder.h"
#include "app/shell/win32/ks_picture.h"
#include "app/shell/win32/ks_win32.h"
#include "zv_test_paths.h"

#include <fstream>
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
                         u"Machine 1");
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

}  // namespace
