// The typed-value and magnifier dialogs through the answer seam, and the window reaching them
// through its hooks once the engine start installed them.
#include "engine/base/yqanswer.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_msg_input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using DialogFixture = WindowFixture;

struct TypedValueCase {
    const char* name;
    bool answered;
    intptr_t result;
    std::u16string typed; // what the user leaves in the box
    int32_t expectedReturn;
    std::u16string expectedText;
};

TEST_F(DialogFixture, TypedValueReturnsWhatWasConfirmedAndKeepsTheTextWhenCancelled)
{
    const std::u16string shown = u"10,20";
    const std::u16string longText(300, u'7');
    const TypedValueCase cases[] = {
        {"confirmed with an edit", true, 1, u"@5<45", 1, u"@5<45"},
        {"confirmed as shown", true, 1, shown, 1, shown},
        {"confirmed empty", true, 1, u"", 1, u""},
        {"longer than the box holds", true, 1, longText, 1, std::u16string(kWndTypedValueMax, u'7')},
        {"cancelled after an edit", true, 0, u"99", 0, shown},
        {"nobody answers", false, 0, u"", 0, shown},
    };
    auto window = MakeWindow();
    for (const TypedValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        CYqScriptedAnswers answers;
        YqAnswersScope scope(answers);
        DlgTypedValueData seen;
        if (c.answered)
            answers.ExpectDialog(c.result, [&](void* data) {
                auto* d = static_cast<DlgTypedValueData*>(data);
                seen = *d;
                d->text = c.typed;
            });
        std::u16string text = shown;
        EXPECT_EQ(dlgTypedValue(*window, 35, 47, u"Radius", text), c.expectedReturn);
        EXPECT_EQ(text, c.expectedText);
        ASSERT_EQ(answers.Questions().size(), 1u);
        EXPECT_EQ(answers.Questions()[0].text, kDlgTypedValueName);
        if (c.answered) {
            EXPECT_EQ(seen.x, 35);
            EXPECT_EQ(seen.y, 47);
            EXPECT_EQ(seen.title, u"Radius");
            EXPECT_EQ(seen.text, shown);
        }
    }
}

TEST_F(DialogFixture, MagnifierDialogShowsTheWindowsValuesAndAppliesOnlyWhenConfirmed)
{
    auto window = MakeWindow();
    window->magnifier.zoomIndex = 3;
    window->magnifier.width = 240;
    for (const intptr_t result : {intptr_t{0}, intptr_t{1}}) {
        SCOPED_TRACE(result);
        window->magnifier.shown = false;
        CYqScriptedAnswers answers;
        YqAnswersScope scope(answers);
        DlgMagnifierData seen;
        answers.ExpectDialog(result, [&](void* data) {
            auto* d = static_cast<DlgMagnifierData*>(data);
            seen = *d;
            d->shown = true;
        });
        EXPECT_EQ(dlgMagnifier(*window), result != 0);
        EXPECT_EQ(seen.zoomIndex, 3);
        EXPECT_EQ(seen.width, 240);
        EXPECT_FALSE(seen.shown);
        EXPECT_EQ(window->magnifier.shown, result != 0);
    }
}

class TextCommand : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;
    void OnText(std::u16string_view text) override { received.emplace_back(text); }
    std::vector<std::u16string> received;
};

TEST_F(DialogFixture, TabPassesTheConfirmedValueToTheRunningCommandThroughTheInstalledHook)
{
    dlgInstallWindowHooks();
    auto window = MakeWindow();
    TextCommand command(20001, window.get(), u"TEST", u"TEST_KEY");
    window->currentCmd = &command;
    window->mousePos = {100, 80};
    window->cursorText = {u' ', u'D', u'i', u's', u't', u' '};

    CYqScriptedAnswers answers;
    YqAnswersScope scope(answers);
    DlgTypedValueData seen;
    answers.ExpectDialog(1, [&](void* data) {
        auto* d = static_cast<DlgTypedValueData*>(data);
        seen = *d;
        d->text = u"12.5";
    });
    answers.ExpectDialog(0);
    window->WmKeyDown(kWndVkTab, 0);
    window->WmKeyDown(kWndVkTab, 0);
    window->currentCmd = nullptr;

    ASSERT_EQ(command.received.size(), 1u);
    EXPECT_EQ(command.received[0], u"12.5");
    EXPECT_EQ(seen.x, 110);
    EXPECT_EQ(seen.y, 90);
    EXPECT_EQ(seen.title, u" Dist ");
    EXPECT_EQ(answers.PendingAnswers(), 0u);
}

} // namespace
