// ZvDbRect's record in the drawing file, the writer and the reader side by side: the dropped
// values and the elevation of the oldest layouts, the grid from version 131, the direction and
// start corner from version 139.
#include "engine/entities/ent_rect.h"
#include "engine/entities/ent_shared.h"

#include "engine/base/yqstream.h"

#include <cmath>

namespace {

// Before this version three values lead the record; they are read and dropped.
inline constexpr int32_t kRectLeadingValuesVersion = 41;
// Before this version the record holds the elevation after the centre.
inline constexpr int32_t kRectElevationVersion = 54;
inline constexpr int32_t kRectGridVersion = 131;
inline constexpr int32_t kRectDirectionVersion = 139;
inline constexpr int kRectLeadingValues = 3;

} // namespace

bool ZvDbRect::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteDouble(centre.x);
    stream.WriteDouble(centre.y);
    stream.WriteDouble(width);
    stream.WriteDouble(height);
    stream.WriteDouble(angle);
    stream.WriteDouble(radius);
    stream.WriteU8(chamfer ? 1 : 0);
    stream.WriteU8(grid ? 1 : 0);
    stream.WriteU16(gridColumns);
    stream.WriteU16(gridRows);
    stream.WriteU8(clockwise ? 1 : 0);
    stream.WriteU8(startCorner);
    return !stream.Error();
}

bool ZvDbRect::Load(CYqStream& stream)
{
    grid = false;
    gridColumns = gridRows = kRectGridDefault;
    clockwise = true;
    startCorner = 0;
    if (!LoadCommon(stream))
        return false;
    const int32_t version = stream.FileVersion();
    if (!entHasLayout(version, kRectLeadingValuesVersion))
        for (int i = 0; i < kRectLeadingValues; ++i)
            stream.ReadDouble();
    centre.x = stream.ReadDouble();
    centre.y = stream.ReadDouble();
    if (!entHasLayout(version, kRectElevationVersion))
        StoreElevation(stream.ReadDouble());
    width = stream.ReadDouble();
    height = stream.ReadDouble();
    angle = stream.ReadDouble();
    radius = stream.ReadDouble();
    chamfer = stream.ReadU8() != 0;
    if (entHasLayout(version, kRectGridVersion)) {
        grid = stream.ReadU8() != 0;
        const uint16_t columns = stream.ReadU16();
        const uint16_t rows = stream.ReadU16();
        // Counts no setter gives would divide by zero or ask for billions of nodes.
        if (!StoreGridColumns(columns))
            gridColumns = kRectGridDefault;
        if (!StoreGridRows(rows))
            gridRows = kRectGridDefault;
    }
    if (entHasLayout(version, kRectDirectionVersion)) {
        clockwise = stream.ReadU8() != 0;
        if (!SetStartCorner(stream.ReadU8()))
            startCorner = 0;
    }
    // A value that is no number is brought into range: no side, no turn, no rounding.
    for (double* value : {&centre.x, &centre.y, &width, &height, &angle, &radius})
        if (!std::isfinite(*value))
            *value = 0.0;
    // A radius beyond half a side would make the corners overlap.
    ClampRadius();
    flags |= kEntFlagClosed;
    Update();
    return !stream.Error();
}
