// The answer seam in the Windows build: the real answerer is the default, and a scripted one
// answers in its place without a window being shown.
#include "engine/base/yqanswer.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// Checks which answerer is in force and that scripted answers open no window. The tests count the
// thread's top-level windows through this callback before and after the questions, and an equal
// count shows that neither a message box nor a menu was left open. Returning TRUE keeps the
// enumeration going to the last window.
BOOL CALLBACK CountWindow(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int ThreadWindowCount()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST(AnswerSeamWin32, RealAnswererIsTheDefaultAndLetsDialogsShow)
{
    EXPECT_EQ(dynamic_cast<CYqScriptedAnswers*>(&yqAnswers()), nullptr);
    // Asking a dialog shows nothing: the dialog would show itself.
    EXPECT_EQ(yqDialogAnswer(u"dlgPrint", nullptr, 0), std::nullopt);
}

TEST(AnswerSeamWin32, ScriptedAnswerReplacesTheMessageBoxAndTheMenu)
{
    const HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    // Counted after the owner exists, so the owner is in both counts.
    const int windowsBefore = ThreadWindowCount();

    CYqScriptedAnswers answers;
    answers.SetUnexpectedHandler([](const YqQuestion&) { ADD_FAILURE() << "unexpected question"; });
    {
        // The scope ends before the answers object does, and the real answerer must then be back,
        // as the last check confirms.
        const YqAnswersScope scope(answers);
        answers.ExpectMessageBox(IDNO);
        answers.ExpectPopupMenu(3);
        EXPECT_EQ(yqMessageBox(reinterpret_cast<YqWindowRef>(owner), u"Save changes?", u"Zorvik",
                               MB_YESNOCANCEL | MB_ICONQUESTION),
                  IDNO);
        const YqMenuItem items[] = {{3, u"Delete", 0}};
        EXPECT_EQ(yqPopupMenu(reinterpret_cast<YqWindowRef>(owner), items, 10, 10), 3);
        EXPECT_EQ(ThreadWindowCount(), windowsBefore);
    }
    // The recorded questions outlive the scope; the size is asserted first because the next lines
    // index into them.
    ASSERT_EQ(answers.Questions().size(), 2u);
    EXPECT_EQ(answers.Questions()[0].owner, reinterpret_cast<YqWindowRef>(owner));
    EXPECT_EQ(answers.Questions()[0].style, static_cast<uint32_t>(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(dynamic_cast<CYqScriptedAnswers*>(&yqAnswers()), nullptr);
    DestroyWindow(owner);
}

} // namespace
