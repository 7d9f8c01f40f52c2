// ZvDbLine's record in the drawing file: the writer and the reader side by side, with the
// layouts of the older file versions that the reader still takes.
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_shared.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_dimstyle.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_tables.h"

#include <cmath>

namespace {

// From this version the record has its group flags; before it, the layouts below.
inline constexpr int32_t kLineGroupsVersion = 144;
// Before this version both ends carry a z of their own; the end's becomes the elevation.
inline constexpr int32_t kLineOwnElevationVersion = 54;
// Versions that carry the elevations of the ends without group flags.
inline constexpr int32_t kLineEndZFirst = 59;
// Dropped values: a byte in this version only, a 16-bit value from this version on.
inline constexpr int32_t kLineDroppedByteVersion = 111;
inline constexpr int32_t kLineDroppedShortFirst = 112;
// Arrow styles from this version on.
inline constexpr int32_t kLineArrowsFirst = 123;

// Group flags of the present layout.
inline constexpr uint8_t kLineGroupZ = 0x1;
inline constexpr uint8_t kLineGroupWidths = 0x2;
inline constexpr uint8_t kLineGroupArrows = 0x4;

// The dimension style of the drawing with that identifier; 0 gives none. An identifier no
// style has sets the stream's error flag.
ZvDbDimStyle* ResolveArrowStyle(CYqStream& stream, ZvDbDrawing* drw, uint64_t id)
{
    if (id == 0 || stream.Error())
        return nullptr;
    ZvDbTableRecord* found = drw ? drw->DimStyles().FindById(id) : nullptr;
    if (!found)
        stream.SetError();
    return static_cast<ZvDbDimStyle*>(found);
}

bool IsLineWidth(double w)
{
    return std::isfinite(w) && w >= 0.0;
}

} // namespace

bool ZvDbLine::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteDouble(start.x);
    stream.WriteDouble(start.y);
    stream.WriteDouble(end.x);
    stream.WriteDouble(end.y);
    const ZvLineExtras& extras = Extras();
    uint8_t groups = 0;
    if (extras.z0 != 0.0 || extras.z1 != 0.0)
        groups |= kLineGroupZ;
    if (HasWidth())
        groups |= kLineGroupWidths;
    if (HasArrows())
        groups |= kLineGroupArrows;
    stream.WriteU8(groups);
    if (groups & kLineGroupZ) {
        stream.WriteDouble(extras.z0);
        stream.WriteDouble(extras.z1);
    }
    if (groups & kLineGroupWidths) {
        stream.WriteDouble(extras.startWidth);
        stream.WriteDouble(extras.endWidth);
    }
    if (groups & kLineGroupArrows) {
        stream.WriteU64(extras.arrow0 ? extras.arrow0->id : 0);
        stream.WriteU64(extras.arrow1 ? extras.arrow1->id : 0);
    }
    return !stream.Error();
}

bool ZvDbLine::Load(CYqStream& stream)
{
    // Read into a record of their own, kept only when one differs from its default.
    SetClassSide(nullptr);
    ZvLineExtras extras;
    double& z0 = extras.z0;
    double& z1 = extras.z1;
    double& startWidth = extras.startWidth;
    double& endWidth = extras.endWidth;
    if (!LoadCommon(stream))
        return false;
    const int32_t version = stream.FileVersion();
    uint64_t id0 = 0;
    uint64_t id1 = 0;
    if (entHasLayout(version, kLineGroupsVersion)) {
        start.x = stream.ReadFinite();
        start.y = stream.ReadFinite();
        end.x = stream.ReadFinite();
        end.y = stream.ReadFinite();
        const uint8_t groups = stream.ReadU8();
        if (groups & kLineGroupZ) {
            z0 = stream.ReadFinite();
            z1 = stream.ReadFinite();
        }
        if (groups & kLineGroupWidths) {
            startWidth = stream.ReadDouble();
            endWidth = stream.ReadDouble();
            // A width the setters would refuse makes no line.
            if (!IsLineWidth(startWidth) || !IsLineWidth(endWidth))
                stream.SetError();
        }
        if (groups & kLineGroupArrows) {
            stream.ReadId64(id0);
            stream.ReadId64(id1);
        }
    } else {
        const bool endsHaveZ = version < kLineOwnElevationVersion;
        start.x = stream.ReadFinite();
        start.y = stream.ReadFinite();
        if (endsHaveZ)
            stream.ReadDouble();
        end.x = stream.ReadFinite();
        end.y = stream.ReadFinite();
        if (endsHaveZ)
            StoreElevation(stream.ReadFinite());
        if (version >= kLineEndZFirst) {
            z0 = stream.ReadFinite();
            z1 = stream.ReadFinite();
        }
        if (version == kLineDroppedByteVersion)
            stream.ReadU8();
        if (version >= kLineDroppedShortFirst)
            stream.ReadU16();
        if (version >= kLineArrowsFirst) {
            stream.ReadId64(id0);
            stream.ReadId64(id1);
        }
    }
    if (stream.Error())
        return false;
    ZvDbDrawing* drw = GetDrawing();
    extras.arrow0 = ResolveArrowStyle(stream, drw, id0);
    extras.arrow1 = ResolveArrowStyle(stream, drw, id1);
    if (stream.Error())
        return false;
    if (!extras.IsDefault())
        SetClassSide(std::make_unique<ZvLineExtras>(extras));
    Update();
    return !stream.Error();
}
