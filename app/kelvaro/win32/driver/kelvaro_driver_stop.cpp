// The stop run: an application of the Apps menu caught in a loop shows the Stop box after a second;
// Stop ends it with its error and nothing it would have shown, and the program answers again. A loop
// of message boxes is stopped from the Stop box within 2 s, and a click on the menu while a script
// raises engine events is not acted on. Then Ctrl+V and Ctrl+N, typed on the keyboard in the script
// IDE's editor, paste the clipboard's text there and neither paste into the drawing nor make a new
// one: the tabs and the caption stay; a long pause in the IDE's debugger brings no Stop box after
// it; and the program closes without asking to save a drawing.
#include "app/kelvaro/win32/driver/kelvaro_driver_util.h"
#include "app/shell/ks_action_ids.h"
#include "app/shell/win32/ks_ide_ids.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kLoopAppName[] = L"Busy";
constexpr wchar_t kBoxesAppName[] = L"Boxes";
constexpr wchar_t kEventsAppName[] = L"Events";
// A person answering a loop of boxes looks every 10 ms.
constexpr DWORD kBoxPaceMs = 10;
constexpr wchar_t kPasted[] = L"{pasted by the driver}";
// A run of some tenths of a second in the IDE, paused at its first statement.
constexpr wchar_t kPausedScript[] = L"var I: Integer;\r\nbegin\r\n  I := 0;\r\n  while I < 2000000 do\r\n    I := I + 1;\r\nend.\r\n";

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

