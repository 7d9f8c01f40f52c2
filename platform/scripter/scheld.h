// What scripts hold: one process-wide count of the bytes in script storage (every text a script
// value holds, through TScText; the items of lists, string lists and arrays; the objects of the
// object table) and of what a host charges for a run (the entities and objects it makes). A
// running engine sets an alarm at its memory bound; a charge that passes it makes the engine check
// at its next step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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

// The allocator of script storage: what it hands out is charged while it lives.
template <class T>
struct TScHeldAllocator {
    using value_type = T;
    TScHeldAllocator() = default;
    template <class U>
    TScHeldAllocator(const TScHeldAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t n)
    {
        T* p = std::allocator<T>{}.allocate(n);
        ScChargeHeld(static_cast<int64_t>(n * sizeof(T)));
        return p;
    }
    void deallocate(T* p, size_t n) noexcept
    {
        std::allocator<T>{}.deallocate(p, n);
        ScChargeHeld(-static_cast<int64_t>(n * sizeof(T)));
    }
    template <class U>
    bool operator==(const TScHeldAllocator<U>&) const noexcept
    {
        return true;
    }
};

// The text of a script value: made, copied and grown only in charged storage.
using TScText = std::basic_string<char16_t, std::char_traits<char16_t>, TScHeldAllocator<char16_t>>;
