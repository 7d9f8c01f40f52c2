// Host-defined commands through the interface: the custom-command event's modes in order with
// their fields, the host's results for start and snap, the commands' properties, duplicates, and
// the end of a command with its window.
#include "engine/api/tests/api_window_test_support.h"

#include "engine/database/db_event.h"
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_ccmd.h"
#include "engine/window/wnd_msg_input.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// One event's fields, copied out while its record is being delivered, so that the tests can check
// them after the command has ended. The meaning of a slot depends on the mode: ints[0] is the
// command's identifier in the modes checked here, while ints[1] is the run's parameter for a
// start, the x pixel for a mouse move, and the mark of a click for a snap.
struct CCmdSeen {
    int32_t mode = 0;
    ZVHANDLE window = 0;
    ZVHANDLE command = 0;
    ZVHANDLE dc = 0;
    std::array<int32_t, 6> ints{};
    std::array<double, 3> reals{};
};

// What the host's procedure saw and how it answers, by mode.
struct CCmdHost {
    // In order of arrival, creation and destruction included. Tests clear it where they want the
    // events of one action only.
    std::vector<CCmdSeen> seen;
    // The test's answer to an event; left empty, the host gives no answer. The lambdas stored here
    // capture locals of the test body by reference, so no event may reach them once the body has
    // returned.
    std::function<void(ZVHANDLE record, const CCmdSeen&)> onEvent;
};

// The event procedure is a plain function without a context argument, so what it shares with the
// tests has to live in a static. It therefore outlasts each test, and the fixture resets it at
// both ends.
CCmdHost& host()
{
    static CCmdHost state;
    return state;
}

// Copies the fields first and lets the test answer afterwards, so `seen` holds what the engine
// sent and not what the host wrote back into the record. The answer gets the local copy instead of
// the stored element, because an answer that causes further events makes the vector grow and would
// leave a reference into it dangling.
void ZVCALL OnCCmd(ZVHANDLE record)
{
    CCmdSeen s;
    s.mode = zvPropGetInt(record, CAD_PROP_EVENT_MODE);
    s.window = zvPropGetHandle(record, CAD_PROP_EVENT_WND);
    s.command = zvPropGetHandle(record, CAD_PROP_EVENT_HCMD);
    s.dc = zvPropGetHandle(record, CAD_PROP_EVENT_HDC);
    // The property codes are used as consecutive numbers, so ints[k] holds integer field k + 1 and
    // reals[k] holds float field k + 1.
    for (int32_t i = 0; i < 6; ++i)
        s.ints[static_cast<size_t>(i)] = zvPropGetInt(record, CAD_PROP_EVENT_INT1 + i);
    for (int32_t i = 0; i < 3; ++i)
        s.reals[static_cast<size_t>(i)] = zvPropGetFloat(record, CAD_PROP_EVENT_FLOAT1 + i);
    host().seen.push_back(s);
    // Calling an empty std::function throws, so a test without an answer has to be skipped here.
    if (host().onEvent)
        host().onEvent(record, s);
}

std::vector<int32_t> Modes()
{
    std::vector<int32_t> modes;
    for (const CCmdSeen& s : host().seen)
        modes.push_back(s.mode);
    return modes;
}

// Null when the mode never came. The pointer goes into the `seen` vector and holds only until the
// next event is recorded, so it is taken after the run has ended.
const CCmdSeen* FirstOf(int32_t mode)
{
    const auto& seen = host().seen;
    const auto found = std::find_if(seen.begin(), seen.end(), [&](const CCmdSeen& s) { return s.mode == mode; });
    return found == seen.end() ? nullptr : &*found;
}

// Reinterprets the text without copying it, so the result lives no longer than the argument. It
// relies on ZVCHAR being a 16-bit unit like char16_t.
const ZVCHAR* HostText(const char16_t* text)
{
    return reinterpret_cast<const ZVCHAR*>(text);
}

