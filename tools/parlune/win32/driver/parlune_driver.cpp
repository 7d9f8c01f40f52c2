// Drives Parlune.exe under Wine by messages, as a translator would: started in a scratch folder
// without a configuration file, its window is 500 by 300 at (0, 0); it opens an original file
// through the menu and the open dialog, types a translated text through the grid's in-place
// editor, names the language in dialog 1971, saves through the save dialog, and the saved file
// loads into the engine's language table. With a text typed and not saved, "Open Original..."
// and "Exit" bring the save prompt (Cancel keeps the window and the text; No ends the program).
// Pictures of the main window and both dialogs go to the artefacts folder as parlune_*.bmp. The
// second run starts it again with the configuration the first one wrote: the remembered original
// and translation are open, and closing without changes asks nothing. The third opens the engine's
// English texts (written through the engine) as the original and as the translation: each within
// 2 seconds of the dialog's OK, the window answering a message meanwhile, with a picture.
//   parlune_driver first|second|large <program folder> <artefacts folder>
#include "tools/parlune/win32/lng_ids.h"

#include "engine/base/win32/tests/window_test_support.h"
#include "include/zorvik.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <fstream>
#include <functional>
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
    std::fprintf(stderr, "parlune_driver: %s\n", what);
    return false;
}

// A push button pressed as its click reports it, to its parent: a posted BM_CLICK goes through
// the mouse capture and the focus, which another program's window may take halfway.
void Press(HWND button)
{
    PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

std::wstring Text(HWND window)
{
    wchar_t buffer[1024] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000, nullptr);
    return buffer;
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (const wchar_t c : text)
        out += c == L'\n' ? '|' : c < 128 ? static_cast<char>(c) : '?';
    return out;
}

bool WaitUntil(const std::function<bool()>& done)
{
    for (DWORD waited = 0; waited < kWaitMs; waited += 50) {
        if (done())
            return true;
        Sleep(50);
    }
    return false;
}

// A visible top-level window of the program's process with that class and caption (any caption
// when null) that has a child of the given id (any when 0).
HWND FindOwn(const Program& program, const wchar_t* className, const wchar_t* caption, int childId)
{
    struct Search {
        DWORD process;
        const wchar_t* className;
        const wchar_t* caption;
        int childId;
        HWND found;
    } search{program.info.dwProcessId, className, caption, childId, nullptr};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (process != s.process || !IsWindowVisible(window) || lstrcmpW(name, s.className) != 0)
                return TRUE;
            if (s.caption && Text(window) != s.caption)
                return TRUE;
            if (s.childId && !GetDlgItem(window, s.childId))
                return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitOwn(const Program& program, const wchar_t* className, const wchar_t* caption, int childId = 0)
{
    HWND found = nullptr;
    WaitUntil([&] {
        found = FindOwn(program, className, caption, childId);
        return found != nullptr || WaitForSingleObject(program.info.hProcess, 0) == WAIT_OBJECT_0;
    });
    return found;
}

// The screen's pixels under the window, with its children, as a BMP file.
bool SavePicture(HWND window, const std::wstring& file)
{
    SetForegroundWindow(window);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(400);
    RECT rect{};
    GetWindowRect(window, &rect);
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, rect.left, rect.top, SRCCOPY);
    const bool saved = testSaveBmp(file, w, h, [&](int x, int y) { return GetPixel(memory, x, y); });
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return saved || Fail("a picture cannot be written");
}

// A language file of the given records (number 01).
void WriteLanguageFile(const std::wstring& path, const wchar_t* name,
                       const std::vector<std::pair<std::wstring, std::wstring>>& records)
{
    std::vector<uint16_t> units{'Z', 'V', 'L', 'N', 'G', '0', '1', 0};
    auto text = [&](const std::wstring& t) {
        units.push_back(static_cast<uint16_t>(t.size()));
        units.insert(units.end(), t.begin(), t.end());
    };
    text(name);
    for (const auto& [key, value] : records) {
        text(key);
        text(value);
    }
    units.push_back(0x7A65);
    std::ofstream(path.c_str(), std::ios::binary)
        .write(reinterpret_cast<const char*>(units.data()), static_cast<std::streamsize>(units.size() * 2));
}

// The name typed into a file dialog of the program and its OK pressed.
bool ChooseInFileDialog(const Program& program, const std::wstring& path, const std::wstring& picture)
{
    const HWND dialog = WaitOwn(program, L"#32770", nullptr, IDOK);
    if (!dialog)
        return Fail("no file dialog");
    Sleep(300);
    if (!picture.empty() && !SavePicture(dialog, picture))
        return false;
    HWND name = GetDlgItem(dialog, 1148);
    if (!name)
        name = GetDlgItem(dialog, 1152);
    if (!name)
        return Fail("the file dialog has no file name box");
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    Press(GetDlgItem(dialog, IDOK));
    return true;
}

