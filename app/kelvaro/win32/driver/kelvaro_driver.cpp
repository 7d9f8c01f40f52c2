// Drives Kelvaro.exe under Wine by messages, as a user would: the first run cancels the initial
// password; the second sets one, watches the splash and the main window, reads both versions
// from the about box, keeps a picture of the main window and closes it; the third works with
// documents in tabs: New twice, a drawing opened from the file tree, Save As through the engine's
// dialog (read back through the engine here), an NC program chosen in the file tree shown in the
// left panel's memo, the panel sized by its splitter, hidden and shown by its button, and a close
// with unsaved changes answered No in the save box; the fourth takes the main road: first a
// drawing with a rectangle on a CAM layer and a hole drawn against its layer, whose Generate names
// both in a warning box (kelvaro_machines_notes.bmp) and cuts the hole turned; then the sample
// drawing opened from the file tree, CAM > Postprocessors, Generate compared with the program the
// native test expects, a picture of the main window with the machines window over it, Save Result
// through the save dialog with the file's bytes checked, Generate again taking the counter's next
// name, and batch output of the two flagged machines; then Generate of a machine whose script
// loops, cancelled while it runs, with the program answering all along and road.nc (which the
// script would overwrite) unchanged; Tab in the machines window. The runs after the first answer
// the database login, which the first start of the second run follows by making the machines
// database. Exit code 0 on success. Pictures of
// every window go to the artefacts folder as kelvaro_*.bmp. The sketch run draws a line from the
// Draw menu and a freehand stroke with "Freehand" by mouse messages, saves with File Save and reads
// the drawing back through the engine. The menus run reads the main menu's entries, asks for the
// developer mode with a wrong password then Cancel and then the right one, and runs the two Apps
// it puts in the Applications folder (one shows its message, one its compile error). The toolbars
// run drags the Zoom toolbar by its grip onto the top dock and the Format toolbar off the docks,
// presses a button, closes, and finds both on their last docks at the next start. The zip run
// works the zip utility: a busy close refused, a zip and an unzip through its dialogs, and a
// self-extracting program made from the archive and run. The IDE run opens the script IDE from
// its action, runs a project, stops at a gutter breakpoint, steps and reads a local, and opens the
// machines window's Debug Script after a Generate.
//   kelvaro_driver first|second|tabs|sketch|menus|toolbars|zip|ide|front <program folder> <artefacts folder>
//   kelvaro_driver road <program folder> <artefacts folder> <expected program>
// The runs in files of their own are declared in kelvaro_driver_util.h.
#include "app/cam/win32/fmachines_ids.h"
#include "app/kelvaro/win32/driver/kelvaro_driver_util.h"
#include "app/shell/ks_action_ids.h"
#include "app/shell/ks_engine_actions.h"
#include "app/shell/ks_engine_ids.h"
#include "app/shell/win32/ks_ide_ids.h"
#include "app/shell/win32/ks_picture.h"
#include "app/shell/win32/ks_toolbars_win32.h"
#include "app/shell/win32/ks_win32.h"
#include "app/shell/win32/ks_zip_ids.h"
#include "include/zorvik.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <functional>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

bool ShowMachines(HWND main, const Program& program, const std::wstring& artefacts);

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
    if (OwnWindow(kKsClassSplash, nullptr, program, false) || OwnWindow(kKsClassMain, nullptr, program, false))
        return Fail("a window came before the password");
    if (!SavePicture(dialog, artefacts + L"\\kelvaro_password.bmp"))
        return false;
    Press(GetDlgItem(dialog, IDCANCEL));
    return EndsWithZero(program);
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
    Press(GetDlgItem(dialog, IDOK));

    const HWND splash = WaitFor(kKsClassSplash, nullptr, program);
    if (!splash)
        return Fail("no splash window");
    const std::wstring splashVersion = Text(GetDlgItem(splash, kKsIdSplashVersion));
    std::printf("splash: %s\n", Narrow(splashVersion).c_str());
    if (splashVersion != L"Version    1.0.0.1")
        return Fail("the splash shows another version");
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
    if (!WaitGone(kKsClassSplash, program))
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
    if (!SavePicture(about, artefacts + L"\\kelvaro_about.bmp"))
        return false;
    Press(GetDlgItem(about, kKsIdAboutClose));
    if (!WaitGone(kKsClassAbout, program))
        return Fail("the about box stays open");
    if (!ShowMachines(main, program, artefacts))
        return false;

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
    if (!SavePicture(machines, artefacts + L"\\kelvaro_machines_start.bmp"))
        return false;
    Press(GetDlgItem(machines, kFmIdClose));
    if (!WaitUntil([&] { return !IsWindowVisible(machines); }))
        return Fail("the machines window stays on the screen");
    return true;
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
    // An NC program with bare line feeds, which the memo shows as lines.
    std::ofstream(std::filesystem::path(drawings + L"\\part.nc"), std::ios::binary)
        << "N10 G00 X0 Y0\nN20 G01 X50 Y20\nN30 M30\n";

    Program program;
    const HWND main = StartToMainWindow(folder, program, "tabs");
    if (!main)
        return false;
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
    const LPARAM item = TreeItem(trees[0], L"part.zvd", program);
    if (!item || !TreeItem(trees[0], L"part.nc", program))
        return Fail("the file tree does not list part.zvd and part.nc");
    SendMessageW(trees[0], TVM_SELECTITEM, TVGN_CARET, item);
    const std::wstring partCaption = L"Kelvaro[" + part + L"]";
    if (!WaitUntil([&] { return Text(main) == partCaption && TabCaptions(main).size() == 4; }))
        return Fail("the drawing chosen in the file tree is not in a tab of its own");
    std::printf("opened from the tree: %s\n", Narrow(Text(main)).c_str());
    if (!SavePicture(main, artefacts + L"\\kelvaro_tabs_four.bmp"))
        return false;

    Command(main, kKsActFileSaveAs);
    const HWND dialog = WaitFor(L"#32770", nullptr, program);
    if (!dialog)
        return Fail("no save dialog");
    SavePicture(dialog, artefacts + L"\\kelvaro_saveas.bmp");
    const HWND name = FileNameBox(dialog);
    if (!name)
        return Fail("the save dialog has no file name box");
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(saved.c_str()));
    Press(GetDlgItem(dialog, IDOK));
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

    // The panel opens on the inspector while the engine gives a property window: the shell page
    // is chosen by the keyboard, as a user does.
    const HWND leftPages = ChildById(main, kKsIdLeftPages);
    if (!leftPages)
        return Fail("the left panel has no pages");
    if (SendMessageW(leftPages, TCM_GETCURSEL, 0, 0) != 1) {
        PostMessageW(leftPages, WM_KEYDOWN, VK_RIGHT, 1);
        PostMessageW(leftPages, WM_KEYUP, VK_RIGHT, 0xC0000001);
        if (!WaitUntil([&] { return SendMessageW(leftPages, TCM_GETCURSEL, 0, 0) == 1; }))
            return Fail("the shell page of the left panel cannot be chosen");
    }

    // The NC program from the tree: its text in the memo, under the "GCode settings".
    const HWND memo = ChildById(main, kKsIdGCodeText);
    const HWND arcType = ChildById(main, kKsIdArcType);
    const HWND pgmType = ChildById(main, kKsIdPgmType);
    if (!memo || !arcType || !pgmType || !IsWindowVisible(memo))
        return Fail("the left panel shows no memo and GCode settings");
    if (SendMessageW(arcType, CB_GETCURSEL, 0, 0) != 2 || Text(pgmType) != L"Program is incremental")
        return Fail("the GCode settings do not start as absolute arc centres in an absolute program");
    SendMessageW(pgmType, BM_CLICK, 0, 0);
    if (SendMessageW(pgmType, BM_GETCHECK, 0, 0) != BST_CHECKED)
        return Fail("the incremental switch does not check");
    SendMessageW(trees[0], TVM_SELECTITEM, TVGN_CARET, TreeItem(trees[0], L"part.nc", program));
    const std::wstring ncText = L"N10 G00 X0 Y0\r\nN20 G01 X50 Y20\r\nN30 M30\r\n";
    if (!WaitUntil([&] { return Text(memo) == ncText; }))
        return Fail("the NC program chosen in the file tree is not shown in the memo");
    if (Text(main) != savedCaption || TabCaptions(main).size() != 4)
        return Fail("an NC program from the tree changed the tabs");
    std::printf("NC program shown: %d characters\n", static_cast<int>(Text(memo).size()));
    if (!SavePicture(main, artefacts + L"\\kelvaro_nc.bmp"))
        return false;

    // The splitter dragged 100 pixels to the left narrows the panel.
    const auto treeWidth = [&] {
        RECT rect{};
        GetWindowRect(trees[0], &rect);
        return static_cast<int>(rect.right - rect.left);
    };
    const std::vector<HWND> splitters = Children(main, L"TSplitter");
    if (splitters.size() != 1)
        return Fail("no splitter beside the left panel");
    const int wide = treeWidth();
    PostMessageW(splitters[0], WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 10));
    PostMessageW(splitters[0], WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(-99), 10));
    PostMessageW(splitters[0], WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(-99), 10));
    if (!WaitUntil([&] { return treeWidth() == wide - 100; }))
        return Fail("dragging the splitter does not size the left panel");

    // The button at the left hides the panel and shows it again.
    const HWND button = ChildById(main, kKsIdLeftButton);
    if (!button)
        return Fail("no button for the left panel");
    Press(button);
    if (!WaitUntil([&] { return !IsWindowVisible(trees[0]); }))
        return Fail("the button does not hide the left panel");
    Press(button);
    if (!WaitUntil([&] { return IsWindowVisible(trees[0]) != FALSE; }))
        return Fail("the button does not show the left panel again");

    // A change to the drawing, then Close: the save box, answered No by a click.
    Command(main, kKsActShowGrid);
    Command(main, kKsActFileClose);
    const HWND box = WaitForBox(L"Kelvaro", program);
    if (!box)
        return Fail("closing with unsaved changes brings no save box");
    SavePicture(box, artefacts + L"\\kelvaro_savebox.bmp");
    Press(GetDlgItem(box, IDNO));
    if (!WaitUntil([&] { return TabCaptions(main).size() == 3; }))
        return Fail("No in the save box does not close the tab");

    // Close the active tab (the first after a close): two are left.
    Command(main, kKsActFileClose);
    if (!WaitUntil([&] { return TabCaptions(main).size() == 2; }))
        return Fail("Close does not close an unchanged tab");
    if (!SavePicture(main, artefacts + L"\\kelvaro_tabs.bmp"))
        return false;
    PostMessageW(main, WM_CLOSE, 0, 0);
    return EndsWithZero(program);
}