// Puts the recording procedure in place around each test. A test queues its input as steps on the
// scripted pump, starts the command, which takes the steps in its own loop, and then compares what
// was recorded.
class ApiHostCmd : public ApiWindowFixture {
protected:
    ApiHostCmd()
    {
        // The reset comes before the procedure is registered, so that nothing left from an earlier
        // test is counted or called.
        host() = CCmdHost{};
        zvEventSetProc(CAD_EVENT_CCMD, OnCCmd, 0, 0);
        CBaseWndTestAccess::StoreFocus(Window(), true);
    }
    ~ApiHostCmd() override
    {
        // The procedure goes first. This destructor runs before the base fixture's, and the test's
        // locals are already gone, so an event during the remaining teardown must find no
        // procedure to call.
        zvEventSetProc(CAD_EVENT_CCMD, nullptr, 0, 0);
        // The switch takes no window. Left off by a test, it would silence the events of the tests
        // that follow.
        zvEventsEnable(1);
        host() = CCmdHost{};
    }
    // The cast is unchecked and relies on the base fixture having installed the scripted pump; the
    // same holds for the platform below.
    WndScriptPump& Pump() const { return static_cast<WndScriptPump&>(*wndState().pump); }
    WndStandInPlatform& Platform() const { return static_cast<WndStandInPlatform&>(*wndState().platform); }
};

// Creation refuses CAD_CMD_CUSTOM itself and low numbers such as 12, and gives back the window's
// own command for a number like 32204. This one and the next few are free for the tests.
constexpr int32_t kHostId = 30100;

} // namespace

TEST_F(ApiHostCmd, TheModesComeInOrderWithTheirFieldsAndTheHostKeepsTheLoopUntilEsc)
{
    const ZVHANDLE command = zvCreateCommand(window, kHostId, HostText(u"HOST_PROMPT"));
    ASSERT_NE(command, 0u);
    // Creation reports itself at once, before any answer is set. The full sequence compared
    // further down therefore begins with this event.
    ASSERT_EQ(Modes(), std::vector<int32_t>{CAD_CCMD_CREATE});
    int32_t stepAtStart = 0;
    host().onEvent = [&](ZVHANDLE record, const CCmdSeen& s) {
        if (s.mode == CAD_CCMD_START) {
            // The step is read inside the event, because the value wanted is the one the command
            // has while it starts.
            stepAtStart = zvPropGetInt(s.command, CAD_PROP_CMD_STEP);
            zvEventReturnCode(1);
        }
        if (s.mode == CAD_CCMD_MOUSEMOVE)
            zvPaint_DrawLine(s.window, 0.0, 0.0, s.reals[0], s.reals[1]);
        // The snap before a click has ints[1] at 1, the one before a move has 0. Answering only
        // the first leaves the move at its own point and takes the click to (5, 6).
        if (s.mode == CAD_CCMD_SNAP && s.ints[1] == 1) {
            zvPropPutFloat(record, CAD_PROP_EVENT_FLOAT1, 5.0);
            zvPropPutFloat(record, CAD_PROP_EVENT_FLOAT2, 6.0);
            zvEventReturnCode(1);
        }
    };
    ZvWindow& w = Window();
    // Six inputs and an empty step behind them. The empty one is a marker: if it is still queued
    // afterwards, the loop stopped at Esc and did not read on.
    Pump()
        .Then([&] { w.WmMouseMove(kWndMkShift, 120, 80, false); })
        .Then([&] { w.WmLButtonDown(kWndMkControl, 150, 90); })
        .Then([&] { w.WmLButtonUp(0, 150, 90); })
        .Then([&] { w.WmRButtonDown(0, 160, 100); })
        .Then([&] { w.WmRButtonUp(0, 160, 100); })
        .Then([&] { w.WmKeyDown(kWndVkEscape, 0); })
        .Then([] {});
    // The call returns only when the command's loop has ended, so everything recorded can be
    // checked right after it. The 77 comes back as the parameter in the start event and as a
    // property.
    EXPECT_EQ(zvWndExeCommand(window, kHostId, 77), 1);
    // The loop ran until Esc and no further.
    EXPECT_EQ(Pump().Remaining(), 1u);
    Pump().PumpOne();

    // A snap comes before the move and before the left press only; the releases and the right
    // button have none. Esc has no mode of its own and shows up as the finish.
    const std::vector<int32_t> expected{CAD_CCMD_CREATE, CAD_CCMD_START,  CAD_CCMD_SNAP,   CAD_CCMD_MOUSEMOVE,
                                        CAD_CCMD_SNAP,   CAD_CCMD_LBDOWN, CAD_CCMD_LBUP,   CAD_CCMD_RBDOWN,
                                        CAD_CCMD_RBUP,   CAD_CCMD_FINISH};
    std::vector<int32_t> modes = Modes();
    // Painting of the view may come between; only the input order is asked here.
    modes.erase(std::remove(modes.begin(), modes.end(), CAD_CCMD_PAINT), modes.end());
    EXPECT_EQ(modes, expected);
    for (const CCmdSeen& s : host().seen) {
        EXPECT_EQ(s.window, window);
        EXPECT_EQ(s.command, command);
        EXPECT_EQ(s.ints[0], kHostId) << "mode " << s.mode;
    }
    EXPECT_EQ(FirstOf(CAD_CCMD_START)->ints[1], 77);

    // Integers 1 and 2 are the pixel, 3 and 4 the Shift and Control keys, 5 the cursor colour. The
    // move was sent with Shift alone, hence 1 and 0.
    const CCmdSeen* move = FirstOf(CAD_CCMD_MOUSEMOVE);
    EXPECT_EQ(move->ints[1], 120);
    EXPECT_EQ(move->ints[2], 80);
    EXPECT_EQ(move->ints[3], 1);
    EXPECT_EQ(move->ints[4], 0);
    EXPECT_EQ(move->ints[5], static_cast<int32_t>(w.CursorColour()));
    const CGePoint movePoint = w.PixelToDrw(120, 80);
    EXPECT_DOUBLE_EQ(move->reals[0], movePoint.x);
    EXPECT_DOUBLE_EQ(move->reals[1], movePoint.y);
    const CCmdSeen* snapMove = FirstOf(CAD_CCMD_SNAP);
    EXPECT_EQ(snapMove->ints[1], 0);
    // The snap's reach is given in drawing units: the pick box in pixels times the drawing units
    // in a pixel. A box of 10 at 0.5 units a pixel would give 5.0.
    EXPECT_DOUBLE_EQ(snapMove->reals[2], wndState().pickBoxSize * w.View().pixelSize);
    // The rubber band the host drew during the move is in the overlay.
    const auto& overlay = Platform().lastOverlay;
    EXPECT_TRUE(std::any_of(overlay.begin(), overlay.end(), [](const WndCanvasOp& op) {
        return op.kind == WndCanvasOpKind::Line || op.kind == WndCanvasOpKind::Polyline;
    }));

    // The click snapped to the host's point.
    const auto down = std::find_if(host().seen.begin(), host().seen.end(),
                                   [](const CCmdSeen& s) { return s.mode == CAD_CCMD_LBDOWN; });
    EXPECT_DOUBLE_EQ(down->reals[0], 5.0);
    EXPECT_DOUBLE_EQ(down->reals[1], 6.0);
    EXPECT_EQ(down->ints[4], 1);
    EXPECT_EQ(down->ints[3], 0);

    EXPECT_EQ(zvPropGetInt(command, CAD_PROP_CMD_PARAM), 77);
    EXPECT_EQ(stepAtStart, 1);
}

