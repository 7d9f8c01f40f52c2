// Linked into every test program of a win32/tests folder: the display's mouse cursor goes to the
// screen's far corner as the program starts. Test programs run side by side on one display, and
// Wine sends the window under the cursor a mouse move of its own whenever a window appears or goes
// there; a test that drives its view by posted mouse messages would take that move for one of its
// own. No test window reaches the corner; the tests that move the real cursor run while no other
// program does.
#include <windows.h>

namespace {

[[maybe_unused]] const bool gCursorParked =
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1) != 0;

} // namespace
