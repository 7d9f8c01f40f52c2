// The shipped run: what scripts/run lays out, met as a user meets it. The SVG sample opened through
// File > Open (the Tarnix plug-in beside the engine) and saved as a drawing, and an SVG file with
// text opened, whose box names what was left out; in a new drawing two
// circles drawn with Circle by mouse messages, picked (the second with Shift), and Draw > Line > "Tangential Line..."
// run on them; then the Bolt Circle application from the Apps menu. Both drawings are read back
// through the engine: the SVG's circles and outline, the two tangents touching both circles, the
// flange's seven circles.
#include "app/kelvaro/win32/driver/kelvaro_driver_util.h"
#include "app/shell/ks_engine_actions.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

struct Entities {
    std::vector<ZVHANDLE> lines;
    std::vector<ZVHANDLE> circles;
    int others = 0;
};

// The drawing's live entities by kind; zvDeleteDrawing(drawing) afterwards.
Entities ReadEntitiesBack(const std::wstring& file, ZVHANDLE& drawing)
{
    Entities found;
    drawing = zvCreateDrawing();
    if (zvDrwLoad(drawing, reinterpret_cast<const ZVCHAR*>(file.c_str()), 0) < 1)
        return found;
    const ZVHANDLE block = zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK);
    for (ZVHANDLE e = zvBlockGetFirstEnt(block); e != 0; e = zvBlockGetNextEnt(block, e)) {
        const int32_t type = zvPropGetInt(e, CAD_PROP_ENT_TYPE);
        if (type == CAD_ENT_LINE)
            found.lines.push_back(e);
        else if (type == CAD_ENT_CIRCLE)
            found.circles.push_back(e);
        else
            ++found.others;
    }
    return found;
}

double DistanceToLine(ZVHANDLE line, ZVHANDLE circle)
{
    const double x0 = zvPropGetFloat(line, CAD_PROP_LINE_X0), y0 = zvPropGetFloat(line, CAD_PROP_LINE_Y0);
    const double x1 = zvPropGetFloat(line, CAD_PROP_LINE_X1), y1 = zvPropGetFloat(line, CAD_PROP_LINE_Y1);
    const double x = zvPropGetFloat(circle, CAD_PROP_CIRCLE_X), y = zvPropGetFloat(circle, CAD_PROP_CIRCLE_Y);
    return std::abs((x1 - x0) * (y0 - y) - (x0 - x) * (y1 - y0)) / std::hypot(x1 - x0, y1 - y0);
}

// The file dialog of File > Open or Save answered with the file name; true once the main window's
// caption names the file.
bool AnswerFileDialog(HWND main, const Program& program, const std::wstring& file, const char* what)
{
    const HWND dialog = WaitFor(L"#32770", nullptr, program);
    if (!dialog)
        return Fail((std::string(what) + " shows no file dialog").c_str());
    const HWND nameBox = FileNameBox(dialog);
    if (!nameBox)
        return Fail((std::string(what) + ": the file dialog has no file name box").c_str());
    SendMessageW(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.c_str()));
    Press(GetDlgItem(dialog, IDOK));
    if (!WaitUntil([&] { return Text(main) == L"Kelvaro[" + file + L"]"; }))
        return Fail((std::string(what) + " does not show the file in the main window's caption").c_str());
    return true;
}

bool OpenSvg(HWND main, const Program& program, const std::wstring& drawings, const std::wstring& artefacts)
{
    const std::wstring svg = drawings + L"\\bracket.svg";
    Command(main, kKsActFileOpen);
    if (!AnswerFileDialog(main, program, svg, "File > Open of the SVG file"))
        return false;
    if (!WaitDrawingView(main) || !SavePicture(main, artefacts + L"\\kelvaro_svg_open.bmp"))
        return Fail("no picture of the opened SVG file");
    const std::wstring saved = drawings + L"\\bracket.zvd";
    Command(main, kKsActFileSaveAs);
    if (!AnswerFileDialog(main, program, saved, "Save As of the SVG drawing"))
        return false;
    ZVHANDLE drawing = 0;
    const Entities read = ReadEntitiesBack(saved, drawing);
    std::printf("svg: %zu lines, %zu circles, %d other entities\n", read.lines.size(), read.circles.size(),
                read.others);
    bool holes = read.circles.size() == 2;
    for (const ZVHANDLE circle : read.circles)
        holes = holes && std::abs(zvPropGetFloat(circle, CAD_PROP_CIRCLE_RADIUS) - 6) < 1e-6;
    zvDeleteDrawing(drawing);
    if (!holes || read.lines.size() + read.others < 2)
        return Fail("the SVG file's drawing does not hold its two holes of radius 6, the outline and the slot");
    return true;
}

