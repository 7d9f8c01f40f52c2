// The drawing window's keyboard table: which command a key with its modifiers runs. Process-wide,
// filled with the default bindings at start-up and changed by the host; the window reads it.
#pragma once

#include <cstddef>
#include <cstdint>

struct WndShortcut {
    int32_t virtualKey = 0;
    bool ctrl = false;
    bool shift = false;
    int32_t command = 0;
};

inline constexpr size_t kWndShortcutMax = 100;

// Sets the command of a key with or without Shift, replacing the key's entry if it has one.
// False when the table is full and the key has no entry.
bool wndShortcutSet(int32_t virtualKey, bool shift, int32_t command);
// The same for Ctrl with a letter (either case; kept as the upper-case key).
bool wndShortcutSetCtrl(int32_t letter, int32_t command);
// The entry of a key with its modifiers; null when none.
const WndShortcut* wndShortcutFind(int32_t virtualKey, bool ctrl, bool shift);
// Empties the table.
void wndShortcutClear();
