// The arc's part of the entity factory: its class entry, the block's NewArc, AddArc, AddArc3P and
// AddArcRecord, the arc piece of an explode and the restorer of undone arc properties.
#include "engine/entities/ent_arc.h"

#include "engine/database/db_block.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_state.h"
#include "engine/database/db_undo_records.h"
#include "engine/entities/ent_register.h"

#include <memory>
#include <variant>

namespace {

std::unique_ptr<ZvDbEntity> MakeArc(ZvDbBlock& block)
{
    return ZvDbArc::New(&block);
}

ZvDbEntity* ArcPiece(ZvDbBlock& block, const CGePoint& centre, double radius, double startAngle, double sweep)
{
    // The explode reports the piece itself.
    block.skipNextReport = true;
    ZvDbArc* made = block.AddArc(centre, radius, startAngle, sweep);
    block.skipNextReport = false;
    return made;
}

void ApplyArcProp(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo)
{
    auto* arc = dynamic_cast<ZvDbArc*>(&entity);
    if (!arc)
        return;
    const UndoValue& value = redo ? record.newValue : record.oldValue;
    if (record.propId == kArcPropSector) {
        if (const bool* on = std::get_if<bool>(&value))
            arc->SetSector(*on);
        return;
    }
    if (record.propId == kArcPropResol) {
        if (const int32_t* n = std::get_if<int32_t>(&value))
            arc->SetResolution(*n);
        return;
    }
    const double* real = std::get_if<double>(&value);
    if (!real)
        return;
    switch (record.propId) {
    case kArcPropX:
        arc->SetCenterX(*real);
        break;
    case kArcPropY:
        arc->SetCenterY(*real);
        break;
    case kArcPropR:
        arc->SetRadius(*real);
        break;
    case kArcPropAng0:
        arc->SetStartAngle(*real);
        break;
    case kArcPropAngArc:
        arc->SetArcAngle(*real);
        break;
    default:
        return;
    }
    arc->Update();
}

} // namespace

ZvDbArc* ZvDbBlock::NewArc()
{
    return dbFactoryAdd<ZvDbArc>(*this, kEntTypeArc, [](ZvDbArc&) {}, {.report = DbAddReport::Later});
}

ZvDbArc* ZvDbBlock::AddArc(const CGePoint& centre, double radius, double startAngle, double sweep)
{
    const auto place = [&](ZvDbArc& arc) {
        arc.SetCenter(centre);
        arc.SetRadius(radius);
        arc.SetStartAngle(startAngle);
        arc.SetArcAngle(sweep);
    };
    return dbFactoryAdd<ZvDbArc>(*this, kEntTypeArc, place, {.update = true});
}

ZvDbArc* ZvDbBlock::AddArc3P(const CGePoint& first, const CGePoint& middle, const CGePoint& last)
{
    CGeArc shape;
    if (!shape.Set3P(first, middle, last))
        return nullptr;
    return AddArc(shape.centre, shape.radius, shape.startAngle, shape.sweep);
}

ZvDbArc* ZvDbBlock::AddArcRecord(const CGeArc& shape)
{
    return AddArc(shape.centre, shape.radius, shape.startAngle, shape.sweep);
}

void entRegisterArc()
{
    dbSetEntityClass(kEntTypeArc, {.make = MakeArc});
    dbState().undoPropAppliers[kEntTypeArc] = ApplyArcProp;
    DbExplodePieces pieces = dbState().explodePieces;
    pieces.arc = ArcPiece;
    dbSetExplodePieces(pieces);
}
