// The grips a host adds to a drawing window: drawn like the selection's, made hot by the grip
// test and dragged with the host told through its grip events.
#include "engine/window/wnd_window.h"

#include "engine/database/db_grip.h"

#include <cmath>
#include <memory>

namespace {

// The host's grip kinds end with the radius grip.
constexpr int32_t kHostGripKindLast = kGripArcRad;

// Kinds 2 and 6 keep their base and point from it; the others take the angle given.
void HostGripPlace(ZvGrip& grip, const CGePoint& point, double angle, const CGePoint& base)
{
    grip.position = point;
    grip.startPosition = point;
    if (grip.gripKind == kGripAngle || grip.gripKind == kGripArcRad) {
        grip.base = base;
        grip.angle = std::atan2(point.y - base.y, point.x - base.x);
        grip.further = std::hypot(point.x - base.x, point.y - base.y);
    } else {
        if (grip.gripKind == kGripCenRot)
            grip.base = point;
        grip.angle = angle;
    }
}

} // namespace

bool ZvWindow::HostGripAdd(ApiHandle owner, int32_t index, int32_t kind, const CGePoint& point, double angle,
                           const CGePoint& base)
{
    if (kind < kGripPoint || kind > kHostGripKindLast)
        return false;
    auto grip = std::make_unique<ZvGrip>();
    grip->Init(nullptr, index, point, static_cast<uint8_t>(kind));
    grip->hostOwner = owner;
    HostGripPlace(*grip, point, angle, base);
    if (!grips.Append(std::move(grip)))
        return false;
    ++gripCount;
    return true;
}

void ZvWindow::HostGripClear()
{
    grips.Clear();
    gripCount = 0;
    hotGripPoint = {};
    ++hostGripEpoch;
}

bool ZvWindow::HostGripSet(ApiHandle owner, int32_t index, const CGePoint& point, double angle, const CGePoint& base)
{
    for (ZvGrip* g = static_cast<ZvGrip*>(grips.First()); g; g = g->NextGrip()) {
        if (g->hostOwner == owner && g->index == index) {
            HostGripPlace(*g, point, angle, base);
            return true;
        }
    }
    return false;
}
