// The answer seam: default answers, the scripted answerer and installing one for a test.
#include "engine/base/yqanswer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A scripted answerer installed for one test, which fails the test on any question it was not
// told about.
class Answers : public ::testing::Test {
protected:
    // The members are built before this body runs, so the answerer is already installed when it
    // gets its handler.
    Answers()
    {
        // The text is narrowed unit by unit, which is readable for ASCII only; that is enough for
        // a failure message.
        answers.SetUnexpectedHandler([](const YqQuestion& q) {
            ADD_FAILURE() << "unexpected question: " << std::string(q.text.begin(), q.text.end());
        });
    }
    // Must stay above the scope: it is then built before it is installed, and destroyed only after
    // the scope has put the previous answerer back.
    CYqScriptedAnswers answers;
    YqAnswersScope scope{answers};
};

TEST(AnswerSeam, DefaultAnswerIsTheDefaultButtonOfTheStyle)
{
    struct Case {
        uint32_t style;
        int32_t answer;
    };
    // The default button counts only if the style has that many buttons. OK alone with button 2
    // gives OK, and Yes/No/Cancel with button 4 falls back to Yes. Icon and modal bits change
    // nothing, and the unknown button style 0x7 gives OK.
    const Case cases[] = {
        {kMbOk, kIdOk},
        {kMbOk | kMbDefButton2, kIdOk},
        {kMbOkCancel, kIdOk},
        {kMbOkCancel | kMbDefButton2 | kMbIconWarning, kIdCancel},
        {kMbAbortRetryIgnore | kMbDefButton2, kIdRetry},
        {kMbAbortRetryIgnore | kMbDefButton3, kIdIgnore},
        {kMbYesNoCancel | kMbIconQuestion, kIdYes},
        {kMbYesNoCancel | kMbDefButton3, kIdCancel},
        {kMbYesNoCancel | kMbDefButton4, kIdYes},
        {kMbYesNo | kMbDefButton2 | kMbTaskModal, kIdNo},
        {kMbRetryCancel, kIdRetry},
        {kMbCancelTryContinue | kMbDefButton3, kIdContinue},
        {0x7 | kMbDefButton2, kIdOk},
    };
    for (const Case& c : cases)
        EXPECT_EQ(yqDefaultMessageAnswer(c.style), c.answer) << std::hex << c.style;
}

TEST_F(Answers, ScriptedAnswersComeInOrderAndQuestionsAreRecorded)
{
    // The answers are queued in the order in which the questions below are asked; each question
    // takes one.
    answers.ExpectMessageBox(kIdNo);
    answers.ExpectPopupMenu(42);
    answers.ExpectMessageBox(kIdCancel);

    EXPECT_EQ(yqMessageBox(7, u"Save changes?", u"Zorvik", kMbYesNoCancel), kIdNo);
    // The scripted 42 is the command of the last item, not its position.
    const YqMenuItem items[] = {{41, u"Copy", 0}, {0, u"", kMfSeparator}, {42, u"Delete", kMfChecked}};
    EXPECT_EQ(yqPopupMenu(7, items, 100, 200), 42);
    EXPECT_EQ(yqMessageBox(0, u"Really?", u"", kMbOkCancel), kIdCancel);

    EXPECT_EQ(answers.PendingAnswers(), 0u);
    EXPECT_EQ(answers.UnexpectedCount(), 0u);
    const std::vector<YqQuestion>& q = answers.Questions();
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].kind, YqAskKind::Message);
    EXPECT_EQ(q[0].owner, 7u);
    EXPECT_EQ(q[0].text, u"Save changes?");
    EXPECT_EQ(q[0].caption, u"Zorvik");
    EXPECT_EQ(q[0].style, kMbYesNoCancel);
    EXPECT_EQ(q[1].kind, YqAskKind::Menu);
    ASSERT_EQ(q[1].items.size(), 3u);
    EXPECT_EQ(q[1].items[2].text, u"Delete");
    EXPECT_EQ(q[1].items[2].flags, kMfChecked);
    EXPECT_EQ(q[1].x, 100);
    EXPECT_EQ(q[1].y, 200);
    EXPECT_EQ(q[2].text, u"Really?");
}