// An SVG file with text and a use of nothing opened through File > Open: one box, when the import
// ends, names what it left out; then the drawing is shown with what was drawn.
bool OpenSvgWithText(HWND main, const Program& program, const std::wstring& drawings, const std::wstring& artefacts)
{
    const std::wstring svg = drawings + L"\\labelled.svg";
    std::ofstream(std::filesystem::path(svg), std::ios::binary)
        << "<svg xmlns='http://www.w3.org/2000/svg' width='60mm' height='40mm' viewBox='0 0 60 40'>"
           "<circle cx='30' cy='20' r='10'/><text x='5' y='35'>Part 7</text><flowRoot><flowRegion>"
           "<rect width='20' height='10'/></flowRegion><flowPara>Cut twice</flowPara></flowRoot>"
           "<use href='#missing'/></svg>";
    Command(main, kKsActFileOpen);
    const HWND dialog = WaitFor(L"#32770", nullptr, program);
    if (!dialog || !FileNameBox(dialog))
        return Fail("File > Open of the SVG file with text shows no file dialog");
    SendMessageW(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(svg.c_str()));
    Press(GetDlgItem(dialog, IDOK));
    HWND box = nullptr;
    WaitUntil([&] {
        box = OwnWindow(L"#32770", nullptr, program);
        return box && box != dialog && !BoxText(box).empty();
    });
    if (!box || box == dialog)
        return Fail("File > Open of the SVG file with text does not tell what was left out");
    const std::wstring said = BoxText(box);
    SavePicture(box, artefacts + L"\\kelvaro_svg_note.bmp");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    WaitUntil([&] { return !IsWindow(box); });
    std::printf("svg note: %s\n", Narrow(said).c_str());
    if (said.find(L"labelled.svg") == std::wstring::npos ||
        said.find(L"Not imported: 1 text, 1 flowRoot, 1 use elements.") == std::wstring::npos)
        return Fail("the box of the SVG import does not name the file and what was left out");
    if (!WaitUntil([&] { return Text(main) == L"Kelvaro[" + svg + L"]"; })) {
        std::printf("caption: %s\n", Narrow(Text(main)).c_str());
        return Fail("the SVG file with text is not shown after its box");
    }
    return true;
}

// A box of the program with its text, closed with OK; the text is empty when none came.
std::wstring AcceptBox(const Program& program, const std::wstring& picture)
{
    const HWND box = WaitForBox(L"Kelvaro", program);
    if (!box)
        return {};
    const std::wstring said = BoxText(box);
    SavePicture(box, picture);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    WaitUntil([&] { return !IsWindow(box); });
    return said;
}

} // namespace

