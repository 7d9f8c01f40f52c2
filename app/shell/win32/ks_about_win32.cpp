// The about box: the program's version and the engine's, modal over the main window.
#include "app/shell/ks_startup.h"
#include "app/shell/ks_texts.h"
#include "app/shell/ks_verinfo.h"
#include "app/shell/win32/ks_win32.h"
#include "include/zorvik.h"

namespace {

// Size of the client area in pixels, without the frame. The controls placed in OnCreate count on
// it: a label at x 16 with width 291 ends at 307, which leaves the same 16 on the right of 323.
constexpr int kAboutClientW = 323;
constexpr int kAboutClientH = 388;

// The window keeps a raw pointer to this object in its user data, so the object has to outlive the
// window. Show sees to that by blocking until the box is closed and destroying the window before
// it returns. The message handlers report back only through the closed flag.
class AboutWindow {
public:
    void Show(HWND owner)
    {
        if (!ksRegisterClass(kKsClassAbout, &ksGuardedProc<&AboutWindow::Proc>, GetSysColorBrush(COLOR_BTNFACE)))
            return;
        const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        // AdjustWindowRectEx grows the client rectangle outwards, so left and top go negative and
        // the outer size has to be taken as right minus left and bottom minus top.
        RECT rect{0, 0, kAboutClientW, kAboutClientH};
        AdjustWindowRectEx(&rect, style, FALSE, WS_EX_DLGMODALFRAME);
        window = CreateWindowExW(WS_EX_DLGMODALFRAME, kKsClassAbout, L"Kelvaro", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                 rect.right - rect.left, rect.bottom - rect.top, owner, nullptr,
                                 GetModuleHandleW(nullptr), this);
        if (!window)
            return;
        ksCentreWindow(window);
        ShowWindow(window, SW_SHOW);
        // The button already exists here, because WM_CREATE ran inside CreateWindowExW.
        SetFocus(GetDlgItem(window, kKsIdAboutClose));
        ksRunModal(window, owner, &closed);
        // The window may already be gone when the modal loop ends, so it is checked before it is
        // destroyed.
        if (IsWindow(window))
            DestroyWindow(window);
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The last argument of CreateWindowExW arrives here. A message sent before this one finds
        // no pointer and gets the default handling.
        if (message == WM_NCCREATE)
            SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<AboutWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!self)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        switch (message) {
        case WM_CREATE:
            self->OnCreate(hwnd);
            return 0;
        case WM_PAINT:
            self->OnPaint(hwnd);
            return 0;
        case WM_COMMAND:
            // IDCANCEL is the command that dialog keyboard handling sends for Esc.
            if (LOWORD(wParam) == kKsIdAboutClose || LOWORD(wParam) == IDCANCEL)
                self->closed = 1;
            return 0;
        case WM_CLOSE:
            // Only the flag is set. Passing WM_CLOSE on to DefWindowProcW would destroy the window
            // while the modal loop is still using it.
            self->closed = 1;
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
    }

    void OnCreate(HWND hwnd)
    {
        std::u16string version(kKsVersionLabel);
        // A failed version lookup is reported but doesn't stop the box: the label then stands
        // without a number and the remaining controls are still created.
        try {
            version += ksProgramVersionText();
        } catch (const KsVerInfoError& error) {
            ksMessageBox(reinterpret_cast<KsWindowRef>(hwnd),
                         std::u16string(error.what(), error.what() + std::char_traits<char>::length(error.what())),
                         ksText(u"KS_CAPTION"), kKsMbOk | kKsMbIconError);
        }
        // A null answer from the engine becomes an empty string, so its version field stays blank.
        const ZVCHAR* engine = zvPropGetStr(0, CAD_PROP_G_VERSION);
        const std::u16string engineVersion = engine ? ksU(reinterpret_cast<const wchar_t*>(engine)) : std::u16string();
        const HFONT f = normal.Font();
        ksAddControl(hwnd, L"STATIC", L"Kelvaro", SS_CENTER, 16, 110, 291, 30, 400, title.Font());
        ksAddControl(hwnd, L"STATIC", ksW(version), SS_CENTER, 16, 146, 291, 24, kKsIdAboutVersion, bold.Font());
        ksAddControl(hwnd, L"STATIC", L"CAD/CAM for CNC cutting machines", SS_CENTER, 16, 180, 291, 20, 407, f);
        ksAddControl(hwnd, L"STATIC", L"Based on", 0, 40, 226, 70, 20, 402, f);
        ksAddControl(hwnd, L"STATIC", L"Zorvik", 0, 110, 224, 120, 24, 403, bold.Font());
        ksAddControl(hwnd, L"STATIC", L"Version", 0, 40, 252, 70, 20, 404, f);
        ksAddControl(hwnd, L"STATIC", ksW(engineVersion), 0, 110, 252, 180, 20, kKsIdAboutEngineVersion, f);
        ksAddControl(hwnd, L"BUTTON", L"Close", WS_TABSTOP | BS_DEFPUSHBUTTON, 119, 336, 85, 28, kKsIdAboutClose, f);
    }

    // The picture at the top: a band in the program's colours with a stylised cut path.
    static void OnPaint(HWND hwnd)
    {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        // The band ends at y 96, above the first label at y 110, and the points of the path lie
        // between y 22 and 70, inside it.
        RECT band{0, 0, kAboutClientW, 96};
        const KsGdiObject brush(CreateSolidBrush(RGB(32, 64, 112)));
        FillRect(dc, &band, static_cast<HBRUSH>(brush.Get()));
        const KsGdiObject pen(CreatePen(PS_SOLID, 3, RGB(255, 170, 40)));
        const HGDIOBJ old = SelectObject(dc, pen.Get());
        const POINT path[] = {{40, 70}, {90, 26}, {150, 60}, {210, 22}, {280, 66}};
        Polyline(dc, path, 5);
        // GDI can't properly delete a pen that is still selected into a device context, so the
        // previous one goes back first.
        SelectObject(dc, old);
        EndPaint(hwnd, &ps);
    }

    HWND window = nullptr;
    int closed = 0;
    // The controls only borrow these font handles. As members they last until after Show has
    // destroyed the window.
    KsGdiObject normal{ksMakeFont(L"Tahoma", 13, false)};
    KsGdiObject bold{ksMakeFont(L"Tahoma", 19, true)};
    KsGdiObject title{ksMakeFont(L"Tahoma", 26, true)};
};

} // namespace

void ksShowAbout(HWND owner)
{
    AboutWindow about;
    about.Show(ksModalOwner(owner));
}
