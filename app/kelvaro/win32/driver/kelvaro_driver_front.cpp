// The front run, made with a window manager on the display and the program's windows managed by
// it, as on a desktop: every box and modal window the program shows over an always-on-top window
// (or over the splash) must stand in front of it. One start of the program goes through the first
// start with two passwords that differ ("Passwords do not match!" over the topmost password
// dialog), the database login over the splash, a wrong password for Kelvaro Mode ("Incorrect
// Password!" over the topmost password dialog), the zip utility's archive-name dialog over the
// topmost zip window and the drawing browser's save prompt before Export to CAD over the topmost
// browser. Each is in front when the window at its centre is the box (or one of its children) and
// the screen shows the box's own pixels there; a picture of the screen around each is kept.
#include "app/cam/win32/fdrawing_browser_ids.h"
#include "app/kelvaro/win32/driver/kelvaro_driver_util.h"
#include "app/shell/ks_action_ids.h"
#include "app/shell/win32/ks_zip_ids.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// The window manager manages the program's windows while this lives (the test command turns that
// off for its runs without one); the setting is Wine's, read when a program starts.
class ManagedWindows {
public:
    ManagedWindows()
    {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS) {
            key = nullptr;
            return;
        }
        DWORD size = sizeof before;
        had = RegQueryValueExW(key, L"Managed", nullptr, nullptr, reinterpret_cast<BYTE*>(before), &size) ==
              ERROR_SUCCESS;
        Set(L"Y");
    }
    ~ManagedWindows()
    {
        if (!key)
            return;
        if (had)
            Set(before);
        else
            RegDeleteValueW(key, L"Managed");
        RegCloseKey(key);
    }
    ManagedWindows(const ManagedWindows&) = delete;
    ManagedWindows& operator=(const ManagedWindows&) = delete;

private:
    void Set(const wchar_t* value)
    {
        RegSetValueExW(key, L"Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>((lstrlenW(value) + 1) * sizeof(wchar_t)));
    }

    static constexpr wchar_t kKey[] = L"Software\\Wine\\X11 Driver";
    HKEY key = nullptr;
    bool had = false;
    wchar_t before[16] = {};
};

