// The maker table of the interactive commands: the command library registers, by identifier, how
// each of its classes is made, as the entity classes join the factory. The window makes its
// commands from the registration table through it. The one-shot commands register their action
// by identifier the same way, so the drawing window never switches over their identifiers.
#pragma once

#include "engine/window/wnd_cmdtable.h"

#include <cstdint>
#include <memory>
#include <span>

class CBaseCmd;
class CBaseWnd;
class ZvWindow;

// Makes the command of an entry for a window (not yet registered); null when it cannot.
using WndCmdMaker = std::unique_ptr<CBaseCmd> (*)(CBaseWnd& window, const WndCmdEntry& entry);

// Sets the maker of an identifier (null removes it); returns the one set before.
WndCmdMaker wndSetCmdMaker(int32_t id, WndCmdMaker maker);
// The maker of an identifier, or null.
WndCmdMaker wndFindCmdMaker(int32_t id);

// The action of a one-shot command in a drawing window with the command's parameter; true when it
// was carried out.
using WndCmdHandler = bool (*)(ZvWindow& window, int32_t param);

// Sets the action of a one-shot identifier (null removes it); returns the one set before.
WndCmdHandler wndSetCmdHandler(int32_t id, WndCmdHandler handler);
// The action of an identifier, or null.
WndCmdHandler wndFindCmdHandler(int32_t id);

// The object of an entry: a one-shot command, the maker's object, or, for an interactive entry
// whose class has no maker, a bare command that ends at once.
std::unique_ptr<CBaseCmd> wndMakeCommand(CBaseWnd& window, const WndCmdEntry& entry);
// Registers the commands of the entries in their order.
void wndRegisterCommands(CBaseWnd& window, std::span<const WndCmdEntry> entries);
