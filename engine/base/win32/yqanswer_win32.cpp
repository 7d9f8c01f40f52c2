// The Win32 answerer: a real message box and a real popup menu; dialogs show themselves.
#include "engine/base/yqanswer.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/base/win32/yqowner_win32.h"

#include <windows.h>

// Answers the engine's questions with Windows' own message box and popup menu. The assertions
// prove at compile time that the engine's constants equal the Win32 ones, so styles, flags and
// button ids pass through without translation. The answering object holds no data: each call
// builds what it needs and releases it before returning.
static_assert(kMbOk == MB_OK && kMbOkCancel == MB_OKCANCEL && kMbAbortRetryIgnore == MB_ABORTRETRYIGNORE &&
              kMbYesNoCancel == MB_YESNOCANCEL && kMbYesNo == MB_YESNO && kMbRetryCancel == MB_RETRYCANCEL &&
              kMbCancelTryContinue == MB_CANCELTRYCONTINUE && kMbTypeMask == MB_TYPEMASK);
static_assert(kMbIconError == MB_ICONERROR && kMbIconQuestion == MB_ICONQUESTION &&
              kMbIconWarning == MB_ICONWARNING && kMbIconInformation == MB_ICONINFORMATION);
static_assert(kMbDefButton1 == MB_DEFBUTTON1 && kMbDefButton2 == MB_DEFBUTTON2 && kMbDefButton3 == MB_DEFBUTTON3 &&
              kMbDefButton4 == MB_DEFBUTTON4 && kMbDefMask == MB_DEFMASK && kMbTaskModal == MB_TASKMODAL &&
              kMbTopmost == MB_TOPMOST);
static_assert(kIdOk == IDOK && kIdCancel == IDCANCEL && kIdAbort == IDABORT && kIdRetry == IDRETRY &&
              kIdIgnore == IDIGNORE && kIdYes == IDYES && kIdNo == IDNO && kIdTryAgain == IDTRYAGAIN &&
              kIdContinue == IDCONTINUE);
static_assert(kMfGrayed == MF_GRAYED && kMfChecked == MF_CHECKED && kMfSeparator == MF_SEPARATOR);

namespace {

// Owns the menu handle, so the early returns in AskPopupMenu destroy the menu too. Copying is
// barred because two owners would destroy the same menu twice.
class PopupMenu {
public:
    PopupMenu() : menu(CreatePopupMenu()) {}
    ~PopupMenu()
    {
        if (menu)
            DestroyMenu(menu);
    }
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;
    HMENU Get() const { return menu; }

private:
    HMENU menu;
};

class CYqWin32Answers final : public IYqAnswers {
public:
    int32_t AskMessageBox(YqWindowRef owner, std::u16string_view text, std::u16string_view caption,
                          uint32_t style) override
    {
        // A string view need not end in a zero, but MessageBoxW reads up to one, so both texts are
        // copied into terminated strings.
        const std::u16string message(text);
        const std::u16string title(caption);
        return MessageBoxW(yqDialogOwner(reinterpret_cast<HWND>(owner)), yqW(message.c_str()), yqW(title.c_str()),
                           style);
    }

    // Returns the chosen item's command, 0 when the menu is dismissed, or kYqMenuFailed when the
    // menu cannot be built. The position is in screen coordinates.
    int32_t AskPopupMenu(YqWindowRef owner, std::span<const YqMenuItem> items, int32_t x, int32_t y) override
    {
        const PopupMenu menu;
        if (!menu.Get())
            return kYqMenuFailed;
        for (const YqMenuItem& item : items) {
            const std::u16string text(item.text);
            // Only the flags a plain item knows: MF_POPUP and the like would take the command for a handle.
            const UINT flags = (item.flags & kMfSeparator) ? MF_SEPARATOR
                                                           : (MF_STRING | (item.flags & (kMfGrayed | kMfChecked)));
            // The menu keeps its own copy of the text, so the local string may end with each pass.
            // For a separator Windows ignores the text.
            if (!AppendMenuW(menu.Get(), flags, static_cast<UINT_PTR>(item.command), yqW(text.c_str())))
                return kYqMenuFailed;
        }
        const HWND window = reinterpret_cast<HWND>(owner);
        // The menu closes on a click elsewhere only while its owner is in the foreground, and the
        // message posted after it keeps a second menu from closing at once.
        SetForegroundWindow(window);
        // TPM_RETURNCMD delivers the choice as the return value, and TPM_NONOTIFY keeps the owner
        // from getting menu notifications as well. An item whose command is 0 could not be told
        // from a dismissed menu.
        const int32_t command = TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, x, y, 0,
                                               window, nullptr);
        PostMessageW(window, WM_NULL, 0, 0);
        return command;
    }

    std::optional<intptr_t> AskDialog(std::u16string_view, void*, intptr_t) override { return std::nullopt; }
};

} // namespace

std::unique_ptr<IYqAnswers> yqMakePlatformAnswers()
{
    return std::make_unique<CYqWin32Answers>();
}