// The share of the box's client pixels (on a grid) that the screen shows as the box draws them.
double ShownShare(HWND box)
{
    RECT client{};
    GetClientRect(box, &client);
    POINT origin{0, 0};
    ClientToScreen(box, &origin);
    const int w = client.right;
    const int h = client.bottom;
    if (w <= 0 || h <= 0)
        return 0;
    KsCapture own(w, h);
    const HDC dc = GetDC(box);
    BitBlt(own.memory, 0, 0, w, h, dc, 0, 0, SRCCOPY);
    ReleaseDC(box, dc);
    own.Read();
    KsCapture shown(w, h);
    BitBlt(shown.memory, 0, 0, w, h, shown.screen, origin.x, origin.y, SRCCOPY);
    shown.Read();
    size_t same = 0;
    size_t all = 0;
    for (int y = 2; y < h - 2; y += 4)
        for (int x = 2; x < w - 2; x += 4) {
            const size_t at = static_cast<size_t>(y) * own.stride + static_cast<size_t>(x) * 3;
            same += std::equal(own.bits.begin() + static_cast<std::ptrdiff_t>(at),
                               own.bits.begin() + static_cast<std::ptrdiff_t>(at + 3),
                               shown.bits.begin() + static_cast<std::ptrdiff_t>(at))
                        ? 1
                        : 0;
            ++all;
        }
    return all ? static_cast<double>(same) / static_cast<double>(all) : 0;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Whether the box stands in front: the window at its centre is the box or its child, and the
// screen shows the box there (a window manager stacks the windows on the display by itself, and
// may keep an always-on-top window over a box the system's order puts above it). The screen
// around the box is kept as a picture either way.
bool InFront(HWND box, const char* what, const std::wstring& picture)
{
    Answers(box, kWaitMs);
    RECT rect{};
    GetWindowRect(box, &rect);
    // The window manager's frame and placement settle after the box is mapped.
    double share = 0;
    HWND hit = nullptr;
    const bool front = WaitUntil([&] {
        GetWindowRect(box, &rect);
        hit = WindowFromPoint({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        share = ShownShare(box);
        return (hit == box || IsChild(box, hit)) && share >= 0.9;
    });
    RECT around{std::max(0L, rect.left - 80), std::max(0L, rect.top - 80),
                std::min(static_cast<LONG>(GetSystemMetrics(SM_CXSCREEN)), rect.right + 80),
                std::min(static_cast<LONG>(GetSystemMetrics(SM_CYSCREEN)), rect.bottom + 80)};
    // The picture once the box has painted itself: the screen there the same twice running.
    std::vector<uint8_t> last;
    WaitUntil([&] {
        KsCapture screen(around.right - around.left, around.bottom - around.top);
        BitBlt(screen.memory, 0, 0, screen.w, screen.h, screen.screen, around.left, around.top, SRCCOPY);
        screen.Read();
        const bool same = screen.bits == last;
        last = std::move(screen.bits);
        return same;
    });
    ksSaveScreenPicture(around, picture);
    std::printf("front: %s: the window at its centre is %s (%s), %.0f%% of its pixels shown\n", what,
                hit == box || IsChild(box, hit) ? "the box" : "another", Narrow(ClassOf(hit)).c_str(), share * 100);
    if (!front)
        return Fail((std::string(what) + " is not in front").c_str());
    return true;
}

// The password dialog's error box with that text in front of it, closed; the dialog then shows
// afresh: that new window, else null with the failure said.
HWND ErrorInFront(HWND dialog, const wchar_t* text, const Program& program, const std::wstring& picture)
{
    const HWND box = WaitForBox(L"Error", program);
    if (!box || BoxText(box) != text) {
        Fail("the password dialog shows no error box");
        return nullptr;
    }
    const std::wstring caption = Text(dialog);
    if (!InFront(box, Narrow(L"\"" + std::wstring(text) + L"\"").c_str(), picture))
        return nullptr;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    if (!WaitUntil([&] { return !IsWindow(box) && !IsWindow(dialog); })) {
        Fail("the error box or the password dialog under it stays");
        return nullptr;
    }
    const HWND again = WaitFor(kKsClassPassword, caption.c_str(), program);
    if (!again)
        Fail("no password dialog after the error");
    return again;
}

// The first start: two passwords that differ, the error box in front of the dialog, then the same
// password twice.
bool FirstStartFront(const Program& program, const std::wstring& artefacts)
{
    const HWND dialog = WaitFor(kKsClassPassword, L"Set initial password for Kelvaro Mode", program);
    if (!dialog)
        return Fail(NotShown(program, "initial-password dialog").c_str());
    SendMessageW(GetDlgItem(dialog, kKsIdNewPwd), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"secret1"));
    SendMessageW(GetDlgItem(dialog, kKsIdConfirmPwd), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"secret2"));
    Press(GetDlgItem(dialog, IDOK));
    const HWND again = ErrorInFront(dialog, L"Passwords do not match!", program,
                                    artefacts + L"\\kelvaro_front_passwords.bmp");
    if (!again)
        return false;
    SendMessageW(GetDlgItem(again, kKsIdNewPwd), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"secret1"));
    SendMessageW(GetDlgItem(again, kKsIdConfirmPwd), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"secret1"));
    Press(GetDlgItem(again, IDOK));
    return true;
}

// The program's top-level windows, said when one that was waited for does not come.
void SayWindows(const Program& program)
{
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == program.info.dwProcessId)
            std::printf("front: window %s \"%s\"%s\n", Narrow(ClassOf(window)).c_str(), Narrow(Text(window)).c_str(),
                        IsWindowVisible(window) ? " shown" : "");
    }
}

// The database login comes while the splash shows, in front of it.
bool LoginFront(const Program& program, const std::wstring& artefacts)
{
    const HWND login = WaitFor(kDmClassLogin, L"Database Login", program);
    if (!login) {
        SayWindows(program);
        return Fail(NotShown(program, "database login").c_str());
    }
    if (!OwnWindow(kKsClassSplash, nullptr, program))
        return Fail("the splash is not shown under the database login");
    SendMessageW(GetDlgItem(login, kDmIdLoginUserName), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"operator"));
    if (!InFront(login, "the database login", artefacts + L"\\kelvaro_front_login.bmp"))
        return false;
    Press(GetDlgItem(login, IDOK));
    return WaitGone(kDmClassLogin, program) || Fail("the database login stays open");
}

