// ZvDbMText's property table: the nineteen rows with the row-local character count and line
// distance, the typed get and put under both the multi-line and the single-line identifiers, the
// texts and the undo restorer, one descriptor per property.
#include "engine/entities/ent_mtext.h"

#include "engine/database/db_format.h"
#include "engine/database/db_prop_table.h"
#include "engine/entities/ent_text_rows.h"

#include <array>

namespace {

using M = ZvDbMText;

constexpr DbProp<M> kMTextString = entTextStringProp<M>(kMTextPropStr);
constexpr DbProp<M> kMTextStyle = entTextStyleProp<M>(kMTextPropStyle);
constexpr std::array<DbProp<M>, 2> kMTextPosition = entTextPositionProps<M>(kMTextPropX, kMTextPropY);
constexpr DbProp<M> kMTextAlign = entTextAlignProp<M>(kMTextPropAlign, kEntTextBoxAligns);
constexpr DbProp<M> kMTextHeight = entTextHeightProp<M, false>(kMTextPropH, u"PROP_MTEXT_CH");
constexpr DbProp<M> kMTextRotation = entTextRotationProp<M>(kMTextPropAngle);
constexpr DbProp<M> kMTextCharSpace = entTextCharSpaceProp<M>(kMTextPropCharSpace);
constexpr DbProp<M> kMTextWidth = entTextWidthProp<M>(kMTextPropWScale);
constexpr DbProp<M> kMTextOblique = entTextObliqueProp<M>(kMTextPropOblique);
constexpr DbProp<M> kMTextResolution = entTextResolutionProp<M>(kMTextPropResol);
constexpr DbProp<M> kMTextLength = entTextLengthProp<M>(kMTextPropLen);

constexpr std::array<DbProp<M>, 19> kMTextRows{{
    {.key = u"PROP_MTEXT", .edit = kPropEditCaption},
    kMTextString,
    // The grid's own identifier, which the typed get and put do not know.
    {.id = kMTextRowChars, .key = u"PROP_TEXT_NCHARS",
     .get = [](const M& m) -> DbPropValue { return static_cast<int32_t>(m.Chars().size()); }, .flags = kPropFlagReadOnly},
    kMTextStyle,
    kMTextPosition[0],
    kMTextPosition[1],
    kMTextAlign,
    {.id = kMTextPropWrapWidth, .key = u"PROP_MTEXT_WW", .get = [](const M& m) -> DbPropValue { return m.wrapWidth; },
     .put = [](M& m, const DbPropValue& v) { return m.SetWrapWidth(dbReal(v)); }},
    kMTextHeight,
    kMTextRotation,
    {.id = kMTextPropLineSpace, .key = u"PROP_MTEXT_LINESPACE", .get = [](const M& m) -> DbPropValue { return m.lineSpace; },
     .put = [](M& m, const DbPropValue& v) { return m.SetLineSpace(dbReal(v)); }},
    // The distance between baselines, a grid row only; it sets the line spacing factor.
    {.id = kMTextRowLineDist, .key = u"PROP_MTEXT_LSDIST",
     .get = [](const M& m) -> DbPropValue { return m.height * m.lineSpace / kMTextLineGap; },
     .putText = [](M& m, std::u16string_view text) {
         double distance = 0.0;
         if (dbParseNumber(text, distance))
             m.SetLineSpaceDist(distance);
         return true;
     }},
    kMTextCharSpace,
    kMTextWidth,
    kMTextOblique,
    {.id = kMTextPropHRect, .key = u"PROP_MTEXT_AH", .get = [](const M& m) -> DbPropValue { return m.LaidOutHeight(); },
     .flags = kPropFlagReadOnly},
    {.id = kMTextPropWRect, .key = u"PROP_MTEXT_AW", .get = [](const M& m) -> DbPropValue { return m.LaidOutWidth(); },
     .flags = kPropFlagReadOnly},
    {.id = kMTextPropMirror, .key = u"PROP_MTEXT_MIRROR", .edit = kPropEditChoice,
     .get = [](const M& m) -> DbPropValue { return m.mirror; },
     .put = [](M& m, const DbPropValue& v) { m.SetMirror(dbBool(v)); return true; }, .shorts = DbPropShorts::NoYes,
     .kind = DbPropKind::Flag},
    kMTextResolution,
}};

// The single-line text's identifiers, so that a host treats both kinds alike.
constexpr std::array<DbProp<M>, 13> kMTextTyped{{
    kMTextLength,
    entTextAlias(kMTextStyle, kTextPropStyle),
    entTextAlias(kMTextString, kTextPropStr),
    entTextAlias(kMTextLength, kTextPropLen),
    entTextAlias(kMTextAlign, kTextPropAlign),
    entTextAlias(kMTextPosition[0], kTextPropX),
    entTextAlias(kMTextPosition[1], kTextPropY),
    entTextAlias(kMTextHeight, kTextPropH),
    entTextAlias(kMTextWidth, kTextPropWScale),
    entTextAlias(kMTextRotation, kTextPropAngle),
    entTextAlias(kMTextCharSpace, kTextPropCharSpace),
    entTextAlias(kMTextResolution, kTextPropResol),
    entTextAlias(kMTextOblique, kTextPropOblique),
}};

const DbPropTable kMTextTable{dbJoinProps(kMTextRows, kMTextTyped)};

} // namespace

const DbPropClass* ZvDbMText::PropClass() const
{
    return &kMTextTable;
}

// The single-line oblique identifier is served to a put only.
bool ZvDbMText::GetProp(int32_t propId)
{
    return propId != kTextPropOblique && ZvDbEntity::GetProp(propId);
}
