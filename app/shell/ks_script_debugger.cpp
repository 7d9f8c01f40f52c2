// The debugger of an engine object with an editable source: runs of the editor's text and the
// checked write-back on save.
#include "app/shell/ks_script_debugger.h"

#include "app/shell/ks_apps.h"

#include <utility>

// Runs and saves one script from a single editor buffer. A run hands the buffer's current text to
// the job, or to the engine when no job was given. Save and StoreTyped pass that text to the store
// and mark the buffer saved only once it is accepted; ksScriptDebuggerMayLeave relies on that mark
// to decide whether to ask.
TKsScriptDebugger::TKsScriptDebugger(TatScripter& scripter, std::u16string_view text, TKsScriptStore writer, TKsScriptJob job)
    : engine(scripter), store(std::move(writer)), session(scripter)
{
    source.SetText(text);
    // The lambda keeps `this`, so the debugger must stay at one address while the session can call
    // it.
    session.SetRunner([this, job = std::move(job)](std::u16string& failure) {
        const std::u16string current = source.Text();
        if (job)
            return job(current, failure);
        return engine.SetSourceText(current) && engine.Compile() && engine.Execute();
    });
}

bool TKsScriptDebugger::Save(std::u16string& message)
{
    message.clear();
    if (session.State() != TKsDebugState::Idle || engine.Running()) {
        message = u"The script is running: stop it before saving.";
        return false;
    }
    const std::u16string text = source.Text();
    std::u16string error;
    // On a refusal the buffer stays modified and the engine keeps its earlier source.
    if (!store || !store(text, error)) {
        message = u"The script was not saved: " + error;
        return false;
    }
    // Marked before compiling, since a compile error does not undo the store.
    source.MarkSaved();
    if (engine.SetSourceText(text) && engine.Compile()) {
        // Drops the note of an earlier failed compile, which would otherwise show before the next
        // run.
        session.SetNoteBeforeRun({});
        return true;
    }
    const TScErrorInfo& e = engine.LastError();
    message = u"The script was saved but does not compile: " + ksScriptAppErrorText(u"", e.unit, e.line, e.col, e.message);
    session.SetNoteBeforeRun(message);
    return true;
}

bool TKsScriptDebugger::StoreTyped(std::u16string& error)
{
    error.clear();
    // Unmodified text succeeds even without a store.
    if (!source.Modified())
        return true;
    if (!store || !store(source.Text(), error))
        return false;
    source.MarkSaved();
    return true;
}

std::u16string ksScriptLeftUnsavedQuestion(std::u16string_view name)
{
    return u"The script of \"" + std::u16string(name) + u"\" has changes typed here and not saved.\n\nSave them?";
}

std::u16string ksScriptDebuggerNotSavedText(std::u16string_view name, std::u16string_view reason)
{
    const std::u16string whose = name.empty() ? std::u16string() : u" of \"" + std::u16string(name) + u"\"";
    return u"The script" + whose + u" in the debugger was not saved: " + std::u16string(reason);
}

bool ksScriptDebuggerMayLeave(TKsScriptDebugger& held, const TKsScriptDebugger& next, std::u16string_view name,
                              KsWindowRef owner, std::u16string_view title)
{
    if (!held.Source().Modified())
        return true;
    // Two empty origins are unknown, not equal, so they go on to the question.
    if (!held.Origin().empty() && held.Origin() == next.Origin())
        return false;
    const int32_t answer = ksMessageBox(owner, ksScriptLeftUnsavedQuestion(name), title, kKsMbYesNoCancel | kKsMbIconQuestion);
    if (answer == kKsIdNo)
        return true;
    // Anything but Yes or No counts as Cancel.
    if (answer != kKsIdYes)
        return false;
    std::u16string error;
    if (held.StoreTyped(error))
        return true;
    ksMessageBox(owner, ksScriptDebuggerNotSavedText(name, error), title, kKsMbOk | kKsMbIconError);
    return false;
}
