// The process-wide count of the bytes that scripts hold.
#include "platform/scripter/scheld.h"

namespace {

// Scripts run on the user-interface thread only.
int64_t gScHeld = 0;
TScHeldAlarm gAlarm;

}  // namespace

int64_t ScHeldBytes()
{
    return gScHeld;
}

void ScChargeHeld(int64_t bytes)
{
    gScHeld += bytes;
    if (bytes > 0 && gScHeld > gAlarm.limit && gAlarm.raise != nullptr)
        gAlarm.raise(gAlarm.context);
}

TScHeldAlarm ScSetHeldAlarm(const TScHeldAlarm& alarm)
{
    const TScHeldAlarm before = gAlarm;
    gAlarm = alarm;
    return before;
}
