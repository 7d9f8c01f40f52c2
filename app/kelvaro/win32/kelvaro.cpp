// Kelvaro.exe: the program's entry. Every new document gets the CAM layers.
#include "app/cam/cam_output.h"
#include "app/shell/ks_document.h"
#include "app/shell/win32/ks_main_win32.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    ksSetDocumentLayersHook(CAM_AddCamLayers);
    return ksRunKelvaro();
}
