// The road plan's part of the entity factory: its class entry, whose restorer puts a reported
// vertex list back for undo and redo, and the creation helpers annNewRPlan and annAddRPlan.
#include "engine/annotations/ann_rplan.h"

#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_undo_records.h"

#include <string>
#include <variant>

namespace {

std::unique_ptr<ZvDbEntity> RPlanMake(ZvDbBlock& block)
{
    return std::make_unique<ZvDbRPlan>(&block);
}

// An edit of the vertices comes back as its whole list; the marker values through the table.
void RPlanRestore(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo)
{
    ZvDbRPlan* plan = annAsRPlan(&entity);
    if (plan && record.propId == kRPlanPropNVers) {
        if (const auto* text = std::get_if<std::u16string>(redo ? &record.newValue : &record.oldValue))
            plan->RestoreVertexText(*text);
        return;
    }
    dbRestoreTableProp(entity, record, redo);
}

} // namespace

ZvDbRPlan* annNewRPlan(ZvDbBlock& block)
{
    return dbFactoryAdd<ZvDbRPlan>(block, kEntTypeRPlan, [](ZvDbRPlan&) {}, {.report = DbAddReport::Later});
}

ZvDbRPlan* annAddRPlan(ZvDbBlock& block)
{
    return dbFactoryAdd<ZvDbRPlan>(block, kEntTypeRPlan, [](ZvDbRPlan&) {}, {.update = true});
}

namespace {

// Three vertices with a curve at the corner.
ZvDbEntity* RPlanSample(ZvDbBlock& block, std::u16string_view)
{
    ZvDbRPlan* plan = annAddRPlan(block);
    if (!plan)
        return nullptr;
    plan->AddVertex({0, 0}, 0.0, 0.0, 0.0);
    ZvRPlanRec* corner = plan->AddVertex({100, 0}, 0.0, 0.0, 0.0);
    plan->AddVertex({200, 100}, 0.0, 0.0, 0.0);
    plan->Update();
    plan->SetCurve(corner, 50.0, 10.0, 20.0);
    plan->Update();
    return plan;
}

} // namespace

void annRegisterRPlan()
{
    dbSetEntityClass(kEntTypeRPlan, {.make = RPlanMake, .restore = RPlanRestore, .makeSample = RPlanSample});
}
