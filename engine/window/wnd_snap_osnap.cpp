// The drawing window's object snap around the cursor and its polar tracking from the last point.
#include "engine/window/wnd_window.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_intersect.h"
#include "engine/geometry/ge_regen.h"

#include <array>
#include <cmath>

namespace {

// At most this many entities take part in one search.
constexpr size_t kOsnapEntitiesMax = 8;
// The hit tolerance of the collection, in pixels.
constexpr double kOsnapHitPixels = 2.0;

} // namespace

bool ZvWindow::FindOsnap(CGePoint& point, int32_t& kind, bool& inside, double aperture)
{
    ZvOsnap& osnap = *activeOsnap;
    const int32_t mode = osnap.oneShot != 0 ? osnap.oneShot : osnap.modes;
    const CGeRect box{point.x - aperture, point.y - aperture, point.x + aperture, point.y + aperture};
    kind = 0;
    inside = false;
    lastSnapKind = 0;
    if (!block)
        return false;
    std::array<ZvDbEntity*, kOsnapEntitiesMax> hits{};
    // Entities that hit by pixels (construction lines away from their base, adaptive curves) are
    // hit within twice the pixel size while they are collected.
    const auto count = static_cast<size_t>(block->GetEntitiesAt(box, hits, kOsnapHitPixels * pixelSize));

    // The first crossing pair in collection order wins over any point of a single entity.
    if (count >= 2 && (mode & kOsnapInter)) {
        for (size_t i = 0; i + 1 < count; ++i) {
            for (size_t j = i + 1; j < count; ++j) {
                CGePoint crossing;
                if (geEntIntersectNearest(hits[i], hits[j], box, crossing)) {
                    point = crossing;
                    kind = kOsnapInter;
                    inside = true;
                    lastSnap = crossing;
                    lastSnapKind = kind;
                    return true;
                }
            }
        }
    }

    bool found = false;
    double best = 0.0;
    CGePoint bestPoint;
    int32_t bestKind = 0;
    const ZvDbEntity* deferred = nullptr;
    int32_t deferredKind = 0;
    CGePoint deferredPoint;
    for (size_t i = 0; i < count; ++i) {
        ZvSnapQuery query;
        query.modes = mode;
        query.point = point;
        query.hasBase = osnap.referenceGiven;
        query.base = osnap.reference;
        query.aperture = aperture;
        // The snap points lie on the curves at the drawing's own resolutions, not the view's.
        query.step = kRegenStepNone;
        if (hits[i]->Osnap(query)) {
            // On equal distances the earlier entity stays.
            if (!found || query.resultDistance < best) {
                found = true;
                best = query.resultDistance;
                bestPoint = query.resultPoint;
                bestKind = query.resultMode;
            }
        } else if (query.pending) {
            deferred = query.pending;
            deferredKind = query.resultMode;
            deferredPoint = query.resultPoint;
        }
    }
    // The terrain model's points join the search once the special features provide one.
    if (!found) {
        if (deferred) {
            osnap.deferredEntity = deferred->Handle();
            osnap.deferredMode = deferredKind;
            osnap.deferredPoint = deferredPoint;
        }
        return false;
    }
    point = bestPoint;
    kind = bestKind;
    inside = best <= aperture;
    lastSnap = bestPoint;
    lastSnapKind = bestKind;
    return true;
}

bool ZvWindow::PolarTrack(CGePoint& point, bool& onObject, double tolerance)
{
    const bool rayAsked = onObject;
    onObject = false;
    ZvPtrack& track = *activePtrack;
    if (!track.on)
        return false;
    const CGePoint base = LastPoint().set ? LastPoint().point : CGePoint{};
    double offset = 0.0;
    if (track.relative && LastPoint().set && PrevLastPoint().set)
        offset = std::atan2(base.y - PrevLastPoint().point.y, base.x - PrevLastPoint().point.x);

    double distance = 0.0;
    double angle = 0.0;
    bool taken = false;
    for (int32_t k = 0; k < track.angleCount && !taken; ++k) {
        angle = track.angles[static_cast<size_t>(k)] + offset;
        const double c = std::cos(-angle);
        const double s = std::sin(-angle);
        const double dx = point.x - base.x;
        const double dy = point.y - base.y;
        const double x = dx * c - dy * s;
        const double y = dx * s + dy * c;
        if (x > 0.0 && std::fabs(y) < tolerance) {
            distance = x;
            taken = true;
        }
    }
    if (!taken)
        return false;
    const CGePoint along{std::cos(angle), std::sin(angle)};
    const auto onRay = [&](double d) { return CGePoint{base.x + d * along.x, base.y + d * along.y}; };

    if (rayAsked && block) {
        const CGePoint tracked = onRay(distance);
        const CGeRect box{tracked.x - tolerance, tracked.y - tolerance, tracked.x + tolerance, tracked.y + tolerance};
        const CGeLine segment{onRay(distance - 2.0 * tolerance), onRay(distance + 2.0 * tolerance)};
        CGePoint found;
        if (block->SnapNearestInBox(box, segment, found, kRegenStepNone)) {
            track.SetTrackLine(base, found);
            point = found;
            onObject = true;
            return true;
        }
    }
    if (track.distOn && track.distStep > 0.0)
        distance = track.distStep * std::floor(distance / track.distStep + 0.5);
    point = onRay(distance);
    track.SetTrackLine(base, point);
    return true;
}
