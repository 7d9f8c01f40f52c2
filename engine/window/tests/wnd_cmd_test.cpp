// The command base's own operations: the caption in its one shared buffer, hiding and restoring
// the cross cursor, the message box through the answer seam, clicking at a drawing point, and the
// one-shot command's start.
#include "wnd_window_test_support.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/window/wnd_cmd.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// A window that answers and records the built-in commands it is asked to run.
class CmdBuiltinWindow : public ZvWindow {
public:
    CmdBuiltinWindow() : ZvWindow(wndTestParent(), nullptr, 0, 0, 400, 300, 0) {}
    // Nothing is executed: the request goes into `asked` and the return value is whatever the test
    // put in `answer`. A test therefore sets `answer` before it starts a command and reads `asked`
    // afterwards.
    bool ExeBuiltinCmd(int32_t id, int32_t param) override
    {
        asked.emplace_back(id, param);
        return answer;
    }
    std::vector<std::pair<int32_t, int32_t>> asked;
    bool answer = false;
};

// One click as OnLButtonDown received it, kept by value so that a test can compare several clicks
// after all of them were made.
struct CmdClick {
    CGePoint point;
    WndPixel pixel;
    bool shift;
    bool ctrl;
};

// The inherited constructors let a test build the recorder directly on a window, without adding it
// to the window's commands.
class CmdClickRecorder : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;
    void OnLButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override
    {
        clicks.push_back({point, pixel, shift, ctrl});
    }
    std::vector<CmdClick> clicks;
};

// The engine's own texts in the language table for the test's length.
class CommandBaseFixture : public WindowFixture {
protected:
    // The table is filled here and cleared in the destructor, so texts that a test adds with
    // yqLangAdd do not reach the next test.
    CommandBaseFixture() { yqLangAddDefaults(); }
    ~CommandBaseFixture() override { yqLangClear(); }
};

} // namespace

TEST_F(CommandBaseFixture, TheCaptionIsTheKeysTextOrTheKeyItself)
{
    const auto window = MakeWindow();
    struct Case {
        int32_t id;
        std::u16string caption;
    };
    const std::vector<Case> cases = {
        {202, u"Line"},
        {320, u"Set block basepoint"},
        {104, u"Selection Options..."},
        {106, u"MI_MOVEKB"}, // a key without a text of its own
        {421, u""},          // no key at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const CBaseCmd* command = window->FindCommand(c.id);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(std::u16string(command->GetCaption()), c.caption);
    }
    // A translation replaces the text.
    yqLangClear();
    // The window and its command were there before the table changed, so the new text can show
    // only if GetCaption looks the key up again instead of keeping the first result.
    yqLangAdd(u"CMD_LINE", u"Linie");
    EXPECT_EQ(std::u16string(window->FindCommand(202)->GetCaption()), u"Linie");
}

TEST_F(CommandBaseFixture, EveryCommandWritesItsCaptionIntoTheOneSharedBuffer)
{
    const auto window = MakeWindow();
    const char16_t* line = window->FindCommand(202)->GetCaption();
    const char16_t* circle = window->FindCommand(209)->GetCaption();
    // Both calls return the same address, so the second overwrites what the first produced, and
    // `line` now reads Circle. Code that needs a caption beyond the next GetCaption, of whichever
    // command, has to copy it first.
    EXPECT_EQ(line, circle);
    EXPECT_EQ(std::u16string(line), u"Circle");

    // A caption longer than any fixed buffer comes whole.
    const std::u16string longText(3000, u'w');
    yqLangAdd(u"CMD_TEST_LONG", longText);
    const CBaseCmd command(30001, window.get(), u"CUSTOM", u"CMD_TEST_LONG");
    EXPECT_EQ(std::u16string(command.GetCaption()), longText);
}

