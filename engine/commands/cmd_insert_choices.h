// What the insert command places next: the block, the insertion point, scales and rotation, which
// of them it asks for on screen, whether it explodes, and the reference it made last. The block and the reference are
// held by handle, so one that is freed in between is simply gone.
#pragma once

#include "engine/runtime/api_handles.h"

struct CmdInsertChoices {
    ApiHandle block = 0;
    double x = 0.0;
    double y = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double angle = 0.0;
    bool pointOnScreen = false;
    bool scaleOnScreen = false;
    bool angleOnScreen = false;
    // One scale for x and y (the Insert Block dialog's choice).
    bool uniformScale = true;
    // The placed reference is exploded into the block's entities.
    bool explode = false;
    ApiHandle lastReference = 0;
};

CmdInsertChoices& cmdInsertChoices();
