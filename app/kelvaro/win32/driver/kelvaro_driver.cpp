// Drives Kelvaro.exe under Wine by messages, as a user would: the first run cancels the initial
// password; the second sets one, watches the splash and the main window, reads both versions
// from the about box, keeps a picture of the main window and closes it; the third works with
// documents in tabs: New twice, a drawing opened from the file tree, Save As through the engine's
// dialog (read back through the engine here), and a close with unsaved changes answered No in the
// save box. The second and third runs answer the database login, which the first start of the
// second run follows by making the machines database. Exit code 0 on success. Pictures of every
// window go to the artefacts folder as kelvaro_*.bmp.
//   kelvaro_driver first|second|tabs <program folder> <artefacts folder>
#include "app/cam/win32/fdm_login_ids.h"
#include "app/cam/win32/fmachines_ids.h"
#include "app/shell/ks_action_ids.h"
#include "app/shell/win32/ks_picture.h"
#include "app/shell/win32/ks_win32.h"
#include "include/zorvik.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <functional>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr DWORD kWaitMs = 60000;

struct Program {
    PROCESS_INFORMATION info{};
    ~Program()
    {
        if (info.hProcess) {
            if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(info.hProcess, 99);
            CloseHandle(info.hProcess);
            CloseHandle(info.hThread);
        }
    }
};

bool Fail(const char* what)
{
    std::fprintf(stderr, "kelvaro_driver: %s\n", what);
    return false;
}

std::wstring Text(HWND window)
{
    wchar_t buffer[512] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000, nullptr);
    return buffer;
}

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
    for (DWORD waited = 0; waited < kWaitMs; waited += 20) {
        if (!FindWindowW(className, nullptr))
            return true;
        Sleep(20);
    }
    return false;
}

bool Start(const std::wstring& folder, Program& program)
{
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
    DWORD code = 1;
    GetExitCodeProcess(program.info.hProcess, &code);
    if (code != 0)
        return Fail("Kelvaro.exe ends with a code other than 0");
    return true;
}

bool SavePicture(HWND window, const std::wstring& file);
bool PassLogin(const Program& program, const std::wstring& picture);
bool ShowMachines(HWND main, const Program& program, const std::wstring& artefacts);

bool WaitUntil(const std::function<bool()>& done)
{
    for (DWORD waited = 0; waited < kWaitMs; waited += 50) {
        if (done())
            return true;
        Sleep(50);
    }
    return false;
}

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
    if (FindWindowW(kKsClassSplash, nullptr) || FindWindowW(kKsClassMain, nullptr))
        return Fail("a window came before the password");
    Sleep(300);
    if (!SavePicture(dialog, artefacts + L"\\kelvaro_password.bmp"))
        return false;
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
    const HWND dialog = WaitFor(kKsClassPassword, L"Set initial password for Kelvaro Mode", program);
    if (!dialog)
        return Fail("no initial-password dialog on the second run");
    SendMessageW(GetDlgItem(dialog, kKsIdNewPwd), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"secret1"));
    SendMessageW(GetDlgItem(dialog, kKsIdConfirmPwd), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"secret1"));
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);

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
    if (!PassLogin(program, artefacts + L"\\kelvaro_db_login.bmp"))
        return false;

    const HWND main = WaitFor(kKsClassMain, nullptr, program);
    if (!main)
        return Fail("no main window");
    // The start-up document: a new drawing from the template, named by the placeholder.
    if (!WaitUntil([&] { return Text(main).rfind(L"Kelvaro[Noname1", 0) == 0; }))
        return Fail("the main window's caption does not name the start-up drawing");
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
    if (engine.empty())
        return Fail("the about box shows no engine version");
    Sleep(300);
    if (!SavePicture(about, artefacts + L"\\kelvaro_about.bmp"))
        return false;
    PostMessageW(GetDlgItem(about, kKsIdAboutClose), BM_CLICK, 0, 0);
    if (!WaitGone(kKsClassAbout))
        return Fail("the about box stays open");
    if (!ShowMachines(main, program, artefacts))
        return false;

    Sleep(300);
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(300);
    if (!SavePicture(main, artefacts + L"\\kelvaro_main.bmp"))
        return false;
    PostMessageW(main, WM_CLOSE, 0, 0);
    return EndsWithZero(program);
}

