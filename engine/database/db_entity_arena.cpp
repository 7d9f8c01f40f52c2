// DbEntityArena: the pieces of every arena are listed by address, so that a freed entity finds
// its arena (or the heap) without a header of its own; an arena's pieces go back to the heap with
// its last entity.
#include "engine/database/db_entity_arena.h"

#include "engine/base/yqprefault.h"
#include "engine/database/db_state.h"

#include <algorithm>
#include <cstddef>
#include <map>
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

// A block of few entities takes a small piece; the pieces of a larger one grow to the most, a
// few large pages.
inline constexpr size_t kArenaFirstPiece = size_t{1} << 14;
inline constexpr size_t kArenaLargestPiece = kYqLargePage * 4;
// Entities hold doubles and pointers: they are placed at pointer alignment, not the heap's
// larger one.
inline constexpr size_t kArenaAlign = alignof(void*);
// How far ahead of the cursor the arena's lines are fetched for writing, and the line's size.
inline constexpr size_t kArenaPrefetchAhead = 1024;
inline constexpr size_t kArenaLine = 64;

struct PieceSpan {
    const std::byte* end;
    DbEntityArena* arena;
};

// Every piece of every arena, by its first byte. Never destroyed: entities of drawings that
// live to the end of the process are freed after every other static has gone.
std::map<const std::byte*, PieceSpan>& PieceList()
{
    static auto& pieces = *new std::map<const std::byte*, PieceSpan>;
    return pieces;
}

// The arena whose piece holds the address, or null for an entity of the heap.
DbEntityArena* ArenaOf(const void* object)
{
    const std::map<const std::byte*, PieceSpan>& pieces = PieceList();
    const auto* at = static_cast<const std::byte*>(object);
    auto found = pieces.upper_bound(at);
    if (found == pieces.begin())
        return nullptr;
    --found;
    return at < found->second.end ? found->second.arena : nullptr;
}
} // namespace

void* DbEntityArena::Allocate(size_t size)
{
    DbEntityArena* arena = dbState().openArena;
    return arena ? arena->Take(size) : ::operator new(size);
}

void DbEntityArena::Free(void* object, size_t size) noexcept
{
    if (!object)
        return;
    DbEntityArena* arena = ArenaOf(object);
    if (!arena) {
        ::operator delete(object);
        return;
    }
    Poison(object, size);
    --arena->live;
    arena->ReleaseIfDone();
}

void* DbEntityArena::Take(size_t bytes)
{
    bytes = (bytes + kArenaAlign - 1) / kArenaAlign * kArenaAlign;
    if (pieces.empty() || pieces.back().size - used < bytes) {
        const size_t grown = pieces.empty() ? kArenaFirstPiece : std::min(pieces.back().size * 2, kArenaLargestPiece);
        const size_t needed = expected > 0 && expected < kArenaLargestPiece / bytes ? expected * bytes : grown;
        const size_t size = std::max(std::min(grown, needed), bytes);
        // Not zeroed: every entity is constructed in what it is given. Its pages are made present
        // at once, since the entities fill it from end to end; the whole large pages inside a
        // piece of several are given as such where the system offers them (yqPrefaultBlock):
        // far fewer faults and address-translation misses while the entities fill it.
        pieces.push_back({std::make_unique_for_overwrite<std::byte[]>(size), size});
        yqPrefaultBlock(pieces.back().bytes.get(), size);
        const std::byte* first = pieces.back().bytes.get();
        PieceList()[first] = {first + size, this};
        used = 0;
        prefetched = 0;
    }
    std::byte* const base = pieces.back().bytes.get();
    std::byte* taken = base + used;
    used += bytes;
    ++live;
    if (expected > 0)
        --expected;
    // The lines a few entities ahead are asked for now, for writing: the reader fills each
    // entity from the file while they arrive, instead of waiting for each line as it first
    // stores into it.
    const size_t ahead = std::min(used + kArenaPrefetchAhead, pieces.back().size);
    for (; prefetched < ahead; prefetched += kArenaLine)
        __builtin_prefetch(base + prefetched, 1, 3);
    return taken;
}

void DbEntityArena::ReleaseIfDone()
{
    if (!closed || live != 0)
        return;
    for (const Piece& piece : pieces) {
        Unpoison(piece.bytes.get(), piece.size);
        PieceList().erase(piece.bytes.get());
    }
    delete this;
}

DbEntityArenaScope::DbEntityArenaScope() : arena(new DbEntityArena), previous(dbState().openArena)
{
    dbState().openArena = arena;
}

void DbEntityArenaScope::Expect(size_t entities)
{
    arena->expected = entities;
}

DbEntityArenaScope::~DbEntityArenaScope()
{
    dbState().openArena = previous;
    arena->closed = true;
    arena->ReleaseIfDone();
}
