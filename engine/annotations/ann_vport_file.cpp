// ZvDbViewport's record in the drawing file with its rules for older versions, the writer and
// the reader side by side; its property table; and the layer properties an override holds.
#include "engine/annotations/ann_vport.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_file.h"
#include "engine/database/db_format.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_prop_table.h"
#include "engine/database/db_tables.h"
#include "engine/entities/ent_shared.h"
#include "engine/runtime/api_state.h"

#include <cmath>

namespace {

// From this version the view centre and scale are stored; before it an identifier and the
// model window (31: centre and model height).
inline constexpr int32_t kVportViewVersion = 54;
// Load compares with <=, so this version itself still has the centre and height; later ones before
// kVportViewVersion have two window corners.
inline constexpr int32_t kVportCentreHeightVersion = 31;
// Above this version the overrides are stored; up to it only their identifiers.
inline constexpr int32_t kVportOverrideVersion = 64;
// Layer id, on byte, colour, fill colour, linetype id, lineweight.
inline constexpr uint32_t kVpLayerRecordBytes = 8 + 1 + 4 + 4 + 8 + 2;

} // namespace

// Writes the newest layout only: the common part, eight doubles, then the overrides. Load must
// read them in this same order. The active state and the border are not written here, and Load
// sets both to fixed values.
bool ZvDbViewport::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    for (const double v : {paper.left, paper.bottom, paper.right, paper.top, viewCentre.x, viewCentre.y, viewScale,
                           viewAngle})
        stream.WriteDouble(v);
    SaveVpLayers(stream);
    return !stream.Error();
}

void ZvDbViewport::SaveVpLayers(CYqStream& stream) const
{
    // The count comes first, then one record per override. The fields and their widths must agree
    // with kVpLayerRecordBytes, 27 bytes, and with the reads in LoadVpLayers, which takes linetype
    // id 0 as no linetype.
    stream.WriteCount<int32_t>(vpLayers.Count());
    for (auto* o = static_cast<const ZvVpLayer*>(vpLayers.First()); o; o = o->NextOverride()) {
        stream.WriteObjectId(o->layer);
        stream.WriteU8(o->on ? 1 : 0);
        stream.WriteU32(o->color);
        stream.WriteU32(o->fillColor);
        stream.WriteObjectId(o->linetype);
        stream.WriteI16(static_cast<int16_t>(o->lineweight));
    }
}

std::vector<uint8_t> ZvDbViewport::GetUndoOverrides() const
{
    // Works in two passes: the first runs without a buffer just to count the bytes, the second
    // writes into a buffer of that size. Both set the same file version so that they produce the
    // same layout. One override takes 4 + 27 = 31 bytes, so the buffer is 32 and is cut back to 31
    // at the end.
    CYqStream counting;
    counting.OpenMemory(UINT32_MAX, nullptr);
    counting.SetFileVersion(kZvdVersion);
    SaveVpLayers(counting);
    // A written memory block keeps one byte free.
    std::vector<uint8_t> bytes(size_t{counting.ByteCount()} + 1);
    CYqStream stream;
    // An empty result means failure. A viewport without overrides still gives the four bytes of
    // its count, so the two cannot be confused.
    if (counting.Error() || !stream.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data()))
        return {};
    stream.SetFileVersion(kZvdVersion);
    SaveVpLayers(stream);
    if (stream.Error())
        return {};
    bytes.resize(counting.ByteCount());
    return bytes;
}

bool ZvDbViewport::SetUndoOverrides(std::span<const uint8_t> bytes)
{
    // The stream opens on writable memory, hence the copy of the read-only bytes. Empty input is
    // refused before LoadVpLayers runs, so the present overrides stay.
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    CYqStream stream;
    if (copy.empty() || !stream.OpenMemory(static_cast<uint32_t>(copy.size()), copy.data()))
        return false;
    // Must be the version GetUndoOverrides wrote with, since LoadVpLayers picks the record layout
    // by it.
    stream.SetFileVersion(kZvdVersion);
    return LoadVpLayers(stream);
}

