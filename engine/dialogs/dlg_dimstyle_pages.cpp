// The dimension-style pages' forms: the signed encodings of the centre mark and the text frame,
// the text template split and joined, the precision rows, and each page read and stored with its
// checks.
#include "engine/dialogs/dlg_dimstyle_pages.h"

#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_dimstyle.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/dialogs/dlg_fields.h"

#include <algorithm>
#include <cmath>

namespace {

// The bit of the linear zero suppression that drops trailing zeros. The page shows and changes
// this bit alone; the field's other bits must survive an edit.
constexpr uint8_t kDimZinTrailing = 8;
// The angular field numbers its bits differently, so the two constants cannot stand in for each
// other.
constexpr int32_t kDimAzinTrailing = 2;

std::u16string DimReal(double value)
{
    return dlgNumberText(value);
}

// Reads the page's fields in order; the first that does not read, or fails its check, is named.
class DimFieldReader {
public:
    // A refused field returns 0.0, which looks like a real value, so callers must test refused
    // before storing anything they read. A null check accepts whatever number the text holds.
    double Read(std::u16string_view text, std::u16string_view labelKey, bool (*check)(double))
    {
        double value = 0.0;
        if (dlgReadNumber(text, kDlgDimRealChars, value) && (!check || check(value)))
            return value;
        // Later refusals do not replace the first, so the order of the Read calls decides which
        // label is reported.
        if (!refused)
            refused = labelKey;
        return 0.0;
    }
    std::optional<std::u16string_view> refused;
};

bool DimAboveZero(double value)
{
    return value > 0.0;
}

bool DimNotBelowZero(double value)
{
    return value >= 0.0;
}

// The cut comes before the filtering, so the result can be shorter than keep: "<ab>" with keep 3
// becomes "<ab" and then "ab". The brackets have to go because "<>" marks the measurement's place
// in the template.
std::u16string DimWithout(std::u16string_view text, size_t keep)
{
    std::u16string kept;
    for (const char16_t c : text.substr(0, std::min(text.size(), keep)))
        if (c != u'<' && c != u'>')
            kept.push_back(c);
    return kept;
}

bool DimNameEqual(std::u16string_view a, std::u16string_view b)
{
    // The size test must come first, as this form of std::equal reads as many characters from b as
    // a has. Only A to Z are folded; accented letters must match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
               return lower(x) == lower(y);
           });
}

} // namespace

// The sign carries the kind and the magnitude the size: -2.5 gives the centre line row with size
// 2.5, and 2.5 the mark row with the same size.
DlgDimCentre dlgDimCentreOf(double centreMark)
{
    if (centreMark == 0.0)
        return {kDlgDimCentreNone, 0.0};
    return {centreMark > 0.0 ? kDlgDimCentreMark : kDlgDimCentreLine, std::fabs(centreMark)};
}

// The inverse of dlgDimCentreOf. The row alone sets the sign, so a typed minus has no effect, and
// an unknown row counts as a mark. A size of 0 reads back as no centre mark whichever row was
// chosen.
double dlgDimCentreMark(int32_t row, double size)
{
    const double magnitude = std::fabs(size);
    switch (row) {
    case kDlgDimCentreNone:
        return 0.0;
    case kDlgDimCentreLine:
        return -magnitude;
    default:
        return magnitude;
    }
}

// A negative gap means framed text: -0.09 gives an offset of 0.09 with the frame on.
DlgDimGap dlgDimGapOf(double gap)
{
    return {std::fabs(gap), gap < 0.0};
}

double dlgDimGap(double offset, bool frame)
{
    return frame ? -std::fabs(offset) : std::fabs(offset);
}

std::u16string dlgDimJoinTemplate(std::u16string_view prefix, std::u16string_view suffix)
{
    // Two characters are held back for the "<>" put between the parts.
    constexpr size_t kRoom = kDimStyleTemplateMax - 2;
    std::u16string before = DimWithout(prefix, kDlgDimAffixChars);
    std::u16string after = DimWithout(suffix, kDlgDimAffixChars);
    // The suffix gives way first: with room for 10, a prefix of 7 and a suffix of 5, the suffix is
    // cut to 3. The inner test keeps the unsigned subtraction from wrapping when the prefix alone
    // fills the room.
    if (before.size() + after.size() > kRoom)
        after.resize(before.size() >= kRoom ? 0 : kRoom - before.size());
    if (before.size() > kRoom)
        before.resize(kRoom);
    return before + u"<>" + after;
}

