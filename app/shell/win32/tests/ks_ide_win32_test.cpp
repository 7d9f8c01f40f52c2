// The script IDE's window driven by messages: a project of a Pascal and a Basic unit opened and
// run (its output read back), a breakpoint set by a click in the gutter, a run that stops there
// with the current-line mark on that line, one step, a local read in the locals list, continue.
// A picture of the IDE paused at the breakpoint is kept in the artefacts folder.
#include "app/shell/win32/ks_ide_win32.h"

#include "app/shell/ks_scripter_main.h"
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

}  // namespace
