// DbEntityArena: each entity carries a small header naming its arena (or none), so that freeing
// it needs no search; an arena's pieces go back to the heap with its last entity.
#include "engine/database/db_entity_arena.h"

#include "engine/database/db_state.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {
// Under the address sanitizer a freed entity's bytes are poisoned, so that a use after the free
// is caught as it is for entities of the heap.
void Poison(void* address, size_t size)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(address, size);
#else
    static_cast<void>(address);
    static_cast<void>(size);
#endif
}

void Unpoison(void* address, size_t size)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(address, size);
#else
    static_cast<void>(address);
    static_cast<void>(size);
#endif
}

// A block of few entities takes a small piece; the pieces of a larger one grow to the most.
inline constexpr size_t kArenaFirstPiece = size_t{1} << 14;
inline constexpr size_t kArenaLargestPiece = size_t{1} << 20;
// The header keeps the entity at the heap's own alignment.
inline constexpr size_t kHeader = alignof(std::max_align_t);
static_assert(kHeader >= sizeof(DbEntityArena*));

DbEntityArena* HeaderOf(const void* object)
{
    DbEntityArena* arena = nullptr;
    std::memcpy(&arena, static_cast<const std::byte*>(object) - kHeader, sizeof arena);
    return arena;
}

void SetHeader(void* object, DbEntityArena* arena)
{
    std::memcpy(static_cast<std::byte*>(object) - kHeader, &arena, sizeof arena);
}
} // namespace

void* DbEntityArena::Allocate(size_t size)
{
    DbEntityArena* arena = dbState().openArena;
    std::byte* base = arena ? static_cast<std::byte*>(arena->Take(kHeader + size))
                            : static_cast<std::byte*>(::operator new(kHeader + size));
    void* object = base + kHeader;
    SetHeader(object, arena);
    return object;
}

void DbEntityArena::Free(void* object, size_t size) noexcept
{
    if (!object)
        return;
    DbEntityArena* arena = HeaderOf(object);
    if (!arena) {
        ::operator delete(static_cast<std::byte*>(object) - kHeader);
        return;
    }
    Poison(static_cast<std::byte*>(object) - kHeader, kHeader + size);
    --arena->live;
    arena->ReleaseIfDone();
}

void* DbEntityArena::Take(size_t bytes)
{
    bytes = (bytes + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
    if (pieces.empty() || pieces.back().size - used < bytes) {
        const size_t grown = pieces.empty() ? kArenaFirstPiece : std::min(pieces.back().size * 2, kArenaLargestPiece);
        const size_t size = std::max(grown, bytes);
        // Not zeroed: every entity is constructed in what it is given.
        pieces.push_back({std::make_unique_for_overwrite<std::byte[]>(size), size});
        used = 0;
    }
    std::byte* taken = pieces.back().bytes.get() + used;
    used += bytes;
    ++live;
    return taken;
}

void DbEntityArena::ReleaseIfDone()
{
    if (!closed || live != 0)
        return;
    for (const Piece& piece : pieces)
        Unpoison(piece.bytes.get(), piece.size);
    delete this;
}

DbEntityArenaScope::DbEntityArenaScope() : arena(new DbEntityArena), previous(dbState().openArena)
{
    dbState().openArena = arena;
}

DbEntityArenaScope::~DbEntityArenaScope()
{
    dbState().openArena = previous;
    arena->closed = true;
    arena->ReleaseIfDone();
}
