// ZvDbArcText's property table: the fifteen rows of the property grid, the typed get and put (also
// under the single-line text's identifiers), the texts and the undo restorer, one descriptor per
// property.
#include "engine/entities/ent_arctext.h"

#include "engine/database/db_prop_table.h"
#include "engine/entities/ent_text_rows.h"

#include <array>

namespace {

using V = DbPropValue;
using A = ZvDbArcText;

constexpr std::array<int32_t, 3> kATextAligns{0, 1, 2};

// The centre's setters answer nothing: the put is true.
constexpr DbProp<A> kATextX{.id = kATextPropX, .key = u"PROP_XCEN",
                            .get = [](const A& t) -> V { return t.Center().x; },
                            .put = [](A& t, const V& v) { t.SetCenterX(dbReal(v)); return true; }};
constexpr DbProp<A> kATextY{.id = kATextPropY, .key = u"PROP_YCEN",
                            .get = [](const A& t) -> V { return t.Center().y; },
                            .put = [](A& t, const V& v) { t.SetCenterY(dbReal(v)); return true; }};
constexpr DbProp<A> kATextString = entTextStringProp<A>(kATextPropStr);
constexpr DbProp<A> kATextStyle = entTextStyleProp<A>(kATextPropStyle);
constexpr DbProp<A> kATextHeight = entTextHeightProp<A, false>(kATextPropH);
constexpr DbProp<A> kATextRotation = entTextRotationProp<A>(kATextPropAngle, u"PROP_ANGLE");
// The alignment's put is true whatever the setter answers, as hosts have always seen it.
constexpr DbProp<A> kATextAlign = [] {
    DbProp<A> p = entTextAlignProp<A>(kATextPropAlign, kATextAligns);
    p.put = [](A& t, const V& v) { t.SetAlign(dbInt(v)); return true; };
    return p;
}();
constexpr DbProp<A> kATextCharSpace = entTextCharSpaceProp<A>(kATextPropCharSpace);
constexpr DbProp<A> kATextWidth = entTextWidthProp<A>(kATextPropWScale);
constexpr DbProp<A> kATextResolution = entTextResolutionProp<A>(kATextPropResol);
constexpr DbProp<A> kATextLength = entTextLengthProp<A>(kATextPropLen);

constexpr std::array<DbProp<A>, kATextRowCount + 2> kATextOwn{{
    {.key = u"PROP_ATEXT", .edit = kPropEditCaption},
    kATextString,
    kATextStyle,
    kATextX,
    kATextY,
    kATextHeight,
    {.id = kATextPropR, .key = u"PROP_RADIUS", .get = [](const A& t) -> V { return t.Radius(); },
     .put = [](A& t, const V& v) { return t.SetRadius(dbReal(v)); }},
    kATextRotation,
    kATextAlign,
    {.id = kATextPropCw, .key = u"PROP_CLOCKWISE", .edit = kPropEditChoice,
     .get = [](const A& t) -> V { return t.IsClockwise(); },
     .put = [](A& t, const V& v) { t.SetClockwise(dbBool(v)); return true; }, .shorts = DbPropShorts::NoYes,
     .kind = DbPropKind::Flag},
    kATextCharSpace,
    kATextWidth,
    {.id = kATextPropAngSta, .key = u"PROP_ANGSTA", .get = [](const A& t) -> V { return t.GetStartAngle(); },
     .form = DbPropForm::Angle, .flags = kPropFlagReadOnly},
    {.id = kATextPropAngEnd, .key = u"PROP_ANGEND", .get = [](const A& t) -> V { return t.GetEndAngle(); },
     .form = DbPropForm::Angle, .flags = kPropFlagReadOnly},
    kATextResolution,
    entTextShownProp<A>(kATextPropStrT),
    kATextLength,
}};

// The single-line text's identifiers, which the typed get and put also take.
constexpr std::array<DbProp<A>, 11> kATextSynonyms{{
    entTextAlias(kATextStyle, kTextPropStyle),
    entTextAlias(kATextString, kTextPropStr),
    entTextAlias(kATextLength, kTextPropLen),
    entTextAlias(kATextAlign, kTextPropAlign),
    entTextAlias(kATextHeight, kTextPropH),
    entTextAlias(kATextX, kTextPropX),
    entTextAlias(kATextY, kTextPropY),
    entTextAlias(kATextWidth, kTextPropWScale),
    entTextAlias(kATextRotation, kTextPropAngle),
    entTextAlias(kATextCharSpace, kTextPropCharSpace),
    entTextAlias(kATextResolution, kTextPropResol),
}};

const DbPropTable kATextTable{dbJoinProps(kATextOwn, kATextSynonyms)};

} // namespace

const DbPropClass* ZvDbArcText::PropClass() const
{
    return &kATextTable;
}
