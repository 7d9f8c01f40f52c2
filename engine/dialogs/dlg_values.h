// The engine's small value dialogs that the drawing window opens itself: the typed value and the
// magnifier parameters. Each asks the answer seam first, under its own name, with its data.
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

// The Value dialog at a client position of the window, showing text; 1 when confirmed, with at
// most 255 characters in text, 0 when cancelled (text unchanged).
int32_t dlgTypedValue(CBaseWnd& window, int32_t x, int32_t y, std::u16string_view title, std::u16string& text);
// The magnifier parameters of the window; true when confirmed, and the window's magnifier then
// takes them (with its own limits).
bool dlgMagnifier(CBaseWnd& window);

// The Value dialog's own window, shown when the answer seam lets it show: 1 when confirmed (the
// text in data), 0 when cancelled or when this system has no dialogs.
intptr_t dlgShowTypedValue(CBaseWnd& window, DlgTypedValueData& data);

// The magnifier parameters dialog's own window, shown when the answer seam lets it show: 1 when
// confirmed (the values in data), 0 when cancelled or when this system has no dialogs.
intptr_t dlgShowMagnifier(CBaseWnd& window, DlgMagnifierData& data);

// Puts the dialogs the window opens into its hooks; run at engine start.
void dlgInstallWindowHooks();
