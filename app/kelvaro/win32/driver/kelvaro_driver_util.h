// The test driver's helpers that its runs share: starting Kelvaro.exe and waiting for it, its
// windows, boxes and controls found and worked by messages, pictures kept, and mouse messages on a
// drawing view.
#pragma once

#include "app/cam/win32/fdm_login_ids.h"
#include "app/shell/ks_action_ids.h"
#include "app/shell/ks_engine_actions.h"
#include "app/shell/win32/ks_picture.h"
#include "app/shell/win32/ks_win32.h"
#include "include/zorvik.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

inline constexpr DWORD kWaitMs = 60000;

// A wait of more than a few seconds is printed with the line that waited: a run's time goes to
// the waits that end by their time-out, and a slow program shows where it is slow.
class WaitWatch {
public:
    explicit WaitWatch(const std::source_location& where) : where_(where), start_(GetTickCount64()) {}
    ~WaitWatch()
    {
        const ULONGLONG took = GetTickCount64() - start_;
        if (took >= kLongWaitMs)
            std::printf("driver: waited %llu ms at %s:%u\n", took, where_.file_name(), static_cast<unsigned>(where_.line()));
    }
    WaitWatch(const WaitWatch&) = delete;
    WaitWatch& operator=(const WaitWatch&) = delete;

private:
    static constexpr ULONGLONG kLongWaitMs = 3000;
    std::source_location where_;
    ULONGLONG start_;
};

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

// The failure said on both streams, so that it stands in the test's output beside what the run
// printed before it, whichever of the two the log keeps.
inline bool Fail(const char* what)
{
    std::printf("kelvaro_driver: FAILED: %s\n", what);
    std::fflush(stdout);
    std::fprintf(stderr, "kelvaro_driver: %s\n", what);
    return false;
}

// Presses a push button of the program as its click reports it: the command goes to the button's
// parent. A posted BM_CLICK presses through the mouse capture and the focus, which another
// program's window may take between its press and its release, leaving the button unclicked.
inline void Press(HWND button)
{
    PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

// Chooses a radio button of a group as a click would: it alone checked, then its command.
inline void ChooseRadio(HWND dialog, int first, int last, int id)
{
    CheckRadioButton(dialog, first, last, id);
    Press(GetDlgItem(dialog, id));
}

inline std::wstring Text(HWND window)
{
    wchar_t buffer[512] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000, nullptr);
    return buffer;
}

inline std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (const wchar_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// A top-level window of the process with the class (and caption, when given), a visible one
// when asked; null when there is none. Windows of other processes (another run's program, a box
// of another test) are passed over.
inline HWND ProcessWindow(const wchar_t* className, const wchar_t* caption, DWORD processId, bool visible)
{
    for (HWND window = FindWindowExW(nullptr, nullptr, className, caption); window;
         window = FindWindowExW(nullptr, window, className, caption)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == processId && (!visible || IsWindowVisible(window)))
            return window;
    }
    return nullptr;
}

// The same, of the program's process.
inline HWND OwnWindow(const wchar_t* className, const wchar_t* caption, const Program& program, bool visible = true)
{
    return ProcessWindow(className, caption, program.info.dwProcessId, visible);
}

// The same, of the process that shows the window `of`.
inline HWND OwnWindow(const wchar_t* className, const wchar_t* caption, HWND of, bool visible = true)
{
    DWORD process = 0;
    GetWindowThreadProcessId(of, &process);
    return ProcessWindow(className, caption, process, visible);
}

inline bool Ended(const Program& program)
{
    return WaitForSingleObject(program.info.hProcess, 0) == WAIT_OBJECT_0;
}

// Why a window did not come: the program ended first, with its exit code, or it did not show it.
inline std::string NotShown(const Program& program, const std::string& what)
{
    DWORD code = 0;
    if (!Ended(program) || !GetExitCodeProcess(program.info.hProcess, &code))
        return "no " + what;
    char text[64];
    std::snprintf(text, sizeof text, "%lu (0x%08lX)", static_cast<unsigned long>(code), static_cast<unsigned long>(code));
    return "Kelvaro.exe ended with the code " + std::string(text) + " before its " + what;
}

