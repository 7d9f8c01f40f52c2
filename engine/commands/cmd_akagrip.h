// AKAGRIP: the line grip edit that the grip menu of a selected line runs, turning the line about
// a pivot to a new direction or moving the grabbed end along it; the new direction or length from
// a click (previewed while the cursor moves) or a typed value.
#pragma once

#include "engine/commands/cmd_slots.h"
#include "engine/window/wnd_cmdtable.h"

#include <cstdint>
#include <memory>
#include <string_view>

class ZvDbLine;
struct ZvDrwSettings;

// The grip menu's items, also the command's start parameter.
inline constexpr int32_t kLineGripExtend = 32151;
inline constexpr int32_t kLineGripRotate = 32152;
// The line's grips as the grip menu records them (not the entity's own grip numbers).
inline constexpr int32_t kLineMenuGripStart = 0;
inline constexpr int32_t kLineMenuGripMiddle = 1;
inline constexpr int32_t kLineMenuGripEnd = 2;
// New end points closer than this in both coordinates are refused.
inline constexpr double kLineGripMinGap = 1e-7;

struct CmdLinePoints {
    CGePoint start;
    CGePoint end;
};

// The point that stays: the end point for the start grip, the start point for the end grip, the
// midpoint for the middle grip.
CGePoint cmdLineGripPivot(const CmdLinePoints& line, int32_t grip);
// The line turned about the grip's pivot to the direction, keeping its length.
CmdLinePoints cmdLineRotated(const CmdLinePoints& line, int32_t grip, double direction);
// The direction a click gives: from the click to the end point for the start grip, from the
// pivot to the click otherwise.
double cmdLineClickDirection(const CmdLinePoints& line, int32_t grip, const CGePoint& click);
// The grabbed end moved along the line to the click's foot on it (false for the middle grip).
bool cmdLineExtendedTo(const CmdLinePoints& line, int32_t grip, const CGePoint& click, CmdLinePoints& out);
// The grabbed end at that distance from the pivot along the line's direction (false for the
// middle grip).
bool cmdLineExtendedBy(const CmdLinePoints& line, int32_t grip, double length, CmdLinePoints& out);
// Whether the ends lie far enough apart to be taken.
bool cmdLineEndsApart(const CmdLinePoints& line);
// A typed length: one decimal number; false for any other text.
bool cmdReadLineLength(std::u16string_view text, double& out);
// The cursor texts of the preview: "A = %.3f" with the direction in degrees, "L = %.3f".
std::u16string cmdLineGripAngleText(double direction);
std::u16string cmdLineGripLengthText(double length);

class CCmd_AKAGRIP final : public CBaseCmd {
public:
    CCmd_AKAGRIP(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_PICK_SLOTS;
    void Finish() override;
    void OnText(std::u16string_view text) override;
    bool OnSnap(const CGePoint&, CGePoint&, bool) override { return false; }

    int32_t mode = 0;
    int32_t grip = 0;
    // The line by identifier in the window's block: one deleted meanwhile is simply not found.
    uint64_t lineId = 0;
    CGePoint pivot;

private:
    ZvDbLine* Line() const;
    // The new ends for the click; false when the click changes nothing.
    bool EndsForClick(const ZvDbLine& line, const CGePoint& click, CmdLinePoints& out) const;
    // The ends set when given and apart, in an undo group of their own, the grips rebuilt and the
    // command ended; ends that lie together are refused; no ends end the command unchanged.
    void Apply(const CmdLinePoints* ends);
};

void cmdRegisterLineGrip();
