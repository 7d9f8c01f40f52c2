// ZvDbPolyline's property texts: the value texts of the grid's rows, those of the current vertex
// and its segment included, and the edits typed into them.
#include "engine/entities/ent_pline.h"

#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/base/yqstr.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/database/db_state.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_corner.h"

#include <cmath>
#include <string>

namespace {

// The text of a segment whose vertex has no target.
constexpr std::u16string_view kPlineNoSegment = u"No segment";

// Both GetPropText and PutPropText take their settings here, so a text is read back under the same
// settings it was written with. An entity that belongs to no drawing falls back to the settings in
// dbState(). The result is a reference into the owner, not a copy.
const ZvDrwSettings& PlinePropSettings(const ZvDbEntity& e)
{
    const ZvDbDrawing* drw = e.GetDrawing();
    return drw ? drw->settings : dbState().settings;
}

std::u16string PlineIntText(int32_t value)
{
    return yqFormatPrintf(u"%d", {value});
}

// The first character of the language text of the key, lower case; 0 for an empty text.
char16_t PlineFirstLower(std::u16string_view key)
{
    const std::u16string_view text = yqLangText(key);
    return text.empty() ? u'\0' : yqLowerUnit(text.front());
}

} // namespace

// Works in three stages: the first switch answers the rows of the whole polyline, the second
// checks that the vertex rows have the vertices they need, and the third formats them. A false
// result means an unknown row or a missing vertex, and the buffer is then left empty because it is
// cleared before anything else.
bool ZvDbPolyline::GetPropText(int32_t propId, std::u16string& buffer) const
{
    buffer.clear();
    const ZvDrwSettings& settings = PlinePropSettings(*this);
    // The helpers fill the buffer and return true, so that a case can format and answer in a
    // single return.
    const auto asLength = [&](double x) {
        buffer = dbFormatLength(settings, x);
        return true;
    };
    const auto asAngle = [&](double a) {
        buffer = dbFormatAngle(settings, kAngleUnitDrawing, a, true);
        return true;
    };
    const auto asInt = [&](int32_t v) {
        buffer = PlineIntText(v);
        return true;
    };
    // Shows 1 or 0 whatever the position of the bit: a set bit of value 4 gives "1", not "4".
    const auto asFlag = [&](uint32_t bit) { return asInt((plineFlags & bit) != 0 ? 1 : 0); };
    switch (propId) {
    case kPlinePropFit:
        return asInt(fit);
    case kPlinePropClosed:
        return asInt(IsPlineClosed() ? 1 : 0);
    case kPlinePropNVers:
        return asInt(VertexCount());
    case kPlinePropWidth:
        // The single width means something only while the flag is set; otherwise "*" stands in for
        // it, as it does for Z when the elevation is not constant.
        if ((plineFlags & kPlineConstWidth) == 0) {
            buffer = u"*";
            return true;
        }
        return asLength(constWidth);
    case kPlinePropLen:
        return asLength(length);
    case kPlinePropArea:
        return asLength(area);
    case kPlinePropCw:
        return asInt(clockwise ? 1 : 0);
    case kPlinePropZ:
        if (!IsConstZ()) {
            buffer = u"*";
            return true;
        }
        return asLength(Elevation());
    case kPlinePropResolA:
        return asInt(CurveResolution());
    case kPlinePropResolS:
        // This row and kPlinePropResolA show the same value. Here -1 and 0 become words and any
        // other number is printed, so 12 gives "12" in both rows.
        if (CurveResolution() == -1)
            buffer = yqLangText(u"PROP_ADAPTIVE");
        else if (CurveResolution() == 0)
            buffer = yqLangText(u"PROP_DEFAULT");
        else
            buffer = PlineIntText(CurveResolution());
        return true;
    case kPlinePropRadius:
        return asLength(defaultRadius);
    case kPlinePropChamfer:
        return asFlag(kPlineChamfer);
    case kPlinePropHasAng0:
        return asFlag(kPlineHasStartAngle);
    case kPlinePropHasAng2:
        return asFlag(kPlineHasEndAngle);
    case kPlinePropAng0:
        return asAngle(startAngle);
    case kPlinePropAng2:
        return asAngle(endAngle);
    case kPlineRowCurrentVertex:
        // -1 stands for no current vertex.
        return asInt(current ? current->index : -1);
    case kPlineRowHasDefaultRadius:
        return asFlag(kPlineDefaultRadius);
    default:
        break;
    }
    // The rows of the current vertex and its segment.
    const ZvVertex* c = current;
    // A target can exist only where there is a current vertex, so the later tests of t alone also
    // prove that c can be used.
    const ZvVertex* t = c ? c->SegmentTarget() : nullptr;
    switch (propId) {
    case kPlineRowSegment:
        if (!c)
            return false;
        // With indices 2 and 3 the text is "2 - 3". A vertex without a target still counts as
        // answered and gets the fixed text; only a missing current vertex gives false.
        buffer = t ? yqFormatPrintf(u"%d - %d", {c->index, t->index}) : std::u16string(kPlineNoSegment);
        return true;
    case kPlineRowTangent:
    case kPlineRowBisector: {
        // The corner needs a vertex before c. The first vertex of a closed polyline wraps round to
        // the last one, while in an open polyline it has none. With a single vertex the wrap
        // arrives back at c itself, which the test below rejects.
        const ZvVertex* p = c ? (c->Prev() ? c->Prev() : (IsPlineClosed() ? LastVertex() : nullptr)) : nullptr;
        if (!t || !p || p == c)
            return false;
        double setback = 0.0;
        double distance = 0.0;
        // When the corner cannot be measured both results are set to zero, so neither row shows a
        // half-filled value. The finite test further down does the same for an infinite or NaN
        // result.
        if (!geFilletCornerMeasures(p->point, c->point, t->point, c->value, &setback, &distance))
            setback = distance = 0.0;
        const double shown = propId == kPlineRowTangent ? setback : distance;
        return asLength(std::isfinite(shown) ? shown : 0.0);
    }
    // This switch only guards. The rows in this group need just the current vertex, those in the
    // next group its target too, and every other id leaves here with false.
    case kVerPropX:
    case kVerPropY:
    case kVerPropZ:
    case kVerPropFix:
    case kVerPropRadius:
    case kVerPropWeight:
    case kVerPropBulge:
    case kVerPropSegArcAng:
    case kVerPropSegArcH:
    case kVerPropSegArcLen:
    case kVerPropSegArcRad:
        if (!c)
            return false;
        break;
    case kVerPropW0:
    case kVerPropW1:
    case kVerPropSegDx:
    case kVerPropSegDy:
    case kVerPropSegAng:
    case kVerPropSegLen:
        if (!t)
            return false;
        break;
    default:
        return false;
    }
    switch (propId) {
    case kVerPropX:
        return asLength(c->point.x);
    case kVerPropY:
        return asLength(c->point.y);
    case kVerPropZ:
        return asLength(c->z);
    case kVerPropFix:
        // The flag is derived from the value, not stored apart: exactly 0.0 shows 1, anything else
        // 0.
        return asInt(c->value == 0.0 ? 1 : 0);
    // These three rows show one and the same field, so an edit to one of them changes what the
    // other two show.
    case kVerPropRadius:
    case kVerPropWeight:
    case kVerPropBulge:
        return asLength(c->value);
    case kVerPropW0:
        return asLength(c->startWidth);
    case kVerPropW1:
        return asLength(c->endWidth);
    case kVerPropSegDx:
        return asLength(c->GetSegDx());
    case kVerPropSegDy:
        return asLength(c->GetSegDy());
    case kVerPropSegAng:
        return asAngle(c->GetSegAngle());
    case kVerPropSegLen:
        return asLength(c->GetSegLength());
    case kVerPropSegArcAng:
        // A sweep keeps its sign: brought into [0, 2 pi) it would read back as another arc.
        buffer = dbFormatAngle(settings, kAngleUnitDrawing, c->GetSegArcAngle(), false);
        return true;
    case kVerPropSegArcH:
        return asLength(c->GetSegArcHeight());
    case kVerPropSegArcLen:
        return asLength(c->GetSegArcLength());
    // Only kVerPropSegArcRad arrives here, because the guard switch has already returned for ids
    // it does not list. A new vertex row must be added to both switches: in the guard alone it
    // would be shown as the arc radius, in this one alone it would never be reached.
    default:
        return asLength(c->GetSegArcRadius());
    }
}