// Waits for a visible top-level window of the program with the class (and caption, when given);
// null when none comes or the program ends first.
inline HWND WaitFor(const wchar_t* className, const wchar_t* caption, const Program& program,
                    const std::source_location& where = std::source_location::current())
{
    const WaitWatch watch(where);
    for (DWORD waited = 0; waited < kWaitMs; waited += 20) {
        if (const HWND window = OwnWindow(className, caption, program))
            return window;
        if (Ended(program))
            return nullptr;
        Sleep(20);
    }
    return nullptr;
}

// Waits until no window of the class is left, of any process.
inline bool WaitGone(const wchar_t* className, const std::source_location& where = std::source_location::current())
{
    const WaitWatch watch(where);
    for (DWORD waited = 0; waited < kWaitMs; waited += 20) {
        if (!FindWindowW(className, nullptr))
            return true;
        Sleep(20);
    }
    return false;
}

// Waits until the program has no window of the class left, shown or hidden.
inline bool WaitGone(const wchar_t* className, const Program& program,
                     const std::source_location& where = std::source_location::current())
{
    const WaitWatch watch(where);
    for (DWORD waited = 0; waited < kWaitMs; waited += 20) {
        if (!OwnWindow(className, nullptr, program, false) || Ended(program))
            return true;
        Sleep(20);
    }
    return false;
}

// Whether the window's thread takes a message within the time: it is not busy or hung, and has
// handled the message it was on.
inline bool Answers(HWND window, DWORD ms = 2000, const std::source_location& where = std::source_location::current())
{
    const WaitWatch watch(where);
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, ms, &result) != 0;
}

inline bool Start(const std::wstring& folder, Program& program)
{
    std::wstring command = L"\"" + folder + L"\\Kelvaro.exe\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &program.info))
        return Fail("Kelvaro.exe does not start");
    return true;
}

inline bool EndsWithZero(const Program& program, const std::source_location& where = std::source_location::current())
{
    const WaitWatch watch(where);
    if (WaitForSingleObject(program.info.hProcess, kWaitMs) != WAIT_OBJECT_0)
        return Fail("Kelvaro.exe does not end");
    DWORD code = 1;
    GetExitCodeProcess(program.info.hProcess, &code);
    if (code != 0)
        return Fail("Kelvaro.exe ends with a code other than 0");
    return true;
}

// Asks `done` every `paceMs` (a person answering boxes asks every 10) until it holds or `limitMs`
// have passed.
inline bool WaitUntil(const std::function<bool()>& done, DWORD paceMs = 50, DWORD limitMs = kWaitMs,
                      const std::source_location& where = std::source_location::current())
{
    const WaitWatch watch(where);
    for (DWORD waited = 0; waited < limitMs; waited += paceMs) {
        if (done())
            return true;
        Sleep(paceMs);
    }
    return false;
}

// The window's picture once its thread answers and it has painted itself afresh.
inline bool SavePicture(HWND window, const std::wstring& file)
{
    Answers(window, kWaitMs);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return ksSaveWindowPicture(window, file) || Fail("the picture cannot be written");
}

// The database login comes after the splash: a user name and password typed and OK pressed; the
// picture is kept when a name is given.
inline bool PassLogin(const Program& program, const std::wstring& picture)
{
    const HWND login = WaitFor(kDmClassLogin, L"Database Login", program);
    if (!login)
        return Fail(NotShown(program, "database login").c_str());
    SendMessageW(GetDlgItem(login, kDmIdLoginUserName), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"operator"));
    SendMessageW(GetDlgItem(login, kDmIdLoginPassword), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"typed-login-5"));
    if (!picture.empty() && !SavePicture(login, picture))
        return false;
    Press(GetDlgItem(login, IDOK));
    return WaitGone(kDmClassLogin, program) || Fail("the database login stays open");
}

