// COPY: transformed copies of the selection, one per click, by move, rotation, scale or mirror;
// the originals stay. The mode survives to the next run.
#pragma once

#include "engine/commands/cmd_transform.h"

class CCmd_COPY final : public CCmdTransform {
public:
    using CCmdTransform::CCmdTransform;
    CMD_OWN_SLOTS;

    // 1 move, 2 rotate, 3 scale, 4 mirror (the parameter of Start and the menu's order).
    int32_t mode = 1;
    // The base point, the centre of rotation or the first mirror point.
    CGePoint base;
    // The first rotation point or the scale reference point.
    CGePoint second;
    double referenceDistance = 0.0;

private:
    void CopyMoved(const CGePoint& point);
    void CopyRotated(double angle);
    bool CopyScaled(double factor);
};

void cmdRegisterCopy();
