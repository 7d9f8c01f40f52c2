// ZvDbPolyline's property table (the rows by fit kind, those of the current vertex and its
// segment, the typed get and put, the texts and the undo restorer, one descriptor per property),
// the wipeout, and the undoable step of the puts that rewrite the vertices.
#include "engine/entities/ent_pline.h"

#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/base/yqstr.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/database/db_prop_table.h"
#include "engine/database/db_undo.h"
#include "engine/entities/ent_shared.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_corner.h"
#include "engine/runtime/api_state.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Pl = ZvDbPolyline;

// The text of a segment whose vertex has no target.
constexpr std::u16string_view kPlineNoSegment = u"PROP_PLINE_NOSEG";

// The choices of the fit row. The same seven kinds are spelled out again in kPlineAnyFit, so a
// kind added here must be added there too, or the rows common to all kinds stay hidden for it.
constexpr std::array<int32_t, 7> kPlineFitItems{kPlineFitBulge, kPlineFitQuad,  kPlineFitCubic,   kPlineFitBezier,
                                                kPlineFitSpline, kPlineFitRound, kPlineFitLinQuad};

// Which fit kinds show a row.
template <int32_t... kinds>
bool PlineFitIs(const Pl& p)
{
    // The fold compares the polyline's fit with each listed kind and stops at the first match.
    // With an empty list it would answer false.
    return ((p.Fit() == kinds) || ...);
}
// Each of these names one instance of the template, so that a row can store it as a plain function
// pointer in its shows field.
constexpr auto kPlineAnyFit = PlineFitIs<kPlineFitBulge, kPlineFitQuad, kPlineFitCubic, kPlineFitBezier,
                                         kPlineFitSpline, kPlineFitRound, kPlineFitLinQuad>;
// This set and kPlineCurveFit share out the seven kinds without overlap, so for any one of them
// exactly one of the two resolution rows is shown.
constexpr auto kPlineArcFit = PlineFitIs<kPlineFitBulge, kPlineFitRound>;
constexpr auto kPlineCurveFit =
    PlineFitIs<kPlineFitQuad, kPlineFitCubic, kPlineFitBezier, kPlineFitLinQuad, kPlineFitSpline>;

// For the row hooks: the row stays in the grid, but it is marked read-only and unavailable
// together while its value has no effect.
void PlineUnavailable(ZvPropDesc& d)
{
    d.readOnly = d.unavailable = true;
}

// The current vertex C, its segment target T and the vertex before it P, as the grid's vertex
// and segment rows read them; null where there is none.
ZvVertex* PlineC(const Pl& p)
{
    return p.CurrentVertex();
}
// The target is held as a const pointer here, so it is looked up again by its index to get the
// mutable vertex that the callers ask for. A target implies a current vertex, which lets code that
// has checked PlineHasT use PlineC without a test of its own.
ZvVertex* PlineT(const Pl& p)
{
    const ZvVertex* c = p.CurrentVertex();
    const ZvVertex* t = c ? c->SegmentTarget() : nullptr;
    return t ? p.Vertex(t->GetIndex()) : nullptr;
}
ZvVertex* PlineP(const Pl& p)
{
    ZvVertex* c = p.CurrentVertex();
    if (!c)
        return nullptr;
    if (ZvVertex* before = c->Prev())
        return before;
    // The first vertex of a closed polyline is preceded by the last one. With a single vertex that
    // is the current vertex itself, which PlineHasCorner rules out.
    return p.IsPlineClosed() ? p.LastVertex() : nullptr;
}
bool PlineHasC(const Pl& p)
{
    return PlineC(p) != nullptr;
}
bool PlineHasT(const Pl& p)
{
    return PlineT(p) != nullptr;
}
bool PlineHasCorner(const Pl& p)
{
    const ZvVertex* before = PlineP(p);
    // A corner needs a vertex on both sides. The last test rejects the closed polyline of one
    // vertex, where the wrap in PlineP gives back C and the corner would have no incoming
    // direction.
    return PlineT(p) && before && before != PlineC(p);
}

std::u16string PlineLength(const Pl& p, double x)
{
    // Serves lengths and also the plain numbers held in a vertex, such as bulge and weight, so all
    // of them follow the number settings of the drawing.
    return dbFormatLength(p.DrawingSettings(), x);
}
std::u16string PlineFlagText(const Pl& p, uint32_t bit)
{
    // The grid's text for a flag is "1" or "0", the form that the putText of the same rows reads
    // back as an integer.
    return (p.PlineFlags() & bit) != 0 ? u"1" : u"0";
}

// The first character of the language text of the key, lower case; 0 for an empty text.
char16_t PlineFirstLower(std::u16string_view key)
{
    const std::u16string_view text = yqLangText(key);
    // The test comes first because front() must not be called on an empty view. The 0 it gives
    // instead is a value the callers have to exclude before they compare.
    return text.empty() ? u'\0' : yqLowerUnit(text.front());
}