// True means that the row can be edited, not that something changed: an unreadable text or a
// missing vertex also gives true.
bool ZvDbPolyline::PutPropText(int32_t propId, std::u16string_view text)
{
    const ZvDrwSettings& settings = PlinePropSettings(*this);
    double number = 0.0;
    int32_t whole = 0;
    double angle = 0.0;
    // Each reader leaves the value alone and answers false for a text that holds none: such a
    // text changes nothing.
    const auto readNumber = [&] { return dbParseNumber(text, number); };
    const auto readLeading = [&] { return dbParseLeadingNumber(text, number); };
    const auto readInteger = [&] { return dbParseInteger(text, whole); };
    const auto readAngle = [&] { return dbParseAngle(text, settings, angle); };
    switch (propId) {
    case kPlinePropFit:
        // The text is read before the step is opened, so a text without a number never starts one.
        if (readInteger())
            ChangeValuesStep([&] { SetFit(whole); });
        return true;
    case kPlinePropClosed:
        // Any integer other than 0 closes the polyline, so 2 or -1 works like 1.
        if (readInteger())
            ChangeValuesStep([&] { SetClosed(whole != 0); });
        return true;
    case kPlinePropWidth:
        if (readNumber())
            ChangeValuesStep([&] { SetConstWidth(number); });
        return true;
    case kPlinePropZ:
        if (readNumber())
            ChangeValuesStep([&] { SetZ(number); });
        return true;
    case kPlinePropRadius:
        if (readNumber())
            ChangeValuesStep([&] { SetDefaultRadius(number); });
        return true;
    case kPlinePropResolA:
        if (readInteger())
            SetResolution(whole);
        return true;
    case kPlinePropResolS: {
        // Only the first character after leading spaces is compared, so one letter is enough to
        // choose a word, in either case. An empty or blank text gives 0.
        const size_t first = text.find_first_not_of(u' ');
        const char16_t typed = first == std::u16string_view::npos ? u'\0' : yqLowerUnit(text[first]);
        // The test against 0 keeps a blank text from matching a word whose language text is empty,
        // since that also gives 0. If both words start with the same letter, the adaptive one
        // wins. A text such as "12" matches neither word unless one starts with "1", and is then
        // read as an integer.
        if (typed != u'\0' && typed == PlineFirstLower(u"PROP_ADAPTIVE"))
            SetResolution(-1);
        else if (typed != u'\0' && typed == PlineFirstLower(u"PROP_DEFAULT"))
            SetResolution(0);
        else if (readInteger())
            SetResolution(whole);
        return true;
    }
    case kPlinePropChamfer:
    case kPlinePropHasAng0:
    case kPlinePropHasAng2:
    case kPlineRowHasDefaultRadius:
        // One read serves all four flags, and a text without an integer returns before any setter
        // is called.
        if (!readInteger())
            return true;
        if (propId == kPlinePropChamfer)
            SetChamfer(whole != 0);
        else if (propId == kPlinePropHasAng0)
            SetHasStartAngle(whole != 0);
        else if (propId == kPlinePropHasAng2)
            SetHasEndAngle(whole != 0);
        else
            SetHasDefaultRadius(whole != 0);
        return true;
    case kPlinePropAng0:
        if (readAngle())
            SetStartAngle(angle);
        return true;
    case kPlinePropAng2:
        if (readAngle())
            SetEndAngle(angle);
        return true;
    case kPlineRowCurrentVertex:
        if (readInteger())
            SetCurrentVertex(whole);
        return true;
    default:
        break;
    }
    // The rows of the current vertex and its segment: each needs the current vertex, the
    // segment rows its target too, the fillet rows also the vertex before.
    ZvVertex* c = current;
    ZvVertex* t = c ? c->MutableTarget() : nullptr;
    switch (propId) {
    case kPlineRowTangent:
    case kPlineRowBisector: {
        // The same choice of previous vertex as in GetPropText; the two must stay alike, or a row
        // could show a value that cannot be edited.
        ZvVertex* p = c ? (c->Prev() ? c->Prev() : (IsPlineClosed() ? LastVertex() : nullptr)) : nullptr;
        // The typed length is not kept. It is turned into a radius in the vertex value, from which
        // GetPropText works out both corner rows again, so editing one also moves the other.
        if (t && p && p != c && readLeading())
            c->value = propId == kPlineRowTangent ? geFilletRadiusFromSetback(p->point, c->point, t->point, number)
                                                  : geFilletRadiusFromDistance(p->point, c->point, t->point, number);
        return true;
    }
    case kVerPropX:
        if (c && readLeading())
            ZvVertex::SetX(*this, *c, c->index, number);
        return true;
    case kVerPropY:
    case kVerPropZ:
        if (c && readNumber())
            propId == kVerPropY ? ZvVertex::SetY(*this, *c, c->index, number)
                                : ZvVertex::SetZ(*this, *c, c->index, number);
        return true;
    case kVerPropFix:
        if (c && readInteger())
            c->SetFix(whole != 0);
        return true;
    case kVerPropRadius:
        // Writing 0 here also makes the kVerPropFix row read 1, since that row only tests the
        // value for zero.
        if (c && readNumber())
            c->value = number;
        return true;
    case kVerPropWeight:
    case kVerPropBulge:
        if (c && readLeading())
            c->value = number;
        return true;
    case kVerPropW0:
    case kVerPropW1:
        // The widths are stored on c, the start of the segment, but may be edited only when the
        // segment has an end.
        if (t && readNumber())
            propId == kVerPropW0 ? SetVertexStartWidth(*c, number) : SetVertexEndWidth(*c, number);
        return true;
    case kVerPropSegDx:
        if (t && readNumber())
            c->SetSegDx(number);
        return true;
    case kVerPropSegDy:
        if (t && readNumber())
            c->SetSegDy(number);
        return true;
    case kVerPropSegAng:
        // The direction is normalised before it is set, whereas the arc sweep below is passed on
        // as parsed, because its sign is part of its meaning.
        if (t && readAngle())
            c->SetSegAngle(geNormAngle(angle));
        return true;
    case kVerPropSegLen:
        // Zero and negative lengths are dropped: typing -5 leaves the segment as it was and still
        // returns true.
        if (t && readNumber() && number > 0.0)
            c->SetSegLength(number);
        return true;
    case kVerPropSegArcAng:
        if (c && readAngle())
            c->SetSegArcAngle(angle);
        return true;
    case kVerPropSegArcH:
    case kVerPropSegArcLen:
    case kVerPropSegArcRad:
        if (!c || !readNumber())
            return true;
        if (propId == kVerPropSegArcH)
            c->SetSegArcHeight(number);
        else if (propId == kVerPropSegArcLen)
            c->SetSegArcLength(number);
        else
            c->SetSegArcRadius(number);
        return true;
    // Rows that are only shown, such as the length, area and vertex count, end up here as well as
    // unknown ids.
    default:
        return false;
    }
}
