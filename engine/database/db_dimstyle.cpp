// The dimension style's defaults, copy and text template, and the arrowhead catalogue: names,
// sizes, setbacks and outlines.
#include "engine/database/db_dimstyle.h"

#include "engine/database/db_drawing.h"
#include "engine/database/db_names.h"
#include "engine/database/db_state.h"
#include "engine/database/db_tables.h"
#include "engine/geometry/ge_plinelist.h"

#include <cmath>
#include <span>

namespace {
// One row of the catalogue. An outline is either the listed points or, when points is empty, one
// or two circles; BuildArrowOutline decides by that alone, so the radii of a row with points are
// not read. Coordinates are in units of the arrow size, with (0, 0) landing on the tip, and
// GetArrowSize takes its two factors from the same row.
struct ArrowDef {
    std::u16string_view name;
    std::span<const CGePoint> points; // empty: circles of the radii below
    double radius1;                   // 0: no circle
    double radius2;
    bool filled;
    double sizeFactor;    // size = s * sizeFactor
    double setbackFactor; // setback = s * setbackFactor
};

// Shapes that close repeat their first point at the end, because the outline is handed on as a
// plain sequence of points.
constexpr CGePoint kTriangle[] = {{0, 0}, {1, 0.1667}, {1, -0.1667}, {0, 0}};
constexpr CGePoint kArchTick[] = {{0.447, 0.553}, {0.553, 0.447}, {-0.447, -0.553}, {-0.553, -0.447}, {0.447, 0.553}};
constexpr CGePoint kOblique[] = {{0.5, 0.5}, {-0.5, -0.5}};
constexpr CGePoint kOpen[] = {{1, 0.1667}, {0, 0}, {1, -0.1667}};
constexpr CGePoint kOpen90[] = {{0.5, 0.5}, {0, 0}, {0.5, -0.5}};
constexpr CGePoint kOpen30[] = {{1, 0.268}, {0, 0}, {1, -0.268}};
constexpr CGePoint kBox[] = {{-0.5, 0.5}, {0.5, 0.5}, {0.5, -0.5}, {-0.5, -0.5}, {-0.5, 0.5}};
constexpr CGePoint kDatum[] = {{0, 0.576}, {1, 0}, {0, -0.576}, {0, 0.576}};
constexpr CGePoint kIntegral[] = {{-0.35, -0.353}, {-0.227, -0.307}, {-0.124, -0.23}, {-0.041, -0.117}, {0, 0},
                                  {0.041, 0.117},  {0.124, 0.23},    {0.227, 0.307},  {0.35, 0.353}};

constexpr double kThird = 1.0 / 3.0;

// Indexed by the arrowhead type, so the row order is the number that styles and files store:
// kArrowDot is row 3, kArrowOrigin2 row 8 and kArrowNone row 19. Moving a row changes what saved
// styles draw. The names stay in upper case because ParseArrowName compares upper-cased text with
// them.
const ArrowDef kArrows[kArrowTypeCount] = {
    {u"", kTriangle, 0, 0, true, 1, 1},
    {u"_CLOSEDBLANK", kTriangle, 0, 0, false, 1, 1},
    {u"_CLOSED", kTriangle, 0, 0, false, 1, 0},
    {u"_DOT", {}, 0.5, 0, true, 0.5, 0.5},
    {u"_ARCHTICK", kArchTick, 0, 0, true, kThird, 0},
    {u"_OBLIQUE", kOblique, 0, 0, false, kThird, 0},
    {u"_OPEN", kOpen, 0, 0, false, 0.5, 0},
    {u"_ORIGIN", {}, 0.5, 0, false, 0.5, 0},
    {u"_ORIGIN2", {}, 0.5, 0.25, false, 0.5, 0.5},
    {u"_OPEN90", kOpen90, 0, 0, false, 1, 0},
    {u"_OPEN30", kOpen30, 0, 0, false, 1, 0},
    {u"_DOTSMALL", {}, 0.3, 0, true, kThird, 0},
    {u"_DOTBLANK", {}, 0.5, 0, false, 0.5, 0.5},
    {u"_SMALL", {}, 0.3, 0, false, 0.25, 0},
    {u"_BOXBLANK", kBox, 0, 0, false, 0.5, 0.5},
    {u"_BOXFILLED", kBox, 0, 0, true, 0.5, 0.5},
    {u"_DATUMBLANK", kDatum, 0, 0, false, 1, 1},
    {u"_DATUMFILLED", kDatum, 0, 0, true, 1, 1},
    {u"_INTEGRAL", kIntegral, 0, 0, false, kThird, 0},
    {u"_NONE", {}, 0, 0, false, 0, 0},
};

// The 17 points of a circle: from (r, 0) clockwise in steps of 22.5 degrees, with the cosines
// of the catalogue to four places (0.9239, 0.7071, 0.3827) so that every outline has the
// catalogue's values.
constexpr int32_t kCirclePoints = 17;
// Entry 16 repeats entry 0, which brings the circle back to its starting point.
constexpr double kCircleCos[] = {1.0, 0.9239, 0.7071, 0.3827, 0.0, -0.3827, -0.7071, -0.9239,
                                 -1.0, -0.9239, -0.7071, -0.3827, 0.0, 0.3827, 0.7071, 0.9239, 1.0};

// Appends behind the n points already there and advances n, so two calls give 34 points, within
// the 36 of kArrowOutlineMax.
void AppendCircle(double r, std::array<CGePoint, kArrowOutlineMax>& unit, int32_t& n)
{
    for (int32_t i = 0; i < kCirclePoints; ++i) {
        // Clockwise: the sine of step i is minus the cosine four steps earlier.
        const double c = kCircleCos[i];
        // Adding 12 modulo 16 goes back four steps without a negative index. Step 1 reads entry
        // 13, 0.3827, and gives (0.9239 r, -0.3827 r); step 4 reads entry 0 and gives (0, -r).
        const double sn = -kCircleCos[(i + 12) % 16];
        unit[static_cast<size_t>(n++)] = {r * c, r * sn};
    }
}

// Changes only a to z; accented letters come back as they are. That is enough for the catalogue,
// whose names are plain ASCII.
char16_t Upper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}
} // namespace