inline const wchar_t* Z(const std::wstring& text)
{
    return text.c_str();
}

inline std::vector<HWND> Children(HWND parent, const wchar_t* className)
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
inline std::vector<std::wstring> TabCaptions(HWND main)
{
    std::vector<std::wstring> captions;
    for (const HWND sheet : Children(main, L"TTabSheet"))
        captions.push_back(Text(sheet));
    std::sort(captions.begin(), captions.end());
    return captions;
}

// A child window (at any depth) with that control identifier.
inline HWND ChildById(HWND parent, int id)
{
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) {
            auto* s = reinterpret_cast<Search*>(data);
            if (GetDlgCtrlID(child) != s->id)
                return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The item of another process's tree with that text among the top-level items, or among the
// siblings from `first` on: the item is read through memory lent in that process, as a tree
// answers only with its own addresses.
inline LPARAM TreeItem(HWND tree, const std::wstring& text, const Program& program, LPARAM first = 0)
{
    struct Remote {
        TVITEMW item;
        wchar_t text[260];
    };
    void* remote = VirtualAllocEx(program.info.hProcess, nullptr, sizeof(Remote), MEM_COMMIT, PAGE_READWRITE);
    if (!remote)
        return 0;
    LPARAM found = 0;
    for (auto item = first ? first : static_cast<LPARAM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
         item && !found;
         item = static_cast<LPARAM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, item))) {
        Remote local{};
        local.item.mask = TVIF_TEXT;
        local.item.hItem = reinterpret_cast<HTREEITEM>(item);
        local.item.pszText = static_cast<Remote*>(remote)->text;
        local.item.cchTextMax = 260;
        SIZE_T moved = 0;
        if (!WriteProcessMemory(program.info.hProcess, remote, &local, sizeof local, &moved) ||
            !SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote)) ||
            !ReadProcessMemory(program.info.hProcess, remote, &local, sizeof local, &moved))
            continue;
        local.text[259] = L'\0';
        if (text == local.text)
            found = item;
    }
    VirtualFreeEx(program.info.hProcess, remote, 0, MEM_RELEASE);
    return found;
}

// The window of the program that has the keyboard's focus.
inline HWND FocusOf(const Program& program)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(program.info.dwThreadId, &info) ? info.hwndFocus : nullptr;
}

inline bool Command(HWND main, int id)
{
    return PostMessageW(main, WM_COMMAND, static_cast<WPARAM>(id), 0) != FALSE;
}

// Kelvaro started, its login passed with no password and its main window shown: that window, else
// null with the failure said.
inline HWND StartToMainWindow(const std::wstring& folder, Program& program, const char* run)
{
    if (!Start(folder, program) || !PassLogin(program, L""))
        return nullptr;
    const HWND main = WaitFor(kKsClassMain, nullptr, program);
    if (!main)
        Fail(NotShown(program, std::string("main window on the ") + run + " run").c_str());
    return main;
}

// File > New in the main window: true once the new placeholder drawing's tab shows. The start-up
// drawing's tab comes first: a New counted before it would be taken for it. A new tab is counted
// as soon as it is added, while the program is still making its drawing and view (and answers
// this process's questions in between): the New is over once the caption names the new drawing.
inline bool NewPlaceholderDrawing(HWND main)
{
    if (!WaitUntil([&] { return !TabCaptions(main).empty() && Text(main).rfind(L"Kelvaro[", 0) == 0; }))
        return false;
    const size_t tabs = TabCaptions(main).size();
    const std::wstring before = Text(main);
    Command(main, kKsActFileNew);
    return WaitUntil([&] {
        const std::wstring caption = Text(main);
        return TabCaptions(main).size() == tabs + 1 && caption != before && caption.rfind(L"Kelvaro[Noname", 0) == 0;
    });
}

