// The circle's part of the entity factory: its class entry, the block's NewCircle, the circle
// piece of an explode and the restorer of undone circle properties.
#include "engine/entities/ent_circle.h"

#include "engine/database/db_block.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_state.h"
#include "engine/database/db_undo_records.h"
#include "engine/entities/ent_register.h"

#include <memory>
#include <variant>

namespace {

std::unique_ptr<ZvDbEntity> MakeCircle(ZvDbBlock& block)
{
    return ZvDbCircle::New(&block);
}

// A new circle given its centre and radius through its setters; the explode reports it.
ZvDbEntity* CirclePiece(ZvDbBlock& block, const CGePoint& centre, double radius)
{
    ZvDbCircle* made = block.NewCircle();
    if (!made)
        return nullptr;
    made->SetCenter(centre);
    made->SetRadius(radius);
    made->Update();
    return made;
}

void ApplyCircleProp(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo)
{
    auto* circle = dynamic_cast<ZvDbCircle*>(&entity);
    if (!circle)
        return;
    const UndoValue& value = redo ? record.newValue : record.oldValue;
    if (record.propId == kCirclePropResol) {
        if (const int32_t* n = std::get_if<int32_t>(&value))
            circle->SetResolution(*n);
        return;
    }
    const double* real = std::get_if<double>(&value);
    if (!real)
        return;
    switch (record.propId) {
    case kCirclePropX:
        circle->SetCenterX(*real);
        break;
    case kCirclePropY:
        circle->SetCenterY(*real);
        break;
    case kCirclePropR:
        circle->SetRadius(*real);
        break;
    default:
        return;
    }
    circle->Update();
}

} // namespace

ZvDbCircle* ZvDbBlock::NewCircle()
{
    return dbFactoryAdd<ZvDbCircle>(*this, kEntTypeCircle, [](ZvDbCircle&) {}, {.report = DbAddReport::Later});
}

void entRegisterCircle()
{
    dbSetEntityClass(kEntTypeCircle, {.make = MakeCircle});
    dbState().undoPropAppliers[kEntTypeCircle] = ApplyCircleProp;
    DbExplodePieces pieces = dbState().explodePieces;
    pieces.circle = CirclePiece;
    dbSetExplodePieces(pieces);
}
