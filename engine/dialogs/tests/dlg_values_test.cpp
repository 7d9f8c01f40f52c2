// The Input, typed-value and magnifier dialogs through the answer seam, and the window and its
// commands reaching them through its hooks once the engine start installed them.
#include "engine/base/yqanswer.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_msg_input.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using DialogFixture = WindowFixture;

// One outcome of the dialog. The result is the code it is closed with, and the expected return is
// what the caller gets. With answered false no answer is queued, which must end like Cancel.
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
    // Has to be longer than kWndTypedValueMax, or the row about the box's length would cut
    // nothing.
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
        // New answers for each row keep the count of questions at one and leave the queue truly
        // empty for the row that nobody answers.
        CYqScriptedAnswers answers;
        YqAnswersScope scope(answers);
        DlgTypedValueData seen;
        if (c.answered)
            answers.ExpectDialog(c.result, [&](void* data) {
                auto* d = static_cast<DlgTypedValueData*>(data);
                // Copied before the text is overwritten, so the checks below see what the dialog
                // was given and not what was typed.
                seen = *d;
                d->text = c.typed;
            });
        std::u16string text = shown;
        EXPECT_EQ(dlgTypedValue(*window, 35, 47, u"Radius", text), c.expectedReturn);
        EXPECT_EQ(text, c.expectedText);
        // The question is recorded even when no answer is waiting for it.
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

// The same outcomes for the Input dialog, whose function returns a bool and takes the longest
// length from its caller.
struct InputValueCase {
    const char* name;
    bool answered;
    intptr_t result;
    std::u16string typed;
    bool expectedReturn;
    std::u16string expectedText;
};

TEST_F(DialogFixture, InputValueReturnsWhatWasConfirmedCutToItsLengthAndKeepsTheTextWhenCancelled)
{
    const std::u16string shown = u"2.5";
    const InputValueCase cases[] = {
        {"confirmed with an edit", true, 1, u"12.75", true, u"12.75"},
        {"confirmed as shown", true, 1, shown, true, shown},
        {"confirmed empty", true, 1, u"", true, u""},
        {"longer than it keeps", true, 1, u"1234567890", true, u"12345678"},
        {"cancelled after an edit", true, 0, u"99", false, shown},
        {"nobody answers", false, 0, u"", false, shown},
    };
    auto window = MakeWindow();
    for (const InputValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        CYqScriptedAnswers answers;
        YqAnswersScope scope(answers);
        DlgInputValueData seen;
        if (c.answered)
            answers.ExpectDialog(c.result, [&](void* data) {
                auto* d = static_cast<DlgInputValueData*>(data);
                seen = *d;
                d->text = c.typed;
            });
        std::u16string text = shown;
        // The length of 8 counts the text alone, with nothing set aside for an end mark:
        // 1234567890 comes back as 12345678. The position, with its -1, must reach the dialog
        // unchanged.
        EXPECT_EQ(dlgInputValue(*window, 35, -1, u"Fillet", u"Input radius", text, 8), c.expectedReturn);
        EXPECT_EQ(text, c.expectedText);
        ASSERT_EQ(answers.Questions().size(), 1u);
        EXPECT_EQ(answers.Questions()[0].text, kDlgInputValueName);
        if (c.answered) {
            EXPECT_EQ(seen.x, 35);
            EXPECT_EQ(seen.y, -1);
            EXPECT_EQ(seen.title, u"Fillet");
            EXPECT_EQ(seen.prompt, u"Input radius");
            EXPECT_EQ(seen.text, shown);
            EXPECT_EQ(seen.maxLength, 8u);
        }
    }
}

TEST_F(DialogFixture, ACommandAsksItsValueAtTheCursorThroughTheInstalledHookAndReadsItBack)
{
    dlgInstallWindowHooks();
    auto window = MakeWindow();
    CBaseCmd command(20001, window.get(), u"TEST", u"TEST_KEY");
    CBaseWndTestAccess::StoreMousePos(*window, {120, 70});
    CYqScriptedAnswers answers;
    YqAnswersScope scope(answers);
    DlgInputValueData seen;
    // Both answers are queued up front and used in order: this one for the first question and the
    // plain 0 for the second.
    answers.ExpectDialog(1, [&](void* data) {
        auto* d = static_cast<DlgInputValueData*>(data);
        seen = *d;
        // The spaces stay in the text handed back and are ignored only when ReadValue turns it
        // into 7.25.
        d->text = u" 7.25 ";
    });
    answers.ExpectDialog(0);
    std::u16string text = CBaseCmd::FormatValue(2.5);
    EXPECT_TRUE(command.AskValue(u"Fillet", u"Input radius", text, true));
    EXPECT_EQ(seen.x, 120);
    EXPECT_EQ(seen.y, 70);
    EXPECT_EQ(seen.text, u"2.5");
    EXPECT_EQ(seen.maxLength, kWndInputValueMax);
    EXPECT_EQ(CBaseCmd::ReadValue(text), 7.25);
    // Cancelled, centred: the text stays.
    EXPECT_FALSE(command.AskValue(u"Split", u"Input a number of parts :", text, false));
    EXPECT_EQ(answers.Questions()[1].text, kDlgInputValueName);
    EXPECT_EQ(text, u" 7.25 ");
    EXPECT_EQ(answers.PendingAnswers(), 0u);
}

