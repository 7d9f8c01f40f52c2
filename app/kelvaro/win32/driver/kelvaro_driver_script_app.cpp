// The script app run: a project in the Applications folder whose script works a drawing through the
// CADFunctions library with the library test's own script (a drawing made, a line, a circle and a
// polyline added, the block walked, properties read and written with the CADConstants names, a
// layer added, a text property read twice, the circle erased by its handle) and saves it. Its
// item of the Apps menu runs it inside Kelvaro; the message it shows holds what the script read,
// and the saved drawing is left for the engine's test host to describe.
#include "app/kelvaro/win32/driver/kelvaro_driver_util.h"
#include "app/shell/ks_action_ids.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr wchar_t kScriptAppName[] = L"CadScript";

// The project's unit: the library test's walk over a drawing, saved under that name, and its result
// shown.
std::string ScriptAppSource(const std::wstring& walkFile, const std::wstring& saved)
{
    std::ifstream file{std::filesystem::path(walkFile), std::ios::binary};
    const std::string walk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (walk.empty())
        return {};
    return "uses CADFunctions, CADConstants;\n" + walk + "\nbegin\n  ShowMessage(WalkDrawing('" + Narrow(saved) +
           "'));\nend.\n";
}

} // namespace

bool ScriptAppRun(const std::wstring& folder, const std::wstring& artefacts, const std::wstring& walkFile,
                  const std::wstring& saved)
{
    const std::string source = ScriptAppSource(walkFile, saved);
    if (source.empty())
        return Fail("the library test's script cannot be read");
    const std::filesystem::path applications = std::filesystem::path(folder) / L"data" / L"Applications";
    const TemporaryApp app(applications, kScriptAppName, source);
    std::filesystem::remove(saved);

    Program program;
    const HWND main = StartToMainWindow(folder, program, "script app");
    if (!main)
        return false;
    if (!WaitUntil([&] { return !TabCaptions(main).empty(); }))
        return Fail("no start-up tab on the script app run");
    const int item = AppsItem(applications.wstring(), kScriptAppName);
    if (item < 0)
        return Fail("the Applications folder does not list the script app");
    Command(main, kKsActAppsFirst + item);
    const HWND box = WaitForBox(L"Kelvaro", program);
    if (!box)
        return Fail("the script app shows nothing");
    const std::wstring said = BoxText(box);
    std::printf("script app: %s\n", Narrow(said).c_str());
    SavePicture(box, artefacts + L"\\kelvaro_script_app.bmp");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    if (!WaitUntil([&] { return !IsWindow(box); }))
        return Fail("the script app's box stays");
    if (said != L"101 103 102 20.5 2.5 0 Cut 1 2 1")
        return Fail("the script app read other values than the library's test");
    if (!std::filesystem::exists(saved))
        return Fail("the script app saved no drawing");
    PostMessageW(main, WM_CLOSE, 0, 0);
    return EndsWithZero(program);
}
