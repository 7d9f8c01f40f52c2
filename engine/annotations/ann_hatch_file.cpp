// ZvDbHatch's record in the drawing file: the writer and the reader side by side, with the
// layouts of the older versions the reader still takes. Every count is checked against the bytes
// that remain before anything is allocated.
#include "engine/annotations/ann_hatch.h"
#include "engine/entities/ent_shared.h"

#include "engine/base/yqstream.h"

#include <cmath>

namespace {

// Before this version the record carries the elevation of the old format.
inline constexpr int32_t kHatchOwnElevationBefore = 54;
// Versions 100 to 117 store the pattern-line count in one byte.
inline constexpr int32_t kHatchByteCountFirst = 100;
inline constexpr int32_t kHatchByteCountLast = 117;
// Before this version the colour follows the fill colour after reading.
inline constexpr int32_t kHatchColourFromFillBefore = 124;
// Bytes of one pattern line before its dashes, of one point and of one loop size.
inline constexpr uint32_t kHatchLineBytes = 6 * 8 + 2;
inline constexpr uint32_t kHatchPointBytes = 16;
inline constexpr uint32_t kHatchLoopBytes = 4;
inline constexpr uint32_t kHatchIdBytesMin = 4;

} // namespace

bool ZvDbHatch::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteString(name);
    // A boundary entity that is gone is not in the file: the hatch is written with its loops.
    const bool withIds = associative && (boundary.empty() ? !pendingIds.empty() : BoundaryLive());
    stream.WriteU8(withIds ? 1 : 0);
    stream.WriteU8(solid ? 1 : 0);
    stream.WriteU8(static_cast<uint8_t>(reserved1));
    stream.WriteU8(static_cast<uint8_t>(reserved2));
    stream.WriteDouble(patternSize);
    stream.WriteDouble(angle);
    stream.WriteDouble(scale);
    stream.WriteCount<uint16_t>(lines.size());
    for (const ZvHatchLineDef& line : lines) {
        stream.WriteDouble(line.angle);
        stream.WriteDouble(line.originX);
        stream.WriteDouble(line.originY);
        stream.WriteDouble(line.offsetX);
        stream.WriteDouble(line.offsetY);
        stream.WriteDouble(line.length);
        stream.WriteU16(line.dashCount);
        for (size_t i = 0; i < line.dashCount && i < kHatchDashSlots; ++i)
            stream.WriteDouble(line.dashes[i]);
    }
    if (withIds && !boundary.empty()) {
        stream.WriteCount<uint16_t>(boundary.size());
        for (const uint64_t named : boundary)
            stream.WriteU64(named);
    } else if (withIds) {
        stream.WriteCount<uint16_t>(pendingIds.size());
        for (const uint64_t pending : pendingIds)
            stream.WriteU64(pending);
    } else {
        // A hatch without boundary entities is written with its loops, as a non-associative one.
        stream.WriteCount<uint32_t>(points.size());
        for (const CGePoint& p : points) {
            stream.WriteDouble(p.x);
            stream.WriteDouble(p.y);
        }
        stream.WriteCount<uint16_t>(loopSizes.size());
        for (const uint32_t size : loopSizes)
            stream.WriteU32(size);
    }
    return !stream.Error();
}

bool ZvDbHatch::LoadBody(CYqStream& stream)
{
    const int32_t version = stream.FileVersion();
    if (!stream.ReadString(name, kHatchNameUnits + 1) || name.size() > kHatchNameUnits)
        return false;
    associative = stream.ReadU8() != 0;
    solid = stream.ReadU8() != 0;
    reserved1 = stream.ReadU8();
    reserved2 = stream.ReadU8();
    patternSize = stream.ReadFinite();
    angle = stream.ReadFinite();
    scale = stream.ReadFinite();
    if (!(scale > 0.0))
        scale = 1.0;
    if (!entHasLayout(version, kHatchOwnElevationBefore))
        StoreElevation(stream.ReadFinite());
    const bool byteCount = version >= kHatchByteCountFirst && version <= kHatchByteCountLast;
    const uint32_t lineCount = byteCount ? stream.ReadU8() : stream.ReadU16();
    if (stream.Error() || static_cast<uint64_t>(lineCount) * kHatchLineBytes > stream.Remaining())
        return false;
    lines.resize(lineCount);
    for (ZvHatchLineDef& line : lines) {
        line.angle = stream.ReadFinite();
        line.originX = stream.ReadFinite();
        line.originY = stream.ReadFinite();
        line.offsetX = stream.ReadFinite();
        line.offsetY = stream.ReadFinite();
        line.length = stream.ReadFinite();
        line.dashCount = stream.ReadU16();
        if (stream.Error() || line.dashCount > kHatchDashSlots)
            return false;
        for (size_t i = 0; i < line.dashCount; ++i)
            line.dashes[i] = stream.ReadFinite();
    }
    if (stream.Error())
        return false;
    if (associative) {
        const uint16_t count = stream.ReadU16();
        if (stream.Error() || static_cast<uint64_t>(count) * kHatchIdBytesMin > stream.Remaining())
            return false;
        pendingIds.reserve(count);
        for (uint16_t i = 0; i < count; ++i) {
            uint64_t read = 0;
            if (!stream.ReadId64(read))
                return false;
            pendingIds.push_back(read);
        }
        // Saved before it had any boundary entity: kept as a hatch without loops.
        if (pendingIds.empty())
            associative = false;
        return !stream.Error();
    }
    const uint32_t pointCount = stream.ReadU32();
    if (stream.Error() || static_cast<uint64_t>(pointCount) * kHatchPointBytes > stream.Remaining())
        return false;
    points.resize(pointCount);
    for (CGePoint& p : points) {
        p.x = stream.ReadFinite();
        p.y = stream.ReadFinite();
    }
    ComputeCentroid();
    const uint16_t loopCount = stream.ReadU16();
    if (stream.Error() || static_cast<uint64_t>(loopCount) * kHatchLoopBytes > stream.Remaining())
        return false;
    uint64_t total = 0;
    for (uint16_t i = 0; i < loopCount; ++i) {
        const uint32_t size = stream.ReadU32();
        total += size;
        if (size > 0)
            loopSizes.push_back(size);
    }
    if (stream.Error() || total != pointCount)
        return false;
    loopStart = points.size();
    ComputeExtents();
    return true;
}

bool ZvDbHatch::Load(CYqStream& stream)
{
    Clear();
    if (!LoadCommon(stream))
        return false;
    if (!LoadBody(stream) || stream.Error()) {
        stream.SetError();
        return false;
    }
    // Older files kept the hatch's colour in its fill colour; nothing is reported while reading.
    if (stream.FileVersion() < kHatchColourFromFillBefore && Color() != FillColor())
        StoreColor(FillColor());
    if (!solid)
        GenerateLines();
    area = ComputeArea();
    return true;
}
