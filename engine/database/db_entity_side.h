// DbEntitySide: the values of an entity that few entities hold other than their defaults (extended
// data, host and sort keys, elevation, linetype scale, lineweight, curve resolution, fill alpha,
// a filling other than the drawing's first, a class's optional fields), kept beside the entity
// instead of in it. DbEntitySideStore holds them for the entities of one block (or for those of no
// block), found by the entity's address, made on the first value that differs from its default.
#pragma once

#include "engine/runtime/api_handles.h"
#include "engine/database/db_entity_xdata.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

class ZvDbEntity;
class ZvDbFilling;

// The optional fields of one entity class; the class derives its own record from it.
struct DbEntityClassSide {
    DbEntityClassSide() = default;
    DbEntityClassSide(const DbEntityClassSide&) = default;
    DbEntityClassSide& operator=(const DbEntityClassSide&) = default;
    virtual ~DbEntityClassSide() = default;
};

struct DbEntitySide {
    std::unique_ptr<ZvXData> xdata;
    std::unique_ptr<DbEntityClassSide> classSide;
    // The filling, when ownFilling is set; otherwise the entity has its drawing's first filling.
    ZvDbFilling* filling = nullptr;
    double elevation = 0.0;
    uint64_t sortKey = 0;
    int32_t key = 0;
    float ltScale = 1.0f;
    int16_t lineweight = -1;
    int16_t curveResolution = -1;
    uint8_t fillAlpha = 255;
    bool ownFilling = false;

    // Every value is its default: the record may go.
    bool IsEmpty() const;
};

class DbEntitySideStore {
public:
    DbEntitySideStore() = default;
    DbEntitySideStore(const DbEntitySideStore&) = delete;
    DbEntitySideStore& operator=(const DbEntitySideStore&) = delete;
    ~DbEntitySideStore();

    const DbEntitySide* Find(const ZvDbEntity* entity) const
    {
        if (sides.empty())
            return nullptr;
        const auto found = sides.find(entity);
        return found == sides.end() ? nullptr : &found->second;
    }
    DbEntitySide* Find(const ZvDbEntity* entity)
    {
        return const_cast<DbEntitySide*>(static_cast<const DbEntitySideStore*>(this)->Find(entity));
    }
    // The entity's record, made now when it has none.
    DbEntitySide& Take(const ZvDbEntity* entity) { return sides[entity]; }
    // Drops the record when every value in it is its default.
    void EraseIfEmpty(const ZvDbEntity* entity);

    // The entity's handle in the engine's handle table, 0 while it has none.
    ApiHandle HandleOf(const ZvDbEntity* entity) const
    {
        if (handles.empty())
            return 0;
        const auto found = handles.find(entity);
        return found == handles.end() ? 0 : found->second;
    }
    // The handle, taken now when the entity has none yet.
    ApiHandle AcquireHandle(const ZvDbEntity* entity, uint16_t subKind);

    // Everything the entity kept here goes, its handle first.
    void Forget(const ZvDbEntity* entity);
    void ReleaseHandle(const ZvDbEntity* entity);

private:
    std::unordered_map<const ZvDbEntity*, DbEntitySide> sides;
    std::unordered_map<const ZvDbEntity*, ApiHandle> handles;
};