// The file name box of a common file dialog, old-style or new-style.
inline HWND FileNameBox(HWND dialog)
{
    const HWND box = GetDlgItem(dialog, 1148);
    return box ? box : GetDlgItem(dialog, 1152);
}

// A visible box or dialog of the system's class with that caption.
inline HWND WaitForBox(const wchar_t* caption, const Program& program)
{
    return WaitFor(L"#32770", caption, program);
}

// The visible drawing view of the current tab: the engine's view window inside a shown sheet.
inline HWND DrawingView(HWND main)
{
    for (const HWND view : Children(main, L"ClassBaseWnd"))
        if (IsWindowVisible(view) && IsWindowVisible(GetParent(view)))
            return view;
    return nullptr;
}

// The drawing view of the current tab once it has its size: the same over an answer of the
// program, so that a layout still on its way is done.
inline HWND WaitDrawingView(HWND main)
{
    HWND view = nullptr;
    const auto size = [&] {
        RECT client{};
        GetClientRect(view, &client);
        return std::pair{client.right, client.bottom};
    };
    if (!WaitUntil([&] {
            view = DrawingView(main);
            if (!view)
                return false;
            const auto before = size();
            return Answers(main, kWaitMs) && size() == before && before.first > 0 && before.second > 0;
        }))
        return nullptr;
    return view;
}

// The engine shows no sign that a command of the drawing view has started or ended (no text, no
// state another process can read): the messages that follow a command's start are paced by this.
inline constexpr DWORD kCommandPaceMs = 500;

struct Pixel {
    int x;
    int y;
};

inline void Mouse(HWND view, UINT message, WPARAM keys, Pixel at)
{
    PostMessageW(view, message, keys, MAKELPARAM(at.x, at.y));
    Sleep(60);
}

inline void Click(HWND view, Pixel at)
{
    Mouse(view, WM_MOUSEMOVE, 0, at);
    Mouse(view, WM_LBUTTONDOWN, MK_LBUTTON, at);
    Mouse(view, WM_LBUTTONUP, 0, at);
}

// A line drawn in the current tab's view by the Draw menu's Line and two clicks, ended by Esc;
// false when the tab shows no view.
inline bool DrawLineByMouse(HWND main)
{
    const HWND view = WaitDrawingView(main);
    if (!view)
        return false;
    RECT client{};
    GetClientRect(view, &client);
    Command(main, ksFindEngineAction(u"acDrawLine")->id);
    Sleep(kCommandPaceMs);
    Click(view, {client.right / 4, client.bottom / 4});
    Click(view, {client.right * 3 / 4, client.bottom / 3});
    Mouse(view, WM_KEYDOWN, VK_ESCAPE, {client.right / 2, client.bottom / 2});
    return true;
}

struct Point {
    double x;
    double y;
};

inline std::vector<Point> PolylineVertices(ZVHANDLE polyline)
{
    std::vector<Point> points;
    for (ZVHANDLE v = zvPlineGetFirstVer(polyline); v != 0; v = zvPlineGetNextVer(polyline, v))
        points.push_back({zvPropGetFloat(v, CAD_PROP_VER_X), zvPropGetFloat(v, CAD_PROP_VER_Y)});
    return points;
}

// The text of a message box (its static text).
inline std::wstring BoxText(HWND box)
{
    return Text(GetDlgItem(box, 0xFFFF));
}

