// The test driver's run of the two script editors in the program: in the machines window and on
// the macro manager's source page, text is typed, a save in the debugger asks before it would
// replace it (No keeps it), Save Script stores it; more is typed and not saved before the window
// and the program close, which stores it; the run's caller reads the rows back.
#include "app/cam/win32/fmachines_ids.h"
#include "app/cam/win32/fmacro_man_ids.h"
#include "app/kelvaro/win32/driver/kelvaro_driver_util.h"
#include "app/shell/ks_action_ids.h"
#include "app/shell/win32/ks_ide_ids.h"

#include <string>

namespace {

bool EditorModified(HWND editor)
{
    DWORD_PTR modified = 0;
    SendMessageTimeoutW(editor, EM_GETMODIFY, 0, 0, SMTO_ABORTIFHUNG, 5000, &modified);
    return modified != 0;
}

// The visible window of that class and caption that `owner` owns: each window has its own
// debugger window, all of one caption.
HWND WaitForOwned(const wchar_t* className, const wchar_t* caption, HWND owner)
{
    HWND found = nullptr;
    WaitUntil([&] {
        for (HWND w = FindWindowExW(nullptr, nullptr, className, caption); w; w = FindWindowExW(nullptr, w, className, caption)) {
            if (GetWindow(w, GW_OWNER) == owner && IsWindowVisible(w)) {
                found = w;
                return true;
            }
        }
        return false;
    });
    return found;
}

// Typed as the keyboard would, at the caret.
bool TypeInto(HWND editor, const std::wstring& text)
{
    const std::wstring before = EditorText(editor);
    for (const wchar_t c : text)
        PostMessageW(editor, WM_CHAR, c, 1);
    return WaitUntil([&] { return EditorText(editor).size() == before.size() + text.size(); });
}

// One window's script page: typed, saved in the debugger (asked, No), Save Script; its picture.
bool EditorRound(HWND window, int pagesId, int page, int editorId, int debugId, int saveId, const wchar_t* caption,
                 const std::wstring& typed, const std::wstring& picture, const Program& program)
{
    SendMessageW(GetDlgItem(window, pagesId), TCM_SETCURFOCUS, static_cast<WPARAM>(page), 0);
    const HWND editor = GetDlgItem(window, editorId);
    if (!WaitUntil([&] { return IsWindowVisible(editor) && IsWindowVisible(GetDlgItem(window, debugId)); }))
        return Fail("the script page with its editor and Debug Script does not show");
    const std::wstring original = EditorText(editor);
    if (original.empty() || EditorModified(editor))
        return Fail("the script editor shows no stored script");
    if (!TypeInto(editor, typed) || EditorText(editor) != typed + original || !EditorModified(editor))
        return Fail("what is typed does not go into the script editor");

    Press(GetDlgItem(window, debugId));
    const HWND debugger = WaitForOwned(kKsIdeClassName, L"Debug Script", window);
    if (!debugger)
        return Fail("Debug Script opens no debugger");
    if (!TypeInto(GetDlgItem(debugger, kKsIdeIdEditor), L"{saved in the debugger} "))
        return Fail("what is typed does not go into the debugger's editor");
    Press(GetDlgItem(debugger, kKsIdeIdSave));
    const HWND box = WaitForBox(caption, program);
    if (!box || BoxText(box).find(L"was saved in the debugger") == std::wstring::npos)
        return Fail("a save in the debugger does not ask about the text typed in the window");
    std::printf("editors: %s asks \"%s\"\n", Narrow(caption).c_str(), Narrow(BoxText(box).substr(0, 60)).c_str());
    Press(GetDlgItem(box, IDNO));
    if (!WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }))
        return Fail("the question stays open");
    if (EditorText(editor) != typed + original || !EditorModified(editor))
        return Fail("No does not keep the text typed in the window");
    ShowWindow(debugger, SW_HIDE);
    Sleep(300);
    if (!SavePicture(window, picture))
        return false;

    Press(GetDlgItem(window, saveId));
    if (!WaitUntil([&] { return !EditorModified(editor); }))
        return Fail("Save Script leaves the typed text unsaved");
    std::printf("editors: %s stored the typed script over the debugger's\n", Narrow(caption).c_str());
    // Left unsaved: the program's end stores it.
    if (!TypeInto(editor, L"{typed before the end} ") || !EditorModified(editor))
        return Fail("what is typed after Save Script does not go into the script editor");
    return true;
}

}  // namespace

bool EditorsRun(const std::wstring& folder, const std::wstring& artefacts)
{
    if (IniInt(folder + L"\\Kelvaro.ini", L"Admin", L"KelvaroMode") != 1)
        return Fail("the editors' run needs the developer mode on");
    Program program;
    const HWND main = StartToMainWindow(folder, program, "editors");
    if (!main)
        return false;

    Command(main, kKsActCAMPostprocessors);
    const HWND machines = WaitFor(kFmClassMachines, L"Machines", program);
    if (!machines)
        return Fail("no machines window on the editors' run");
    // Debug Script opens on the script of the last Generate.
    Press(GetDlgItem(machines, kFmIdGenerate));
    if (!WaitUntil([&] { return !Text(GetDlgItem(machines, kFmIdResult)).empty(); }))
        return Fail("Generate shows nothing");
    if (!EditorRound(machines, kFmIdPages, 2, kFmIdScript, kFmIdDebugScript, kFmIdSaveScript, L"Machines",
                     L"{typed in the machines window} ", artefacts + L"\\kelvaro_machines_editor_driven.bmp", program))
        return false;
    Press(GetDlgItem(machines, kFmIdClose));

    Command(main, kKsActCAMMacroMan);
    const HWND macros = WaitFor(kMmClassMacroMan, L"Macro Manager", program);
    if (!macros)
        return Fail("no macro manager on the editors' run");
    if (!EditorRound(macros, kMmIdPages, kMmPageSource, kMmIdScript, kMmIdDebugScript, kMmIdSaveScript, L"Macro Manager",
                     L"{typed in the macro manager} ", artefacts + L"\\kelvaro_macros_editor_driven.bmp", program))
        return false;
    Press(GetDlgItem(macros, kMmIdClose));
    PostMessageW(main, WM_CLOSE, 0, 0);
    return EndsWithZero(program);
}
