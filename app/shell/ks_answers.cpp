// The process-wide answerer of the program and the scripted answerer of its tests.
#include "app/shell/ks_answers.h"

#include "app/shell/ks_platform.h"
#include "app/shell/ks_script_run.h"

#include <memory>

// Answers the program's questions through one fixed wrapper. ksAnswers hands out the same object
// each time; it first checks whether a script run may wait, then passes the question to the
// installed answerer or, with none, to the platform's. The scripted answerer records each question
// in Take and uses up its queue in order. ksSetAnswers swaps only the pointer behind the wrapper,
// so a reference from ksAnswers stays valid across a swap.
std::optional<CKsScriptedAnswers::Answer> CKsScriptedAnswers::Take(KsQuestion question)
{
    const bool dialog = question.dialog;
    questions.push_back(std::move(question));
    // A front answer of the other kind stays queued: a message box that meets a dialog's answer
    // counts as unexpected, and that answer still waits for the next dialog.
    if (script.empty() || script.front().dialog != dialog) {
        ++unexpected;
        return std::nullopt;
    }
    Answer answer = std::move(script.front());
    script.pop_front();
    return answer;
}

int32_t CKsScriptedAnswers::AskMessageBox(KsWindowRef, std::u16string_view text, std::u16string_view caption,
                                          uint32_t style)
{
    const std::optional<Answer> answer = Take({false, std::u16string(text), std::u16string(caption), style});
    if (answer)
        return answer->value;
    // The low four bits choose the buttons and the icon bits lie above them: kKsMbYesNo with
    // kKsMbIconQuestion is 0x24, masked to 4, so the answer is Yes.
    switch (style & 0xF) {
    case kKsMbYesNoCancel:
    case kKsMbYesNo:
        return kKsIdYes;
    case kKsMbRetryCancel:
        return kKsIdRetry;
    default:
        return kKsIdOk;
    }
}

std::optional<int32_t> CKsScriptedAnswers::AskDialog(std::u16string_view name, void* data)
{
    const std::optional<Answer> answer = Take({true, std::u16string(name), {}, 0});
    // An empty result would let the real dialog show and wait for a user.
    if (!answer)
        return kKsIdCancel;
    if (answer->fill)
        answer->fill(data);
    return answer->value;
}

namespace {

// Not owned: whoever installs an answerer keeps it alive until it is replaced.
IKsAnswers* gKsInstalledAnswers = nullptr;

IKsAnswers& InstalledAnswers()
{
    if (gKsInstalledAnswers)
        return *gKsInstalledAnswers;
    static const std::unique_ptr<IKsAnswers> platform = ksMakePlatformAnswers();
    return *platform;
}

// Every question passes here: while a script runs, its runner polls before the program waits
// for the user, and a stopped run gets Cancel without a box.
class KsRunAwareAnswers final : public IKsAnswers {
public:
    int32_t AskMessageBox(KsWindowRef owner, std::u16string_view text, std::u16string_view caption,
                          uint32_t style) override
    {
        if (!ksScriptRunMayWait())
            return kKsIdCancel;
        return InstalledAnswers().AskMessageBox(owner, text, caption, style);
    }
    std::optional<int32_t> AskDialog(std::u16string_view name, void* data) override
    {
        if (!ksScriptRunMayWait())
            return kKsIdCancel;
        return InstalledAnswers().AskDialog(name, data);
    }
};

} // namespace

IKsAnswers& ksAnswers()
{
    static KsRunAwareAnswers answers;
    return answers;
}

IKsAnswers* ksSetAnswers(IKsAnswers* answers)
{
    IKsAnswers* const previous = gKsInstalledAnswers;
    gKsInstalledAnswers = answers;
    return previous;
}

int32_t ksMessageBox(KsWindowRef owner, std::u16string_view text, std::u16string_view caption, uint32_t style)
{
    return ksAnswers().AskMessageBox(owner, text, caption, style);
}
