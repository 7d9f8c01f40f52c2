// The leader's property table: 11 rows, the landing's derived points and the text block's size
// without rows, and the undo restorers that put a recorded value back exactly.
#include "engine/annotations/ann_leader.h"

#include "engine/base/yqlang.h"
#include "engine/database/db_dimstyle.h"
#include "engine/database/db_format.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_prop_table.h"

#include <array>

namespace {

using L = ZvDbLeader;

// The restorer's field of a coordinate (0 to 3: tx, ty, ax, ay) or of the landing distance (4).
template <int32_t which>
void LeaderRestore(L& d, const DbPropValue& v)
{
    // The index is a template argument, so each row gets its own plain function to point to. Going
    // through StoreCoord() skips the setters' checks, which puts the recorded value back bit for
    // bit.
    d.StoreCoord(which, dbReal(v));
}

void LeaderChoiceTexts(ZvPropDesc& desc, std::u16string_view a, std::u16string_view b, std::u16string_view c = {})
{
    // The third text is optional: the landing and attachment rows have two choices, the
    // justification three. An empty key is passed on as an empty text and not looked up.
    desc.SetShortTexts(yqLangText(a), yqLangText(b), c.empty() ? std::u16string_view{} : yqLangText(c));
}

// The size must equal the number of rows written out: with fewer, the array would end in default
// rows without an id, and with more it does not compile. The restorer indices follow StoreCoord():
// text point 0 and 1, arrow point 2 and 3, landing distance 4.
constexpr std::array<DbProp<L>, 17> kLeaderProps{{
    {.key = u"PROP_LEADER", .edit = kPropEditCaption},
    {.id = kLeaderPropText, .key = u"PROP_LDR_TEXT", .edit = kPropEditTextBox,
     .get = [](const L& d) -> DbPropValue { return d.Text(); },
     .put = [](L& d, const DbPropValue& v) { return d.SetText(std::get<std::u16string>(v)); }},
    {.id = kLeaderPropStyle, .key = u"PROP_DIMSTYLE", .edit = kPropEditList,
     .get = [](const L& d) -> DbPropValue { return static_cast<ZvDbTableRecord*>(d.Style()); },
     .put = [](L& d, const DbPropValue& v) { return d.SetStyle(static_cast<ZvDbDimStyle*>(std::get<ZvDbTableRecord*>(v))); },
     .recordKind = kDbKindDimStyle},
    {.id = kLeaderPropAlign, .key = u"PROP_LDR_ALIGN", .edit = kPropEditChoice,
     .get = [](const L& d) -> DbPropValue { return static_cast<int32_t>(d.Justification()); },
     .put = [](L& d, const DbPropValue& v) { return d.SetAlign(dbInt(v)); },
     .row = [](const L&, ZvPropDesc& desc) { LeaderChoiceTexts(desc, u"PROP_CENTER", u"PROP_LEFT", u"PROP_RIGHT"); }},
    {.id = kLeaderPropApX, .key = u"PROP_LDR_P0X", .get = [](const L& d) -> DbPropValue { return d.ArrowPoint().x; },
     .put = [](L& d, const DbPropValue& v) {
         // The setter replaces the whole point and keeps the current y, so only the x can be
         // reported as changed.
         d.SetArrowPointX(dbReal(v));
         // The point setters return nothing and refuse no value, so the row reports success even
         // when the coordinate stays the same.
         return true;
     },
     .restore = LeaderRestore<2>},
    {.id = kLeaderPropApY, .key = u"PROP_LDR_P0Y", .get = [](const L& d) -> DbPropValue { return d.ArrowPoint().y; },
     .put = [](L& d, const DbPropValue& v) {
         d.SetArrowPointY(dbReal(v));
         return true;
     },
     .restore = LeaderRestore<3>},
    {.id = kLeaderPropTpX, .key = u"PROP_DIM_TPX", .get = [](const L& d) -> DbPropValue { return d.TextPoint().x; },
     .put = [](L& d, const DbPropValue& v) {
         // Moving the text past the arrow's x switches the side of a horizontal landing, but only
         // when UpdateDerived() next runs.
         d.SetTextPointX(dbReal(v));
         return true;
     },
     .restore = LeaderRestore<0>},
    {.id = kLeaderPropTpY, .key = u"PROP_DIM_TPY", .get = [](const L& d) -> DbPropValue { return d.TextPoint().y; },
     .put = [](L& d, const DbPropValue& v) {
         // Likewise, the text's y against the arrow's decides the side of a vertical landing and
         // the corner used by a horizontal one.
         d.SetTextPointY(dbReal(v));
         return true;
     },
     .restore = LeaderRestore<1>},
    {.id = kLeaderPropLDist, .key = u"PROP_LDR_LDIST", .get = [](const L& d) -> DbPropValue { return d.LandingDistance(); },
     .put = [](L& d, const DbPropValue& v) { return d.SetLandingDistance(dbReal(v)); }, .restore = LeaderRestore<4>},
    {.id = kLeaderPropVert, .key = u"PROP_LDR_LDIR", .edit = kPropEditChoice,
     .get = [](const L& d) -> DbPropValue { return d.VerticalLanding(); },
     .put = [](L& d, const DbPropValue& v) { return d.SetHorizontalLanding(!dbBool(v)); },
     .row = [](const L&, ZvPropDesc& desc) { LeaderChoiceTexts(desc, u"PROP_LDR_HOR", u"PROP_LDR_VERT"); },
     .text = [](const L& d) -> std::u16string { return d.VerticalLanding() ? u"1" : u"0"; },
     .putText = [](L& d, std::u16string_view text) {
         double value = 0.0;
         // Text that is not a number returns false before the setter is called. Otherwise the
         // fraction is cut off first: "0" and "0.9" both give a horizontal landing, "1" and "2" a
         // vertical one.
         return dbParseNumber(text, value) && d.SetHorizontalLanding(static_cast<int64_t>(value) == 0);
     },
     // The reports carry the horizontal landing (1 = horizontal), the property the vertical one.
     .restore = [](L& d, const DbPropValue& v) { d.StoreFlag(kLeaderFlagVertical, !dbBool(v)); }},
    {.id = kLeaderPropCorner, .key = u"PROP_LDR_LATT", .edit = kPropEditChoice,
     .get = [](const L& d) -> DbPropValue { return d.CornerAttachment(); },
     .put = [](L& d, const DbPropValue& v) { return d.SetCenterAttachment(!dbBool(v)); },
     .row = [](const L&, ZvPropDesc& desc) { LeaderChoiceTexts(desc, u"PROP_LDR_CENTER", u"PROP_LDR_CORNER"); },
     .text = [](const L& d) -> std::u16string { return d.CornerAttachment() ? u"1" : u"0"; },
     .putText = [](L& d, std::u16string_view text) {
         double value = 0.0;
         // The same reading as for the landing direction: a number that truncates to 0, such as
         // "0.5" or "-0.5", attaches the landing at the centre, and any other whole part at the
         // corner. The setter itself returns true even if nothing changes.
         return dbParseNumber(text, value) && d.SetCenterAttachment(static_cast<int64_t>(value) == 0);
     },
     // The reports carry the centre attachment (1 = centre), the property the corner one.
     .restore = [](L& d, const DbPropValue& v) { d.StoreFlag(kLeaderFlagCorner, !dbBool(v)); }},
    // Without rows, read only: the landing's ends and the laid-out block's size.
    {.id = kLeaderPropP1X, .get = [](const L& d) -> DbPropValue { return d.LandingStart().x; }},
    {.id = kLeaderPropP1Y, .get = [](const L& d) -> DbPropValue { return d.LandingStart().y; }},
    {.id = kLeaderPropP0X, .get = [](const L& d) -> DbPropValue { return d.LandingEnd().x; }},
    {.id = kLeaderPropP0Y, .get = [](const L& d) -> DbPropValue { return d.LandingEnd().y; }},
    {.id = kLeaderPropTbW, .get = [](const L& d) -> DbPropValue { return d.LaidOutWidth(); }},
    {.id = kLeaderPropTbH, .get = [](const L& d) -> DbPropValue { return d.LaidOutHeight(); }},
}};

// One table serves every leader. It holds no state of a single object, as each row's functions are
// handed the leader they work on.
const DbPropTable kLeaderTable{kLeaderProps};

} // namespace

const DbPropClass* ZvDbLeader::PropClass() const
{
    // The table has static storage, so the pointer stays valid for the life of the program and the
    // caller must not free it.
    return &kLeaderTable;
}