// The tangent length or the bisector distance of the current vertex's fillet.
std::u16string PlineFillet(const Pl& p, bool tangent)
{
    // P, C and T are used below without a test, so this may run only where PlineHasCorner holds.
    // The two fillet rows pass that check as their hasText.
    double setback = 0.0;
    double distance = 0.0;
    // Both measures come from the one stored radius. Where the corner has no fillet to measure,
    // both are shown as 0, and so is a result that is not finite.
    if (!geFilletCornerMeasures(PlineP(p)->point, PlineC(p)->point, PlineT(p)->point, PlineC(p)->value, &setback,
                                &distance))
        setback = distance = 0.0;
    const double shown = tangent ? setback : distance;
    return PlineLength(p, std::isfinite(shown) ? shown : 0.0);
}

// A put by text of the current vertex or its segment: the reader, then the change where the
// vertices it needs are there. Each reader answers false for a text that holds none.
template <bool (*read)(std::u16string_view, double&), bool (*needs)(const Pl&)>
bool PlineVertexPut(Pl& p, std::u16string_view text, void (*change)(Pl&, double))
{
    // The vertices are checked before the text is read, so change may use PlineC, or PlineT where
    // needs asks for it, without a test. A text that cannot be read changes nothing and the put
    // still answers true. As change is a plain function pointer, the lambdas given to it cannot
    // capture and receive the polyline as their argument.
    double x = 0.0;
    if (needs(p) && read(text, x))
        change(p, x);
    return true;
}
bool PlineReadNumber(std::u16string_view text, double& x)
{
    // The wrapper has the exact signature that the read parameter of PlineVertexPut requires.
    return dbParseNumber(text, x);
}
bool PlineReadLeading(std::u16string_view text, double& x)
{
    return dbParseLeadingNumber(text, x);
}

// The puts of the polyline's own values that may rewrite the vertices are one undoable step.
template <void (Pl::*set)(double)>
bool PlineStepReal(Pl& p, const DbPropValue& v)
{
    // The setter is a template argument, so each one yields a separate function that fits the put
    // field without a capture. The answer is true even when the value was already set, in which
    // case ChangeValuesStep records nothing.
    p.ChangeValuesStep([&] { (p.*set)(dbReal(v)); });
    return true;
}

// A row of the current vertex: its text only while there is a current vertex.
constexpr DbProp<Pl> PlineVertexRow(int32_t id, std::u16string_view key, bool (*shows)(const Pl&),
                                   std::u16string (*text)(const Pl&), bool (*putText)(Pl&, std::u16string_view),
                                   bool (*hasText)(const Pl&) = PlineHasC)
{
    // The text functions use PlineC unchecked, so hasText is what protects them. The default asks
    // for a current vertex; a row whose text needs the segment's target has to pass PlineHasT
    // instead.
    return {.id = id, .key = key, .shows = shows, .text = text, .putText = putText, .hasText = hasText};
}

// A row of the current segment: its text and put only with a segment target.
template <bool (ZvVertex::*set)(double), bool (*read)(std::u16string_view, double&) = PlineReadNumber>
bool PlineSegPut(Pl& p, std::u16string_view text)
{
    // The setter is named through the template argument, which keeps the lambda free of captures.
    // PlineHasT also guarantees the current vertex that is used here.
    return PlineVertexPut<read, PlineHasT>(p, text, [](Pl& q, double x) { (PlineC(q)->*set)(x); });
}

