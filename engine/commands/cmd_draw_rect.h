// The rectangle and regular-polygon commands.
#pragma once

#include "engine/commands/cmd_dialogs.h"
#include "engine/commands/cmd_slots.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_cmdtable.h"

#include <array>
#include <memory>
#include <string_view>

class ZvDbPolyline;
class ZvDbRect;
struct CmdRect;

inline constexpr std::array<std::u16string_view, 3> kRectModeKeys{u"RECT_MODE_2P", u"RECT_MODE_3P", u"RECT_MODE_CSA"};
// The items of the rectangle menu that are shown and do nothing.
inline constexpr int32_t kRectMenuFillet = 7;
inline constexpr int32_t kRectMenuChamfer = 8;
inline constexpr int32_t kRectMenuDims = 9;
inline constexpr int32_t kRectMenuHeight = 10;

// Rectangles by two corners, by a side and a height, or by centre, size and angle.
class CCmd_RECT final : public CBaseCmd {
public:
    CCmd_RECT(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_OWN_SLOTS;

    // 1 two points, 2 three points, 3 centre, size and angle (the start parameter's numbers).
    int32_t mode = 1;
    CGePoint first;
    CGePoint second;
    double width = 0.0;
    double height = 0.0;

private:
    ZvDbRect* Rect() const;
    // The preview takes the rectangle; false when a side is too small for it.
    bool Take(const CmdRect& made);
    void Commit(const CmdRect& made);
};

// Regular polygons from the Draw Polygon dialog, with the centre, radius and rotation picked on
// screen where the dialog asks for it.
class CCmd_RPOLYGON final : public CBaseCmd {
public:
    CCmd_RPOLYGON(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    bool Start(int32_t param) override;
    void Finish() override;
    void OnLButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl,
                     YqColour colour) override;

    CmdPolygonParams params;
    // The picks still outstanding: centre, radius, rotation.
    std::array<bool, 3> pending{};

private:
    ZvDbPolyline* Polygon() const;
    void NextPreview();
    // The polygon of the record into the preview; false when the record makes none.
    bool Build();
    // Adds the polygon; false when the command ends after it.
    bool Commit();
    // Asks the dialog: false when the command is to end (cancelled, or one polygon in one-entity
    // mode). Confirmed without an on-screen choice, the typed polygon is added and it asks again.
    bool DialogStep();
    // The polygon is complete: added, then the dialog again.
    void AddAndAsk();
    // The radius and rotation a pending pick takes from a point.
    void TakePicked(const CGePoint& point);
};

std::unique_ptr<CBaseCmd> cmdMakeRegularPolygon(CBaseWnd& window, const WndCmdEntry& entry);
std::unique_ptr<CBaseCmd> cmdMakeRect(CBaseWnd& window, const WndCmdEntry& entry);
