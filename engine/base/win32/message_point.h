// The signed point a mouse message carries in its lParam (client or screen coordinates, negative
// left of or above the origin). <windowsx.h> has the same as macros, but its other macros rename
// members and calls in every source compiled after it, which keeps such a source out of a batch.
#pragma once

#include <windows.h>

inline int yqLParamX(LPARAM lParam)
{
    return static_cast<short>(LOWORD(lParam));
}

inline int yqLParamY(LPARAM lParam)
{
    return static_cast<short>(HIWORD(lParam));
}
