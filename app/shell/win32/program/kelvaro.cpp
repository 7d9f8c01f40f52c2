// Kelvaro.exe: the program's entry.
#include "app/shell/win32/ks_main_win32.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return ksRunKelvaro();
}