// The whole text of a window, however long.
std::wstring LongText(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                        &copied);
    text.resize(copied);
    return text;
}

std::string FileBytes(const std::wstring& file)
{
    std::ifstream in(std::filesystem::path(file), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The save dialog of Save Result: the name it offers, then the file name typed and OK, or Cancel.
bool SaveThroughDialog(HWND machines, const std::wstring& file, std::wstring& offered, const Program& program)
{
    Press(GetDlgItem(machines, kFmIdSaveResult));
    const HWND dialog = WaitFor(L"#32770", nullptr, program);
    if (!dialog)
        return Fail("Save Result shows no save dialog");
    const HWND name = FileNameBox(dialog);
    if (!name)
        return Fail("the save dialog has no file name box");
    if (!WaitUntil([&] { return !Text(name).empty(); }))
        return Fail("the save dialog offers no file name");
    offered = Text(name);
    std::printf("save dialog offers: %s\n", Narrow(offered).c_str());
    if (file.empty()) {
        Press(GetDlgItem(dialog, IDCANCEL));
    } else {
        SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.c_str()));
        Press(GetDlgItem(dialog, IDOK));
    }
    return WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }) ||
           Fail("the save dialog stays open");
}

// Generate pressed on an emptied result view: the view shows the expected program, no error box.
bool GenerateShows(HWND machines, const std::wstring& expected)
{
    const HWND result = GetDlgItem(machines, kFmIdResult);
    SendMessageW(result, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    Press(GetDlgItem(machines, kFmIdGenerate));
    if (!WaitUntil([&] { return !LongText(result).empty() || OwnWindow(L"#32770", L"Machines", machines); }))
        return Fail("Generate shows nothing");
    if (const HWND box = OwnWindow(L"#32770", L"Machines", machines)) {
        std::printf("box: %s\n", Narrow(Text(GetDlgItem(box, 0xFFFF))).c_str());
        return Fail("Generate shows an error box");
    }
    const std::wstring shown = LongText(result);
    if (shown != expected) {
        std::printf("shown:\n%s\n", Narrow(shown).c_str());
        return Fail("the generated program is not the one the native test expects");
    }
    return true;
}

// "PGM12.nc" gives 12; -1 for another name.
long CounterOf(const std::wstring& name, const std::wstring& prefix)
{
    if (name.rfind(prefix, 0) != 0 || name.size() <= prefix.size() + 3 || name.substr(name.size() - 3) != L".nc")
        return -1;
    const std::wstring digits = name.substr(prefix.size(), name.size() - prefix.size() - 3);
    if (digits.find_first_not_of(L"0123456789") != std::wstring::npos)
        return -1;
    return std::wcstol(digits.c_str(), nullptr, 10);
}

// The last machine ("Endless") loops in OnPgmStart: its Generate shows Cancel, the program answers
// while it runs, Cancel stops it with "Stopped" and nothing is written.
bool CancelledRun(HWND machines, HWND main, const std::wstring& saved, const std::string& savedBytes,
                  const std::wstring& artefacts, const Program& program)
{
    Press(GetDlgItem(machines, kFmIdNavigator + 3)); // Last
    if (!WaitUntil([&] { return Text(GetDlgItem(machines, kFmIdScriptName)) == L"Endless"; }))
        return Fail("the navigator does not reach the looping machine");
    const HWND cancel = GetDlgItem(machines, kFmIdCancelRun);
    Press(GetDlgItem(machines, kFmIdGenerate));
    if (!WaitUntil([&] { return IsWindowVisible(cancel) && IsWindowEnabled(cancel); }))
        return Fail("a running Generate shows no Cancel");
    for (int i = 0; i < 3; ++i)
        if (!Answers(machines, kWaitMs) || !Answers(main, kWaitMs))
            return Fail("the program does not answer while the machine script loops");
    if (!IsWindowVisible(cancel))
        return Fail("the looping machine script ended by itself");
    if (IsWindowEnabled(GetDlgItem(machines, kFmIdGenerate)))
        return Fail("Generate can be pressed again while a run goes on");
    SavePicture(machines, artefacts + L"\\kelvaro_machines_cancel.bmp");
    Press(cancel);
    const HWND box = WaitForBox(L"Machines", program);
    if (!box)
        return Fail("Cancel shows no box");
    const std::wstring said = Text(GetDlgItem(box, 0xFFFF));
    std::printf("cancelled: %s\n", Narrow(said).c_str());
    Press(GetDlgItem(box, IDOK));
    if (said.rfind(L"Stopped:", 0) != 0)
        return Fail("the cancelled run does not say Stopped");
    if (!WaitUntil([&] { return !IsWindowVisible(cancel) && IsWindowEnabled(GetDlgItem(machines, kFmIdGenerate)); }))
        return Fail("the machines window does not come back after Cancel");
    if (!LongText(GetDlgItem(machines, kFmIdResult)).empty())
        return Fail("the cancelled run shows a program");
    if (FileBytes(saved) != savedBytes)
        return Fail("the cancelled run changed road.nc");
    if (!Answers(machines, kWaitMs) || !Answers(main, kWaitMs))
        return Fail("the program does not answer after Cancel");
    // Tab, as typed into the window's focused field, moves the focus to its next field.
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    if (!GetGUIThreadInfo(program.info.dwThreadId, &gui) || !gui.hwndFocus || !IsChild(machines, gui.hwndFocus))
        return Fail("no field of the machines window has the focus after Cancel");
    const HWND from = gui.hwndFocus;
    const HWND next = GetNextDlgTabItem(machines, from, FALSE);
    PostMessageW(from, WM_KEYDOWN, VK_TAB, 1);
    PostMessageW(from, WM_KEYUP, VK_TAB, 0xC0000001);
    if (!WaitUntil([&] { return GetGUIThreadInfo(program.info.dwThreadId, &gui) && gui.hwndFocus == next && next != from; }))
        return Fail("Tab does not move between the machines window's fields");
    std::printf("Tab moved the focus from control %d to control %d\n", GetDlgCtrlID(from), GetDlgCtrlID(next));
    return true;
}

// A drawing with the CAM layers, a rectangle on the clockwise outer one and a hole drawn
// counter-clockwise on the clockwise inner one.
bool WriteNotesDrawing(const std::wstring& file)
{
    zvInitialize();
    const ZVHANDLE drawing = zvCreateDrawing();
    zvDrwNew(drawing, reinterpret_cast<const ZVCHAR*>(L""), 0);
    const ZVHANDLE block = zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK);
    const auto onLayer = [&](ZVHANDLE entity, const wchar_t* layer) {
        if (zvDrwGetObjectByName(drawing, CAD_OBJ_LAYER, reinterpret_cast<const ZVCHAR*>(layer)) == 0)
            zvDrwAddLayer(drawing, reinterpret_cast<const ZVCHAR*>(layer), nullptr, 0, 0);
        zvPropPutStr(entity, CAD_PROP_ENT_LAYER, reinterpret_cast<const ZVCHAR*>(layer));
    };
    onLayer(zvBlockAddCircle(block, 30, 20, 6, 0), L"Innercontour-Clockwise");
    onLayer(zvBlockAddRect2(block, 0, 0, 60, 40, 0, 0), L"Outercontour-Clockwise");
    const bool saved = zvDrwSave(drawing, reinterpret_cast<const ZVCHAR*>(file.c_str()), 0, 0) > 0;
    zvDeleteDrawing(drawing);
    return saved;
}