// The size has to match the rows: one row too many does not compile, but one too few leaves an
// empty row at the end without a warning. The fields of a row must be named in the order in which
// DbProp declares them.
constexpr std::array<DbProp<Pl>, 44> kPlineProps{{
    {.key = u"PROP_PLINE", .edit = kPropEditCaption, .shows = kPlineAnyFit},
    {.id = kPlinePropFit, .key = u"PROP_PLINE_FIT", .edit = kPropEditList,
     .get = [](const Pl& p) -> DbPropValue { return p.Fit(); },
     .put = [](Pl& p, const DbPropValue& v) {
         // A change of fit may rewrite the vertices, so it runs inside the step that saves the
         // whole vertex list.
         p.ChangeValuesStep([&] { p.SetFit(dbInt(v)); });
         return true;
     },
     .flags = kPropFlagSecondOption, .items = kPlineFitItems, .shows = kPlineAnyFit},
    {.id = kPlinePropClosed, .key = u"PROP_PLINE_CLOSED", .edit = kPropEditChoice,
     .get = [](const Pl& p) -> DbPropValue { return p.IsPlineClosed(); },
     .put = [](Pl& p, const DbPropValue& v) {
         p.ChangeValuesStep([&] { p.SetClosed(dbBool(v)); });
         return true;
     },
     .shorts = DbPropShorts::NoYes, .shows = kPlineAnyFit},
    {.id = kPlinePropCw, .key = u"PROP_CLOCKWISE", .edit = kPropEditChoice,
     .get = [](const Pl& p) -> DbPropValue { return p.IsClockwise(); }, .flags = kPropFlagReadOnly,
     .shorts = DbPropShorts::NoYes, .shows = kPlineAnyFit},
    {.id = kPlinePropCcw, .get = [](const Pl& p) -> DbPropValue { return !p.IsClockwise(); }},
    // The elevation is a text of the grid only: "*" where the vertices differ.
    {.id = kPlinePropZ, .key = u"PROP_Z", .get = [](const Pl& p) -> DbPropValue { return p.Elevation(); },
     .put = PlineStepReal<&Pl::SetZ>, .shows = kPlineAnyFit,
     .text = [](const Pl& p) { return p.IsConstZ() ? PlineLength(p, p.Elevation()) : std::u16string(u"*"); },
     .kind = DbPropKind::TextOnly},
    {.id = kPlinePropConstZ, .get = [](const Pl& p) -> DbPropValue { return p.IsConstZ(); }},
    // The typed get and put of the width and of the default radius are the class's own (two
    // registers each, and a put whose meaning follows the value kind).
    {.id = kPlinePropWidth, .key = u"PROP_PLINE_W", .get = [](const Pl& p) -> DbPropValue { return p.ConstWidth(); },
     .put = PlineStepReal<&Pl::SetConstWidth>, .shows = kPlineAnyFit, .text = [](const Pl& p) {
         // The text depends on the flag and not on the stored number: while kPlineConstWidth is
         // off it is "*", although ConstWidth() still returns the last value.
         return (p.PlineFlags() & kPlineConstWidth) != 0 ? PlineLength(p, p.ConstWidth()) : std::u16string(u"*");
     }},
    {.id = kPlinePropLen, .key = u"PROP_LENGTH", .get = [](const Pl& p) -> DbPropValue { return p.Length(); },
     .flags = kPropFlagReadOnly, .shows = kPlineAnyFit},
    {.id = kPlinePropArea, .key = u"PROP_AREA", .get = [](const Pl& p) -> DbPropValue { return p.Area(); },
     .flags = kPropFlagReadOnly, .shows = kPlineAnyFit},
    {.id = kPlinePropHasAng0, .key = u"PROP_PLINE_HASANGSTA", .edit = kPropEditChoice,
     .get = [](const Pl& p) -> DbPropValue { return (p.PlineFlags() & kPlineHasStartAngle) != 0; },
     .put = [](Pl& p, const DbPropValue& v) {
         p.SetHasStartAngle(dbBool(v));
         return true;
     },
     .shorts = DbPropShorts::NoYes, .shows = PlineFitIs<kPlineFitSpline>, .undo = DbPropUndo::Silent},
    {.id = kPlinePropAng0, .key = u"PROP_PLINE_ANGSTA", .get = [](const Pl& p) -> DbPropValue { return p.StartAngle(); },
     .put = [](Pl& p, const DbPropValue& v) {
         p.SetStartAngle(dbReal(v));
         return true;
     },
     .form = DbPropForm::Angle, .shows = PlineFitIs<kPlineFitSpline>,
     .row = [](const Pl& p, ZvPropDesc& d) {
         // The angle is editable only while its flag is on, so the flag row has to be set first. A
         // closed polyline does not matter here, unlike for the end angle.
         if ((p.PlineFlags() & kPlineHasStartAngle) == 0)
             PlineUnavailable(d);
     },
     .undo = DbPropUndo::Silent},
    {.id = kPlinePropHasAng2, .key = u"PROP_PLINE_HASANGEND", .edit = kPropEditChoice,
     .get = [](const Pl& p) -> DbPropValue { return (p.PlineFlags() & kPlineHasEndAngle) != 0; },
     .put = [](Pl& p, const DbPropValue& v) {
         p.SetHasEndAngle(dbBool(v));
         return true;
     },
     .shorts = DbPropShorts::NoYes, .shows = PlineFitIs<kPlineFitSpline>,
     .row = [](const Pl& p, ZvPropDesc& d) {
         // On a closed polyline the end angle cannot be switched, whatever the flag says.
         if (p.IsPlineClosed())
             PlineUnavailable(d);
     },
     .undo = DbPropUndo::Silent},
    // The end angle is taken as it is, not normalised.
    {.id = kPlinePropAng2, .key = u"PROP_PLINE_ANGEND", .get = [](const Pl& p) -> DbPropValue { return p.EndAngle(); },
     .put = [](Pl& p, const DbPropValue& v) {
         p.SetEndAngle(dbReal(v));
         return true;
     },
     .form = DbPropForm::Angle, .shows = PlineFitIs<kPlineFitSpline>,
     .row = [](const Pl& p, ZvPropDesc& d) {
         // Both conditions are tested because the flag can still be set while the polyline is
         // closed. An open spline without the flag and a closed one with it both give an
         // unavailable row.
         if ((p.PlineFlags() & kPlineHasEndAngle) == 0 || p.IsPlineClosed())
             PlineUnavailable(d);
     },
     .undo = DbPropUndo::Silent},
    // The two resolutions are texts of the grid only; undone through their setter.
    {.id = kPlinePropResolA, .key = u"PROP_ENT_RESOL", .edit = kPropEditList,
     .get = [](const Pl& p) -> DbPropValue { return p.CurveResolution(); },
     .put = [](Pl& p, const DbPropValue& v) { return p.SetResolution(dbInt(v)); }, .items = kEntCurveResolutions,
     .shows = kPlineArcFit, .kind = DbPropKind::TextOnly},
    {.id = kPlinePropResolS, .key = u"PROP_PLINE_RESOLSPL", .get = [](const Pl& p) -> DbPropValue { return p.CurveResolution(); },
     .put = [](Pl& p, const DbPropValue& v) { return p.SetResolution(dbInt(v)); }, .shows = kPlineCurveFit,
     .text = [](const Pl& p) {
         // Two values are shown as words, -1 as adaptive and 0 as default. Any other resolution is
         // shown as its number.
         if (p.CurveResolution() == -1)
             return std::u16string(yqLangText(u"PROP_ADAPTIVE"));
         if (p.CurveResolution() == 0)
             return std::u16string(yqLangText(u"PROP_DEFAULT"));
         return dbPropToText(p, p.CurveResolution(), DbPropForm::Own);
     },
     .putText = [](Pl& p, std::u16string_view text) {
         // Only the first character that is not a space counts, compared without regard to case
         // with the first letter of each translated word. Typing just that letter is therefore
         // enough to choose the word.
         const size_t first = text.find_first_not_of(u' ');
         const char16_t typed = first == std::u16string_view::npos ? u'\0' : yqLowerUnit(text[first]);
         int32_t whole = 0;
         // A blank entry gives 0 for typed, and so does PlineFirstLower for an empty translation;
         // without the first test the two would match and a blank entry would set adaptive. If
         // both words begin with the same letter in some language, adaptive wins because it is
         // tested first.
         if (typed != u'\0' && typed == PlineFirstLower(u"PROP_ADAPTIVE"))
             p.SetResolution(-1);
         else if (typed != u'\0' && typed == PlineFirstLower(u"PROP_DEFAULT"))
             p.SetResolution(0);
         else if (dbParseInteger(text, whole))
             p.SetResolution(whole);
         // The put answers true even if the text matched nothing or SetResolution refused the
         // number.
         return true;
     },
     .kind = DbPropKind::TextOnly},
    {.id = kPlinePropNVers, .key = u"PROP_PLINE_NVERS", .get = [](const Pl& p) -> DbPropValue { return p.VertexCount(); },
     .flags = kPropFlagReadOnly, .shows = kPlineAnyFit},
    {.id = kPlinePropRadius, .get = [](const Pl& p) -> DbPropValue { return p.DefaultRadius(); },
     .put = PlineStepReal<&Pl::SetDefaultRadius>,
     .text = [](const Pl& p) { return PlineLength(p, p.DefaultRadius()); },
     .putText = [](Pl& p, std::u16string_view text) {
         double r = 0.0;
         // The text is read before the step starts. An unreadable one thus never reaches
         // ChangeValuesStep, which would drop the fit curve even for a change that alters nothing.
         if (dbParseNumber(text, r))
             p.ChangeValuesStep([&] { p.SetDefaultRadius(r); });
         return true;
     }},
    {.id = kPlinePropChamfer, .get = [](const Pl& p) -> DbPropValue { return (p.PlineFlags() & kPlineChamfer) != 0; },
     .put = [](Pl& p, const DbPropValue& v) {
         p.SetChamfer(dbBool(v));
         return true;
     },
     .text = [](const Pl& p) { return PlineFlagText(p, kPlineChamfer); },
     .putText = [](Pl& p, std::u16string_view text) {
         int32_t on = 0;
         // Any integer other than 0 switches it on, so "2" counts as "1". A text that is no
         // integer leaves the flag as it was.
         if (dbParseInteger(text, on))
             p.SetChamfer(on != 0);
         return true;
     },
     .undo = DbPropUndo::Silent},
    {.id = kPlineRowHasDefaultRadius, .text = [](const Pl& p) { return PlineFlagText(p, kPlineDefaultRadius); },
     .putText = [](Pl& p, std::u16string_view text) {
         int32_t on = 0;
         if (dbParseInteger(text, on))
             p.SetHasDefaultRadius(on != 0);
         return true;
     }},
    // Closed, the solid filling and the background fill colour at once.
    {.id = kPlinePropWipeout, .get = [](const Pl& p) -> DbPropValue { return p.IsWipeout(); },
     .put = [](Pl& p, const DbPropValue& v) {
         p.SetWipeout(dbBool(v));
         return true;
     },
     .undo = DbPropUndo::Others},

    // The current vertex and its segment.
    {.key = u"PROP_PLINE_VER", .edit = kPropEditCaption, .shows = kPlineAnyFit},
    {.id = kPlineRowCurrentVertex, .key = u"PROP_PLINE_IVER", .shows = kPlineAnyFit,
     .text = [](const Pl& p) { return dbPropToText(p, PlineHasC(p) ? PlineC(p)->GetIndex() : -1, DbPropForm::Own); },
     .putText = [](Pl& p, std::u16string_view text) {
         int32_t n = 0;
         // SetCurrentVertex ignores an index that has no vertex, so the selection then stays where
         // it was and the put still answers true.
         if (dbParseInteger(text, n))
             p.SetCurrentVertex(n);
         return true;
     }},
    PlineVertexRow(kVerPropX, u"PROP_PLINE_VERX", kPlineAnyFit,
                   [](const Pl& p) { return PlineLength(p, PlineC(p)->point.x); },
                   [](Pl& p, std::u16string_view text) {
                       return PlineVertexPut<PlineReadLeading, PlineHasC>(p, text, [](Pl& q, double x) {
                           // The change goes through the static setter with the polyline and the
                           // index, whereas the bulge, weight and radius puts write the vertex's
                           // field directly.
                           ZvVertex::SetX(q, *PlineC(q), PlineC(q)->GetIndex(), x);
                       });
                   }),
    PlineVertexRow(kVerPropY, u"PROP_PLINE_VERY", kPlineAnyFit,
                   [](const Pl& p) { return PlineLength(p, PlineC(p)->point.y); },
                   [](Pl& p, std::u16string_view text) {
                       return PlineVertexPut<PlineReadNumber, PlineHasC>(p, text, [](Pl& q, double y) {
                           ZvVertex::SetY(q, *PlineC(q), PlineC(q)->GetIndex(), y);
                       });
                   }),
    PlineVertexRow(kVerPropZ, {}, nullptr, [](const Pl& p) { return PlineLength(p, PlineC(p)->z); },
                   [](Pl& p, std::u16string_view text) {
                       return PlineVertexPut<PlineReadNumber, PlineHasC>(p, text, [](Pl& q, double z) {
                           ZvVertex::SetZ(q, *PlineC(q), PlineC(q)->GetIndex(), z);
                       });
                   }),
    PlineVertexRow(kVerPropBulge, u"PROP_PLINE_BULGE", PlineFitIs<kPlineFitBulge>,
                   [](const Pl& p) { return PlineLength(p, PlineC(p)->value); },
                   [](Pl& p, std::u16string_view text) {
                       // The field named value has a meaning that depends on the fit kind: the
                       // bulge here, the weight for Bezier, the corner radius for the rounded kind
                       // and the fixed mark for LinQuad. That is why each of those rows is shown
                       // for its own kind only.
                       return PlineVertexPut<PlineReadLeading, PlineHasC>(p, text,
                                                                         [](Pl& q, double b) { PlineC(q)->value = b; });
                   }),
    {.key = u"PROP_PLINE_SEGMENT", .edit = kPropEditCaption, .shows = PlineFitIs<kPlineFitBulge>},
    {.id = kPlineRowSegment, .key = u"PROP_PLINE_SEGVERS", .flags = kPropFlagReadOnly,
     .shows = PlineFitIs<kPlineFitBulge>,
     .text = [](const Pl& p) {
         // A segment from vertex 2 to vertex 3 reads "2 - 3". As hasText asks only for a current
         // vertex, a vertex without a target shows the no-segment text instead of a blank.
         return PlineHasT(p) ? yqFormatPrintf(u"%d - %d", {PlineC(p)->GetIndex(), PlineT(p)->GetIndex()})
                             : std::u16string(yqLangText(kPlineNoSegment));
     },
     .hasText = PlineHasC},
    PlineVertexRow(kVerPropSegDx, u"PROP_PLINE_SEGDX", PlineFitIs<kPlineFitBulge>,
                   [](const Pl& p) { return PlineLength(p, PlineC(p)->GetSegDx()); },
                   PlineSegPut<&ZvVertex::SetSegDx>, PlineHasT),
    PlineVertexRow(kVerPropSegDy, u"PROP_PLINE_SEGDY", PlineFitIs<kPlineFitBulge>,
                   [](const Pl& p) { return PlineLength(p, PlineC(p)->GetSegDy()); },
                   PlineSegPut<&ZvVertex::SetSegDy>, PlineHasT),
    PlineVertexRow(kVerPropSegAng, u"PROP_PLINE_SEGANG", PlineFitIs<kPlineFitBulge>,
                   [](const Pl& p) { return dbPropToText(p, PlineC(p)->GetSegAngle(), DbPropForm::Angle); },
                   [](Pl& p, std::u16string_view text) {
                       double a = 0.0;
                       // Reading an angle needs the drawing's settings, which the reader of
                       // PlineVertexPut is not given, so the checks are written out here. The
                       // direction is normalised, since full turns make no difference to it.
                       if (PlineHasT(p) && dbParseAngle(text, p.DrawingSettings(), a))
                           PlineC(p)->SetSegAngle(geNormAngle(a));
                       return true;
                   },
                   PlineHasT),
    // Only a length above 0 moves the target.
    PlineVertexRow(kVerPropSegLen, u"PROP_PLINE_SEGLEN", PlineFitIs<kPlineFitBulge>,
                   [](const Pl& p) { return PlineLength(p, PlineC(p)->GetSegLength()); },
                   [](Pl& p, std::u16string_view text) {
                       double l = 0.0;
                       // Zero, a negative length and a NaN all fail the last comparison and leave
                       // the target in place, while the put still answers true.
                       if (PlineHasT(p) && dbParseNumber(text, l) && l > 0.0)
                           PlineC(p)->SetSegLength(l);
                       return true;
                   },
                   PlineHasT),
    // A sweep keeps its sign: brought into [0, 2 pi) it would read back as another arc.
    PlineVertexRow(kVerPropSegArcAng, u"PROP_PLINE_SEGARCANG", PlineFitIs<kPlineFitBulge>,
                   [](const Pl& p) { return dbPropToText(p, PlineC(p)->GetSegArcAngle(), DbPropForm::SignedAngle); },
                   [](Pl& p, std::u16string_view text) {
                       double a = 0.0;
                       // An entry of -90 degrees is passed on as -pi/2. Normalised it would be 3
                       // pi/2, three quarters of a circle turning the other way. Only the current
                       // vertex is required here, not a segment target.
                       if (PlineHasC(p) && dbParseAngle(text, p.DrawingSettings(), a))
                           PlineC(p)->SetSegArcAngle(a);
                       return true;
                   }),
    PlineVertexRow(kVerPropSegArcH, u"PROP_PLINE_SEGARCH", PlineFitIs<kPlineFitBulge>,
                   [](const Pl& p) { return PlineLength(p, PlineC(p)->GetSegArcHeight()); },
                   [](Pl& p, std::u16string_view text) {
                       return PlineVertexPut<PlineReadNumber, PlineHasC>(
                           p, text, [](Pl& q, double h) { PlineC(q)->SetSegArcHeight(h); });
                   }),
    PlineVertexRow(kVerPropSegArcLen, u"PROP_PLINE_SEGARCLEN", PlineFitIs<kPlineFitBulge>,
                   [](const Pl& p) { return PlineLength(p, PlineC(p)->GetSegArcLength()); },
                   [](Pl& p, std::u16string_view text) {
                       return PlineVertexPut<PlineReadNumber, PlineHasC>(
                           p, text, [](Pl& q, double l) { PlineC(q)->SetSegArcLength(l); });
                   }),
    PlineVertexRow(kVerPropSegArcRad, u"PROP_PLINE_SEGARCRAD", PlineFitIs<kPlineFitBulge>,
                   [](const Pl& p) { return PlineLength(p, PlineC(p)->GetSegArcRadius()); },
                   [](Pl& p, std::u16string_view text) {
                       return PlineVertexPut<PlineReadNumber, PlineHasC>(
                           p, text, [](Pl& q, double r) { PlineC(q)->SetSegArcRadius(r); });
                   }),
    PlineVertexRow(kVerPropW0, u"PROP_PLINE_WSTA", PlineFitIs<kPlineFitBulge>,
                   [](const Pl& p) { return PlineLength(p, PlineC(p)->startWidth); },
                   [](Pl& p, std::u16string_view text) {
                       return PlineVertexPut<PlineReadNumber, PlineHasT>(
                           p, text, [](Pl& q, double w) { q.SetVertexStartWidth(*PlineC(q), w); });
                   },
                   PlineHasT),
    PlineVertexRow(kVerPropW1, u"PROP_PLINE_WEND", PlineFitIs<kPlineFitBulge>,
                   [](const Pl& p) { return PlineLength(p, PlineC(p)->endWidth); },
                   [](Pl& p, std::u16string_view text) {
                       return PlineVertexPut<PlineReadNumber, PlineHasT>(
                           p, text, [](Pl& q, double w) { q.SetVertexEndWidth(*PlineC(q), w); });
                   },
                   PlineHasT),
    PlineVertexRow(kVerPropWeight, u"PROP_PLINE_VERW", PlineFitIs<kPlineFitBezier>,
                   [](const Pl& p) { return PlineLength(p, PlineC(p)->value); },
                   [](Pl& p, std::u16string_view text) {
                       return PlineVertexPut<PlineReadLeading, PlineHasC>(p, text,
                                                                         [](Pl& q, double w) { PlineC(q)->value = w; });
                   }),
    // The first and last vertex of an open polyline are always fixed.
    {.id = kVerPropFix, .key = u"PROP_PLINE_FIX", .edit = kPropEditChoice, .shorts = DbPropShorts::NoYes,
     .shows = PlineFitIs<kPlineFitLinQuad>,
     .row = [](const Pl& p, ZvPropDesc& d) {
         const ZvVertex* c = PlineC(p);
         // The ends are recognised by comparing pointers with the first and last vertex. On a
         // closed polyline there are no ends, so every vertex may be switched.
         if (!p.IsPlineClosed() && c && (c == p.FirstVertex() || c == p.LastVertex()))
             PlineUnavailable(d);
     },
     .text = [](const Pl& p) -> std::u16string { return PlineC(p)->value == 0.0 ? u"1" : u"0"; },
     .putText = [](Pl& p, std::u16string_view text) {
         int32_t fixed = 0;
         // The row's text is "1" where the vertex's value is exactly 0.0 and "0" for any other
         // value, so fixed corresponds to a value of zero and not to a nonzero one.
         if (PlineHasC(p) && dbParseInteger(text, fixed))
             PlineC(p)->SetFix(fixed != 0);
         return true;
     },
     .hasText = PlineHasC},
    PlineVertexRow(kVerPropRadius, u"PROP_PLINE_RADIUS", PlineFitIs<kPlineFitRound>,
                   [](const Pl& p) { return PlineLength(p, PlineC(p)->value); },
                   [](Pl& p, std::u16string_view text) {
                       return PlineVertexPut<PlineReadNumber, PlineHasC>(p, text,
                                                                        [](Pl& q, double r) { PlineC(q)->value = r; });
                   }),
    // The fillet of the current vertex's radius between the vertices before and after it.
    PlineVertexRow(kPlineRowTangent, u"PROP_PLINE_RADTANG", PlineFitIs<kPlineFitRound>,
                   [](const Pl& p) { return PlineFillet(p, true); },
                   [](Pl& p, std::u16string_view text) {
                       // The inverse of PlineFillet with tangent set: the typed length is turned
                       // into the radius that gives it at this corner, and only the radius is
                       // stored. At a square corner the two are equal, so 5 gives a radius of 5;
                       // at other angles they differ.
                       return PlineVertexPut<PlineReadLeading, PlineHasCorner>(p, text, [](Pl& q, double d) {
                           PlineC(q)->value = geFilletRadiusFromSetback(PlineP(q)->point, PlineC(q)->point,
                                                                        PlineT(q)->point, d);
                       });
                   },
                   PlineHasCorner),
    PlineVertexRow(kPlineRowBisector, u"PROP_PLINE_RADBISS", PlineFitIs<kPlineFitRound>,
                   [](const Pl& p) { return PlineFillet(p, false); },
                   [](Pl& p, std::u16string_view text) {
                       // The bisector distance is likewise turned into a radius. The tangent,
                       // bisector and radius rows are three views of one stored value, so a put to
                       // one changes what the other two show.
                       return PlineVertexPut<PlineReadLeading, PlineHasCorner>(p, text, [](Pl& q, double d) {
                           PlineC(q)->value = geFilletRadiusFromDistance(PlineP(q)->point, PlineC(q)->point,
                                                                         PlineT(q)->point, d);
                       });
                   },
                   PlineHasCorner),
}};

