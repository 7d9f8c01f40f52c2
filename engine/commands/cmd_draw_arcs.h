// The arc and ellipse commands.
#pragma once

#include "engine/commands/cmd_slots.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_cmdtable.h"

#include <array>
#include <memory>
#include <string_view>

class ZvDbArc;
class ZvDbEllipse;
struct CGeArc;

inline constexpr int32_t kArcStartMiddleEnd = 1;
inline constexpr int32_t kArcStartEndMiddle = 2;
inline constexpr int32_t kArcStartEndCentre = 3;
inline constexpr int32_t kArcStartEndDirection = 4;
inline constexpr int32_t kArcCentreStartEnd = 5;
inline constexpr int32_t kArcContinue = 6;
inline constexpr std::array<std::u16string_view, 6> kArcModeKeys{u"ARC_MENU_SIE", u"ARC_MENU_SEI", u"ARC_MENU_SEC",
                                                                 u"ARC_MENU_SED", u"ARC_MENU_CSE", u"ARC_MENU_CONT"};
// The arc and ellipse menus number their modes from here.
inline constexpr int32_t kArcMenuFirstMode = 101;

// Arcs in six modes; the continue mode starts where the window's last figure ended, along its
// last direction.
class CCmd_ARC final : public CBaseCmd {
public:
    CCmd_ARC(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_OWN_SLOTS;

    int32_t mode = kArcStartMiddleEnd;
    // The start (or the centre in centre mode), the middle (or the start), the end.
    CGePoint p1;
    CGePoint p2;
    CGePoint p3;

private:
    ZvDbArc* Arc() const;
    // The figure for a pick (or the cursor) in the current step; false when it makes no arc.
    bool Shape(const CGePoint& point, bool shift, bool ctrl, CGeArc& out) const;
    // Commits the preview with the arc; a refused figure commits nothing.
    void Commit(const CGeArc& made);
};

inline constexpr int32_t kEllipseAxis = 1;
inline constexpr int32_t kEllipseCentre = 2;
inline constexpr int32_t kEllipseBox = 3;
inline constexpr std::array<std::u16string_view, 3> kEllipseModeKeys{u"ELL_MENU_AX", u"ELL_MENU_CEN",
                                                                     u"ELL_MENU_RECT"};

// Full ellipses by an axis and a point, by centre, radii and rotation, or in a box.
class CCmd_ELLIPSE final : public CBaseCmd {
public:
    CCmd_ELLIPSE(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_OWN_SLOTS;

    int32_t mode = kEllipseAxis;
    double radius1 = 1.0;
    double radius2 = 1.0;
    double rotation = 0.0;
    CGePoint p1;
    CGePoint p2;

private:
    ZvDbEllipse* Ellipse() const;
    bool Take(const CGeEllipse& made);
    void Commit(const CGeEllipse& made);
    void CommitCentred();
};

std::unique_ptr<CBaseCmd> cmdMakeArc(CBaseWnd& window, const WndCmdEntry& entry);
std::unique_ptr<CBaseCmd> cmdMakeEllipse(CBaseWnd& window, const WndCmdEntry& entry);
