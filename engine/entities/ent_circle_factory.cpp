// The circle's part of the entity factory: its class entry, entNewCircle, the circle
// piece of an explode and its property restorer.
#include "engine/entities/ent_circle.h"

#include "engine/database/db_block.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/entities/ent_register.h"

#include <memory>

namespace {

std::unique_ptr<ZvDbEntity> MakeCircle(ZvDbBlock& block)
{
    return ZvDbCircle::New(&block);
}

// A new circle given its centre and radius through its setters; the explode reports it.
ZvDbEntity* CirclePiece(ZvDbBlock& block, const CGePoint& centre, double radius)
{
    ZvDbCircle* made = entNewCircle(block);
    if (!made)
        return nullptr;
    made->SetCenter(centre);
    made->SetRadius(radius);
    made->Update();
    return made;
}

void TransformCircle(ZvDbEntity& member, const CYqList& transforms)
{
    static_cast<ZvDbCircle&>(member).TransformPoints(transforms);
}

} // namespace

ZvDbCircle* entNewCircle(ZvDbBlock& block)
{
    return dbFactoryAdd<ZvDbCircle>(block, kEntTypeCircle, [](ZvDbCircle&) {}, {.report = DbAddReport::Later});
}

namespace {

ZvDbEntity* CircleSample(ZvDbBlock& block, std::u16string_view)
{
    return dbFactoryAdd<ZvDbCircle>(
        block, kEntTypeCircle,
        [](ZvDbCircle& circle) {
            circle.SetCenter({3, 4});
            circle.SetRadius(2.5);
        },
        {.update = true});
}

} // namespace

void entRegisterCircle()
{
    dbSetEntityClass(kEntTypeCircle, {.make = MakeCircle,
                                      .caps = kDbClassNeedleData,
                                      .interShape = dbInterShapeOf<ZvDbCircle>,
                                      .shapeTransform = TransformCircle,
                                      .pieces = {.circle = CirclePiece},
                                      .makeSample = CircleSample});
}
