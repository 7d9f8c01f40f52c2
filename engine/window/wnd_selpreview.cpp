// Previews of the commands' rubber bands: the selection painted moved, turned, scaled or mirrored
// and each entity put back from its snapshot, with nothing reported; a hidden preview entity
// painted as if shown.
#include "engine/window/wnd_window.h"

#include "engine/base/yqkeep.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_selection.h"

#include <cstdint>
#include <vector>

namespace {

// The largest snapshot a preview takes; an entity with a larger one is left out.
constexpr int32_t kSelPreviewSnapshotMax = 32500;

void SelPreviewApply(ZvDbEntity& entity, const WndSelXform& xform)
{
    switch (xform.kind) {
    case kWndSelMove:
        entity.Move(xform.a);
        break;
    case kWndSelRotate:
        entity.Rotate(xform.a, xform.value);
        break;
    case kWndSelScale:
        entity.Scale(xform.a, xform.value, xform.value);
        break;
    case kWndSelMirror:
        entity.Mirror(xform.a, xform.b);
        break;
    default:
        break;
    }
}

// Puts the entity back from its snapshot however the paint ends.
class SelPreviewRestore {
public:
    SelPreviewRestore(ZvDbEntity& previewed, const std::vector<uint8_t>& taken) : entity(previewed), snapshot(taken) {}
    ~SelPreviewRestore()
    {
        entity.RestoreSnapshot(snapshot);
        entity.Update();
    }
    SelPreviewRestore(const SelPreviewRestore&) = delete;
    SelPreviewRestore& operator=(const SelPreviewRestore&) = delete;

private:
    ZvDbEntity& entity;
    const std::vector<uint8_t>& snapshot;
};

} // namespace

void ZvWindow::DrawSelTransformed(WndCanvas& canvas, const WndSelXform& xform)
{
    ResetPenCache();
    PaintSelTransformed(canvas, xform);
}

void ZvWindow::PaintSelTransformed(WndCanvas& canvas, const WndSelXform& xform)
{
    if (!block || block->Drawing().readOnly)
        return;
    const YqKeep quiet(block->quiet, true);
    std::vector<uint8_t> snapshot;
    for (ZvEntPtr* node = block->Selection().FirstNode(); node; node = node->NextNode()) {
        ZvDbEntity* entity = node->entity;
        if (!entity || (entity->Layer() && entity->Layer()->IsLocked()))
            continue;
        const int32_t size = entity->GetSnapshotSize();
        if (size <= 0 || size > kSelPreviewSnapshotMax)
            continue;
        snapshot.assign(static_cast<size_t>(size), 0);
        if (!entity->SaveSnapshot(snapshot))
            continue;
        const SelPreviewRestore restore(*entity, snapshot);
        SelPreviewApply(*entity, xform);
        entity->Update();
        PaintEntity(canvas, *entity, 1, nullptr);
    }
}

void ZvWindow::DrawTempEntity(ZvDbEntity& entity, WndCanvas& canvas)
{
    ResetPenCache();
    const YqKeep shown(entity.flags, entity.flags & ~kEntFlagHidden);
    PaintEntity(canvas, entity, 0, nullptr);
}