TEST_F(ApiHostCmd, WithoutAnAnswerOrWithEventsOffTheCommandRunsAsAOneShot)
{
    struct Case {
        const char* name;
        bool eventsOn;
        std::vector<int32_t> modes;
    };
    const std::vector<Case> cases{
        {"no answer to start", true, {CAD_CCMD_CREATE, CAD_CCMD_START, CAD_CCMD_FINISH}},
        {"events off", false, {CAD_CCMD_CREATE}},
    };
    int32_t id = kHostId;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host().seen.clear();
        // Each case takes a fresh identifier, 30101 and then 30102. Creating one that is already
        // registered would add a second creation and a destruction to the modes.
        ASSERT_NE(zvCreateCommand(window, ++id, HostText(u"K")), 0u);
        // Switched only after the creation, so both cases record CAD_CCMD_CREATE; with events off
        // the start and the finish then go unreported, yet the command still answers 1.
        zvEventsEnable(c.eventsOn ? 1 : 0);
        // A one-shot command runs no loop: the step stays queued.
        Pump().Then([] {});
        EXPECT_EQ(zvWndExeCommand(window, id, 0), 1);
        zvEventsEnable(1);
        EXPECT_EQ(Pump().Remaining(), 1u);
        Pump().PumpOne();
        EXPECT_EQ(Modes(), c.modes);
    }
}

