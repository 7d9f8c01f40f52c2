// The commands that place areas and marks: HATCH hatches the selected boundaries through the
// Hatch dialog (one undo step), VPORT draws viewports on a paper layout scaled to show the model
// extents, CLRECT runs the Clipping Rects manager and draws new clipping rectangles on screen,
// MARKADD puts markers on picked lines, polylines, circles, arcs, ellipses and rectangles.
#pragma once

#include "engine/commands/cmd_dialogs.h"
#include "engine/commands/cmd_slots.h"
#include "engine/window/wnd_cmdtable.h"

class ZvDbClipRect;

class CCmd_HATCH final : public CBaseCmd {
public:
    CCmd_HATCH(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    bool Start(int32_t param) override;

    // Kept for the next run.
    ZvHatchParams params;
};

class CCmd_VPORT final : public CBaseCmd {
public:
    CCmd_VPORT(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_POINT_SLOTS;

    CGePoint first;

private:
    void AddViewport(const CGePoint& corner);
};

// CLRECT's start parameter that skips the dialog.
inline constexpr int32_t kClipRectsNoDialog = 1;

class CCmd_CLRECT final : public CBaseCmd {
public:
    CCmd_CLRECT(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_PICK_SLOTS;
    void OnRButtonDown(const CGePoint&, const WndPixel&, bool, bool) override { EndOnRButtonDown(); }

    CGePoint first;
    // The window's edit flag as the run found it, changed by the dialog's edit-mode box.
    bool savedEdit = false;
    intptr_t answer = 0;

private:
    ZvDbClipRect* Rect() const;
    void SetRect(const CGePoint& corner);
};

class CCmd_MARKADD final : public CBaseCmd {
public:
    CCmd_MARKADD(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_PICK_SLOTS;
    void OnLButtonUp(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const CGePoint&, const WndPixel&, bool, bool) override { EndOnRButtonDown(); }

    // The block the markers go to, by handle.
    ApiHandle target = 0;
};

// The cursor MARKADD shows.
inline constexpr intptr_t kMarkAddCursor = 18;

// Joins the makers of HATCH, VPORT, CLRECT and MARKADD to the window's maker table.
void cmdRegisterAreaCommands();
