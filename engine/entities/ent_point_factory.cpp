// The point's part of the entity factory: its class entry (a new point may take the current
// point style), the block's NewPoint, AddPoint and AddPoint2, and its property table's undo
// restorer.
#include "engine/entities/ent_point.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_pntstyle.h"
#include "engine/database/db_tables.h"
#include "engine/entities/ent_register.h"

#include <vector>

namespace {

std::unique_ptr<ZvDbEntity> MakePoint(ZvDbBlock& block)
{
    return ZvDbPoint::Create(&block);
}

void InitPoint(ZvDbEntity& entity, bool applyStyle)
{
    auto* point = dynamic_cast<ZvDbPoint*>(&entity);
    ZvDbDrawing* drw = entity.GetDrawing();
    if (!point || !drw || !applyStyle)
        return;
    if (auto* current = static_cast<ZvDbPntStyle*>(drw->PntStyles().CurrentRecord()))
        point->SetStyle(current);
}

} // namespace

ZvDbPoint* ZvDbBlock::NewPoint(bool applyStyle)
{
    return dbFactoryAdd<ZvDbPoint>(*this, kEntTypePoint, [](ZvDbPoint&) {},
                                   {.applyStyle = applyStyle, .report = DbAddReport::Later});
}

ZvDbPoint* ZvDbBlock::AddPoint(const CGePoint& position)
{
    const auto place = [&](ZvDbPoint& point) { point.SetPos(position); };
    return dbFactoryAdd<ZvDbPoint>(*this, kEntTypePoint, place, {.update = true, .report = DbAddReport::Now});
}

ZvDbPoint* ZvDbBlock::AddPoint2(const CGePoint& position, int32_t pointMode, double pointSize)
{
    const auto place = [&](ZvDbPoint& point) {
        point.SetPos(position);
        point.StoreMode(pointMode);
        point.StoreSize(pointSize);
    };
    return dbFactoryAdd<ZvDbPoint>(*this, kEntTypePoint, place,
                                   {.applyStyle = false, .update = true, .report = DbAddReport::Now});
}

void entRegisterPoint()
{
    dbSetEntityClass(kEntTypePoint, {.make = MakePoint,
                                     .init = InitPoint,
                                     .initMute = DbNewMute::Undo,
                                     .caps = kDbClassNoElevationRow});
}
