// The owner of a message box or modal dialog: the window the user acted in, so that the box
// stands in front of it (over a topmost window too) and a window manager stacks it there.
#pragma once

#include <windows.h>

// The top-level window of `given` (a child gives its root; a handle of no window is kept, so the
// system refuses the box); with none given, this thread's active window;
// else its visible top-level window highest in the stacking order. A disabled owner (a modal
// window runs over it) gives the visible, enabled popup last active over it. Null when this thread
// shows no window.
HWND yqDialogOwner(HWND given);