TEST_F(CommandBaseFixture, HidingTheCrossCursorKeepsTheWindowsSwitchUntilItIsRestored)
{
    const auto window = MakeWindow();
    enum Op { Hide, Restore, HostOn, HostOff };
    struct Case {
        const char* what;
        bool crossAtStart;
        std::vector<Op> ops;
        std::vector<bool> crossAfter;
    };
    // The second and fifth cases pin down what is saved. With the switch on, Hide, Hide, Restore
    // must end on; a second hide that saved again would store off, and Restore would leave the
    // cross off. With the switch off at the start, Hide saves off, the host turns it on, and
    // Restore still puts off back.
    const std::vector<Case> cases = {
        {"hide and restore", true, {Hide, Restore}, {false, true}},
        {"a second hide does nothing", true, {Hide, Hide, Restore}, {false, false, true}},
        {"restore without hide does nothing", false, {Restore}, {false}},
        {"a second restore does nothing", true, {Hide, Restore, HostOff, Restore}, {false, true, false, false}},
        {"the switch saved at hide comes back", false, {Hide, HostOn, Restore}, {false, true, false}},
        {"hide again after restore", true, {Hide, Restore, Hide}, {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new command for each case starts with crossHidden false. The window is shared by the
        // cases, so its switch is set again on the next line.
        CBaseCmd command(30001, window.get(), u"CUSTOM", u"");
        window->SetCursorCross(c.crossAtStart);
        ASSERT_EQ(c.ops.size(), c.crossAfter.size());
        for (size_t i = 0; i < c.ops.size(); ++i) {
            switch (c.ops[i]) {
            case Hide:
                command.HideCrossCursor();
                EXPECT_TRUE(command.crossHidden);
                break;
            case Restore:
                command.RestoreCrossCursor();
                EXPECT_FALSE(command.crossHidden);
                break;
            case HostOn:
                window->SetCursorCross(true);
                break;
            case HostOff:
                window->SetCursorCross(false);
                break;
            }
            // Compared after each step and not just at the end, because a later step could cover a
            // wrong value in the middle.
            EXPECT_EQ(window->CursorCross(), c.crossAfter[i]) << "after step " << i;
        }
    }
}

TEST_F(CommandBaseFixture, AMessageIsAskedThroughTheAnswerSeamWithTheCommandsCaption)
{
    const auto window = MakeWindow();
    CYqScriptedAnswers answers;
    YqAnswersScope scope(answers);
    // The answer must be queued before ShowMessage asks; it comes back as the return value.
    answers.ExpectMessageBox(kIdNo);
    CBaseCmd* const line = window->FindCommand(202);
    EXPECT_EQ(line->ShowMessage(u"CMD_BYTAB", kMbYesNo | kMbIconQuestion), kIdNo);
    ASSERT_EQ(answers.Questions().size(), 1u);
    const YqQuestion& question = answers.Questions()[0];
    EXPECT_EQ(question.kind, YqAskKind::Message);
    // ShowMessage takes a key and looks up its text, while the caption is the command's own.
    EXPECT_EQ(question.text, u"Enter Command");
    EXPECT_EQ(question.caption, u"Line");
    EXPECT_EQ(question.style, kMbYesNo | kMbIconQuestion);
    EXPECT_EQ(question.owner, reinterpret_cast<YqWindowRef>(window->view));

    // A key without a text shows the key; unanswered, the default button.
    EXPECT_EQ(line->ShowMessage(u"NO_SUCH_KEY", kMbOkCancel), kIdOk);
    // A question without a scripted answer is recorded as well, so the count goes from 1 to 2.
    ASSERT_EQ(answers.Questions().size(), 2u);
    EXPECT_EQ(answers.Questions()[1].text, u"NO_SUCH_KEY");
}

TEST_F(CommandBaseFixture, ClickAtPassesThePointAndItsPixelWithoutShiftOrCtrl)
{
    const auto window = MakeWindow();
    window->ZoomRect(CGeRect{-10.0, -5.0, 30.0, 25.0}, true);
    CmdClickRecorder command(30001, window.get(), u"CUSTOM", u"");
    const std::vector<CGePoint> points = {{0.0, 0.0}, {12.5, -3.25}, {-10.0, 25.0}, {1e6, -1e6}};
    for (const CGePoint& point : points)
        command.ClickAt(point);
    ASSERT_EQ(command.clicks.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        const CmdClick& click = command.clicks[i];
        // Exact equality is right here: ClickAt hands on the point it was given. A point worked
        // out back from the pixel would differ by rounding.
        EXPECT_EQ(click.point.x, points[i].x);
        EXPECT_EQ(click.point.y, points[i].y);
        const WndPixel expected = window->DrwToPixel(points[i]);
        EXPECT_EQ(click.pixel.x, expected.x);
        EXPECT_EQ(click.pixel.y, expected.y);
        EXPECT_FALSE(click.shift);
        EXPECT_FALSE(click.ctrl);
    }
}

TEST_F(CommandBaseFixture, AOneShotStartRunsTheWindowsBuiltInCommandAndAnswersItsResult)
{
    CmdBuiltinWindow window;
    struct Case {
        int32_t id;
        int32_t param;
        bool answer;
    };
    const std::vector<Case> cases = {{101, 0, false}, {105, 7, true}, {204, -1, false}, {32204, 3, true},
                                     {348, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // One window serves all the cases, so the requests of the case before have to go, or the
        // comparison with a single entry below would fail.
        window.asked.clear();
        window.answer = c.answer;
        CBaseCmd* const command = window.FindCommand(c.id);
        ASSERT_NE(command, nullptr);
        // The answer is the command's result; a one-shot never asks for the run loop, which would
        // otherwise wait for input after an action that succeeded.
        EXPECT_FALSE(command->Start(c.param));
        EXPECT_EQ(command->result, c.answer);
        // Comparing the whole list proves that there was one request and no more, with its
        // parameter unchanged, -1 included.
        EXPECT_EQ(window.asked, (std::vector<std::pair<int32_t, int32_t>>{{c.id, c.param}}));
    }
    // An interactive command whose class is not linked in ends at once and runs nothing built in.
    window.asked.clear();
    // Even with a window ready to answer true, Start must return false and leave the list empty.
    window.answer = true;
    EXPECT_FALSE(window.FindCommand(202)->Start(0));
    EXPECT_TRUE(window.asked.empty());
}

TEST_F(CommandBaseFixture, ANewCommandStartsIdleWithItsFlags)
{
    const auto window = MakeWindow();
    // Nothing starts this command, so the checks below see the values that construction alone
    // gives.
    const CBaseCmd command(30001, window.get(), u"CUSTOM", u"KEY");
    EXPECT_EQ(command.cmdId, 30001);
    EXPECT_EQ(command.step, 0);
    EXPECT_FALSE(command.selectionBased);
    EXPECT_TRUE(command.recentList);
    EXPECT_TRUE(command.osnapAllowed);
    EXPECT_FALSE(command.stop);
    EXPECT_FALSE(command.result);
    EXPECT_FALSE(command.crossHidden);
    EXPECT_EQ(command.family, kWndCmdFamily);
}
