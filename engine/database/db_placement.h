// Placement points: points to which the references of blocks with the placement switch snap,
// each with the point entity that says which blocks it takes, at which angle and scale.
#pragma once

#include "engine/base/yqobject.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <string_view>

class ZvDbEntity;

inline constexpr double kPlacementTol = 0.0001;
// Extended data of kind 10902: a count (the second 16-bit value), then from byte 8 that many
// entries of a name of 32 UTF-16 units, an angle in degrees and a scale.
inline constexpr size_t kPlacementHeaderBytes = 8;
inline constexpr size_t kPlacementNameUnits = 32;
inline constexpr size_t kPlacementEntryBytes = 80;

struct ZvPlacementFit {
    double angleDegrees = 0.0;
    double scale = 1.0;
};

class ZvPlacement : public CYqObject {
public:
    ZvPlacement(const CGePoint& at, ZvDbEntity* pointEntity) : position(at), point(pointEntity) {}
    ZvPlacement* NextPlacement() const { return static_cast<ZvPlacement*>(Next()); }

    CGePoint position;
    ZvDbEntity* point;
};

// True when the entity's extended data (kind 10902) lists the block name (compared exactly);
// the entry's angle and scale go into fit. Entries that the data does not hold whole are not
// read.
bool dbPointAcceptsBlock(const ZvDbEntity& point, std::u16string_view blockName, ZvPlacementFit& fit);
