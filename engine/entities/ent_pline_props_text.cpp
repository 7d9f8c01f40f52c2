// ZvDbPolyline's property texts: the value texts of the grid's rows, those of the current vertex
// and its segment included, the edits typed into them, and the locale-free reader of the rows
// that take a leading decimal real.
#include "engine/entities/ent_pline.h"

#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/base/yqstr.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/database/db_state.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_corner.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// The text of a segment whose vertex has no target.
constexpr std::u16string_view kPlineNoSegment = u"No segment";

const ZvDrwSettings& PlinePropSettings(const ZvDbEntity& e)
{
    const ZvDbDrawing* drw = e.GetDrawing();
    return drw ? drw->settings : dbState().settings;
}

std::u16string PlineIntText(int32_t value)
{
    return yqFormatPrintf(u"%d", {value});
}

bool PlineRealChar(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u'+' || c == u'-' || c == u'e' || c == u'E';
}

bool PlineBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

// The first character of the language text of the key, lower case; 0 for an empty text.
char16_t PlineFirstLower(std::u16string_view key)
{
    const std::u16string_view text = yqLangText(key);
    return text.empty() ? u'\0' : yqLowerUnit(text.front());
}

// A typed number is never longer than this; the rest of a longer text is not read.
constexpr size_t kPlineRealTextMax = 255;

} // namespace

bool entReadLeadingReal(std::u16string_view text, double& out)
{
    size_t at = 0;
    while (at < text.size() && PlineBlank(text[at]))
        ++at;
    // Only the characters a decimal real is made of go to the reader, so that no infinity, no
    // "nan" and no hexadecimal number is taken.
    std::string narrow;
    if (at < text.size() && text[at] == u'+') {
        ++at;
        if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
            return false;
    }
    while (at < text.size() && PlineRealChar(text[at]) && narrow.size() < kPlineRealTextMax)
        narrow.push_back(static_cast<char>(text[at++]));
    double value = 0.0;
    const char* first = narrow.data();
    const auto [end, error] = std::from_chars(first, first + narrow.size(), value, std::chars_format::general);
    if (end == first || error != std::errc() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool ZvDbPolyline::GetPropText(int32_t propId, std::u16string& buffer) const
{
    buffer.clear();
    const ZvDrwSettings& settings = PlinePropSettings(*this);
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
    const auto asFlag = [&](uint32_t bit) { return asInt((plineFlags & bit) != 0 ? 1 : 0); };
    switch (propId) {
    case kPlinePropFit:
        return asInt(fit);
    case kPlinePropClosed:
        return asInt(IsPlineClosed() ? 1 : 0);
    case kPlinePropNVers:
        return asInt(VertexCount());
    case kPlinePropWidth:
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
        return asInt(current ? current->index : -1);
    case kPlineRowHasDefaultRadius:
        return asFlag(kPlineDefaultRadius);
    default:
        break;
    }
    // The rows of the current vertex and its segment.
    const ZvVertex* c = current;
    const ZvVertex* t = c ? c->SegmentTarget() : nullptr;
    switch (propId) {
    case kPlineRowSegment:
        if (!c)
            return false;
        buffer = t ? yqFormatPrintf(u"%d - %d", {c->index, t->index}) : std::u16string(kPlineNoSegment);
        return true;
    case kPlineRowTangent:
    case kPlineRowBisector: {
        const ZvVertex* p = c ? (c->Prev() ? c->Prev() : (IsPlineClosed() ? LastVertex() : nullptr)) : nullptr;
        if (!t || !p || p == c)
            return false;
        double setback = 0.0;
        double distance = 0.0;
        if (!geFilletCornerMeasures(p->point, c->point, t->point, c->value, &setback, &distance))
            setback = distance = 0.0;
        const double shown = propId == kPlineRowTangent ? setback : distance;
        return asLength(std::isfinite(shown) ? shown : 0.0);
    }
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
        return asInt(c->value == 0.0 ? 1 : 0);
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
    default:
        return asLength(c->GetSegArcRadius());
    }
}

bool ZvDbPolyline::PutPropText(int32_t propId, std::u16string_view text)
{
    const ZvDrwSettings& settings = PlinePropSettings(*this);
    double number = 0.0;
    int32_t whole = 0;
    double angle = 0.0;
    // Each reader leaves the value alone and answers false for a text that holds none: such a
    // text changes nothing.
    const auto readNumber = [&] { return dbParseNumber(text, number); };
    const auto readLeading = [&] { return entReadLeadingReal(text, number); };
    const auto readInteger = [&] { return dbParseInteger(text, whole); };
    const auto readAngle = [&] { return dbParseAngle(text, settings, angle); };
    switch (propId) {
    case kPlinePropFit:
        if (readInteger())
            ChangeValuesStep([&] { SetFit(whole); });
        return true;
    case kPlinePropClosed:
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
        const size_t first = text.find_first_not_of(u' ');
        const char16_t typed = first == std::u16string_view::npos ? u'\0' : yqLowerUnit(text[first]);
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
        ZvVertex* p = c ? (c->Prev() ? c->Prev() : (IsPlineClosed() ? LastVertex() : nullptr)) : nullptr;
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
        if (t && readAngle())
            c->SetSegAngle(geNormAngle(angle));
        return true;
    case kVerPropSegLen:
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
    default:
        return false;
    }
}
