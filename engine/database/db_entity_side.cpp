// DbEntitySideStore: the records beside the entities of a block and their handles.
#include "engine/database/db_entity_side.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_state.h"

#include <algorithm>
#include <climits>
#include <cmath>

// Each field of the record has to be compared here. One left out would be lost as soon as
// EraseIfEmpty ran while the others held their defaults. The filling counts through ownFilling,
// because a chosen null filling is content too.
bool DbEntitySide::IsEmpty() const
{
    static const DbEntitySide defaults;
    return !xdata && !classSide && !ownFilling && elevation == defaults.elevation && sortKey == defaults.sortKey &&
           key == defaults.key && ltScale == defaults.ltScale && lineweight == defaults.lineweight &&
           curveResolution == defaults.curveResolution && fillAlpha == defaults.fillAlpha;
}

DbEntitySideStore::~DbEntitySideStore()
{
    // The handle table outlives this store, so entries left in it would still refer to entities
    // whose store is gone.
    for (const auto& [entity, handle] : handles)
        apiHandles().Unregister(handle);
}

// May destroy the record, so pointers from FindSide must not be used after this call.
void DbEntitySideStore::EraseIfEmpty(const ZvDbEntity* entity)
{
    const auto found = sides.find(entity);
    if (found != sides.end() && found->second.IsEmpty())
        sides.erase(found);
}

// Repeated calls give the same handle; subKind matters only at the first registration. A result of
// 0 means that none could be had.
ApiHandle DbEntitySideStore::AcquireHandle(const ZvDbEntity* entity, uint16_t subKind)
{
    const auto known = handles.find(entity);
    if (known != handles.end())
        return known->second;
    // Nothing is stored for an entity the full table refuses: the map holds live handles only.
    const ApiHandle handle = apiHandles().Register(entity, ZvDbEntity::kHandleKind, subKind);
    if (handle != 0)
        handles.emplace(entity, handle);
    return handle;
}

void DbEntitySideStore::ReleaseHandle(const ZvDbEntity* entity)
{
    if (handles.empty())
        return;
    const auto found = handles.find(entity);
    if (found == handles.end())
        return;
    // The handle is read through the iterator, so the entry can be erased only afterwards.
    apiHandles().Unregister(found->second);
    handles.erase(found);
}

// Both maps are keyed by address. An entity that goes away must be forgotten, or a new one at the
// same address would inherit its handle and values.
void DbEntitySideStore::Forget(const ZvDbEntity* entity)
{
    ReleaseHandle(entity);
    if (!sides.empty())
        sides.erase(entity);
}

// The side values of an entity.

namespace {
const DbEntitySide kSideDefaults;
} // namespace

// Entities without a block share one store. Changing block therefore changes the store in which
// Handle looks.
DbEntitySideStore& ZvDbEntity::SideStore() const
{
    return block ? block->SideStore() : dbState().looseSides;
}

// Keeps records only for values that differ from the defaults. A default value never creates a
// record, and writing one back removes the record if nothing else is left in it.
template <class T>
void ZvDbEntity::PutSide(T DbEntitySide::*field, T value)
{
    if (DbEntitySide* side = FindSide()) {
        side->*field = value;
        if (value == kSideDefaults.*field)
            SideStore().EraseIfEmpty(this);
    } else if (value != kSideDefaults.*field) {
        TakeSide().*field = value;
    }
}

// Registers the entity on first request, so even this const method can change the store. HasHandle
// asks without registering.
ApiHandle ZvDbEntity::Handle() const
{
    DbEntitySideStore& store = SideStore();
    const ApiHandle handle = store.HandleOf(this);
    return handle != 0 ? handle : store.AcquireHandle(this, kind);
}

bool ZvDbEntity::HasHandle() const
{
    return SideStore().HandleOf(this) != 0;
}

const ZvXData* ZvDbEntity::XData() const
{
    const DbEntitySide* side = FindSide();
    return side ? side->xdata.get() : nullptr;
}

ZvXData* ZvDbEntity::XData()
{
    DbEntitySide* side = FindSide();
    return side ? side->xdata.get() : nullptr;
}

// Takes ownership of the data. Null removes what is there and never creates a record.
void ZvDbEntity::StoreXData(std::unique_ptr<ZvXData> data)
{
    if (data) {
        TakeSide().xdata = std::move(data);
    } else if (DbEntitySide* side = FindSide()) {
        side->xdata.reset();
        SideStore().EraseIfEmpty(this);
    }
}

