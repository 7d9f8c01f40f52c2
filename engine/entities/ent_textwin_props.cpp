// ZvDbTextWin's property table: the nine rows of the property grid, the typed get and put, the
// texts and the undo restorer of the height, one descriptor per property. Only the height's
// setter reports; every other value is stored without a report or an undo record.
#include "engine/entities/ent_textwin.h"

#include "engine/database/db_prop_table.h"
#include "engine/entities/ent_text_rows.h"

#include <array>

namespace {

using W = ZvDbTextWin;

constexpr auto kTextWinQuiet = entTextSilent(dbJoinProps(
    std::array<DbProp<W>, 3>{{{.key = u"PROP_TEXTWIN", .edit = kPropEditCaption},
                              entTextStringProp<W, &W::StoreText>(kTextWinPropStr),
                              entTextStyleProp<W, &W::StoreStyle>(kTextWinPropStyle)}},
    // The position is stored directly.
    std::array<DbProp<W>, 3>{
        {{.id = kTextWinPropX, .key = u"PROP_POSX", .get = [](const W& t) -> DbPropValue { return t.Position().x; },
          .put = [](W& t, const DbPropValue& v) { t.StorePos({dbReal(v), t.Position().y}); return true; }},
         {.id = kTextWinPropY, .key = u"PROP_POSY", .get = [](const W& t) -> DbPropValue { return t.Position().y; },
          .put = [](W& t, const DbPropValue& v) { t.StorePos({t.Position().x, dbReal(v)}); return true; }},
         entTextAlignProp<W, &W::StoreAlign>(kTextWinPropAlign, kEntTextBoxAligns)}}));

constexpr auto kTextWinTail = entTextSilent(std::array<DbProp<W>, 6>{{
    entTextRotationProp<W, &W::StoreAngle>(kTextWinPropAngle),
    entTextWidthProp<W, &W::StoreWidthScale>(kTextWinPropWScale),
    entTextShownProp<W>(kTextWinPropStrT),
    entTextLengthProp<W>(kTextWinPropLen),
    {.id = kTextWinPropDx, .get = [](const W& t) -> DbPropValue { return t.PixelDx(); },
     .put = [](W& t, const DbPropValue& v) { return t.StorePixelOffsetX(dbInt(v)); }},
    {.id = kTextWinPropDy, .get = [](const W& t) -> DbPropValue { return t.PixelDy(); },
     .put = [](W& t, const DbPropValue& v) { return t.StorePixelOffsetY(dbInt(v)); }},
}});

const DbPropTable kTextWinTable{dbJoinProps(
    kTextWinQuiet, std::array<DbProp<W>, 1>{entTextHeightProp<W, true>(kTextWinPropH)}, kTextWinTail)};

} // namespace

const DbPropClass* ZvDbTextWin::PropClass() const
{
    return &kTextWinTable;
}
