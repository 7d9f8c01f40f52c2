// The process-wide answerer, the default answer of a message box and the scripted answerer.
#include "engine/base/yqanswer.h"

#include "engine/base/base_state.h"

#include <array>

// Passes the engine's message box, popup menu and dialog calls to the answerer that yqAnswers
// picks from the base state: the installed one, or a platform one made on first need. The scripted
// answerer turns a call into a question record and sends it through Take, which hands out the
// front of the queue or nothing; with nothing, the asking method falls back to its own default.
// For a message box that default comes from the button type and the default-button bits of the
// style.
int32_t yqDefaultMessageAnswer(uint32_t style)
{
    struct Buttons {
        std::array<int32_t, 3> ids;
        size_t count;
    };
    static constexpr std::array<Buttons, 7> kButtons{{
        {{kIdOk, 0, 0}, 1},
        {{kIdOk, kIdCancel, 0}, 2},
        {{kIdAbort, kIdRetry, kIdIgnore}, 3},
        {{kIdYes, kIdNo, kIdCancel}, 3},
        {{kIdYes, kIdNo, 0}, 2},
        {{kIdRetry, kIdCancel, 0}, 2},
        {{kIdCancel, kIdTryAgain, kIdContinue}, 3},
    }};
    const uint32_t type = style & kMbTypeMask;
    if (type >= kButtons.size())
        return kIdOk;
    const Buttons& buttons = kButtons[type];
    // A default button past the last one falls back to the first, as the system does.
    const size_t index = (style & kMbDefMask) >> 8;
    // Style 0x103 is type 3 with index 1 and answers kIdNo; 0x201 is type 1 with index 2, past its
    // two buttons, and answers kIdOk.
    return buttons.ids[index < buttons.count ? index : 0];
}

void CYqScriptedAnswers::ExpectMessageBox(int32_t answer)
{
    script.push_back({YqAskKind::Message, answer, {}});
}

void CYqScriptedAnswers::ExpectPopupMenu(int32_t command)
{
    script.push_back({YqAskKind::Menu, command, {}});
}

void CYqScriptedAnswers::ExpectDialog(intptr_t result, std::function<void(void* data)> fill)
{
    script.push_back({YqAskKind::Dialog, result, std::move(fill)});
}

// The unexpected-question handler stays set; only the script, the record and the count start over.
void CYqScriptedAnswers::Clear()
{
    script.clear();
    questions.clear();
    unexpected = 0;
}

std::optional<CYqScriptedAnswers::Answer> CYqScriptedAnswers::Take(YqQuestion question)
{
    // Recorded before the match is tried, so unexpected questions appear in the record too.
    questions.push_back(std::move(question));
    const YqQuestion& asked = questions.back();
    // Only the front answer is compared, so one of another kind holds back those behind it until a
    // question of its kind arrives.
    if (script.empty() || script.front().kind != asked.kind) {
        ++unexpected;
        if (onUnexpected)
            onUnexpected(asked);
        return std::nullopt;
    }
    Answer answer = std::move(script.front());
    script.pop_front();
    return answer;
}

int32_t CYqScriptedAnswers::AskMessageBox(YqWindowRef owner, std::u16string_view text, std::u16string_view caption,
                                          uint32_t style)
{
    YqQuestion question;
    question.kind = YqAskKind::Message;
    question.owner = owner;
    question.text = text;
    question.caption = caption;
    question.style = style;
    const std::optional<Answer> answer = Take(std::move(question));
    return answer ? static_cast<int32_t>(answer->value) : yqDefaultMessageAnswer(style);
}

int32_t CYqScriptedAnswers::AskPopupMenu(YqWindowRef owner, std::span<const YqMenuItem> items, int32_t x, int32_t y)
{
    YqQuestion question;
    question.kind = YqAskKind::Menu;
    question.owner = owner;
    question.items.assign(items.begin(), items.end());
    question.x = x;
    question.y = y;
    const std::optional<Answer> answer = Take(std::move(question));
    return answer ? static_cast<int32_t>(answer->value) : 0;
}

std::optional<intptr_t> CYqScriptedAnswers::AskDialog(std::u16string_view name, void* data, intptr_t cancelResult)
{
    YqQuestion question;
    question.kind = YqAskKind::Dialog;
    question.text = name;
    const std::optional<Answer> answer = Take(std::move(question));
    if (!answer)
        return cancelResult;
    if (answer->fill)
        answer->fill(data);
    return answer->value;
}

IYqAnswers& yqAnswers()
{
    BaseState& state = baseState();
    if (state.answers)
        return *state.answers;
    // Made on the first question that finds no answerer installed, then kept for later ones.
    if (!state.platformAnswers)
        state.platformAnswers = yqMakePlatformAnswers();
    return *state.platformAnswers;
}

IYqAnswers* yqSetAnswers(IYqAnswers* answers)
{
    // The pointer is stored without taking ownership, so the answerer must outlive its
    // installation; handing the previous one back is what lets scopes nest.
    IYqAnswers* const previous = baseState().answers;
    baseState().answers = answers;
    return previous;
}

int32_t yqMessageBox(YqWindowRef owner, std::u16string_view text, std::u16string_view caption, uint32_t style)
{
    return yqAnswers().AskMessageBox(owner, text, caption, style);
}

int32_t yqPopupMenu(YqWindowRef owner, std::span<const YqMenuItem> items, int32_t x, int32_t y)
{
    return yqAnswers().AskPopupMenu(owner, items, x, y);
}

std::optional<intptr_t> yqDialogAnswer(std::u16string_view name, void* data, intptr_t cancelResult)
{
    return yqAnswers().AskDialog(name, data, cancelResult);
}
