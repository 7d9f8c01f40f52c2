// The navigator's window on Win32: the "ZvNavigator" class and the window that hands its messages
// to its navigator.
#pragma once

#include "engine/window/wnd_navigator.h"

#include <windows.h>

#include <memory>

std::unique_ptr<WndNavigatorView> wndMakeNavigatorView(HINSTANCE instance);
