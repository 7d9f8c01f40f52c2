// The construction line's part of the entity factory: its class entry and entNewXline
// and entAddXline, and the restorer of its undone properties.
#include "engine/entities/ent_xline.h"

#include "engine/database/db_block.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/entities/ent_register.h"

namespace {

std::unique_ptr<ZvDbEntity> MakeXline(ZvDbBlock& block)
{
    return ZvDbXline::Create(&block);
}

} // namespace

ZvDbXline* entNewXline(ZvDbBlock& block)
{
    // The empty callback leaves the constructor's defaults in place, and the report is left for
    // later.
    return dbFactoryAdd<ZvDbXline>(block, kEntTypeXline, [](ZvDbXline&) {}, {.report = DbAddReport::Later});
}

ZvDbXline* entAddXline(ZvDbBlock& block, const CGePoint& point, bool isRay, double angle)
{
    // The values pass through the setters, so the angle is normalised: -pi/2 is stored as 3 pi/2.
    const auto place = [&](ZvDbXline& xline) {
        xline.SetBasePoint(point);
        xline.SetAngle(angle);
        xline.SetRay(isRay);
    };
    return dbFactoryAdd<ZvDbXline>(block, kEntTypeXline, place, {.update = true, .report = DbAddReport::Now});
}

namespace {

ZvDbEntity* XlineSample(ZvDbBlock& block, std::u16string_view)
{
    // The sample is a full line, not a ray, off the origin and at a slant; the text argument is
    // ignored.
    return entAddXline(block, {3, 4}, false, 0.5);
}

} // namespace

void entRegisterXline()
{
    // The class is marked unbounded because Update gives a construction line the extents of its
    // base point alone.
    dbSetEntityClass(kEntTypeXline, {.make = MakeXline,
                                     .caps = kDbClassUnbounded,
                                     .interShape = dbInterShapeOf<ZvDbXline>,
                                     .makeSample = XlineSample});
}