void ZvDbDimStyle::SetDefaults()
{
    // A temporary style of the same drawing supplies the member initialisers of the header, so the
    // default values are stated in one place. The text style is not assigned here and keeps its
    // present value. A new field needs a line both here and in CopyFrom.
    const ZvDbDimStyle fresh(Drawing());
    angularDecimals = fresh.angularDecimals;
    arrowSize = fresh.arrowSize;
    angularUnits = fresh.angularUnits;
    angularZeroSuppression = fresh.angularZeroSuppression;
    centreMark = fresh.centreMark;
    dimLineColour = fresh.dimLineColour;
    extLineColour = fresh.extLineColour;
    textColour = fresh.textColour;
    decimals = fresh.decimals;
    decimalSeparator = fresh.decimalSeparator;
    extensionBeyond = fresh.extensionBeyond;
    extensionOffset = fresh.extensionOffset;
    textGap = fresh.textGap;
    linearScale = fresh.linearScale;
    dimLineWeight = fresh.dimLineWeight;
    extLineWeight = fresh.extLineWeight;
    textTemplate.clear();
    rounding = fresh.rounding;
    overallScale = fresh.overallScale;
    textVertical = fresh.textVertical;
    textInsideHorizontal = fresh.textInsideHorizontal;
    textHeight = fresh.textHeight;
    linearUnits = fresh.linearUnits;
    zeroSuppression = fresh.zeroSuppression;
    arrow1 = arrow2 = leaderArrow = 0;
}

void ZvDbDimStyle::CopyFrom(const ZvDbDimStyle& source)
{
    angularDecimals = source.angularDecimals;
    arrowSize = source.arrowSize;
    angularUnits = source.angularUnits;
    angularZeroSuppression = source.angularZeroSuppression;
    centreMark = source.centreMark;
    dimLineColour = source.dimLineColour;
    extLineColour = source.extLineColour;
    textColour = source.textColour;
    decimals = source.decimals;
    decimalSeparator = source.decimalSeparator;
    extensionBeyond = source.extensionBeyond;
    extensionOffset = source.extensionOffset;
    textGap = source.textGap;
    linearScale = source.linearScale;
    dimLineWeight = source.dimLineWeight;
    extLineWeight = source.extLineWeight;
    textTemplate = source.textTemplate;
    rounding = source.rounding;
    overallScale = source.overallScale;
    textVertical = source.textVertical;
    textInsideHorizontal = source.textInsideHorizontal;
    textHeight = source.textHeight;
    linearUnits = source.linearUnits;
    zeroSuppression = source.zeroSuppression;
    arrow1 = source.arrow1;
    arrow2 = source.arrow2;
    leaderArrow = source.leaderArrow;
    // The source may belong to another drawing, whose text style pointer must not be kept here, so
    // the style is looked up through this drawing's own table.
    textStyle = Drawing().TextStyles().FindOrCopy(source.textStyle);
}

// Makes one pass with three flags. "R<>mm" gives the prefix "R" and the suffix "mm"; "A<x>B<y>C"
// gives "A" and "BC", since each bracketed part is dropped. Without any "<" the suffix stays empty
// and everything but ">" goes to the prefix.
void ZvDbDimStyle::GetPrefixSuffix(std::u16string& prefix, std::u16string& suffix) const
{
    prefix.clear();
    suffix.clear();
    bool seenOpen = false;
    bool dropping = false;
    bool afterClose = false;
    for (const char16_t c : textTemplate) {
        if (c == u'<') {
            seenOpen = true;
            dropping = true;
        } else if (c == u'>') {
            dropping = false;
            afterClose = true;
        } else if (!seenOpen) {
            prefix.push_back(c);
        } else if (!dropping && afterClose) {
            suffix.push_back(c);
        }
    }
}

