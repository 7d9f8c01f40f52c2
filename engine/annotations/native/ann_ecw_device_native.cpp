// Without a device context there is nothing to stretch a picture into.
#include "engine/annotations/ann_ecw_lib.h"

bool annEcwStretchToDevice(void*, const EcwPicture&)
{
    return false;
}
