// Kelvaro's answer seam: every message box and modal dialog of the program is asked through one
// process-wide answerer, the real one on Windows and a scripted one in tests.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An owner window as an opaque value (a window handle on Windows); 0 for none.
using KsWindowRef = uintptr_t;

// Message box styles and answers: the values of the Win32 MB_* flags and ID* results.
inline constexpr uint32_t kKsMbOk = 0x0;
inline constexpr uint32_t kKsMbOkCancel = 0x1;
inline constexpr uint32_t kKsMbYesNoCancel = 0x3;
inline constexpr uint32_t kKsMbYesNo = 0x4;
inline constexpr uint32_t kKsMbRetryCancel = 0x5;
inline constexpr uint32_t kKsMbIconError = 0x10;
inline constexpr uint32_t kKsMbIconQuestion = 0x20;
inline constexpr uint32_t kKsMbIconInformation = 0x40;
inline constexpr int32_t kKsIdOk = 1;
inline constexpr int32_t kKsIdCancel = 2;
inline constexpr int32_t kKsIdRetry = 4;
inline constexpr int32_t kKsIdYes = 6;
inline constexpr int32_t kKsIdNo = 7;

// One question as the answerer was asked it.
struct KsQuestion {
    bool dialog = false;
    std::u16string text;    // the message, or the dialog's name
    std::u16string caption; // the message box's caption
    uint32_t style = 0;     // the message box's style
};

class IKsAnswers {
public:
    virtual ~IKsAnswers() = default;
    // The button pressed (kKsIdOk, kKsIdCancel, ...).
    virtual int32_t AskMessageBox(KsWindowRef owner, std::u16string_view text, std::u16string_view caption,
                                  uint32_t style) = 0;
    // Asked by a dialog before it shows itself. A result is the button the user pressed after
    // editing the dialog's data; none lets the real dialog show.
    virtual std::optional<int32_t> AskDialog(std::u16string_view name, void* data) = 0;
};

// Answers from a queue filled in advance, recording every question. A message box without a
// queued answer gets its first button; a dialog without one is cancelled.
class CKsScriptedAnswers final : public IKsAnswers {
public:
    void ExpectMessageBox(int32_t answer) { script.push_back({false, answer, {}}); }
    // fill, when given, edits the dialog's data as the user would before pressing the button.
    void ExpectDialog(int32_t button, std::function<void(void* data)> fill = {})
    {
        script.push_back({true, button, std::move(fill)});
    }
    const std::vector<KsQuestion>& Questions() const { return questions; }
    size_t PendingAnswers() const { return script.size(); }
    size_t UnexpectedCount() const { return unexpected; }

    int32_t AskMessageBox(KsWindowRef owner, std::u16string_view text, std::u16string_view caption,
                          uint32_t style) override;
    std::optional<int32_t> AskDialog(std::u16string_view name, void* data) override;

private:
    struct Answer {
        bool dialog;
        int32_t value;
        std::function<void(void*)> fill;
    };
    std::optional<Answer> Take(KsQuestion question);

    std::deque<Answer> script;
    std::vector<KsQuestion> questions;
    size_t unexpected = 0;
};

// The answerer in use: the installed one, else the platform's (the real boxes on Windows; a
// scripted one with an empty queue elsewhere). While a script runs, every question first lets the
// script's runner poll (ksScriptRunMayWait), and a stopped run's questions are cancelled unasked.
IKsAnswers& ksAnswers();
// Installs an answerer (null: the platform's again) and returns the one installed before.
IKsAnswers* ksSetAnswers(IKsAnswers* answers);

// Installs an answerer for the lifetime of the scope.
class KsAnswersScope {
public:
    explicit KsAnswersScope(IKsAnswers& answers) : previous(ksSetAnswers(&answers)) {}
    ~KsAnswersScope() { ksSetAnswers(previous); }
    KsAnswersScope(const KsAnswersScope&) = delete;
    KsAnswersScope& operator=(const KsAnswersScope&) = delete;

private:
    IKsAnswers* previous;
};

int32_t ksMessageBox(KsWindowRef owner, std::u16string_view text, std::u16string_view caption, uint32_t style);
