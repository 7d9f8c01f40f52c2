// The terrain properties: one table per kind (point, triangle, model), each row the identifier,
// the value type, the reading and, when the property is writable, the writing.
#include "engine/features/tin_props.h"

#include "engine/features/tin_model.h"
#include "engine/geometry/ge_angle.h"
#include "engine/runtime/api_state.h"
#include "include/zorvik.h"

#include <cmath>
#include <string>
#include <variant>

namespace {

using TinValue = std::variant<bool, int32_t, double, std::u16string, ApiHandle>;
// The numbers follow the order of the alternatives in TinValue. FromRegisters fills the
// alternative named here, and the row's put takes it out with std::get, so a row's type and its
// put must agree. Reading does not consult the type.
enum class TinType : size_t { Bool = 0, Int = 1, Real = 2, Text = 3, Handle = 4 };

// One row of a property table. The accessors are plain function pointers, so the lambdas in the
// tables cannot capture anything; whatever varies between similar rows has to be a template
// parameter, as in AttributeRow, CornerRow, ViewRow and ColourRow.
template <class O> struct TinProp {
    int32_t id;
    TinType type;
    TinValue (*get)(O&);
    // Null: read only.
    bool (*put)(O&, const TinValue&) = nullptr;
};

// The current point-colour slot of properties 1842 and 1843.
uint32_t& CurrentColourSlot()
{
    // Kept outside the model and across calls: a caller first puts the slot, then reads or writes
    // the colour in it. It starts at 0.
    static uint32_t slot = 0;
    return slot;
}

// The value of the put's register when its kind fits the property's type.
bool FromRegisters(TinType type, int32_t valueType, TinValue& out)
{
    // The value to put waits in the shared API registers, and valueType tells which of them holds
    // it. A false return leaves the property as it was, since Dispatch then skips the put.
    const ApiValueRegisters& r = apiRegisters();
    switch (type) {
    case TinType::Bool:
        if (!apiIsIntType(valueType))
            return false;
        // A switch also takes an integer: 0 turns it off, and 5 or -1 turns it on.
        out = valueType == kApiTypeBool ? r.boolean : r.integer != 0;
        return true;
    case TinType::Int:
        if (!apiIsIntType(valueType))
            return false;
        out = r.integer;
        return true;
    case TinType::Real:
        // An integer is not widened to a real here, and NaN or infinity is refused, so no such
        // value reaches a coordinate or the contour step through a put.
        if (valueType != kApiTypeReal || !std::isfinite(r.real))
            return false;
        out = r.real;
        return true;
    case TinType::Text:
        if (valueType != kApiTypeText)
            return false;
        out = std::u16string(apiResultText());
        return true;
    // Handles can be read but not put, even if a row were given a put function.
    case TinType::Handle:
        return false;
    }
    return false;
}

// The register is chosen by the alternative the getter returned, not by the row's declared type,
// so a getter must return exactly the kind its callers expect. ApiHandle is what remains for the
// last branch.
void ToRegisters(const TinValue& v)
{
    ApiValueRegisters& r = apiRegisters();
    if (const bool* b = std::get_if<bool>(&v))
        apiSetBoolRegisters(*b);
    else if (const int32_t* i = std::get_if<int32_t>(&v))
        r.integer = *i;
    else if (const double* d = std::get_if<double>(&v))
        r.real = *d;
    else if (const std::u16string* s = std::get_if<std::u16string>(&v))
        apiSetResultText(*s);
    else
        r.handle = std::get<ApiHandle>(v);
}

// Common path of the point, triangle and model properties. The table is searched from the top and
// the first row with the identifier settles the call, so a second row with the same identifier
// would never be reached. An unknown identifier gives false. On reading, valueType is ignored and
// the result goes to the registers.
template <class O, size_t N>
bool Dispatch(const TinProp<O> (&table)[N], O& object, int32_t id, int32_t valueType, bool put)
{
    for (const TinProp<O>& row : table) {
        if (row.id != id)
            continue;
        if (!put) {
            ToRegisters(row.get(object));
            return true;
        }
        TinValue value;
        // The order matters: a row without a put fails first, then a value of the wrong kind, and
        // only a converted value reaches the put, whose own answer is returned.
        return row.put && FromRegisters(row.type, valueType, value) && row.put(object, value);
    }
    return false;
}

// This and the two helpers below throw on any other alternative, so they belong only in puts whose
// row names the matching type.
double Real(const TinValue& v)
{
    return std::get<double>(v);
}
int32_t Int(const TinValue& v)
{
    return std::get<int32_t>(v);
}
const std::u16string& Text(const TinValue& v)
{
    return std::get<std::u16string>(v);
}

std::u16string Attribute(const CTinPoint& p, size_t line)
{
    // When the split yields nothing, the line reads as empty text and the read still succeeds.
    const auto lines = p.SplitAttributes();
    return lines ? (*lines)[line] : std::u16string();
}

// The ten lines have consecutive identifiers: L = 3 answers to CAD_PROP_TIN_PNT_ATTR + 3. The
// result of SetAttribute becomes the answer of the put, so a refusal there reaches the caller.
template <size_t L> TinProp<CTinPoint> AttributeRow()
{
    return {CAD_PROP_TIN_PNT_ATTR + static_cast<int32_t>(L), TinType::Text,
            [](CTinPoint& p) -> TinValue { return Attribute(p, L); },
            [](CTinPoint& p, const TinValue& v) { return p.SetAttribute(L, Text(v)); }};
}

// The one-line puts use the comma operator: the change runs first and the final true is the
// answer. Putting X or Y also calls Edited() on the model, while putting Z changes the height
// alone.
const TinProp<CTinPoint> kPointProps[] = {
    {CAD_PROP_TIN_PNT_I, TinType::Int, [](CTinPoint& p) -> TinValue { return p.number; }},
    {CAD_PROP_TIN_PNT_X, TinType::Real, [](CTinPoint& p) -> TinValue { return p.x; },
     [](CTinPoint& p, const TinValue& v) { return p.x = Real(v), tinModel().Edited(), true; }},
    {CAD_PROP_TIN_PNT_Y, TinType::Real, [](CTinPoint& p) -> TinValue { return p.y; },
     [](CTinPoint& p, const TinValue& v) { return p.y = Real(v), tinModel().Edited(), true; }},
    {CAD_PROP_TIN_PNT_Z, TinType::Real, [](CTinPoint& p) -> TinValue { return p.z; },
     [](CTinPoint& p, const TinValue& v) { return p.z = Real(v), true; }},
    {CAD_PROP_TIN_PNT_NAME, TinType::Text, [](CTinPoint& p) -> TinValue { return p.Name(); },
     [](CTinPoint& p, const TinValue& v) { return p.SetName(Text(v)), true; }},
    {CAD_PROP_TIN_PNT_DESCR, TinType::Text, [](CTinPoint& p) -> TinValue { return p.Description(); },
     [](CTinPoint& p, const TinValue& v) { return p.SetDescription(Text(v)), true; }},
    {CAD_PROP_TIN_PNT_ICOLOR, TinType::Int, [](CTinPoint& p) -> TinValue { return int32_t{p.colourIndex}; },
     [](CTinPoint& p, const TinValue& v) {
         // An index beyond the colours in use is ignored, and still answered as done.
         const auto index = static_cast<uint8_t>(Int(v) & 0xFF);
         // The index has already been cut to its low byte, so 258 is compared as 2.
         if (index < tinModel().pointColourCount)
             p.colourIndex = index;
         return true;
     }},
    {CAD_PROP_TIN_PNT_IMGFILE, TinType::Text, [](CTinPoint& p) -> TinValue { return p.ImageFile(); },
     [](CTinPoint& p, const TinValue& v) { return p.SetImageFile(Text(v)), true; }},
    {CAD_PROP_TIN_PNT_IMGFILE2, TinType::Text,
     [](CTinPoint& p) -> TinValue {
         // Works on a copy, so the model's folder keeps its form. A separator is added when the
         // folder has more than one character and ends in neither slash: "img" and "a.png" give
         // "img\a.png", while "img/" gives "img/a.png". An empty folder leaves the bare file name.
         std::u16string path = tinModel().imageFolder;
         if (path.size() > 1 && path.back() != u'\\' && path.back() != u'/')
             path.push_back(u'\\');
         return path + p.ImageFile();
     }},
    AttributeRow<0>(), AttributeRow<1>(), AttributeRow<2>(), AttributeRow<3>(), AttributeRow<4>(),
    AttributeRow<5>(), AttributeRow<6>(), AttributeRow<7>(), AttributeRow<8>(), AttributeRow<9>(),
};

template <size_t P, int Axis> TinProp<CTinTrian> CornerRow()
{
    // Three identifiers per corner, in the order X, Y, Z: P = 2 and Axis = 1 is the first
    // identifier plus 7, the Y of the third corner. The value comes from the shared point, so it
    // follows a put on that point. No put is given, so corners are read only here.
    return {CAD_PROP_TIN_TR_PT0X + static_cast<int32_t>(3 * P) + Axis, TinType::Real, [](CTinTrian& t) -> TinValue {
                const CTinPoint& p = *t.pt[P];
                return Axis == 0 ? p.x : (Axis == 1 ? p.y : p.z);
            }};
}

// Only the flags and the mark can be put. The centre, normal and box values are asked of Plane()
// and Box() at each read, so this table holds no copy that could go stale.
const TinProp<CTinTrian> kTrianProps[] = {
    {CAD_PROP_TIN_TR_I, TinType::Int, [](CTinTrian& t) -> TinValue { return t.number; }},
    {CAD_PROP_TIN_TR_PT0, TinType::Handle, [](CTinTrian& t) -> TinValue { return t.pt[0]->Handle(); }},
    {CAD_PROP_TIN_TR_PT1, TinType::Handle, [](CTinTrian& t) -> TinValue { return t.pt[1]->Handle(); }},
    {CAD_PROP_TIN_TR_PT2, TinType::Handle, [](CTinTrian& t) -> TinValue { return t.pt[2]->Handle(); }},
    CornerRow<0, 0>(), CornerRow<0, 1>(), CornerRow<0, 2>(), CornerRow<1, 0>(), CornerRow<1, 1>(),
    CornerRow<1, 2>(), CornerRow<2, 0>(), CornerRow<2, 1>(), CornerRow<2, 2>(),
    {CAD_PROP_TIN_TR_XC, TinType::Real, [](CTinTrian& t) -> TinValue { return t.Plane().xc; }},
    {CAD_PROP_TIN_TR_YC, TinType::Real, [](CTinTrian& t) -> TinValue { return t.Plane().yc; }},
    {CAD_PROP_TIN_TR_ZC, TinType::Real, [](CTinTrian& t) -> TinValue { return t.Plane().zc; }},
    {CAD_PROP_TIN_TR_NVX, TinType::Real, [](CTinTrian& t) -> TinValue { return t.Plane().nx; }},
    {CAD_PROP_TIN_TR_NVY, TinType::Real, [](CTinTrian& t) -> TinValue { return t.Plane().ny; }},
    {CAD_PROP_TIN_TR_NVZ, TinType::Real, [](CTinTrian& t) -> TinValue { return t.Plane().nz; }},
    {CAD_PROP_TIN_TR_NANG, TinType::Real, [](CTinTrian& t) -> TinValue { return geVectorAngle({t.Plane().nx, t.Plane().ny}); }},
    {CAD_PROP_TIN_TR_XMIN, TinType::Real, [](CTinTrian& t) -> TinValue { return t.Box().xmin; }},
    {CAD_PROP_TIN_TR_YMIN, TinType::Real, [](CTinTrian& t) -> TinValue { return t.Box().ymin; }},
    {CAD_PROP_TIN_TR_ZMIN, TinType::Real, [](CTinTrian& t) -> TinValue { return t.Box().zmin; }},
    {CAD_PROP_TIN_TR_XMAX, TinType::Real, [](CTinTrian& t) -> TinValue { return t.Box().xmax; }},
    {CAD_PROP_TIN_TR_YMAX, TinType::Real, [](CTinTrian& t) -> TinValue { return t.Box().ymax; }},
    {CAD_PROP_TIN_TR_ZMAX, TinType::Real, [](CTinTrian& t) -> TinValue { return t.Box().zmax; }},
    {CAD_PROP_TIN_TR_DX, TinType::Real, [](CTinTrian& t) -> TinValue { return t.Box().xmax - t.Box().xmin; }},
    {CAD_PROP_TIN_TR_DY, TinType::Real, [](CTinTrian& t) -> TinValue { return t.Box().ymax - t.Box().ymin; }},
    {CAD_PROP_TIN_TR_DZ, TinType::Real, [](CTinTrian& t) -> TinValue { return t.Box().zmax - t.Box().zmin; }},
    {CAD_PROP_TIN_TR_FLAGS, TinType::Int, [](CTinTrian& t) -> TinValue { return int32_t{t.flags}; },
     [](CTinTrian& t, const TinValue& v) { return t.flags = static_cast<uint8_t>(Int(v) & 0xFF), true; }},
    {CAD_PROP_TIN_TR_MARK, TinType::Bool, [](CTinTrian& t) -> TinValue { return (t.flags & 1) != 0; },
     [](CTinTrian& t, const TinValue& v) {
         // The mark is bit 0 of the flags and the other bits stay: flags 6 become 7 when marked
         // and 6 again when unmarked. The flags property writes the same byte whole, mark
         // included.
         t.flags = static_cast<uint8_t>(std::get<bool>(v) ? (t.flags | 1) : (t.flags & ~1));
         return true;
     }},
};

// The switch index is a template parameter, while the identifier is passed separately, so the
// order of the switches and that of the identifiers need not match.
template <size_t V> TinProp<CTinModel> ViewRow(int32_t id)
{
    return {id, TinType::Bool, [](CTinModel& m) -> TinValue { return m.view[V]; },
            [](CTinModel& m, const TinValue& v) { return m.view[V] = std::get<bool>(v), true; }};
}

template <size_t C> TinProp<CTinModel> ColourRow(int32_t id)
{
    // Colours are stored unsigned but travel as signed integers with the same bits: 0xFFFFFFFF
    // reads as -1, and putting -1 stores 0xFFFFFFFF again. No range is checked.
    return {id, TinType::Int, [](CTinModel& m) -> TinValue { return static_cast<int32_t>(m.colours[C]); },
            [](CTinModel& m, const TinValue& v) { return m.colours[C] = static_cast<uint32_t>(Int(v)), true; }};
}

// File name, extents and counts have no put. The DX, DY and DZ rows subtract the stored extents,
// so they are as current as those: xmin 10 and xmax 35 give 25.
const TinProp<CTinModel> kModelProps[] = {
    {CAD_PROP_TIN_FILENAME, TinType::Text, [](CTinModel& m) -> TinValue { return m.fileName; }},
    {CAD_PROP_TIN_XMIN, TinType::Real, [](CTinModel& m) -> TinValue { return m.xmin; }},
    {CAD_PROP_TIN_XMAX, TinType::Real, [](CTinModel& m) -> TinValue { return m.xmax; }},
    {CAD_PROP_TIN_YMIN, TinType::Real, [](CTinModel& m) -> TinValue { return m.ymin; }},
    {CAD_PROP_TIN_YMAX, TinType::Real, [](CTinModel& m) -> TinValue { return m.ymax; }},
    {CAD_PROP_TIN_ZMIN, TinType::Real, [](CTinModel& m) -> TinValue { return m.zmin; }},
    {CAD_PROP_TIN_ZMAX, TinType::Real, [](CTinModel& m) -> TinValue { return m.zmax; }},
    {CAD_PROP_TIN_DX, TinType::Real, [](CTinModel& m) -> TinValue { return m.xmax - m.xmin; }},
    {CAD_PROP_TIN_DY, TinType::Real, [](CTinModel& m) -> TinValue { return m.ymax - m.ymin; }},
    {CAD_PROP_TIN_DZ, TinType::Real, [](CTinModel& m) -> TinValue { return m.zmax - m.zmin; }},
    {CAD_PROP_TIN_NPOINTS, TinType::Int, [](CTinModel& m) -> TinValue { return static_cast<int32_t>(m.PointCount()); }},
    {CAD_PROP_TIN_NTRIANS, TinType::Int, [](CTinModel& m) -> TinValue { return static_cast<int32_t>(m.TrianCount()); }},
    {CAD_PROP_TIN_NBNDPTS, TinType::Int,
     [](CTinModel& m) -> TinValue { return static_cast<int32_t>(m.Boundary().size()); }},
    ViewRow<kTinViewPoints>(CAD_PROP_TIN_VIEWPT),
    ViewRow<kTinViewNames>(CAD_PROP_TIN_VIEWPTN),
    ViewRow<kTinViewNumbers>(CAD_PROP_TIN_VIEWPTI),
    ViewRow<kTinViewZ>(CAD_PROP_TIN_VIEWPTZ),
    ViewRow<kTinViewTriangles>(CAD_PROP_TIN_VIEWTR),
    ViewRow<kTinViewFill>(CAD_PROP_TIN_VIEWTRF),
    ViewRow<kTinViewTriNumbers>(CAD_PROP_TIN_VIEWTRI),
    ViewRow<kTinViewVectors>(CAD_PROP_TIN_VIEWTRV),
    ViewRow<kTinViewBoundary>(CAD_PROP_TIN_VIEWBND),
    ViewRow<kTinViewBndNumbers>(CAD_PROP_TIN_VIEWBNDI),
    ViewRow<kTinViewIsolines>(CAD_PROP_TIN_VIEWISO),
    {CAD_PROP_TIN_NCOLPNT, TinType::Int, [](CTinModel& m) -> TinValue { return static_cast<int32_t>(m.pointColourCount); },
     [](CTinModel& m, const TinValue& v) {
         // This is a count, so kTinPointColours itself is allowed. Lowering it does not move the
         // current slot, which may then lie beyond the colours in use.
         if (Int(v) < 0 || Int(v) > static_cast<int32_t>(kTinPointColours))
             return false;
         m.pointColourCount = static_cast<uint32_t>(Int(v));
         return true;
     }},
    {CAD_PROP_TIN_ICOLPNT, TinType::Int, [](CTinModel&) -> TinValue { return static_cast<int32_t>(CurrentColourSlot()); },
     [](CTinModel& m, const TinValue& v) {
         // A slot is an index, so the upper limit is excluded: with 3 colours in use, 0 to 2 pass,
         // and with none every slot is refused.
         if (Int(v) < 0 || Int(v) >= static_cast<int32_t>(m.pointColourCount))
             return false;
         CurrentColourSlot() = static_cast<uint32_t>(Int(v));
         return true;
     }},
    {CAD_PROP_TIN_COLPNT, TinType::Int,
     [](CTinModel& m) -> TinValue { return static_cast<int32_t>(m.GetPointColor(CurrentColourSlot())); },
     [](CTinModel& m, const TinValue& v) {
         // The slot is tested again because the count may have dropped since it was chosen: slot 4
         // picked with five colours is out of use once the count is 3. The put then changes
         // nothing but still answers true.
         if (CurrentColourSlot() < m.pointColourCount && CurrentColourSlot() < kTinPointColours)
             m.pointColours[CurrentColourSlot()] = static_cast<uint32_t>(Int(v));
         return true;
     }},
    ColourRow<kTinColTriangle>(CAD_PROP_TIN_COLTR),
    ColourRow<kTinColTriNumber>(CAD_PROP_TIN_COLTRI),
    ColourRow<kTinColVector>(CAD_PROP_TIN_COLTRV),
    ColourRow<kTinColIsoline>(CAD_PROP_TIN_COLISO),
    ColourRow<kTinColIsoBold>(CAD_PROP_TIN_COLISOB),
    {CAD_PROP_TIN_ISOSTEP, TinType::Real, [](CTinModel& m) -> TinValue { return m.isoStep; },
     [](CTinModel& m, const TinValue& v) { return m.SetIsoStep(Real(v)), true; }},
    {CAD_PROP_TIN_ISOBOLD, TinType::Int, [](CTinModel& m) -> TinValue { return m.isoBold; },
     [](CTinModel& m, const TinValue& v) {
         // A value outside 2 to 10 keeps the old setting and is answered as done, unlike the
         // colour count, which answers false. VisitTriangles passes this setting to Isolines
         // together with the step.
         if (Int(v) >= 2 && Int(v) <= 10)
             m.isoBold = Int(v);
         return true;
     }},
    {CAD_PROP_TIN_ISOBASE, TinType::Real, [](CTinModel& m) -> TinValue { return m.isoBase; },
     [](CTinModel& m, const TinValue& v) { return m.isoBase = Real(v), true; }},
    {CAD_PROP_TIN_IMGDIR, TinType::Text, [](CTinModel& m) -> TinValue { return m.imageFolder; },
     [](CTinModel& m, const TinValue& v) { return m.SetImageFolder(Text(v)), true; }},
};

} // namespace

