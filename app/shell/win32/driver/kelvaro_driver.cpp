// Drives Kelvaro.exe under Wine by messages, as a user would: the first run cancels the initial
// password; the second sets one, watches the splash and the main window, reads both versions
// from the about box, keeps a picture of the main window and closes it. Exit code 0 on success.
// Pictures of every window go to the artefacts folder as kelvaro_*.bmp.
//   kelvaro_driver first|second <program folder> <artefacts folder>
#include "app/shell/win32/ks_picture.h"
#include "app/shell/win32/ks_win32.h"

#include <shellapi.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The limit for each single wait in milliseconds, not for the whole run.
constexpr DWORD kWaitMs = 60000;

// Owns the process and its handles. Every early return of a run passes through the destructor, so
// a failed check leaves no program behind. The zeroed record marks one that did not start.
struct Program {
    PROCESS_INFORMATION info{};
    ~Program()
    {
        if (info.hProcess) {
            // A wait of zero only asks whether the process still runs; after a normal end there is
            // nothing to terminate.
            if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(info.hProcess, 99);
            CloseHandle(info.hProcess);
            CloseHandle(info.hThread);
        }
    }
};

// Returns false, so that a failed check can report and leave in one statement.
bool Fail(const char* what)
{
    std::fprintf(stderr, "kelvaro_driver: %s\n", what);
    return false;
}

// Asks by message because GetWindowText does not read the text of a control in another process. A
// hung window is given up after five seconds and yields an empty text, as does a missing control.
std::wstring Text(HWND window)
{
    wchar_t buffer[512] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000, nullptr);
    return buffer;
}

