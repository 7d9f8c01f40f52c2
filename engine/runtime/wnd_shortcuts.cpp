/*
 * Keeps the keyboard table as a plain vector in the process-wide state, searched from the front.
 * Both setters build an entry and pass it to one routine that replaces or appends, so a key with
 * its modifiers occurs at most once and a lookup can stop at the first match.
 */
#include "engine/runtime/wnd_shortcuts.h"

#include "engine/runtime/api_state.h"

#include <algorithm>

namespace {

bool ShortcutPut(const WndShortcut& entry)
{
    std::vector<WndShortcut>& table = apiState().wndShortcuts;
    const auto same = [&entry](const WndShortcut& s) {
        return s.virtualKey == entry.virtualKey && s.ctrl == entry.ctrl && s.shift == entry.shift;
    };
    // The search comes before the capacity check, so a full table still accepts a new command for
    // a key it holds.
    if (const auto it = std::find_if(table.begin(), table.end(), same); it != table.end()) {
        it->command = entry.command;
        return true;
    }
    if (table.size() >= kWndShortcutMax)
        return false;
    table.push_back(entry);
    return true;
}

} // namespace

bool wndShortcutSet(int32_t virtualKey, bool shift, int32_t command)
{
    return ShortcutPut({virtualKey, false, shift, command});
}

bool wndShortcutSetCtrl(int32_t letter, int32_t command)
{
    // 'v' becomes 'V'; anything outside 'a' to 'z' is kept as given.
    const int32_t key = letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter;
    return ShortcutPut({key, true, false, command});
}

const WndShortcut* wndShortcutFind(int32_t virtualKey, bool ctrl, bool shift)
{
    const std::vector<WndShortcut>& table = apiState().wndShortcuts;
    const auto it = std::find_if(table.begin(), table.end(), [&](const WndShortcut& s) {
        return s.virtualKey == virtualKey && s.ctrl == ctrl && s.shift == shift;
    });
    // Points into the vector: a later set that appends, or a clear, can leave it dangling, so use
    // it at once.
    return it == table.end() ? nullptr : &*it;
}

void wndShortcutClear()
{
    apiState().wndShortcuts.clear();
}
