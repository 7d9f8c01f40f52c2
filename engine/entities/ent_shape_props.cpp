// ZvDbShape's properties: the member and path counts and the string extended data, all
// read-only, and the typed get through the value registers.
#include "engine/entities/ent_shape.h"

#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_prop_desc.h"
#include "engine/runtime/api_state.h"

#include <array>

namespace {

struct ShapeRow {
    int32_t id;
    std::u16string_view key;
    int32_t editKind;
};

constexpr std::array<ShapeRow, 4> kShapeRows{{
    {0, u"PROP_SHAPE", kPropEditCaption},
    {kShapePropNEnts, u"PROP_SHAPE_NENTS", kPropEditField},
    {kShapePropNPaths, u"PROP_SHAPE_NPATHS", kPropEditField},
    {kEntPropXStr, u"PROP_ENT_XSTR", kPropEditField},
}};

std::u16string shapeDecimal(int32_t n)
{
    return yqFormatPrintf(u"%d", {n});
}

} // namespace

int32_t ZvDbShape::GetPropRowCount() const
{
    return static_cast<int32_t>(kShapeRows.size());
}

bool ZvDbShape::GetPropRow(int32_t n, ZvPropDesc& desc) const
{
    if (n < 0 || static_cast<size_t>(n) >= kShapeRows.size())
        return false;
    const ShapeRow& row = kShapeRows[static_cast<size_t>(n)];
    desc.Set(row.id, row.editKind, yqLangText(row.key), kPropFlagReadOnly);
    if (row.editKind == kPropEditCaption)
        desc.SetValueText(u"");
    return true;
}

bool ZvDbShape::GetPropText(int32_t propId, std::u16string& buffer) const
{
    switch (propId) {
    case kShapePropNEnts:
        buffer = shapeDecimal(MemberCount());
        return true;
    case kShapePropNPaths:
        buffer = shapeDecimal(pathCount);
        return true;
    case kEntPropXStr:
        buffer.clear();
        if (HasXDataString())
            GetXDataString(kEntXStrMaxUnits + 1, buffer);
        return true;
    default:
        return false;
    }
}

bool ZvDbShape::GetProp(int32_t propId)
{
    if (propId < kEntPropCommonEnd)
        return GetCommonProp(propId);
    if (propId == kShapePropNEnts) {
        apiRegisters().integer = MemberCount();
        return true;
    }
    return false;
}

bool ZvDbShape::PutProp(int32_t propId, int32_t valueType)
{
    if (propId < kEntPropCommonEnd)
        return PutCommonProp(propId, valueType);
    return false;
}
