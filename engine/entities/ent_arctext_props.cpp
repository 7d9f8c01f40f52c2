// ZvDbArcText's property table: the fifteen rows of the property grid, the typed get and put (also
// under the single-line text's identifiers), the texts and the undo restorer, one descriptor per
// property.
#include "engine/entities/ent_arctext.h"

#include "engine/database/db_prop_table.h"
#include "engine/entities/ent_text_rows.h"

#include <array>

namespace {

using ArcTextEnt = ZvDbArcText;

// The values the placement knows: 0 leaves the text starting at its angle, 1 shifts it back by
// half its length and 2 by all of it.
constexpr std::array<int32_t, 3> kATextAligns{0, 1, 2};

// The centre's setters answer nothing: the put is true.
constexpr DbProp<ArcTextEnt> kATextX{.id = kATextPropX, .key = u"PROP_XCEN",
                            .get = [](const ArcTextEnt& t) -> DbPropValue { return t.Center().x; },
                            .put = [](ArcTextEnt& t, const DbPropValue& v) { t.SetCenterX(dbReal(v)); return true; }};
// Like the x above, this is a named constant because it is used twice, in the entity's own list
// and under the single-line text's identifier. Editing it here changes both.
constexpr DbProp<ArcTextEnt> kATextY{.id = kATextPropY, .key = u"PROP_YCEN",
                            .get = [](const ArcTextEnt& t) -> DbPropValue { return t.Center().y; },
                            .put = [](ArcTextEnt& t, const DbPropValue& v) { t.SetCenterY(dbReal(v)); return true; }};
// The descriptors shared with the other text entities come from builders that take only the arc
// text's identifier and, where needed, its own key or choices.
constexpr DbProp<ArcTextEnt> kATextString = entTextStringProp<ArcTextEnt>(kATextPropStr);
constexpr DbProp<ArcTextEnt> kATextStyle = entTextStyleProp<ArcTextEnt>(kATextPropStyle);
constexpr DbProp<ArcTextEnt> kATextHeight = entTextHeightProp<ArcTextEnt, false>(kATextPropH);
constexpr DbProp<ArcTextEnt> kATextRotation = entTextRotationProp<ArcTextEnt>(kATextPropAngle, u"PROP_ANGLE");
// The alignment's put is true whatever the setter answers, as hosts have always seen it.
constexpr DbProp<ArcTextEnt> kATextAlign = [] {
    // Only the put is replaced; everything else stays as the shared builder made it.
    DbProp<ArcTextEnt> p = entTextAlignProp<ArcTextEnt>(kATextPropAlign, kATextAligns);
    p.put = [](ArcTextEnt& t, const DbPropValue& v) { t.SetAlign(dbInt(v)); return true; };
    return p;
}();
constexpr DbProp<ArcTextEnt> kATextCharSpace = entTextCharSpaceProp<ArcTextEnt>(kATextPropCharSpace);
constexpr DbProp<ArcTextEnt> kATextWidth = entTextWidthProp<ArcTextEnt>(kATextPropWScale);
constexpr DbProp<ArcTextEnt> kATextResolution = entTextResolutionProp<ArcTextEnt>(kATextPropResol);
// Kept out of the fifteen grid rows and placed at the end of the list, but still reachable under
// both identifiers.
constexpr DbProp<ArcTextEnt> kATextLength = entTextLengthProp<ArcTextEnt>(kATextPropLen);

// Fifteen rows, the caption included, and then two further entries, the shown string and the
// length, which makes 17. A new property needs the size raised too: one initialiser too many does
// not compile, and one too few leaves an empty descriptor at the end. The start and end angles
// have no put, because they are worked out from the angle, the alignment and the length of the
// text. The radius passes on its setter's answer, so a refused value is visible to the caller,
// whereas the direction's put is true for either value.
constexpr std::array<DbProp<ArcTextEnt>, kATextRowCount + 2> kATextOwn{{
    {.key = u"PROP_ATEXT", .edit = kPropEditCaption},
    kATextString,
    kATextStyle,
    kATextX,
    kATextY,
    kATextHeight,
    {.id = kATextPropR, .key = u"PROP_RADIUS", .get = [](const ArcTextEnt& t) -> DbPropValue { return t.Radius(); },
     .put = [](ArcTextEnt& t, const DbPropValue& v) { return t.SetRadius(dbReal(v)); }},
    kATextRotation,
    kATextAlign,
    {.id = kATextPropCw, .key = u"PROP_CLOCKWISE", .edit = kPropEditChoice,
     .get = [](const ArcTextEnt& t) -> DbPropValue { return t.IsClockwise(); },
     .put = [](ArcTextEnt& t, const DbPropValue& v) { t.SetClockwise(dbBool(v)); return true; }, .shorts = DbPropShorts::NoYes,
     .kind = DbPropKind::Flag},
    kATextCharSpace,
    kATextWidth,
    {.id = kATextPropAngSta, .key = u"PROP_ANGSTA", .get = [](const ArcTextEnt& t) -> DbPropValue { return t.GetStartAngle(); },
     .form = DbPropForm::Angle, .flags = kPropFlagReadOnly},
    {.id = kATextPropAngEnd, .key = u"PROP_ANGEND", .get = [](const ArcTextEnt& t) -> DbPropValue { return t.GetEndAngle(); },
     .form = DbPropForm::Angle, .flags = kPropFlagReadOnly},
    kATextResolution,
    entTextShownProp<ArcTextEnt>(kATextPropStrT),
    kATextLength,
}};

// The single-line text's identifiers, which the typed get and put also take.
constexpr std::array<DbProp<ArcTextEnt>, 11> kATextSynonyms{{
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

// The own descriptors and the synonyms form one table, so a lookup by either identifier ends at
// the same getters and setters.
const DbPropTable kATextTable{dbJoinProps(kATextOwn, kATextSynonyms)};

} // namespace

// The table is shared by all arc texts and lives as long as the program, so the pointer may be
// kept; it holds no values of a particular entity.
const DbPropClass* ZvDbArcText::PropClass() const
{
    return &kATextTable;
}
