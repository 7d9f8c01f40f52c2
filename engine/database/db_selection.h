// ZvDbSelection: the selection set of a block: its selected entities in the order they were
// selected (ZvEntPtr nodes) and the grips built on them.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/base/yqobject.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <vector>

class ZvDbBlock;
class ZvDbEntity;
class ZvGrip;

// The grips of the whole selection: its centre, the rotation centre and the eight handle points
// of its extents.
inline constexpr int32_t kWholeSelGrips = 10;
// Grips asked of one entity at most: a class that answers every grip number must not keep the
// selection building grips for ever.
inline constexpr int32_t kGripsPerEntityMax = 100000;

// A selected entity: the node's identifier is the entity's. It does not own the entity.
class ZvEntPtr : public CYqObject {
public:
    explicit ZvEntPtr(ZvDbEntity& ent);

    ZvEntPtr* NextNode() const { return static_cast<ZvEntPtr*>(Next()); }

    ZvDbEntity* entity;
};

class ZvDbSelection {
public:
    explicit ZvDbSelection(ZvDbBlock& ownerBlock) : block(ownerBlock) {}
    ZvDbSelection(const ZvDbSelection&) = delete;
    ZvDbSelection& operator=(const ZvDbSelection&) = delete;

    // Unflags every listed entity (selected and flag 0x4), drops every node and grip and leaves
    // whole-selection mode.
    void Clear();
    // Selects (on) or deselects the entity; false when it already is (or is not) selected, or
    // when it belongs to another block. Builds no grips.
    bool SetEntity(ZvDbEntity& entity, bool on);
    // Drops the grips and leaves the nodes.
    void DropGrips();
    // Rebuilds the grips; with wholeMode the set enters whole-selection mode for good (until
    // Clear).
    void UpdateGrips(bool wholeMode);
    // The first selected point entity within the tolerance of the point on both axes, or null.
    ZvDbEntity* FindPointNear(const CGePoint& point, double tolerance) const;
    // Lets go of an entity that is being freed: its nodes (by pointer or by its identifier) and
    // its grips go; the entity itself is not touched.
    void DropEntity(const ZvDbEntity& entity);

    ZvDbBlock& Block() const { return block; }
    ZvEntPtr* FirstNode() const { return static_cast<ZvEntPtr*>(entities.First()); }
    ZvGrip* FirstGrip() const;
    const CYqList& Nodes() const { return entities; }
    const CYqList& Grips() const { return grips; }
    // CAD_PROP_BLOCK_NSELENTS.
    int32_t Count() const { return count; }
    int32_t GripCount() const { return gripCount; }
    bool WholeMode() const { return wholeMode; }
    // True when the entity is listed (by pointer).
    bool Contains(const ZvDbEntity& entity) const;
    // The identifiers of the listed entities in order: a walk whose changes raise host events
    // walks these and looks each entity up again (ZvDbBlock::FindEntityById), since a host may
    // change the set under it.
    std::vector<uint64_t> EntityIds() const;
    // The host's walk of the set (zvBlockGetFirstSel, zvBlockGetNextSel): the first entity, then
    // the next ones; null at the end, where the walk stops. Every change of the set stops the
    // walk too, so that it never stands on a node that is gone.
    ZvDbEntity* WalkFirst();
    ZvDbEntity* WalkNext();
    bool Walking() const { return walk != nullptr; }
    void StopWalk() { walk = nullptr; }

private:
    void BuildWholeGrips();
    void BuildEntityGrips();
    void DeleteGripsOf(const ZvDbEntity& entity);

    ZvDbBlock& block;
    CYqList entities;
    ZvEntPtr* walk = nullptr;
    int32_t count = 0;
    CYqList grips;
    int32_t gripCount = 0;
    bool wholeMode = false;
};