bool RoadRun(const std::wstring& folder, const std::wstring& artefacts, const std::wstring& expectedFile)
{
    const std::string expectedBytes = FileBytes(expectedFile);
    if (expectedBytes.size() < 4)
        return Fail("the expected program cannot be read");
    std::wstring expected(expectedBytes.begin(), expectedBytes.end() - 2); // the view has no last line end
    const std::wstring ncFolder = folder + L"\\data\\NC";
    // The sample drawing the program folder is laid out with.
    const std::wstring sample = folder + L"\\data\\Drawings\\sample.zvd";
    if (GetFileAttributesW(sample.c_str()) == INVALID_FILE_ATTRIBUTES)
        return Fail("the program folder has no sample drawing");

    if (!WriteNotesDrawing(folder + L"\\data\\Drawings\\notes.zvd"))
        return Fail("the drawing with notes cannot be written");

    Program program;
    const HWND main = StartToMainWindow(folder, program, "road");
    if (!main)
        return false;
    const std::vector<HWND> trees = Children(main, WC_TREEVIEWW);
    if (trees.size() != 1)
        return Fail("no file tree on the road run");
    // First a drawing with a rectangle on a CAM layer and a hole drawn against its layer: Generate
    // names both in a warning box before it shows the program (before the road's programs, whose
    // names the sample machine's counter gives).
    LPARAM item = 0;
    if (!WaitUntil([&] { return (item = TreeItem(trees[0], L"notes.zvd", program)) != 0; }))
        return Fail("the file tree does not list notes.zvd");
    SendMessageW(trees[0], TVM_SELECTITEM, TVGN_CARET, item);
    if (!WaitUntil([&] { return Text(main).find(L"notes.zvd") != std::wstring::npos; }))
        return Fail("the drawing with notes does not open from the file tree");
    Command(main, kKsCmdCamPostprocessors);
    const HWND machines = WaitFor(kFmClassMachines, L"Machines", program);
    if (!machines)
        return Fail("no machines window on the road run");
    SetWindowTextW(GetDlgItem(machines, kFmIdResult), L"");
    Press(GetDlgItem(machines, kFmIdGenerate));
    const HWND notes = WaitForBox(L"Machines", program);
    if (!notes)
        return Fail("Generate shows no box for what it does not cut as drawn");
    const std::wstring told = Text(GetDlgItem(notes, 0xFFFF));
    std::printf("notes: %s\n", Narrow(told).c_str());
    SavePicture(notes, artefacts + L"\\kelvaro_machines_notes.bmp");
    Press(GetDlgItem(notes, IDOK));
    if (told.find(L"1 rectangle on Outercontour-Clockwise was not cut: explode it into a polyline.") == std::wstring::npos ||
        told.find(L"1 contour was drawn against the direction of its CAM layer") == std::wstring::npos)
        return Fail("the box does not name the rectangle and the turned hole");
    if (!WaitUntil([&] { return LongText(GetDlgItem(machines, kFmIdResult)).find(L"G02") != std::wstring::npos; }))
        return Fail("the turned hole is not in the program");
    Press(GetDlgItem(machines, kFmIdClose));
    if (!WaitUntil([&] { return !IsWindowVisible(machines); }))
        return Fail("the machines window stays on the screen");
    if (!WaitUntil([&] { return (item = TreeItem(trees[0], L"sample.zvd", program)) != 0; }))
        return Fail("the file tree does not list sample.zvd");
    SendMessageW(trees[0], TVM_SELECTITEM, TVGN_CARET, item);
    if (!WaitUntil([&] { return Text(main) == L"Kelvaro[" + sample + L"]"; }))
        return Fail("the sample drawing does not open from the file tree");
    // The inspector pane holds the engine's property window, linked to the sample's drawing window:
    // nothing is selected, so it lists the drawing's rows.
    const std::vector<HWND> inspectors = Children(main, L"ZvPropWnd");
    if (inspectors.size() != 1)
        return Fail("the inspector pane holds no property window");
    if (!WaitUntil([&] { return Text(GetDlgItem(inspectors[0], 701)) == L"No selection"; }))
        return Fail("the property window's type list does not read No selection");
    if (Text(GetDlgItem(inspectors[0], 707)).find(L"[General]") == std::wstring::npos)
        return Fail("the property window does not list the drawing's rows");
    // The whole screen for the pictures of the road.
    MoveWindow(main, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), TRUE);
    if (!SavePicture(main, artefacts + L"\\kelvaro_sample.bmp"))
        return false;

    Command(main, kKsCmdCamPostprocessors);
    if (!WaitFor(kFmClassMachines, L"Machines", program))
        return Fail("no machines window on the road run");
    if (SendMessageW(GetDlgItem(machines, kFmIdMachineGrid), LVM_GETITEMCOUNT, 0, 0) != 3)
        return Fail("the machines window does not list the three machines");
    if (Text(GetDlgItem(machines, kFmIdScriptName)) != L"Plasma G-code")
        return Fail("the sample machine is not the current one");

    if (!GenerateShows(machines, expected))
        return false;
    std::printf("generated: %d characters, as expected\n", static_cast<int>(expected.size()));
    if (!SavePicture(machines, artefacts + L"\\kelvaro_machines_road.bmp"))
        return false;
    // The main window with the sample drawing and, over its left part, the machines window's
    // result view showing the program: the screen's pixels where the main window lies.
    RECT mainRect{}, machinesRect{};
    GetWindowRect(main, &mainRect);
    GetWindowRect(machines, &machinesRect);
    const int machinesHeight = machinesRect.bottom - machinesRect.top;
    SetWindowPos(machines, HWND_TOP, mainRect.left - 560, mainRect.bottom - machinesHeight - 8, 0, 0, SWP_NOSIZE);
    Answers(main, kWaitMs);
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RedrawWindow(machines, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (!ksSaveScreenPicture(mainRect, artefacts + L"\\kelvaro_main_sample.bmp"))
        return Fail("the picture of the main window cannot be written");
    const std::wstring saved = ncFolder + L"\\road.nc";
    std::wstring offered;
    if (!SaveThroughDialog(machines, saved, offered, program))
        return false;
    const long first = CounterOf(offered, L"PGM");
    if (first < 0)
        return Fail("the save dialog does not offer the counter's name");
    if (!WaitUntil([&] { return FileBytes(saved) == expectedBytes; }))
        return Fail("the saved file's bytes are not the expected program's");
    if (OwnWindow(L"#32770", L"Machines", program))
        return Fail("saving a clean program reports something");

    // Generate again: the same program under the counter's next name.
    if (!GenerateShows(machines, expected) || !SaveThroughDialog(machines, L"", offered, program))
        return false;
    if (CounterOf(offered, L"PGM") != first + 1)
        return Fail("Generate twice does not move the counter by two");

    // Batch output of the two flagged machines, each under its own next name.
    PostMessageW(machines, WM_COMMAND, MAKEWPARAM(kFmIdSaveBatch, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(machines, kFmIdSaveBatch)));
    const HWND box = WaitForBox(L"Machines", program);
    if (!box)
        return Fail("batch output shows no summary");
    const std::wstring summary = Text(GetDlgItem(box, 0xFFFF));
    std::printf("batch summary: %s\n", Narrow(summary).c_str());
    SavePicture(box, artefacts + L"\\kelvaro_machines_road_batch.bmp");
    const std::wstring batchFile = ncFolder + L"\\PGM" + std::to_wstring(first + 2) + L".nc";
    if (summary.rfind(L"Batch output: 2 file(s) written.", 0) != 0 || summary.find(batchFile) == std::wstring::npos)
        return Fail("batch output does not write the two machines' programs");
    Press(GetDlgItem(box, IDOK));
    if (FileBytes(batchFile) != expectedBytes)
        return Fail("the batch file's bytes are not the expected program's");

    if (!CancelledRun(machines, main, saved, expectedBytes, artefacts, program))
        return false;


    Press(GetDlgItem(machines, kFmIdClose));
    if (!WaitUntil([&] { return !IsWindowVisible(machines); }))
        return Fail("the machines window stays on the screen");
    PostMessageW(main, WM_CLOSE, 0, 0);
    return EndsWithZero(program);
}

