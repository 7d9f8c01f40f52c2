// The stand-in of an interactive command class that is not built yet: it carries the identifier,
// name, prompt key and the flags the run loop reads, and ends as soon as it starts.
#pragma once

#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_cmdtable.h"

#include <memory>

class CCmdPlaceholder final : public CBaseCmd {
public:
    CCmdPlaceholder(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
};

// True for the classes that work on the current selection (never put in the recent list).
bool cmdIsSelectionBased(int32_t id);
// False for the classes that keep themselves out of the recent list.
bool cmdGoesToRecentList(int32_t id);

std::unique_ptr<CBaseCmd> cmdMakePlaceholder(CBaseWnd& window, const WndCmdEntry& entry);

// The maker of a command class whose constructor takes the window and its registration entry.
template <class Command> std::unique_ptr<CBaseCmd> cmdMake(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<Command>(window, entry);
}
