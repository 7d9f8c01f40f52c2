// The rectangle's part of the entity factory: its class entry with its angle, the block's
// NewRect and AddRect, and the restorer of its undone properties.
#include "engine/entities/ent_rect.h"

#include "engine/database/db_block.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_state.h"
#include "engine/database/db_undo_records.h"
#include "engine/entities/ent_register.h"

#include <variant>

namespace {

std::unique_ptr<ZvDbEntity> MakeRect(ZvDbBlock& block)
{
    return ZvDbRect::Create(&block);
}

bool RectAngleOf(const ZvDbEntity& entity, double& out)
{
    const auto* rect = dynamic_cast<const ZvDbRect*>(&entity);
    if (!rect)
        return false;
    out = rect->Angle();
    return true;
}

ZvDbRect* RectAdd(ZvDbBlock& block, const CGePoint& centre, double width, double height, double radius, double angle,
                  bool chamfer, DbAddReport report)
{
    const auto place = [&](ZvDbRect& rect) { rect.SetParams(centre, width, height, radius, angle, chamfer, false); };
    return dbFactoryAdd<ZvDbRect>(block, kEntTypeRect, place, {.update = true, .report = report});
}

// Each recorded value goes back through its setter; sides and radius as recorded.
void ApplyRectProp(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo)
{
    auto* rect = dynamic_cast<ZvDbRect*>(&entity);
    if (!rect)
        return;
    const UndoValue& value = redo ? record.newValue : record.oldValue;
    if (record.propId == kRectPropChamfer) {
        if (const bool* on = std::get_if<bool>(&value))
            rect->SetChamfer(*on);
        return;
    }
    if (record.propId == kRectPropResol) {
        if (const int32_t* res = std::get_if<int32_t>(&value))
            rect->SetResolution(*res);
        return;
    }
    const double* real = std::get_if<double>(&value);
    if (!real)
        return;
    switch (record.propId) {
    case kRectPropX:
        rect->SetCenterX(*real);
        break;
    case kRectPropY:
        rect->SetCenterY(*real);
        break;
    case kRectPropW:
    case kRectPropH:
    case kRectPropR:
        // Sides and radius limit each other; the group restores all three, in either order.
        rect->RestoreShape(record.propId, *real);
        break;
    case kRectPropAngle:
        rect->SetAngle(*real);
        break;
    default:
        return;
    }
    rect->Update();
}

} // namespace

ZvDbRect* entAddRectUnreported(ZvDbBlock& block, const CGePoint& centre, double width, double height, double radius,
                               double angle, bool chamfer)
{
    return RectAdd(block, centre, width, height, radius, angle, chamfer, DbAddReport::Later);
}

ZvDbRect* ZvDbBlock::NewRect()
{
    return dbFactoryAdd<ZvDbRect>(*this, kEntTypeRect, [](ZvDbRect&) {}, {.report = DbAddReport::Later});
}

ZvDbRect* ZvDbBlock::AddRect(const CGePoint& centre, double width, double height, double radius, double angle,
                             bool chamfer)
{
    return RectAdd(*this, centre, width, height, radius, angle, chamfer, DbAddReport::Now);
}

void entRegisterRect()
{
    dbSetEntityClass(kEntTypeRect, {.make = MakeRect, .angle = RectAngleOf});
    dbState().undoPropAppliers[kEntTypeRect] = ApplyRectProp;
}