// A new drawing; "Simple Line" from the Draw menu's Line and two clicks in the drawing; then
// "Freehand": a press, moves and a release, the right button, which ends it, and a stroke after it
// that draws nothing; a picture; File Save. The saved
// drawing, read back through the engine, holds the line and the sketched polyline, whose vertices
// are the sampled pixels taken to drawing units by the scale and origin the line's two clicks give.
bool SketchRun(const std::wstring& folder, const std::wstring& artefacts)
{
    zvInitialize();
    Program program;
    const HWND main = StartToMainWindow(folder, program, "sketch");
    if (!main)
        return false;
    if (!NewPlaceholderDrawing(main))
        return Fail("New gives no placeholder drawing");
    const std::wstring name = Text(main);
    MoveWindow(main, 0, 0, 1000, 700, TRUE);
    const HWND view = WaitDrawingView(main);
    if (!view)
        return Fail("no drawing view in the new tab");
    RECT client{};
    GetClientRect(view, &client);
    const int w = client.right;
    const int h = client.bottom;
    std::printf("drawing %s, view %dx%d\n", Narrow(name).c_str(), w, h);

    const Pixel p1{w / 4, h / 4};
    const Pixel p2{w * 3 / 4, h / 3};
    Command(main, ksFindEngineAction(u"acDrawLine")->id);
    Sleep(kCommandPaceMs);
    Click(view, p1);
    Click(view, p2);
    Sleep(kCommandPaceMs);

    const std::vector<Pixel> stroke{{w / 4, h * 2 / 3}, {w / 3, h * 3 / 4}, {w / 2, h * 2 / 3}, {w * 2 / 3, h * 3 / 4}};
    Command(main, ksFindEngineAction(u"acDrawSketch")->id);
    Sleep(kCommandPaceMs);
    Mouse(view, WM_MOUSEMOVE, 0, stroke[0]);
    Mouse(view, WM_LBUTTONDOWN, MK_LBUTTON, stroke[0]);
    for (size_t i = 1; i < stroke.size(); ++i)
        Mouse(view, WM_MOUSEMOVE, MK_LBUTTON, stroke[i]);
    Mouse(view, WM_LBUTTONUP, 0, stroke.back());
    Mouse(view, WM_RBUTTONDOWN, MK_RBUTTON, stroke.back());
    Mouse(view, WM_RBUTTONUP, 0, stroke.back());
    Sleep(kCommandPaceMs);
    // The right button ended the command: a press, a move and a release after it draw nothing.
    const Pixel after{w / 2, h / 2};
    Mouse(view, WM_MOUSEMOVE, 0, after);
    Mouse(view, WM_LBUTTONDOWN, MK_LBUTTON, after);
    Mouse(view, WM_MOUSEMOVE, MK_LBUTTON, {after.x + 5, after.y + 5});
    Mouse(view, WM_LBUTTONUP, 0, {after.x + 5, after.y + 5});
    Mouse(view, WM_KEYDOWN, VK_ESCAPE, after);

    // A new drawing has no name of its own yet: Save asks for one; the picture once it is saved.
    Command(main, kKsActFileSave);
    const HWND dialog = WaitFor(L"#32770", nullptr, program);
    if (!dialog)
        return Fail("File Save of a new drawing shows no save dialog");
    const HWND nameBox = FileNameBox(dialog);
    if (!nameBox)
        return Fail("the save dialog has no file name box");
    const std::wstring saved = folder + L"\\data\\Drawings\\sketch.zvd";
    SendMessageW(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(saved.c_str()));
    Press(GetDlgItem(dialog, IDOK));
    if (!WaitUntil([&] { return Text(main) == L"Kelvaro[" + saved + L"]"; }))
        return Fail("File Save does not give the drawing its name");
    if (!SavePicture(main, artefacts + L"\\kelvaro_sketch.bmp"))
        return false;
    std::printf("saved: %s\n", Narrow(saved).c_str());

    const ZVHANDLE drawing = zvCreateDrawing();
    if (zvDrwLoad(drawing, reinterpret_cast<const ZVCHAR*>(saved.c_str()), 0) < 1) {
        zvDeleteDrawing(drawing);
        return Fail("the engine does not read the saved drawing back");
    }
    const ZVHANDLE block = zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK);
    std::vector<ZVHANDLE> lines;
    std::vector<ZVHANDLE> polylines;
    for (ZVHANDLE e = zvBlockGetFirstEnt(block); e != 0; e = zvBlockGetNextEnt(block, e)) {
        const int32_t type = zvPropGetInt(e, CAD_PROP_ENT_TYPE);
        std::printf("entity of type %d\n", static_cast<int>(type));
        if (type == CAD_ENT_LINE)
            lines.push_back(e);
        if (type == CAD_ENT_POLYLINE)
            polylines.push_back(e);
    }
    bool ok = lines.size() == 1 && polylines.size() == 1;
    if (ok) {
        // Pixels to drawing units: x = a + s px, y = b - s py, from the line's two clicks.
        const Point d1{zvPropGetFloat(lines[0], CAD_PROP_LINE_X0), zvPropGetFloat(lines[0], CAD_PROP_LINE_Y0)};
        const Point d2{zvPropGetFloat(lines[0], CAD_PROP_LINE_X1), zvPropGetFloat(lines[0], CAD_PROP_LINE_Y1)};
        const double s = (d2.x - d1.x) / (p2.x - p1.x);
        const double sy = -(d2.y - d1.y) / (p2.y - p1.y);
        std::printf("line (%g, %g) - (%g, %g): %g units a pixel across, %g down\n", d1.x, d1.y, d2.x, d2.y, s, sy);
        ok = s > 0 && std::abs(sy - s) < 0.05 * s;
        const std::vector<Point> vertices = PolylineVertices(polylines[0]);
        ok = ok && vertices.size() == stroke.size();
        for (size_t i = 0; ok && i < stroke.size(); ++i) {
            const Point want{d1.x + s * (stroke[i].x - p1.x), d1.y - s * (stroke[i].y - p1.y)};
            std::printf("vertex (%g, %g), the pixel gives (%g, %g)\n", vertices[i].x, vertices[i].y, want.x, want.y);
            ok = std::abs(vertices[i].x - want.x) <= 2 * s && std::abs(vertices[i].y - want.y) <= 2 * s;
        }
    }
    zvDeleteDrawing(drawing);
    if (!ok)
        return Fail("the saved drawing does not hold the line and the sketched polyline");
    PostMessageW(main, WM_CLOSE, 0, 0);
    return EndsWithZero(program);
}

} // namespace

// Asks for the developer mode and answers the password dialog with each password in turn; an empty
// one is Cancel. Every wrong password's error box is closed.
bool AnswerKelvaroMode(HWND main, const Program& program, const std::vector<std::wstring>& passwords)
{
    Command(main, kKsActSettingsSetKelvaroMode);
    for (const std::wstring& password : passwords) {
        const HWND dialog = WaitFor(kKsClassPassword, L"Enter password", program);
        if (!dialog)
            return Fail("no password dialog for Kelvaro Mode");
        if (password.empty()) {
            Press(GetDlgItem(dialog, IDCANCEL));
            break;
        }
        SendMessageW(GetDlgItem(dialog, kKsIdCurrentPwd), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(password.c_str()));
        Press(GetDlgItem(dialog, IDOK));
        if (password != L"secret1") {
            const HWND box = WaitForBox(L"Error", program);
            if (!box || BoxText(box) != L"Incorrect Password!")
                return Fail("a wrong password shows no error");
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            // The dialog then shows afresh: the next password goes to the new window, not to the
            // old one about to go (a button pressed there would be lost with it).
            if (!WaitUntil([&] { return !IsWindow(box) && !IsWindow(dialog); }))
                return Fail("the error box or the password dialog under it stays");
        }
    }
    return WaitGone(kKsClassPassword, program) || Fail("the password dialog stays open");
}

// The developer mode behind its password, and the Apps: two folders give two items, the first shows
// its message and the failing one its error. (The main menu's entries are read in the program's own
// process by the shell's tests: Wine gives another process no menu to read.)
bool MenusRun(const std::wstring& folder, const std::wstring& artefacts)
{
    const std::wstring apps = folder + L"\\data\\Applications";
    const std::pair<const wchar_t*, const char*> projects[] = {
        {L"Alpha", "begin\n  ShowMessage('alpha ran');\nend.\n"},
        {L"Beta", "begin\n  ShowMessage('beta' +);\nend.\n"},
    };
    for (const auto& [name, source] : projects) {
        const std::filesystem::path dir = std::filesystem::path(apps) / name;
        std::filesystem::create_directories(dir);
        const std::string narrow = Narrow(name);
        std::ofstream(dir / (std::wstring(name) + L".ssproj"), std::ios::binary)
            << "Name=" << narrow << "\nUnit=" << narrow << ".psc\n";
        std::ofstream(dir / (std::wstring(name) + L".psc"), std::ios::binary) << source;
    }
    const std::wstring ini = folder + L"\\Kelvaro.ini";

    Program program;
    const HWND main = StartToMainWindow(folder, program, "menus");
    if (!main)
        return false;
    if (!WaitUntil([&] { return TabCaptions(main).size() == 1; }))
        return Fail("no start-up tab on the menus run");

    // A wrong password, then Cancel: nothing changes.
    const int before = IniInt(ini, L"Admin", L"KelvaroMode");
    if (!AnswerKelvaroMode(main, program, {L"wrong12", L""}))
        return false;
    // The password dialog is gone: once the program answers, its command has ended.
    Answers(main, kWaitMs);
    if (IniInt(ini, L"Admin", L"KelvaroMode") != before)
        return Fail("Kelvaro Mode changed without the password");
    // The right one switches it and writes it at once.
    const int after = before == 1 ? 0 : 1;
    if (!AnswerKelvaroMode(main, program, {L"secret1"}))
        return false;
    if (!WaitUntil([&] { return IniInt(ini, L"Admin", L"KelvaroMode") == after; }))
        return Fail("Kelvaro Mode is not switched and written after the right password");
    std::printf("Kelvaro Mode: unchanged after a wrong password and Cancel (%d), %d after the right one\n", before,
                after);

    // The two Apps items, in the order the folder lists them: one message, one error.
    std::vector<std::wstring> shown;
    for (int item = 0; item < 2; ++item) {
        Command(main, kKsActAppsFirst + item);
        const HWND box = WaitForBox(L"Kelvaro", program);
        if (!box)
            return Fail("an Apps item shows nothing");
        shown.push_back(BoxText(box));
        std::printf("app %d: %s\n", item, Narrow(shown.back()).c_str());
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        if (!WaitUntil([&] { return !IsWindow(box); }))
            return Fail("the app's box stays");
    }
    const bool alpha = std::count(shown.begin(), shown.end(), L"alpha ran") == 1;
    const bool beta = std::count_if(shown.begin(), shown.end(), [](const std::wstring& text) {
                          return text.find(L"Beta.psc(2, ") != std::wstring::npos;
                      }) == 1;
    if (!alpha || !beta)
        return Fail("the Apps items do not run Alpha and show Beta's error");

    if (!SavePicture(main, artefacts + L"\\kelvaro_main_complete.bmp"))
        return false;
    PostMessageW(main, WM_CLOSE, 0, 0);
    return EndsWithZero(program);
}