// PropClass hands out the address of this table, so it has to live as long as the program does.
const DbPropTable kPlineTable{kPlineProps};

bool PlineSameVertices(const std::vector<ZvUndoVertex>& a, const std::vector<ZvUndoVertex>& b)
{
    // With both end iterators given, lists of different length are unequal, so an added or removed
    // vertex counts as a change. Every field that undo has to restore must be compared here: a
    // change in a field left out would look like none, and ChangeValuesStep would record nothing.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ZvUndoVertex& x, const ZvUndoVertex& y) {
        return x.point == y.point && x.bulge == y.bulge && x.startWidth == y.startWidth &&
               x.endWidth == y.endWidth && x.z == y.z;
    });
}

} // namespace

const DbPropClass* ZvDbPolyline::PropClass() const
{
    // One table serves all polylines. The caller gets a pointer to it but does not own it.
    return &kPlineTable;
}

// The text is empty whenever the polyline answers none, as hosts have always seen it.
bool ZvDbPolyline::GetPropText(int32_t propId, std::u16string& buffer) const
{
    // Cleared before the call, so that a text left in the buffer from an earlier property cannot
    // be taken for the answer when the base class writes none.
    buffer.clear();
    return ZvDbEntity::GetPropText(propId, buffer);
}

// The width and the default radius fill two registers and take a put by its value kind: a real
// sets the value, a boolean the width again or the radius flag.
bool ZvDbPolyline::GetProp(int32_t propId)
{
    if (propId != kPlinePropWidth && propId != kPlinePropRadius)
        return ZvDbEntity::GetProp(propId);
    const bool width = propId == kPlinePropWidth;
    // Both registers are filled whatever the flag says. A default radius of 5 with its flag off
    // gives false and 5, so a caller can tell the stored value from its being in use.
    apiRegisters().boolean = (plineFlags & (width ? kPlineConstWidth : kPlineDefaultRadius)) != 0;
    apiRegisters().real = width ? constWidth : defaultRadius;
    return true;
}