bool ShippedRun(const std::wstring& folder, const std::wstring& artefacts)
{
    zvInitialize();
    Program program;
    const HWND main = StartToMainWindow(folder, program, "shipped");
    if (!main)
        return false;
    MoveWindow(main, 0, 0, 1000, 700, TRUE);
    if (!WaitUntil([&] { return !TabCaptions(main).empty(); }))
        return Fail("no start-up tab on the shipped run");
    const std::wstring drawings = folder + L"\\data\\Drawings";
    if (!OpenSvg(main, program, drawings, artefacts) || !OpenSvgWithText(main, program, drawings, artefacts))
        return false;

    if (!NewPlaceholderDrawing(main))
        return Fail("New gives no placeholder drawing");
    const HWND view = WaitDrawingView(main);
    if (!view)
        return Fail("no drawing view in the new tab");
    RECT client{};
    GetClientRect(view, &client);
    const int w = client.right;
    const int h = client.bottom;
    // Centres and points on the outlines: a small circle on the left, a larger one on the right.
    const Pixel centres[] = {{w / 4, h / 2}, {w * 5 / 8, h / 2}};
    const Pixel rims[] = {{w / 4, h / 2 - h / 10}, {w * 5 / 8, h / 2 - h / 5}};
    for (int i = 0; i < 2; ++i) {
        Command(main, ksFindEngineAction(u"acDrawCircleCR")->id);
        Sleep(kCommandPaceMs);
        Click(view, centres[i]);
        Click(view, rims[i]);
        Sleep(kCommandPaceMs);
        Mouse(view, WM_KEYDOWN, VK_ESCAPE, rims[i]);
        Sleep(kCommandPaceMs);
    }
    // Both circles picked on their outlines while no command runs, the second with Shift.
    Click(view, rims[0]);
    Mouse(view, WM_MOUSEMOVE, MK_SHIFT, rims[1]);
    Mouse(view, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, rims[1]);
    Mouse(view, WM_LBUTTONUP, MK_SHIFT, rims[1]);
    Sleep(kCommandPaceMs);
    if (!SavePicture(main, artefacts + L"\\kelvaro_tanline_picked.bmp"))
        return false;
    Command(main, kKsActDrawTangentLine);
    if (!Answers(main))
        return Fail("the program does not answer after Tangential Line");
    if (const HWND box = OwnWindow(L"#32770", L"Kelvaro", program)) {
        std::printf("Tangential Line: %s\n", Narrow(BoxText(box)).c_str());
        return Fail("Tangential Line shows a box instead of drawing the tangents");
    }
    Sleep(kCommandPaceMs);
    if (!SavePicture(main, artefacts + L"\\kelvaro_tanline.bmp"))
        return false;

    const int item = AppsItem(folder + L"\\data\\Applications", L"BoltCircle");
    if (item < 0)
        return Fail("the Applications folder does not list BoltCircle");
    Command(main, kKsActAppsFirst + item);
    const std::wstring said = AcceptBox(program, artefacts + L"\\kelvaro_boltcircle.bmp");
    std::printf("Bolt Circle: %s\n", Narrow(said).c_str());
    if (said.rfind(L"Bolt Circle: a flange of 80 mm with 6 holes", 0) != 0)
        return Fail("the Apps menu's Bolt Circle does not tell what it drew");
    Sleep(kCommandPaceMs);
    if (!SavePicture(main, artefacts + L"\\kelvaro_shipped_apps.bmp"))
        return false;

    const std::wstring saved = drawings + L"\\shipped.zvd";
    Command(main, kKsActFileSave);
    if (!AnswerFileDialog(main, program, saved, "File Save of the new drawing"))
        return false;
    ZVHANDLE drawing = 0;
    const Entities read = ReadEntitiesBack(saved, drawing);
    std::printf("shipped: %zu lines, %zu circles, %d other entities\n", read.lines.size(), read.circles.size(),
                read.others);
    bool ok = read.lines.size() == 2 && read.circles.size() == 9;
    for (size_t i = 0; ok && i < read.lines.size(); ++i)
        for (size_t c = 0; c < 2; ++c) {
            const double gap = DistanceToLine(read.lines[i], read.circles[c]) -
                               zvPropGetFloat(read.circles[c], CAD_PROP_CIRCLE_RADIUS);
            std::printf("tangent %zu to circle %zu: %g off\n", i, c, gap);
            ok = ok && std::abs(gap) < 1e-6;
        }
    zvDeleteDrawing(drawing);
    if (!ok)
        return Fail("the drawing does not hold the two circles with their two tangents and the flange");
    PostMessageW(main, WM_CLOSE, 0, 0);
    return EndsWithZero(program);
}
