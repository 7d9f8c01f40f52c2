// ZvDbPolyline's record in the drawing file: the writer and the reader side by side, with the
// layouts of the older file versions that the reader still takes.
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_shared.h"

#include "engine/base/yqstream.h"

#include <cmath>
#include <cstdint>

namespace {

// Before this version three doubles follow the fit kind and are dropped.
inline constexpr int32_t kPlineDroppedTripleBefore = 41;
// Before this version the record carries the elevation and the vertices no z.
inline constexpr int32_t kPlineVertexZFirst = 54;
// Before this version a closed spline's closing vertex is brought up to date after reading.
inline constexpr int32_t kPlineSplineCloseFirst = 62;
// Before this version flag 0x100 puts a byte after every vertex.
inline constexpr int32_t kPlineExtraByteBefore = 146;

struct PlineVertexLayout {
    bool z = false;
    bool values = false;
    bool widths = false;
    bool extraByte = false;

    uint32_t Bytes() const
    {
        return 16 + (z ? 8u : 0u) + (values ? 8u : 0u) + (widths ? 16u : 0u) + (extraByte ? 1u : 0u);
    }
};

bool PlineAnyValue(const ZvDbPolyline& pline)
{
    for (int32_t i = 0; i < pline.VertexCount(); ++i)
        if (pline.Vertex(i)->value != 0.0)
            return true;
    return false;
}

} // namespace

bool ZvDbPolyline::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    const bool values = PlineAnyValue(*this);
    const uint32_t fileFlags = values ? (plineFlags | kPlineFileValues) : (plineFlags & ~kPlineFileValues);
    stream.WriteU32(fileFlags);
    stream.WriteU8(static_cast<uint8_t>(fit));
    if (plineFlags & kPlineConstWidth)
        stream.WriteDouble(constWidth);
    if (fit == kPlineFitSpline && (plineFlags & kPlineHasStartAngle))
        stream.WriteDouble(startAngle);
    if (fit == kPlineFitSpline && (plineFlags & kPlineHasEndAngle))
        stream.WriteDouble(endAngle);
    if (fit == kPlineFitRound && (plineFlags & kPlineDefaultRadius))
        stream.WriteDouble(defaultRadius);
    stream.WriteI32(VertexCount());
    const bool widths = (plineFlags & kPlineWidths) && !(plineFlags & kPlineConstWidth);
    for (const auto& v : vertices) {
        stream.WriteDouble(v->point.x);
        stream.WriteDouble(v->point.y);
        stream.WriteDouble(v->z);
        if (values)
            stream.WriteDouble(v->value);
        if (widths) {
            stream.WriteDouble(v->startWidth);
            stream.WriteDouble(v->endWidth);
        }
    }
    return !stream.Error();
}

bool ZvDbPolyline::Load(CYqStream& stream)
{
    ClearVertices();
    plineFlags = 0;
    fit = kPlineFitBulge;
    constWidth = startAngle = endAngle = defaultRadius = 0.0;
    Zero();
    if (!LoadCommon(stream))
        return false;
    const int32_t version = stream.FileVersion();
    plineFlags = stream.ReadU32();
    fit = stream.ReadI8();
    if (!IsFitKind(fit))
        stream.SetError();
    if (!entHasLayout(version, kPlineDroppedTripleBefore))
        for (int k = 0; k < 3; ++k)
            stream.ReadDouble();
    if (!entHasLayout(version, kPlineVertexZFirst))
        StoreElevation(stream.ReadFinite());
    double fileRadius = 0.0;
    if (plineFlags & kPlineConstWidth)
        constWidth = stream.ReadFinite();
    if (fit == kPlineFitSpline && (plineFlags & kPlineHasStartAngle))
        startAngle = stream.ReadFinite();
    if (fit == kPlineFitSpline && (plineFlags & kPlineHasEndAngle))
        endAngle = stream.ReadFinite();
    if (fit == kPlineFitRound && (plineFlags & kPlineDefaultRadius))
        fileRadius = stream.ReadFinite();
    const int32_t count = stream.ReadI32();
    if (stream.Error())
        return false;
    if (count < 2)
        SetDeleted(true);

    const PlineVertexLayout layout{
        .z = entHasLayout(version, kPlineVertexZFirst),
        .values = (plineFlags & kPlineFileValues) != 0,
        .widths = (plineFlags & kPlineWidths) && !(plineFlags & kPlineConstWidth),
        .extraByte = !entHasLayout(version, kPlineExtraByteBefore) && (plineFlags & kPlineFileExtraByte),
    };
    // A count the bytes left cannot hold is a lie: nothing is allocated for it.
    if (count < 0 || uint64_t{static_cast<uint32_t>(count)} * layout.Bytes() > stream.Remaining()) {
        stream.SetError();
        return false;
    }
    const bool zeroSmall = fit == kPlineFitBulge || fit == kPlineFitRound;
    const double inheritedWidth = (plineFlags & kPlineConstWidth) ? constWidth : 0.0;
    // The vertices are the file's, not steps of an edit.
    const bool wasBuilding = underConstruction;
    underConstruction = true;
    vertices.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        CGePoint p;
        p.x = stream.ReadFinite();
        p.y = stream.ReadFinite();
        const double zValue = layout.z ? stream.ReadFinite() : 0.0;
        double v = layout.values ? stream.ReadFinite() : 0.0;
        if (zeroSmall && std::fabs(v) < kPlineFileValueZero)
            v = 0.0;
        double w0 = inheritedWidth;
        double w1 = inheritedWidth;
        if (layout.widths) {
            w0 = stream.ReadFinite();
            w1 = stream.ReadFinite();
        }
        if (layout.extraByte)
            stream.ReadU8();
        if (stream.Error())
            break;
        const uint32_t keep = plineFlags;
        ZvVertex* made = AddVertex(p, v, w0, w1);
        // The file's flags stand as they were written.
        plineFlags = keep;
        made->z = zValue;
    }
    underConstruction = wasBuilding;
    if (fit == kPlineFitRound && (plineFlags & kPlineDefaultRadius))
        SetDefaultRadius(fileRadius);
    if (VertexCount() != count)
        stream.SetError();
    if (stream.Error()) {
        ClearVertices();
        return false;
    }
    const bool closed = (plineFlags & kPlineClosed) != 0;
    if (closed)
        flags |= kEntFlagClosed;
    if (!entHasLayout(version, kPlineSplineCloseFirst) && fit == kPlineFitSpline && closed) {
        SetClosed(false);
        SetClosed(true);
    }
    if (count == 2 && closed && fit == kPlineFitBulge && !(plineFlags & kPlineFileValues))
        SetClosed(false);
    Update();
    return !stream.Error();
}
