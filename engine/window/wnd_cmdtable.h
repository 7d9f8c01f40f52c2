// The commands every drawing window owns, in the fixed order it registers them: the base
// window's six, then the drawing window's one-shot and interactive commands.
#pragma once

#include <array>
#include <cstdint>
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

inline constexpr size_t kWndBaseCmdCount = 6;
inline constexpr size_t kWndDrawingCmdCount = 141;

// Registered by the base window; DIST and AREA come first, since the window keeps them.
extern const std::array<WndCmdEntry, kWndBaseCmdCount> kWndBaseCommands;
// Registered by the drawing window after the base window's.
extern const std::array<WndCmdEntry, kWndDrawingCmdCount> kWndDrawingCommands;

// Identifiers done by the run loop itself, never by an object.
inline constexpr int32_t kWndViewCmdFirst = 401;
inline constexpr int32_t kWndViewCmdLast = 410;
inline constexpr int32_t kWndViewCmd2First = 431;
inline constexpr int32_t kWndViewCmd2Last = 439;
