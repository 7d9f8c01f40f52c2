// Makes the program's drawing templates through the engine: origin.zvd and CamTemplate01.zvd, each
// an empty drawing with the CAM layers, in the folder given. A template that exists is kept.
//   kelvaro_templates <folder>
#include "app/cam/cam_output.h"
#include "app/shell/common_utils.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <filesystem>
#include <string>

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) {
        std::fprintf(stderr, "usage: kelvaro_templates <folder>\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    LocalFree(argv);
    zvInitialize();
    int status = 0;
    for (const wchar_t* name : {L"origin.zvd", L"CamTemplate01.zvd"}) {
        const std::filesystem::path file = folder / name;
        std::error_code error;
        if (std::filesystem::exists(file, error))
            continue;
        const ZVHANDLE drawing = zvCreateDrawing();
        zvDrwNew(drawing, cuStrToWChar(u"").get(), 0);
        CAM_AddCamLayers(drawing);
        if (zvDrwSave(drawing, cuStrToWChar(file.u16string()).get(), 0, 0) != 1) {
            std::fprintf(stderr, "kelvaro_templates: %ls cannot be written\n", file.c_str());
            status = 1;
        }
        zvDeleteDrawing(drawing);
    }
    zvUninitialize(0);
    return status;
}
