// The debugger of an engine object with an editable source: runs of the editor's text and the
// checked write-back on save.
#include "app/shell/ks_script_debugger.h"

#include "app/shell/ks_apps.h"

#include <utility>

TKsScriptDebugger::TKsScriptDebugger(TatScripter& scripter, std::u16string_view text, TKsScriptStore writer, TKsScriptJob job)
    : engine(scripter), store(std::move(writer)), session(scripter)
{
    source.SetText(text);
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
    if (!store || !store(text, error)) {
        message = u"The script was not saved: " + error;
        return false;
    }
    source.MarkSaved();
    if (engine.SetSourceText(text) && engine.Compile()) {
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
    if (!source.Modified())
        return true;
    if (!store || !store(source.Text(), error))
        return false;
    source.MarkSaved();
    return true;
}