TEST_F(ApiHostCmd, TheCreationAnswersRefuseBadWindowsLowIdentifiersAndKeepTheRegisteredCommand)
{
    EXPECT_EQ(zvCreateCommand(window, CAD_CMD_CUSTOM, HostText(u"K")), 0u);
    EXPECT_EQ(zvCreateCommand(window, 12, HostText(u"K")), 0u);
    EXPECT_EQ(zvCreateCommand(0, kHostId, HostText(u"K")), 0u);
    EXPECT_EQ(zvGetErrorCode(), 1);
    EXPECT_EQ(zvCreateCommand(drawing, kHostId, HostText(u"K")), 0u);
    // The refusals come before an object is made, so the host hears of none of them.
    EXPECT_TRUE(host().seen.empty());

    const ZVHANDLE first = zvCreateCommand(window, kHostId, HostText(u"FIRST"));
    EXPECT_EQ(zvGetErrorCode(), 0);
    const ZVHANDLE again = zvCreateCommand(window, kHostId, HostText(u"SECOND"));
    EXPECT_EQ(again, first);
    // The second object was made and destroyed again; the first is kept with its prompt.
    ASSERT_EQ(Modes(), (std::vector<int32_t>{CAD_CCMD_CREATE, CAD_CCMD_CREATE, CAD_CCMD_DESTROY}));
    // Entries 1 and 2 belong to the short-lived second object: its creation and destruction carry
    // the same handle, which differs from the one handed back.
    EXPECT_NE(host().seen[1].command, first);
    EXPECT_EQ(host().seen[2].command, host().seen[1].command);
    EXPECT_EQ(Window().FindCommand(kHostId)->promptKey, u"FIRST");

    // The window's own commands above 30000 keep their identifiers.
    CBaseCmd* engineOwn = Window().FindCommand(32204);
    ASSERT_NE(engineOwn, nullptr);
    // The caller gets the handle of the command already there. The failed cast below shows that
    // the registered object is still not a host command.
    EXPECT_EQ(zvCreateCommand(window, 32204, HostText(u"MINE")), engineOwn->Handle());
    EXPECT_EQ(dynamic_cast<CCmd_CUSTOM*>(Window().FindCommand(32204)), nullptr);
}

TEST_F(ApiHostCmd, TheHostStorageKeepsItsValuesAndTheTextItsLimit)
{
    const ZVHANDLE command = zvCreateCommand(window, kHostId, HostText(u"K"));
    // Each slot gets a value of its own, integers 10 to 15 and floats 0.5 to 5.5, and reading
    // waits for a second loop, so two slots sharing storage would show up.
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(zvPropGetInt(command, CAD_PROP_CMD_INT0 + i), 0);
        EXPECT_EQ(zvPropPutInt(command, CAD_PROP_CMD_INT0 + i, 10 + i), 1);
        EXPECT_EQ(zvPropPutFloat(command, CAD_PROP_CMD_FLOAT0 + i, 0.5 + i), 1);
        EXPECT_EQ(zvPropPutHandle(command, CAD_PROP_CMD_HAND0 + i, drawing), 1);
    }
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(zvPropGetInt(command, CAD_PROP_CMD_INT0 + i), 10 + i);
        EXPECT_DOUBLE_EQ(zvPropGetFloat(command, CAD_PROP_CMD_FLOAT0 + i), 0.5 + i);
        EXPECT_EQ(zvPropGetHandle(command, CAD_PROP_CMD_HAND0 + i), drawing);
    }
    // Past the sixth of each kind, and the read-only ones, nothing is taken.
    EXPECT_EQ(zvPropPutInt(command, CAD_PROP_CMD_INT0 + 6, 1), 0);
    EXPECT_EQ(zvPropPutInt(command, CAD_PROP_CMD_ID, 1), 0);
    EXPECT_EQ(zvPropPutInt(command, CAD_PROP_CMD_PARAM, 1), 0);

    // The text keeps min(length, 1023) units: 1023 stays whole, 1024 and 2000 both come back as
    // 1023. A shortened text is still answered with 1.
    struct TextCase {
        size_t length;
        size_t kept;
    };
    for (const TextCase c : {TextCase{0, 0}, TextCase{5, 5}, TextCase{1023, 1023}, TextCase{1024, 1023},
                             TextCase{2000, 1023}}) {
        std::u16string text(c.length, u'x');
        // The letters run through the alphabet, so a shifted or wrongly cut text differs from the
        // expected one. Of the 1024 units the last is lost, the 'j' at index 1023, since 1023 % 26
        // is 9.
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(u'a' + i % 26);
        EXPECT_EQ(zvPropPutStr(command, CAD_PROP_CMD_STR, HostText(text.c_str())), 1);
        const std::u16string back(reinterpret_cast<const char16_t*>(zvPropGetStr(command, CAD_PROP_CMD_STR)));
        EXPECT_EQ(back, text.substr(0, c.kept)) << c.length;
    }

    // The values survive runs: the engine never clears them.
    zvWndExeCommand(window, kHostId, 3);
    EXPECT_EQ(zvPropGetInt(command, CAD_PROP_CMD_INT5), 15);
    EXPECT_EQ(zvPropGetInt(command, CAD_PROP_CMD_PARAM), 3);
}