bool ZvDbViewport::LoadVpLayers(CYqStream& stream)
{
    // The list is replaced, not merged: overrides left in it would make the duplicate test below
    // drop the records read for the same layers. The old list is gone even when reading then
    // fails.
    vpLayers.Clear();
    const int32_t count = stream.ReadI32();
    const int32_t version = stream.FileVersion();
    // Chooses between full records and bare identifiers, and so the least size of one entry. Three
    // full records need 81 bytes; with 80 left the count is refused. The product is taken in 64
    // bits so that a huge count cannot wrap round and pass.
    const bool records = entHasLayout(version, kVportOverrideVersion + 1);
    const uint32_t each = records ? kVpLayerRecordBytes : 4;
    // A count the bytes left cannot hold is a broken record, not a reason to loop or allocate.
    if (count < 0 || (stream.Remaining() > 0 && static_cast<uint64_t>(count) * each > stream.Remaining())) {
        stream.SetError();
        return false;
    }
    for (int32_t i = 0; i < count && !stream.Error(); ++i) {
        uint64_t layerId = 0;
        // Read in the older form too, although nothing is made of it, so that the stream ends up
        // behind the list.
        stream.ReadId64(layerId);
        if (!records)
            continue;
        // All fields are read before any is judged; a record that is dropped further down must
        // still leave the stream at the start of the next.
        const bool shownOn = stream.ReadU8() != 0;
        const uint32_t lineColor = stream.ReadU32();
        const uint32_t areaColor = stream.ReadU32();
        uint64_t linetypeId = 0;
        stream.ReadId64(linetypeId);
        const int16_t weight = stream.ReadI16();
        // Without a drawing no layer can be looked up, so every record is read and dropped.
        ZvDbDrawing* drawing = GetDrawing();
        auto* record = drawing ? static_cast<ZvDbLayer*>(drawing->Layers().FindById(layerId)) : nullptr;
        auto* type = drawing && linetypeId ? static_cast<ZvDbLinetype*>(drawing->Linetypes().FindById(linetypeId))
                                               : nullptr;
        // An override of a layer or linetype the drawing no longer has is dropped; the rest of
        // the drawing reads on.
        if (!record || (linetypeId && !type) || FindVpLayer(*record))
            continue;
        // Cannot be null here, as FindVpLayer has just found no override for this layer. The new
        // override starts with the layer's own values, and the lines below replace them with the
        // stored ones.
        ZvVpLayer* o = AddVpLayer(*record);
        o->on = shownOn;
        o->color = lineColor;
        o->fillColor = areaColor;
        o->linetype = type;
        o->lineweight = weight;
    }
    return !stream.Error();
}

// Reads what Save wrote and also two older forms of the view, turning both into a centre and a
// scale. Values are stored directly, so loading reports no property changes.
bool ZvDbViewport::Load(CYqStream& stream)
{
    if (!LoadCommon(stream))
        return false;
    const int32_t version = stream.FileVersion();
    const double x1 = stream.ReadFinite();
    const double y1 = stream.ReadFinite();
    const double x2 = stream.ReadFinite();
    const double y2 = stream.ReadFinite();
    // Sorting accepts the corners in any order and makes the height below zero or more, which the
    // older scale formulas rely on.
    paper = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    const double h = paper.top - paper.bottom;
    if (entHasLayout(version, kVportViewVersion)) {
        viewCentre.x = stream.ReadFinite();
        viewCentre.y = stream.ReadFinite();
        viewScale = stream.ReadFinite();
    } else {
        // The older forms have an identifier ahead of the view; it is read only to get past it.
        uint64_t ignored = 0;
        stream.ReadId64(ignored);
        if (version <= kVportCentreHeightVersion) {
            viewCentre.x = stream.ReadFinite();
            viewCentre.y = stream.ReadFinite();
            const double modelHeight = stream.ReadFinite();
            // Model height over paper height: 50 model units on paper 10 high give scale 5. Paper
            // without height gives 0 instead of a division by zero, and the check after the angle
            // turns that into 1.
            viewScale = h > 0.0 ? modelHeight / h : 0.0;
        } else {
            const double mx1 = stream.ReadFinite();
            const double my1 = stream.ReadFinite();
            const double mx2 = stream.ReadFinite();
            const double my2 = stream.ReadFinite();
            // The middle of the window becomes the centre, and its height gives the scale: corners
            // (0,0) and (40,20) on paper 10 high give centre (20,10) and scale 2. The window's
            // width does not enter the scale, and fabs lets the corners come in any order.
            viewCentre = {(mx1 + mx2) / 2, (my1 + my2) / 2};
            viewScale = h > 0.0 ? std::fabs(my2 - my1) / h : 0.0;
        }
    }
    // Follows the view in each of the three forms, so it is read outside the branches.
    viewAngle = stream.ReadFinite();
    // A scale no setter gives would show nothing, or everything upside down.
    if (!(viewScale > 0.0) || !std::isfinite(viewScale))
        viewScale = 1.0;
    // The result can be ignored, because a failure also sets the stream's error, which the return
    // value reports.
    LoadVpLayers(stream);
    active = false;
    border = true;
    // The extents depend on the rectangle just read.
    Update();
    return !stream.Error();
}

// The layer properties an override holds.

bool ZvVpLayer::Holds(int32_t propId)
{
    // The range test needs the six colour ids to be consecutive, from the line colour to the fill
    // colour as RGB. GetProp and PutProp must handle exactly the ids accepted here: TakeLayerProp
    // leaves any other to the layer itself, but takes a false from those two as the final answer.
    return (propId >= kLayerPropColor && propId <= kLayerPropFillColorRgb) || propId == kLayerPropLinetype ||
           propId == kLayerPropLineweight || propId == kLayerPropVisible;
}

