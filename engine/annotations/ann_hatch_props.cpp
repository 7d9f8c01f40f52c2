// ZvDbHatch's property table: the seven grid rows, the values by id (5631 to 5664) and the undo
// restorers, one descriptor per property.
#include "engine/annotations/ann_hatch.h"

#include "engine/database/db_prop_table.h"
#include "engine/runtime/api_state.h"

#include <array>

namespace {

using HatchProp = DbProp<ZvDbHatch>;

// Property integers are int32_t while containers count in size_t, so the count getters below share
// this one explicit conversion.
int32_t Count(size_t n)
{
    return static_cast<int32_t>(n);
}

// The grid's angle, scale and alpha rows are greyed for a solid hatch, the alpha row for a
// patterned one, and the associative row once the hatch is no longer associative.
void GreyUnlessPatterned(const ZvDbHatch& h, ZvPropDesc& desc)
{
    if (h.IsSolid()) {
        desc.unavailable = true;
        desc.readOnly = true;
    }
}

template <size_t I>
DbPropValue DashOf(const ZvDbHatch&)
{
    return annHatchSelectedLine().dashes[I];
}

// An entry with a key is a grid row, and one without is reached by its id alone. An entry without
// a put has no way to be written through the table. The pattern line entries near the end ignore
// the hatch and read annHatchSelectedLine(), so a caller picks a line by writing kHatchPropIHpl
// before reading them; that id itself always reads as -1. The array size is written out, so it
// must grow with each new entry.
constexpr std::array<HatchProp, 31> kHatchProps{{
    {.key = u"PROP_HATCH", .edit = kPropEditCaption},
    {.id = kHatchPropName, .key = u"PROP_HATCH_NAME", .edit = kPropEditHatchPicker,
     .get = [](const ZvDbHatch& h) -> DbPropValue { return h.GetPatternName(); },
     .putText =
         [](ZvDbHatch& h, std::u16string_view text) {
             // The text is only a pattern name; its definition is looked up in the file chosen by
             // annHatchChoiceFile(). When SetPattern refuses it, the put fails before any lines
             // are generated.
             if (!h.SetPattern(annHatchChoiceFile(), text, false))
                 return false;
             // The lines come from the pattern, so they are made again only after the new one is
             // in place.
             h.GenerateLines();
             return true;
         }},
    {.id = kHatchPropFAlpha, .key = u"PROP_FALPHA",
     .get = [](const ZvDbHatch& h) -> DbPropValue { return h.FillAlpha(); },
     .put = [](ZvDbHatch& h, const DbPropValue& v) { return h.SetFillAlpha(dbInt(v)); },
     .row = [](const ZvDbHatch& h, ZvPropDesc& desc) {
          // This is the reverse of GreyUnlessPatterned: the fill alpha row stays open for a solid
          // hatch, while angle and scale stay open for a patterned one.
          if (!h.IsSolid()) {
             desc.unavailable = true;
             desc.readOnly = true;
         }
     },
     .kind = DbPropKind::TextOnly},
    {.id = kHatchPropAngle, .key = u"PROP_ANGLE", .get = [](const ZvDbHatch& h) -> DbPropValue { return h.Angle(); },
     .put = [](ZvDbHatch& h, const DbPropValue& v) { return h.SetAngle(dbReal(v)); }, .form = DbPropForm::Angle,
     .row = GreyUnlessPatterned},
    {.id = kHatchPropScale, .key = u"PROP_SCALE",
     .get = [](const ZvDbHatch& h) -> DbPropValue { return h.ScaleValue(); },
     .put = [](ZvDbHatch& h, const DbPropValue& v) { return h.SetScale(dbReal(v)); }, .row = GreyUnlessPatterned},
    {.id = kHatchPropAssoc, .key = u"PROP_HATCH_ASSOC", .edit = kPropEditChoice,
     .get = [](const ZvDbHatch& h) -> DbPropValue { return h.IsAssociative(); },
     .put = [](ZvDbHatch& h, const DbPropValue& v) { return !dbBool(v) && h.ClearAssociative(); },
     .shorts = DbPropShorts::NoYes,
     .row = [](const ZvDbHatch& h, ZvPropDesc& desc) {
         // The link can be dropped but not made here: the put refuses true before it reaches
         // ClearAssociative, so a hatch that has lost its link has nothing left to edit. Only the
         // restore function takes both values, which lets undo bring the link back.
         if (!h.IsAssociative())
             desc.readOnly = true;
     },
     .putText = [](ZvDbHatch& h, std::u16string_view) { h.ClearAssociative(); return true; },
     .restore = [](ZvDbHatch& h, const DbPropValue& v) { h.RestoreAssociative(dbBool(v)); }},
    {.id = kHatchPropArea, .key = u"PROP_AREA", .get = [](const ZvDbHatch& h) -> DbPropValue { return h.Area(); },
     .flags = kPropFlagReadOnly},
    {.id = kHatchPropPattern,
     .get = [](const ZvDbHatch& h) -> DbPropValue {
         // The result of GetPatternText is dropped, so the getter hands over whatever was written
         // even when the call reports false. The hasText function below passes that result on.
         std::u16string text;
         h.GetPatternText(text);
         return text;
     },
     .hasText = [](const ZvDbHatch& h) {
         // The text is built only for the result of the call and is then discarded.
         std::u16string text;
         return h.GetPatternText(text);
     }},
    {.id = kHatchPropSize, .get = [](const ZvDbHatch& h) -> DbPropValue { return h.PatternSize(); }},
    {.id = kHatchPropTooDense, .get = [](const ZvDbHatch& h) -> DbPropValue { return h.TooDense(); }},
    {.id = kHatchPropSolid, .get = [](const ZvDbHatch& h) -> DbPropValue { return h.IsSolid(); },
     .put = [](ZvDbHatch& h, const DbPropValue& v) { return dbBool(v) && h.MakeSolid(); },
     .restore = [](ZvDbHatch& h, const DbPropValue& v) { h.RestoreSolid(dbBool(v)); }},
    {.id = kHatchPropCustom, .get = [](const ZvDbHatch& h) -> DbPropValue { return h.IsCustom(); }},
    {.id = kHatchPropNEnts, .get = [](const ZvDbHatch& h) -> DbPropValue { return Count(h.BoundaryCount()); }},
    {.id = kHatchPropNPt, .get = [](const ZvDbHatch& h) -> DbPropValue { return Count(h.Points().size()); }},
    {.id = kHatchPropNLoop, .get = [](const ZvDbHatch& h) -> DbPropValue { return Count(h.LoopSizes().size()); }},
    {.id = kHatchPropNHpl, .get = [](const ZvDbHatch& h) -> DbPropValue { return Count(h.Lines().size()); }},
    {.id = kHatchPropIHpl, .get = [](const ZvDbHatch&) -> DbPropValue { return int32_t{-1}; },
     .put = [](ZvDbHatch& h, const DbPropValue& v) { return h.SelectPatternLine(dbInt(v)); },
     .undo = DbPropUndo::Silent},
    {.id = kHatchPropHplAngle, .get = [](const ZvDbHatch&) -> DbPropValue { return annHatchSelectedLine().angle; }},
    {.id = kHatchPropHplX0, .get = [](const ZvDbHatch&) -> DbPropValue { return annHatchSelectedLine().originX; }},
    {.id = kHatchPropHplY0, .get = [](const ZvDbHatch&) -> DbPropValue { return annHatchSelectedLine().originY; }},
    {.id = kHatchPropHplDx, .get = [](const ZvDbHatch&) -> DbPropValue { return annHatchSelectedLine().offsetX; }},
    {.id = kHatchPropHplDy, .get = [](const ZvDbHatch&) -> DbPropValue { return annHatchSelectedLine().offsetY; }},
    {.id = kHatchPropHplNDash,
     .get = [](const ZvDbHatch&) -> DbPropValue { return int32_t{annHatchSelectedLine().dashCount}; }},
    {.id = kHatchPropHplDash1 + 0, .get = DashOf<0>},
    {.id = kHatchPropHplDash1 + 1, .get = DashOf<1>},
    {.id = kHatchPropHplDash1 + 2, .get = DashOf<2>},
    {.id = kHatchPropHplDash1 + 3, .get = DashOf<3>},
    {.id = kHatchPropHplDash1 + 4, .get = DashOf<4>},
    {.id = kHatchPropHplDash1 + 5, .get = DashOf<5>},
    {.id = kHatchPropHplDash1 + 6, .get = DashOf<6>},
    {.id = kHatchPropHplDash1 + 7, .get = DashOf<7>},
}};

// One constant table serves all hatches. It is built from kHatchProps and must stay below it.
const DbPropTable kHatchTable{kHatchProps};

} // namespace

// The address is that of the shared table, so the caller does not own it and gets the same one for
// each hatch.
const DbPropClass* ZvDbHatch::PropClass() const
{
    return &kHatchTable;
}

// The pattern text is handled apart from the other ids because its text and its success flag come
// from a single GetPatternText call.
bool ZvDbHatch::GetProp(int32_t propId)
{
    if (propId != kHatchPropPattern)
        return ZvDbEntity::GetProp(propId);
    std::u16string text;
    const bool whole = GetPatternText(text);
    // The text is handed over before the flag is looked at, so a caller that gets false can still
    // read the part that was written.
    apiSetResultText(text);
    return whole;
}
