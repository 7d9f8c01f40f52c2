// ZvDbFace's property table (the grid rows by corner count, the typed get and put, the texts and
// the undo restorer, one descriptor per property) and the face's part of the entity factory.
#include "engine/entities/ent_face.h"

#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_format.h"
#include "engine/database/db_prop_table.h"
#include "engine/entities/ent_register.h"

#include <array>

namespace {

std::unique_ptr<ZvDbEntity> MakeFace(ZvDbBlock& block)
{
    return ZvDbFace::Create(&block);
}

bool FaceOfFour(const ZvDbFace& f)
{
    return f.CornerCount() == 4;
}

// One coordinate of a corner; a corner the face lacks takes no put.
template <int32_t id>
constexpr DbProp<ZvDbFace> FaceCoord(std::u16string_view key)
{
    return {.id = id, .key = key, .get = [](const ZvDbFace& f) -> DbPropValue { return f.CoordOf(id); },
            .put = [](ZvDbFace& f, const DbPropValue& v) { return f.SetCoord(id, dbReal(v)); },
            .shows = id >= kFacePropX0 + 9 ? FaceOfFour : nullptr,
            .takes = [](const ZvDbFace& f) { return f.HasCoord(id); }};
}

// An edge: the typed value is whether it is visible, the text whether it is hidden.
template <int32_t edge>
constexpr DbProp<ZvDbFace> FaceEdge(std::u16string_view key)
{
    return {.id = kFacePropEdge1 + edge, .key = key, .edit = kPropEditChoice,
            .get = [](const ZvDbFace& f) -> DbPropValue { return f.IsEdgeVisible(edge); },
            .put = [](ZvDbFace& f, const DbPropValue& v) { return f.SetEdgeVisible(edge, dbBool(v)); },
            .shows = edge == 3 ? FaceOfFour : nullptr,
            .row = [](const ZvDbFace&, ZvPropDesc& d) {
                d.SetShortTexts(yqLangText(u"PROP_FACE_VISIBLE"), yqLangText(u"PROP_FACE_HIDDEN"), u"");
            },
            .text = [](const ZvDbFace& f) -> std::u16string { return f.IsEdgeHidden(edge) ? u"1" : u"0"; },
            .putText = [](ZvDbFace& f, std::u16string_view text) {
                int32_t hidden = 0;
                if (dbParseInteger(text, hidden))
                    f.SetEdgeVisible(edge, hidden == 0);
                return true;
            },
            .kind = DbPropKind::Flag};
}

constexpr std::array<DbProp<ZvDbFace>, 18> kFaceProps{{
    {.key = u"PROP_FACE", .edit = kPropEditCaption},
    FaceCoord<kFacePropX0>(u"PROP_FACE_X0"),
    FaceCoord<kFacePropX0 + 1>(u"PROP_FACE_Y0"),
    FaceCoord<kFacePropX0 + 2>(u"PROP_FACE_Z0"),
    FaceCoord<kFacePropX0 + 3>(u"PROP_FACE_X1"),
    FaceCoord<kFacePropX0 + 4>(u"PROP_FACE_Y1"),
    FaceCoord<kFacePropX0 + 5>(u"PROP_FACE_Z1"),
    FaceCoord<kFacePropX0 + 6>(u"PROP_FACE_X2"),
    FaceCoord<kFacePropX0 + 7>(u"PROP_FACE_Y2"),
    FaceCoord<kFacePropX0 + 8>(u"PROP_FACE_Z2"),
    FaceCoord<kFacePropX0 + 9>(u"PROP_FACE_X3"),
    FaceCoord<kFacePropX0 + 10>(u"PROP_FACE_Y3"),
    FaceCoord<kFacePropZ3>(u"PROP_FACE_Z3"),
    FaceEdge<0>(u"PROP_FACE_EDGE1"),
    FaceEdge<1>(u"PROP_FACE_EDGE2"),
    FaceEdge<2>(u"PROP_FACE_EDGE3"),
    FaceEdge<3>(u"PROP_FACE_EDGE4"),
    // The edge flags byte has no row and no text; a typed put keeps the low four bits, taken
    // whatever the higher bits.
    {.id = kFacePropEdges, .get = [](const ZvDbFace& f) -> DbPropValue { return static_cast<int32_t>(f.EdgeFlags()); },
     .put = [](ZvDbFace& f, const DbPropValue& v) {
         f.SetEdgeFlags(dbInt(v));
         return true;
     }},
}};

const DbPropTable kFaceTable{kFaceProps};

} // namespace

const DbPropClass* ZvDbFace::PropClass() const
{
    return &kFaceTable;
}

ZvDbFace* entNewFace(ZvDbBlock& block)
{
    return dbFactoryAdd<ZvDbFace>(block, kEntTypeFace, [](ZvDbFace&) {}, {.report = DbAddReport::Later});
}

namespace {

ZvDbEntity* FaceSample(ZvDbBlock& block, std::u16string_view)
{
    return dbFactoryAdd<ZvDbFace>(
        block, kEntTypeFace,
        [](ZvDbFace& face) { face.Set4(0, {0, 0, 0}, {8, 0, 1}, {8, 5, 2}, {0, 5, 1}); }, {.update = true});
}

} // namespace

void entRegisterFace()
{
    dbSetEntityClass(kEntTypeFace, {.make = MakeFace, .makeSample = FaceSample});
}