// The answer goes into the value registers, and the return value only says whether there is one.
// The layer pointer must be set, as the drawing is reached through it.
bool ZvVpLayer::GetProp(int32_t propId) const
{
    ApiValueRegisters& regs = apiState().apiValueRegisters;
    const ZvDbDrawing& drawing = layer->Drawing();
    switch (propId) {
    case kLayerPropColor:
    case kLayerPropColorIndex:
    case kLayerPropColorRgb:
        // The three colour forms have consecutive ids, so the difference, 0 to 2, tells which form
        // is wanted.
        return dbLayerColorGet(propId - kLayerPropColor, color, drawing);
    case kLayerPropFillColor:
    case kLayerPropFillColorIndex:
    case kLayerPropFillColorRgb:
        return dbLayerColorGet(propId - kLayerPropFillColor, fillColor, drawing);
    case kLayerPropLinetype:
        // An override without a linetype answers with handle 0 and empty text, and still counts as
        // answered.
        regs.handle = linetype ? linetype->Handle() : 0;
        apiSetResultText(linetype ? linetype->Name() : std::u16string());
        return true;
    case kLayerPropLineweight:
        regs.integer = lineweight;
        return true;
    case kLayerPropVisible:
        apiSetBoolRegisters(on);
        return true;
    default:
        return false;
    }
}

// Changes the override alone and leaves the layer as it is. When the value type does not fit,
// false is returned; for linetype, lineweight and visibility the old value then stays.
bool ZvVpLayer::PutProp(int32_t propId, int32_t valueType)
{
    const ApiValueRegisters& regs = apiState().apiValueRegisters;
    ZvDbDrawing& drawing = layer->Drawing();
    switch (propId) {
    case kLayerPropColor:
    case kLayerPropColorIndex:
    case kLayerPropColorRgb:
        return dbLayerColorFromRegisters(propId - kLayerPropColor, valueType, color);
    case kLayerPropFillColor:
    case kLayerPropFillColorIndex:
    case kLayerPropFillColorRgb:
        return dbLayerColorFromRegisters(propId - kLayerPropFillColor, valueType, fillColor);
    case kLayerPropLinetype: {
        // The linetype may be named by handle or by text; any other value type leaves the record
        // null and is refused. The cast below depends on both lookups giving linetypes only: one
        // asks for that kind, the other searches the linetype table.
        ZvDbTableRecord* record = nullptr;
        if (valueType == kApiTypeHandle)
            record = drawing.RecordFromHandle(regs.handle, kDbKindLinetype);
        else if (valueType == kApiTypeText)
            record = drawing.Linetypes().FindByName(apiResultText());
        if (!record)
            return false;
        linetype = static_cast<ZvDbLinetype*>(record);
        return true;
    }
    case kLayerPropLineweight:
        if (!apiIsIntType(valueType))
            return false;
        lineweight = regs.integer;
        return true;
    case kLayerPropVisible:
        if (!apiIsIntType(valueType))
            return false;
        // Any integer other than 0 means on.
        on = regs.integer != 0;
        return true;
    default:
        return false;
    }
}

// The property table.

