// The maker table of the interactive commands: the command library registers, by identifier, how
// each of its classes is made, as the entity classes join the factory. The window makes its
// commands from the registration table through it.
#pragma once

#include "engine/window/wnd_cmdtable.h"

#include <cstdint>
#include <memory>
#include <span>

class CBaseCmd;
class CBaseWnd;

// Makes the command of an entry for a window (not yet registered); null when it cannot.
using WndCmdMaker = std::unique_ptr<CBaseCmd> (*)(CBaseWnd& window, const WndCmdEntry& entry);

// Sets the maker of an identifier (null removes it); returns the one set before.
WndCmdMaker wndSetCmdMaker(int32_t id, WndCmdMaker maker);
// The maker of an identifier, or null.
WndCmdMaker wndFindCmdMaker(int32_t id);

// The object of an entry: a one-shot command, the maker's object, or, for an interactive entry
// whose class has no maker, a bare command that ends at once.
std::unique_ptr<CBaseCmd> wndMakeCommand(CBaseWnd& window, const WndCmdEntry& entry);
// Registers the commands of the entries in their order.
void wndRegisterCommands(CBaseWnd& window, std::span<const WndCmdEntry> entries);
