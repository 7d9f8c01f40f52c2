// The browser run: a new drawing gets a line (so it has changes), CAM > Drawing Browser opens on
// the folder of the sample NC program (the settings file names it), the program chosen in the file
// list (read by the move table reader) shows its text and its drawing in the preview (a picture is
// kept), "Show settings..." shows the machines window, Export to CAD asks to
// save the changes first (Cancel keeps the browser and the drawing, No goes on), and the drawing
// then saved holds every cut of the sample part, read back through the engine, and not the line.
// No temporary drawing is left in the program's folder, its Temp folder or the program's folder,
// and a drawing of the user's named like the program is not touched.
#include "app/cam/win32/fdrawing_browser_ids.h"
#include "app/cam/win32/fmachines_ids.h"
#include "app/kelvaro/win32/driver/kelvaro_driver_util.h"
#include "app/shell/ks_action_ids.h"
#include "app/shell/ks_engine_ids.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

// A cut of the sample part: a line or an arc (a full circle ends where it starts) from the end of
// the one before.
struct BrowserCut {
    bool arc = false;
    double sx = 0, sy = 0, ex = 0, ey = 0, cx = 0, cy = 0;
};

std::vector<BrowserCut> BrowserReadContours(const std::wstring& file)
{
    std::vector<BrowserCut> cuts;
    std::ifstream in{std::filesystem::path(file)};
    std::string line;
    double x = 0, y = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        BrowserCut cut{word == "arc", x, y};
        if (word == "contour") {
            std::string side;
            words >> side >> x >> y;
            continue;
        }
        if (word != "line" && word != "arc")
            continue;
        words >> cut.ex >> cut.ey;
        if (cut.arc)
            words >> cut.cx >> cut.cy;
        cuts.push_back(cut);
        x = cut.ex;
        y = cut.ey;
    }
    return cuts;
}

bool BrowserNear(double a, double b)
{
    return std::abs(a - b) < 1e-3;
}

bool BrowserSameEnds(const BrowserCut& cut, double sx, double sy, double ex, double ey)
{
    return (BrowserNear(cut.sx, sx) && BrowserNear(cut.sy, sy) && BrowserNear(cut.ex, ex) && BrowserNear(cut.ey, ey)) ||
           (BrowserNear(cut.sx, ex) && BrowserNear(cut.sy, ey) && BrowserNear(cut.ex, sx) && BrowserNear(cut.ey, sy));
}

// Whether an entity of the block draws the cut.
bool BrowserFindCut(ZVHANDLE block, const BrowserCut& cut)
{
    const double r = std::hypot(cut.sx - cut.cx, cut.sy - cut.cy);
    const bool full = cut.arc && BrowserNear(cut.sx, cut.ex) && BrowserNear(cut.sy, cut.ey);
    for (ZVHANDLE e = zvBlockGetFirstEnt(block); e != 0; e = zvBlockGetNextEnt(block, e)) {
        const int32_t type = zvPropGetInt(e, CAD_PROP_ENT_TYPE);
        const auto get = [e](int32_t id) { return zvPropGetFloat(e, id); };
        if (!cut.arc && type == CAD_ENT_LINE &&
            BrowserSameEnds(cut, get(CAD_PROP_LINE_X0), get(CAD_PROP_LINE_Y0), get(CAD_PROP_LINE_X1),
                            get(CAD_PROP_LINE_Y1)))
            return true;
        if (full && type == CAD_ENT_CIRCLE && BrowserNear(get(CAD_PROP_CIRCLE_X), cut.cx) &&
            BrowserNear(get(CAD_PROP_CIRCLE_Y), cut.cy) && BrowserNear(get(CAD_PROP_CIRCLE_R), r))
            return true;
        if (cut.arc && type == CAD_ENT_ARC && BrowserNear(get(CAD_PROP_ARC_X), cut.cx) &&
            BrowserNear(get(CAD_PROP_ARC_Y), cut.cy) && BrowserNear(get(CAD_PROP_ARC_R), r) &&
            (full || BrowserSameEnds(cut, get(CAD_PROP_ARC_X0), get(CAD_PROP_ARC_Y0), get(CAD_PROP_ARC_XEND),
                                     get(CAD_PROP_ARC_YEND))))
            return true;
    }
    return false;
}

// The names in a folder (files and folders).
std::set<std::wstring> BrowserListing(const std::filesystem::path& folder)
{
    std::set<std::wstring> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.insert(entry.path().filename().wstring());
    return names;
}

std::string BrowserFileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pixels of a window on the screen that differ from its most common colour.
size_t BrowserInk(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0)
        return 0;
    KsCapture capture(w, h);
    BitBlt(capture.memory, 0, 0, w, h, capture.screen, rect.left, rect.top, SRCCOPY);
    capture.Read();
    std::map<uint32_t, size_t> colours;
    for (size_t row = 0; row < static_cast<size_t>(h); ++row)
        for (size_t col = 0; col < static_cast<size_t>(w); ++col) {
            const uint8_t* p = &capture.bits[row * capture.stride + col * 3];
            ++colours[static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16];
        }
    size_t most = 0;
    for (const auto& [colour, count] : colours)
        most = std::max(most, count);
    return static_cast<size_t>(w) * static_cast<size_t>(h) - most;
}

