// The drafting run: a part drawn as a new user draws it, from the keyboard and the mouse as they
// come. Three polylines of three points in a new drawing: the first ended by Space, which opens
// the polyline's menu as the right button does, and its "Enter" chosen from the keyboard; the
// second by the right button and the menu's "Enter"; the third by the Enter key; a picture after
// each. Then a circle and its diameter dimension, whose text starts with the diameter sign drawn
// by the engine's stroke font (a picture). The saved drawing, read back through the engine, holds
// the three open polylines and the dimension. Last, File > Open with sample.zvd picked in its
// list: the dialog's pane shows the picture the sample drawing keeps (a picture).
#include "app/kelvaro/win32/driver/kelvaro_driver_util.h"
#include "app/shell/ks_action_ids.h"
#include "app/shell/ks_engine_actions.h"

#include <cmath>

namespace {

// Keys typed on the keyboard: they go to the window that has the focus, through the program's
// message loop as a user's keys do (the loop makes their characters).
bool TypeKeys(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> input;
    for (const WORD key : keys) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wVk = key;
        INPUT up = down;
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        input.push_back(down);
        input.push_back(up);
    }
    const bool sent = SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT)) == input.size();
    Sleep(200);
    return sent;
}

// The popup menu the program shows, once it is on the screen.
HWND WaitForMenu(const Program& program)
{
    HWND menu = nullptr;
    WaitUntil([&] { return (menu = OwnWindow(L"#32768", nullptr, program)) != nullptr; });
    return menu;
}

// The polyline's menu's first item, "Enter", chosen from the keyboard; true once the menu is gone.
bool ChooseEnterFromTheMenu(const Program& program, const char* how)
{
    const HWND menu = WaitForMenu(program);
    if (!menu)
        return Fail((std::string(how) + " opens no menu").c_str());
    if (!TypeKeys({VK_DOWN, VK_RETURN}))
        return Fail("the keys cannot be typed");
    return WaitUntil([&] { return !IsWindowVisible(menu); }) || Fail("the polyline's menu stays open");
}

// Three points of a polyline in the view, a row of it: a zigzag at the height.
void ClickPolyline(HWND view, int width, int y)
{
    Click(view, {width / 8, y});
    Click(view, {width / 4, y - 40});
    Click(view, {width * 3 / 8, y});
}

struct ReadBack {
    std::vector<std::vector<Point>> polylines;
    std::vector<bool> closed;
    int dimensions = 0;
};

ReadBack Read(const std::wstring& file)
{
    ReadBack found;
    const ZVHANDLE drawing = zvCreateDrawing();
    if (zvDrwLoad(drawing, reinterpret_cast<const ZVCHAR*>(file.c_str()), 0) >= 1) {
        const ZVHANDLE block = zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK);
        for (ZVHANDLE e = zvBlockGetFirstEnt(block); e != 0; e = zvBlockGetNextEnt(block, e)) {
            const int32_t type = zvPropGetInt(e, CAD_PROP_ENT_TYPE);
            if (type == CAD_ENT_POLYLINE) {
                found.polylines.push_back(PolylineVertices(e));
                found.closed.push_back(zvPropGetInt(e, CAD_PROP_PLINE_CLOSED) != 0);
            } else if (type == CAD_ENT_DIMDIA) {
                ++found.dimensions;
            }
        }
    }
    zvDeleteDrawing(drawing);
    return found;
}

bool DrawPolylines(HWND main, HWND view, const Program& program, const std::wstring& artefacts)
{
    RECT client{};
    GetClientRect(view, &client);
    const int w = client.right;
    const int h = client.bottom;
    const int polyline = ksFindEngineAction(u"acDrawPolyLine")->id;

    // Space, with the keyboard's focus in the view that the clicks gave it.
    Command(main, polyline);
    Sleep(kCommandPaceMs);
    SetForegroundWindow(main);
    ClickPolyline(view, w, h / 4);
    if (!WaitUntil([&] { return FocusOf(program) == view; }))
        return Fail("the clicks in the drawing give its view no focus");
    if (!TypeKeys({VK_SPACE}) || !ChooseEnterFromTheMenu(program, "Space"))
        return false;
    if (!SavePicture(main, artefacts + L"\\kelvaro_polyline_space.bmp"))
        return false;

    // The right button, in the command that goes on after a polyline.
    ClickPolyline(view, w, h / 2);
    Mouse(view, WM_RBUTTONDOWN, MK_RBUTTON, {w / 2, h / 2});
    Mouse(view, WM_RBUTTONUP, 0, {w / 2, h / 2});
    if (!ChooseEnterFromTheMenu(program, "the right button"))
        return false;
    if (!SavePicture(main, artefacts + L"\\kelvaro_polyline_menu_enter.bmp"))
        return false;

    // Enter, then Esc ends the command with no polyline begun.
    ClickPolyline(view, w, h * 3 / 4);
    if (!TypeKeys({VK_RETURN}))
        return Fail("the keys cannot be typed");
    // A move shows the cursor text of the next polyline's first point.
    Mouse(view, WM_MOUSEMOVE, 0, {w * 5 / 8, h * 3 / 4});
    Answers(main);
    if (!SavePicture(main, artefacts + L"\\kelvaro_polyline_enter.bmp"))
        return false;
    TypeKeys({VK_ESCAPE});
    return Answers(main) || Fail("the program does not answer after the polylines");
}