// Row n is a sample of zero shown at precision n: n digits after the point, or for units 4 and 5
// the fraction 1/2^n, so n = 3 gives 1/8. Any unit without a case gets plain decimals.
std::array<std::u16string, kDlgDimPrecisionRows> dlgDimLinearPrecisionRows(int32_t unit)
{
    std::array<std::u16string, kDlgDimPrecisionRows> rows;
    for (int32_t n = 0; n < kDlgDimPrecisionRows; ++n) {
        const std::u16string zeros(static_cast<size_t>(n), u'0');
        const std::u16string fraction = yqFormatPrintf(u"1/%d", {int32_t{1} << n});
        std::u16string& row = rows[static_cast<size_t>(n)];
        switch (unit) {
        case 1:
            row = (n == 0 ? u"0" : u"0." + zeros) + u"E+01";
            break;
        case 3:
            row = u"0'-0" + (n == 0 ? std::u16string() : u"." + zeros) + u"\" ";
            break;
        case 4:
            // The padding makes up for the denominator's digits, so the fraction rows have equal
            // length: two spaces up to 1/8, one for 1/16 to 1/64, none from 1/128.
            row = n == 0 ? u"0'-0\" " : u"0'-0 " + fraction + u"\"" + std::u16string(n <= 3 ? 2 : (n <= 6 ? 1 : 0), u' ');
            break;
        case 5:
            row = n == 0 ? u"0" : u"0 " + fraction + std::u16string(n <= 3 ? 2 : (n <= 6 ? 1 : 0), u' ');
            break;
        default:
            row = n == 0 ? u"0" : u"0." + zeros;
            break;
        }
    }
    return rows;
}

std::array<std::u16string, kDlgDimPrecisionRows> dlgDimAngularPrecisionRows(int32_t unit)
{
    std::array<std::u16string, kDlgDimPrecisionRows> rows;
    for (int32_t n = 0; n < kDlgDimPrecisionRows; ++n) {
        const std::u16string decimal = n == 0 ? u"0" : u"0." + std::u16string(static_cast<size_t>(n), u'0');
        std::u16string& row = rows[static_cast<size_t>(n)];
        switch (unit) {
        case 1:
            // The first two steps add minutes and then seconds; only further ones add decimals to
            // the seconds, hence n - 2 zeros: n = 4 gives 0d00'00.00".
            row = n == 0   ? u"0d"
                  : n == 1 ? u"0d00'"
                           : u"0d00'00" + (n >= 3 ? u"." + std::u16string(static_cast<size_t>(n - 2), u'0') : u"") +
                                 u"\" ";
            break;
        case 2:
            row = decimal + u"g";
            break;
        case 3:
            row = decimal + u"r";
            break;
        default:
            row = decimal;
            break;
        }
    }
    return rows;
}

std::u16string dlgDimArrowText(int64_t type)
{
    // The type number is part of the text key, so type 3 looks up DIMS_ARR_3; a new arrow type
    // needs a text under its own number.
    const std::u16string key = yqFormatPrintf(u"DIMS_ARR_%d", {static_cast<int32_t>(type)});
    return std::u16string(dlgKeyText(key));
}

DlgDimGeometryPage dlgDimGeometryOf(const ZvDbDimStyle& style)
{
    const DlgDimCentre centre = dlgDimCentreOf(style.centreMark);
    const auto arrow = [](int64_t type) { return type >= 0 && type < kArrowTypeCount ? type : 0; };
    // The values are matched to the page's members by position, so this order must follow the
    // struct's. An arrow type outside the known range is shown as type 0.
    return {DimReal(style.extensionBeyond), DimReal(style.extensionOffset), DimReal(style.arrowSize),
            DimReal(centre.size),           centre.row,                     arrow(style.arrow1),
            arrow(style.arrow2),            arrow(style.leaderArrow)};
}

void dlgDimChooseFirstArrow(DlgDimGeometryPage& page, int64_t type)
{
    if (type < 0 || type >= kArrowTypeCount)
        return;
    // The second arrow follows the first only while the two are equal: choosing 5 turns 2 and 2
    // into 5 and 5, but 2 and 3 into 5 and 3. The comparison needs the old first arrow, so it
    // precedes the assignment below.
    if (page.arrow2 == page.arrow1)
        page.arrow2 = type;
    page.arrow1 = type;
}