bool ZvDbPolyline::PutProp(int32_t propId, int32_t valueType)
{
    if (propId != kPlinePropWidth && propId != kPlinePropRadius)
        return ZvDbEntity::PutProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    // An infinite or NaN real is refused before anything is touched, so it never reaches the
    // stored values or the vertices.
    if (valueType == kApiTypeReal && !std::isfinite(regs.real))
        return false;
    if (propId == kPlinePropWidth) {
        if (valueType != kApiTypeReal && valueType != kApiTypeBool)
            return false;
        // The step wraps the setter for both value kinds. For a boolean its register is not read:
        // true and false alike apply the stored constWidth once more.
        ChangeValuesStep([&] { SetConstWidth(valueType == kApiTypeReal ? regs.real : constWidth); });
    } else if (valueType == kApiTypeBool) {
        // The flag alone is set here, without ChangeValuesStep; the real value below goes through
        // the step because it may rewrite vertices.
        SetHasDefaultRadius(regs.boolean);
    } else if (valueType == kApiTypeReal) {
        ChangeValuesStep([&] { SetDefaultRadius(regs.real); });
    } else {
        // Other value types are refused for the radius here, as they are for the width above,
        // before any change is made.
        return false;
    }
    return true;
}

// Wipeout and the current vertex.

