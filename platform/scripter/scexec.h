// The interpreter's run-time context: the frame of the routine that runs, the call-depth and
// stack guards, and the calls of routines, library functions and object members.
#pragma once

#include "platform/scripter/scast.h"
#include "platform/scripter/sclimits.h"
#include "platform/scripter/scripter.h"

#include <cstdint>
#include <string>
#include <vector>

struct TScFrame {
    TScValue* slots = nullptr;
    TScLRef* refs = nullptr;
    const TScFrame* outer = nullptr;  // frame of the enclosing routine (nested routines)
};

class TScExec {
public:
    TScExec(TatScripter& owner, std::vector<TScValue>& globalSlots)
        : engine(owner), globals(globalSlots) {}

    TatScripter& engine;
    std::vector<TScValue>& globals;
    TScFrame frame;
    std::vector<std::u16string> handling;  // messages of the exceptions being handled

    // A routine called from the script, its arguments evaluated in the caller's frame.
    TScValue CallScript(const TScRoutine& r, const std::vector<TScExprPtr>& args, int32_t linkHops = 0);
    // A routine called by the host with values.
    TScValue CallScriptValues(const TScRoutine& r, const std::vector<TScValue>& args);
    TScValue CallLibrary(const TatMethod& m, const std::vector<TScExprPtr>& args, int32_t object,
                         const TScNode& site);
    TScValue GetProp(const TatProperty& p, const std::vector<TScValue>& indexes, int32_t object,
                     const TScNode& site);
    void SetProp(const TatProperty& p, const std::vector<TScValue>& indexes, int32_t object,
                 TScValue v, const TScNode& site);
    void CheckStop() const { engine.CountStep(); }

private:
    TScValue RunBody(const TScRoutine& r, TScValue* slots, TScLRef* refs, const TScFrame* outer);
};

// Runs a wrapper and turns whatever it throws into a script error at the call's position.
void ScCallWrapper(const TatWrapper& w, TatVirtualMachine& vm, const TScNode& site);

class TScError;

// Fails with a run-time error at the node's place.
[[noreturn]] void ScFailAt(const TScNode& n, std::u16string msg);
// Gives an error raised without a place the node's line and column.
void ScLocate(TScError& e, const TScNode& n);

// Marks the outermost engine call on this thread, so nested engines share one stack budget.
class TScStackAnchor {
public:
    TScStackAnchor();
    ~TScStackAnchor();
    TScStackAnchor(const TScStackAnchor&) = delete;
    TScStackAnchor& operator=(const TScStackAnchor&) = delete;
    static void Check();

private:
    bool outermost = false;
};
