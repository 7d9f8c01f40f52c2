// DbEntityArena: the memory of the entities a block reads from a file, taken in large pieces
// instead of one heap block per entity, and given back whole when the last of them goes.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class DbEntityArena {
public:
    // Every entity is allocated here: from the open arena when a scope has one, else the heap.
    static void* Allocate(size_t size);
    // The size is the one the object was allocated with.
    static void Free(void* object, size_t size) noexcept;

private:
    friend class DbEntityArenaScope;
    DbEntityArena() = default;
    void* Take(size_t bytes);
    // Frees the arena when it is closed and holds no entity any more.
    void ReleaseIfDone();

    struct Piece {
        std::unique_ptr<std::byte[]> bytes;
        size_t size = 0;
    };
    std::vector<Piece> pieces;
    size_t used = 0;       // of the last piece
    size_t prefetched = 0; // of the last piece: its lines below this are fetched for writing
    size_t live = 0;     // entities not yet freed
    // Entities still expected (DbEntityArenaScope::Expect): a new piece takes no more than they
    // need at the size of the one asking for it.
    size_t expected = 0;
    bool closed = false;
};

// Opens an arena for the entities made during its lifetime (a block being read). The arena frees
// itself with the last of them, so it outlives the scope as long as one of them does, wherever
// it goes. Scopes nest.
class DbEntityArenaScope {
public:
    DbEntityArenaScope();
    ~DbEntityArenaScope();
    DbEntityArenaScope(const DbEntityArenaScope&) = delete;
    DbEntityArenaScope& operator=(const DbEntityArenaScope&) = delete;
    // At most this many entities are made in the arena from now on, so that its last piece is
    // not much larger than they need; a count too small costs only more pieces.
    void Expect(size_t entities);

private:
    DbEntityArena* arena;
    DbEntityArena* previous;
};
