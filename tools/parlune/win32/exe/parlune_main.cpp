// Parlune.exe: the language-file editor.
#include "tools/parlune/win32/lng_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) { return lngWinMain(instance, show); }
