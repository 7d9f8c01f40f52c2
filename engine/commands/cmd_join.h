// JOIN: the selected lines, arcs and open polylines joined into one polyline (or rectangular
// polylines turned into rectangles) at once, in one undo step.
#pragma once

#include "engine/window/wnd_cmd.h"

class CCmd_JOIN final : public CBaseCmd {
public:
    CCmd_JOIN(CBaseWnd& ownerWindow, int32_t identifier, std::u16string_view commandName, std::u16string_view key);

    // Does the whole work; false, the command needs no run loop.
    bool Start(int32_t param) override;
};

// The join tolerance in pixels of the window.
inline constexpr double kCmdJoinPixels = 1.5;

// Joins the maker of JOIN to the window's maker table.
void cmdRegisterJoinCommand();
