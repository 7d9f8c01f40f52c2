// ZvDbPolyline's properties: the rows of the property grid by fit kind, the typed get and put
// through the value registers, the wipeout, and the undoable step of the puts that rewrite the
// vertices.
#include "engine/entities/ent_pline.h"

#include "engine/base/yqlang.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_undo.h"
#include "engine/runtime/api_state.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

struct PlineRow {
    int32_t id;
    std::u16string_view key;
    int32_t editKind;
    int32_t flags;
};

constexpr PlineRow PlineHeader(std::u16string_view key)
{
    return {0, key, kPropEditCaption, kPropFlagReadOnly};
}

constexpr PlineRow PlineField(int32_t id, std::u16string_view key, int32_t flags = 0)
{
    return {id, key, kPropEditField, flags};
}

// Rows 0 to 7, the same for every fit kind.
constexpr std::array<PlineRow, 8> kPlineCommonRows{{
    PlineHeader(u"PROP_PLINE"),
    {kPlinePropFit, u"PROP_PLINE_FIT", kPropEditList, kPropFlagSecondOption},
    {kPlinePropClosed, u"PROP_PLINE_CLOSED", kPropEditChoice, 0},
    {kPlinePropCw, u"PROP_CLOCKWISE", kPropEditChoice, kPropFlagReadOnly},
    PlineField(kPlinePropZ, u"PROP_Z"),
    PlineField(kPlinePropWidth, u"PROP_PLINE_W"),
    PlineField(kPlinePropLen, u"PROP_LENGTH", kPropFlagReadOnly),
    PlineField(kPlinePropArea, u"PROP_AREA", kPropFlagReadOnly),
}};

// Rows from 8 on, by fit kind.
constexpr std::array<PlineRow, 19> kPlineBulgeRows{{
    {kPlinePropResolA, u"PROP_ENT_RESOL", kPropEditList, 0},
    PlineField(kPlinePropNVers, u"PROP_PLINE_NVERS", kPropFlagReadOnly),
    PlineHeader(u"PROP_PLINE_VER"),
    PlineField(kPlineRowCurrentVertex, u"PROP_PLINE_IVER"),
    PlineField(kVerPropX, u"PROP_PLINE_VERX"),
    PlineField(kVerPropY, u"PROP_PLINE_VERY"),
    PlineField(kVerPropBulge, u"PROP_PLINE_BULGE"),
    PlineHeader(u"PROP_PLINE_SEGMENT"),
    PlineField(kPlineRowSegment, u"PROP_PLINE_SEGVERS", kPropFlagReadOnly),
    PlineField(kVerPropSegDx, u"PROP_PLINE_SEGDX"),
    PlineField(kVerPropSegDy, u"PROP_PLINE_SEGDY"),
    PlineField(kVerPropSegAng, u"PROP_PLINE_SEGANG"),
    PlineField(kVerPropSegLen, u"PROP_PLINE_SEGLEN"),
    PlineField(kVerPropSegArcAng, u"PROP_PLINE_SEGARCANG"),
    PlineField(kVerPropSegArcH, u"PROP_PLINE_SEGARCH"),
    PlineField(kVerPropSegArcLen, u"PROP_PLINE_SEGARCLEN"),
    PlineField(kVerPropSegArcRad, u"PROP_PLINE_SEGARCRAD"),
    PlineField(kVerPropW0, u"PROP_PLINE_WSTA"),
    PlineField(kVerPropW1, u"PROP_PLINE_WEND"),
}};

// Quadratic and cubic; the Bezier and linear-quadratic kinds add one row.
constexpr std::array<PlineRow, 7> kPlineCurveRows{{
    PlineField(kPlinePropResolS, u"PROP_PLINE_RESOLSPL"),
    PlineField(kPlinePropNVers, u"PROP_PLINE_NVERS", kPropFlagReadOnly),
    PlineHeader(u"PROP_PLINE_VER"),
    PlineField(kPlineRowCurrentVertex, u"PROP_PLINE_IVER"),
    PlineField(kVerPropX, u"PROP_PLINE_VERX"),
    PlineField(kVerPropY, u"PROP_PLINE_VERY"),
    PlineField(kVerPropWeight, u"PROP_PLINE_VERW"),
}};