// Settings > Kelvaro Mode with a wrong password: the error box in front of the password dialog.
bool KelvaroModeFront(HWND main, const Program& program, const std::wstring& artefacts)
{
    Command(main, kKsActSettingsSetKelvaroMode);
    const HWND dialog = WaitFor(kKsClassPassword, L"Enter password", program);
    if (!dialog)
        return Fail("no password dialog for Kelvaro Mode");
    SendMessageW(GetDlgItem(dialog, kKsIdCurrentPwd), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"wrong12"));
    Press(GetDlgItem(dialog, IDOK));
    const HWND again = ErrorInFront(dialog, L"Incorrect Password!", program,
                                    artefacts + L"\\kelvaro_front_wrong_password.bmp");
    if (!again)
        return false;
    Press(GetDlgItem(again, IDCANCEL));
    return WaitGone(kKsClassPassword, program) || Fail("the password dialog stays open");
}

// The zip utility's Start asks for the archive's name in front of the zip window; cancelled.
bool ZipNameFront(HWND main, const Program& program, const std::wstring& artefacts)
{
    Command(main, kKsActToolsZip);
    const HWND zip = WaitFor(kKsClassZip, L"Kelvaro [Zip]", program);
    if (!zip)
        return Fail("the Zip action shows no zip utility");
    if (!DragToSource(zip, {L"Kelvaro.ini"}, program) ||
        !WaitUntil([&] { return Text(GetDlgItem(zip, kKsIdZipSourceCount)) == L"1"; }))
        return Fail("the settings file is not in the zip utility's source list");
    Press(GetDlgItem(zip, kKsIdZipStart));
    const HWND dialog = WaitFor(L"#32770", nullptr, program);
    if (!dialog)
        return Fail("Start of a zip shows no file dialog");
    // The dialog fills its parts one by one, its folder view last.
    if (!WaitUntil([&] { return !Children(dialog, L"SHELLDLL_DefView").empty() && Answers(dialog); }))
        return Fail("the archive-name dialog shows no folder view");
    if (!InFront(dialog, "the archive-name dialog", artefacts + L"\\kelvaro_front_zip_name.bmp"))
        return false;
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    if (!WaitUntil([&] { return !IsWindow(dialog); }))
        return Fail("the archive-name dialog stays");
    PostMessageW(zip, WM_CLOSE, 0, 0);
    return WaitUntil([&] { return !IsWindowVisible(zip); }) || Fail("the zip utility stays");
}

// A line drawn into a new drawing, then the drawing browser's Export to CAD asks to save it, in
// front of the browser; Cancel keeps both.
bool BrowserPromptFront(HWND main, const Program& program, const std::wstring& artefacts)
{
    if (!NewPlaceholderDrawing(main))
        return Fail("New gives no placeholder drawing");
    if (!DrawLineByMouse(main))
        return Fail("no drawing view in the new tab");
    Command(main, kKsActCAMDrawingBrowser);
    const HWND browser = WaitFor(kDbClassBrowser, kDbCaption, program);
    if (!browser)
        return Fail("CAM > Drawing Browser shows no browser");
    Answers(browser, kWaitMs);
    Press(GetDlgItem(browser, kDbIdExportToCAD));
    const HWND box = WaitForBox(L"Kelvaro", program);
    if (!box)
        return Fail("Export to CAD does not ask to save the changed drawing");
    if (!InFront(box, "the save prompt of Export to CAD", artefacts + L"\\kelvaro_front_browser_export.bmp"))
        return false;
    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    if (!WaitUntil([&] { return !IsWindow(box); }))
        return Fail("the save prompt stays");
    PostMessageW(browser, WM_CLOSE, 0, 0);
    return WaitUntil([&] { return !IsWindowVisible(browser); }) || Fail("the browser stays");
}

} // namespace

bool FrontRun(const std::wstring& folder, const std::wstring& artefacts)
{
    const ManagedWindows managed;
    Program program;
    if (!Start(folder, program) || !FirstStartFront(program, artefacts) || !LoginFront(program, artefacts))
        return false;
    const HWND main = WaitFor(kKsClassMain, nullptr, program);
    if (!main)
        return Fail(NotShown(program, "main window").c_str());
    if (!WaitUntil([&] { return TabCaptions(main).size() == 1; }))
        return Fail("no start-up tab");
    if (!KelvaroModeFront(main, program, artefacts) || !ZipNameFront(main, program, artefacts) ||
        !BrowserPromptFront(main, program, artefacts))
        return false;
    // The drawn line is not kept.
    PostMessageW(main, WM_CLOSE, 0, 0);
    if (const HWND box = WaitForBox(L"Kelvaro", program))
        PostMessageW(box, WM_COMMAND, IDNO, 0);
    return EndsWithZero(program);
}
