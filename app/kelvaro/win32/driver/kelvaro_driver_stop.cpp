// The stop run: an application of the Apps menu caught in a loop shows the Stop box after a second;
// Stop ends it with its error and nothing it would have shown, and the program answers again. Then
// Ctrl+V and Ctrl+N, typed on the keyboard in the script IDE's editor, paste the clipboard's text
// there and neither paste into the drawing nor make a new one: the tabs and the caption stay, and
// the program closes without asking to save a drawing.
#include "app/kelvaro/win32/driver/kelvaro_driver_util.h"
#include "app/shell/ks_action_ids.h"
#include "app/shell/win32/ks_ide_ids.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kLoopAppName[] = L"Busy";
constexpr wchar_t kPasted[] = L"{pasted by the driver}";

// The clipboard holds only that text.
bool PutTextOnClipboard(const std::wstring& text)
{
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory)
        return false;
    if (void* locked = GlobalLock(memory)) {
        std::memcpy(locked, text.c_str(), bytes);
        GlobalUnlock(memory);
    }
    bool set = false;
    if (OpenClipboard(nullptr)) {
        set = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory);
        CloseClipboard();
    }
    if (!set)
        GlobalFree(memory);
    return set;
}

// A letter with Ctrl held, as the keyboard sends them to the window that has the focus.
bool TypeCtrl(WORD letter)
{
    INPUT input[4] = {};
    for (INPUT& key : input)
        key.type = INPUT_KEYBOARD;
    input[0].ki.wVk = VK_CONTROL;
    input[1].ki.wVk = letter;
    input[2].ki.wVk = letter;
    input[2].ki.dwFlags = KEYEVENTF_KEYUP;
    input[3].ki.wVk = VK_CONTROL;
    input[3].ki.dwFlags = KEYEVENTF_KEYUP;
    return SendInput(4, input, sizeof(INPUT)) == 4;
}