// The message box with that caption answered by a button; its text is given back.
bool Answer(const Program& program, const wchar_t* caption, int button, std::wstring& text,
            const std::wstring& picture = L"")
{
    const HWND box = WaitOwn(program, L"#32770", caption, button);
    if (!box)
        return Fail("no message box");
    text.clear();
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        if (lstrcmpiW(name, L"Static") == 0 && !Text(child).empty())
            text = Text(child);
    }
    std::printf("box \"%s\": %s\n", Narrow(caption).c_str(), Narrow(text).c_str());
    if (!picture.empty()) {
        Sleep(300);
        if (!SavePicture(box, picture))
            return false;
    }
    Press(GetDlgItem(box, button));
    return WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }) || Fail("the box stays");
}

HWND ListOf(HWND main)
{
    const HWND grid = GetDlgItem(main, LNG_IDC_GRID);
    return grid ? GetDlgItem(grid, 101) : nullptr;
}

// Types a text into the current row's "String" cell through the grid's in-place editor.
bool TypeTranslation(HWND main, const wchar_t* text)
{
    const HWND grid = GetDlgItem(main, LNG_IDC_GRID);
    const HWND list = ListOf(main);
    if (!grid || !list)
        return Fail("no grid in the main window");
    PostMessageW(list, WM_SETFOCUS, 0, 0);
    PostMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
    HWND edit = nullptr;
    if (!WaitUntil([&] { return (edit = FindWindowExW(list, nullptr, L"Edit", nullptr)) != nullptr; }))
        return Fail("Enter opens no editor over the cell");
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    PostMessageW(grid, WM_KEYDOWN, VK_RETURN, 0);
    return WaitUntil([&] { return !IsWindow(edit); }) || Fail("Enter does not close the editor");
}

bool Start(const std::wstring& folder, Program& program)
{
    std::wstring command = L"\"" + folder + L"\\Parlune.exe\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    return CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                          &program.info) ||
           Fail("Parlune.exe does not start");
}

bool EndsWithZero(const Program& program)
{
    if (WaitForSingleObject(program.info.hProcess, kWaitMs) != WAIT_OBJECT_0)
        return Fail("Parlune.exe does not end");
    DWORD code = 1;
    GetExitCodeProcess(program.info.hProcess, &code);
    return code == 0 || Fail("Parlune.exe ends with a code other than 0");
}

