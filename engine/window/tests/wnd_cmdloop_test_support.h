// The command loop over the scripted pump: a window that logs what the loop asks of it, test
// commands that log their starts and ends.
#pragma once

#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_pump.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using LoopLog = std::vector<std::string>;

// Writes into a log it holds by reference, the same one the commands use, so a test reads a single
// sequence of entries across both. The log must outlive the window.
class LoopWindow final : public ZvWindow {
public:
    explicit LoopWindow(LoopLog& sharedLog)
        : ZvWindow(wndTestParent(), nullptr, 10, 20, 400, 300, 0), log(sharedLog)
    {
    }
    // An identifier may run unless a test has put it in refused, so an empty set refuses nothing.
    bool CanExecute(int32_t id) override { return refused.count(id) == 0; }
    void OnCommandEnded(int32_t id) override
    {
        // SelectState() is read during the call, so the entry records the state at the moment the
        // window hears of the end, not the state once the loop has returned.
        log.push_back("ended " + std::to_string(id) + " sel " + std::to_string(SelectState()));
    }
    bool ExeBuiltinCmd(int32_t id, int32_t param) override
    {
        log.push_back("builtin " + std::to_string(id) + " " + std::to_string(param));
        return false;
    }

    LoopLog& log;
    std::set<int32_t> refused;
};

class LoopCmd final : public CBaseCmd {
public:
    LoopCmd(int32_t cmdIdentifier, CBaseWnd* ownerWindow, LoopLog& sharedLog, bool loop, std::u16string_view key = u"CMD_KEY")
        : CBaseCmd(cmdIdentifier, ownerWindow, u"", key), log(sharedLog), needsLoop(loop)
    {
    }
    // The entry is written and step set before onStart runs, so whatever the hook logs comes after
    // "start" and the hook sees step 1. needsLoop is read last, so the hook can still change the
    // answer.
    bool Start(int32_t param) override
    {
        log.push_back("start " + std::to_string(cmdId) + " " + std::to_string(param));
        step = 1;
        if (onStart)
            onStart(*this);
        return needsLoop;
    }
    void Finish() override
    {
        log.push_back("finish " + std::to_string(cmdId));
        step = 0;
    }
    void OnLButtonDown(const CGePoint& point, const WndPixel& pixel, bool, bool) override
    {
        clicks.push_back(point);
        clickPixels.push_back(pixel);
    }

    LoopLog& log;
    bool needsLoop;
    std::function<void(LoopCmd&)> onStart;
    std::vector<CGePoint> clicks;
    std::vector<WndPixel> clickPixels;
};

class LoopFixture : public WindowFixture {
protected:
    std::unique_ptr<LoopWindow> MakeLoopWindow() { return std::make_unique<LoopWindow>(log); }
    // Takes the place of the window's own command of that identifier.
    LoopCmd& AddCmd(LoopWindow& window, int32_t id, bool loop, std::u16string_view key = u"CMD_KEY")
    {
        // The registry refuses a taken identifier and returns null, so the window's own command
        // has to go first.
        if (const CBaseCmd* own = window.FindCommand(id))
            CBaseWndTestAccess::RemoveCommand(window, own);
        CBaseCmd* added = window.RegisterCommand(std::make_unique<LoopCmd>(id, &window, log, loop, key));
        EXPECT_NE(added, nullptr);
        // The cast holds because RegisterCommand returns the very object it was given. The window
        // owns it, so the reference is good only while the window keeps the command.
        return *static_cast<LoopCmd*>(added);
    }
    // The Esc key's step.
    static void Esc(CBaseWnd& window) { window.Cancel(true); }

    LoopLog log;
};