TEST(DialogValueText, ValuesShowWithFiveDecimalsAtMostAndOneAtLeastAndReadBackOrAsZero)
{
    const std::pair<double, std::u16string> shown[] = {
        {2.5, u"2.5"}, {2.0, u"2.0"}, {0.0, u"0.0"}, {1.234567, u"1.23457"}, {-0.125, u"-0.125"}, {1e6, u"1000000.0"}};
    // Rounding to five decimals turns 1.234567 into 1.23457. Zeros at the end are dropped down to
    // one, so 2 shows as 2.0, and a million is written out without an exponent.
    for (const auto& [value, text] : shown)
        EXPECT_EQ(CBaseCmd::FormatValue(value), text);
    // The whole text has to be a number apart from spaces around it: 2,5 reads as 0 and not as 2.
    // A caller therefore cannot tell unreadable text from a typed 0.
    const std::pair<std::u16string, double> read[] = {
        {u"3.5", 3.5}, {u" -2 ", -2.0}, {u"1e2", 100.0}, {u"abc", 0.0}, {u"", 0.0}, {u"2,5", 0.0}};
    for (const auto& [text, value] : read)
        EXPECT_EQ(CBaseCmd::ReadValue(text), value);
}

TEST_F(DialogFixture, MagnifierDialogShowsTheWindowsValuesAndAppliesOnlyWhenConfirmed)
{
    auto window = MakeWindow();
    window->magnifier.zoomIndex = 3;
    window->magnifier.width = 240;
    // Cancel runs first and OK second on the same window, so the shown flag is set back to false
    // at the start of each pass.
    for (const intptr_t result : {intptr_t{0}, intptr_t{1}}) {
        SCOPED_TRACE(result);
        window->magnifier.shown = false;
        CYqScriptedAnswers answers;
        YqAnswersScope scope(answers);
        DlgMagnifierData seen;
        answers.ExpectDialog(result, [&](void* data) {
            auto* d = static_cast<DlgMagnifierData*>(data);
            seen = *d;
            // Set in both passes. The window must take it over only on OK, so the dialog has to
            // work on a copy of the window's values.
            d->shown = true;
        });
        EXPECT_EQ(dlgMagnifier(*window), result != 0);
        EXPECT_EQ(seen.zoomIndex, 3);
        EXPECT_EQ(seen.width, 240);
        EXPECT_FALSE(seen.shown);
        EXPECT_EQ(window->magnifier.shown, result != 0);
    }
}

// A command that only collects the text it is sent, so the test can count what arrived.
class TextCommand : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;
    // Stores a copy, because the view may not stay valid after the call.
    void OnText(std::u16string_view text) override { received.emplace_back(text); }
    std::vector<std::u16string> received;
};

TEST_F(DialogFixture, TabPassesTheConfirmedValueToTheRunningCommandThroughTheInstalledHook)
{
    dlgInstallWindowHooks();
    auto window = MakeWindow();
    TextCommand command(20001, window.get(), u"TEST", u"TEST_KEY");
    // The window holds a plain pointer to this local command. It is taken back after the key
    // presses, since the command is declared after the window and is destroyed before it.
    CBaseWndTestAccess::StoreCurrentCmd(*window, &command);
    CBaseWndTestAccess::StoreMousePos(*window, {100, 80});
    window->SetCursorText(u"Dist");

    CYqScriptedAnswers answers;
    YqAnswersScope scope(answers);
    DlgTypedValueData seen;
    answers.ExpectDialog(1, [&](void* data) {
        auto* d = static_cast<DlgTypedValueData*>(data);
        seen = *d;
        d->text = u"12.5";
    });
    // Answers the second Tab with Cancel. Two key presses and a single received text show that a
    // cancelled value is not passed on.
    answers.ExpectDialog(0);
    window->WmKeyDown(kWndVkTab, 0);
    window->WmKeyDown(kWndVkTab, 0);
    CBaseWndTestAccess::StoreCurrentCmd(*window, nullptr);

    ASSERT_EQ(command.received.size(), 1u);
    EXPECT_EQ(command.received[0], u"12.5");
    // The box opens 10 to the right of the stored mouse position and 10 further in y: 100 becomes
    // 110 and 80 becomes 90. The title is the cursor text with a space on each side.
    EXPECT_EQ(seen.x, 110);
    EXPECT_EQ(seen.y, 90);
    EXPECT_EQ(seen.title, u" Dist ");
    EXPECT_EQ(answers.PendingAnswers(), 0u);
}

} // namespace