TEST_F(ApiHostCmd, TheBasePropertiesAnswerOnEveryCommand)
{
    const ZVHANDLE hostCommand = zvCreateCommand(window, kHostId, HostText(u"K"));
    const ZVHANDLE engineCommand = Window().FindCommand(CAD_CMD_LINE)->Handle();
    for (const ZVHANDLE command : {hostCommand, engineCommand}) {
        EXPECT_EQ(zvPropGetHandle(command, CAD_PROP_CMD_ZVWND), window);
        EXPECT_EQ(zvPropGetHandle(command, CAD_PROP_CMD_DRW), drawing);
        EXPECT_EQ(zvPropGetHandle(command, CAD_PROP_CMD_BLOCK), model->Handle());
        EXPECT_NE(zvPropGetHandle(command, CAD_PROP_CMD_HWND), 0u);
        EXPECT_EQ(zvPropGetBool(command, CAD_PROP_CMD_CURSORCROSS), 1);
        EXPECT_EQ(zvPropPutBool(command, CAD_PROP_CMD_CURSORCROSS, 0), 1);
        EXPECT_EQ(zvPropGetBool(command, CAD_PROP_CMD_CURSORCROSS), 0);
        EXPECT_FALSE(Window().CursorCross());
        // The crosshair setting belongs to the window, not to the command it is reached through.
        // It has to be put back here, because the second command's turn begins by expecting 1.
        EXPECT_EQ(zvPropPutBool(command, CAD_PROP_CMD_CURSORCROSS, 1), 1);
        EXPECT_TRUE(Window().CursorCross());
        EXPECT_EQ(zvPropPutInt(command, CAD_PROP_CMD_STEP, 4), 1);
        EXPECT_EQ(zvPropGetInt(command, CAD_PROP_CMD_STEP), 4);
    }
    EXPECT_EQ(zvPropGetInt(engineCommand, CAD_PROP_CMD_ID), CAD_CMD_LINE);
    EXPECT_EQ(zvPropGetInt(hostCommand, CAD_PROP_CMD_ID), kHostId);
    // The host's storage belongs to host commands only; other objects are no commands.
    EXPECT_EQ(zvPropPutInt(engineCommand, CAD_PROP_CMD_INT0, 1), 0);
    EXPECT_EQ(zvPropGetInt(window, CAD_PROP_CMD_ID), 0);
    EXPECT_EQ(zvPropGetInt(drawing, CAD_PROP_CMD_ID), 0);
}

