// ZvGrip: setting a grip up, copying one, and the point where its handle is drawn.
#include "engine/database/db_grip.h"

#include "engine/geometry/ge_transform.h"

// Leaves hot, locked, tag and hostOwner as they are; only a new grip has them at their defaults.
void ZvGrip::Init(ZvDbEntity* ofEntity, int32_t gripIndex, const CGePoint& at, uint8_t kindOfGrip)
{
    entity = ofEntity;
    index = gripIndex;
    SetPoint(at, kindOfGrip);
    angle = 0.0;
    further = 0.0;
}

// The base moves too, so a centre of its own must be set after this call.
void ZvGrip::SetPoint(const CGePoint& at, uint8_t kindOfGrip)
{
    gripKind = kindOfGrip;
    position = at;
    startPosition = at;
    base = at;
}

void ZvGrip::InitFrom(const ZvGrip& from, int32_t gripIndex)
{
    entity = from.entity;
    // Index 0 counts as given: with a template index of 4, -1 yields 4 and 0 yields 0.
    index = gripIndex < 0 ? from.index : gripIndex;
    position = from.position;
    startPosition = from.startPosition;
    base = from.base;
    gripKind = from.gripKind;
    angle = from.angle;
    further = from.further;
    locked = from.locked;
    tag = from.tag;
    hostOwner = from.hostOwner;
    hot = false;
}

CGePoint ZvGrip::GetHandlePoint(double gripSize, double pixelSize) const
{
    double pixels = 0.0;
    // With gripSize 5 and pixelSize 0.1, kGripAngle gives (5 + 12) * 0.1 = 1.7 and kGripCenRot 32
    // * 0.1 = 3.2, whatever the grip size.
    switch (gripKind) {
    case kGripCenRot: pixels = kGripCenRotPixels; break;
    case kGripAngle: pixels = gripSize + kGripAnglePixels; break;
    case kGripAngle2: pixels = gripSize + kGripAngle2Pixels; break;
    case kGripFar: pixels = gripSize + kGripFarPixels; break;
    default: return position;
    }
    CGePoint at = position;
    geMovePolar(at, angle, pixels * pixelSize);
    return at;
}