// For the printed log only; the checks compare the wide text.
std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (const wchar_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Waits for a visible top-level window of the class (and caption, when given).
HWND WaitFor(const wchar_t* className, const wchar_t* caption, const Program& program)
{
    // Ends early when the program has ended, since no window can come after that. Without a
    // caption any window of the class will do.
    for (DWORD waited = 0; waited < kWaitMs; waited += 20) {
        const HWND window = FindWindowW(className, caption);
        if (window && IsWindowVisible(window))
            return window;
        if (WaitForSingleObject(program.info.hProcess, 0) == WAIT_OBJECT_0)
            return nullptr;
        Sleep(20);
    }
    return nullptr;
}

bool WaitGone(const wchar_t* className)
{
    // A program that has ended counts as gone too, because its windows go with it; the later steps
    // notice the end.
    for (DWORD waited = 0; waited < kWaitMs; waited += 20) {
        if (!FindWindowW(className, nullptr))
            return true;
        Sleep(20);
    }
    return false;
}

bool Start(const std::wstring& folder, Program& program)
{
    // The quotes keep a folder with spaces in one piece, and the string is not const because
    // CreateProcessW may write to its command line.
    std::wstring command = L"\"" + folder + L"\\Kelvaro.exe\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &program.info))
        return Fail("Kelvaro.exe does not start");
    return true;
}

bool EndsWithZero(const Program& program)
{
    if (WaitForSingleObject(program.info.hProcess, kWaitMs) != WAIT_OBJECT_0)
        return Fail("Kelvaro.exe does not end");
    // Starts as a failure, so a code that cannot be read does not pass for 0.
    DWORD code = 1;
    GetExitCodeProcess(program.info.hProcess, &code);
    if (code != 0)
        return Fail("Kelvaro.exe ends with a code other than 0");
    return true;
}

bool SavePicture(HWND window, const std::wstring& file);

bool FirstRun(const std::wstring& folder, const std::wstring& artefacts)
{
    Program program;
    if (!Start(folder, program))
        return false;
    const HWND dialog = WaitFor(kKsClassPassword, L"Set initial password for Kelvaro Mode", program);
    if (!dialog)
        return Fail("no initial-password dialog");
    if (IsWindowVisible(GetDlgItem(dialog, kKsIdCurrentPwd)))
        return Fail("the initial-password dialog shows the current-password row");
    // FindWindow finds hidden windows too, so neither window may even have been created yet.
    if (FindWindowW(kKsClassSplash, nullptr) || FindWindowW(kKsClassMain, nullptr))
        return Fail("a window came before the password");
    // Gives the dialog time to paint before its picture is taken.
    Sleep(300);
    if (!SavePicture(dialog, artefacts + L"\\kelvaro_password.bmp"))
        return false;
    // Posted rather than sent, so the driver does not have to wait inside the click while the
    // dialog closes.
    PostMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    return EndsWithZero(program);
}

bool SavePicture(HWND window, const std::wstring& file)
{
    return ksSaveWindowPicture(window, file) || Fail("the picture cannot be written");
}

bool SecondRun(const std::wstring& folder, const std::wstring& artefacts)
{
    Program program;
    if (!Start(folder, program))
        return false;
    // The same caption as in the first run: cancelling there must not have stored a password, so
    // "second" has to follow "first" in the same program folder.
    const HWND dialog = WaitFor(kKsClassPassword, L"Set initial password for Kelvaro Mode", program);
    if (!dialog)
        return Fail("no initial-password dialog on the second run");
    // Sent, not posted: each call returns when the text is set, so both fields are filled before
    // the click on OK arrives.
    SendMessageW(GetDlgItem(dialog, kKsIdNewPwd), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"secret1"));
    SendMessageW(GetDlgItem(dialog, kKsIdConfirmPwd), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"secret1"));
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);

    // The splash goes away by itself, so its version and picture are taken before waiting for the
    // main window.
    const HWND splash = WaitFor(kKsClassSplash, nullptr, program);
    if (!splash)
        return Fail("no splash window");
    const std::wstring splashVersion = Text(GetDlgItem(splash, kKsIdSplashVersion));
    std::printf("splash: %s\n", Narrow(splashVersion).c_str());
    if (splashVersion != L"Version    1.0.0.1")
        return Fail("the splash shows another version");
    Sleep(300);
    if (!SavePicture(splash, artefacts + L"\\kelvaro_splash.bmp"))
        return false;

    const HWND main = WaitFor(kKsClassMain, nullptr, program);
    if (!main)
        return Fail("no main window");
    if (Text(main) != L"Kelvaro")
        return Fail("the main window's caption is not Kelvaro");
    // The main window may come up while the splash is still there, so its end is awaited
    // separately.
    if (!WaitGone(kKsClassSplash))
        return Fail("the splash stays");

    PostMessageW(main, WM_COMMAND, kKsCmdAbout, 0);
    const HWND about = WaitFor(kKsClassAbout, L"Kelvaro", program);
    if (!about)
        return Fail("no about box");
    const std::wstring version = Text(GetDlgItem(about, kKsIdAboutVersion));
    const std::wstring engine = Text(GetDlgItem(about, kKsIdAboutEngineVersion));
    std::printf("about: %s; engine: %s\n", Narrow(version).c_str(), Narrow(engine).c_str());
    if (version != L"Version    1.0.0.1")
        return Fail("the about box shows another version");
    // The engine's version is not fixed here; it only has to be there, and the log shows its
    // value.
    if (engine.empty())
        return Fail("the about box shows no engine version");
    Sleep(300);
    if (!SavePicture(about, artefacts + L"\\kelvaro_about.bmp"))
        return false;
    PostMessageW(GetDlgItem(about, kKsIdAboutClose), BM_CLICK, 0, 0);
    if (!WaitGone(kKsClassAbout))
        return Fail("the about box stays open");

    Sleep(300);
    // Has the area that the about box covered painted again, frame and child windows included,
    // before the picture.
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(300);
    if (!SavePicture(main, artefacts + L"\\kelvaro_main.bmp"))
        return false;
    // Closes the main window as its close button would, after which the process has to end by
    // itself with code 0.
    PostMessageW(main, WM_CLOSE, 0, 0);
    return EndsWithZero(program);
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // Exit code 2 means that too few arguments were given; an unknown phase, a missing folder or a
    // failed check ends with 1.
    if (!argv || argc < 3)
        return 2;
    const std::wstring phase = argv[1];
    bool ok = false;
    if (phase == L"first" && argc >= 4)
        ok = FirstRun(argv[2], argv[3]);
    else if (phase == L"second" && argc >= 4)
        ok = SecondRun(argv[2], argv[3]);
    std::fflush(stdout);
    // The argument array is a single block to be freed with LocalFree, and only here, after the
    // runs have used their folders from it.
    LocalFree(argv);
    return ok ? 0 : 1;
}