namespace {

// A dock or a toolbar's frame of the main window by its text; null when there is none.
HWND ToolbarPart(HWND main, const wchar_t* className, const std::wstring& text)
{
    for (const HWND window : Children(main, className))
        if (Text(window) == text)
            return window;
    return nullptr;
}

// A toolbar's frame wherever it is: on a dock of the main window or in its floating window.
HWND ToolbarFrame(HWND main, const std::wstring& caption)
{
    if (const HWND docked = ToolbarPart(main, kKsClassToolbar, caption))
        return docked;
    DWORD process = 0;
    GetWindowThreadProcessId(main, &process);
    for (HWND floating = FindWindowW(kKsClassFloating, nullptr); floating;
         floating = FindWindowExW(nullptr, floating, kKsClassFloating, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(floating, &owner);
        if (owner != process)
            continue;
        if (const HWND frame = ToolbarPart(floating, kKsClassToolbar, caption))
            return frame;
    }
    return nullptr;
}

// The dock a toolbar sits on, or the class of the window it floats in.
std::wstring ToolbarPlace(HWND main, const std::wstring& caption)
{
    const HWND frame = ToolbarFrame(main, caption);
    if (!frame)
        return L"(none)";
    const HWND parent = GetParent(frame);
    wchar_t name[64] = {};
    GetClassNameW(parent, name, 64);
    return lstrcmpW(name, kKsClassDock) == 0 ? Text(parent) : std::wstring(name);
}

// Drags a toolbar by its grip and lets it go at a screen point.
void DragToolbar(HWND frame, POINT screen)
{
    RECT rect{};
    GetWindowRect(frame, &rect);
    const int x = screen.x - rect.left;
    const int y = screen.y - rect.top;
    PostMessageW(frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    PostMessageW(frame, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    PostMessageW(frame, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

bool KeptPicture(HWND window, const std::wstring& file)
{
    return SavePicture(window, file);
}

std::wstring IniText(const std::wstring& ini, const wchar_t* key)
{
    wchar_t value[64] = {};
    GetPrivateProfileStringW(L"UserInterface", key, L"", value, 64, ini.c_str());
    return value;
}

// The toolbars: the design docks, one moved to another dock and one floated by dragging their grips,
// a button that runs its action, and the layout back at the next start.
bool ToolbarsRun(const std::wstring& folder, const std::wstring& artefacts)
{
    const std::wstring ini = folder + L"\\Kelvaro.ini";
    {
        Program program;
        if (!Start(folder, program) || !PassLogin(program, L""))
            return false;
        const HWND main = WaitFor(kKsClassMain, nullptr, program);
        if (!main || !WaitUntil([&] { return TabCaptions(main).size() == 1; }))
            return Fail("no main window with its start-up tab on the toolbars run");
        const std::pair<const wchar_t*, const wchar_t*> design[] = {
            {L"Draw", L"TBDockLeft"},       {L"Format", L"TBDockRight"},  {L"File", L"TBDockTop"},
            {L"Edit", L"TBDockTop"},        {L"Tools", L"TBDockTop"},     {L"Modify", L"TBDockTop"},
            {L"CAM", L"TBDockTop"},         {L"Zoom", L"TBDockBottom"},   {L"Object Snap", L"TBDockBottom"},
            {L"Commands", L"TBDockBottom"},
        };
        for (const auto& [caption, dock] : design) {
            std::printf("toolbar %s: %s\n", Narrow(caption).c_str(), Narrow(ToolbarPlace(main, caption)).c_str());
            if (ToolbarPlace(main, caption) != dock)
                return Fail("a toolbar is not on its design dock");
        }
        if (!KeptPicture(main, artefacts + L"\\kelvaro_toolbars_design.bmp"))
            return false;

        // The GRID button runs its action, whose check mark the button shows.
        const HWND commands = ToolbarFrame(main, L"Commands");
        const HWND buttons = FindWindowExW(commands, nullptr, TOOLBARCLASSNAMEW, nullptr);
        const bool gridBefore = SendMessageW(buttons, TB_ISBUTTONCHECKED, kKsActShowGrid, 0) != 0;
        PostMessageW(commands, WM_COMMAND, MAKEWPARAM(kKsActShowGrid, BN_CLICKED), reinterpret_cast<LPARAM>(buttons));
        if (!WaitUntil([&] { return (SendMessageW(buttons, TB_ISBUTTONCHECKED, kKsActShowGrid, 0) != 0) != gridBefore; }))
            return Fail("the GRID button does not switch the grid");

        // Zoom onto the top dock, Format off the docks into the drawing.
        RECT top{};
        GetWindowRect(ToolbarPart(main, kKsClassDock, L"TBDockTop"), &top);
        DragToolbar(ToolbarFrame(main, L"Zoom"), {top.left + 40, top.bottom - 4});
        if (!WaitUntil([&] { return ToolbarPlace(main, L"Zoom") == L"TBDockTop"; }))
            return Fail("the Zoom toolbar does not move to the top dock");
        RECT client{};
        GetClientRect(main, &client);
        POINT middle{client.right / 2, client.bottom / 2};
        ClientToScreen(main, &middle);
        DragToolbar(ToolbarFrame(main, L"Format"), middle);
        if (!WaitUntil([&] { return ToolbarPlace(main, L"Format") == kKsClassFloating; }))
            return Fail("the Format toolbar does not float");
        std::printf("toolbars: Zoom on %s, Format in a %s\n", Narrow(ToolbarPlace(main, L"Zoom")).c_str(),
                    Narrow(ToolbarPlace(main, L"Format")).c_str());
        if (!KeptPicture(main, artefacts + L"\\kelvaro_toolbars_docked.bmp") ||
            !KeptPicture(GetParent(ToolbarFrame(main, L"Format")), artefacts + L"\\kelvaro_toolbar_floating.bmp"))
            return false;
        // The grid is the drawing's: the close asks to save it.
        PostMessageW(main, WM_CLOSE, 0, 0);
        const HWND box = WaitForBox(L"Kelvaro", program);
        if (!box)
            return Fail("no save prompt after the grid was switched");
        PostMessageW(box, WM_COMMAND, IDNO, 0);
        if (!EndsWithZero(program))
            return false;
    }
    std::printf("stored: Zoom %s row %d, Format %s\n", Narrow(IniText(ini, L"ToolbarZoomLastDock")).c_str(),
                IniInt(ini, L"UserInterface", L"ToolbarZoomDockRow"), Narrow(IniText(ini, L"ToolbarFormatLastDock")).c_str());
    if (IniText(ini, L"ToolbarZoomLastDock") != L"TBDockTop" || IniText(ini, L"ToolbarFormatLastDock") != L"TBDockRight")
        return Fail("the layout is not stored with each toolbar's last dock");

    Program program;
    if (!Start(folder, program) || !PassLogin(program, L""))
        return false;
    const HWND main = WaitFor(kKsClassMain, nullptr, program);
    if (!main || !WaitUntil([&] { return TabCaptions(main).size() == 1; }))
        return Fail("no main window at the toolbars run's second start");
    if (ToolbarPlace(main, L"Zoom") != L"TBDockTop" || ToolbarPlace(main, L"Format") != L"TBDockRight")
        return Fail("the toolbars are not back where they were last docked");
    if (!KeptPicture(main, artefacts + L"\\kelvaro_toolbars_restored.bmp"))
        return false;
    PostMessageW(main, WM_CLOSE, 0, 0);
    return EndsWithZero(program);
}

} // namespace

// Memory lent in the program's process for a control's message whose argument points to a struct.
class RemoteBlock {
public:
    RemoteBlock(const Program& program, size_t bytes)
        : process(program.info.hProcess), base(VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE))
    {
    }
    ~RemoteBlock()
    {
        if (base)
            VirtualFreeEx(process, base, 0, MEM_RELEASE);
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;
    explicit operator bool() const { return base != nullptr; }
    char* At(size_t offset) const { return static_cast<char*>(base) + offset; }
    bool Put(const void* data, size_t bytes, size_t offset = 0) const
    {
        SIZE_T moved = 0;
        return WriteProcessMemory(process, At(offset), data, bytes, &moved) && moved == bytes;
    }
    bool Get(void* data, size_t bytes, size_t offset = 0) const
    {
        SIZE_T moved = 0;
        return ReadProcessMemory(process, At(offset), data, bytes, &moved) && moved == bytes;
    }

private:
    HANDLE process;
    void* base;
};

// The texts of another process's list view, in its order.
std::vector<std::wstring> ListTexts(HWND list, const Program& program)
{
    std::vector<std::wstring> texts;
    const RemoteBlock remote(program, sizeof(LVITEMW) + 260 * sizeof(wchar_t));
    const auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; remote && i < count; ++i) {
        LVITEMW item{};
        item.pszText = reinterpret_cast<wchar_t*>(remote.At(sizeof item));
        item.cchTextMax = 260;
        wchar_t text[260] = {};
        if (!remote.Put(&item, sizeof item) ||
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote.At(0))) < 0 ||
            !remote.Get(text, sizeof text, sizeof item))
            text[0] = L'\0';
        text[259] = L'\0';
        texts.push_back(text);
    }
    return texts;
}

bool DragToSource(HWND zip, const std::vector<std::wstring>& names, const Program& program)
{
    const HWND files = GetDlgItem(zip, kKsIdZipFiles);
    const HWND source = GetDlgItem(zip, kKsIdZipSource);
    const std::vector<std::wstring> texts = ListTexts(files, program);
    const RemoteBlock remote(program, sizeof(LVITEMW));
    if (!remote)
        return Fail("no memory in the program for its file list");
    const auto setState = [&](int index, UINT state) {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = state;
        return remote.Put(&item, sizeof item) &&
               SendMessageW(files, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote.At(0)));
    };
    setState(-1, 0);
    int first = -1;
    for (const std::wstring& name : names) {
        const auto at = std::find(texts.begin(), texts.end(), name);
        if (at == texts.end())
            return Fail("the zip window's file list misses an entry");
        const auto index = static_cast<int>(at - texts.begin());
        if (first < 0)
            first = index;
        setState(index, index == first ? LVIS_SELECTED | LVIS_FOCUSED : LVIS_SELECTED);
    }
    RECT box{};
    box.left = LVIR_LABEL;
    if (!remote.Put(&box, sizeof box) ||
        !SendMessageW(files, LVM_GETITEMRECT, static_cast<WPARAM>(first), reinterpret_cast<LPARAM>(remote.At(0))) ||
        !remote.Get(&box, sizeof box))
        return Fail("the file list gives no place of its entry");
    const int x = (box.left + box.right) / 2;
    const int y = (box.top + box.bottom) / 2;
    PostMessageW(files, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(files, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 40, y + 2));
    PostMessageW(files, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 80, y + 4));
    RECT target{};
    GetWindowRect(source, &target);
    POINT drop{(target.left + target.right) / 2, (target.top + target.bottom) / 2};
    ScreenToClient(zip, &drop);
    PostMessageW(zip, WM_LBUTTONUP, 0, MAKELPARAM(drop.x, drop.y));
    return true;
}

