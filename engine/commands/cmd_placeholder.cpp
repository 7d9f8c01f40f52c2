// The stand-in of the interactive command classes and the flags each class sets.
#include "engine/commands/cmd_placeholder.h"

#include <algorithm>
#include <array>

namespace {

constexpr auto kCmdSelectionBased =
    std::to_array<int32_t>({CAD_CMD_ERASE, CAD_CMD_MOVE, CAD_CMD_ROTATE, CAD_CMD_SCALE, CAD_CMD_MIRROR, CAD_CMD_EXPLODE,
                            CAD_CMD_SPLIT, CAD_CMD_JOIN, CAD_CMD_BLOCK, CAD_CMD_ALIGN, CAD_CMD_HATCH,
                            CAD_CMD_IMGPOS});
// An exclusion list: an identifier that is not found here does go to the recent list.
constexpr auto kCmdNotRecent = std::to_array<int32_t>({CAD_CMD_BASEPOINT});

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
    // The two lookups are independent: CAD_CMD_ERASE gets both flags set, because it is missing
    // from the exclusion list.
    selectionBased = cmdIsSelectionBased(entry.id);
    recentList = cmdGoesToRecentList(entry.id);
}

std::unique_ptr<CBaseCmd> cmdMakePlaceholder(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmdPlaceholder>(window, entry);
}
