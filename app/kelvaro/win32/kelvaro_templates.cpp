// Makes the program's drawing templates through the engine: origin.zvd and CamTemplate01.zvd, each
// an empty drawing with the CAM layers, in the folder given; with a second folder also the sample
// drawing sample.zvd there (the sample part on the CAM layers, saved from a hidden drawing window
// zoomed to its extents, so that the file keeps the picture the Open dialog shows, as a drawing
// Kelvaro saves does); with a third argument the engine's
// English texts as a language file of that name, the original the language-file editor opens.
// A file that exists is kept.
//   kelvaro_templates <templates folder> [<drawings folder> [<language file>]]
#include "app/cam/cam_contours.h"
#include "app/cam/cam_output.h"
#include "app/shell/common_utils.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The size of the hidden window the sample drawing is saved from: its picture's proportions.
constexpr int kPictureWindowWidth = 480;
constexpr int kPictureWindowHeight = 360;

// Saves the drawing from a hidden drawing window that shows its model space to its extents; the
// file keeps that window's picture. 1 when saved.
int32_t SaveWithPicture(ZVHANDLE drawing, const std::filesystem::path& file)
{
    const HWND host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, kPictureWindowWidth, kPictureWindowHeight,
                                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    const ZVHANDLE window = host ? zvCreateWindow(host, 0) : 0;
    int32_t saved = 0;
    if (window) {
        zvWndResize(window, 0, 0, kPictureWindowWidth, kPictureWindowHeight);
        zvWndSetBlock(window, zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK));
        zvWndExeCommand(window, CAD_CMD_ZOOM_EXT, 0);
        saved = zvDrwSave(drawing, cuStrToWChar(file.u16string()).get(), 0, window);
        zvDeleteWindow(window);
    }
    if (host)
        DestroyWindow(host);
    return saved;
}

// Writes a new drawing with the CAM layers (and the sample part when asked) unless the file exists.
bool Make(const std::filesystem::path& file, bool samplePart)
{
    std::error_code error;
    if (std::filesystem::exists(file, error))
        return true;
    const ZVHANDLE drawing = zvCreateDrawing();
    zvDrwNew(drawing, cuStrToWChar(u"").get(), 0);
    CAM_AddCamLayers(drawing);
    bool made = !samplePart || CAM_AddSamplePart(drawing);
    if (samplePart)
        made = made && SaveWithPicture(drawing, file) == 1;
    else
        made = made && zvDrwSave(drawing, cuStrToWChar(file.u16string()).get(), 0, 0) == 1;
    zvDeleteDrawing(drawing);
    if (!made)
        std::fprintf(stderr, "kelvaro_templates: %ls cannot be written\n", file.c_str());
    return made;
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) {
        std::fprintf(stderr, "usage: kelvaro_templates <templates folder> [<drawings folder> [<language file>]]\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    const std::filesystem::path drawings = argc >= 3 ? std::filesystem::path(argv[2]) : std::filesystem::path();
    const std::filesystem::path language = argc >= 4 ? std::filesystem::path(argv[3]) : std::filesystem::path();
    LocalFree(argv);
    zvInitialize();
    int status = 0;
    for (const wchar_t* name : {L"origin.zvd", L"CamTemplate01.zvd"})
        if (!Make(folder / name, false))
            status = 1;
    if (!drawings.empty() && !Make(drawings / L"sample.zvd", true))
        status = 1;
    std::error_code error;
    if (!language.empty() && !std::filesystem::exists(language, error) &&
        zvStrFileSave(cuStrToWChar(language.u16string()).get(), cuStrToWChar(u"English").get()) != 1) {
        std::fprintf(stderr, "kelvaro_templates: %ls cannot be written\n", language.c_str());
        status = 1;
    }
    zvUninitialize(0);
    return status;
}
