// The hatch's part of the entity factory: its class record, the block's empty and patterned
// hatches, and the hooks through which blocks and the post-load step reach hatches.
#include "engine/annotations/ann_hatch.h"

#include "engine/database/db_block.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/geometry/ge_angle.h"

#include <cmath>
#include <memory>

namespace {

std::unique_ptr<ZvDbEntity> MakeHatch(ZvDbBlock& block)
{
    return ZvDbHatch::New(&block);
}

void InitHatch(ZvDbEntity& entity, bool)
{
    entity.StoreColor(kDbColorByLayer);
    entity.StoreLineweight(-1);
}

// A boundary entity changed: the hatch follows it, and lets go of a deleted one.
bool FollowBoundary(ZvDbEntity& entity, const ZvDbEntity& changed)
{
    auto& hatch = static_cast<ZvDbHatch&>(entity);
    if (!hatch.IsAssociative() || !hatch.HasBoundaryEntity(changed))
        return false;
    if (changed.IsDeleted())
        hatch.ClearAssociative();
    hatch.Update();
    return true;
}

bool ResolveBoundary(ZvDbEntity& entity)
{
    return static_cast<ZvDbHatch&>(entity).ResolveBoundaryIds();
}

bool ClaimsBoundary(const ZvDbEntity& entity, const ZvDbEntity& boundary)
{
    return static_cast<const ZvDbHatch&>(entity).HasBoundaryEntity(boundary);
}

// The types that can bound a hatch among the selection.
bool CanBound(const ZvDbEntity& e)
{
    switch (e.TypeCode()) {
    case kEntTypePolyline:
    case kEntTypeCircle:
    case kEntTypeArc:
    case kEntTypeEllipse:
    case kEntTypeRect:
        return true;
    default:
        return false;
    }
}

} // namespace

ZvDbHatch* annNewHatch(ZvDbBlock& block)
{
    return dbFactoryAdd<ZvDbHatch>(block, kEntTypeHatch, [](ZvDbHatch&) {}, {.report = DbAddReport::Later});
}

ZvDbHatch* annAddHatch(ZvDbBlock& block, std::u16string_view patternFile, std::u16string_view patternName,
                       double scale, double angle)
{
    const auto set = [&](ZvDbHatch& hatch) {
        if (!patternFile.empty())
            hatch.SetPattern(patternFile, patternName, true);
        else
            hatch.SetPatternText(patternName);
        if (scale > 0.0 && std::isfinite(scale))
            hatch.StoreScale(scale);
        if (std::isfinite(angle))
            hatch.StoreAngle(geNormAngle(angle));
        bool bounded = false;
        for (const ZvEntPtr* n = block.Selection().FirstNode(); n && !bounded; n = n->NextNode())
            bounded = n->entity && CanBound(*n->entity);
        if (!bounded)
            return;
        for (const ZvEntPtr* n = block.Selection().FirstNode(); n; n = n->NextNode())
            if (n->entity && n->entity != &hatch)
                hatch.AddBoundaryEntity(*n->entity);
        hatch.Update();
    };
    return dbFactoryAdd<ZvDbHatch>(block, kEntTypeHatch, set);
}

namespace {

// A hatch of lines bounded by a circle, which stays as its associative boundary.
ZvDbEntity* HatchSample(ZvDbBlock& block, std::u16string_view folder)
{
    ZvDbEntity* circle = dbMakeSample(kEntTypeCircle, block, folder);
    if (!circle)
        return nullptr;
    return dbFactoryAdd<ZvDbHatch>(
        block, kEntTypeHatch,
        [&](ZvDbHatch& hatch) {
            hatch.SetPatternText(u"45, 0,0, 0,0.5");
            hatch.AddBoundaryEntity(*circle);
        },
        {.update = true});
}

} // namespace

void annRegisterHatch()
{
    dbSetEntityClass(kEntTypeHatch, {.make = MakeHatch,
                                     .init = InitHatch,
                                     .caps = kDbClassNoElevationRow,
                                     .followReference = FollowBoundary,
                                     .refersTo = ClaimsBoundary,
                                     .resolveReferences = ResolveBoundary,
                                     .makeSample = HatchSample});
}