// A whole number of the settings file; -1 when it has none. The file is read through a handle
// that lets the program replace it meanwhile: GetPrivateProfileInt's handle would refuse the
// program's replacement of its settings while the run watches them.
inline int IniInt(const std::wstring& ini, const wchar_t* section, const wchar_t* key)
{
    const HANDLE file = CreateFileW(ini.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0 && bytes.size() < (1u << 20))
        bytes.append(buffer, read);
    CloseHandle(file);
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        bytes.erase(0, 3);
    const std::string wantedSection = "[" + Narrow(section) + "]";
    const std::string wantedKey = Narrow(key);
    bool inSection = false;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inSection = lstrcmpiA(line.c_str(), wantedSection.c_str()) == 0;
            continue;
        }
        const size_t equals = line.find('=');
        if (inSection && equals != std::string::npos && lstrcmpiA(line.substr(0, equals).c_str(), wantedKey.c_str()) == 0) {
            char* digitsEnd = nullptr;
            const long value = std::strtol(line.c_str() + equals + 1, &digitsEnd, 10);
            return digitsEnd == line.c_str() + equals + 1 ? -1 : static_cast<int>(value);
        }
    }
    return -1;
}

// The whole text of an editor of the program, however long.
inline std::wstring EditorText(HWND editor)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(editor, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length) || length > 1000000)
        return L"";
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutW(editor, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000, &got);
    text.resize(std::min<size_t>(got, text.size()));
    return text;
}

// The Apps menu's item of an application folder, counted from the first; -1 when it has none. The
// menu lists the folders of the Applications folder in the order the system lists them, which is
// read here the same way (another process's menu cannot be read under Wine).
inline int AppsItem(const std::wstring& applications, const std::wstring& name)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((applications + L"\\*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return -1;
    int index = 0;
    int item = -1;
    do {
        const std::wstring entry = found.cFileName;
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || entry == L"." || entry == L"..")
            continue;
        if (entry == name)
            item = index;
        ++index;
    } while (item < 0 && FindNextFileW(search, &found));
    FindClose(search);
    return item;
}

// An application of the Apps menu for one run: a folder of that name in the Applications folder
// with its project file and one Pascal unit, removed again when the run ends (the runs after it
// count the Apps).
class TemporaryApp {
public:
    TemporaryApp(const std::filesystem::path& applications, const std::wstring& name, const std::string& source)
        : folder(applications / name)
    {
        std::filesystem::create_directories(folder);
        const std::string narrow = Narrow(name);
        std::ofstream(folder / (name + L".ssproj"), std::ios::binary) << "Name=" << narrow << "\nUnit=" << narrow << ".psc\n";
        std::ofstream(folder / (name + L".psc"), std::ios::binary) << source;
    }
    ~TemporaryApp()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    TemporaryApp(const TemporaryApp&) = delete;
    TemporaryApp& operator=(const TemporaryApp&) = delete;

private:
    std::filesystem::path folder;
};

// Selects exactly the entries of the zip window's file list with those names and drags them from
// the first onto the source list by mouse messages.
bool DragToSource(HWND zip, const std::vector<std::wstring>& names, const Program& program);

// Runs kept in files of their own.
// kelvaro_driver browser <program folder> <artefacts folder> <NC program> <its part's contours>
bool BrowserRun(const std::wstring& folder, const std::wstring& artefacts, const std::wstring& programFile,
                const std::wstring& contours);
// kelvaro_driver front <program folder> <artefacts folder>, with a window manager on the display
bool FrontRun(const std::wstring& folder, const std::wstring& artefacts);
// kelvaro_driver editors <program folder> <artefacts folder>
bool EditorsRun(const std::wstring& folder, const std::wstring& artefacts);
// kelvaro_driver scriptapp <program folder> <artefacts folder> <the library test's script> <drawing it saves>
bool ScriptAppRun(const std::wstring& folder, const std::wstring& artefacts, const std::wstring& walkFile,
                  const std::wstring& saved);
// kelvaro_driver shipped <program folder> <artefacts folder>
bool ShippedRun(const std::wstring& folder, const std::wstring& artefacts);
// kelvaro_driver stop <program folder> <artefacts folder>, with the developer mode on
bool StopRun(const std::wstring& folder, const std::wstring& artefacts);
// Polylines ended by Space, the menu's Enter and Enter, a diameter dimension, the Open dialog's
// preview of the sample drawing.
bool DraftingRun(const std::wstring& folder, const std::wstring& artefacts);
