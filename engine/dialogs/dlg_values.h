// The engine's small value dialogs: the one-value Input dialog that commands ask, and the typed
// value and the magnifier parameters that the drawing window opens itself. Each asks the answer
// seam first, under its own name, with its data.
#pragma once

#include "engine/window/wnd_basewnd.h"

#include <cstdint>
#include <string>
#include <string_view>

// The Value dialog's data: where it opens, its title, and the text it shows and returns.
struct DlgTypedValueData {
    int32_t x = 0;
    int32_t y = 0;
    std::u16string title;
    std::u16string text;
};
inline constexpr std::u16string_view kDlgTypedValueName = u"dlgTypedValue";

// The Input dialog's data: where it opens (both coordinates negative: centred over the owner),
// its title and prompt, the text it shows and returns, and how many characters it keeps.
struct DlgInputValueData {
    int32_t x = -1;
    int32_t y = -1;
    std::u16string title;
    std::u16string prompt;
    std::u16string text;
    size_t maxLength = 0;
};
inline constexpr std::u16string_view kDlgInputValueName = u"dlgInputValue";

// The magnifier parameters as the dialog edits them.
struct DlgMagnifierData {
    bool shown = false;
    int32_t width = 0;
    int32_t height = 0;
    int32_t zoomIndex = 0;
    // Bit 0: a cross marks the centre.
    int32_t flags = 0;
};
inline constexpr std::u16string_view kDlgMagnifierName = u"dlgMagnifier";

// The Input dialog over the window at a client position of it ((-1, -1): centred), showing the
// prompt and text; true when confirmed, with at most maxLength characters in text; false when
// cancelled (text unchanged).
bool dlgInputValue(CBaseWnd& window, int32_t x, int32_t y, std::u16string_view title, std::u16string_view prompt,
                   std::u16string& text, size_t maxLength);
// The Value dialog at a client position of the window, showing text; 1 when confirmed, with at
// most 255 characters in text, 0 when cancelled (text unchanged).
int32_t dlgTypedValue(CBaseWnd& window, int32_t x, int32_t y, std::u16string_view title, std::u16string& text);
// The magnifier parameters of the window; true when confirmed, and the window's magnifier then
// takes them (with its own limits).
bool dlgMagnifier(CBaseWnd& window);

// The Input dialog's own window, shown when the answer seam lets it show: 1 when confirmed (the
// text in data), 0 when cancelled or when this system has no dialogs.
intptr_t dlgShowInputValue(CBaseWnd& window, DlgInputValueData& data);

// The Value dialog's own window, shown when the answer seam lets it show: 1 when confirmed (the
// text in data), 0 when cancelled or when this system has no dialogs.
intptr_t dlgShowTypedValue(CBaseWnd& window, DlgTypedValueData& data);

// The magnifier parameters dialog's own window, shown when the answer seam lets it show: 1 when
// confirmed (the values in data), 0 when cancelled or when this system has no dialogs.
intptr_t dlgShowMagnifier(CBaseWnd& window, DlgMagnifierData& data);

// Puts the dialogs the window and the commands open into their hooks; run at engine start.
void dlgInstallWindowHooks();
