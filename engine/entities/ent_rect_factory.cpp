// The rectangle's part of the entity factory: its class entry with its angle, the block's
// entNewRect and entAddRect, and the restorer of its undone properties.
#include "engine/entities/ent_rect.h"

#include "engine/database/db_block.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/entities/ent_register.h"


namespace {

// The caller owns the result. The rectangle only names the block as its owner; nothing here puts
// it into the block's list.
std::unique_ptr<ZvDbEntity> MakeRect(ZvDbBlock& block)
{
    return ZvDbRect::Create(&block);
}

bool RectAngleOf(const ZvDbEntity& entity, double& out)
{
    // For another class the answer is false and out keeps the value it had.
    const auto* rect = dynamic_cast<const ZvDbRect*>(&entity);
    if (!rect)
        return false;
    out = rect->Angle();
    return true;
}

ZvDbRect* RectAdd(ZvDbBlock& block, const CGePoint& centre, double width, double height, double radius, double angle,
                  bool chamfer, DbAddReport report)
{
    // The lambda holds references to the arguments of this call, so it must run before RectAdd
    // returns and must not be stored.
    const auto place = [&](ZvDbRect& rect) { rect.SetParams(centre, width, height, radius, angle, chamfer, false); };
    return dbFactoryAdd<ZvDbRect>(block, kEntTypeRect, place, {.update = true, .report = report});
}

void TransformRect(ZvDbEntity& member, const CYqList& transforms)
{
    static_cast<ZvDbRect&>(member).TransformPoints(transforms);
}

} // namespace

ZvDbRect* entAddRectUnreported(ZvDbBlock& block, const CGePoint& centre, double width, double height, double radius,
                               double angle, bool chamfer)
{
    return RectAdd(block, centre, width, height, radius, angle, chamfer, DbAddReport::Later);
}

ZvDbRect* entNewRect(ZvDbBlock& block)
{
    // The placing step is empty and no update is asked for, so the caller sets the geometry itself
    // and reports the rectangle afterwards.
    return dbFactoryAdd<ZvDbRect>(block, kEntTypeRect, [](ZvDbRect&) {}, {.report = DbAddReport::Later});
}

ZvDbRect* entAddRect(ZvDbBlock& block, const CGePoint& centre, double width, double height, double radius,
                     double angle, bool chamfer)
{
    return RectAdd(block, centre, width, height, radius, angle, chamfer, DbAddReport::Now);
}

namespace {

ZvDbEntity* RectSample(ZvDbBlock& block, std::u16string_view)
{
    // The radius 1 stays below half the shorter side, 2.5, so the sample shows rounded corners.
    // Before the turn it spans x from -1 to 7 and y from 1.5 to 6.5.
    return entAddRect(block, {3, 4}, 8.0, 5.0, 1.0, 0.2, false);
}

} // namespace

void entRegisterRect()
{
    // The type code under which this entry is stored is what makes the unchecked cast in
    // TransformRect valid. Giving shapeTransform also admits rectangles as members of a ZvDbShape.
    dbSetEntityClass(kEntTypeRect, {.make = MakeRect,
                                    .caps = kDbClassNeedleData,
                                    .interShape = dbInterShapeOf<ZvDbRect>,
                                    .angle = RectAngleOf,
                                    .shapeTransform = TransformRect,
                                    .makeSample = RectSample});
}