// Works in two stages: the two dimension arrows are stored even when ok is false, the rest only
// when ok is true and all typed fields pass. An empty result means nothing was refused, which is
// also the answer for a read-only drawing, where nothing is stored.
std::optional<std::u16string_view> dlgDimGeometryApply(const DlgDimGeometryPage& page, ZvDbDimStyle& style, bool ok)
{
    if (style.Drawing().readOnly)
        return std::nullopt;
    const auto arrow = [](int64_t type, int64_t kept) { return type >= 0 && type < kArrowTypeCount ? type : kept; };
    style.arrow1 = arrow(page.arrow1, style.arrow1);
    style.arrow2 = arrow(page.arrow2, style.arrow2);
    if (!ok)
        return std::nullopt;
    DimFieldReader fields;
    const double beyond = fields.Read(page.extensionBeyond, u"DG_DS_EXTEXT", DimNotBelowZero);
    const double offset = fields.Read(page.extensionOffset, u"DG_DS_EXTOFF", DimNotBelowZero);
    const double arrowSize = fields.Read(page.arrowSize, u"DG_DS_ARRSIZE", DimAboveZero);
    // No check is needed on the sign, since dlgDimCentreMark takes the magnitude and lets the row
    // decide.
    const double centre = fields.Read(page.centreSize, u"DG_DS_CMARKSIZE", nullptr);
    // All fields are read before the first is stored, so one bad entry leaves the measurements as
    // they were; the two arrows above have already been taken.
    if (fields.refused)
        return fields.refused;
    style.extensionBeyond = beyond;
    style.extensionOffset = offset;
    style.arrowSize = arrowSize;
    style.centreMark = dlgDimCentreMark(page.centreRow, centre);
    style.leaderArrow = arrow(page.leaderArrow, style.leaderArrow);
    return std::nullopt;
}

// Tests a page without a style to write to. The fields, checks and their order repeat those of
// dlgDimGeometryApply and must change together with them, or the two would disagree on what is
// refused.
std::optional<std::u16string_view> dlgDimGeometryRefused(const DlgDimGeometryPage& page)
{
    DimFieldReader fields;
    fields.Read(page.extensionBeyond, u"DG_DS_EXTEXT", DimNotBelowZero);
    fields.Read(page.extensionOffset, u"DG_DS_EXTOFF", DimNotBelowZero);
    fields.Read(page.arrowSize, u"DG_DS_ARRSIZE", DimAboveZero);
    fields.Read(page.centreSize, u"DG_DS_CMARKSIZE", nullptr);
    return fields.refused;
}

std::optional<std::u16string_view> dlgDimTextRefused(const DlgDimTextPage& page)
{
    DimFieldReader fields;
    fields.Read(page.height, u"DG_DS_TH", DimAboveZero);
    fields.Read(page.offset, u"DG_DS_TOFF", nullptr);
    return fields.refused;
}

// Rounding may be 0, but both scales must be above it.
std::optional<std::u16string_view> dlgDimUnitsRefused(const DlgDimUnitsPage& page)
{
    DimFieldReader fields;
    fields.Read(page.roundOff, u"DG_DS_ROUND", DimNotBelowZero);
    fields.Read(page.measurementScale, u"DG_DS_MSCALE", DimAboveZero);
    fields.Read(page.overallScale, u"DG_DS_SCALE", DimAboveZero);
    return fields.refused;
}

DlgDimTextPage dlgDimTextOf(const ZvDbDimStyle& style)
{
    const DlgDimGap gap = dlgDimGapOf(style.textGap);
    const ZvDbTextStyle* textStyle = style.TextStyle();
    return {DimReal(style.textHeight),
            DimReal(gap.offset),
            gap.frame,
            textStyle ? textStyle->Name() : std::u16string(),
            style.textVertical != 0,
            style.textInsideHorizontal != 0};
}