bool FirstRun(const std::wstring& folder, const std::wstring& artefacts)
{
    const std::wstring original = folder + L"\\english.lng";
    const std::wstring saved = folder + L"\\deutsch.lng";
    const std::wstring longKey = L"PARLUNE_A_KEY_OF_THIRTY_FIVE_CHARS";
    WriteLanguageFile(original, L"English",
                      {{L"DG_CANCEL", L"Cancel"}, {L"CMD_LINE", L"Line"}, {longKey + L"X", L"Long\tkey"}});

    Program program;
    if (!Start(folder, program))
        return false;
    const HWND main = WaitOwn(program, L"ParluneWindow", nullptr);
    if (!main)
        return Fail("no main window");
    RECT rect{};
    GetWindowRect(main, &rect);
    std::printf("main window at (%ld, %ld), %ld by %ld: %s\n", rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top, Narrow(Text(main)).c_str());
    if (rect.left != 0 || rect.top != 0 || rect.right != 500 || rect.bottom != 300)
        return Fail("without a configuration the window is not 500 by 300 at (0, 0)");
    if (Text(main) != L"Parlune File [file is not loaded]")
        return Fail("the first title is not the one without a file");
    if (ListView_GetItemCount(ListOf(main)) != 1)
        return Fail("the grid does not show the sample row");

    // Open Original through the menu and the open dialog.
    PostMessageW(main, WM_COMMAND, LNG_CMD_OPEN_ORIGINAL, 0);
    if (!ChooseInFileDialog(program, original, L""))
        return false;
    if (!WaitUntil([&] { return Text(main) == L"Parlune File [file is not loaded]   Tags: 3"; }))
        return Fail("the original file's three tags are not in the title");
    if (ListView_GetItemCount(ListOf(main)) != 3)
        return Fail("the grid does not show the three rows");

    // The cell cursor stands on "Tag": one step right to "String", then Enter opens the editor.
    PostMessageW(ListOf(main), WM_KEYDOWN, VK_RIGHT, 0);
    if (!TypeTranslation(main, L"Abbrechen\\tjetzt"))
        return false;

    PostMessageW(main, WM_COMMAND, LNG_CMD_LANGUAGE_NAME, 0);
    const HWND input = WaitOwn(program, L"#32770", L"Parlune File", LNG_IDC_INPUT);
    if (!input)
        return Fail("no language name dialog");
    if (Text(GetDlgItem(input, LNG_IDC_PROMPT)) != L"Language name :")
        return Fail("the dialog does not ask for the language name");
    SendMessageW(GetDlgItem(input, LNG_IDC_INPUT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Deutsch"));
    Sleep(300);
    if (!SavePicture(input, artefacts + L"\\parlune_input.bmp"))
        return false;
    Press(GetDlgItem(input, IDOK));
    if (!WaitUntil([&] { return !IsWindow(input); }))
        return Fail("OK does not close the language name dialog");

    PostMessageW(main, WM_COMMAND, LNG_CMD_SAVE, 0);
    if (!ChooseInFileDialog(program, saved, L""))
        return false;
    std::wstring text;
    if (!Answer(program, L"Parlune File", IDOK, text))
        return false;
    if (text != L"Strings have been saved to\n" + saved)
        return Fail("the save does not report the file");
    if (!WaitUntil([&] { return Text(main) == L"Parlune File [deutsch.lng]   Tags: 3   Redefined: 1"; }))
        return Fail("the title does not name the saved file with one redefined text");

    // The engine reads the saved file into its language table.
    zvInitialize();
    if (zvStrFileLoad(reinterpret_cast<const ZVCHAR*>(saved.c_str())) != 1)
        return Fail("the engine does not read the saved file");
    const std::wstring cancel = reinterpret_cast<const wchar_t*>(zvStrGet(reinterpret_cast<const ZVCHAR*>(L"DG_CANCEL")));
    std::printf("engine: DG_CANCEL = %s\n", Narrow(cancel).c_str());
    if (cancel != L"Abbrechen\tjetzt")
        return Fail("the engine's table does not hold the translated text");

    Sleep(300);
    if (!SavePicture(main, artefacts + L"\\parlune_main.bmp"))
        return false;

    PostMessageW(main, WM_COMMAND, LNG_CMD_ABOUT, 0);
    const HWND about = WaitOwn(program, L"#32770", L"Parlune File", LNG_IDC_ABOUT_LAST);
    if (!about)
        return Fail("no about box");
    std::printf("about: %s\n", Narrow(Text(GetDlgItem(about, LNG_IDC_ABOUT_FIRST))).c_str());
    if (Text(GetDlgItem(about, LNG_IDC_ABOUT_FIRST)) != L"Parlune File  ver. 1.0.0.2")
        return Fail("the about box does not show the version");
    Sleep(300);
    if (!SavePicture(about, artefacts + L"\\parlune_about.bmp"))
        return false;
    Press(GetDlgItem(about, IDOK));
    if (!WaitUntil([&] { return !IsWindow(about); }))
        return Fail("OK does not close the about box");

    // A second text, not saved: opening an original asks first, and Cancel keeps it.
    // The editor opened on the first row and left with the down key, which moves to the next row.
    PostMessageW(ListOf(main), WM_KEYDOWN, VK_RETURN, 0);
    if (!WaitUntil([&] { return FindWindowExW(ListOf(main), nullptr, L"Edit", nullptr) != nullptr; }))
        return Fail("Enter opens no editor over the cell");
    PostMessageW(GetDlgItem(main, LNG_IDC_GRID), WM_KEYDOWN, VK_DOWN, 0);
    if (!WaitUntil([&] { return ListView_GetNextItem(ListOf(main), -1, LVNI_SELECTED) == 1; }))
        return Fail("the down key does not select the second row");
    if (!TypeTranslation(main, L"Linie"))
        return false;
    if (!WaitUntil([&] { return Text(main) == L"Parlune File [deutsch.lng]   Tags: 3   Redefined: 2"; })) {
        std::printf("title: %s\n", Narrow(Text(main)).c_str());
        return Fail("the second text is not counted");
    }
    PostMessageW(main, WM_COMMAND, LNG_CMD_OPEN_ORIGINAL, 0);
    if (!Answer(program, L"Parlune", IDCANCEL, text))
        return false;
    if (text != L"Save changes to the file?\n" + saved)
        return Fail("opening an original with unsaved texts does not ask");
    Sleep(500);
    if (FindOwn(program, L"#32770", nullptr, 0) || Text(main) != L"Parlune File [deutsch.lng]   Tags: 3   Redefined: 2")
        return Fail("Cancel does not keep everything as it was");

    // Exit asks as well: Cancel keeps the window, No ends the program.
    PostMessageW(main, WM_COMMAND, LNG_CMD_EXIT, 0);
    if (!Answer(program, L"Parlune", IDCANCEL, text, artefacts + L"\\parlune_save_prompt.bmp"))
        return false;
    Sleep(300);
    if (!IsWindow(main))
        return Fail("Cancel in Exit's save prompt does not keep the window");
    PostMessageW(main, WM_COMMAND, LNG_CMD_EXIT, 0);
    if (!Answer(program, L"Parlune", IDNO, text))
        return false;
    if (!EndsWithZero(program))
        return false;
    std::printf("the program ended after Exit and No\n");
    return true;
}

bool SecondRun(const std::wstring& folder)
{
    Program program;
    if (!Start(folder, program))
        return false;
    const HWND main = WaitOwn(program, L"ParluneWindow", nullptr);
    if (!main)
        return Fail("no main window on the second run");
    const std::wstring title = L"Parlune File [deutsch.lng]   Tags: 3   Redefined: 1";
    if (!WaitUntil([&] { return Text(main) == title; })) {
        std::printf("title: %s\n", Narrow(Text(main)).c_str());
        return Fail("the remembered files are not open on the second run");
    }
    if (ListView_GetItemCount(ListOf(main)) != 3)
        return Fail("the second run does not show the three rows");
    std::printf("second run: %s\n", Narrow(Text(main)).c_str());
    PostMessageW(main, WM_CLOSE, 0, 0);
    return EndsWithZero(program);
}

// Opens the file through the menu's command and the file dialog: true when the window answers a
// message within a second of the dialog's OK and its title reads the title within 2 seconds.
bool OpenWithin(const Program& program, HWND main, int command, const std::wstring& path, const std::wstring& title)
{
    PostMessageW(main, WM_COMMAND, static_cast<WPARAM>(command), 0);
    if (!ChooseInFileDialog(program, path, L""))
        return false;
    const DWORD started = GetTickCount();
    DWORD_PTR ignored = 0;
    const bool answered = SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &ignored) != 0;
    const DWORD answeredAfter = GetTickCount() - started;
    DWORD shownAfter = 0;
    while (Text(main).find(title) == std::wstring::npos) {
        shownAfter = GetTickCount() - started;
        if (shownAfter > 10000)
            break;
        Sleep(20);
    }
    shownAfter = GetTickCount() - started;
    std::printf("large: %s: the window answered after %lu ms, shows \"%s\" after %lu ms\n", Narrow(path).c_str(),
                answeredAfter, Narrow(Text(main)).c_str(), shownAfter);
    if (!answered)
        return Fail("the window does not answer a message within a second while it opens the file");
    if (Text(main).find(title) == std::wstring::npos || shownAfter > 2000)
        return Fail("the file's rows are not shown within 2 seconds");
    return true;
}

bool LargeRun(const std::wstring& folder, const std::wstring& artefacts)
{
    const std::wstring original = folder + L"\\English.lng";
    const std::wstring translation = folder + L"\\Copy.lng";
    zvInitialize();
    if (zvStrFileSave(reinterpret_cast<const ZVCHAR*>(original.c_str()), reinterpret_cast<const ZVCHAR*>(L"English")) != 1 ||
        zvStrFileSave(reinterpret_cast<const ZVCHAR*>(translation.c_str()), reinterpret_cast<const ZVCHAR*>(L"Copy")) != 1)
        return Fail("the engine does not write its English texts");
    Program program;
    if (!Start(folder, program))
        return false;
    const HWND main = WaitOwn(program, L"ParluneWindow", nullptr);
    if (!main)
        return Fail("no main window on the large run");
    // The engine's table holds over two thousand texts (the title counts what the file gave,
    // beside the name of the translation last opened); the fresh window's title counts none.
    if (!OpenWithin(program, main, LNG_CMD_OPEN_ORIGINAL, original, L"Tags: "))
        return false;
    const std::wstring title = Text(main);
    const long tags = std::wcstol(title.c_str() + title.find(L"Tags: ") + 6, nullptr, 10);
    if (tags < 2000)
        return Fail("the original does not hold the engine's texts");
    if (!OpenWithin(program, main, LNG_CMD_OPEN, translation, L"[Copy.lng]   Tags: " + std::to_wstring(tags)))
        return false;
    if (ListView_GetItemCount(ListOf(main)) != tags)
        return Fail("the grid does not hold a row for each of the engine's texts");
    if (!SavePicture(main, artefacts + L"\\parlune_english.bmp"))
        return false;
    PostMessageW(main, WM_CLOSE, 0, 0);
    return EndsWithZero(program);
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 4) {
        std::fprintf(stderr, "usage: parlune_driver first|second|large <program folder> <artefacts folder>\n");
        return 2;
    }
    const std::wstring phase = argv[1];
    const bool ok = phase == L"first"    ? FirstRun(argv[2], argv[3])
                    : phase == L"second" ? SecondRun(argv[2])
                                         : phase == L"large" && LargeRun(argv[2], argv[3]);
    std::fflush(stdout);
    LocalFree(argv);
    return ok ? 0 : 1;
}
