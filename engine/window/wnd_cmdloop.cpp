// The run loop: one command at a time in a window, inside a nested message loop; the view and
// magnifier identifiers it does itself, start requests queued behind a running command, and the
// list of recent commands.
#include "engine/window/wnd_basewnd.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_pump.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_timers.h"
#include "include/zorvik.h"

bool CBaseWnd::DoViewCommand(int32_t id)
{
    // The range test relies on the zoom and pan identifiers lying together. PAN_DOWN is handled by
    // the default branch, so a new identifier inside the range needs its own case or it pans down.
    if (id >= CAD_CMD_ZOOM_IN && id <= CAD_CMD_PAN_DOWN) {
        // The view is recorded before it changes, so that ZOOM_PREV can return to it. ZOOM_PREV
        // itself records nothing, as it would otherwise find the current view on top.
        if (id != CAD_CMD_ZOOM_PREV)
            PushZoomHistory(kWndZoomTagCommand);
        // Pan steps are a share of what is visible: with a panFraction of 0.25 and a visible width
        // of 200, one step is 50.
        const double share = wndState().panFraction;
        const double width = share * (visible.right - visible.left);
        const double height = share * (visible.top - visible.bottom);
        switch (id) {
        case CAD_CMD_ZOOM_IN:
            ZoomIn(false, 0.0, 0.0);
            break;
        case CAD_CMD_ZOOM_OUT:
            ZoomOut(false, 0.0, 0.0);
            break;
        case CAD_CMD_ZOOM_EXT:
            ZoomExtents();
            break;
        case CAD_CMD_ZOOM_PAGE:
            ZoomPage();
            break;
        case CAD_CMD_ZOOM_PREV:
            ZoomPrevious();
            break;
        case CAD_CMD_ZOOM_LIM:
            ZoomLimits();
            break;
        case CAD_CMD_PAN_LEFT:
            Pan(-width, 0.0);
            break;
        case CAD_CMD_PAN_RIGHT:
            Pan(width, 0.0);
            break;
        case CAD_CMD_PAN_UP:
            Pan(0.0, height);
            break;
        default:
            Pan(0.0, -height);
            break;
        }
        UpdateScrollBars();
        Redraw();
        return true;
    }
    if (id >= CAD_CMD_MAGON && id <= CAD_CMD_MAGZOOM14) {
        // Each branch below changes its own part and passes the rest back from this copy.
        // SetMagnifier takes height before width, while the dialog record holds width before
        // height.
        const WndMagnifierWindow now = magnifier;
        if (id == CAD_CMD_MAGON || id == CAD_CMD_MAGOFF) {
            SetMagnifier(id == CAD_CMD_MAGON, now.height, now.width, now.zoomIndex, now.flags);
        } else if (id == CAD_CMD_MAGPRM) {
            WndMagnifierRecord asked{now.shown, now.width, now.height, now.zoomIndex, now.flags};
            const bool confirmed = wndDialogs().Open(kWndMagnifierDialog, *this, asked, 0) == kIdOk;
            if (confirmed)
                SetMagnifier(asked.shown, asked.height, asked.width, asked.zoomIndex, asked.flags);
        } else {
            // The zoom index is the distance from the first zoom identifier, so CAD_CMD_MAGZOOM4
            // gives index 0.
            SetMagnifier(now.shown, now.height, now.width, id - CAD_CMD_MAGZOOM4, now.flags);
        }
        // Reached after a cancelled dialog too, so the end is reported even when nothing changed.
        OnCommandEnded(id);
        Redraw();
        return true;
    }
    return false;
}

void CBaseWnd::QueueCommand(int32_t id, int32_t param)
{
    // Needs a current command; callers test for one first. The running command ends after its
    // current message, and the loop in ExeCommand then takes the request. There is a single slot,
    // so a later request replaces one still waiting.
    currentCmd->stop = true;
    ignoreNextClick = false;
    wndState().pendingCmd = {id, param, this};
}

