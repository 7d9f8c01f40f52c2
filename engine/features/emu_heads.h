// The machine emulator's heads: each travels its own path of raised and drawn moves, measured
// from its start, and the animation moves it along that path at the emulator's speed. Paths grow
// as far as the entities reach: the animation shows all that the machine runs.
#pragma once

#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <span>
#include <vector>

// One element of a head's path: the move to the point, drawn or raised, and the distance from the
// head's start to the point.
struct EmuElement {
    CGePoint point;
    bool lowered = false;
    double distance = 0.0;
    double width = 0.0;
};

struct EmuHead {
    CGePoint start;
    // Distance reached by the animation (while the path is built: its running length).
    double travelled = 0.0;
    CGePoint last;
    bool lowered = false;
    std::vector<EmuElement> path;
    double lineWidth = 0.0;
    // Pen head: the ends of the bar line drawn through the head.
    double viewLeft = 0.0;
    double viewRight = 0.0;
    // Needle head: its place in the plan.
    uint32_t bar = 0;
    uint32_t needle = 0;
    bool lastOfBar = false;
    double needlePosition = 0.0;
    double barPosition = 0.0;
    bool master = false;
    double masterPosition = 0.0;
    int32_t penWidth = 1;
};

// Back to an empty path starting (raised) at the point.
void emuHeadReset(EmuHead& head, const CGePoint& start);
// A move to the point, drawn while the head is lowered.
void emuHeadLineTo(EmuHead& head, double x, double y);
// A raised move to the point and a drawn element of length 0 there, unless the head is there.
void emuHeadDot(EmuHead& head, double x, double y);
// A raised move to from unless the head is there, then a drawn move to to.
void emuHeadSegment(const CGePoint& from, EmuHead& head, const CGePoint& to);
// The same two with width 0, for fill patterns.
void emuHeadDotThin(EmuHead& head, double x, double y);
void emuHeadSegmentThin(const CGePoint& from, EmuHead& head, const CGePoint& to);
// A raised move back to the start; the animation starts at 0.
void emuHeadClose(EmuHead& head);

// Two needles in step: element by element both take the larger distance, so the slower one sets
// the pace and both reach every corner together.
void emuLockStep(EmuHead& a, EmuHead& b);

// Where the head is at its travelled distance, and whether it is lowered there.
CGePoint emuHeadPosition(const EmuHead& head, bool& lowered);
// Moves every head on by speed x milliseconds / 1000.
void emuAdvance(std::span<EmuHead> heads, double speed, uint32_t milliseconds);
