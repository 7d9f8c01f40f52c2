// The camera frame's part of the entity factory: its class entry and the creation helpers
// annNewCamera and annAddCamview.
#include "engine/annotations/ann_camera.h"

#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"

#include <cmath>

namespace {

// Registered as the class's make hook below; the result belongs to the caller and keeps the
// constructor's 100 by 70 frame.
std::unique_ptr<ZvDbEntity> CameraMake(ZvDbBlock& block)
{
    return std::make_unique<ZvDbCamera>(&block);
}

} // namespace

ZvDbCamera* annNewCamera(ZvDbBlock& block)
{
    return dbFactoryAdd<ZvDbCamera>(block, kEntTypeCamera, [](ZvDbCamera&) {}, {.report = DbAddReport::Later});
}

ZvDbCamera* annAddCamview(ZvDbBlock& block, double left, double bottom, double width, double height)
{
    // The negated comparisons also refuse a NaN size, and the sum turns non-finite when one of the
    // four values is.
    if (!(width > 0.0) || !(height > 0.0) || !std::isfinite(left + bottom + width + height))
        return nullptr;
    // SetRect takes edges, so the sizes are added to the corner: the sample's 5, 6, 100, 70
    // becomes 5, 6, 105, 76.
    const auto place = [&](ZvDbCamera& camera) { camera.SetRect(left, bottom, left + width, bottom + height); };
    return dbFactoryAdd<ZvDbCamera>(block, kEntTypeCamera, place, {.update = true});
}

namespace {

ZvDbEntity* CameraSample(ZvDbBlock& block, std::u16string_view)
{
    return annAddCamview(block, 5.0, 6.0, 100.0, 70.0);
}

} // namespace

void annRegisterCamera()
{
    dbSetEntityClass(kEntTypeCamera, {.make = CameraMake, .makeSample = CameraSample});
}