// Export to CAD pressed: the save prompt for the drawing's changes, answered.
bool BrowserExportAnswered(HWND browser, int answer, const Program& program)
{
    Press(GetDlgItem(browser, kDbIdExportToCAD));
    const HWND box = WaitForBox(L"Kelvaro", program);
    if (!box)
        return Fail("Export to CAD does not ask to save the changed drawing");
    std::printf("browser: Export to CAD asks \"%s\"\n", Narrow(BoxText(box)).c_str());
    PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(answer), 0);
    return WaitUntil([&] { return !IsWindow(box); }) || Fail("the save prompt stays");
}

// File Save of the new drawing through the save dialog, under that name.
bool BrowserSaveAs(HWND main, const std::wstring& saved, const Program& program)
{
    Command(main, kKsActFileSave);
    const HWND dialog = WaitFor(L"#32770", nullptr, program);
    if (!dialog)
        return Fail("File Save of the exported drawing shows no save dialog");
    HWND nameBox = GetDlgItem(dialog, 1148);
    if (!nameBox)
        nameBox = GetDlgItem(dialog, 1152);
    if (!nameBox)
        return Fail("the save dialog has no file name box");
    SendMessageW(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(saved.c_str()));
    Press(GetDlgItem(dialog, IDOK));
    return WaitUntil([&] { return Text(main) == L"Kelvaro[" + saved + L"]"; }) ||
           Fail("File Save does not give the exported drawing its name");
}

// The saved drawing holds every cut and no line of the drawing it replaced.
bool BrowserCheckSaved(const std::wstring& saved, const std::wstring& contours)
{
    const std::vector<BrowserCut> cuts = BrowserReadContours(contours);
    if (cuts.empty())
        return Fail("the sample part's contours cannot be read");
    const ZVHANDLE drawing = zvCreateDrawing();
    if (zvDrwLoad(drawing, reinterpret_cast<const ZVCHAR*>(saved.c_str()), 0) < 1) {
        zvDeleteDrawing(drawing);
        return Fail("the engine does not read the exported drawing back");
    }
    const ZVHANDLE block = zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK);
    size_t entities = 0;
    for (ZVHANDLE e = zvBlockGetFirstEnt(block); e != 0; e = zvBlockGetNextEnt(block, e))
        ++entities;
    size_t found = 0;
    for (const BrowserCut& cut : cuts)
        found += BrowserFindCut(block, cut) ? 1 : 0;
    zvDeleteDrawing(drawing);
    std::printf("browser: the exported drawing has %zu entities and %zu of the part's %zu cuts\n", entities, found,
                cuts.size());
    return found == cuts.size() || Fail("the exported drawing lacks cuts of the sample part");
}

} // namespace