std::wstring ZipStatus(HWND zip)
{
    return Text(GetDlgItem(zip, kKsIdZipStatus));
}

bool ZipCountIs(HWND zip, const wchar_t* count)
{
    return WaitUntil([&] { return Text(GetDlgItem(zip, kKsIdZipSourceCount)) == count; });
}

// "Start" with an archive name typed into the open dialog.
bool StartZip(HWND zip, const std::wstring& archive, const Program& program)
{
    Press(GetDlgItem(zip, kKsIdZipStart));
    const HWND dialog = WaitFor(L"#32770", nullptr, program);
    if (!dialog)
        return Fail("Start of a zip shows no file dialog");
    const HWND name = FileNameBox(dialog);
    if (!name)
        return Fail("the file dialog has no file name box");
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(archive.c_str()));
    Press(GetDlgItem(dialog, IDOK));
    return true;
}

bool ZipIdle(HWND zip)
{
    return IsWindowEnabled(GetDlgItem(zip, kKsIdZipStart)) && !IsWindowVisible(GetDlgItem(zip, kKsIdZipCancel));
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Answers the zip utility's folder picker: the sub-folder of the program's folder (where the picker
// opens) with that name, chosen with "Auswaehlen"; a picture of the picker when a file is given.
bool PickZipSubFolder(const wchar_t* name, const Program& program, const std::wstring& picture)
{
    const HWND picker = WaitFor(kKsClassSelectFolder, L"Ordner Ausw\u00e4hlen", program);
    if (!picker)
        return Fail("the zip utility shows no folder picker");
    const HWND tree = GetDlgItem(picker, kKsIdSelectFolderTree);
    const auto current = static_cast<LPARAM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, current);
    const auto child = static_cast<LPARAM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, current));
    const LPARAM target = child ? TreeItem(tree, name, program, child) : 0;
    if (!target)
        return Fail("the folder picker does not open at the program's folder with its sub-folders");
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, target);
    if (!picture.empty())
        SavePicture(picker, picture);
    Press(GetDlgItem(picker, IDOK));
    return true;
}

// Runs a program with its command line and waits for its end: its exit code, or none when it
// does not start or does not end.
std::optional<DWORD> RunToEnd(const std::wstring& commandLine)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring line = commandLine;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return std::nullopt;
    const bool ended = WaitForSingleObject(process.hProcess, kWaitMs) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(process.hProcess, 1);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (!ended)
        return std::nullopt;
    return code;
}

// The zip utility from the Tools menu: a large file zipped and a close during the run refused,
// then "Abbruch"; a folder and two files dragged onto the source list (a second drag of one
// reported as already there), zipped, the archive unzipped into a folder picked in the folder
// picker and its files compared, a file name searched through the input dialog, the archive made
// into a self-extracting program that is run and its files compared; a picture of the report.
// made.zip and sfx\made.exe stay for unzip.
bool ZipRun(const std::wstring& folder, const std::wstring& artefacts)
{
    const std::filesystem::path root(folder);
    // Each source with the name it has after the unzip (the folder's files relative to it).
    struct Source {
        std::filesystem::path file;
        const wchar_t* unzipped;
        std::string bytes;
    };
    const std::vector<Source> sources{
        {root / L"zipsrc" / L"one.txt", L"one.txt", "one\r\n"},
        {root / L"zipsrc" / L"sub" / L"inner.txt", L"sub\\inner.txt", std::string(5000, 'i') + "inner"},
        {root / L"zip_a.txt", L"zip_a.txt", "file a"},
        {root / L"zip_b.txt", L"zip_b.txt", ""},
    };
    for (const Source& source : sources)
        WriteBytes(source.file, source.bytes);
    // Large and hardly compressible, so the zip runs long enough to be caught busy.
    std::string big(48u << 20, '\0');
    uint32_t seed = 12345;
    for (char& c : big) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    WriteBytes(root / L"zip_big.bin", big);
    big.clear();
    std::filesystem::create_directories(root / L"unzipped");
    std::filesystem::create_directories(root / L"sfx");

    Program program;
    const HWND main = StartToMainWindow(folder, program, "zip");
    if (!main)
        return false;
    Command(main, kKsActToolsZip);
    const HWND zip = WaitFor(kKsClassZip, L"Kelvaro [Zip]", program);
    if (!zip)
        return Fail("the Zip action shows no zip utility");
    if (!WaitUntil([&] { return ListTexts(GetDlgItem(zip, kKsIdZipFiles), program).size() > 4; }))
        return Fail("the zip utility's file list does not show the program's folder");

    // Busy: the close is refused, Abbruch stops the run.
    if (!DragToSource(zip, {L"zip_big.bin"}, program) || !ZipCountIs(zip, L"1"))
        return Fail("dragging a file onto the source list does not add it");
    if (!StartZip(zip, folder + L"\\big.zip", program))
        return false;
    if (!WaitUntil([&] { return IsWindowVisible(GetDlgItem(zip, kKsIdZipCancel)) != FALSE; }))
        return Fail("the zip utility is never seen busy");
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(zip, WM_CLOSE, 0, 0, SMTO_NORMAL, 10000, &answer);
    const std::wstring refused = ZipStatus(zip);
    std::printf("zip: close while busy: %s\n", Narrow(refused).c_str());
    if (!IsWindowVisible(zip) || refused != L"Kompriemierungsvorgan l\u00e4uft!")
        return Fail("a close during a zip is not refused");
    Press(GetDlgItem(zip, kKsIdZipCancel));
    if (!WaitUntil([&] { return ZipIdle(zip); }))
        return Fail("Abbruch does not end the zip");
    std::printf("zip: after Abbruch: %s\n", Narrow(ZipStatus(zip)).c_str());
    if (ZipStatus(zip) != L"Aktion abgebrochen!")
        return Fail("Abbruch is not reported");

    // A folder and two files; the same file again is reported.
    Press(GetDlgItem(zip, kKsIdZipClear));
    if (!ZipCountIs(zip, L"0"))
        return Fail("Alle l\u00f6schen leaves entries");
    if (!DragToSource(zip, {L"zipsrc", L"zip_a.txt", L"zip_b.txt"}, program) || !ZipCountIs(zip, L"3"))
        return Fail("the folder and the two files are not in the source list");
    if (!DragToSource(zip, {L"zip_a.txt"}, program) || !ZipCountIs(zip, L"3") ||
        !WaitUntil([&] { return ZipStatus(zip) == L"Eintrag existiert bereits! " + folder + L"\\zip_a.txt"; })) {
        std::printf("zip: status %s\n", Narrow(ZipStatus(zip)).c_str());
        return Fail("a second drag of a file is not reported as already there");
    }
    if (!SavePicture(zip, artefacts + L"\\kelvaro_zip_source.bmp"))
        return false;
    // The options page as it opens: the settings file's defaults.
    const HWND pages = GetDlgItem(zip, kKsIdZipPages);
    PostMessageW(pages, WM_KEYDOWN, VK_RIGHT, 1);
    PostMessageW(pages, WM_KEYUP, VK_RIGHT, 0xC0000001);
    if (!WaitUntil([&] { return IsWindowVisible(GetDlgItem(zip, kKsIdZipSaveOptions)) != FALSE; }))
        return Fail("the options page cannot be chosen");
    SavePicture(zip, artefacts + L"\\kelvaro_zip_options.bmp");
    PostMessageW(pages, WM_KEYDOWN, VK_LEFT, 1);
    PostMessageW(pages, WM_KEYUP, VK_LEFT, 0xC0000001);
    if (!WaitUntil([&] { return IsWindowVisible(GetDlgItem(zip, kKsIdZipStart)) != FALSE; }))
        return Fail("the zip page cannot be chosen again");
    const std::wstring made = folder + L"\\made.zip";
    if (!StartZip(zip, made, program))
        return false;
    if (!WaitUntil([&] { return ZipIdle(zip) && ZipStatus(zip) == L"Zip OK!"; }))
        return Fail("the zip of the folder and the two files does not end with Zip OK!");
    const std::wstring report = Text(GetDlgItem(zip, kKsIdZipReport));
    std::printf("zip: %s", Narrow(report).c_str());
    if (report.find(L"Komprimierung beendet, 4 Dateien/Verzeichnisse komprimiert") == std::wstring::npos)
        return Fail("the zip report does not count the folder's two files and the two files");

    // Unzip into the folder picked in the picker.
    ChooseRadio(zip, kKsIdZipActionFirst, kKsIdZipActionFirst + 4, kKsIdZipActionFirst + 1);
    if (!WaitUntil([&] { return Text(GetDlgItem(zip, kKsIdZipSourceLabel)) == L"ZipFiles"; }))
        return Fail("the action Unzip does not show the archives' list");
    if (!WaitUntil([&] {
            const std::vector<std::wstring> texts = ListTexts(GetDlgItem(zip, kKsIdZipFiles), program);
            return std::find(texts.begin(), texts.end(), L"made.zip") != texts.end();
        }))
        return Fail("the file list does not show the made archive");
    if (!DragToSource(zip, {L"made.zip"}, program) || !ZipCountIs(zip, L"1"))
        return Fail("the archive is not in the source list");
    Press(GetDlgItem(zip, kKsIdZipStart));
    if (!PickZipSubFolder(L"unzipped", program, artefacts + L"\\kelvaro_zip_folder.bmp"))
        return false;
    if (!WaitUntil([&] { return ZipIdle(zip) && ZipStatus(zip) == L"UnZip OK!"; }))
        return Fail("the unzip does not end with UnZip OK!");
    for (const Source& source : sources) {
        const std::filesystem::path file = root / L"unzipped" / source.unzipped;
        if (!std::filesystem::exists(file) || FileBytes(file.wstring()) != source.bytes)
            return Fail("an unzipped file differs from its source");
    }
    std::printf("zip: the four files unzipped as they were\n");

    // Suchen: the name asked in the input dialog, found in the archive.
    ChooseRadio(zip, kKsIdZipActionFirst, kKsIdZipActionFirst + 4, kKsIdZipActionFirst + 4);
    if (!ZipCountIs(zip, L"0") || !DragToSource(zip, {L"made.zip"}, program) || !ZipCountIs(zip, L"1"))
        return Fail("the archive is not in the source list for the search");
    Press(GetDlgItem(zip, kKsIdZipStart));
    const HWND ask = WaitFor(kKsClassGetString, L"Kelvaro [Zeichenketteeingabe-Dialog]", program);
    if (!ask)
        return Fail("Suchen shows no input dialog");
    if (Text(GetDlgItem(ask, kKsIdGetStringLabel)) != L"Dateiname:")
        return Fail("the input dialog does not ask for the file name");
    SendMessageW(GetDlgItem(ask, kKsIdGetStringEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"ZIP_A.TXT"));
    SavePicture(ask, artefacts + L"\\kelvaro_zip_getstring.bmp");
    Press(GetDlgItem(ask, IDOK));
    const std::wstring found = L"Gefunden!  Datei = ZIP_A.TXT  ZipFile = " + made;
    if (!WaitUntil([&] { return ZipIdle(zip) && ZipStatus(zip) == found; })) {
        std::printf("zip: status %s\n", Narrow(ZipStatus(zip)).c_str());
        return Fail("the search does not find the file in the archive");
    }

    // Zip --> Sfx: the archive made into a program in the folder picked, which extracts its
    // files into the folder on its command line.
    ChooseRadio(zip, kKsIdZipActionFirst, kKsIdZipActionFirst + 4, kKsIdZipActionFirst + 2);
    if (!ZipCountIs(zip, L"0") || !DragToSource(zip, {L"made.zip"}, program) || !ZipCountIs(zip, L"1"))
        return Fail("the archive is not in the source list for Zip --> Sfx");
    Press(GetDlgItem(zip, kKsIdZipStart));
    if (!PickZipSubFolder(L"sfx", program, L""))
        return false;
    if (!WaitUntil([&] {
            return ZipIdle(zip) && Text(GetDlgItem(zip, kKsIdZipReport)).find(L"konventierung beendet, 1 Dateien "
                                                                               L"konventiert.") != std::wstring::npos;
        })) {
        std::printf("zip: status %s\n", Narrow(ZipStatus(zip)).c_str());
        return Fail("Zip --> Sfx does not end with its report");
    }
    const std::filesystem::path sfx = root / L"sfx" / L"made.exe";
    if (!std::filesystem::exists(sfx) || std::filesystem::exists(root / L"made.exe"))
        return Fail("the self-extracting program is not in the folder picked");
    if (!std::filesystem::exists(root / L"made.zip"))
        return Fail("Zip --> Sfx removed the archive it was not asked to remove");
    const std::filesystem::path extracted = root / L"sfx out";
    const std::optional<DWORD> ran = RunToEnd(L"\"" + sfx.wstring() + L"\" \"" + extracted.wstring() + L"\"");
    if (!ran || *ran != 0) {
        std::printf("zip: the self-extracting program ends with %ld\n", ran ? static_cast<long>(*ran) : -1L);
        return Fail("the self-extracting program does not extract its files");
    }
    for (const Source& source : sources) {
        const std::filesystem::path file = extracted / source.unzipped;
        if (!std::filesystem::exists(file) || FileBytes(file.wstring()) != source.bytes)
            return Fail("a file the self-extracting program extracted differs from its source");
    }
    std::printf("zip: the self-extracting program extracted the four files as they were\n");

    // The report page in the picture.
    for (int i = 0; i < 2; ++i) {
        PostMessageW(pages, WM_KEYDOWN, VK_RIGHT, 1);
        PostMessageW(pages, WM_KEYUP, VK_RIGHT, 0xC0000001);
    }
    if (!WaitUntil([&] { return IsWindowVisible(GetDlgItem(zip, kKsIdZipReport)) != FALSE; }))
        return Fail("the report page cannot be chosen");
    if (!SavePicture(zip, artefacts + L"\\kelvaro_zip.bmp"))
        return false;
    Press(GetDlgItem(zip, kKsIdZipClose));
    if (!WaitUntil([&] { return !IsWindowVisible(zip); }))
        return Fail("Beenden does not hide the zip utility");
    PostMessageW(main, WM_CLOSE, 0, 0);
    return EndsWithZero(program);
}

