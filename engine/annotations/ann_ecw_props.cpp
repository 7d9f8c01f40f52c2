// ZvDbECW's property table: the nine rows of the property grid and the typed reads; only the
// border is written.
#include "engine/annotations/ann_ecw.h"

#include "engine/base/yqformat.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_format.h"
#include "engine/database/db_prop_table.h"
#include "engine/database/db_settings.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>

namespace {

using Ecw = ZvDbECW;

// The width row shows the drawing's number of decimals with a point, whatever the length format.
constexpr int kEcwMaxDecimals = 8;

// The drawing's precision is clamped to 0 to 8 before use: a setting of 12 shows 8 decimals and
// one of -1 shows none.
std::u16string EcwFixed(const Ecw& e, double value)
{
    const int decimals = std::clamp(e.DrawingSettings().linearPrecision, 0, kEcwMaxDecimals);
    return yqFormatReal(value, decimals, false, false, u'f', u'.');
}

// Follows the drawing's length format, unlike EcwFixed, so height and pixel sizes can read
// differently from the width.
std::u16string EcwLength(const Ecw& e, double value)
{
    return dbFormatLength(e.DrawingSettings(), value);
}

// SetBorder's false means only that nothing changed, so it is not passed on: writing the value
// already set counts as accepted.
bool EcwPutBorder(Ecw& e, const DbPropValue& v)
{
    e.SetBorder(dbBool(v));
    return true;
}

// Text that is no integer is refused and leaves the border alone. Zero switches it off and any
// other number switches it on, so 2 works like 1.
bool EcwBorderByText(Ecw& e, std::u16string_view text)
{
    int32_t n = 0;
    if (!dbParseInteger(text, n))
        return false;
    e.SetBorder(n != 0);
    return true;
}

// Property values are signed 32-bit integers. A count above their range is held at the top, so
// 3000000000 gives 2147483647 and not a negative number.
int32_t EcwCount(uint32_t n)
{
    return static_cast<int32_t>(std::min<uint32_t>(n, INT32_MAX));
}

// The first nine entries carry a key and make up the grid, caption included; the last eight have
// only an identifier. The array size is fixed, so adding an entry means raising 17 as well, and
// entries left out would be filled with empty ones.
constexpr std::array<DbProp<Ecw>, 17> kEcwProps{{
    {.key = u"PROP_ECW", .edit = kPropEditCaption},
    {.id = kEcwRowName, .key = u"PROP_ECW_NAME", .get = [](const Ecw& e) -> DbPropValue { return e.ShortName(); },
     .kind = DbPropKind::TextOnly},
    {.id = kEcwPropFileName, .key = u"PROP_ECW_PATH", .get = [](const Ecw& e) -> DbPropValue { return e.FileName(); }},
    {.id = kEcwRowSize, .key = u"PROP_ECW_SIZE", .flags = kPropFlagReadOnly,
     .text = [](const Ecw& e) {
         // Columns, rows and bands, for example "40000 x 30000 x 3". Information still at its
         // defaults shows "0 x 0 x 0".
         return yqFormatPrintf(u"%d x %d x %d", {EcwCount(e.Info().columns), EcwCount(e.Info().rows), e.Info().bands});
     }},
    {.id = kEcwPropW, .key = u"PROP_WIDTH", .get = [](const Ecw& e) -> DbPropValue { return e.Width(); },
     .flags = kPropFlagReadOnly, .text = [](const Ecw& e) { return EcwFixed(e, e.Width()); }},
    {.id = kEcwPropH, .key = u"PROP_HEIGHT", .get = [](const Ecw& e) -> DbPropValue { return e.Height(); },
     .flags = kPropFlagReadOnly, .text = [](const Ecw& e) { return EcwLength(e, e.Height()); }},
    {.id = kEcwPropScaleX, .key = u"PROP_ECW_SCALEX", .get = [](const Ecw& e) -> DbPropValue { return e.GetPixelSizeX(); },
     .flags = kPropFlagReadOnly, .text = [](const Ecw& e) { return EcwLength(e, e.GetPixelSizeX()); }},
    {.id = kEcwPropScaleY, .key = u"PROP_ECW_SCALEY", .get = [](const Ecw& e) -> DbPropValue { return e.GetPixelSizeY(); },
     .flags = kPropFlagReadOnly, .text = [](const Ecw& e) { return EcwLength(e, e.GetPixelSizeY()); }},
    {.id = kEcwPropBorder, .key = u"PROP_IMAGE_BORDER", .edit = kPropEditChoice,
     .get = [](const Ecw& e) -> DbPropValue { return e.HasBorder(); }, .put = EcwPutBorder, .shorts = DbPropShorts::NoYes,
     .putText = EcwBorderByText},
    // Served through the value registers only.
    {.id = kEcwPropLoaded, .get = [](const Ecw& e) -> DbPropValue { return e.IsLoaded(); }},
    {.id = kEcwPropXMin, .get = [](const Ecw& e) -> DbPropValue { return e.Left(); }},
    {.id = kEcwPropYMin, .get = [](const Ecw& e) -> DbPropValue { return e.Bottom(); }},
    {.id = kEcwPropXMax, .get = [](const Ecw& e) -> DbPropValue { return e.Left() + e.Width(); }},
    {.id = kEcwPropYMax, .get = [](const Ecw& e) -> DbPropValue { return e.Bottom() + e.Height(); }},
    {.id = kEcwPropWPix, .get = [](const Ecw& e) -> DbPropValue { return EcwCount(e.Info().columns); }},
    {.id = kEcwPropHPix, .get = [](const Ecw& e) -> DbPropValue { return EcwCount(e.Info().rows); }},
    {.id = kEcwPropCBit, .get = [](const Ecw& e) -> DbPropValue { return e.Info().bands; }},
}};

const DbPropTable kEcwTable{kEcwProps};

} // namespace

// One table serves all ECW images: its functions get the image as an argument, so it holds no
// state of a single one.
const DbPropClass* ZvDbECW::PropClass() const
{
    return &kEcwTable;
}
