// What the window utilities share across windows: their identifiers and limits, the engine's
// texts the version box shows and the engine's cursor kinds.
#pragma once

#include "engine/database/db_event.h"
#include "engine/geometry/ge_values.h"
#include "engine/window/wnd_platform.h"
#include "engine/window/wnd_raster_params.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class ZvWindow;

// Cursor kinds of SetCursorKind: none, the engine's six, the hand, the arrow; 9..19 are refused
// and any other value is a cursor handle of the host.
inline constexpr intptr_t kWndCursorNone = 0;
inline constexpr intptr_t kWndCursorEngineFirst = 1;
inline constexpr intptr_t kWndCursorEngineLast = 6;
inline constexpr intptr_t kWndCursorHand = 7;
inline constexpr intptr_t kWndCursorArrow = 8;
inline constexpr intptr_t kWndCursorRefusedFirst = 9;
inline constexpr intptr_t kWndCursorRefusedLast = 19;

// Prompt and cursor texts: at most this many characters of the key's text between two blanks.
inline constexpr size_t kWndTextKeyChars = 60;

// The magnifier: its side in pixels, its zoom factors by index, and its centre cross (flag bit 0)
// drawn from 2 to 8 pixels away from the centre.
inline constexpr int32_t kWndMagnifierSideMin = 50;
inline constexpr int32_t kWndMagnifierSideMax = 500;
inline constexpr std::array<int32_t, 6> kWndMagnifierZoom{4, 6, 8, 10, 12, 14};
inline constexpr int32_t kWndMagnifierFlagCross = 0x1;
inline constexpr int32_t kWndMagnifierCrossNear = 2;
inline constexpr int32_t kWndMagnifierCrossFar = 8;
// The view's pixel rectangle follows the magnifier only above this width.
inline constexpr int32_t kWndMagnifierPixelRectMinWidth = 9;
// The drawing's paint modes (slot 2): the window, and the magnifier's enlarged copy.
inline constexpr int32_t kWndPaintModeWindow = 0;
inline constexpr int32_t kWndPaintModeMagnifier = 1;

// The version box's text: caption, version, build date and the library's path.
inline constexpr std::u16string_view kWndVersionFormat = u"WND_VERSION";
// The picture file of the raster export, in the engine's default folder.
inline constexpr std::u16string_view kWndPictureFileFormat = u"%s\\Image001.bmp";

struct WndUtilState {
    // The version text and the engine's default folder for new file names; the engine's start
    // sets them.
    std::u16string versionText;
    std::u16string defaultFolder;
};

// The file Image001.bmp in the engine's default folder, every other field zero.
void wndInitPictureFileRecord(ZvRasterParams& record);
