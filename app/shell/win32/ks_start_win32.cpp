// The splash window and the Win32 view of the start-up order.
#include "app/shell/ks_startup.h"
#include "app/shell/win32/ks_main_win32.h"
#include "platform/editor/win32/ed_view_win32.h"

#include <commctrl.h>

namespace {

constexpr int kSplashW = 883;
constexpr int kSplashH = 475;
constexpr int kSplashBarH = 17;
constexpr int kSplashLeftW = 601;

LRESULT CALLBACK KsSplashProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CTLCOLORSTATIC) {
        // The right panel's texts stand on the window's own white.
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        // The left panel's picture: a sheet with cut contours.
        RECT left{0, 0, kSplashLeftW, kSplashH - kSplashBarH - 1};
        const KsGdiObject sheet(CreateSolidBrush(RGB(32, 64, 112)));
        FillRect(dc, &left, static_cast<HBRUSH>(sheet.Get()));
        const KsGdiObject pen(CreatePen(PS_SOLID, 4, RGB(255, 170, 40)));
        const HGDIOBJ oldPen = SelectObject(dc, pen.Get());
        const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Ellipse(dc, 80, 90, 260, 270);
        RoundRect(dc, 300, 120, 520, 330, 40, 40);
        const POINT path[] = {{60, 380}, {180, 320}, {300, 390}, {420, 330}, {560, 380}};
        Polyline(dc, path, 5);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class Win32StartView final : public IKsStartView {
public:
    ~Win32StartView() override
    {
        if (splash)
            DestroyWindow(splash);
    }

    void InitApplication() override
    {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
    }

    void ShowSplash(int32_t barMax, std::u16string_view versionLabel) override
    {
        if (!ksRegisterClass(kKsClassSplash, ksGuardedProc<KsSplashProc>, GetSysColorBrush(COLOR_WINDOW)))
            return;
        // A window of its own in the task bar: a window manager stacks it as any other window, so
        // the database login owned by it comes in front (unmanaged, it would stay above them all).
        splash = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_APPWINDOW, kKsClassSplash, L"Kelvaro", WS_POPUP | WS_BORDER,
                                 0, 0, kSplashW, kSplashH, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!splash)
            return;
        const int x = kSplashLeftW + 12;
        ksAddControl(splash, L"STATIC", L"Kelvaro", 0, x, 40, 250, 40, 303, title.Font());
        ksAddControl(splash, L"STATIC", L"CAD/CAM for CNC cutting machines", 0, x, 100, 260, 20, 304, normal.Font());
        ksAddControl(splash, L"STATIC", L"Built on the Zorvik CAD engine", 0, x, 124, 260, 20, 305, normal.Font());
        ksAddControl(splash, L"STATIC", ksW(std::u16string(versionLabel)), 0, x, 170, 260, 24, kKsIdSplashVersion,
                     bold.Font());
        ksAddControl(splash, L"EDIT", L"support@kelvaro.example", ES_READONLY, x, 400, 250, 20, 306, normal.Font());
        bar = ksAddControl(splash, PROGRESS_CLASSW, L"", 0, 0, kSplashH - kSplashBarH - 2, kSplashW - 2, kSplashBarH,
                           kKsIdSplashBar, nullptr);
        SendMessageW(bar, PBM_SETRANGE32, 0, barMax);
        SendMessageW(bar, PBM_SETSTEP, 1, 0);
        SendMessageW(bar, PBM_SETPOS, 0, 0);
        ksCentreWindow(splash);
        ShowWindow(splash, SW_SHOWNOACTIVATE);
        UpdateWindow(splash);
    }

    void StepSplash() override
    {
        if (bar)
            SendMessageW(bar, PBM_STEPIT, 0, 0);
    }

    void Pause(int32_t milliseconds) override
    {
        // Messages that arrived meanwhile are let through so the splash stays painted.
        ksPumpMessages();
        Sleep(static_cast<DWORD>(milliseconds));
    }

    void CreateDataModule() override {}

    void CreateMainWindow() override
    {
        // Scripts run from here on (the macro manager's start-up run first) show the Stop box.
        ksInstallScriptRunHost();
        // The script editors' windows answer inside the program's barrier too.
        TEdView::SetErrorBarrier([](HWND window) { ksShowError(reinterpret_cast<KsWindowRef>(window), u"Kelvaro"); });
        main = ksCreateMainWindow();
    }

    // The tool windows come from the parts of the program that own them.
    void CreateToolWindow(std::u16string_view name) override
    {
        ksMakeToolWindow(name, reinterpret_cast<uintptr_t>(main));
    }

    void DestroyToolWindow(std::u16string_view name) override { ksDestroyToolWindow(name); }

    void HideSplash() override
    {
        if (splash)
            DestroyWindow(splash);
        splash = nullptr;
        bar = nullptr;
    }

    void RunMessageLoop() override
    {
        if (!main)
            return;
        ShowWindow(main, SW_SHOW);
        UpdateWindow(main);
        ksRunMessageLoop();
    }

private:
    HWND splash = nullptr;
    HWND bar = nullptr;
    HWND main = nullptr;
    KsGdiObject normal{ksMakeFont(L"Tahoma", 13, false)};
    KsGdiObject bold{ksMakeFont(L"Tahoma", 16, true)};
    KsGdiObject title{ksMakeFont(L"Tahoma", 32, true)};
};

} // namespace

int ksRunKelvaro()
{
    Win32StartView view;
    return KelvaroMain(view);
}
