// ZvDbText's property table: the sixteen rows of the property grid, the typed get and put, the
// texts and the undo restorer, one descriptor per property.
#include "engine/entities/ent_text.h"

#include "engine/database/db_format.h"
#include "engine/database/db_prop_table.h"
#include "engine/entities/ent_text_rows.h"

#include <array>

namespace {

// The second point is the user's only for the fitted alignments; otherwise its row is empty.
template <bool isX>
constexpr DbProp<ZvDbText> TextFitProp(int32_t id, std::u16string_view key)
{
    return {.id = id, .key = key,
            .get = [](const ZvDbText& t) -> DbPropValue { return isX ? t.SecondPoint().x : t.SecondPoint().y; },
            .put = [](ZvDbText& t, const DbPropValue& v) {
                isX ? t.SetFitX(dbReal(v)) : t.SetFitY(dbReal(v));
                return true;
            },
            .row = [](const ZvDbText& t, ZvPropDesc& d) {
                if (!t.IsFitAligned())
                    d.unavailable = d.readOnly = true;
            },
            .text = [](const ZvDbText& t) {
                const double x = isX ? t.SecondPoint().x : t.SecondPoint().y;
                return t.IsFitAligned() ? dbFormatLength(t.DrawingSettings(), x) : std::u16string();
            },
            .undo = DbPropUndo::Derived};
}

constexpr auto kTextHead = dbJoinProps(
    std::array<DbProp<ZvDbText>, 3>{{{.key = u"PROP_TEXT", .edit = kPropEditCaption},
                                     entTextStringProp<ZvDbText>(kTextPropStr),
                                     entTextStyleProp<ZvDbText>(kTextPropStyle)}},
    entTextPositionProps<ZvDbText>(kTextPropX, kTextPropY));

constexpr std::array<DbProp<ZvDbText>, 7> kTextShape{{
    entTextAlignProp<ZvDbText>(kTextPropAlign, kEntTextAligns),
    TextFitProp<true>(kTextPropXFit, u"PROP_TEXT_ADX"),
    TextFitProp<false>(kTextPropYFit, u"PROP_TEXT_ADY"),
    // The fitted alignments derive the height (11), the width factor (12) and the rotation.
    entTextWithRow(entTextHeightProp<ZvDbText, true>(kTextPropH),
                   [](const ZvDbText& t, ZvPropDesc& d) { d.readOnly = t.Align() == kTextAlignAligned; }),
    entTextWithRow(entTextWidthProp<ZvDbText>(kTextPropWScale),
                   [](const ZvDbText& t, ZvPropDesc& d) { d.readOnly = t.Align() == kTextAlignFit; }),
    entTextWithRow(entTextRotationProp<ZvDbText>(kTextPropAngle),
                   [](const ZvDbText& t, ZvPropDesc& d) { d.readOnly = t.IsFitAligned(); }),
    entTextObliqueProp<ZvDbText>(kTextPropOblique),
}};

// Rows for the grid first, then the values only the typed get and put serve. The pixel offsets
// of a screen text are stored without a report.
constexpr std::array<DbProp<ZvDbText>, 7> kTextTypedOnly{{
    {.id = kTextPropDx, .get = [](const ZvDbText& t) -> DbPropValue { return t.PixelDx(); },
     .put = [](ZvDbText& t, const DbPropValue& v) { return t.SetPixelOffsetX(dbInt(v)); }, .undo = DbPropUndo::Silent},
    {.id = kTextPropDy, .get = [](const ZvDbText& t) -> DbPropValue { return t.PixelDy(); },
     .put = [](ZvDbText& t, const DbPropValue& v) { return t.SetPixelOffsetY(dbInt(v)); }, .undo = DbPropUndo::Silent},
    {.id = kTextPropWRect, .get = [](const ZvDbText& t) -> DbPropValue { return t.LaidOutWidth(); }},
    {.id = kTextPropX0, .get = [](const ZvDbText& t) -> DbPropValue { return t.StartPoint().x; }},
    {.id = kTextPropY0, .get = [](const ZvDbText& t) -> DbPropValue { return t.StartPoint().y; }},
    entTextShownProp<ZvDbText>(kTextPropStrT),
    entTextLengthProp<ZvDbText>(kTextPropLen),
}};

constexpr auto kTextProps = dbJoinProps(
    kTextHead, kTextShape, entTextMirrorProps<ZvDbText>(kTextPropUpDown, kTextPropBackward),
    std::array<DbProp<ZvDbText>, 2>{
        {entTextCharSpaceProp<ZvDbText>(kTextPropCharSpace), entTextResolutionProp<ZvDbText>(kTextPropResol)}},
    kTextTypedOnly);

const DbPropTable kTextTable{kTextProps};

} // namespace

const DbPropClass* ZvDbText::PropClass() const
{
    return &kTextTable;
}
