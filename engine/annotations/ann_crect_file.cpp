// ZvDbClipRect's record in the drawing file, the writer and the reader side by side (one text
// holding the number before version 107), and its property table.
#include "engine/annotations/ann_crect.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_prop_table.h"
#include "engine/entities/ent_shared.h"

#include <array>
#include <cwctype>

namespace {

// From this version the record holds the number and the name; before it one short text whose
// leading integer is the number.
inline constexpr int32_t kCRectNamedVersion = 107;
// The stored name must be shorter than this; the old text shorter than 16.
inline constexpr size_t kCRectStoredNameMax = 63;
inline constexpr size_t kCRectOldTextMax = 16;

// The leading decimal integer of a text (after blanks, with a sign), 0 when none; saturated.
uint32_t LeadingNumber(std::u16string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    // The sign is consumed whichever it is, so "+7" reads as 7. A sign with no digit after it
    // leaves the value at 0.
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    int64_t value = 0;
    // The clamp is applied after every digit, so the 64-bit value cannot overflow however long the
    // digit run is: "99999999999" stays at 2147483647.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - u'0'), INT32_MAX);
    // A negative number keeps its two's complement bits: "-5" becomes 0xFFFFFFFB, the same value
    // that Load gets by casting a stored signed -5 in the newer record.
    return static_cast<uint32_t>(static_cast<int32_t>(negative ? -value : value));
}

} // namespace

// Writes only the newer layout, so the order of fields here must stay that of Load's first branch
// and the five doubles after it. The single writes are not checked one by one; the stream's error
// state is asked once at the end.
bool ZvDbClipRect::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteI32(static_cast<int32_t>(number));
    stream.WriteString(name);
    stream.WriteDouble(centre.x);
    stream.WriteDouble(centre.y);
    stream.WriteDouble(width);
    stream.WriteDouble(height);
    stream.WriteDouble(angle);
    return !stream.Error();
}

// Fills the fields directly, without the setters the property table uses. On false some fields may
// already hold values from the record.
bool ZvDbClipRect::Load(CYqStream& stream)
{
    if (!LoadCommon(stream))
        return false;
    std::u16string text;
    if (entHasLayout(stream.FileVersion(), kCRectNamedVersion)) {
        number = static_cast<uint32_t>(stream.ReadI32());
        // The stored text has its own limit, apart from the length of a name: a text that passes
        // the first but exceeds kCRectNameMax is cut, not refused.
        stream.ReadString(text, kCRectStoredNameMax);
        name = text.substr(0, std::min(text.size(), kCRectNameMax));
    } else {
        // An old text such as "12 abc" gives number 12 and the rest is dropped. That record has no
        // name, so one the object held before is cleared.
        stream.ReadString(text, kCRectOldTextMax);
        number = LeadingNumber(text);
        name.clear();
    }
    centre.x = stream.ReadFinite();
    centre.y = stream.ReadFinite();
    width = stream.ReadFinite();
    height = stream.ReadFinite();
    angle = stream.ReadFinite();
    // Runs after all five geometry values are set, and before the final error check.
    Update();
    return !stream.Error();
}

namespace {

// The array size is fixed at ten, so a new row needs the count raised too. The put of a geometry
// row hands back the setter's result, while its restore ignores that result and calls Update
// itself. Length and area are computed on each get and have no put: a 4 by 3 rectangle gives 14
// and 12.
constexpr std::array<DbProp<ZvDbClipRect>, 10> kCRectProps{{
    {.key = u"PROP_RECT", .edit = kPropEditCaption},
    // Shown, and put by a host, but never typed into the grid.
    {.id = kCRectPropId, .key = u"PROP_RECT_ID",
     .get = [](const ZvDbClipRect& r) -> DbPropValue { return static_cast<int32_t>(r.Number()); },
     .put = [](ZvDbClipRect& r, const DbPropValue& v) { return r.SetNumber(static_cast<uint32_t>(dbInt(v))); },
     .flags = kPropFlagReadOnly, .putText = [](ZvDbClipRect&, std::u16string_view) { return false; }},
    {.id = kCRectPropName, .key = u"PROP_RECT_NAME", .get = [](const ZvDbClipRect& r) -> DbPropValue { return r.Name(); },
     .put = [](ZvDbClipRect& r, const DbPropValue& v) {
         // The value must hold a u16string, as std::get throws for another alternative.
         r.SetName(std::get<std::u16string>(v));
         // Reports success even when the name was the same already.
         return true;
     }},
    {.id = kCRectPropX, .key = u"PROP_XCEN", .get = [](const ZvDbClipRect& r) -> DbPropValue { return r.Centre().x; },
     .put = [](ZvDbClipRect& r, const DbPropValue& v) { return r.SetCentreX(dbReal(v)); },
     .restore = [](ZvDbClipRect& r, const DbPropValue& v) { r.SetCentreX(dbReal(v)); r.Update(); }},
    {.id = kCRectPropY, .key = u"PROP_YCEN", .get = [](const ZvDbClipRect& r) -> DbPropValue { return r.Centre().y; },
     .put = [](ZvDbClipRect& r, const DbPropValue& v) { return r.SetCentreY(dbReal(v)); },
     .restore = [](ZvDbClipRect& r, const DbPropValue& v) { r.SetCentreY(dbReal(v)); r.Update(); }},
    {.id = kCRectPropW, .key = u"PROP_WIDTH", .get = [](const ZvDbClipRect& r) -> DbPropValue { return r.Width(); },
     .put = [](ZvDbClipRect& r, const DbPropValue& v) { return r.SetWidth(dbReal(v)); },
     .restore = [](ZvDbClipRect& r, const DbPropValue& v) { r.SetWidth(dbReal(v)); r.Update(); }},
    {.id = kCRectPropH, .key = u"PROP_HEIGHT", .get = [](const ZvDbClipRect& r) -> DbPropValue { return r.Height(); },
     .put = [](ZvDbClipRect& r, const DbPropValue& v) { return r.SetHeight(dbReal(v)); },
     .restore = [](ZvDbClipRect& r, const DbPropValue& v) { r.SetHeight(dbReal(v)); r.Update(); }},
    {.id = kCRectPropAngle, .key = u"PROP_ANGLE", .get = [](const ZvDbClipRect& r) -> DbPropValue { return r.Angle(); },
     .put = [](ZvDbClipRect& r, const DbPropValue& v) { return r.SetAngle(dbReal(v)); }, .form = DbPropForm::Angle,
     .restore = [](ZvDbClipRect& r, const DbPropValue& v) { r.SetAngle(dbReal(v)); r.Update(); }},
    {.id = kCRectPropLen, .get = [](const ZvDbClipRect& r) -> DbPropValue { return 2.0 * (r.Width() + r.Height()); },
     .flags = kPropFlagReadOnly},
    {.id = kCRectPropArea, .get = [](const ZvDbClipRect& r) -> DbPropValue { return r.Width() * r.Height(); },
     .flags = kPropFlagReadOnly},
}};

const DbPropTable kCRectTable{kCRectProps};

} // namespace

const DbPropClass* ZvDbClipRect::PropClass() const
{
    // The table is one static object shared by all clip rectangles, so the caller must not delete
    // it.
    return &kCRectTable;
}
