// Helpers the program's windows share: text casts, a font and GDI objects owned by RAII, the
// modal loop, and the window classes of the program's forms.
#pragma once

#include "app/shell/ks_action_ids.h"
#include "app/shell/ks_barrier.h"

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

inline const wchar_t* ksW(const std::u16string& text)
{
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

inline std::u16string ksU(const wchar_t* text)
{
    return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

// The text of a window or control.
std::u16string ksWindowText(HWND window);

// A GDI object deleted with its owner; copying deleted.
class KsGdiObject {
public:
    explicit KsGdiObject(HGDIOBJ object = nullptr) : handle(object) {}
    ~KsGdiObject()
    {
        if (handle)
            DeleteObject(handle);
    }
    KsGdiObject(const KsGdiObject&) = delete;
    KsGdiObject& operator=(const KsGdiObject&) = delete;
    HGDIOBJ Get() const { return handle; }
    HFONT Font() const { return static_cast<HFONT>(handle); }

private:
    HGDIOBJ handle;
};

// A font of the given face, height in pixels and weight.
HFONT ksMakeFont(const wchar_t* face, int pixels, bool bold);
// The fixed-pitch font of the script editors, the given height in pixels.
HFONT ksMakeFixedFont(int pixels);

// Registers a window class of the program once (its name is the form's class name).
bool ksRegisterClass(const wchar_t* name, WNDPROC proc, HBRUSH background);

// The owner of a message box or modal window: the window the user acted in, so that the box stands
// in front of it (over a topmost window too) and a window manager stacks it there. The top-level
// window of `given` (a handle of no window is kept: the system refuses the box); with none given,
// this thread's active window; else its visible top-level window highest
// in the stacking order (the splash during the start). A disabled owner (a modal window runs over
// it) gives the visible, enabled popup last active over it.
HWND ksModalOwner(HWND given = nullptr);

// Disables the owner, runs the program's message loop with the window's dialog keys first until
// *result is non-zero, the window is gone or the loop ends, and enables the owner again. A WM_QUIT
// met on the way is posted again for the outer loop.
void ksRunModal(HWND window, HWND owner, const int* result);

// Every window procedure of the program runs inside the one barrier (ks_barrier.h): an error that
// escapes it is shown in a box over the window and the message answers 0.
template <WNDPROC Proc> LRESULT CALLBACK ksGuardedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ksBarrier(reinterpret_cast<KsWindowRef>(hwnd), LRESULT{0},
                     [&] { return Proc(hwnd, message, wParam, lParam); });
}

// The window procedure of a form object: the object given as the creation parameter is kept with
// the window, and its Handle answers every message after that; inside the barrier.
template <class Form> LRESULT ksFormProcBody(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self)
        return self->Handle(hwnd, message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
template <class Form> LRESULT CALLBACK ksFormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ksBarrier(reinterpret_cast<KsWindowRef>(hwnd), LRESULT{0},
                     [&] { return ksFormProcBody<Form>(hwnd, message, wParam, lParam); });
}

// The messages of a form with OK and Cancel: the form makes its controls on WM_CREATE, OK runs its
// OnOk, Cancel and the close box its OnCancel; the rest goes to the default procedure.
template <class Form> LRESULT ksHandleOkCancelForm(Form& form, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        form.OnCreate(hwnd);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
            form.OnOk(hwnd);
        else if (LOWORD(wParam) == IDCANCEL)
            form.OnCancel();
        return 0;
    case WM_CLOSE:
        form.OnCancel();
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// Modeless tool windows take their keyboard first (Tab, Enter, their editors' own keys), before
// the main window's accelerators: the message loops ask ksModelessDialogMessage before anything else.
void ksAddModelessWindow(HWND window);
void ksRemoveModelessWindow(HWND window);
// True when a visible modeless window that holds the message's window has handled the message.
bool ksModelessDialogMessage(MSG& msg);

// The program's one way of handling a message it took from the queue: a key for a modeless window
// (the IDE, the machines window, the macro manager, the zip utility ...) goes there first; the main
// window's shortcuts only get keys of windows that are not modeless, and only from the main loop
// (`shortcuts`); the rest is translated and dispatched.
void ksDispatchMessage(MSG& msg, bool shortcuts);
// While a script runs, the program's pumps (the loops that do not wait, which run in the middle of
// the script's calls) hold back the input of every window but the Stop box, the windows in scope
// of a KsScriptInputWindow (the window a run was started from, for its own Pause, Stop or Cancel)
// and a modal window the script shows; painting, timers and the rest go through, so nothing
// re-enters the program mid-call.
class KsScriptInputWindow {
public:
    explicit KsScriptInputWindow(HWND takesInput);
    ~KsScriptInputWindow();
    KsScriptInputWindow(const KsScriptInputWindow&) = delete;
    KsScriptInputWindow& operator=(const KsScriptInputWindow&) = delete;

private:
    HWND window;
};
// How a use of the program's one message loop takes and handles messages.
struct KsMessageLoop {
    // Waits for messages (GetMessage) or, false, handles only those waiting and returns.
    bool wait = true;
    // The main loop: the main window's shortcuts, and the quit ends the program (not posted again).
    bool main = false;
    // A modal window or box: its own dialog keys come first.
    HWND modal = nullptr;
    // Messages taken and dropped unhandled.
    std::function<bool(const MSG&)> drop{};
    // Asked before each message: true ends the loop.
    std::function<bool()> done{};
};
// The program's one message loop: every loop, pump and modal wait of the program runs through it,
// and each message it handles goes through ksDispatchMessage. False when the program was asked to
// end (the quit is posted again for the loops outside, except by the main loop).
bool ksRunLoop(const KsMessageLoop& loop);
// Handles every waiting message without shortcuts (a long action lets the program breathe); false,
// with the quit posted again for the main loop, when the program was asked to end.
bool ksPumpMessages();
// The main loop: until the quit message.
void ksRunMessageLoop();

// A child control with the dialog font.
HWND ksAddControl(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int x, int y, int w, int h,
                  int id, HFONT font);

// Places a window of the given client size at the centre of the screen.
void ksCentreWindow(HWND window);

// The program's forms: their window classes are these names.
inline constexpr wchar_t kKsClassPassword[] = L"TfrmPasword";
inline constexpr wchar_t kKsClassSplash[] = L"TfrmSplash";
inline constexpr wchar_t kKsClassMain[] = L"TfrmMain";
inline constexpr wchar_t kKsClassAbout[] = L"TfrmAbout";

// Control and command identifiers that the test driver uses too.
inline constexpr int kKsIdCurrentPwd = 101;
inline constexpr int kKsIdNewPwd = 102;
inline constexpr int kKsIdConfirmPwd = 103;
inline constexpr int kKsIdSplashVersion = 301;
inline constexpr int kKsIdSplashBar = 302;
inline constexpr int kKsIdAboutVersion = 401;
inline constexpr int kKsIdAboutEngineVersion = 405;
inline constexpr int kKsIdAboutClose = 406;
inline constexpr int kKsCmdKelvaroMode = kKsActSettingsSetKelvaroMode;
inline constexpr int kKsCmdChangePassword = kKsActSystemChangePwd;
inline constexpr int kKsCmdAbout = kKsActHelpAbout;
inline constexpr int kKsCmdCamPostprocessors = kKsActCAMPostprocessors;
// The document tabs, the left panel's controls and the button that shows or hides it.
inline constexpr int kKsIdDocumentTabs = 501;
inline constexpr int kKsIdFileTree = 502;
inline constexpr int kKsIdLeftPages = 503;
inline constexpr int kKsIdArcType = 504;
inline constexpr int kKsIdPgmType = 505;
inline constexpr int kKsIdFeedRate = 506;
inline constexpr int kKsIdGCodeText = 507;
inline constexpr int kKsIdLeftButton = 508;

// The Stop box of long script runs (ks_script_run.h) for the program's runs; its text's identifier.
void ksInstallScriptRunHost();
inline constexpr int kKsIdStopBoxText = 601;
inline constexpr wchar_t kKsClassStopBoxName[] = L"TfrmScriptStop";

// The about box, modal over its owner; every opening is a new instance.
void ksShowAbout(HWND owner);
