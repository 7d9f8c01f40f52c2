// The block interface's shared parts: the block check, the run of an add export (the entity made
// with its report held back, the export's own settings stored silently, then one report), the
// filling rule of new closed figures, and the process-wide scratch polyline and shape mark.
#pragma once

#include "engine/api/api_frame.h"
#include "engine/base/yqkeep.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_factory.h"
#include "engine/runtime/api_handles.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

class ZvDbPolyline;

// The block of a handle; error code 1 when it is none, 0 when it is one.
ZvDbBlock* apiCheckBlock(ApiHandle hBlock);

// Error CAD_ERR_INTERNAL with the text that the engine's handle table is full.
void apiRefuseFullHandleTable();

inline ApiHandle apiEntityHandle(const ZvDbEntity* entity)
{
    return entity ? entity->Handle() : ApiHandle{0};
}

// An entity of the export's block or another one, quietly: a refused further argument leaves the
// error code as the block check set it.
inline ZvDbEntity* apiFindEntityArg(ApiHandle hEnt, int32_t entityType = kApiAnyKind)
{
    return apiFindEntity(hEnt, entityType);
}

// Runs make() (a factory operation, reporting or not) without letting it report, stores the
// export's settings with events and undo off, updates the entity when asked and reports it once.
// The host's own skip-next-report flag is kept for that report, however make() ends. An entity
// left with a number that is not finite is removed unreported (ZvDbEntity::IsFinite): null.
template <class T, class Make, class Set>
T* apiAddEntity(ZvDbBlock& block, Make&& make, Set&& set, bool update)
{
    T* entity = nullptr;
    {
        DbEventsOff events;
        {
            YqKeep<bool> hostSkip(block.skipNextReport, true);
            entity = make();
        }
        if (!entity)
            return nullptr;
        DbUndoOff undo(block.Drawing());
        set(*entity);
        if (update)
            entity->Update();
    }
    if (!entity->IsFinite()) {
        block.RemoveEntity(*entity);
        return nullptr;
    }
    // The host gets the entity by its handle: when the table has no slot left, nothing is added.
    if (entity->Handle() == 0) {
        block.RemoveEntity(*entity);
        apiRefuseFullHandleTable();
        return nullptr;
    }
    block.ReportNewEntity(*entity);
    return entity;
}

// An entity the factory makes complete, reported as it is.
template <class T, class Make> T* apiAddAsMade(ZvDbBlock& block, Make&& make)
{
    return apiAddEntity<T>(block, std::forward<Make>(make), [](T&) {}, false);
}

// The frame of the add exports, inside their guard: the block checked (code 1 when it is none,
// else 0), then the handle of the body's entity, or 0.
template <class Body> ApiHandle apiAddTo(ApiHandle hBlock, Body&& body)
{
    ZvDbBlock* block = apiCheckBlock(hBlock);
    return block ? apiEntityHandle(body(*block)) : ApiHandle{0};
}

// The same for an export with real arguments, which are all given here: one that is not finite
// (apiAllFinite) is refused after the block check, as any other refused argument (0, code 0), and
// nothing is made. The factory's own check then catches a number a computation made infinite.
template <class Body> ApiHandle apiAddTo(ApiHandle hBlock, std::initializer_list<double> reals, Body&& body)
{
    ZvDbBlock* block = apiCheckBlock(hBlock);
    return block && apiAllFinite(reals) ? apiEntityHandle(body(*block)) : ApiHandle{0};
}

// The frame of the exports that work on a whole block, inside their guard: the block checked
// (code 1 when it is none, else 0), the work done, 1.
template <class Body> int32_t apiBlockDo(ApiHandle hBlock, Body&& body)
{
    ZvDbBlock* block = apiCheckBlock(hBlock);
    if (!block)
        return 0;
    body(*block);
    return 1;
}

// The filling of a new closed figure: the drawing's current filling when it is a hatch, else the
// solid one; then the drawing's current fill colour. Stores silently.
void apiApplyFilling(ZvDbEntity& entity);

struct ApiBlockState {
    // The polyline that collects vertices given with polyline handle 0; it belongs to no block.
    std::unique_ptr<ZvDbPolyline> scratch;
    // Set by zvBlockBeginShape: the block and its last entity then (0 for an empty block).
    std::optional<ApiHandle> shapeBlock;
    ApiHandle shapeMark = 0;
};
ApiBlockState& apiBlockState();
// The scratch polyline, made when first asked.
ZvDbPolyline& apiScratchPolyline();
// Empties the scratch polyline.
void apiClearScratch();
