// ZvDbBlockRef: its record in the drawing file, by file version.
#include "engine/database/db_blockref.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_state.h"
#include "engine/geometry/ge_angle.h"

#include <cmath>
#include <cstdint>

namespace {
// Load compares the file's version with these, and each bound stands alone: a version 60 record
// has attributes but no array fields, z or dropped doubles, while version 38 has attributes, z and
// the three doubles.
inline constexpr int32_t kVersionNoOldDoubles = 41; // three dropped doubles before it
inline constexpr int32_t kVersionNoZ = 54;          // z and z scale before it
inline constexpr int32_t kVersionArray = 73;
inline constexpr int32_t kVersionAttribs = 37;
} // namespace

bool ZvDbBlockRef::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    // One layout is written, the one Load expects from kVersionArray on, so a field added or moved
    // here needs the same step there. The identifier goes out rather than the pointer, so an
    // unresolved reference keeps its block.
    stream.WriteU64(blockId);
    stream.WriteDouble(position.x);
    stream.WriteDouble(position.y);
    stream.WriteDouble(angle);
    stream.WriteDouble(scaleX);
    stream.WriteDouble(scaleY);
    stream.WriteI32(rows);
    stream.WriteI32(columns);
    stream.WriteDouble(rowDist);
    stream.WriteDouble(colDist);
    stream.WriteDouble(arrayAngle);
    // An unresolved reference, or one whose block holds no definitions, writes no attributes.
    const bool withAttribs = HoldsAttribDefs() && attribs.size() <= UINT16_MAX;
    // Load reads exactly as many attribute records as this count says, so it is 0 whenever the
    // loop below is skipped.
    stream.WriteU16(withAttribs ? static_cast<uint16_t>(attribs.size()) : 0);
    if (withAttribs)
        for (const auto& a : attribs)
            if (!a->Save(stream))
                return false;
    return !stream.Error();
}

bool ZvDbBlockRef::Load(CYqStream& stream)
{
    if (!LoadCommon(stream))
        return false;
    const int32_t version = stream.FileVersion();
    // The old pointer must not outlive the new identifier; dbResolveBlockRefs binds the block once
    // the file is read.
    refBlock = nullptr;
    if (!stream.ReadId64(blockId))
        return false;
    // Read only to move the stream on to the position.
    if (version < kVersionNoOldDoubles)
        for (int k = 0; k < 3; ++k)
            stream.ReadDouble();
    position.x = stream.ReadFinite();
    position.y = stream.ReadFinite();
    double z = 0.0;
    if (version < kVersionNoZ)
        z = stream.ReadFinite();
    const double readAngle = stream.ReadFinite();
    const double sx = stream.ReadFinite();
    const double sy = stream.ReadFinite();
    if (version < kVersionNoZ)
        stream.ReadDouble();
    // Records without array fields keep these values, a single cell.
    int32_t readRows = 1, readColumns = 1;
    double readRowDist = 1.0, readColDist = 1.0, readArrayAngle = 0.0;
    if (version >= kVersionArray) {
        readRows = stream.ReadI32();
        readColumns = stream.ReadI32();
        readRowDist = stream.ReadFinite();
        readColDist = stream.ReadFinite();
        readArrayAngle = stream.ReadFinite();
    }
    uint16_t attribCount = 0;
    if (version >= kVersionAttribs)
        attribCount = stream.ReadU16();
    // Checked before attribCount drives the loop below.
    if (stream.Error())
        return false;
    // Attribute records cannot be read without the attribute class, and skipping them would
    // read out of step.
    ClearAttribs();
    if (attribCount != 0 && !dbAttribHooksReady(dbState().attribHooks)) {
        stream.SetError();
        return false;
    }
    for (uint16_t k = 0; k < attribCount; ++k) {
        // The placeholder tag and value only create the attribute, whose own Load then reads the
        // record.
        ZvDbEntity* a = AddAttrib(u"TAG", u"VALUE");
        if (!a || !a->Load(stream)) {
            ClearAttribs();
            stream.SetError();
            return false;
        }
    }
    // Values no setter would take make the record a lie.
    const auto scaleOk = [](double s) { return std::fabs(s) > kBlockRefScaleMin && std::fabs(s) < kBlockRefScaleMax; };
    // A scale of -1 passes, since only the size counts; 0 and NaN both fail scaleOk. A NaN
    // distance passes the test against 0.0 and is caught by isfinite.
    if (!scaleOk(sx) || !scaleOk(sy) || readRows < 1 || readRows > kBlockRefArrayMax ||
        readColumns < 1 || readColumns > kBlockRefArrayMax || !(readRowDist != 0.0) || !(readColDist != 0.0) ||
        !std::isfinite(readRowDist) || !std::isfinite(readColDist) || !std::isfinite(position.x) ||
        !std::isfinite(position.y) || !std::isfinite(readAngle) || !std::isfinite(readArrayAngle)) {
        stream.SetError();
        return false;
    }
    // Scales, angles and array fields change only now, after the last check that can fail.
    angle = geNormAngle(readAngle);
    scaleX = sx;
    scaleY = sy;
    rows = readRows;
    columns = readColumns;
    rowDist = readRowDist;
    colDist = readColDist;
    arrayAngle = geNormAngle(readArrayAngle);
    StoreElevation(version < kVersionNoZ ? z : 0.0);
    return true;
}
