// The debugger window's model bound to an engine object whose source the user edits there (the
// machines window's and the macro manager's "Debug Script"): the source in an editor buffer, the
// debugging session, and the write-back of the edited source to where it came from.
#pragma once

#include "app/shell/ks_debug_session.h"
#include "platform/editor/ed_buffer.h"

#include <functional>
#include <string>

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

private:
    TatScripter& engine;
    TEdBuffer source;
    TKsScriptStore store;
    TKsDebugSession session;
};