// A circle right of the polylines and its diameter dimension, the text placed outside it.
bool DrawDiameter(HWND main, HWND view, const std::wstring& artefacts)
{
    RECT client{};
    GetClientRect(view, &client);
    const Pixel centre{client.right * 3 / 4, client.bottom / 2};
    const int radius = client.bottom / 6;
    Command(main, ksFindEngineAction(u"acDrawCircleCR")->id);
    Sleep(kCommandPaceMs);
    Click(view, centre);
    Click(view, {centre.x + radius, centre.y});
    Mouse(view, WM_KEYDOWN, VK_ESCAPE, centre);
    Answers(main);
    Command(main, ksFindEngineAction(u"acDimDia")->id);
    Sleep(kCommandPaceMs);
    const int diagonal = static_cast<int>(std::lround(radius / std::sqrt(2.0)));
    Click(view, {centre.x + diagonal, centre.y - diagonal});
    const Pixel text{centre.x + radius + 40, centre.y - radius - 30};
    Click(view, text);
    Answers(main);
    // Zoomed in about the text, so that its signs can be read, the cursor out of its way.
    POINT screen{text.x, text.y};
    ClientToScreen(view, &screen);
    for (int notch = 0; notch < 4; ++notch)
        PostMessageW(view, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
    Mouse(view, WM_MOUSEMOVE, 0, {client.right - 8, client.bottom - 8});
    Answers(main);
    return SavePicture(main, artefacts + L"\\kelvaro_diameter.bmp");
}

// File > Open with sample.zvd picked in the dialog's file list, as a click picks it: the list's
// first item clicked, then the arrow keys until the name box reads the sample's name.
bool OpenDialogPreview(HWND main, const Program& program, const std::wstring& artefacts)
{
    Command(main, kKsActFileOpen);
    const HWND dialog = WaitFor(L"#32770", nullptr, program);
    if (!dialog)
        return Fail("File > Open shows no file dialog");
    const HWND shell = FindWindowExW(dialog, nullptr, L"SHELLDLL_DefView", nullptr);
    const HWND list = shell ? FindWindowExW(shell, nullptr, L"SysListView32", nullptr) : nullptr;
    const HWND name = FileNameBox(dialog);
    if (!list || !name)
        return Fail("the open dialog has no file list or no name box");
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(24, 8));
    PostMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(24, 8));
    // The list's order is the folder's: each item is given a moment to reach the name box.
    constexpr DWORD kItemMs = 2000;
    for (int step = 0; step < 8 && !WaitUntil([&] { return Text(name) == L"sample.zvd"; }, 50, kItemMs); ++step) {
        PostMessageW(list, WM_KEYDOWN, VK_DOWN, 1);
        PostMessageW(list, WM_KEYUP, VK_DOWN, 1);
    }
    std::printf("drafting: the open dialog's name box reads %s\n", Narrow(Text(name)).c_str());
    if (Text(name) != L"sample.zvd")
        return Fail("sample.zvd cannot be picked in the open dialog's list");
    Sleep(kCommandPaceMs);
    Answers(dialog);
    const bool kept = SavePicture(dialog, artefacts + L"\\kelvaro_open_sample_preview.bmp");
    Press(GetDlgItem(dialog, IDCANCEL));
    return kept && (WaitUntil([&] { return !IsWindow(dialog); }) || Fail("the open dialog stays"));
}

} // namespace

bool DraftingRun(const std::wstring& folder, const std::wstring& artefacts)
{
    zvInitialize();
    Program program;
    const HWND main = StartToMainWindow(folder, program, "drafting");
    if (!main)
        return false;
    if (!NewPlaceholderDrawing(main))
        return Fail("New gives no placeholder drawing");
    MoveWindow(main, 0, 0, 1000, 700, TRUE);
    const HWND view = WaitDrawingView(main);
    if (!view)
        return Fail("no drawing view in the new tab");
    if (!DrawPolylines(main, view, program, artefacts) || !DrawDiameter(main, view, artefacts))
        return false;

    const std::wstring saved = folder + L"\\data\\Drawings\\drafted.zvd";
    Command(main, kKsActFileSave);
    const HWND dialog = WaitFor(L"#32770", nullptr, program);
    if (!dialog || !FileNameBox(dialog))
        return Fail("File Save of a new drawing shows no save dialog");
    SendMessageW(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(saved.c_str()));
    Press(GetDlgItem(dialog, IDOK));
    if (!WaitUntil([&] { return Text(main) == L"Kelvaro[" + saved + L"]"; }))
        return Fail("File Save does not give the drawing its name");
    const ReadBack read = Read(saved);
    std::printf("drafting: %zu polylines, %d diameter dimensions\n", read.polylines.size(), read.dimensions);
    bool ok = read.polylines.size() == 3 && read.dimensions == 1;
    for (size_t i = 0; ok && i < read.polylines.size(); ++i) {
        std::printf("drafting: polyline %zu of %zu vertices, %s\n", i + 1, read.polylines[i].size(),
                    read.closed[i] ? "closed" : "open");
        ok = read.polylines[i].size() == 3 && !read.closed[i];
    }
    if (!ok)
        return Fail("the saved drawing does not hold three open polylines of three vertices and the dimension");
    if (!OpenDialogPreview(main, program, artefacts))
        return false;
    PostMessageW(main, WM_CLOSE, 0, 0);
    return EndsWithZero(program);
}
