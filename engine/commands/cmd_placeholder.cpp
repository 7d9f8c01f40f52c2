// The stand-in of the interactive command classes and the flags each class sets.
#include "engine/commands/cmd_placeholder.h"

#include <algorithm>
#include <array>

namespace {

// ERASE, MOVE, ROTATE, SCALE, MIRROR, EXPLODE, SPLIT, JOIN, the block-creating command and ALIGN.
constexpr std::array<int32_t, 10> kCmdSelectionBased = {307, 308, 309, 310, 311, 312, 313, 314, 508, 318};
// BASEPT.
constexpr std::array<int32_t, 1> kCmdNotRecent = {320};

} // namespace

bool cmdIsSelectionBased(int32_t id)
{
    return std::find(kCmdSelectionBased.begin(), kCmdSelectionBased.end(), id) != kCmdSelectionBased.end();
}

bool cmdGoesToRecentList(int32_t id)
{
    return std::find(kCmdNotRecent.begin(), kCmdNotRecent.end(), id) == kCmdNotRecent.end();
}

CCmdPlaceholder::CCmdPlaceholder(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
    selectionBased = cmdIsSelectionBased(entry.id);
    recentList = cmdGoesToRecentList(entry.id);
}

std::unique_ptr<CBaseCmd> cmdMakePlaceholder(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmdPlaceholder>(window, entry);
}