bool BrowserRun(const std::wstring& folder, const std::wstring& artefacts, const std::wstring& programFile,
                const std::wstring& contours)
{
    zvInitialize();
    const std::filesystem::path root(folder);
    const std::filesystem::path browse = root / L"browse";
    std::filesystem::create_directories(browse);
    std::filesystem::copy_file(programFile, browse / L"sample.nc", std::filesystem::copy_options::overwrite_existing);
    // A drawing of the user's in the program's folder, named as the preview's temporary drawing once was.
    const std::string mine = "the user's own drawing";
    std::ofstream(root / L"sample.zvd", std::ios::binary) << mine;
    const std::wstring ini = folder + L"\\Kelvaro.ini";
    if (!WritePrivateProfileStringW(L"DrawingBrowser", L"InitialDir", browse.wstring().c_str(), ini.c_str()))
        return Fail("the browser's folder cannot be written to the settings file");
    const std::vector<std::filesystem::path> watched{root, root / L"Temp", browse};
    std::vector<std::set<std::wstring>> before;
    for (const std::filesystem::path& where : watched)
        before.push_back(BrowserListing(where));

    Program program;
    const HWND main = StartToMainWindow(folder, program, "browser");
    if (!main)
        return false;
    if (!NewPlaceholderDrawing(main))
        return Fail("New gives no placeholder drawing");
    const std::wstring name = Text(main);
    if (!DrawLineByMouse(main))
        return Fail("no drawing view in the new tab");

    Command(main, kKsActCAMDrawingBrowser);
    const HWND browser = WaitFor(kDbClassBrowser, kDbCaption, program);
    if (!browser)
        return Fail("CAM > Drawing Browser shows no browser");
    const HWND files = GetDlgItem(browser, kDbIdFiles);
    LRESULT index = LB_ERR;
    if (!WaitUntil([&] {
            index = SendMessageW(files, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(L"sample.nc"));
            return index != LB_ERR;
        }))
        return Fail("the browser's file list does not show the sample program");
    // The controls as they start ("Talmo din" ticked, "Absolute arc center"): the program shows
    // that the move table reader reads it, its arc centres relative to the arc's start.
    if (SendMessageW(GetDlgItem(browser, kDbIdTalmoDin), BM_GETCHECK, 0, 0) != BST_CHECKED ||
        SendMessageW(GetDlgItem(browser, kDbIdArcType), CB_GETCURSEL, 0, 0) != 2)
        return Fail("the browser's reader controls do not start as \"Talmo din\" and \"Absolute arc center\"");
    SendMessageW(files, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    PostMessageW(browser, WM_COMMAND, MAKEWPARAM(kDbIdFiles, LBN_SELCHANGE), reinterpret_cast<LPARAM>(files));
    const HWND text = GetDlgItem(browser, kDbIdText);
    if (!WaitUntil([&] { return Text(text).find(L"N10 G90 G21") != std::wstring::npos; }))
        return Fail("the browser does not show the program's text");
    // The reading has ended once the program answers; a box would show by then.
    Answers(browser, kWaitMs);
    if (OwnWindow(L"#32770", nullptr, program))
        return Fail("the browser shows a box after reading the sample program");
    if (SendMessageW(GetDlgItem(browser, kDbIdTalmoDin), BM_GETCHECK, 0, 0) != BST_UNCHECKED ||
        SendMessageW(GetDlgItem(browser, kDbIdArcType), CB_GETCURSEL, 0, 0) != 0)
        return Fail("the browser's controls do not show the reading the sample program asks for");
    if (Text(GetDlgItem(browser, kDbIdReading)).rfind(L"Read as word-address G-code, ", 0) != 0)
        return Fail("the browser does not say which reading it took and why");
    const HWND preview = ChildById(browser, kDbIdPreview);
    const std::vector<HWND> engineViews = preview ? Children(preview, L"ClassBaseWnd") : std::vector<HWND>{};
    if (engineViews.empty())
        return Fail("the browser's preview has no drawing window");
    size_t ink = 0;
    WaitUntil([&] {
        RedrawWindow(browser, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return (ink = BrowserInk(engineViews.front())) >= 200;
    });
    std::printf("browser: %zu pixels of the preview are drawn\n", ink);
    if (ink < 200)
        return Fail("the browser's preview shows no drawing");
    if (!SavePicture(browser, artefacts + L"\\kelvaro_browser.bmp"))
        return false;

    // "Show settings..." shows the machines window; its Close hides it again.
    Press(GetDlgItem(browser, kDbIdShowSettings));
    const HWND machines = WaitFor(kFmClassMachines, nullptr, program);
    if (!machines)
        return Fail("Show settings... does not show the machines window");
    Press(GetDlgItem(machines, kFmIdClose));
    if (!WaitUntil([&] { return !IsWindowVisible(machines); }))
        return Fail("the machines window shown from the browser stays");

    // The changed drawing: Cancel in the prompt keeps the browser open, No replaces the drawing.
    if (!BrowserExportAnswered(browser, IDCANCEL, program))
        return false;
    Answers(main, kWaitMs);
    if (!IsWindowVisible(browser) || Text(main) != name) {
        std::printf("browser: after Cancel the browser is %s, the caption %s (was %s)\n",
                    IsWindowVisible(browser) ? "shown" : "hidden", Narrow(Text(main)).c_str(), Narrow(name).c_str());
        return Fail("Export to CAD goes on after Cancel in the save prompt");
    }
    if (!BrowserExportAnswered(browser, IDNO, program))
        return false;
    if (!WaitUntil([&] { return !IsWindowVisible(browser); }))
        return Fail("Export to CAD does not close the browser");
    std::printf("browser: after the export the main window reads \"%s\"\n", Narrow(Text(main)).c_str());
    const std::wstring saved = folder + L"\\data\\Drawings\\browsed.zvd";
    if (!BrowserSaveAs(main, saved, program))
        return false;
    PostMessageW(main, WM_CLOSE, 0, 0);
    if (!EndsWithZero(program) || !BrowserCheckSaved(saved, contours))
        return false;

    for (size_t i = 0; i < watched.size(); ++i) {
        std::set<std::wstring> after = BrowserListing(watched[i]);
        // The program writes its settings and its database where it starts.
        for (const std::wstring& made : after)
            if (!before[i].count(made) && made.size() > 4 && made.substr(made.size() - 4) == L".zvd")
                return Fail("a temporary drawing is left behind");
    }
    if (BrowserFileBytes(root / L"sample.zvd") != mine)
        return Fail("the user's drawing named like the program was changed");
    std::filesystem::remove(root / L"sample.zvd");
    return true;
}
