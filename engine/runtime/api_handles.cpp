// Issuing and freeing the slots of the handle table.
#include "engine/runtime/api_handles.h"

#include <algorithm>

ApiHandleTable::ApiHandleTable(uint32_t newMaxObjects, uint32_t newReuseDelay)
    : maxObjects(std::min(newMaxObjects, kApiHandleMaxObjects)), reuseDelay(newReuseDelay)
{
    slots.emplace_back(); // slot 0: never issued, so no handle is 0
}

ApiHandle ApiHandleTable::Register(const void* object, ApiHandleKind kind, uint16_t subKind)
{
    if (!object || kind == ApiHandleKind::None)
        return 0;
    const bool canGrow = slots.size() - 1 < maxObjects;
    uint32_t index = 0;
    if (!freeSlots.empty() && (freeSlots.size() >= reuseDelay || !canGrow)) {
        index = freeSlots.front();
        freeSlots.pop_front();
    } else if (canGrow) {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    } else {
        return 0;
    }
    Slot& slot = slots[index];
    // The table hands out the object as the caller registered it; a handle lets the host change it.
    slot.object = const_cast<void*>(object);
    slot.kind = static_cast<uint16_t>(kind);
    slot.subKind = subKind;
    ++live;
    return slot.generation << kApiHandleIndexBits | index;
}

uint32_t ApiHandleTable::SetMaxObjects(uint32_t newMaxObjects)
{
    const uint32_t before = maxObjects;
    maxObjects = std::min(newMaxObjects, kApiHandleMaxObjects);
    return before;
}

bool ApiHandleTable::Unregister(ApiHandle handle)
{
    if (!LiveSlot(handle))
        return false;
    const uint32_t index = handle & kApiHandleIndexMask;
    Slot& slot = slots[index];
    slot.object = nullptr;
    slot.kind = 0;
    slot.subKind = 0;
    --live;
    // Generation 0 is never issued, so that no handle is a small number; a slot whose generations
    // are spent is not issued again.
    if (slot.generation == kApiHandleLastGeneration) {
        ++retired;
        return true;
    }
    ++slot.generation;
    freeSlots.push_back(index);
    return true;
}

ApiHandleTable& apiHandles()
{
    static ApiHandleTable* const table = new ApiHandleTable;
    return *table;
}
