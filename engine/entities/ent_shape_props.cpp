// ZvDbShape's property table: read-only rows of its member and path counts and its extended-data
// text.
#include "engine/entities/ent_shape.h"

#include "engine/database/db_prop_table.h"

#include <array>

namespace {

using Shp = ZvDbShape;

constexpr std::array<DbProp<Shp>, 4> kShapeProps{{
    {.key = u"PROP_SHAPE", .edit = kPropEditCaption},
    {.id = kShapePropNEnts, .key = u"PROP_SHAPE_NENTS", .get = [](const Shp& s) -> DbPropValue { return s.MemberCount(); },
     .flags = kPropFlagReadOnly},
    // The path count has a text but no typed get.
    {.id = kShapePropNPaths, .key = u"PROP_SHAPE_NPATHS", .flags = kPropFlagReadOnly,
     .text = [](const Shp& s) { return dbPropToText(s, s.PathCount(), DbPropForm::Own); }},
    // The common extended-data text, shown in full.
    {.id = kEntPropXStr, .key = u"PROP_ENT_XSTR", .flags = kPropFlagReadOnly, .text = [](const Shp& s) {
         std::u16string text;
         if (s.HasXDataString())
             s.GetXDataString(kEntXStrMaxUnits + 1, text);
         return text;
     }},
}};

const DbPropTable kShapeTable{kShapeProps};

} // namespace

const DbPropClass* ZvDbShape::PropClass() const
{
    return &kShapeTable;
}