constexpr PlineRow kPlineFixRow{kVerPropFix, u"PROP_PLINE_FIX", kPropEditChoice, 0};

constexpr std::array<PlineRow, 9> kPlineRoundRows{{
    {kPlinePropResolA, u"PROP_ENT_RESOL", kPropEditList, 0},
    PlineField(kPlinePropNVers, u"PROP_PLINE_NVERS", kPropFlagReadOnly),
    PlineHeader(u"PROP_PLINE_VER"),
    PlineField(kPlineRowCurrentVertex, u"PROP_PLINE_IVER"),
    PlineField(kVerPropX, u"PROP_PLINE_VERX"),
    PlineField(kVerPropY, u"PROP_PLINE_VERY"),
    PlineField(kVerPropRadius, u"PROP_PLINE_RADIUS"),
    PlineField(kPlineRowTangent, u"PROP_PLINE_RADTANG"),
    PlineField(kPlineRowBisector, u"PROP_PLINE_RADBISS"),
}};

constexpr std::array<PlineRow, 10> kPlineSplineRows{{
    {kPlinePropHasAng0, u"PROP_PLINE_HASANGSTA", kPropEditChoice, 0},
    PlineField(kPlinePropAng0, u"PROP_PLINE_ANGSTA"),
    {kPlinePropHasAng2, u"PROP_PLINE_HASANGEND", kPropEditChoice, 0},
    PlineField(kPlinePropAng2, u"PROP_PLINE_ANGEND"),
    PlineField(kPlinePropResolS, u"PROP_PLINE_RESOLSPL"),
    PlineField(kPlinePropNVers, u"PROP_PLINE_NVERS", kPropFlagReadOnly),
    PlineHeader(u"PROP_PLINE_VER"),
    PlineField(kPlineRowCurrentVertex, u"PROP_PLINE_IVER"),
    PlineField(kVerPropX, u"PROP_PLINE_VERX"),
    PlineField(kVerPropY, u"PROP_PLINE_VERY"),
}};

constexpr std::array<int32_t, 7> kPlineFitItems{kPlineFitBulge, kPlineFitQuad,  kPlineFitCubic,   kPlineFitBezier,
                                                kPlineFitSpline, kPlineFitRound, kPlineFitLinQuad};
constexpr std::array<int32_t, 8> kPlineResolutionItems{-1, 0, 16, 32, 64, 128, 256, 512};

// The rows from 8 on of a fit kind; the extra row of the Bezier and linear-quadratic kinds.
std::span<const PlineRow> PlineKindRows(int32_t fit, const PlineRow*& extra)
{
    extra = nullptr;
    switch (fit) {
    case kPlineFitBulge:
        return kPlineBulgeRows;
    case kPlineFitQuad:
    case kPlineFitCubic:
        return std::span(kPlineCurveRows).first(6);
    case kPlineFitBezier:
        return kPlineCurveRows;
    case kPlineFitLinQuad:
        extra = &kPlineFixRow;
        return std::span(kPlineCurveRows).first(6);
    case kPlineFitSpline:
        return kPlineSplineRows;
    case kPlineFitRound:
        return kPlineRoundRows;
    default:
        return {};
    }
}

bool PlineSameVertices(const std::vector<ZvUndoVertex>& a, const std::vector<ZvUndoVertex>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ZvUndoVertex& x, const ZvUndoVertex& y) {
        return x.point == y.point && x.bulge == y.bulge && x.startWidth == y.startWidth &&
               x.endWidth == y.endWidth && x.z == y.z;
    });
}

} // namespace

// Rows.

