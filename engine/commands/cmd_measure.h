// The measuring and view commands: DIST keeps its measuring lines and AREA its polygons painted
// over the drawing (the window paints the last ones while no command runs); ZOOM shows a rectangle
// of two corners.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/commands/cmd_slots.h"
#include "engine/window/wnd_cmdtable.h"

#include <memory>

class CItemPline;

// DIST's menu items.
inline constexpr int32_t kDistMenuExit = 1;
inline constexpr int32_t kDistMenuSerial = 2;
inline constexpr int32_t kDistMenuSeparate = 3;
inline constexpr int32_t kDistMenuSnap = 4;
inline constexpr int32_t kDistMenuClear = 5;
inline constexpr int32_t kDistMenuExitClear = 6;
inline constexpr int32_t kDistMenuUndo = 7;
inline constexpr int32_t kDistMenuBreak = 8;
// AREA's menu items.
inline constexpr int32_t kAreaMenuExit = 1;
inline constexpr int32_t kAreaMenuClear = 2;
inline constexpr int32_t kAreaMenuExitClear = 3;
inline constexpr int32_t kAreaMenuUndoVertex = 4;
inline constexpr int32_t kAreaMenuUndoPolygon = 5;

// Distances along picked points, in a chain (serial) or two points a line (separate).
class CCmd_DIST final : public CBaseCmd {
public:
    CCmd_DIST(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_PICK_SLOTS;
    void Finish() override;
    void OnRButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnPaint(WndCanvas& canvas, YqColour colour) override;
    bool OnSnap(const CGePoint& in, CGePoint& out, bool click) override;

    void TrackMenu(const WndPixel& pixel);
    void UpdatePrompt();
    // What a menu item does (the menu's answer).
    void Act(int32_t item);

    bool separate = false;
    CGePoint lastPoint;
    CYqList lines;
    CItemPline* current = nullptr;
    int32_t count = 0;
    bool orthoSnap = false;
    bool clearOnExit = true;

private:
    CItemPline* LastLine() const;
    void Recount();
    CItemPline* NewLine();
};

// Areas of picked polygons, each closed by a click on its first vertex.
class CCmd_AREA final : public CBaseCmd {
public:
    CCmd_AREA(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_PICK_SLOTS;
    void Finish() override;
    void OnRButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnPaint(WndCanvas& canvas, YqColour colour) override;
    bool OnSnap(const CGePoint& in, CGePoint& out, bool click) override;

    void TrackMenu(const WndPixel& pixel);
    void UpdatePrompt();
    void Act(int32_t item);

    CGePoint lastPoint;
    CYqList polygons;
    CItemPline* current = nullptr;
    int32_t count = 0;
    bool closingSnap = false;
    bool clearOnExit = true;

private:
    CItemPline* LastPolygon() const;
    void Recount();
};

// The view of a rectangle picked by two corners, in either order.
class CCmd_ZOOM final : public CBaseCmd {
public:
    CCmd_ZOOM(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_PICK_SLOTS;

    CGePoint first;
};

void cmdRegisterMeasureCommands();