namespace {

// The script IDE: developer mode on, the IDE from its action, its palette view read, a project of a Pascal and a Basic unit
// opened through the open dialog and run (its output pane read), a breakpoint set by a click in
// the gutter, a run that stops there (the call stack names the line), one step, a local read in
// the locals list, continue; then the machines window's "Debug Script" after a Generate.
std::vector<std::wstring> IdeListLines(HWND list)
{
    std::vector<std::wstring> lines;
    const auto n = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length < 0 || length > 1000)
            continue;
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        lines.emplace_back(text.c_str());
    }
    return lines;
}

bool IdeListHas(HWND list, const std::wstring& wanted)
{
    const std::vector<std::wstring> lines = IdeListLines(list);
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// The editor's line height: its font made here as the program makes it.
int IdeEditorLineHeight()
{
    const HFONT font = CreateFontW(-15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return std::max<int>(tm.tmHeight, 8);
}

// The watch pane and a changed local, the IDE paused at its breakpoint in Add (Main.psc:6, N = 9):
// a watch added and one that cannot be evaluated, N changed to 10 through the value dialog, a value
// Twice refuses told in a box and nothing changed, continue; the output says the changed value.
bool IdeWatchesRun(HWND ide, const Program& program, const std::wstring& artefacts)
{
    const HWND stack = GetDlgItem(ide, kKsIdeIdStack);
    const HWND locals = GetDlgItem(ide, kKsIdeIdLocals);
    const HWND watches = GetDlgItem(ide, kKsIdeIdWatches);
    const HWND output = GetDlgItem(ide, kKsIdeIdOutput);
    // The one-line input dialog asked with that caption: what it shows is checked, `typed` put in
    // its field and OK pressed.
    const auto answer = [&](int button, const wchar_t* caption, const std::wstring& label, const std::wstring& shown,
                            const wchar_t* typed) {
        Press(GetDlgItem(ide, button));
        const HWND ask = WaitFor(kKsClassGetString, caption, program);
        if (!ask)
            return Fail("the IDE shows no input dialog");
        if (Text(GetDlgItem(ask, kKsIdGetStringLabel)) != label || Text(GetDlgItem(ask, kKsIdGetStringEdit)) != shown)
            return Fail("the input dialog does not show the variable and its value");
        SendMessageW(GetDlgItem(ask, kKsIdGetStringEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed));
        Press(GetDlgItem(ask, IDOK));
        return WaitGone(kKsClassGetString) || Fail("the input dialog stays open");
    };
    Press(GetDlgItem(ide, kKsIdeIdRun));
    if (!WaitUntil([&] { return IdeListHas(stack, L"Add - Main.psc:6") && IdeListHas(locals, L"N = 9"); }))
        return Fail("the run does not stop at the breakpoint again");
    if (!answer(kKsIdeIdAddWatch, L"Add Watch", L"Expression:", L"", L"N * 2") ||
        !WaitUntil([&] { return IdeListHas(watches, L"N * 2 = 18"); }))
        return Fail("the added watch shows no value");
    if (!answer(kKsIdeIdAddWatch, L"Add Watch", L"Expression:", L"", L"Nobody") ||
        !WaitUntil([&] { return IdeListLines(watches).size() == 2 && IdeListLines(watches)[1].rfind(L"Nobody: ", 0) == 0; }))
        return Fail("a watch that cannot be evaluated shows no error text");
    std::printf("ide: watches %s | %s\n", Narrow(IdeListLines(watches)[0]).c_str(), Narrow(IdeListLines(watches)[1]).c_str());

    SendMessageW(locals, LB_SETCURSEL, 0, 0);
    Press(GetDlgItem(ide, kKsIdeIdEditValue));
    const HWND valueDialog = WaitFor(kKsClassGetString, L"Edit Value", program);
    if (!valueDialog)
        return Fail("Edit Value shows no value dialog");
    Sleep(300);
    if (!SavePicture(valueDialog, artefacts + L"\\kelvaro_ide_value.bmp"))
        return false;
    Press(GetDlgItem(valueDialog, IDCANCEL));
    if (!WaitGone(kKsClassGetString) || !IdeListHas(locals, L"N = 9"))
        return Fail("Cancel in the value dialog changes N or leaves the dialog open");
    if (!answer(kKsIdeIdEditValue, L"Edit Value", L"N:", L"9", L"10") ||
        !WaitUntil([&] { return IdeListHas(locals, L"N = 10") && IdeListHas(watches, L"N * 2 = 20"); }))
        return Fail("the changed local is not shown in the locals and the watch");
    SendMessageW(locals, LB_SETCURSEL, 1, 0);
    if (!answer(kKsIdeIdEditValue, L"Edit Value", L"Twice:", L"0", L"'abc'"))
        return false;
    const HWND box = WaitForBox(L"Edit Value", program);
    if (!box || BoxText(box).rfind(L"The value of Twice is left as it was: ", 0) != 0)
        return Fail("a value Twice refuses is not told");
    std::printf("ide: refused: %s\n", Narrow(BoxText(box)).c_str());
    Press(GetDlgItem(box, IDOK));
    if (!WaitUntil([&] { return !IsWindow(box) && IdeListHas(locals, L"Twice = 0"); }))
        return Fail("the refused value changes Twice");
    Sleep(300);
    if (!SavePicture(ide, artefacts + L"\\kelvaro_ide_watches.bmp"))
        return false;
    Press(GetDlgItem(ide, kKsIdeIdRun));
    if (!WaitUntil([&] { return IdeListLines(stack).empty() && IdeListHas(output, L"Total 20"); }))
        return Fail("the script's output does not reflect the changed local");
    std::printf("ide: N changed to 10 while paused, the script said Total 20\n");
    return true;
}

bool IdeRun(const std::wstring& folder, const std::wstring& artefacts)
{
    const std::filesystem::path project = std::filesystem::path(folder) / L"data" / L"IdeDemo";
    std::filesystem::create_directories(project);
    std::ofstream(project / L"Main.psc", std::ios::binary)
        << "uses Helper;\nvar Total: Integer;\nprocedure Add(N: Integer);\nvar Twice: Integer;\nbegin\n  Twice := N * 2;\n"
           "  Total := Total + Twice;\nend;\nbegin\n  Total := 0;\n  Add(Square(3));\n  ShowMessage('Total ' + IntToStr(Total));\nend.\n";
    std::ofstream(project / L"Helper.bsc", std::ios::binary)
        << "Function Square(ByVal N As Integer) As Integer\n  Square = N * N\nEnd Function\n";
    std::ofstream(project / L"IdeDemo.ssproj", std::ios::binary) << "Name=IdeDemo\nUnit=Main.psc\nUnit=Helper.bsc\n";
    const std::wstring ini = folder + L"\\Kelvaro.ini";

    Program program;
    const HWND main = StartToMainWindow(folder, program, "IDE");
    if (!main)
        return false;
    if (!WaitUntil([&] { return TabCaptions(main).size() == 1; }))
        return Fail("no start-up tab on the IDE run");
    if (IniInt(ini, L"Admin", L"KelvaroMode") != 1) {
        if (!AnswerKelvaroMode(main, program, {L"secret1"}))
            return false;
        if (!WaitUntil([&] { return IniInt(ini, L"Admin", L"KelvaroMode") == 1; }))
            return Fail("the developer mode is not on");
    }
    Command(main, kKsActToolsTMSScripter);
    const HWND ide = WaitFor(kKsIdeClassName, L"Kelvaro/CAM - Integrated Development Environment", program);
    if (!ide)
        return Fail("the IDE action shows no IDE");
    // The palette view: the registered tabs in order, each class with its unit list.
    const std::vector<std::wstring> palette = IdeListLines(GetDlgItem(ide, kKsIdeIdPalette));
    if (palette.empty() || palette.front() != L"Win 3.1" || !IdeListHas(GetDlgItem(ide, kKsIdeIdPalette), L"  TDBGrid (Grids, DBGrids)") ||
        palette.back() != L"  TScrollBox (Forms)")
        return Fail("the IDE's palette view does not list the registered tabs and classes");
    std::printf("ide: the palette view lists %zu lines from Win 3.1 to TScrollBox\n", palette.size());

    Press(GetDlgItem(ide, kKsIdeIdOpen));
    const HWND dialog = WaitFor(L"#32770", nullptr, program);
    if (!dialog)
        return Fail("Open Project shows no open dialog");
    const HWND name = FileNameBox(dialog);
    if (!name)
        return Fail("the open dialog has no file name box");
    const std::wstring file = (project / L"IdeDemo.ssproj").wstring();
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.c_str()));
    Press(GetDlgItem(dialog, IDOK));
    const HWND units = GetDlgItem(ide, kKsIdeIdUnits);
    if (!WaitUntil([&] { return IdeListLines(units).size() == 2; }))
        return Fail("the IDE does not list the project's two units");

    const HWND output = GetDlgItem(ide, kKsIdeIdOutput);
    Press(GetDlgItem(ide, kKsIdeIdRun));
    if (!WaitUntil([&] { return IdeListHas(output, L"Total 18"); }))
        return Fail("the project's run shows no output");

    // The gutter beside line 6.
    const HWND editor = GetDlgItem(ide, kKsIdeIdEditor);
    const int h = IdeEditorLineHeight();
    const LPARAM at = MAKELPARAM(10, 5 * h + h / 2);
    PostMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(editor, WM_LBUTTONUP, 0, at);
    const HWND stack = GetDlgItem(ide, kKsIdeIdStack);
    const HWND locals = GetDlgItem(ide, kKsIdeIdLocals);
    Press(GetDlgItem(ide, kKsIdeIdRun));
    if (!WaitUntil([&] { return IdeListHas(stack, L"Add - Main.psc:6"); }))
        return Fail("the run does not stop at the gutter's breakpoint");
    if (!SavePicture(ide, artefacts + L"\\kelvaro_ide_driven.bmp"))
        return false;
    Press(GetDlgItem(ide, kKsIdeIdStepOver));
    if (!WaitUntil([&] { return IdeListHas(stack, L"Add - Main.psc:7") && IdeListHas(locals, L"Twice = 18"); }))
        return Fail("one step does not show the local Twice = 18");
    Press(GetDlgItem(ide, kKsIdeIdRun));
    if (!WaitUntil([&] { return IdeListLines(stack).empty() && IdeListHas(output, L"Total 18"); }))
        return Fail("continue does not run the script to its end");
    std::printf("ide: ran, stopped at Main.psc:6, stepped, read Twice = 18, continued\n");
    if (!IdeWatchesRun(ide, program, artefacts))
        return false;

    // The machines window's Debug Script after a Generate.
    PostMessageW(main, WM_COMMAND, kKsCmdCamPostprocessors, 0);
    const HWND machines = WaitFor(kFmClassMachines, L"Machines", program);
    if (!machines)
        return Fail("no machines window on the IDE run");
    const HWND result = GetDlgItem(machines, kFmIdResult);
    SendMessageW(result, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    Press(GetDlgItem(machines, kFmIdGenerate));
    if (!WaitUntil([&] {
            return !LongText(result).empty() && IsWindowEnabled(GetDlgItem(machines, kFmIdGenerate)) &&
                   !IsWindowVisible(GetDlgItem(machines, kFmIdCancelRun));
        }))
        return Fail("Generate on the IDE run does not end with a program");
    Press(GetDlgItem(machines, kFmIdDebugScript));
    const HWND debugger = WaitFor(kKsIdeClassName, L"Debug Script", program);
    if (!debugger)
        return Fail("Debug Script opens no debugger");
    if (IdeListLines(GetDlgItem(debugger, kKsIdeIdUnits)).size() != 1)
        return Fail("the debugger does not show the machine's script");
    if (GetDlgItem(debugger, kKsIdeIdPalette))
        return Fail("the debugger of the machines window shows the IDE's palette view");
    Sleep(300);
    if (!SavePicture(debugger, artefacts + L"\\kelvaro_debug_script.bmp"))
        return false;
    std::printf("ide: Debug Script shows the script of %s\n", Narrow(IdeListLines(GetDlgItem(debugger, kKsIdeIdUnits))[0]).c_str());
    PostMessageW(main, WM_CLOSE, 0, 0);
    return EndsWithZero(program);
}

}  // namespace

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
    else if (phase == L"sketch" && argc >= 4)
        ok = SketchRun(argv[2], argv[3]);
    else if (phase == L"menus" && argc >= 4)
        ok = MenusRun(argv[2], argv[3]);
    else if (phase == L"toolbars" && argc >= 4)
        ok = ToolbarsRun(argv[2], argv[3]);
    else if (phase == L"zip" && argc >= 4)
        ok = ZipRun(argv[2], argv[3]);
    else if (phase == L"scriptapp" && argc >= 6)
        ok = ScriptAppRun(argv[2], argv[3], argv[4], argv[5]);
    else if (phase == L"browser" && argc >= 6)
        ok = BrowserRun(argv[2], argv[3], argv[4], argv[5]);
    else if (phase == L"ide" && argc >= 4)
        ok = IdeRun(argv[2], argv[3]);
    else if (phase == L"front" && argc >= 4)
        ok = FrontRun(argv[2], argv[3]);
    else if (phase == L"editors" && argc >= 4)
        ok = EditorsRun(argv[2], argv[3]);
    else if (phase == L"shipped" && argc >= 4)
        ok = ShippedRun(argv[2], argv[3]);
    else if (phase == L"stop" && argc >= 4)
        ok = StopRun(argv[2], argv[3]);
    else if (phase == L"drafting" && argc >= 4)
        ok = DraftingRun(argv[2], argv[3]);
    else if (phase == L"road" && argc >= 5)
        ok = RoadRun(argv[2], argv[3], argv[4]);
    std::fflush(stdout);
    LocalFree(argv);
    return ok ? 0 : 1;
}