size_t Count(const std::wstring& text, const std::wstring& part)
{
    size_t found = 0;
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

// The looping application run from the Apps menu and stopped by its box.
bool StopTheLoop(HWND main, const std::wstring& applications, const std::wstring& artefacts, const Program& program)
{
    const int item = AppsItem(applications, kLoopAppName);
    if (item < 0)
        return Fail("the Applications folder does not list the looping app");
    Command(main, kKsActAppsFirst + item);
    const HWND stop = WaitFor(kKsClassStopBoxName, L"Kelvaro", program);
    if (!stop)
        return Fail(NotShown(program, "Stop box of the looping app").c_str());
    const std::wstring running = Text(GetDlgItem(stop, kKsIdStopBoxText));
    std::printf("stop: the box says %s\n", Narrow(running).c_str());
    if (running != L"\"Busy\" is running.")
        return Fail("the Stop box does not name the app");
    if (!SavePicture(stop, artefacts + L"\\kelvaro_script_stop.bmp"))
        return false;
    Press(GetDlgItem(stop, IDCANCEL));
    const HWND box = WaitForBox(L"Kelvaro", program);
    if (!box)
        return Fail(NotShown(program, "error of the stopped app").c_str());
    const std::wstring said = BoxText(box);
    std::printf("stop: %s\n", Narrow(said).c_str());
    if (said.find(L"Script stopped") == std::wstring::npos || said.find(L"written") != std::wstring::npos)
        return Fail("Stop does not end the looping app with its error");
    if (!SavePicture(box, artefacts + L"\\kelvaro_script_stopped.bmp"))
        return false;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    if (!WaitUntil([&] { return !IsWindow(box) && !IsWindow(stop); }))
        return Fail("the stopped app's boxes stay");
    return Answers(main) || Fail("the program does not answer after Stop");
}

// Ctrl+V and Ctrl+N typed in the IDE's editor of a new project.
bool TypeInTheIde(HWND main, const std::wstring& artefacts, const Program& program)
{
    Command(main, kKsActToolsTMSScripter);
    const HWND ide = WaitFor(kKsIdeClassName, L"Kelvaro/CAM - Integrated Development Environment", program);
    if (!ide)
        return Fail("the IDE action shows no IDE");
    const HWND editor = GetDlgItem(ide, kKsIdeIdEditor);
    PostMessageW(ide, WM_COMMAND, kKsIdeIdNewProject, 0);
    if (!WaitUntil([&] { return !EditorText(editor).empty() && !(GetWindowLongW(editor, GWL_STYLE) & ES_READONLY); }))
        return Fail("a new project shows no unit to edit");
    const std::wstring before = EditorText(editor);
    if (!PutTextOnClipboard(kPasted))
        return Fail("the clipboard takes no text");
    const std::vector<std::wstring> tabs = TabCaptions(main);
    const std::wstring caption = Text(main);

    // The keyboard's keys go to the window that has the focus: the editor, clicked in its text.
    SetForegroundWindow(ide);
    PostMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 4));
    PostMessageW(editor, WM_LBUTTONUP, 0, MAKELPARAM(200, 4));
    if (!WaitUntil([&] { return FocusOf(program) == editor; }))
        return Fail("a click in the IDE's editor gives it no focus");
    if (!TypeCtrl('V'))
        return Fail("the keys cannot be typed");
    if (!WaitUntil([&] { return Count(EditorText(editor), kPasted) == 1; }))
        return Fail("Ctrl+V in the IDE's editor does not paste the clipboard's text there");
    if (!TypeCtrl('N'))
        return Fail("the keys cannot be typed");
    Sleep(kCommandPaceMs);
    if (!Answers(main, kWaitMs))
        return Fail("the program does not answer after the keys");
    const std::wstring after = EditorText(editor);
    std::printf("stop: the IDE's editor went from %zu to %zu characters; tabs %zu, caption %s\n", before.size(),
                after.size(), TabCaptions(main).size(), Narrow(Text(main)).c_str());
    if (after.size() != before.size() + std::wcslen(kPasted) || Count(after, kPasted) != 1)
        return Fail("the IDE's editor holds other text than the pasted one");
    if (TabCaptions(main) != tabs || Text(main) != caption)
        return Fail("the keys typed in the IDE reached the drawing's window");
    if (!SavePicture(ide, artefacts + L"\\kelvaro_ide_pasted.bmp"))
        return false;
    // The main window's picture with the IDE out of its way.
    ShowWindowAsync(ide, SW_MINIMIZE);
    if (!WaitUntil([&] { return IsIconic(ide) != FALSE; }))
        return Fail("the IDE does not minimise");
    return SavePicture(main, artefacts + L"\\kelvaro_main_after_ide_keys.bmp");
}

} // namespace

bool StopRun(const std::wstring& folder, const std::wstring& artefacts)
{
    const std::filesystem::path applications = std::filesystem::path(folder) / L"data" / L"Applications";
    const TemporaryApp app(applications, kLoopAppName,
                           "var I: Integer;\nbegin\n  while True do I := I + 1;\n  ShowMessage('written');\nend.\n");

    Program program;
    const HWND main = StartToMainWindow(folder, program, "stop");
    if (!main)
        return false;
    if (!WaitUntil([&] { return !TabCaptions(main).empty(); }))
        return Fail("no start-up tab on the stop run");
    if (!StopTheLoop(main, applications.wstring(), artefacts, program) || !TypeInTheIde(main, artefacts, program))
        return false;
    // Only the IDE's new project may ask on the way out; a drawing has nothing to save.
    PostMessageW(main, WM_CLOSE, 0, 0);
    HWND asked = nullptr;
    WaitUntil([&] {
        asked = OwnWindow(L"#32770", nullptr, program);
        return Ended(program) || asked;
    });
    if (asked) {
        const std::wstring question = BoxText(asked);
        std::printf("stop: on the way out: %s\n", Narrow(question).c_str());
        if (question.find(L"Noname") != std::wstring::npos || question.find(L".zvd") != std::wstring::npos)
            return Fail("the program asks to save a drawing the keys changed");
        PostMessageW(asked, WM_COMMAND, IDNO, 0);
    }
    return EndsWithZero(program);
}
