// The needle-machine plan of a drawing: up to 10 bars of up to 100 needles at fixed offsets from
// one master needle, its regular definition, its part of the drawing file and the hooks through
// which the database and the window reach it.
#pragma once

#include "engine/database/db_needle_hooks.h"

#include <array>
#include <cstdint>
#include <string>

class CYqStream;
class ZvDbDrawing;

inline constexpr double kNdlMinDistStart = 1.0;
// Positions and distances of a plan lie within this many drawing units of the master: no machine
// spans more, and beyond it the offsets between needles would no longer be finite.
inline constexpr double kNdlDistanceMax = 1e9;
inline constexpr size_t kNdlTextCapacity = 256; // stored texts: fewer units than this
// File versions that added the plan's fields.
inline constexpr int32_t kNdlMirrorVersion = 138;
inline constexpr int32_t kNdlMarksVersion = 140;
inline constexpr int32_t kNdlMinDistVersion = 147;

struct ZvNeedle {
    double position = 0.0;
    uint32_t colour = 0;
    bool mirror = false;
    bool off = false;
    bool notActive = false;
};

struct ZvNeedleBar {
    double position = 0.0;
    std::array<ZvNeedle, kNeedlesPerBarMax> needles{};
    uint32_t count = 0;
};

// The pens of the plan are made by the painters from the colours; nothing of the display is kept.
class ZvNeedlePlan {
public:
    std::u16string fileName;
    std::u16string comment;
    bool twoNeedle = false;
    double minDist = kNdlMinDistStart;
    std::array<ZvNeedleBar, kNeedleBarsMax> bars{};
    uint32_t barCount = 0;
    uint32_t masterBar = 0;
    uint32_t masterNeedle = 0;
    // The needle of the selected entities under the cursor (the window's needle mode).
    bool currentSet = false;
    int32_t currentBar = -1;
    int32_t currentNeedle = -1;

    bool HasPlan() const { return barCount > 0; }
    // The needle (bar, needle) when both are in use, else null.
    const ZvNeedle* Needle(int32_t bar, int32_t needle) const;
    bool IsMaster(int32_t bar, int32_t needle) const;
    double MasterPosition() const;
};

// The drawing's plan, made on first use; null from the const form while the drawing has none made.
ZvNeedlePlan& ndlPlanOf(ZvDbDrawing& drawing);
const ZvNeedlePlan* ndlFindPlan(const ZvDbDrawing& drawing);

void ndlClear(ZvNeedlePlan& plan);
// Whether every position of the plan and its least distance are finite and within
// kNdlDistanceMax, so that the plan can be stored and read again.
bool ndlPlanIsSound(const ZvNeedlePlan& plan);
// A regular plan: bars at multiples of barDist, needles at multiples of needleDist. False (and the
// plan left empty) unless 1 <= bars <= 10 and 2 <= needles <= 100 and the positions are sound.
bool ndlDefinePlan(ZvNeedlePlan& plan, int32_t bars, int32_t needles, int32_t masterBar, int32_t masterNeedle,
                   double barDist, double needleDist);
bool ndlSetNeedleColor(ZvNeedlePlan& plan, int32_t bar, int32_t needle, uint32_t colour);
// Above 0 and at most kNdlDistanceMax; anything else is refused and the distance kept.
bool ndlSetMinDist(ZvNeedlePlan& plan, double value);
// One bar of two needles, master 0/0, the second needle mirrorable.
void ndlDeriveTwoNeedle(ZvNeedlePlan& plan);

// The plan's part of the drawing file, at the current version and at the stream's file version.
// A stored bar count above 10 or needle count above 100 fails the stream. True when the stream has
// no error.
bool ndlWritePlan(CYqStream& stream, const ZvNeedlePlan& plan);
bool ndlReadPlan(CYqStream& stream, ZvNeedlePlan& plan);

// Fills the database's needle hooks and its plan reader and writer; the engine's start runs it.
void ndlInstallHooks();
