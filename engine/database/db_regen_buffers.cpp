// The drawing's scratch regeneration buffers, allocated when first asked for.
#include "engine/database/db_regen_buffers.h"

#include "engine/geometry/ge_state.h"

namespace {
CRegenBuffer& AllocatedBuffer(CRegenBuffer& buffer)
{
    if (!buffer.IsAllocated())
        buffer.Alloc();
    return buffer;
}
} // namespace

ZvDbRegenBuffers::~ZvDbRegenBuffers()
{
    CRegenBuffer*& target = geState().geRegenTarget;
    if (target == &own || target == &hitTest)
        target = nullptr;
}

CRegenBuffer& ZvDbRegenBuffers::Own()
{
    return AllocatedBuffer(own);
}

CRegenBuffer& ZvDbRegenBuffers::HitTest()
{
    return AllocatedBuffer(hitTest);
}