void CBaseWnd::RunCommand(CBaseCmd& command, int32_t param, int32_t entrySelect)
{
    // The current command and the busy hold are given back however the run ends, a Start or an
    // operation that throws included: a window left with a current command queues every later
    // command and can never be deleted.
    const WndBusyScope busyScope(*this);
    CBaseCmd* const outerCmd = currentCmd;
    struct CurrentCmdScope {
        CBaseCmd*& slot;
        CBaseCmd* outer;
        ~CurrentCmdScope() { slot = outer; }
    } const currentScope{currentCmd, outerCmd};
    currentCmd = &command;
    StopSelecting();
    RestoreBackBuffer();
    ResetLastPick();
    ignoreNextClick = false;
    if (HasView())
        wndPlatform().StartTimer(view, kWndTimerCmdInWnd, kWndTimerCmdInWndMs);

    bool quit = false;
    int32_t quitCode = 0;
    // A command whose Start answers false skips the message loop and goes straight to the clean-up
    // below.
    if (command.Start(param)) {
        Redraw();
        WndState& state = wndState();
        struct NestingScope {
            int32_t& depth;
            explicit NestingScope(int32_t& counter) : depth(counter) { ++depth; }
            ~NestingScope() { --depth; }
        } const nesting(state.cmdNesting);
        // A command object that ran before may still carry the flag from its last end; left set,
        // it would finish the loop after the first message.
        command.stop = false;
        WndPump& pump = wndPump();
        for (;;) {
            const WndPumpOutcome outcome = pump.PumpOne();
            if (outcome.kind == WndPumpKind::Quit) {
                quit = true;
                quitCode = outcome.exitCode;
                break;
            }
            // The flag is tested after the dispatch, so the handler that set it has returned
            // before Finish runs.
            if (outcome.kind != WndPumpKind::Dispatched || command.stop)
                break;
        }
    }

    // Runs after a Start that needed no loop and after a quit message as well, so Finish must cope
    // with a command that never got past its start.
    command.Finish();
    SetPrompt(nullptr);
    SetCursorText(nullptr);
    SetLastPoint(nullptr);
    if (command.cmdId != CAD_CMD_SELOPTS || !command.result)
        selectState = entrySelect;
    if (!command.promptKey.empty() && command.recentList && !command.selectionBased)
        AddRecentCommand(command.cmdId);
    // Given back before the end is reported, so that a command started from OnCommandEnded is not
    // queued behind the one that has just finished. The scope object repeats this harmlessly and
    // covers the exceptions.
    currentCmd = outerCmd;
    OnCommandEnded(command.cmdId);
    Redraw();
    // The quit message belongs to the loop outside this one (the host's, or an outer command's).
    if (quit)
        wndPump().PostQuit(quitCode);
}

bool CBaseWnd::ExeCommand(int32_t id, int32_t param)
{
    const int32_t entrySelect = selectState;
    if (frozen == kWndFrozen)
        return false;
    if (printPreview) {
        // During a print preview only these two get through, so zooming and panning by command are
        // refused as well.
        if (id != CAD_CMD_RESET && id != CAD_CMD_PRINT) {
            ShowMessage(kMbIconError, yqLangText(u"NOCMD_PRNPREVIEW"));
            return false;
        }
    } else {
        if (!CanExecute(id))
            return false;
        // View commands are done before the test for a running command, so the user can zoom or
        // pan in the middle of drawing without ending the command.
        if (DoViewCommand(id))
            return true;
    }
    // False here means not run yet: this call usually comes from inside the running command's
    // message loop, and the outer ExeCommand runs the request once that loop has ended.
    if (currentCmd) {
        QueueCommand(id, param);
        return false;
    }

    WndCmdRequest run{id, param, this};
    for (;;) {
        // Tested on each round, because a reset requested while a command runs arrives here
        // through the queue.
        if (run.id == CAD_CMD_RESET) {
            Cancel(false);
            return true;
        }
        CBaseCmd* command = FindCommand(run.id);
        if (!command)
            return false;
        RunCommand(*command, run.param, entrySelect);

        // A request of another window waits for that window's loop.
        WndCmdRequest& pending = wndState().pendingCmd;
        // An id of 0 marks the slot as empty.
        if (pending.id == 0 || pending.window != this)
            break;
        const WndCmdRequest next = pending;
        // The slot is emptied before the request runs; otherwise the next round would find the
        // same request and run it again.
        pending = {};
        if (currentCmd) {
            QueueCommand(next.id, next.param);
            return false;
        }
        run = next;
    }
    selectState = entrySelect;
    // True says that the command was run; its own outcome is in its result field.
    return true;
}

void CBaseWnd::AddRecentCommand(int32_t id)
{
    // The array starts as zeros, and a 0 ends the list. Adding 7 to 5, 7 gives 7, 5: the new entry
    // goes first and its old place is skipped.
    std::array<int32_t, kWndRecentCmds> next{};
    next[0] = id;
    size_t count = 1;
    // At most kWndRecentCmds - 1 old entries are read, so together with the new one they cannot
    // run past the array.
    for (size_t i = 0; i + 1 < kWndRecentCmds && recentCmds[i] != 0; ++i)
        if (recentCmds[i] != id)
            next[count++] = recentCmds[i];
    recentCmds = next;
}
