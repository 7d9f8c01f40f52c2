// The commands every drawing window owns, in the fixed order it registers them: the base
// window's six, then the drawing window's one-shot and interactive commands.
#pragma once

#include "include/zorvik.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

struct WndCmdEntry {
    int32_t id;
    // Empty when the command has no name (it is then found by identifier only).
    std::u16string_view name;
    // The language key of the caption and first prompt; empty for none.
    std::u16string_view promptKey;
    // A class of its own, made through the maker table; otherwise a one-shot command.
    bool interactive;
};

// Context-menu commands that hosts have no name for: the marker menu, the clip-rectangle menu
// and the needle menu.
inline constexpr int32_t kWndCmdMarkerDelete = 32202;
inline constexpr int32_t kWndCmdMarkerProps = 32203;
inline constexpr int32_t kWndCmdClipDelete = 32204;
inline constexpr int32_t kWndCmdClipCopyPlines = 32205;
inline constexpr int32_t kWndCmdClipBitmap = 32206;
inline constexpr int32_t kWndCmdClipBitmaps = 32207;
inline constexpr int32_t kWndCmdNeedlesOff = 32210;
inline constexpr int32_t kWndCmdNeedlesOn = 32211;
inline constexpr int32_t kWndCmdNeedleMirror = 32212;

// Registered by the base window; DIST and AREA come first, since the window keeps them.
extern const std::span<const WndCmdEntry> kWndBaseCommands;
// Registered by the drawing window after the base window's.
extern const std::span<const WndCmdEntry> kWndDrawingCommands;

// Identifiers done by the run loop itself, never by an object: the zooms and pans, and the
// magnifier's.
inline constexpr int32_t kWndViewCmdFirst = CAD_CMD_ZOOM_IN;
inline constexpr int32_t kWndViewCmdLast = CAD_CMD_PAN_DOWN;
inline constexpr int32_t kWndViewCmd2First = CAD_CMD_MAGON;
inline constexpr int32_t kWndViewCmd2Last = CAD_CMD_MAGZOOM14;
