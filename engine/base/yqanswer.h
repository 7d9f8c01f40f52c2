// The answer seam: every message box, popup menu and modal dialog of the engine is asked through
// one process-wide answerer, which is the real one on Windows and a scripted one in tests.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// An owner window as an opaque value (a window handle on Windows); 0 for none.
using YqWindowRef = uintptr_t;

// Message box styles: the values of the Win32 MB_* flags.
inline constexpr uint32_t kMbOk = 0x0;
inline constexpr uint32_t kMbOkCancel = 0x1;
inline constexpr uint32_t kMbAbortRetryIgnore = 0x2;
inline constexpr uint32_t kMbYesNoCancel = 0x3;
inline constexpr uint32_t kMbYesNo = 0x4;
inline constexpr uint32_t kMbRetryCancel = 0x5;
inline constexpr uint32_t kMbCancelTryContinue = 0x6;
inline constexpr uint32_t kMbTypeMask = 0xF;
inline constexpr uint32_t kMbIconError = 0x10;
inline constexpr uint32_t kMbIconQuestion = 0x20;
inline constexpr uint32_t kMbIconWarning = 0x30;
inline constexpr uint32_t kMbIconInformation = 0x40;
inline constexpr uint32_t kMbDefButton1 = 0x0;
inline constexpr uint32_t kMbDefButton2 = 0x100;
inline constexpr uint32_t kMbDefButton3 = 0x200;
inline constexpr uint32_t kMbDefButton4 = 0x300;
inline constexpr uint32_t kMbDefMask = 0xF00;
inline constexpr uint32_t kMbTaskModal = 0x2000;
inline constexpr uint32_t kMbTopmost = 0x40000;

// Message box answers: the values of the Win32 ID* results.
inline constexpr int32_t kIdOk = 1;
inline constexpr int32_t kIdCancel = 2;
inline constexpr int32_t kIdAbort = 3;
inline constexpr int32_t kIdRetry = 4;
inline constexpr int32_t kIdIgnore = 5;
inline constexpr int32_t kIdYes = 6;
inline constexpr int32_t kIdNo = 7;
inline constexpr int32_t kIdTryAgain = 10;
inline constexpr int32_t kIdContinue = 11;

// Popup menu item flags: the values of the Win32 MF_* flags.
inline constexpr uint32_t kMfGrayed = 0x1;
inline constexpr uint32_t kMfChecked = 0x8;
inline constexpr uint32_t kMfSeparator = 0x800;

// A popup menu's answer when the menu could not be made (a dismissed menu answers 0).
inline constexpr int32_t kYqMenuFailed = -1;

struct YqMenuItem {
    int32_t command = 0; // returned when the item is chosen; above 0
    std::u16string text;
    uint32_t flags = 0;
};

enum class YqAskKind { Message, Menu, Dialog };

// One question as the answerer was asked it.
struct YqQuestion {
    YqAskKind kind = YqAskKind::Message;
    YqWindowRef owner = 0;
    std::u16string text;    // the message, or the dialog's name
    std::u16string caption; // the message box's caption
    uint32_t style = 0;     // the message box's style
    std::vector<YqMenuItem> items;
    int32_t x = 0; // where the popup menu opens, in screen pixels
    int32_t y = 0;
};

class IYqAnswers {
public:
    virtual ~IYqAnswers() = default;
    // The button pressed (kIdOk, kIdCancel, ...).
    virtual int32_t AskMessageBox(YqWindowRef owner, std::u16string_view text, std::u16string_view caption,
                                  uint32_t style) = 0;
    // The command of the chosen item, 0 when the menu was dismissed, kYqMenuFailed when it could
    // not be made.
    virtual int32_t AskPopupMenu(YqWindowRef owner, std::span<const YqMenuItem> items, int32_t x, int32_t y) = 0;
    // Asked by a dialog before it shows itself. A result ends the dialog with that result (the
    // answerer may have filled in its data); none lets the dialog show. cancelResult is what the
    // dialog returns when it is cancelled.
    virtual std::optional<intptr_t> AskDialog(std::u16string_view name, void* data, intptr_t cancelResult) = 0;
};

// The answer of a user who presses the default button of a message box of this style.
int32_t yqDefaultMessageAnswer(uint32_t style);

// Answers from a queue filled in advance, recording every question. A question for which the
// next queued answer is missing or of another kind gets the answer of a user who presses the
// default button (a dismissed menu, a cancelled dialog) and is reported to the unexpected-question
// handler when one is set; a queued answer of another kind stays queued.
class CYqScriptedAnswers final : public IYqAnswers {
public:
    void ExpectMessageBox(int32_t answer);
    void ExpectPopupMenu(int32_t command);
    // fill, when given, edits the dialog's data as the user would.
    void ExpectDialog(intptr_t result, std::function<void(void* data)> fill = {});
    void SetUnexpectedHandler(std::function<void(const YqQuestion&)> handler) { onUnexpected = std::move(handler); }

    const std::vector<YqQuestion>& Questions() const { return questions; }
    size_t PendingAnswers() const { return script.size(); }
    size_t UnexpectedCount() const { return unexpected; }
    // Forgets the questions and the answers not yet given.
    void Clear();

    int32_t AskMessageBox(YqWindowRef owner, std::u16string_view text, std::u16string_view caption,
                          uint32_t style) override;
    int32_t AskPopupMenu(YqWindowRef owner, std::span<const YqMenuItem> items, int32_t x, int32_t y) override;
    std::optional<intptr_t> AskDialog(std::u16string_view name, void* data, intptr_t cancelResult) override;

private:
    struct Answer {
        YqAskKind kind;
        intptr_t value;
        std::function<void(void*)> fill;
    };
    // Records the question and takes the next answer when it is of the question's kind.
    std::optional<Answer> Take(YqQuestion question);

    std::deque<Answer> script;
    std::vector<YqQuestion> questions;
    size_t unexpected = 0;
    std::function<void(const YqQuestion&)> onUnexpected;
};

// The answerer of this platform: the Win32 one on Windows; elsewhere a scripted one with an empty
// queue, which answers every question with its default and records it.
std::unique_ptr<IYqAnswers> yqMakePlatformAnswers();

// The answerer in use: the installed one, else the platform's.
IYqAnswers& yqAnswers();
// Installs an answerer (null: the platform's again) and returns the one installed before.
IYqAnswers* yqSetAnswers(IYqAnswers* answers);

// Installs an answerer for the lifetime of the scope.
class YqAnswersScope {
public:
    explicit YqAnswersScope(IYqAnswers& answers) : previous(yqSetAnswers(&answers)) {}
    ~YqAnswersScope() { yqSetAnswers(previous); }
    YqAnswersScope(const YqAnswersScope&) = delete;
    YqAnswersScope& operator=(const YqAnswersScope&) = delete;

private:
    IYqAnswers* previous;
};

// The calls the engine makes.
int32_t yqMessageBox(YqWindowRef owner, std::u16string_view text, std::u16string_view caption, uint32_t style);
int32_t yqPopupMenu(YqWindowRef owner, std::span<const YqMenuItem> items, int32_t x, int32_t y);
std::optional<intptr_t> yqDialogAnswer(std::u16string_view name, void* data, intptr_t cancelResult);
