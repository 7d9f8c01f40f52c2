// The process-wide object table of the script engine.
#include "platform/scripter/scobjects.h"

#include "platform/scripter/scheld.h"

#include <limits>

// Keeps script-visible objects in one map from handle to entry and gives them storage from the
// scripts' allocator. Add and AddExternal draw a number from NewHandle, Find looks it up and
// Remove drops the entry. An entry whose owned pointer is empty belongs to the program, so
// removing it destroys nothing.
void* TScObject::operator new(size_t size)
{
    return TScHeldAllocator<std::byte>{}.allocate(size);
}

void TScObject::operator delete(void* object, size_t size) noexcept
{
    TScHeldAllocator<std::byte>{}.deallocate(static_cast<std::byte*>(object), size);
}

int32_t TScObjectTable::NewHandle()
{
    for (;;) {
        const int32_t h = next;
        // Wraps from 2147483647 to 1, so 0 stays free to mean no object; after a wrap the lookup
        // skips numbers still in use.
        next = next == std::numeric_limits<int32_t>::max() ? 1 : next + 1;
        if (entries.find(h) == entries.end())
            return h;
    }
}

int32_t TScObjectTable::Add(std::unique_ptr<TScObject> object)
{
    const int32_t h = NewHandle();
    TEntry& e = entries[h];
    e.object = object.get();
    e.owned = std::move(object);
    return h;
}

int32_t TScObjectTable::AddExternal(TScObject* object)
{
    const int32_t h = NewHandle();
    entries[h].object = object;
    return h;
}

TScObject* TScObjectTable::Find(int32_t handle) const
{
    const auto it = entries.find(handle);
    return it == entries.end() ? nullptr : it->second.object;
}

bool TScObjectTable::Remove(int32_t handle)
{
    const auto it = entries.find(handle);
    if (it == entries.end())
        return false;
    // Move the object out first: its destructor may use the table.
    std::unique_ptr<TScObject> dying = std::move(it->second.owned);
    entries.erase(it);
    return true;
}