int32_t ZvDbPolyline::GetPropRowCount() const
{
    const PlineRow* extra = nullptr;
    const std::span<const PlineRow> rows = PlineKindRows(fit, extra);
    if (rows.empty())
        return 0;
    return static_cast<int32_t>(kPlineCommonRows.size() + rows.size() + (extra ? 1 : 0));
}

bool ZvDbPolyline::GetPropRow(int32_t n, ZvPropDesc& desc) const
{
    if (n < 0 || n >= GetPropRowCount())
        return false;
    const PlineRow* extra = nullptr;
    const std::span<const PlineRow> kindRows = PlineKindRows(fit, extra);
    const auto at = static_cast<size_t>(n);
    const PlineRow& row = at < kPlineCommonRows.size()           ? kPlineCommonRows[at]
                          : at - kPlineCommonRows.size() < kindRows.size() ? kindRows[at - kPlineCommonRows.size()]
                                                                             : *extra;
    int32_t rowFlags = row.flags;
    const bool closed = IsPlineClosed();
    switch (row.id) {
    case kVerPropFix:
        if (!closed && current && (current == FirstVertex() || current == LastVertex()))
            rowFlags = kPropFlagUnavailable;
        break;
    case kPlinePropAng0:
        if ((plineFlags & kPlineHasStartAngle) == 0)
            rowFlags = kPropFlagUnavailable;
        break;
    case kPlinePropHasAng2:
        if (closed)
            rowFlags = kPropFlagUnavailable;
        break;
    case kPlinePropAng2:
        if ((plineFlags & kPlineHasEndAngle) == 0 || closed)
            rowFlags = kPropFlagUnavailable;
        break;
    default:
        break;
    }
    desc.Set(row.id, row.editKind, yqLangText(row.key), rowFlags);
    if (row.editKind == kPropEditCaption)
        desc.SetValueText(u"");
    if (row.editKind == kPropEditChoice)
        desc.SetShortTexts(yqLangText(u"PROP_NO"), yqLangText(u"PROP_YES"), u"");
    if (row.id == kPlinePropFit)
        for (const int32_t item : kPlineFitItems)
            desc.AddItem(item);
    if (row.id == kPlinePropResolA)
        for (const int32_t item : kPlineResolutionItems)
            desc.AddItem(item);
    return true;
}

// Typed get and put.