namespace {

// The id is a template argument, so each property gets a plain function for its table row. It goes
// through RestoreField rather than the setter, because SetLeft, for one, would also shift the
// right side.
template <int32_t id>
void VportRestore(ZvDbViewport& v, const DbPropValue& value)
{
    v.RestoreField(id, dbReal(value));
}

// The view values are typed into the grid but refused through the registers.
bool VportNoRegisterPut(ZvDbViewport&, const DbPropValue&)
{
    return false;
}

// Makes a text handler from a setter of one real number. Text that is not a number returns false
// before the viewport is touched.
template <void (ZvDbViewport::*set)(double)>
bool VportTypedReal(ZvDbViewport& v, std::u16string_view text)
{
    double value = 0.0;
    if (!dbParseNumber(text, value))
        return false;
    (v.*set)(value);
    v.Update();
    return true;
}

// The caption row and eleven properties. Putting left or bottom shifts the rectangle, while right,
// top, width and height resize it; each of these calls Update afterwards because the setters leave
// the extents alone. Width and height need no restore, as their changes are reported as right and
// top.
constexpr std::array<DbProp<ZvDbViewport>, 12> kVportProps{{
    {.key = u"PROP_VPORT", .edit = kPropEditCaption},
    {.id = kVportPropLeft, .key = u"PROP_LEFT", .get = [](const ZvDbViewport& v) -> DbPropValue { return v.Paper().left; },
     .put = [](ZvDbViewport& v, const DbPropValue& x) { v.SetLeft(dbReal(x)); v.Update(); return true; },
     .restore = VportRestore<kVportPropLeft>},
    {.id = kVportPropBottom, .key = u"PROP_BOTTOM", .get = [](const ZvDbViewport& v) -> DbPropValue { return v.Paper().bottom; },
     .put = [](ZvDbViewport& v, const DbPropValue& x) { v.SetBottom(dbReal(x)); v.Update(); return true; },
     .restore = VportRestore<kVportPropBottom>},
    {.id = kVportPropRight, .key = u"PROP_RIGHT", .get = [](const ZvDbViewport& v) -> DbPropValue { return v.Paper().right; },
     .put = [](ZvDbViewport& v, const DbPropValue& x) { v.SetRight(dbReal(x)); v.Update(); return true; },
     .kind = DbPropKind::TextOnly,
     .restore = VportRestore<kVportPropRight>},
    {.id = kVportPropTop, .key = u"PROP_TOP", .get = [](const ZvDbViewport& v) -> DbPropValue { return v.Paper().top; },
     .put = [](ZvDbViewport& v, const DbPropValue& x) { v.SetTop(dbReal(x)); v.Update(); return true; },
     .kind = DbPropKind::TextOnly,
     .restore = VportRestore<kVportPropTop>},
    {.id = kVportPropWidth, .key = u"PROP_WIDTH",
     .get = [](const ZvDbViewport& v) -> DbPropValue { return v.Paper().right - v.Paper().left; },
     .put = [](ZvDbViewport& v, const DbPropValue& x) { const bool taken = v.SetWidth(dbReal(x)); v.Update(); return taken; }},
    {.id = kVportPropHeight, .key = u"PROP_HEIGHT",
     .get = [](const ZvDbViewport& v) -> DbPropValue { return v.Paper().top - v.Paper().bottom; },
     .put = [](ZvDbViewport& v, const DbPropValue& x) { const bool taken = v.SetHeight(dbReal(x)); v.Update(); return taken; }},
    {.id = kVportPropViewX, .key = u"PROP_VPORT_VX", .get = [](const ZvDbViewport& v) -> DbPropValue { return v.ViewCentre().x; },
     .put = VportNoRegisterPut, .putText = VportTypedReal<&ZvDbViewport::SetViewCentreX>,
     .restore = VportRestore<kVportPropViewX>},
    {.id = kVportPropViewY, .key = u"PROP_VPORT_VY", .get = [](const ZvDbViewport& v) -> DbPropValue { return v.ViewCentre().y; },
     .put = VportNoRegisterPut, .putText = VportTypedReal<&ZvDbViewport::SetViewCentreY>,
     .restore = VportRestore<kVportPropViewY>},
    {.id = kVportPropScale, .key = u"PROP_VPORT_VSCALE", .get = [](const ZvDbViewport& v) -> DbPropValue { return v.ViewScale(); },
     .put = VportNoRegisterPut,
     .row = [](const ZvDbViewport& v, ZvPropDesc& d) { d.readOnly = d.readOnly || v.IsFixedScale(); },
     .putText = [](ZvDbViewport& v, std::u16string_view text) {
         double value = 0.0;
         // A scale not above 0 is refused by SetScale, so its result is passed on. Update is not
         // needed, since the extents depend on the paper rectangle alone.
         return dbParseNumber(text, value) && v.SetScale(true, value);
     },
     .restore = VportRestore<kVportPropScale>},
    {.id = kVportPropAngle, .key = u"PROP_VPORT_VANGLE", .get = [](const ZvDbViewport& v) -> DbPropValue { return v.ViewAngle(); },
     .put = VportNoRegisterPut, .form = DbPropForm::Angle,
     .putText = [](ZvDbViewport& v, std::u16string_view text) {
         double value = 0.0;
         // The drawing's settings take part in reading the text, so the same input can mean
         // different angles in different drawings.
         if (!dbParseAngle(text, v.DrawingSettings(), value))
             return false;
         v.SetViewAngle(value);
         return true;
     },
     .restore = VportRestore<kVportPropAngle>},
    {.id = kVportPropFixScale, .key = u"PROP_VPORT_FIXSCALE", .edit = kPropEditChoice,
     .get = [](const ZvDbViewport& v) -> DbPropValue { return v.IsFixedScale(); },
     .put = [](ZvDbViewport& v, const DbPropValue& x) { v.SetFixedScale(dbBool(x)); return true; },
     .shorts = DbPropShorts::NoYes, .kind = DbPropKind::TextOnly},
}};

const DbPropTable kVportTable{kVportProps};

} // namespace

const DbPropClass* ZvDbViewport::PropClass() const
{
    // One constant table serves all viewports, so the pointer does not depend on this object's
    // lifetime.
    return &kVportTable;
}