void ZvDbDimStyle::SetTemplate(std::u16string_view text)
{
    textTemplate.assign(text.substr(0, std::min(text.size(), kDimStyleTemplateMax)));
}

bool ZvDbDimStyle::ArrowName(int64_t type, std::u16string_view& out)
{
    if (type < 0 || type >= kArrowTypeCount)
        return false;
    // The view refers to a string literal of the catalogue, so it stays valid for the whole run.
    out = kArrows[type].name;
    return true;
}

bool ZvDbDimStyle::ParseArrowName(std::u16string_view text, int64_t& type)
{
    std::u16string upper(text);
    for (char16_t& c : upper)
        c = Upper(c);
    for (int64_t t = 0; t < kArrowTypeCount; ++t)
        if (upper == kArrows[t].name) {
            type = t;
            return true;
        }
    // Without a match type is left as the caller had it.
    return false;
}

// Any other value of which falls through to the leader arrowhead, so callers test the range first.
int64_t ZvDbDimStyle::ArrowOf(int32_t which) const
{
    return which == kDimArrowFirst ? arrow1 : which == kDimArrowSecond ? arrow2 : leaderArrow;
}

int64_t ZvDbDimStyle::GetArrowSize(int32_t which, double& size, double& setback) const
{
    if (which < kDimArrowFirst || which > kDimArrowLeader)
        return -1;
    const int64_t type = ArrowOf(which);
    // Recorded before the range test, so a type outside the catalogue is remembered too.
    dbState().lastArrowType = type;
    const double s = overallScale * arrowSize;
    if (type < 0 || type >= kArrowTypeCount) {
        size = setback = 0.0;
        return type;
    }
    // With an arrow size of 2.5 and an overall scale of 1, "_DOT" gives size and setback 1.25,
    // while "_ARCHTICK" gives a size of about 0.833 and no setback.
    size = s * kArrows[type].sizeFactor;
    setback = s * kArrows[type].setbackFactor;
    return type;
}

bool ZvDbDimStyle::BuildArrowOutline(const CGePoint& tip, int32_t which, std::array<CGePoint, kArrowOutlineMax>& points,
                                     int32_t& count, bool& filled, double angle) const
{
    count = 0;
    filled = false;
    if (which < kDimArrowFirst || which > kDimArrowLeader)
        return false;
    const int64_t type = ArrowOf(which);
    if (type == kArrowNone)
        return false;
    // A stored type outside the catalogue is drawn as the closed filled triangle; GetArrowSize
    // reports zero sizes for such a type.
    const ArrowDef& def = kArrows[type >= 0 && type < kArrowTypeCount ? type : kArrowClosedFilled];
    std::array<CGePoint, kArrowOutlineMax> unit{};
    int32_t n = 0;
    if (def.points.empty()) {
        AppendCircle(def.radius1, unit, n);
        if (def.radius2 > 0.0)
            AppendCircle(def.radius2, unit, n);
    } else {
        for (const CGePoint& p : def.points)
            unit[static_cast<size_t>(n++)] = p;
    }
    // The outline scales by the full arrow size. sizeFactor plays no part, since the catalogue's
    // coordinates already carry each shape's proportions.
    const double s = overallScale * arrowSize;
    const double c = std::cos(angle);
    const double sn = std::sin(angle);
    for (int32_t i = 0; i < n; ++i) {
        const CGePoint& u = unit[static_cast<size_t>(i)];
        // Scales and rotates about (0, 0), then moves to the tip. With s = 2.5, a tip at (10, 5)
        // and an angle of 90 degrees, the triangle corner (1, 0.1667) lands at about (9.583, 7.5):
        // the body extends from the tip in the direction of angle.
        points[static_cast<size_t>(i)] = {tip.x + s * (u.x * c - u.y * sn), tip.y + s * (u.x * sn + u.y * c)};
    }
    count = n;
    filled = def.filled;
    return true;
}

bool ZvDbDimStyle::AddArrowOutline(int32_t which, const CGePoint& tip, CYqList& list, bool& filled, double angle) const
{
    std::array<CGePoint, kArrowOutlineMax> points{};
    int32_t count = 0;
    // Leaves the list untouched when there is no outline, as for "_NONE".
    if (!BuildArrowOutline(tip, which, points, count, filled, angle) || count == 0)
        return false;
    return gePlineListAddPoints(list, std::span<const CGePoint>(points.data(), static_cast<size_t>(count)), false, 0) !=
           nullptr;
}
