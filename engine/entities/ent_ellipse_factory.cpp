// The ellipse's part of the entity factory: its class entry with its angle, the block's
// NewEllipse and AddEllipse, and the restorer of its undone properties.
#include "engine/entities/ent_ellipse.h"

#include "engine/database/db_block.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_state.h"
#include "engine/database/db_undo_records.h"
#include "engine/entities/ent_register.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace {

std::unique_ptr<ZvDbEntity> MakeEllipse(ZvDbBlock& block)
{
    return ZvDbEllipse::New(&block);
}

bool EllipseAngle(const ZvDbEntity& entity, double& out)
{
    const auto* ellipse = dynamic_cast<const ZvDbEllipse*>(&entity);
    if (!ellipse)
        return false;
    out = ellipse->rotation;
    return true;
}

// Each recorded value goes back through its setter.
void ApplyEllipseProp(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo)
{
    auto* ellipse = dynamic_cast<ZvDbEllipse*>(&entity);
    if (!ellipse)
        return;
    const UndoValue& value = redo ? record.newValue : record.oldValue;
    if (record.propId == kEllPropSector) {
        if (const bool* on = std::get_if<bool>(&value))
            ellipse->SetSector(*on);
        return;
    }
    if (record.propId == kEllPropResol) {
        if (const int32_t* n = std::get_if<int32_t>(&value))
            ellipse->SetResolution(*n);
        return;
    }
    const double* real = std::get_if<double>(&value);
    if (!real)
        return;
    switch (record.propId) {
    case kEllPropX:
        ellipse->SetCenterX(*real);
        break;
    case kEllPropY:
        ellipse->SetCenterY(*real);
        break;
    case kEllPropR1:
        ellipse->SetRadius1(*real);
        break;
    case kEllPropR2:
        ellipse->SetRadius2(*real);
        break;
    case kEllPropAngle:
        ellipse->SetAngle(*real);
        break;
    case kEllPropAng0:
        ellipse->SetStartAngle(*real);
        break;
    case kEllPropAngArc:
        ellipse->SetArcAngle(*real);
        break;
    default:
        return;
    }
    ellipse->Update();
}

} // namespace

ZvDbEllipse* ZvDbBlock::NewEllipse()
{
    return dbFactoryAdd<ZvDbEllipse>(*this, kEntTypeEllipse, [](ZvDbEllipse&) {}, {.report = DbAddReport::Later});
}

ZvDbEllipse* ZvDbBlock::AddEllipse(const CGePoint& centre, double radius1, double radius2, double rotation,
                                   double startAngle, double sweep)
{
    const auto place = [&](ZvDbEllipse& ellipse) {
        ellipse.SetCenter(centre);
        // Radii the ellipse cannot take leave its default ones.
        if (radius1 > 0.0 && radius2 > 0.0 && std::isfinite(radius1) && std::isfinite(radius2)) {
            ellipse.radius1 = radius1;
            ellipse.radius2 = ellipse.radiusOrder ? std::min(radius1, radius2) : radius2;
            if (ellipse.radiusOrder)
                ellipse.radius1 = std::max(radius1, radius2);
        }
        ellipse.SetAngle(rotation);
        ellipse.SetStartAngle(startAngle);
        ellipse.SetArcAngle(sweep);
    };
    return dbFactoryAdd<ZvDbEllipse>(*this, kEntTypeEllipse, place, {.update = true});
}

void entRegisterEllipse()
{
    dbSetEntityClass(kEntTypeEllipse, {.make = MakeEllipse, .angle = EllipseAngle});
    dbState().undoPropAppliers[kEntTypeEllipse] = ApplyEllipseProp;
}
