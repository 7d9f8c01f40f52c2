// The modify commands that act on the selection at once (ERASE, EXPLODE, SPLIT, each one undo
// step) and BASEPT, which sets the base point of the block shown by one pick.
#pragma once

#include "engine/commands/cmd_slots.h"
#include "engine/window/wnd_cmdtable.h"

#include <memory>

// What ERASE, EXPLODE and SPLIT share: the selection checked, one undo group around the edit of
// the block shown, the window refreshed; no run loop.
class CCmdSelEdit : public CBaseCmd {
public:
    CCmdSelEdit(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    bool Start(int32_t param) final;

protected:
    // False when the edit is not to run (a dialog cancelled).
    virtual bool Ask() { return true; }
    virtual void Edit(ZvDbBlock& block) = 0;
};

class CCmd_ERASE final : public CCmdSelEdit {
public:
    using CCmdSelEdit::CCmdSelEdit;

protected:
    void Edit(ZvDbBlock& block) override;
};

class CCmd_EXPLODE final : public CCmdSelEdit {
public:
    using CCmdSelEdit::CCmdSelEdit;

protected:
    void Edit(ZvDbBlock& block) override;
};

class CCmd_SPLIT final : public CCmdSelEdit {
public:
    using CCmdSelEdit::CCmdSelEdit;

    // The number of parts through the Input dialog; false when cancelled or refused, the number
    // then unchanged.
    bool AskParts();

    // The last number accepted.
    int32_t parts = 3;

protected:
    bool Ask() override { return AskParts(); }
    void Edit(ZvDbBlock& block) override;
};

class CCmd_BASEPOINT final : public CBaseCmd {
public:
    CCmd_BASEPOINT(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    bool Start(int32_t param) override;
    void OnLButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnText(std::u16string_view text) override { OnTextPoint(text); }
    void OnRButtonDown(const CGePoint&, const WndPixel&, bool, bool) override { EndOnRButtonDown(); }
    void OnMouseMove(WndCanvas&, const CGePoint& point, const WndPixel&, bool, bool, YqColour) override
    {
        OnMouseMoveCoords(point);
    }
};

// Joins the makers of ERASE, EXPLODE, SPLIT and BASEPT to the window's maker table.
void cmdRegisterModifyCommands();
