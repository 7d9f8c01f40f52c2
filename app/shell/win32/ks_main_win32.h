// The main window of the program.
#pragma once

#include "app/shell/win32/ks_win32.h"

inline constexpr wchar_t kKsMainCaption[] = L"Kelvaro";

// Created hidden; the message loop shows it.
HWND ksCreateMainWindow();

// Turns a key of an action's shortcut into the action's command; true when it did.
bool ksTranslateMainAccelerator(MSG& msg);

// The whole program on Windows: the start-up order over the real windows; the exit code.
int ksRunKelvaro();
