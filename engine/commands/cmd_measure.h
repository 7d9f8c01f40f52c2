// The measuring and view commands: DIST keeps its measuring lines and AREA its polygons painted
// over the drawing (the window paints the last ones while no command runs); ZOOM shows a rectangle
// of two corners.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/commands/cmd_slots.h"
#include "engine/window/wnd_cmdtable.h"

#include <memory>
#include <string>
#include <vector>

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

// What DIST and AREA share: the measured polylines (lines or polygons) with the one that takes
// the next pick, their vertex count, the last point, and whether the marks go when the run ends.
class CCmdMeasureFrame : public CBaseCmd {
public:
    CCmdMeasureFrame(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    bool Start(int32_t param) override;
    // With clear-on-exit every item goes; otherwise they stay painted for the next run.
    void Finish() override;
    void OnRButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;

    // The command's menu at the pixel, acted on, and the window redrawn.
    virtual void TrackMenu(const WndPixel& pixel) = 0;
    // The prompt with the figures measured so far.
    virtual std::u16string Prompt() const = 0;
    void UpdatePrompt();
    // What a menu item does (the menu's answer).
    virtual void Act(int32_t item) = 0;

    CGePoint lastPoint;
    CYqList items;
    CItemPline* current = nullptr;
    int32_t count = 0;
    bool clearOnExit = true;

protected:
    CItemPline* LastItem() const;
    void Recount();
    // After a pick: recounted, the prompt updated, the window redrawn.
    void AfterPick();
    // A new item with the point as its first vertex, made current; the point is the last point.
    void StartItem(const CGePoint& point);
    // Every item deleted, step 1, the prompt updated.
    void ClearAll();
    // Ends the run, keeping the marks or not.
    void Exit(bool clear);
    void RunMenu(const WndPixel& pixel, const std::vector<YqMenuItem>& menu);
};

// Distances along picked points, in a chain (serial) or two points a line (separate).
class CCmd_DIST final : public CCmdMeasureFrame {
public:
    using CCmdMeasureFrame::CCmdMeasureFrame;
    void OnLButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl,
                     YqColour colour) override;
    void OnPaint(WndCanvas& canvas, YqColour colour) override;
    bool OnSnap(const CGePoint& in, CGePoint& out, bool click) override;
    void TrackMenu(const WndPixel& pixel) override;
    std::u16string Prompt() const override;
    void Act(int32_t item) override;

    bool separate = false;
    bool orthoSnap = false;
};

// Areas of picked polygons, each closed by a click on its first vertex.
class CCmd_AREA final : public CCmdMeasureFrame {
public:
    using CCmdMeasureFrame::CCmdMeasureFrame;
    bool Start(int32_t param) override;
    void OnLButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl,
                     YqColour colour) override;
    void OnPaint(WndCanvas& canvas, YqColour colour) override;
    bool OnSnap(const CGePoint& in, CGePoint& out, bool click) override;
    void TrackMenu(const WndPixel& pixel) override;
    std::u16string Prompt() const override;
    void Act(int32_t item) override;

    bool closingSnap = false;
};

// The view of a rectangle picked by two corners, in either order.
class CCmd_ZOOM final : public CBaseCmd {
public:
    CCmd_ZOOM(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_PICK_SLOTS;

    CGePoint first;
};

void cmdRegisterMeasureCommands();
