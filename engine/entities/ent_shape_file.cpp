// ZvDbShape's record in the drawing file: the live members, each behind its type code, then the
// base and direction points; the writer and the reader side by side.
#include "engine/entities/ent_shape.h"
#include "engine/entities/ent_shared.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_factory.h"

#include <cmath>

namespace {

// The base and direction points are read from this version on.
inline constexpr int32_t kShapeBaseFirst = 128;
// The least a member takes in the file: its type code.
inline constexpr uint32_t kShapeMemberMinBytes = 2;

// A member of a class a shape takes, made by its class; null for any other code.
std::unique_ptr<ZvDbEntity> shapeNewMember(uint16_t typeCode, ZvDbBlock* block)
{
    const DbEntityClass* memberClass = dbFindEntityClass(typeCode);
    if (!block || !memberClass || !memberClass->shapeTransform)
        return nullptr;
    return memberClass->make(*block);
}

bool shapeFinitePoint(const CGePoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

bool ZvDbShape::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    uint32_t live = 0;
    for (const CYqObject* item = members.First(); item; item = item->Next())
        if (!static_cast<const ZvDbEntity*>(item)->IsDeleted())
            ++live;
    stream.WriteU32(live);
    for (const CYqObject* item = members.First(); item; item = item->Next()) {
        const auto* member = static_cast<const ZvDbEntity*>(item);
        if (member->IsDeleted())
            continue;
        stream.WriteU16(member->TypeCode());
        if (!member->Save(stream))
            return false;
    }
    stream.WriteDouble(basePoint.x);
    stream.WriteDouble(basePoint.y);
    stream.WriteDouble(directionPoint.x);
    stream.WriteDouble(directionPoint.y);
    return !stream.Error();
}

bool ZvDbShape::Load(CYqStream& stream)
{
    if (!LoadCommon(stream))
        return false;
    members.Clear();
    const uint32_t count = stream.ReadU32();
    if (stream.Error() || count > stream.Remaining() / kShapeMemberMinBytes)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<ZvDbEntity> made = shapeNewMember(stream.ReadU16(), Block());
        if (!made || stream.Error())
            return false;
        ZvDbEntity* member = members.Append(std::move(made));
        if (!member || !member->Load(stream) || stream.Error())
            return false;
    }
    Update();
    const int32_t version = stream.FileVersion();
    if (entHasLayout(version, kShapeBaseFirst)) {
        const CGePoint base{stream.ReadFinite(), stream.ReadFinite()};
        const CGePoint direction{stream.ReadFinite(), stream.ReadFinite()};
        if (stream.Error())
            return false;
        // Points that are no numbers give way to those of the extents.
        if (shapeFinitePoint(base) && shapeFinitePoint(direction)) {
            basePoint = base;
            directionPoint = direction;
        } else {
            SetBaseFromExtents();
        }
    } else {
        SetBaseFromExtents();
    }
    return !stream.Error();
}
