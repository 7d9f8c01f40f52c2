// What the property code asks of a drawing's needle-machine plan and of the needle data of
// entities. The needle subsystem fills the hooks at start; without them no drawing has a plan.
#pragma once

#include <string>

class ZvDbDrawing;
class ZvDbEntity;

struct DbNeedleHooks {
    bool (*hasPlan)(const ZvDbDrawing& drawing) = nullptr;
    std::u16string (*planFile)(const ZvDbDrawing& drawing) = nullptr;
    bool (*entityHasData)(const ZvDbEntity& entity) = nullptr;
    // Switches the entity's needle data on or off; false when nothing changed.
    bool (*setEntityData)(ZvDbEntity& entity, bool on) = nullptr;
};

// Installs the hooks and returns the ones they replace.
DbNeedleHooks dbSetNeedleHooks(const DbNeedleHooks& hooks);
bool dbHasNeedlePlan(const ZvDbDrawing& drawing);
std::u16string dbNeedlePlanFile(const ZvDbDrawing& drawing);
bool dbEntityHasNeedleData(const ZvDbEntity& entity);
bool dbSetEntityNeedleData(ZvDbEntity& entity, bool on);