TEST_F(ApiHostCmd, TheCmdExportsWorkOnTheCommandsWindowAndRefuseOtherHandles)
{
    const ZVHANDLE command = zvCreateCommand(window, kHostId, HostText(u"HOST_CAPTION"));
    ZvWindow& w = Window();
    // Its prompt differs from the first command's, so the caption checked below can only have come
    // from the command that was passed.
    zvCreateCommand(window, kHostId + 1, HostText(u"K"));
    for (const ZVHANDLE bad : {ZVHANDLE{0}, window, drawing}) {
        EXPECT_EQ(zvCmdExit(bad), 0);
        EXPECT_EQ(zvCmdCursorText(bad, HostText(u"X")), 0);
        // A refused message asks nobody: only the one valid call further down is counted among the
        // questions.
        EXPECT_EQ(zvCmdMessage(bad, HostText(u"X"), 48), 0);
        EXPECT_EQ(zvCmdResetLastPt(bad), 0);
    }
    EXPECT_EQ(zvGetErrorCode(), 0);

    EXPECT_EQ(zvCmdCursorText(command, HostText(u"SOME_TEXT")), 1);
    // The window keeps the text with a space added at each end. A null text empties it.
    EXPECT_EQ(std::u16string(w.CursorText().data()), u" SOME_TEXT ");
    EXPECT_EQ(zvCmdCursorText(command, nullptr), 1);
    EXPECT_EQ(w.CursorText()[0], u'\0');

    // The answer has to be queued before the call, which asks for it at once. The box takes the
    // command's prompt as its caption.
    answers.ExpectMessageBox(kIdYes);
    EXPECT_EQ(zvCmdMessage(command, HostText(u"ASK_THIS"), CAD_MB_ICONWARNING | kMbYesNo), kIdYes);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, u"ASK_THIS");
    EXPECT_EQ(answers.Questions()[0].caption, u"HOST_CAPTION");
    EXPECT_EQ(answers.Questions()[0].style, static_cast<uint32_t>(CAD_MB_ICONWARNING | kMbYesNo));

    CBaseWndTestAccess::StoreLastPick(w, {1.0, 2.0}, {3, 4});
    EXPECT_EQ(zvCmdResetLastPt(command), 1);
    EXPECT_EQ(w.LastPick().x, kWndNoPick);

    // The start must be answered with 1, or the command would be a one-shot and the click would
    // never reach it. The exit is then asked for from inside the click's own event.
    host().onEvent = [&](ZVHANDLE, const CCmdSeen& s) {
        if (s.mode == CAD_CCMD_START)
            zvEventReturnCode(1);
        if (s.mode == CAD_CCMD_LBDOWN)
            zvCmdExit(s.command);
    };
    // zvCmdExit ends the loop: the second step stays queued.
    Pump().Then([&] { w.WmLButtonDown(0, 30, 30); }).Then([] {});
    EXPECT_EQ(zvWndExeCommand(window, kHostId, 0), 1);
    EXPECT_EQ(Pump().Remaining(), 1u);
    Pump().PumpOne();
}

TEST_F(ApiHostCmd, TheCommandsDieWithTheirWindowWhichTheHostCannotDeleteMeanwhile)
{
    const ZVHANDLE first = zvCreateCommand(window, kHostId, HostText(u"K"));
    const ZVHANDLE second = zvCreateCommand(window, kHostId + 1, HostText(u"K"));
    std::vector<int32_t> deletes;
    std::vector<ZVHANDLE> blocksSeen;
    // Tries to delete the window from a click and from each command's destruction, and keeps the
    // answers. The block is read during destruction to show that the command can still reach it
    // through its window.
    host().onEvent = [&](ZVHANDLE, const CCmdSeen& s) {
        if (s.mode == CAD_CCMD_START)
            zvEventReturnCode(1);
        if (s.mode == CAD_CCMD_LBDOWN || s.mode == CAD_CCMD_DESTROY)
            deletes.push_back(zvDeleteWindow(s.window));
        if (s.mode == CAD_CCMD_DESTROY)
            blocksSeen.push_back(zvPropGetHandle(s.command, CAD_PROP_CMD_BLOCK));
    };
    // From inside a running command the window stays.
    Pump().Then([&] { Window().WmLButtonDown(0, 30, 30); }).Then([&] { Window().WmKeyDown(kWndVkEscape, 0); });
    EXPECT_EQ(zvWndExeCommand(window, kHostId, 0), 1);
    ASSERT_EQ(deletes, std::vector<int32_t>{0});
    ASSERT_NE(apiFindWindow(window), nullptr);

    // Clears only the record; the answer stays set, so the deletion below is still met by the
    // attempts to delete again.
    host().seen.clear();
    EXPECT_EQ(zvDeleteWindow(window), 1);
    std::vector<ZVHANDLE> destroyed;
    for (const CCmdSeen& s : host().seen) {
        EXPECT_EQ(s.mode, CAD_CCMD_DESTROY);
        EXPECT_EQ(s.window, window);
        destroyed.push_back(s.command);
    }
    // Both lists are sorted because the order in which the window destroys its commands is not
    // part of the check.
    std::sort(destroyed.begin(), destroyed.end());
    std::vector<ZVHANDLE> made{first, second};
    std::sort(made.begin(), made.end());
    EXPECT_EQ(destroyed, made);
    // The window was still whole while its commands were told, and refused to be deleted again.
    EXPECT_EQ(deletes, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(blocksSeen, (std::vector<ZVHANDLE>{model->Handle(), model->Handle()}));
    EXPECT_EQ(apiFindWindow(window), nullptr);
    // The dead command's handle reads as 0, like a handle that is no command.
    EXPECT_EQ(zvPropGetInt(first, CAD_PROP_CMD_ID), 0);
    // The window is already gone, so the fixture must not keep its handle.
    window = 0;
}