TEST_F(Answers, ScriptedDialogFillsItsDataAndEndsWithTheResult)
{
    struct PageData {
        int code = 5;
        bool landscape = false;
    } data;
    // The function gets the very pointer that is passed to yqDialogAnswer, as void*, so its cast
    // must name the type of that data.
    answers.ExpectDialog(1, [](void* p) {
        auto* page = static_cast<PageData*>(p);
        page->code = 38;
        page->landscape = true;
    });
    // Without a function the dialog only ends with its result and leaves the data alone.
    answers.ExpectDialog(0);

    EXPECT_EQ(yqDialogAnswer(u"dlgPageProps", &data, 0), std::optional<intptr_t>(1));
    EXPECT_EQ(data.code, 38);
    EXPECT_TRUE(data.landscape);
    EXPECT_EQ(yqDialogAnswer(u"dlgPrint", &data, 0), std::optional<intptr_t>(0));
    ASSERT_EQ(answers.Questions().size(), 2u);
    EXPECT_EQ(answers.Questions()[0].kind, YqAskKind::Dialog);
    // A dialog has no question text of its own, so its name is recorded as the text.
    EXPECT_EQ(answers.Questions()[1].text, u"dlgPrint");
}

TEST(AnswerSeam, UnexpectedQuestionsAreReportedAndGetTheDefault)
{
    // Not the fixture's answerer, whose handler would fail the test at the first unexpected
    // question.
    CYqScriptedAnswers answers;
    const YqAnswersScope scope(answers);
    std::vector<std::u16string> reported;
    answers.SetUnexpectedHandler([&](const YqQuestion& q) { reported.push_back(q.text); });

    EXPECT_EQ(yqMessageBox(0, u"first", u"", kMbYesNo | kMbDefButton2), kIdNo);
    // A menu answer does not answer a message box, and stays for the menu.
    answers.ExpectPopupMenu(9);
    EXPECT_EQ(yqMessageBox(0, u"second", u"", kMbOkCancel), kIdOk);
    // With no dialog answer queued, the last argument comes back as the result, here -1.
    EXPECT_EQ(yqDialogAnswer(u"dlgLayouts", nullptr, -1), std::optional<intptr_t>(-1));
    // Takes the 9 that was queued before the message box and the dialog; both passed it over.
    EXPECT_EQ(yqPopupMenu(0, {}, 0, 0), 9);
    // The queue is empty now, so the menu gives 0, as if nothing had been chosen, and counts as
    // unexpected.
    EXPECT_EQ(yqPopupMenu(0, {}, 0, 0), 0);

    // The empty text is that of the second menu. The first menu was answered as scripted, so it is
    // missing here but is among the five recorded questions.
    EXPECT_EQ(reported, (std::vector<std::u16string>{u"first", u"second", u"dlgLayouts", u""}));
    EXPECT_EQ(answers.UnexpectedCount(), 4u);
    EXPECT_EQ(answers.Questions().size(), 5u);
    answers.Clear();
    EXPECT_TRUE(answers.Questions().empty());
    EXPECT_EQ(answers.UnexpectedCount(), 0u);
}

TEST(AnswerSeam, ScopesNestAndPutThePreviousAnswererBack)
{
    // Kept to compare at the end: the address shows that the very same answerer is back, not one
    // that merely acts like it.
    IYqAnswers* const platform = &yqAnswers();
    CYqScriptedAnswers outer;
    {
        const YqAnswersScope outerScope(outer);
        EXPECT_EQ(&yqAnswers(), &outer);
        CYqScriptedAnswers inner;
        {
            const YqAnswersScope innerScope(inner);
            inner.ExpectMessageBox(kIdRetry);
            EXPECT_EQ(yqMessageBox(0, u"inner", u"", kMbRetryCancel), kIdRetry);
        }
        EXPECT_EQ(&yqAnswers(), &outer);
        // A question goes to the innermost answerer only; the outer one does not even record it.
        EXPECT_TRUE(outer.Questions().empty());
    }
    EXPECT_EQ(&yqAnswers(), platform);
}

#ifndef _WIN32
TEST(AnswerSeam, WithoutWindowsTheDefaultButtonIsPressedAndTheQuestionRecorded)
{
    // Here the platform's own answerer is a scripted one with nothing queued, which is why
    // questions get their defaults. The cast gives null if it is of another class.
    auto* platform = dynamic_cast<CYqScriptedAnswers*>(&yqAnswers());
    ASSERT_NE(platform, nullptr);
    // This answerer outlives the test, so questions of earlier tests are cleared first, and those
    // of this test at the end.
    platform->Clear();
    EXPECT_EQ(yqMessageBox(0, u"Overwrite?", u"", kMbYesNo | kMbDefButton2), kIdNo);
    EXPECT_EQ(yqDialogAnswer(u"dlgPrint", nullptr, 0), std::optional<intptr_t>(0));
    ASSERT_EQ(platform->Questions().size(), 2u);
    EXPECT_EQ(platform->Questions()[0].text, u"Overwrite?");
    platform->Clear();
}
#endif

} // namespace
