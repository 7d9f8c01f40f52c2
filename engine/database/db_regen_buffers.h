// The drawing's two scratch regeneration buffers: its own, for extents and outlines computed by
// regenerating, and the one its hit tests regenerate into.
#pragma once

#include "engine/geometry/ge_regen.h"

#include <optional>

class ZvDbDrawing;

class ZvDbRegenBuffers {
public:
    ZvDbRegenBuffers() = default;
    ZvDbRegenBuffers(const ZvDbRegenBuffers&) = delete;
    ZvDbRegenBuffers& operator=(const ZvDbRegenBuffers&) = delete;

    // Each is allocated on first use and keeps what the last user left in it: every user
    // empties it (Reset) before regenerating into it.
    CRegenBuffer& Own();
    CRegenBuffer& HitTest();

private:
    CRegenBuffer own;
    CRegenBuffer hitTest;
};

// The buffer a hit test or an extents pass regenerates into, emptied: the drawing's hit-test
// buffer, allocated once and kept, or without a drawing the scratch one made in the caller's
// place. No test allocates and zeroes a buffer of its own while its entity is in a drawing.
CRegenBuffer& dbHitScratch(ZvDbDrawing* drawing, std::optional<CRegenBuffer>& scratch);
