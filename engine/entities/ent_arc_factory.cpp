// The arc's part of the entity factory: its class entry, entNewArc, entAddArc, entAddArc3P and
// entAddArcRecord, the arc piece of an explode and its property restorer.
#include "engine/entities/ent_arc.h"

#include "engine/database/db_block.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/entities/ent_register.h"

#include <memory>

namespace {

// Creates arcs for a block and supplies the callbacks through which the database handles the arc
// class. The creators that take geometry all end in entAddArc, which places the values through the
// arc's setters inside dbFactoryAdd; entNewArc adds an arc without geometry and leaves its report
// for later. ArcPiece wraps entAddArc with the block's report suppressed, because its caller
// reports. entRegisterArc ties these functions to kEntTypeArc.
std::unique_ptr<ZvDbEntity> MakeArc(ZvDbBlock& block)
{
    return ZvDbArc::New(&block);
}

ZvDbEntity* ArcPiece(ZvDbBlock& block, const CGePoint& centre, double radius, double startAngle, double sweep)
{
    // The explode reports the piece itself.
    block.skipNextReport = true;
    ZvDbArc* made = entAddArc(block, centre, radius, startAngle, sweep);
    // The flag is cleared after a failed add too, so it cannot swallow the report of some later
    // entity.
    block.skipNextReport = false;
    return made;
}

// The cast relies on the registration below, which ties this function to kEntTypeArc.
void TransformArc(ZvDbEntity& member, const CYqList& transforms)
{
    static_cast<ZvDbArc&>(member).TransformPoints(transforms);
}

} // namespace

ZvDbArc* entNewArc(ZvDbBlock& block)
{
    return dbFactoryAdd<ZvDbArc>(block, kEntTypeArc, [](ZvDbArc&) {}, {.report = DbAddReport::Later});
}

ZvDbArc* entAddArc(ZvDbBlock& block, const CGePoint& centre, double radius, double startAngle, double sweep)
{
    const auto place = [&](ZvDbArc& arc) {
        arc.SetCenter(centre);
        arc.SetRadius(radius);
        arc.SetStartAngle(startAngle);
        arc.SetArcAngle(sweep);
    };
    return dbFactoryAdd<ZvDbArc>(block, kEntTypeArc, place, {.update = true});
}

// If no arc passes through the three points, the result is null and the block is untouched.
ZvDbArc* entAddArc3P(ZvDbBlock& block, const CGePoint& first, const CGePoint& middle, const CGePoint& last)
{
    CGeArc shape;
    if (!shape.Set3P(first, middle, last))
        return nullptr;
    return entAddArc(block, shape.centre, shape.radius, shape.startAngle, shape.sweep);
}

// Just the centre, radius and two angles are handed on; a sector state in the shape is not.
ZvDbArc* entAddArcRecord(ZvDbBlock& block, const CGeArc& shape)
{
    return entAddArc(block, shape.centre, shape.radius, shape.startAngle, shape.sweep);
}

namespace {

ZvDbEntity* ArcSample(ZvDbBlock& block, std::u16string_view)
{
    // The sample runs from 0.25 to 2.25 radians.
    return entAddArc(block, {3, 4}, 2.5, 0.25, 2.0);
}

} // namespace

void entRegisterArc()
{
    dbSetEntityClass(kEntTypeArc, {.make = MakeArc,
                                   .caps = kDbClassNeedleData | kDbClassPlainDefaults | kDbClassOwnUpdate |
                                           kDbClassReadUpdates,
                                   .interShape = dbInterShapeOf<ZvDbArc>,
                                   .shapeTransform = TransformArc,
                                   .pieces = {.arc = ArcPiece},
                                   .makeSample = ArcSample});
}