// Unlike the other two pages, this one stores nothing at all unless ok is true.
std::optional<std::u16string_view> dlgDimTextApply(const DlgDimTextPage& page, ZvDbDimStyle& style, bool ok)
{
    if (style.Drawing().readOnly || !ok)
        return std::nullopt;
    DimFieldReader fields;
    const double height = fields.Read(page.height, u"DG_DS_TH", DimAboveZero);
    const double offset = fields.Read(page.offset, u"DG_DS_TOFF", nullptr);
    if (fields.refused)
        return fields.refused;
    style.textHeight = height;
    style.textGap = dlgDimGap(offset, page.frame);
    ZvDbTextStyleTable& styles = style.Drawing().TextStyles();
    // A name that no record has leaves the style's text style as it is; that covers the empty name
    // dlgDimTextOf gives for a style without one.
    for (ZvDbTableRecord* r = styles.FirstRecord(); r; r = r->NextRecord())
        if (DimNameEqual(r->Name(), page.textStyle))
            style.SetTextStyle(static_cast<ZvDbTextStyle*>(r));
    // The page knows only two placements, so any nonzero value it was loaded from is stored as 1
    // if the box stays on.
    style.textVertical = page.above ? 1 : 0;
    style.textInsideHorizontal = page.horizontal ? 1 : 0;
    return std::nullopt;
}

DlgDimUnitsPage dlgDimUnitsOf(const ZvDbDimStyle& style)
{
    DlgDimUnitsPage page;
    page.linearUnit = style.linearUnits;
    page.linearPrecision = style.decimals;
    page.separator = static_cast<char16_t>(style.decimalSeparator);
    page.angularUnit = style.angularUnits;
    page.angularPrecision = style.angularDecimals;
    page.roundOff = DimReal(style.rounding);
    style.GetPrefixSuffix(page.prefix, page.suffix);
    page.measurementScale = DimReal(style.linearScale);
    page.overallScale = DimReal(style.overallScale);
    page.suppressLinearZeros = (style.zeroSuppression & kDimZinTrailing) != 0;
    page.suppressAngularZeros = (style.angularZeroSuppression & kDimAzinTrailing) != 0;
    return page;
}

std::optional<std::u16string_view> dlgDimUnitsApply(const DlgDimUnitsPage& page, ZvDbDimStyle& style, bool ok)
{
    if (style.Drawing().readOnly)
        return std::nullopt;
    // The list choices are stored whatever ok says, each only when within its range; otherwise the
    // style keeps its own value. Linear units count from 1, angular units from 0.
    if (page.linearUnit >= 1 && page.linearUnit <= 5)
        style.linearUnits = static_cast<int16_t>(page.linearUnit);
    if (page.linearPrecision >= 0 && page.linearPrecision < kDlgDimPrecisionRows)
        style.decimals = page.linearPrecision;
    if (page.angularUnit >= 0 && page.angularUnit <= 3)
        style.angularUnits = page.angularUnit;
    if (page.angularPrecision >= 0 && page.angularPrecision < kDlgDimPrecisionRows)
        style.angularDecimals = page.angularPrecision;
    // There is no keeping the old value here: anything but a point or a comma becomes a space.
    style.decimalSeparator = page.separator == u'.' || page.separator == u',' ? page.separator : u' ';
    if (!ok)
        return std::nullopt;
    DimFieldReader fields;
    const double roundOff = fields.Read(page.roundOff, u"DG_DS_ROUND", DimNotBelowZero);
    const double measurement = fields.Read(page.measurementScale, u"DG_DS_MSCALE", DimAboveZero);
    const double overall = fields.Read(page.overallScale, u"DG_DS_SCALE", DimAboveZero);
    if (fields.refused)
        return fields.refused;
    style.rounding = roundOff;
    style.SetTemplate(dlgDimJoinTemplate(page.prefix, page.suffix));
    style.linearScale = measurement;
    style.overallScale = overall;
    // Only the trailing-zero bit changes: 12 stays 12 with the switch on and becomes 4 with it
    // off. The cast is needed because the bit operations yield an int.
    style.zeroSuppression = static_cast<uint8_t>(page.suppressLinearZeros ? style.zeroSuppression | kDimZinTrailing
                                                                          : style.zeroSuppression & ~kDimZinTrailing);
    style.angularZeroSuppression = page.suppressAngularZeros ? style.angularZeroSuppression | kDimAzinTrailing
                                                             : style.angularZeroSuppression & ~kDimAzinTrailing;
    return std::nullopt;
}