// The CAM menu's Postprocessors shows the machines window made at start, over the sample machine,
// with an empty result view; Close hides it again.
bool ShowMachines(HWND main, const Program& program, const std::wstring& artefacts)
{
    PostMessageW(main, WM_COMMAND, kKsCmdCamPostprocessors, 0);
    const HWND machines = WaitFor(kFmClassMachines, L"Machines", program);
    if (!machines)
        return Fail("no machines window");
    const LRESULT rows = SendMessageW(GetDlgItem(machines, kFmIdMachineGrid), LVM_GETITEMCOUNT, 0, 0);
    std::printf("machines: %d\n", static_cast<int>(rows));
    if (rows != 1)
        return Fail("the machines window does not list the sample machine alone");
    if (!Text(GetDlgItem(machines, kFmIdResult)).empty())
        return Fail("the machines window's result view is not empty");
    Sleep(300);
    if (!SavePicture(machines, artefacts + L"\\kelvaro_machines_start.bmp"))
        return false;
    PostMessageW(GetDlgItem(machines, kFmIdClose), BM_CLICK, 0, 0);
    if (!WaitUntil([&] { return !IsWindowVisible(machines); }))
        return Fail("the machines window stays on the screen");
    return true;
}

// The database login comes after the splash: a user name and password typed and OK pressed; the
// picture is kept when a name is given.
bool PassLogin(const Program& program, const std::wstring& picture)
{
    const HWND login = WaitFor(kDmClassLogin, L"Database Login", program);
    if (!login)
        return Fail("no database login");
    SendMessageW(GetDlgItem(login, kDmIdLoginUserName), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"operator"));
    SendMessageW(GetDlgItem(login, kDmIdLoginPassword), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"typed-login-5"));
    Sleep(300);
    if (!picture.empty() && !SavePicture(login, picture))
        return false;
    PostMessageW(GetDlgItem(login, IDOK), BM_CLICK, 0, 0);
    return WaitGone(kDmClassLogin) || Fail("the database login stays open");
}

const wchar_t* Z(const std::wstring& text)
{
    return text.c_str();
}

