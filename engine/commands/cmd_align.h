// ALIGN: one click (or typed point) aligns the selection against it by the current kind, then the
// selection is emptied and the command ends. The kind survives to the next run.
#pragma once

#include "engine/commands/cmd_transform.h"

class CCmd_ALIGN final : public CCmdTransform {
public:
    using CCmdTransform::CCmdTransform;
    CMD_PICK_SLOTS;
    void OnRButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;

    // 1 left, 2 right, 3 top, 4 bottom, 5 centre, 6 centre x, 7 centre y.
    int32_t kind = 1;
};

void cmdRegisterAlign();