bool tinPointProp(ApiHandle handle, int32_t id, int32_t valueType, bool put)
{
    CTinPoint* p = apiHandleGet<CTinPoint>(handle);
    // The tests run left to right: a handle that gives no point, or a model whose validity mark
    // differs, ends in false before the table is searched or a register touched.
    return p && tinModel().Validity() == kTinModelValidity && Dispatch(kPointProps, *p, id, valueType, put);
}

bool tinTrianProp(ApiHandle handle, int32_t id, int32_t valueType, bool put)
{
    CTinTrian* t = apiHandleGet<CTinTrian>(handle);
    // Same guards as for points, with the triangle table.
    return t && tinModel().Validity() == kTinModelValidity && Dispatch(kTrianProps, *t, id, valueType, put);
}

// The handle is not used, as there is one model, reached through tinModel(). The write guard
// relies on the numbering of the identifiers: a new writable property numbered below
// CAD_PROP_TIN_VIEWPT would be refused here even if its row had a put.
bool tinModelProp(ApiHandle, int32_t id, int32_t valueType, bool put)
{
    CTinModel& m = tinModel();
    if (m.Validity() != kTinModelValidity)
        return false;
    // The model's readings below the display switches are not writable.
    if (put && id < CAD_PROP_TIN_VIEWPT)
        return false;
    return Dispatch(kModelProps, m, id, valueType, put);
}
