// ZvDbPtArray's property table: the nine rows of the property grid; only the counts and the text
// view limit are served through the value registers, the two thinning limits by text.
#include "engine/annotations/ann_ptarray.h"

#include "engine/database/db_format.h"
#include "engine/database/db_prop_table.h"

#include <array>

namespace {

using P = ZvDbPtArray;

// Wraps a limit setter as a plain function taking text, so one body serves both thinning limits.
// The setter is a template argument, not a captured value, which lets the result be stored as
// putText.
template <bool (P::*Set)(double)>
bool PtArrPutLimit(P& a, std::u16string_view text)
{
    double v = 0.0;
    // Text that is no number never reaches the setter; a false can also mean that the setter
    // refused the value or found it unchanged.
    return dbParseNumber(text, v) && (a.*Set)(v);
}

// The size is written out and has to follow the rows: too small does not compile, too large leaves
// blank rows at the end. Both thinning limits go through the same setter in put and putText, so
// the order rule between them holds whichever way a value arrives.
constexpr std::array<DbProp<P>, 9> kPtArrProps{{
    {.key = u"PROP_PTARR", .edit = kPropEditCaption},
    {.id = kPtArrPropFName, .key = u"PROP_PTARR_FNAME", .get = [](const P& a) -> DbPropValue { return a.FileName(); },
     .flags = kPropFlagReadOnly, .kind = DbPropKind::TextOnly},
    {.id = kPtArrPropFileName, .key = u"PROP_PTARR_PATH", .get = [](const P& a) -> DbPropValue { return a.Path(); },
     .kind = DbPropKind::TextOnly},
    {.id = kPtArrPropLoaded, .key = u"PROP_PTARR_LOADED", .edit = kPropEditChoice,
     .get = [](const P& a) -> DbPropValue { return a.IsLoaded(); }, .flags = kPropFlagReadOnly,
     .shorts = DbPropShorts::NoYes, .kind = DbPropKind::TextOnly},
    {.id = kPtArrPropNum, .key = u"PROP_PTARR_NUM", .get = [](const P& a) -> DbPropValue { return a.PointCount(); },
     .flags = kPropFlagReadOnly},
    {.id = kPtArrPropNumVis, .key = u"PROP_PTARR_NUMVIS", .get = [](const P& a) -> DbPropValue { return a.VisibleCount(); },
     .flags = kPropFlagReadOnly},
    {.id = kPtArrPropTextVLim, .key = u"PROP_PTARR_TEXTVLIM",
     .get = [](const P& a) -> DbPropValue { return a.TextViewLimit(); },
     .put = [](P& a, const DbPropValue& v) { return a.SetTextViewLimit(dbReal(v)); }},
    {.id = kPtArrPropVLim10, .key = u"PROP_PTARR_VLIM10", .get = [](const P& a) -> DbPropValue { return a.ViewLimit10(); },
     .put = [](P& a, const DbPropValue& v) { return a.SetViewLimit10(dbReal(v)); },
     .putText = PtArrPutLimit<&P::SetViewLimit10>, .kind = DbPropKind::TextOnly},
    {.id = kPtArrPropVLim100, .key = u"PROP_PTARR_VLIM100", .get = [](const P& a) -> DbPropValue { return a.ViewLimit100(); },
     .put = [](P& a, const DbPropValue& v) { return a.SetViewLimit100(dbReal(v)); },
     .putText = PtArrPutLimit<&P::SetViewLimit100>, .kind = DbPropKind::TextOnly},
}};

const DbPropTable kPtArrTable{kPtArrProps};

} // namespace

const DbPropClass* ZvDbPtArray::PropClass() const
{
    // One table serves every points array; it lives as long as the program, and the caller does
    // not own it.
    return &kPtArrTable;
}
