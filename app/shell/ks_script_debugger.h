// The debugger window's model bound to an engine object whose source the user edits there (the
// machines window's and the macro manager's "Debug Script"): the source in an editor buffer, the
// debugging session, and the write-back of the edited source to where it came from.
#pragma once

#include "app/shell/ks_answers.h"
#include "app/shell/ks_debug_session.h"
#include "platform/editor/ed_buffer.h"

#include <functional>
#include <string>
#include <string_view>

// Writes the source back (the machine's OutputScript, the macro's Script); false with the reason.
using TKsScriptStore = std::function<bool(const std::u16string& source, std::u16string& error)>;
// What a debugging run does with the editor's source; by default the engine compiles it and runs
// its main block. A failure before the engine ran sets `failure`.
using TKsScriptJob = std::function<bool(const std::u16string& source, std::u16string& failure)>;

class TKsScriptDebugger {
public:
    TKsScriptDebugger(TatScripter& engine, std::u16string_view source, TKsScriptStore store, TKsScriptJob job = {});

    // Runs use the editor's text as it stands, so that lines and breakpoints match what is shown;
    // the stored source changes only by Save.
    TEdBuffer& Source() { return source; }
    TKsDebugSession& Session() { return session; }

    // The explicit save: refused while the script runs or is paused (the engine's source cannot
    // change under a run). A source that does not compile is still saved, being the user's text;
    // `message` then says so, and the session says it again before the next run.
    bool Save(std::u16string& message);
    // The run ends: an edited source not saved is written back without a question (the session is
    // over, so no run holds the engine's source). False with the store's reason; the source stays
    // marked as not saved then.
    bool StoreTyped(std::u16string& error);

    // Where the source comes from (its table and row, say), so that two debuggers of the same
    // script can be told from two of different ones; empty when unknown.
    void SetOrigin(std::u16string key) { origin = std::move(key); }
    const std::u16string& Origin() const { return origin; }

private:
    TatScripter& engine;
    std::u16string origin;
    TEdBuffer source;
    TKsScriptStore store;
    TKsDebugSession session;
};

// "Debug Script" offers `next` while the debugger holds `held`, named `name`: true when the
// debugger may leave held for next. Text typed and not saved is never let go silently: for the
// same script (equal known origins) the debugger stays on it without a question; for another the
// user is asked whether it is saved first. Yes stores it (a refusal is shown with its reason and
// the debugger stays), No lets it go, Cancel stays. The boxes are owned by `owner`, titled `title`.
bool ksScriptDebuggerMayLeave(TKsScriptDebugger& held, const TKsScriptDebugger& next, std::u16string_view name,
                              KsWindowRef owner, std::u16string_view title);

// The question about a script's text typed and not saved, and the refusal of a debugger's store
// (an empty name for a script not shown).
std::u16string ksScriptLeftUnsavedQuestion(std::u16string_view name);
std::u16string ksScriptDebuggerNotSavedText(std::u16string_view name, std::u16string_view reason);
