// Parks the display's cursor in the screen's far corner: own_desktop.sh runs it on each new
// desktop before its command, so that the cursor lies where it lies on the shared display (the test
// programs park it as they start). A cursor left at the screen's centre lies over the program
// driven there, and Wine sends the window under it mouse moves of its own, which that window takes
// among the clicks a driver posts.
#include <windows.h>

int main()
{
    return SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1) ? 0 : 1;
}