bool ZvDbPolyline::GetProp(int32_t propId)
{
    if (propId < kEntPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = apiRegisters();
    const auto real = [&](double v) {
        regs.real = v;
        return true;
    };
    const auto boolean = [&](bool v) {
        regs.boolean = v;
        return true;
    };
    const auto flag = [&](uint32_t bit) { return boolean((plineFlags & bit) != 0); };
    switch (propId) {
    case kPlinePropFit:
        regs.integer = fit;
        return true;
    case kPlinePropClosed:
        return boolean(IsPlineClosed());
    case kPlinePropNVers:
        regs.integer = VertexCount();
        return true;
    case kPlinePropWidth:
        flag(kPlineConstWidth);
        return real(constWidth);
    case kPlinePropLen:
        return real(length);
    case kPlinePropArea:
        return real(area);
    case kPlinePropCw:
        return boolean(clockwise);
    case kPlinePropCcw:
        return boolean(!clockwise);
    case kPlinePropConstZ:
        return boolean(IsConstZ());
    case kPlinePropRadius:
        flag(kPlineDefaultRadius);
        return real(defaultRadius);
    case kPlinePropChamfer:
        return flag(kPlineChamfer);
    case kPlinePropHasAng0:
        return flag(kPlineHasStartAngle);
    case kPlinePropAng0:
        return real(startAngle);
    case kPlinePropHasAng2:
        return flag(kPlineHasEndAngle);
    case kPlinePropAng2:
        return real(endAngle);
    case kPlinePropWipeout:
        return boolean(IsWipeout());
    default:
        return false;
    }
}

bool ZvDbPolyline::PutProp(int32_t propId, int32_t valueType)
{
    if (propId < kEntPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    switch (propId) {
    case kPlinePropFit:
        ChangeValuesStep([&] { SetFit(regs.integer); });
        return true;
    case kPlinePropClosed:
        ChangeValuesStep([&] { SetClosed(regs.boolean); });
        return true;
    case kPlinePropWidth:
        // A boolean gives every vertex the stored constant width again.
        if (valueType != kApiTypeReal && valueType != kApiTypeBool)
            return false;
        ChangeValuesStep([&] { SetConstWidth(valueType == kApiTypeReal ? regs.real : constWidth); });
        return true;
    case kPlinePropRadius:
        if (valueType == kApiTypeBool)
            SetHasDefaultRadius(regs.boolean);
        else if (valueType == kApiTypeReal)
            ChangeValuesStep([&] { SetDefaultRadius(regs.real); });
        else
            return false;
        return true;
    case kPlinePropChamfer:
        SetChamfer(regs.boolean);
        return true;
    case kPlinePropHasAng0:
        SetHasStartAngle(regs.boolean);
        return true;
    case kPlinePropAng0:
        SetStartAngle(regs.real);
        return true;
    case kPlinePropHasAng2:
        SetHasEndAngle(regs.boolean);
        return true;
    case kPlinePropAng2:
        SetEndAngle(regs.real);
        return true;
    case kPlinePropWipeout:
        SetWipeout(regs.boolean);
        return true;
    default:
        return false;
    }
}

// Wipeout and the current vertex.

bool ZvDbPolyline::SetWipeout(bool on)
{
    bool changed = false;
    if (on) {
        const bool wasClosed = IsPlineClosed();
        ChangeValuesStep([&] { SetClosed(true); });
        changed = !wasClosed;
        changed = SetSolidFill() || changed;
    }
    return ZvDbEntity::SetWipeout(on) || changed;
}

bool ZvDbPolyline::IsWipeout() const
{
    return IsPlineClosed() && IsSolidFilled() && FillColor() == kEntWipeoutFill;
}

bool ZvDbPolyline::SetCurrentVertex(int32_t n)
{
    ZvVertex* vertex = Vertex(n);
    if (!vertex)
        return false;
    current = vertex;
    return true;
}

// The undoable step of the puts that rewrite the vertices.

void ZvDbPolyline::ChangeValuesStep(const std::function<void()>& change)
{
    ZvDbDrawing* drw = GetDrawing();
    if (!drw || IsQuiet()) {
        change();
        return;
    }
    const ZvUndoPlineValues oldValues = GetUndoValues();
    std::vector<ZvUndoVertex> oldVertices = GetUndoVertices();
    {
        // The step holds the whole vertex list: the records of the primitives would repeat it.
        DbUndoOff undoOff(*drw);
        change();
    }
    if (GetUndoValues() == oldValues && PlineSameVertices(GetUndoVertices(), oldVertices))
        return;
    CUndoManager& undo = drw->UndoManager();
    if (undo.IsRecording()) {
        undo.AddPlineValues(*this, oldValues, std::move(oldVertices));
    } else if (!undo.IsOpen() && undo.RecordingSwitch()) {
        undo.BeginGroup();
        if (undo.IsRecording())
            undo.AddPlineValues(*this, oldValues, std::move(oldVertices));
        undo.EndGroup();
    }
    drw->modified = true;
}

ZvUndoPlineValues ZvDbPolyline::GetUndoValues() const
{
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
    plineFlags = values.plineFlags;
    fit = values.fit;
    StoreCurveResolution(values.resolution);
    constWidth = values.constWidth;
    startAngle = values.startAngle;
    endAngle = values.endAngle;
    defaultRadius = values.defaultRadius;
    StoreElevation(values.elevation);
    if (IsPlineClosed())
        flags |= kEntFlagClosed;
    else
        flags &= ~kEntFlagClosed;
}
