// PASTE: the clipboard's drawing data or polylines pasted at a picked point.
#pragma once

#include "engine/commands/cmd_slots.h"
#include "engine/window/wnd_cmdtable.h"

#include <memory>

// Starts only when the clipboard holds data to paste (a warning otherwise); a pick or a typed
// point pastes there, and a paste that went through ends the command.
class CCmd_PASTE final : public CBaseCmd {
public:
    CCmd_PASTE(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_POINT_SLOTS;
    void Finish() override;
};

std::unique_ptr<CBaseCmd> cmdMakePaste(CBaseWnd& window, const WndCmdEntry& entry);
