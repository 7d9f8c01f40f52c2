// The drawing window's part of the utilities: the view-changed hook, its timers, the ruler
// corner, the version box and the clip-rectangle edit mode.
#include "engine/window/wnd_window.h"

void ZvWindow::OnViewChanged() {}

void ZvWindow::OnTimer(uintptr_t /*id*/) {}

void ZvWindow::OnRulerCorner() {}

void ZvWindow::ShowVersionBox() {}

void ZvWindow::SetClipRectsEdit(bool on)
{
    clipEditMode = on;
}