// A click of the left button at a point of the screen, as the mouse sends it.
bool ClickScreen(POINT at)
{
    if (!SetCursorPos(at.x, at.y))
        return false;
    INPUT input[2] = {};
    for (INPUT& button : input)
        button.type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    return SendInput(2, input, sizeof(INPUT)) == 2;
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

HWND StopBox(const Program& program)
{
    return OwnWindow(kKsClassStopBoxName, L"Kelvaro", program, false);
}

// A loop of message boxes run from the Apps menu: the Stop box shows within two seconds however
// fast the boxes are answered, and after Stop no box of the loop comes.
bool StopTheBoxes(HWND main, const std::wstring& applications, const Program& program)
{
    const int item = AppsItem(applications, kBoxesAppName);
    if (item < 0)
        return Fail("the Applications folder does not list the app of boxes");
    const DWORD started = GetTickCount();
    Command(main, kKsActAppsFirst + item);
    int answered = 0;
    DWORD pressedAt = 0;
    int afterStop = 0;
    std::wstring said;
    const bool ended = WaitUntil([&] {
        if (pressedAt == 0) {
            const HWND stop = StopBox(program);
            if (stop && IsWindowVisible(stop)) {
                pressedAt = GetTickCount();
                Press(GetDlgItem(stop, IDCANCEL));
            }
        }
        const HWND box = OwnWindow(L"#32770", L"Kelvaro", program);
        if (!box)
            return false;
        said = BoxText(box);
        if (said.find(L"Script stopped") != std::wstring::npos)
            return true;
        if (pressedAt != 0)
            ++afterStop;
        ++answered;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        WaitUntil([&] { return !IsWindow(box); }, kBoxPaceMs);
        return false;
    }, kBoxPaceMs);
    std::printf("stop: %d boxes answered, the Stop box after %lu ms, %d boxes after Stop\n", answered,
                pressedAt ? static_cast<unsigned long>(pressedAt - started) : 0ul, afterStop);
    if (!ended)
        return Fail("the loop of message boxes does not end by Stop");
    if (pressedAt == 0 || pressedAt - started > 2000)
        return Fail("the Stop box of the loop of message boxes does not show within 2 s");
    // The box that was up when Stop was pressed may still be answered; no other comes.
    if (afterStop > 1)
        return Fail("boxes of the loop come after Stop");
    const HWND box = OwnWindow(L"#32770", L"Kelvaro", program);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return WaitUntil([&] { return !IsWindow(box) && !StopBox(program); }) || Fail("the stopped boxes' run leaves a box");
}

// A click on the main window's menu bar while a script runs that raises engine events: it is held
// back (no menu opens, then or later) and the run ends by Stop as before.
bool ClickTheMenuWhileRunning(HWND main, const std::wstring& applications, const Program& program)
{
    const int item = AppsItem(applications, kEventsAppName);
    if (item < 0)
        return Fail("the Applications folder does not list the app of events");
    Command(main, kKsActAppsFirst + item);
    const HWND stop = WaitFor(kKsClassStopBoxName, L"Kelvaro", program);
    if (!stop)
        return Fail(NotShown(program, "Stop box of the app of events").c_str());
    // The menu bar lies just above the client area; its first item at its left.
    POINT at{GetSystemMetrics(SM_CXMENUCHECK) + 8, -GetSystemMetrics(SM_CYMENU) / 2};
    ClientToScreen(main, &at);
    if (!ClickScreen(at))
        return Fail("the mouse cannot be clicked");
    Sleep(kCommandPaceMs);
    const bool opened = OwnWindow(L"#32768", nullptr, program) != nullptr;
    Press(GetDlgItem(stop, IDCANCEL));
    const HWND box = WaitForBox(L"Kelvaro", program);
    if (!box)
        return Fail(NotShown(program, "error of the stopped app of events").c_str());
    const std::wstring said = BoxText(box);
    std::printf("stop: the menu clicked during the run %s; %s\n", opened ? "opened" : "stayed shut", Narrow(said).c_str());
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    if (!WaitUntil([&] { return !IsWindow(box); }))
        return Fail("the stopped app of events leaves its box");
    Sleep(kCommandPaceMs);
    if (opened || OwnWindow(L"#32768", nullptr, program))
        return Fail("a click on the menu during a script run is acted on");
    if (said.find(L"Script stopped") == std::wstring::npos)
        return Fail("Stop does not end the app of events with its error");
    return Answers(main) || Fail("the program does not answer after the app of events");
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

// A pause in the IDE's debugger longer than the Stop box's second: after Run no Stop box comes
// while the rest of the run takes its tenths of a second.
bool PauseInTheIde(HWND ide, HWND editor, const std::wstring& folder, const Program& program)
{
    SetForegroundWindow(ide);
    PostMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 4));
    PostMessageW(editor, WM_LBUTTONUP, 0, MAKELPARAM(200, 4));
    if (!WaitUntil([&] { return FocusOf(program) == editor; }))
        return Fail("a click in the IDE's editor gives it no focus");
    if (!PutTextOnClipboard(kPausedScript) || !TypeCtrl('A') || !TypeCtrl('V'))
        return Fail("the paused script cannot be typed into the IDE");
    if (!WaitUntil([&] { return EditorText(editor).find(L"2000000") != std::wstring::npos; }))
        return Fail("the IDE's editor does not take the paused script");
    const HWND stack = GetDlgItem(ide, kKsIdeIdStack);
    const auto depth = [&] { return SendMessageW(stack, LB_GETCOUNT, 0, 0); };
    PostMessageW(ide, WM_COMMAND, MAKEWPARAM(kKsIdeIdStepInto, BN_CLICKED), 0);
    // A new project is saved before it runs: each file where its save dialog offers it, in the
    // run's folder.
    int saved = 0;
    if (!WaitUntil([&] {
            if (depth() > 0)
                return true;
            const HWND dialog = OwnWindow(L"#32770", nullptr, program);
            const HWND name = dialog ? FileNameBox(dialog) : nullptr;
            if (name && IsWindowVisible(name)) {
                std::wstring offered = Text(name);
                if (offered.empty())
                    offered = L"paused" + std::to_wstring(saved);
                const std::wstring file = folder + L"\\" + offered.substr(offered.find_last_of(L"\\/") + 1);
                std::printf("stop: the IDE's project saved as %s\n", Narrow(file).c_str());
                SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.c_str()));
                Press(GetDlgItem(dialog, IDOK));
                ++saved;
                WaitUntil([&] { return !IsWindow(dialog); });
            }
            return false;
        })) {
        const HWND output = GetDlgItem(ide, kKsIdeIdOutput);
        for (LRESULT i = 0; i < SendMessageW(output, LB_GETCOUNT, 0, 0); ++i) {
            wchar_t line[512] = {};
            if (SendMessageW(output, LB_GETTEXTLEN, i, 0) < 511)
                SendMessageW(output, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
            std::printf("stop: the IDE says %s\n", Narrow(line).c_str());
        }
        std::printf("stop: the IDE's script:\n%s\n", Narrow(EditorText(editor)).c_str());
        return Fail("Step Into does not pause the IDE's script");
    }
    Sleep(1500);
    bool boxed = StopBox(program) != nullptr;
    PostMessageW(ide, WM_COMMAND, MAKEWPARAM(kKsIdeIdRun, BN_CLICKED), 0);
    const DWORD resumed = GetTickCount();
    const bool ended = WaitUntil([&] {
        boxed = boxed || StopBox(program) != nullptr;
        return depth() == 0;
    }, kBoxPaceMs);
    std::printf("stop: the IDE's run went on %lu ms after a pause of 1.5 s, %s\n",
                static_cast<unsigned long>(GetTickCount() - resumed), boxed ? "with a Stop box" : "without a Stop box");
    if (!ended)
        return Fail("the IDE's paused script does not end after Run");
    if (boxed)
        return Fail("a pause in the IDE's debugger is followed by the Stop box");
    return true;
}

// Ctrl+V and Ctrl+N typed in the IDE's editor of a new project.
bool TypeInTheIde(HWND main, const std::wstring& folder, const std::wstring& artefacts, const Program& program)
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
    if (!PauseInTheIde(ide, editor, folder, program))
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
    const TemporaryApp boxes(applications, kBoxesAppName, "begin\n  while True do ShowMessage('again');\nend.\n");
    const TemporaryApp events(applications, kEventsAppName,
                              "uses CADFunctions, CADConstants;\nvar D, B: Integer;\nbegin\n  D := CAD_CreateDrawing;\n"
                              "  B := CAD_DrwGetFirstObject(D, CAD_OBJ_BLOCK);\n"
                              "  while True do CAD_BlockAddLine(B, 0, 0, 1, 1);\nend.\n");

    Program program;
    const HWND main = StartToMainWindow(folder, program, "stop");
    if (!main)
        return false;
    if (!WaitUntil([&] { return !TabCaptions(main).empty(); }))
        return Fail("no start-up tab on the stop run");
    if (!StopTheLoop(main, applications.wstring(), artefacts, program) ||
        !StopTheBoxes(main, applications.wstring(), program) ||
        !ClickTheMenuWhileRunning(main, applications.wstring(), program) || !TypeInTheIde(main, folder, artefacts, program))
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
