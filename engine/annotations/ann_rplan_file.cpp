// ZvDbRPlan's record in the drawing file, the same in every version: the reserved integer, the
// marker switch and size, then the vertices with their radius and transition lengths. The
// stations are not stored; the drawing's update after the load computes them.
#include "engine/annotations/ann_rplan.h"

#include "engine/base/yqstream.h"

#include <vector>

bool ZvDbRPlan::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteI32(reserved);
    stream.WriteU8(showMarkers ? 1 : 0);
    stream.WriteDouble(markerSize);
    stream.WriteI32(count);
    for (const ZvRPlanRec* v = FirstVertex(); v; v = v->NextRec())
        for (const double value : {v->point.x, v->point.y, v->radius, v->entryLength, v->exitLength})
            stream.WriteDouble(value);
    return !stream.Error();
}

bool ZvDbRPlan::Load(CYqStream& stream)
{
    if (!LoadCommon(stream))
        return false;
    const int32_t stored = stream.ReadI32();
    const uint8_t markers = stream.ReadU8();
    const double size = stream.ReadFinite();
    const int32_t n = stream.ReadI32();
    // The count must fit in the bytes that follow before anything is made for it.
    if (n < 0 || static_cast<uint64_t>(n) * kRPlanVertexRecordBytes > stream.Remaining())
        stream.SetError();
    if (stream.Error())
        return false;
    struct Read {
        CGePoint p;
        double r, l1, l2;
    };
    std::vector<Read> read;
    read.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n && !stream.Error(); ++i) {
        Read v{};
        v.p.x = stream.ReadFinite();
        v.p.y = stream.ReadFinite();
        v.r = stream.ReadFinite();
        v.l1 = stream.ReadFinite();
        v.l2 = stream.ReadFinite();
        // Lengths the curve setter would refuse make no plan.
        if (v.r < 0.0 || v.l1 < 0.0 || v.l2 < 0.0)
            stream.SetError();
        read.push_back(v);
    }
    if (stream.Error() || read.size() != static_cast<size_t>(n))
        return false;
    vertices.Clear();
    count = 0;
    current = nullptr;
    for (const Read& v : read)
        current = Link(std::make_unique<ZvRPlanRec>(this, v.p, v.r, v.l1, v.l2), nullptr);
    reserved = stored;
    showMarkers = markers != 0;
    markerSize = size;
    valid = false;
    length = 0.0;
    flags &= ~kEntFlagClosed;
    return true;
}