std::vector<HWND> Children(HWND parent, const wchar_t* className)
{
    struct Search {
        const wchar_t* className;
        std::vector<HWND> found;
    } search{className, {}};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) {
            auto* s = reinterpret_cast<Search*>(data);
            wchar_t name[64] = {};
            GetClassNameW(child, name, 64);
            if (lstrcmpiW(name, s->className) == 0)
                s->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The tab captions, sorted (each sheet carries its tab's caption).
std::vector<std::wstring> TabCaptions(HWND main)
{
    std::vector<std::wstring> captions;
    for (const HWND sheet : Children(main, L"TTabSheet"))
        captions.push_back(Text(sheet));
    std::sort(captions.begin(), captions.end());
    return captions;
}

bool Command(HWND main, int id)
{
    return PostMessageW(main, WM_COMMAND, static_cast<WPARAM>(id), 0) != FALSE;
}

// A visible box or dialog of the system's class with that caption.
HWND WaitForBox(const wchar_t* caption, const Program& program)
{
    return WaitFor(L"#32770", caption, program);
}

bool TabsRun(const std::wstring& folder, const std::wstring& artefacts)
{
    zvInitialize();
    const std::wstring drawings = folder + L"\\data\\Drawings";
    CreateDirectoryW(Z(drawings), nullptr);
    const std::wstring part = drawings + L"\\part.zvd";
    const std::wstring saved = drawings + L"\\saved.zvd";
    {
        const ZVHANDLE drawing = zvCreateDrawing();
        zvDrwNew(drawing, reinterpret_cast<const ZVCHAR*>(L""), 0);
        zvDrwAddLayer(drawing, reinterpret_cast<const ZVCHAR*>(L"DriverLayer"), nullptr, 0, 0);
        const bool written = zvDrwSave(drawing, reinterpret_cast<const ZVCHAR*>(part.c_str()), 0, 0) == 1;
        zvDeleteDrawing(drawing);
        if (!written)
            return Fail("the drawing for the file tree cannot be written");
    }

    Program program;
    if (!Start(folder, program) || !PassLogin(program, L""))
        return false;
    const HWND main = WaitFor(kKsClassMain, nullptr, program);
    if (!main)
        return Fail("no main window on the tabs run");
    if (!WaitUntil([&] { return TabCaptions(main).size() == 1; }))
        return Fail("no start-up tab");

    Command(main, kKsActFileNew);
    Command(main, kKsActFileNew);
    const std::vector<std::wstring> names{L"Noname1", L"Noname2", L"Noname3"};
    if (!WaitUntil([&] { return TabCaptions(main) == names; })) {
        for (const std::wstring& caption : TabCaptions(main))
            std::printf("tab: %s\n", Narrow(caption).c_str());
        return Fail("New twice does not give the tabs Noname2 and Noname3");
    }
    std::printf("tabs after New twice: Noname1 Noname2 Noname3; caption %s\n", Narrow(Text(main)).c_str());

    const std::vector<HWND> trees = Children(main, WC_TREEVIEWW);
    if (trees.size() != 1)
        return Fail("no file tree");
    const auto item = static_cast<LPARAM>(SendMessageW(trees[0], TVM_GETNEXTITEM, TVGN_ROOT, 0));
    if (!item)
        return Fail("the file tree lists nothing");
    SendMessageW(trees[0], TVM_SELECTITEM, TVGN_CARET, item);
    const std::wstring partCaption = L"Kelvaro[" + part + L"]";
    if (!WaitUntil([&] { return Text(main) == partCaption && TabCaptions(main).size() == 4; }))
        return Fail("the drawing chosen in the file tree is not in a tab of its own");
    std::printf("opened from the tree: %s\n", Narrow(Text(main)).c_str());
    Sleep(300);
    if (!SavePicture(main, artefacts + L"\\kelvaro_tabs_four.bmp"))
        return false;

    Command(main, kKsActFileSaveAs);
    const HWND dialog = WaitFor(L"#32770", nullptr, program);
    if (!dialog)
        return Fail("no save dialog");
    Sleep(300);
    SavePicture(dialog, artefacts + L"\\kelvaro_saveas.bmp");
    HWND name = GetDlgItem(dialog, 1148);
    if (!name)
        name = GetDlgItem(dialog, 1152);
    if (!name)
        return Fail("the save dialog has no file name box");
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(saved.c_str()));
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    const std::wstring savedCaption = L"Kelvaro[" + saved + L"]";
    if (!WaitUntil([&] { return Text(main) == savedCaption; }))
        return Fail("Save As does not give the drawing its new name");
    {
        const ZVHANDLE drawing = zvCreateDrawing();
        const bool read = zvDrwLoad(drawing, reinterpret_cast<const ZVCHAR*>(saved.c_str()), 0) > 0 &&
                          zvDrwGetObjectByName(drawing, CAD_OBJ_LAYER, reinterpret_cast<const ZVCHAR*>(L"DriverLayer")) &&
                          zvDrwGetObjectByName(drawing, CAD_OBJ_LAYER, reinterpret_cast<const ZVCHAR*>(L"KerfOFF"));
        zvDeleteDrawing(drawing);
        if (!read)
            return Fail("the engine does not read back what Save As wrote");
    }
    std::printf("saved as: %s\n", Narrow(Text(main)).c_str());

    // A change to the drawing, then Close: the save box, answered No by a click.
    Command(main, kKsActShowGrid);
    Command(main, kKsActFileClose);
    const HWND box = WaitForBox(L"Kelvaro", program);
    if (!box)
        return Fail("closing with unsaved changes brings no save box");
    Sleep(300);
    SavePicture(box, artefacts + L"\\kelvaro_savebox.bmp");
    PostMessageW(GetDlgItem(box, IDNO), BM_CLICK, 0, 0);
    if (!WaitUntil([&] { return TabCaptions(main).size() == 3; }))
        return Fail("No in the save box does not close the tab");

    // Close the active tab (the first after a close): two are left.
    Command(main, kKsActFileClose);
    if (!WaitUntil([&] { return TabCaptions(main).size() == 2; }))
        return Fail("Close does not close an unchanged tab");
    Sleep(300);
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(300);
    if (!SavePicture(main, artefacts + L"\\kelvaro_tabs.bmp"))
        return false;
    PostMessageW(main, WM_CLOSE, 0, 0);
    return EndsWithZero(program);
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3)
        return 2;
    const std::wstring phase = argv[1];
    bool ok = false;
    if (phase == L"first" && argc >= 4)
        ok = FirstRun(argv[2], argv[3]);
    else if (phase == L"second" && argc >= 4)
        ok = SecondRun(argv[2], argv[3]);
    else if (phase == L"tabs" && argc >= 4)
        ok = TabsRun(argv[2], argv[3]);
    std::fflush(stdout);
    LocalFree(argv);
    return ok ? 0 : 1;
}
