// The ellipse's part of the entity factory: its class entry with its angle, the block's
// entNewEllipse and entAddEllipse, and the restorer of its undone properties.
#include "engine/entities/ent_ellipse.h"

#include "engine/database/db_block.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/entities/ent_register.h"

#include <algorithm>
#include <cmath>

namespace {

// Gives the entity factory what it needs to build, query and transform ellipses.
// entRegisterEllipse hands over the callbacks, and its sample goes through entAddEllipse, so it
// takes the same path as an ordinary add. entNewEllipse keeps the default values and asks for a
// later report, while entAddEllipse fills the values in through a callback given to dbFactoryAdd
// and asks for an update.
std::unique_ptr<ZvDbEntity> MakeEllipse(ZvDbBlock& block)
{
    return ZvDbEllipse::New(&block);
}

bool EllipseAngle(const ZvDbEntity& entity, double& out)
{
    const auto* ellipse = dynamic_cast<const ZvDbEllipse*>(&entity);
    // The cast gives null for an entity of another class; out is then left untouched.
    if (!ellipse)
        return false;
    out = ellipse->rotation;
    return true;
}

// Each recorded value goes back through its setter.
void TransformEllipse(ZvDbEntity& member, const CYqList& transforms)
{
    // The cast is unchecked, so this must be reached only through the class entry of
    // kEntTypeEllipse.
    static_cast<ZvDbEllipse&>(member).TransformPoints(transforms);
}

} // namespace

ZvDbEllipse* entNewEllipse(ZvDbBlock& block)
{
    return dbFactoryAdd<ZvDbEllipse>(block, kEntTypeEllipse, [](ZvDbEllipse&) {}, {.report = DbAddReport::Later});
}

ZvDbEllipse* entAddEllipse(ZvDbBlock& block, const CGePoint& centre, double radius1, double radius2,
                           double rotation, double startAngle, double sweep)
{
    const auto place = [&](ZvDbEllipse& ellipse) {
        ellipse.SetCenter(centre);
        // Radii the ellipse cannot take leave its default ones.
        if (radius1 > 0.0 && radius2 > 0.0 && std::isfinite(radius1) && std::isfinite(radius2)) {
            ellipse.radius1 = radius1;
            // With radiusOrder set the larger radius ends up in radius1: 2 and 5 are stored as 5
            // and 2, but without it they stay 2 and 5.
            ellipse.radius2 = ellipse.radiusOrder ? std::min(radius1, radius2) : radius2;
            if (ellipse.radiusOrder)
                ellipse.radius1 = std::max(radius1, radius2);
        }
        ellipse.SetAngle(rotation);
        ellipse.SetStartAngle(startAngle);
        ellipse.SetArcAngle(sweep);
    };
    return dbFactoryAdd<ZvDbEllipse>(block, kEntTypeEllipse, place, {.update = true});
}

namespace {

ZvDbEntity* EllipseSample(ZvDbBlock& block, std::u16string_view)
{
    return entAddEllipse(block, {3, 4}, 5.0, 2.0, 0.3, 0.0, 5.0);
}

} // namespace

void entRegisterEllipse()
{
    dbSetEntityClass(kEntTypeEllipse, {.make = MakeEllipse,
                                       .caps = kDbClassNeedleData,
                                       .interShape = dbInterShapeOf<ZvDbEllipse>,
                                       .angle = EllipseAngle,
                                       .shapeTransform = TransformEllipse,
                                       .makeSample = EllipseSample});
}
