// The drawing's scratch regeneration buffers, allocated when first asked for, and the one hit tests
// take.
#include "engine/database/db_regen_buffers.h"

#include "engine/database/db_drawing.h"

namespace {
CRegenBuffer& AllocatedBuffer(CRegenBuffer& buffer)
{
    if (!buffer.IsAllocated())
        buffer.Alloc();
    return buffer;
}
} // namespace

CRegenBuffer& ZvDbRegenBuffers::Own()
{
    return AllocatedBuffer(own);
}

CRegenBuffer& ZvDbRegenBuffers::HitTest()
{
    return AllocatedBuffer(hitTest);
}

CRegenBuffer& dbHitScratch(ZvDbDrawing* drawing, std::optional<CRegenBuffer>& scratch)
{
    CRegenBuffer& buffer = drawing ? drawing->HitRegenBuffer() : AllocatedBuffer(scratch.emplace());
    buffer.Reset();
    return buffer;
}
