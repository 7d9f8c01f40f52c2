// The drawing commands built so far: points, lines and circles.
#pragma once

#include "engine/commands/cmd_slots.h"
#include "engine/window/wnd_cmdtable.h"

#include <array>
#include <memory>
#include <string_view>

class ZvDbCircle;
class ZvDbLine;

// Points at every pick; no preview.
class CCmd_POINT final : public CBaseCmd {
public:
    CCmd_POINT(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_POINT_SLOTS;
};

inline constexpr int32_t kLineSerial = 1;
inline constexpr int32_t kLineSeparate = 2;
inline constexpr std::array<std::u16string_view, 2> kLineModeKeys{u"LINE_MENU_SERIAL", u"LINE_MENU_SEPARATE"};

// Lines by two points, as a chain (serial) or separate segments.
class CCmd_LINE final : public CBaseCmd {
public:
    CCmd_LINE(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_OWN_SLOTS;

    int32_t mode = kLineSerial;
    CGePoint first;

private:
    ZvDbLine* Line() const;
    void NextPreview();
};

inline constexpr int32_t kCircleCentreRadius = 1;
inline constexpr int32_t kCircle2Points = 2;
inline constexpr int32_t kCircle3Points = 3;
inline constexpr std::array<std::u16string_view, 3> kCircleModeKeys{u"CIRCLE_MENU_CR", u"CIRCLE_MENU_2P",
                                                                    u"CIRCLE_MENU_3P"};

// Circles by centre and radius, by two points of a diameter, or through three points.
class CCmd_CIRCLE final : public CBaseCmd {
public:
    CCmd_CIRCLE(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_OWN_SLOTS;

    int32_t mode = kCircleCentreRadius;
    CGePoint centre;
    CGePoint p1;
    CGePoint p2;

private:
    ZvDbCircle* Circle() const;
    int32_t FirstStep() const { return mode == kCircleCentreRadius ? 1 : 3; }
    // Commits the preview when it took the radius; the step stays otherwise.
    void CommitWith(bool taken);
    bool TakeCircle(const CGePoint& at, double radius);
    void TakeRadius(double radius);
};

std::unique_ptr<CBaseCmd> cmdMakePoint(CBaseWnd& window, const WndCmdEntry& entry);
std::unique_ptr<CBaseCmd> cmdMakeLine(CBaseWnd& window, const WndCmdEntry& entry);
std::unique_ptr<CBaseCmd> cmdMakeCircle(CBaseWnd& window, const WndCmdEntry& entry);