bool ZvDbPolyline::SetWipeout(bool on)
{
    bool changed = false;
    if (on) {
        // Read before the step, because ChangeValuesStep does not report whether anything changed.
        const bool wasClosed = IsPlineClosed();
        ChangeValuesStep([&] { SetClosed(true); });
        changed = !wasClosed;
        // The call stands to the left of || so that it always runs. With the operands swapped, a
        // polyline that had just been closed would skip its solid fill. The return below keeps the
        // same order for the base class's call.
        changed = SetSolidFill() || changed;
    }
    // Switching the wipeout off goes to the base class only; this method does not reopen the
    // polyline.
    return ZvDbEntity::SetWipeout(on) || changed;
}

bool ZvDbPolyline::IsWipeout() const
{
    // The state is derived from three conditions and not stored here, so opening the polyline,
    // removing its solid fill or giving it another fill colour ends the wipeout.
    return IsPlineClosed() && IsSolidFilled() && FillColor() == kEntWipeoutFill;
}

bool ZvDbPolyline::SetCurrentVertex(int32_t n)
{
    // An index without a vertex leaves the current vertex unchanged. The selection is not a change
    // of the drawing: nothing is recorded for undo and the drawing is not marked modified.
    ZvVertex* vertex = Vertex(n);
    if (!vertex)
        return false;
    current = vertex;
    return true;
}

