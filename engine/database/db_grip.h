// ZvGrip: one editing handle of the selection: the entity and its grip number, where the grip is
// and where its drag started, its kind and handle direction; where the handle is drawn.
#pragma once

#include "engine/base/yqobject.h"
#include "engine/geometry/ge_values.h"
#include "engine/runtime/api_handles.h"

#include <cstdint>

class ZvDbEntity;

// Grip kinds (CAD_GRIP_*).
inline constexpr uint8_t kGripPoint = 0;
inline constexpr uint8_t kGripCenRot = 1; // rotation centre
inline constexpr uint8_t kGripAngle = 2;
inline constexpr uint8_t kGripAngle2 = 3;
inline constexpr uint8_t kGripBezier = 4;
inline constexpr uint8_t kGripBezier0 = 5;
inline constexpr uint8_t kGripArcRad = 6;
// Kind 7 has no name of its own; its handle lies beyond the grip like those of the angle grips.
inline constexpr uint8_t kGripFar = 7;

// Distance of a handle from its grip, in pixels: fixed for the rotation centre, beyond the grip
// size for the others.
inline constexpr double kGripCenRotPixels = 32.0;
inline constexpr double kGripAnglePixels = 12.0;
inline constexpr double kGripAngle2Pixels = 25.0;
inline constexpr double kGripFarPixels = 10.0;

class ZvGrip : public CYqObject {
public:
    ZvGrip() = default;

    // Entity, index, kind and both positions; angle and further real cleared.
    void Init(ZvDbEntity* ofEntity, int32_t gripIndex, const CGePoint& at, uint8_t kindOfGrip);
    // The point as the grip's position and as where its drag starts, and the kind.
    void SetPoint(const CGePoint& at, uint8_t kindOfGrip);
    // A copy of the template with the hot flag cleared; a negative index keeps the template's.
    void InitFrom(const ZvGrip& from, int32_t gripIndex);
    // Where the grip is drawn and picked.
    CGePoint GetHandlePoint(double gripSize, double pixelSize) const;

    ZvGrip* NextGrip() const { return static_cast<ZvGrip*>(Next()); }

    // None for the grips of the whole selection.
    ZvDbEntity* entity = nullptr;
    int32_t index = 0;
    CGePoint position;
    CGePoint startPosition;
    // B: the point the grip turns or measures about. SetPoint puts it at the position; the angle
    // grips of arcs, ellipses and arc texts put it at their centre.
    CGePoint base;
    uint8_t gripKind = kGripPoint;
    double angle = 0.0;
    // The radius of an arc's radius grip.
    double further = 0.0;
    bool hot = false;
    // The entity was locked when the grip was built; such grips are not dragged.
    bool locked = false;
    int32_t tag = 0;
    // The host's own owner value of a grip the host added to a window (zvGripAdd).
    ApiHandle hostOwner = 0;
};
