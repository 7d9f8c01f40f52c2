// The needle plan: its place in the drawing, clearing, the regular definition, colours, the
// minimal distance and the two-needle machine.
#include "engine/features/ndl_plan.h"

#include <cmath>

#include "engine/database/db_drawing.h"

#include <memory>

// Keeps the needle plan of a drawing consistent: it makes the plan on demand, fills it with a
// regular grid of bars and needles, and checks values before they are stored. Bars and needles
// live in fixed arrays, of which only the first barCount and count entries are in use. Changes go
// through functions that refuse bad values, and the soundness check guards a whole plan after it
// is built.
const ZvNeedle* ZvNeedlePlan::Needle(int32_t bar, int32_t needle) const
{
    if (bar < 0 || static_cast<uint32_t>(bar) >= barCount || needle < 0)
        return nullptr;
    const ZvNeedleBar& b = bars[static_cast<size_t>(bar)];
    return static_cast<uint32_t>(needle) < b.count ? &b.needles[static_cast<size_t>(needle)] : nullptr;
}

// Compares indices only and does not ask whether the needle is in use. Negative values are refused
// first because the cast would make them huge.
bool ZvNeedlePlan::IsMaster(int32_t bar, int32_t needle) const
{
    return bar >= 0 && needle >= 0 && static_cast<uint32_t>(bar) == masterBar &&
           static_cast<uint32_t>(needle) == masterNeedle;
}

// The master's position within its bar, without the bar's own; 0 when the plan has no such needle.
double ZvNeedlePlan::MasterPosition() const
{
    const ZvNeedle* master = Needle(static_cast<int32_t>(masterBar), static_cast<int32_t>(masterNeedle));
    return master ? master->position : 0.0;
}

ZvNeedlePlan& ndlPlanOf(ZvDbDrawing& drawing)
{
    if (!drawing.needlePlan)
        drawing.needlePlan = std::make_shared<ZvNeedlePlan>();
    return *drawing.needlePlan;
}

const ZvNeedlePlan* ndlFindPlan(const ZvDbDrawing& drawing)
{
    return drawing.needlePlan.get();
}

void ndlClear(ZvNeedlePlan& plan)
{
    // Assigning a fresh plan also resets the texts, the minimal distance and the current needle.
    plan = ZvNeedlePlan{};
}

bool ndlDefinePlan(ZvNeedlePlan& plan, int32_t bars, int32_t needles, int32_t masterBar, int32_t masterNeedle,
                   double barDist, double needleDist)
{
    // Cleared before the arguments are checked, so a refused call leaves an empty plan, not the
    // old one.
    ndlClear(plan);
    if (bars < 1 || bars > kNeedleBarsMax || needles < 2 || needles > kNeedlesPerBarMax)
        return false;
    // A master index out of range falls back to 0 and does not fail the call.
    plan.masterBar = masterBar > 0 && masterBar < bars ? static_cast<uint32_t>(masterBar) : 0;
    plan.masterNeedle = masterNeedle > 0 && masterNeedle < needles ? static_cast<uint32_t>(masterNeedle) : 0;
    for (int32_t i = 0; i < bars; ++i) {
        ZvNeedleBar& bar = plan.bars[static_cast<size_t>(i)];
        bar.position = i * barDist;
        bar.count = static_cast<uint32_t>(needles);
        for (int32_t j = 0; j < needles; ++j)
            bar.needles[static_cast<size_t>(j)].position = j * needleDist;
    }
    // Set before the check, because ndlPlanIsSound looks only at the bars counted here.
    plan.barCount = static_cast<uint32_t>(bars);
    if (ndlPlanIsSound(plan))
        return true;
    ndlClear(plan);
    return false;
}

bool ndlPlanIsSound(const ZvNeedlePlan& plan)
{
    const auto within = [](double value) { return std::isfinite(value) && std::fabs(value) <= kNdlDistanceMax; };
    // The counts are tested before the loops use them as array bounds.
    if (!within(plan.minDist) || !(plan.minDist > 0.0) || plan.barCount > kNeedleBarsMax)
        return false;
    for (uint32_t b = 0; b < plan.barCount; ++b) {
        const ZvNeedleBar& bar = plan.bars[b];
        if (!within(bar.position) || bar.count > kNeedlesPerBarMax)
            return false;
        for (uint32_t n = 0; n < bar.count; ++n)
            if (!within(bar.needles[n].position))
                return false;
    }
    return true;
}

bool ndlSetNeedleColor(ZvNeedlePlan& plan, int32_t bar, int32_t needle, uint32_t colour)
{
    if (!plan.Needle(bar, needle))
        return false;
    plan.bars[static_cast<size_t>(bar)].needles[static_cast<size_t>(needle)].colour = colour & 0x00FFFFFFu;
    return true;
}

bool ndlSetMinDist(ZvNeedlePlan& plan, double value)
{
    // Written as negated comparisons so that NaN, for which every comparison is false, is refused
    // too.
    if (!(value > 0.0) || !(value <= kNdlDistanceMax))
        return false;
    plan.minDist = value;
    return true;
}

void ndlDeriveTwoNeedle(ZvNeedlePlan& plan)
{
    // Computed from the plan's present state, so it must run again after a change to the bars, the
    // master or the mirror mark.
    plan.twoNeedle = plan.barCount == 1 && plan.masterBar == 0 && plan.masterNeedle == 0 && plan.bars[0].count == 2 &&
                     plan.bars[0].needles[1].mirror;
}