// The undoable step of the puts that rewrite the vertices.

void ZvDbPolyline::ChangeValuesStep(const std::function<void()>& change)
{
    // Runs first on every path, even if the change then turns out to alter nothing.
    DropFitCurve();
    ZvDbDrawing* drw = GetDrawing();
    // Without a drawing, or while the entity is quiet, the change is simply made: no copy of the
    // old state, no undo record and no modified mark.
    if (!drw || IsQuiet()) {
        change();
        return;
    }
    // The old state must be copied before the change runs. It serves twice, for the comparison
    // that detects a real change and as the content of the undo record.
    const ZvUndoPlineValues oldValues = GetUndoValues();
    std::vector<ZvUndoVertex> oldVertices = GetUndoVertices();
    {
        // The step holds the whole vertex list: the records of the primitives would repeat it.
        DbUndoOff undoOff(*drw);
        // Recording is off only inside this block. The block has to end before the record is added
        // below, or the step itself would be suppressed along with those of the primitives.
        change();
    }
    // A put that sets what is already there, such as closing a closed polyline, ends here without
    // an empty undo step and without marking the drawing modified.
    if (GetUndoValues() == oldValues && PlineSameVertices(GetUndoVertices(), oldVertices))
        return;
    CUndoManager& undo = drw->UndoManager();
    // If a group is already recording, the step joins it. If none is open but recording is
    // switched on, the step gets a group of its own. Otherwise nothing is recorded. Only one of
    // the branches runs, so oldVertices is moved from at most once.
    if (undo.IsRecording()) {
        undo.AddPlineValues(*this, oldValues, std::move(oldVertices));
    } else if (!undo.IsOpen() && undo.RecordingSwitch()) {
        undo.BeginGroup();
        // Asked again because the record may be added only if the new group is in fact recording.
        // EndGroup follows in either case, so the group never stays open.
        if (undo.IsRecording())
            undo.AddPlineValues(*this, oldValues, std::move(oldVertices));
        undo.EndGroup();
    }
    // Set for every real change, also when no undo record could be made for it.
    drw->modified = true;
}

