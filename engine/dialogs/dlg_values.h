// The engine's small value dialogs: the one-value Input dialog that commands ask, and the typed
// value and the magnifier parameters that the drawing window opens itself. Each asks the answer
// seam first, under its own name, with its data.
#pragma once

#include "engine/base/yqanswer.h"
#include "engine/window/wnd_basewnd.h"
#include "engine/window/wnd_hooks.h"

#include <cstdint>
#include <string>
#include <string_view>

// The dialogs' data are the window's records of them (wnd_hooks.h), under the same names.
using DlgTypedValueData = WndTypedValueRecord;
inline constexpr std::u16string_view kDlgTypedValueName = kWndTypedValueDialog;
using DlgInputValueData = WndInputValueRecord;
inline constexpr std::u16string_view kDlgInputValueName = kWndInputValueDialog;
using DlgMagnifierData = WndMagnifierRecord;
inline constexpr std::u16string_view kDlgMagnifierName = kWndMagnifierDialog;

// The Input dialog over the window at a client position of it ((-1, -1): centred), showing the
// prompt and text; true when confirmed, with at most maxLength characters in text; false when
// cancelled (text unchanged).
bool dlgInputValue(CBaseWnd& window, int32_t x, int32_t y, std::u16string_view title, std::u16string_view prompt,
                   std::u16string& text, size_t maxLength);
// The same over any window of the system (0: none; centred then on the screen).
bool dlgInputValueOver(YqWindowRef owner, int32_t x, int32_t y, std::u16string_view title, std::u16string_view prompt,
                       std::u16string& text, size_t maxLength);
// The Value dialog at a client position of the window, showing text; 1 when confirmed, with at
// most 255 characters in text, 0 when cancelled (text unchanged).
int32_t dlgTypedValue(CBaseWnd& window, int32_t x, int32_t y, std::u16string_view title, std::u16string& text);
// The magnifier parameters of the window; true when confirmed, and the window's magnifier then
// takes them (with its own limits).
bool dlgMagnifier(CBaseWnd& window);
// The magnifier parameters dialog on its record: 1 when confirmed (the values in data), 0 when
// cancelled or when the window went away meanwhile.
intptr_t dlgAskMagnifier(CBaseWnd& window, DlgMagnifierData& data);

// The Input dialog's own window, shown when the answer seam lets it show: 1 when confirmed (the
// text in data), 0 when cancelled or when this system has no dialogs.
intptr_t dlgShowInputValue(CBaseWnd& window, DlgInputValueData& data);
intptr_t dlgShowInputValueOver(YqWindowRef owner, DlgInputValueData& data);

// The Value dialog's own window, shown when the answer seam lets it show: 1 when confirmed (the
// text in data), 0 when cancelled or when this system has no dialogs.
intptr_t dlgShowTypedValue(CBaseWnd& window, DlgTypedValueData& data);

// The magnifier parameters dialog's own window, shown when the answer seam lets it show: 1 when
// confirmed (the values in data), 0 when cancelled or when this system has no dialogs.
intptr_t dlgShowMagnifier(CBaseWnd& window, DlgMagnifierData& data);

// Registers the dialogs the window and the commands open in the window's dialog registry; run
// at engine start.
void dlgInstallWindowHooks();
