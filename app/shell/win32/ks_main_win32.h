// The main window of the program.
#pragma once

#include "app/shell/win32/ks_win32.h"

#include <cstdint>
#include <vector>

class TKsMainForm;
class TKsActionList;

inline constexpr wchar_t kKsMainCaption[] = L"Kelvaro";

// Created hidden; the message loop shows it.
HWND ksCreateMainWindow();

// Turns a key of an action's shortcut into the action's command; true when it did.
bool ksTranslateMainAccelerator(MSG& msg);

// The whole program on Windows: the start-up order over the real windows; the exit code.
int ksRunKelvaro();

// The main menu: the table's menus with the actions that are visible, and the Apps.
HMENU KsMainMenu(TKsMainForm& form);
// Every item of an action, in every menu that lists it, takes the action's enabled and checked state.
void KsApplyActionStates(HMENU menu, TKsActionList& actions);
// The actions that are not visible (the menu is made again when they change).
std::vector<int32_t> KsHiddenActions(const TKsActionList& actions);
