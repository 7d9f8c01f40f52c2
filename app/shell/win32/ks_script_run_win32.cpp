// The runner's Win32 side: the Stop box of a long script run, and the messages let through while
// a script runs (input only to the box and the run's own window; painting, timers and the rest to
// every window).
#include "app/shell/ks_script_run.h"
#include "app/shell/ks_texts.h"
#include "app/shell/win32/ks_win32.h"

#include <optional>

namespace {

constexpr const wchar_t* kKsClassStopBox = kKsClassStopBoxName;

class KsStopBoxHost final : public IKsScriptRunHost {
public:
    // The program ends: the script with it; the loop outside sees the quit again. Input goes
    // only to the box and the windows that take it while a script runs.
    bool ProcessMessages() override { return ksRunLoop({.wait = false, .modal = box}); }

    void ShowStopBox(std::u16string_view title) override
    {
        pressed = false;
        if (!ksRegisterClass(kKsClassStopBox, &ksGuardedProc<&KsStopBoxHost::Proc>, GetSysColorBrush(COLOR_BTNFACE)))
            return;
        const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        RECT rect{0, 0, 360, 110};
        AdjustWindowRectEx(&rect, style, FALSE, WS_EX_TOPMOST | WS_EX_DLGMODALFRAME);
        box = CreateWindowExW(WS_EX_TOPMOST | WS_EX_DLGMODALFRAME, kKsClassStopBox, ksW(std::u16string(ksText(u"KS_CAPTION"))), style, CW_USEDEFAULT,
                              CW_USEDEFAULT, rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
        if (!box)
            return;
        input.emplace(box);
        const std::u16string text = ksTextWith(u"KS_STOP_BOX_TEXT", {title});
        ksAddControl(box, L"STATIC", ksW(text), SS_LEFT, 16, 16, 328, 36, kKsIdStopBoxText, font.Font());
        ksAddControl(box, L"BUTTON", ksW(std::u16string(ksText(u"KS_STOP_BOX_BUTTON"))), WS_TABSTOP | BS_DEFPUSHBUTTON, 136, 64, 88, 28, IDCANCEL, font.Font());
        ksCentreWindow(box);
        ShowWindow(box, SW_SHOW);
        UpdateWindow(box);
        SetForegroundWindow(box);
    }

    bool StopPressed() const override { return pressed; }

    void HideStopBox() override
    {
        input.reset();
        if (box)
            DestroyWindow(box);
        box = nullptr;
    }

private:
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND box = nullptr;
    std::optional<KsScriptInputWindow> input;
    bool pressed = false;
    KsGdiObject font{ksMakeFont(L"Tahoma", 13, false)};
};

KsStopBoxHost& StopBoxHost()
{
    static KsStopBoxHost host;
    return host;
}

LRESULT KsStopBoxHost::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Stop, Esc (IDCANCEL through the dialog keys) and the close box all stop the run.
    if ((message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) || message == WM_CLOSE) {
        StopBoxHost().pressed = true;
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

void ksInstallScriptRunHost()
{
    ksSetScriptRunHost(&StopBoxHost());
}
