// The polar-tracking record: its switches and step, the extra angles, the sorted list of tracking
// angles and the tracking lines.
#include "engine/database/db_aids.h"

#include "engine/geometry/ge_tolerances.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {
inline constexpr double kFullTurn = 2.0 * kGePi;

// Ascending, with anything that is no number last, so that the order is sound whatever the values.
void SortAngles(std::span<double> angles)
{
    std::sort(angles.begin(), angles.end(), [](double a, double b) {
        if (std::isnan(a))
            return false;
        return std::isnan(b) || a < b;
    });
}

// The count of a list held within its capacity, whatever was stored in it.
int32_t Held(int32_t count, int32_t capacity)
{
    return std::clamp(count, 0, capacity);
}
} // namespace

bool dbPtrackSameSettings(const ZvPtrack& a, const ZvPtrack& b)
{
    const int32_t count = Held(a.extraCount, kPtrackExtraMax);
    if (count != Held(b.extraCount, kPtrackExtraMax))
        return false;
    const auto extraA = std::span(a.extra).first(static_cast<size_t>(count));
    const auto extraB = std::span(b.extra).first(static_cast<size_t>(count));
    return a.on == b.on && a.step == b.step && a.extraOn == b.extraOn && a.relative == b.relative &&
           a.distOn == b.distOn && a.distStep == b.distStep && std::equal(extraA.begin(), extraA.end(), extraB.begin());
}

void ZvPtrack::Init()
{
    on = false;
    step = kPtrackStepDefault;
    extraOn = false;
    extraCount = 0;
    relative = false;
    distOn = false;
    distStep = 1.0;
    lineShown = false;
    lineStart = lineEnd = {};
    previousHeld = false;
    previousStart = previousEnd = {};
    BuildAngleList();
}

void ZvPtrack::SetOn(bool onNow)
{
    const bool changed = on != onNow;
    on = onNow;
    if (changed)
        dbAidChanged(owner);
    if (!onNow) {
        previousHeld = false;
        previousStart = previousEnd = {};
    }
    if (changed)
        FireChanged();
}

bool ZvPtrack::SetStep(double angle)
{
    if (!(angle > kPtrackStepLow && angle < kPtrackStepHigh))
        return false;
    if (step != angle)
        dbAidChanged(owner);
    step = angle;
    return true;
}

void ZvPtrack::SetDistStep(double distance)
{
    if (!(distance >= 0.0))
        return;
    if (distStep != distance || (distance == 0.0 && distOn))
        dbAidChanged(owner);
    distStep = distance;
    if (distance == 0.0)
        distOn = false;
}

bool ZvPtrack::AddAngle(double angle, int32_t* reason)
{
    const int32_t count = Held(extraCount, kPtrackExtraMax);
    if (count >= kPtrackExtraMax) {
        if (reason)
            *reason = kPtrackAnglesFull;
        return false;
    }
    const auto held = std::span(extra).first(static_cast<size_t>(count));
    if (std::find(held.begin(), held.end(), angle) != held.end()) {
        if (reason)
            *reason = kPtrackAngleExists;
        return false;
    }
    extra[static_cast<size_t>(count)] = angle;
    extraCount = count + 1;
    SortAngles(std::span(extra).first(static_cast<size_t>(extraCount)));
    dbAidChanged(owner);
    BuildAngleList();
    return true;
}

bool ZvPtrack::RemoveAngle(int32_t index)
{
    const int32_t count = Held(extraCount, kPtrackExtraMax);
    if (index < 0 || index >= count)
        return false;
    std::copy(extra.begin() + index + 1, extra.begin() + count, extra.begin() + index);
    extraCount = count - 1;
    dbAidChanged(owner);
    return true;
}

void ZvPtrack::BuildAngleList()
{
    // Each multiple is the step times its number, not a running sum, and one that falls short of
    // the full turn only by rounding is the full turn: a step that divides the turn gives 0 once.
    // The count bound also ends the walk for a step that was stored around the setter's check.
    int32_t count = 0;
    for (double a = 0.0; a < kFullTurn - kPtrackTurnTol && count < kPtrackAnglesMax; a = step * count)
        angles[static_cast<size_t>(count++)] = a;
    const auto multiples = std::span(angles).first(static_cast<size_t>(count));
    if (extraOn) {
        for (const double a : std::span(extra).first(static_cast<size_t>(Held(extraCount, kPtrackExtraMax)))) {
            if (count >= kPtrackAnglesMax)
                break;
            if (std::find(multiples.begin(), multiples.end(), a) == multiples.end())
                angles[static_cast<size_t>(count++)] = a;
        }
    }
    angleCount = count;
    SortAngles(std::span(angles).first(static_cast<size_t>(count)));
}

void ZvPtrack::SetTrackLine(const CGePoint& start, const CGePoint& end)
{
    lineStart = start;
    lineEnd = end;
    lineShown = true;
}

void ZvPtrack::SetTrackLine()
{
    previousStart = lineStart;
    previousEnd = lineEnd;
    previousHeld = true;
    lineStart = lineEnd = {};
    lineShown = false;
}

bool ZvPtrack::GetTrackLine(CGePoint& start, CGePoint& end) const
{
    start = lineStart;
    end = lineEnd;
    return lineShown;
}