ZvUndoPlineValues ZvDbPolyline::GetUndoValues() const
{
    // These values together with the vertex list are the state that one step can undo.
    // ChangeValuesStep also compares them to detect a change, so a new value that a put can alter
    // belongs here and in SetUndoValues.
    return {.plineFlags = plineFlags,
            .fit = fit,
            .resolution = CurveResolution(),
            .constWidth = constWidth,
            .startAngle = startAngle,
            .endAngle = endAngle,
            .defaultRadius = defaultRadius,
            .elevation = Elevation()};
}

void ZvDbPolyline::SetUndoValues(const ZvUndoPlineValues& values)
{
    // The values are written back directly and not through the setters used by the puts, which may
    // rewrite the vertices. The vertex list is not touched here and has to be restored separately.
    DropFitCurve();
    plineFlags = values.plineFlags;
    fit = values.fit;
    StoreCurveResolution(values.resolution);
    constWidth = values.constWidth;
    startAngle = values.startAngle;
    endAngle = values.endAngle;
    defaultRadius = values.defaultRadius;
    StoreElevation(values.elevation);
    // The closed state is also mirrored in the entity's general flags. The mirror is brought into
    // line last, once plineFlags has its old value, so that the two agree after an undo across a
    // change of closing.
    if (IsPlineClosed())
        flags |= kEntFlagClosed;
    else
        flags &= ~kEntFlagClosed;
}