int32_t ZvDbEntity::Key() const
{
    const DbEntitySide* side = FindSide();
    // This 0 must match the default key of DbEntitySide, since PutSide does not keep a key equal
    // to that default.
    return side ? side->key : 0;
}

double ZvDbEntity::LtScale() const
{
    const DbEntitySide* side = FindSide();
    return side ? side->ltScale : kSideDefaults.ltScale;
}

int32_t ZvDbEntity::Lineweight() const
{
    const DbEntitySide* side = FindSide();
    return side ? side->lineweight : kSideDefaults.lineweight;
}

double ZvDbEntity::Elevation() const
{
    const DbEntitySide* side = FindSide();
    return side ? side->elevation : 0.0;
}

// Looked up on each call, so entities without their own filling follow whatever record is first in
// the table.
ZvDbFilling* ZvDbEntity::DefaultFilling() const
{
    return block ? static_cast<ZvDbFilling*>(block->Drawing().Fillings().FirstRecord()) : nullptr;
}

ZvDbFilling* ZvDbEntity::Filling() const
{
    const DbEntitySide* side = FindSide();
    // The flag tells a chosen null filling from no choice at all; the pointer alone could not.
    return side && side->ownFilling ? side->filling : DefaultFilling();
}

// Choosing the default clears the entity's own filling instead of recording it.
void ZvDbEntity::StoreFilling(ZvDbFilling* record)
{
    if (record != DefaultFilling()) {
        DbEntitySide& side = TakeSide();
        side.filling = record;
        side.ownFilling = true;
    } else if (DbEntitySide* side = FindSide()) {
        side->filling = nullptr;
        side->ownFilling = false;
        SideStore().EraseIfEmpty(this);
    }
}

int32_t ZvDbEntity::FillAlpha() const
{
    const DbEntitySide* side = FindSide();
    return side ? side->fillAlpha : kSideDefaults.fillAlpha;
}

double ZvDbEntity::ExtentsDiagonal() const
{
    // A width of 3 and a height of 4 give 5; the sign of either difference does not matter.
    return std::hypot(extents.right - extents.left, extents.top - extents.bottom);
}

int32_t ZvDbEntity::CurveResolution() const
{
    const DbEntitySide* side = FindSide();
    return side ? side->curveResolution : kSideDefaults.curveResolution;
}

uint64_t ZvDbEntity::SortKey() const
{
    const DbEntitySide* side = FindSide();
    return side ? side->sortKey : 0;
}

void ZvDbEntity::StoreFillAlpha(uint8_t value)
{
    PutSide(&DbEntitySide::fillAlpha, value);
}

void ZvDbEntity::StoreLtScale(double x)
{
    PutSide(&DbEntitySide::ltScale, static_cast<float>(x));
}

// Narrows without a check, so callers must pass a value that fits 16 bits, as SetLineweight does
// after its range test.
void ZvDbEntity::StoreLineweight(int32_t value)
{
    PutSide(&DbEntitySide::lineweight, static_cast<int16_t>(value));
}

void ZvDbEntity::StoreKey(int32_t value)
{
    PutSide(&DbEntitySide::key, value);
}

void ZvDbEntity::StoreSortKey(uint64_t value)
{
    PutSide(&DbEntitySide::sortKey, value);
}

void ZvDbEntity::StoreElevation(double z)
{
    PutSide(&DbEntitySide::elevation, z);
}

// Values too large are clamped, not wrapped: 40000 is stored as 32767.
void ZvDbEntity::StoreCurveResolution(int32_t value)
{
    // The file holds 16 bits; every value a class offers fits.
    PutSide(&DbEntitySide::curveResolution, static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)));
}

const DbEntityClassSide* ZvDbEntity::ClassSide() const
{
    const DbEntitySide* side = FindSide();
    return side ? side->classSide.get() : nullptr;
}

DbEntityClassSide* ZvDbEntity::ClassSide()
{
    DbEntitySide* side = FindSide();
    return side ? side->classSide.get() : nullptr;
}

// Replaces and destroys the former class record, so pointers from ClassSide become invalid.
void ZvDbEntity::SetClassSide(std::unique_ptr<DbEntityClassSide> classSide)
{
    if (classSide) {
        TakeSide().classSide = std::move(classSide);
    } else if (DbEntitySide* side = FindSide()) {
        side->classSide.reset();
        SideStore().EraseIfEmpty(this);
    }
}
