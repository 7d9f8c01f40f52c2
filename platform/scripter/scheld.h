// What scripts hold: one process-wide count of the bytes in script objects (lists, string lists,
// arrays) and of what a host charges for a run (the entities it adds). A running engine sets an
// alarm at its memory bound; a charge that passes it makes the engine check at its next step.
#pragma once

#include <cstdint>

// The bytes held now; a host's charges are never given back.
int64_t ScHeldBytes();
// Adds (or, negative, gives back) bytes; never throws.
void ScChargeHeld(int64_t bytes);

// Raised, on the charging thread, by every charge that leaves the held bytes above `limit`.
struct TScHeldAlarm {
    int64_t limit = INT64_MAX;
    void (*raise)(void* context) = nullptr;
    void* context = nullptr;
};
// Sets the alarm in force and returns the one before.
TScHeldAlarm ScSetHeldAlarm(const TScHeldAlarm& alarm);

// The share of one object: charged while it lives, given back with it; a copy charges again.
class TScHeld {
public:
    TScHeld() = default;
    TScHeld(const TScHeld& o) { Set(o.bytes); }
    TScHeld& operator=(const TScHeld& o)
    {
        Set(o.bytes);
        return *this;
    }
    ~TScHeld() { Set(0); }
    void Set(int64_t newBytes)
    {
        ScChargeHeld(newBytes - bytes);
        bytes = newBytes;
    }
    void Add(int64_t more) { Set(bytes + more); }
    int64_t Bytes() const { return bytes; }

private:
    int64_t bytes = 0;
};
