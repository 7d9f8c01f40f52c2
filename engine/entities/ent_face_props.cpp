// ZvDbFace's properties: the grid rows by corner count, their texts and edits, the typed get and
// put through the value registers (all stored without reports), and the face's part of the
// entity factory.
#include "engine/entities/ent_face.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_format.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_register.h"

#include <array>

namespace {

// Grid keys of the twelve coordinates, corner by corner.
constexpr std::array<std::u16string_view, 12> kFaceCoordKeys{
    u"PROP_FACE_X0", u"PROP_FACE_Y0", u"PROP_FACE_Z0", u"PROP_FACE_X1", u"PROP_FACE_Y1", u"PROP_FACE_Z1",
    u"PROP_FACE_X2", u"PROP_FACE_Y2", u"PROP_FACE_Z2", u"PROP_FACE_X3", u"PROP_FACE_Y3", u"PROP_FACE_Z3",
};
constexpr std::array<std::u16string_view, 4> kFaceEdgeKeys{
    u"PROP_FACE_EDGE1", u"PROP_FACE_EDGE2", u"PROP_FACE_EDGE3", u"PROP_FACE_EDGE4"};

bool FaceIsCoord(int32_t propId)
{
    return propId >= kFacePropX0 && propId <= kFacePropZ3;
}

bool FaceIsEdge(int32_t propId)
{
    return propId >= kFacePropEdge1 && propId <= kFacePropEdge4;
}

std::unique_ptr<ZvDbEntity> MakeFace(ZvDbBlock& block)
{
    return ZvDbFace::Create(&block);
}

} // namespace

double ZvDbFace::CoordOf(int32_t propId) const
{
    const int32_t at = propId - kFacePropX0;
    const ZvFaceCorner& c = corners[static_cast<size_t>(at / 3)];
    return at % 3 == 0 ? c.x : (at % 3 == 1 ? c.y : c.z);
}

bool ZvDbFace::StoreCoord(int32_t propId, double value)
{
    const int32_t at = propId - kFacePropX0;
    const int32_t corner = at / 3;
    // Corner k is there from k + 1 corners on; corner 3 only on a four-corner face.
    if (cornerCount < corner + 1 || (corner == 3 && cornerCount != 4))
        return false;
    ZvFaceCorner& c = corners[static_cast<size_t>(corner)];
    (at % 3 == 0 ? c.x : (at % 3 == 1 ? c.y : c.z)) = value;
    if (corner == 2 && cornerCount == 3)
        corners[3] = corners[2];
    return true;
}

int32_t ZvDbFace::GetPropRowCount() const
{
    return cornerCount == 4 ? 17 : 13;
}

bool ZvDbFace::GetPropRow(int32_t n, ZvPropDesc& desc) const
{
    const int32_t coords = cornerCount == 4 ? 12 : 9;
    if (n < 0 || n >= GetPropRowCount())
        return false;
    if (n == 0) {
        desc.Set(0, kPropEditCaption, yqLangText(u"PROP_FACE"), kPropFlagReadOnly);
        desc.SetValueText(u"");
        return true;
    }
    if (n <= coords) {
        desc.Set(kFacePropX0 + n - 1, kPropEditField, yqLangText(kFaceCoordKeys[static_cast<size_t>(n - 1)]), 0);
        return true;
    }
    const int32_t edge = n - coords - 1;
    desc.Set(kFacePropEdge1 + edge, kPropEditChoice, yqLangText(kFaceEdgeKeys[static_cast<size_t>(edge)]), 0);
    desc.SetShortTexts(yqLangText(u"PROP_FACE_VISIBLE"), yqLangText(u"PROP_FACE_HIDDEN"), u"");
    return true;
}

bool ZvDbFace::GetPropText(int32_t propId, std::u16string& buffer) const
{
    if (FaceIsCoord(propId)) {
        buffer = dbFormatLength(DrawingSettings(), CoordOf(propId));
        return true;
    }
    if (FaceIsEdge(propId)) {
        buffer = IsEdgeHidden(propId - kFacePropEdge1) ? u"1" : u"0";
        return true;
    }
    return false;
}

bool ZvDbFace::PutPropText(int32_t propId, std::u16string_view text)
{
    if (FaceIsCoord(propId)) {
        double value = 0.0;
        dbParseNumber(text, value);
        // A corner the face lacks is refused as the typed put refuses it.
        return StoreCoord(propId, value);
    }
    if (FaceIsEdge(propId)) {
        int32_t value = 0;
        if (dbParseInteger(text, value))
            SetEdgeHidden(propId - kFacePropEdge1, value != 0);
        return true;
    }
    return false;
}

bool ZvDbFace::GetProp(int32_t propId)
{
    if (propId < kEntPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = apiRegisters();
    if (FaceIsCoord(propId)) {
        regs.real = CoordOf(propId);
        return true;
    }
    if (FaceIsEdge(propId)) {
        apiSetBoolRegisters(IsEdgeVisible(propId - kFacePropEdge1));
        return true;
    }
    if (propId == kFacePropEdges) {
        regs.integer = edgeFlags;
        return true;
    }
    return false;
}

bool ZvDbFace::PutProp(int32_t propId, int32_t valueType)
{
    if (propId < kEntPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    if (FaceIsCoord(propId))
        return StoreCoord(propId, regs.real);
    if (FaceIsEdge(propId)) {
        SetEdgeHidden(propId - kFacePropEdge1, !regs.boolean);
        return true;
    }
    if (propId == kFacePropEdges) {
        edgeFlags = static_cast<uint8_t>(regs.integer & kFaceEdgeMask);
        return true;
    }
    return false;
}

ZvDbFace* ZvDbBlock::NewFace()
{
    return dbFactoryAdd<ZvDbFace>(*this, kEntTypeFace, [](ZvDbFace&) {}, {.report = DbAddReport::Later});
}

void entRegisterFace()
{
    dbSetEntityClass(kEntTypeFace, {.make = MakeFace});
}
