// The run every Add operation of the factory shares: make the entity with host events off, set
// its parameters with undo recording off as well, then report it once. The entity classes write
// their Add operations with it.
#pragma once

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_factory.h"

#include <cstdint>
#include <optional>
#include <utility>

// What stays on while the parameters are set.
enum class DbAddMute : uint8_t {
    EventsAndUndo = 0, // both off: the host hears only of the finished entity
    None = 1,          // both stay on
};

enum class DbAddReport : uint8_t {
    Now = 0,   // reported (or the block's skip flag consumed) before the operation returns
    Later = 1, // the caller completes the entity and reports it with ZvDbBlock::ReportNewEntity
};

struct DbAddRun {
    bool applyStyle = true;
    // The entity's Update runs after its parameters are set.
    bool update = false;
    DbAddMute mute = DbAddMute::EventsAndUndo;
    DbAddReport report = DbAddReport::Now;
};

// make() appends the entity to the block and returns it (or null); set(entity) gives it its
// parameters through the class's setters. An entity that then holds a number that is not finite
// is removed unreported, and the answer is null.
template <class T, class MakeFn, class SetFn>
T* dbFactoryAddWith(ZvDbBlock& block, MakeFn&& make, SetFn&& set, const DbAddRun& run = {})
{
    std::optional<DbEventsOff> events;
    if (run.mute == DbAddMute::EventsAndUndo)
        events.emplace();
    T* entity = std::forward<MakeFn>(make)();
    if (!entity)
        return nullptr;
    {
        std::optional<DbUndoOff> undo;
        if (run.mute == DbAddMute::EventsAndUndo)
            undo.emplace(block.Drawing());
        std::forward<SetFn>(set)(*entity);
        if (run.update)
            entity->Update();
    }
    // A number that is not finite would make the drawing unreadable once saved: nothing is kept.
    if (!entity->IsFinite()) {
        block.RemoveEntity(*entity);
        return nullptr;
    }
    events.reset();
    if (run.report == DbAddReport::Now)
        block.ReportNewEntity(*entity);
    return entity;
}

// The same with the class's New operation for the type code.
template <class T, class SetFn>
T* dbFactoryAdd(ZvDbBlock& block, uint16_t typeCode, SetFn&& set, const DbAddRun& run = {})
{
    const auto make = [&block, typeCode, &run]() -> T* {
        ZvDbEntity* made = block.NewEntity(typeCode, run.applyStyle);
        T* typed = dynamic_cast<T*>(made);
        // Another class registered under the code: the stranger does not stay in the block.
        if (made && !typed)
            block.RemoveLastEntity();
        return typed;
    };
    return dbFactoryAddWith<T>(block, make, std::forward<SetFn>(set), run);
}
