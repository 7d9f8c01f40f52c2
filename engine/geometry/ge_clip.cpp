// Segments and polylines against a rectangle: crossing test, segment clipping and polyline
// clipping into runs of the clip buffer.
#include "engine/geometry/ge_clip.h"

#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_rect.h"

#include <algorithm>

namespace {

bool InClosedRect(const CGePoint& p, const CGeRect& r)
{
    return r.left <= p.x && p.x <= r.right && r.bottom <= p.y && p.y <= r.top;
}

// The point of the line through a and b at the given x (or y); the line is not parallel to
// that axis.
CGePoint AtX(const CGePoint& a, const CGePoint& b, double x)
{
    return {x, a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x)};
}

CGePoint AtY(const CGePoint& a, const CGePoint& b, double y)
{
    return {a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), y};
}

// Moves the outside end of a segment whose other end is inside onto the rectangle's border.
CGePoint PullInside(const CGePoint& inside, const CGePoint& outside, const CGeRect& r)
{
    CGePoint p = outside;
    if (p.y > r.top)
        p = AtY(inside, outside, r.top);
    else if (p.y < r.bottom)
        p = AtY(inside, outside, r.bottom);
    if (p.x > r.right)
        p = AtX(inside, outside, r.right);
    else if (p.x < r.left)
        p = AtX(inside, outside, r.left);
    return p;
}

class CGeSpanVertices : public CGeVertexSource {
public:
    explicit CGeSpanVertices(std::span<const CGePoint> vertexPoints) : points(vertexPoints) {}
    bool NextVertex(CGePoint& point) override
    {
        if (next >= points.size())
            return false;
        point = points[next++];
        return true;
    }

private:
    std::span<const CGePoint> points;
    size_t next = 0;
};

class CGePolylineVertices : public CGeVertexSource {
public:
    explicit CGePolylineVertices(const CGePolyline& polyline) : next(polyline.FirstVertex()) {}
    bool NextVertex(CGePoint& point) override
    {
        if (!next)
            return false;
        point = next->point;
        next = next->NextVertex();
        return true;
    }

private:
    const CGeVertex* next;
};

// Appends to the clip buffer while the walk runs.
class CClipWriter {
public:
    explicit CClipWriter(GeClipBuffer& target) : buffer(target) {}

    // The bound leaves room for every entry the walk adds; should it not, the entry is dropped
    // and the result reported as cut rather than written past the buffer.
    void Add(const CGePoint& point, uint8_t flag)
    {
        if (buffer.count >= kGeClipCapacity) {
            buffer.cut = true;
            return;
        }
        buffer.entries[static_cast<size_t>(buffer.count++)] = {point, flag};
    }
    int Room() const { return kGeClipCapacity - buffer.count; }

    // A closed polyline whose first vertex lies inside began the buffer with the tail of the run
    // that comes back through that vertex: that first run moves behind the closing entry, so the
    // run is read as one. Returns false, and moves nothing, when the buffer has no room for it.
    bool MoveFirstRunBehind()
    {
        const int before = buffer.count - 1; // the entries before the closing segment's start
        int moved = before;
        for (int i = 0; i < before; ++i) {
            if (buffer.entries[static_cast<size_t>(i)].flag == kGeClipMade) {
                moved = i + 1;
                break;
            }
        }
        if (moved > Room())
            return false;
        for (int i = 0; i < moved; ++i) {
            CGeClipEntry& entry = buffer.entries[static_cast<size_t>(i)];
            Add(entry.point, entry.flag);
            entry.flag = kGeClipMoved;
        }
        return true;
    }

private:
    GeClipBuffer& buffer;
};

} // namespace

bool geSegmentCrossesRect(const CGeLine& segment, const CGeRect& rect)
{
    const CGePoint& s = segment.start;
    const CGePoint& e = segment.end;
    const double minX = std::min(s.x, e.x);
    const double maxX = std::max(s.x, e.x);
    const double minY = std::min(s.y, e.y);
    const double maxY = std::max(s.y, e.y);
    if (e.y - s.y == 0.0)
        return rect.bottom <= s.y && s.y <= rect.top && minX <= rect.right && maxX >= rect.left;
    if (e.x - s.x == 0.0)
        return rect.left <= s.x && s.x <= rect.right && minY <= rect.top && maxY >= rect.bottom;
    for (const double y : {rect.bottom, rect.top}) {
        if (minY <= y && y <= maxY) {
            const double x = AtY(s, e, y).x;
            if (rect.left <= x && x <= rect.right)
                return true;
        }
    }
    for (const double x : {rect.left, rect.right}) {
        if (minX <= x && x <= maxX) {
            const double y = AtX(s, e, x).y;
            if (rect.bottom <= y && y <= rect.top)
                return true;
        }
    }
    return false;
}

int geClipSegmentToRect(const CGePoint& start, const CGePoint& end, CGePoint& clippedStart, CGePoint& clippedEnd,
                        const CGeRect& rect)
{
    if (std::max(start.x, end.x) < rect.left || std::min(start.x, end.x) > rect.right ||
        std::max(start.y, end.y) < rect.bottom || std::min(start.y, end.y) > rect.top)
        return kGeClipOutside;
    const bool startInside = InClosedRect(start, rect);
    const bool endInside = InClosedRect(end, rect);
    if (startInside && endInside) {
        clippedStart = start;
        clippedEnd = end;
        return kGeClipInside;
    }
    if (startInside) {
        clippedStart = start;
        clippedEnd = PullInside(start, end, rect);
        return kGeClipAtEnd;
    }
    if (endInside) {
        clippedStart = PullInside(end, start, rect);
        clippedEnd = end;
        return kGeClipAtStart;
    }
    // Both ends outside. The x spans overlap, so a line that must be cut in x is not vertical.
    CGePoint p = start;
    CGePoint q = end;
    for (CGePoint* c : {&p, &q}) {
        if (c->x < rect.left)
            *c = AtX(start, end, rect.left);
        else if (c->x > rect.right)
            *c = AtX(start, end, rect.right);
    }
    if ((p.y < rect.bottom && q.y < rect.bottom) || (p.y > rect.top && q.y > rect.top))
        return kGeClipOutside;
    for (CGePoint* c : {&p, &q}) {
        if (c->y < rect.bottom)
            *c = AtY(start, end, rect.bottom);
        else if (c->y > rect.top)
            *c = AtY(start, end, rect.top);
    }
    clippedStart = p;
    clippedEnd = q;
    return kGeClipAtBoth;
}

int geClipPolylineToRect(const CGeRect& rect, CGeVertexSource& vertices, bool closed, bool* cut)
{
    GeClipBuffer& buffer = geState().clipBuffer;
    buffer.count = 0;
    buffer.walk = 0;
    buffer.cut = false;
    if (cut)
        *cut = false;
    CClipWriter writer(buffer);

    CGePoint first;
    if (!vertices.NextVertex(first))
        return kGeClipNoVertices;
    CGePoint next;
    bool more = vertices.NextVertex(next);
    if (!more) {
        if (!yqPointInRect(first, rect))
            return kGeClipWhollyOutside;
        writer.Add(first, kGeClipVertex);
        return kGeClipWhollyInside;
    }

    bool anyClipped = false;
    bool anyOutside = false;
    CGePoint from = first;
    bool closing = false;
    for (;;) {
        CGePoint to;
        if (closing) {
            to = first;
        } else {
            to = next;
            more = vertices.NextVertex(next);
        }
        const bool last = closing || (!more && !closed);
        CGePoint s;
        CGePoint e;
        const int r = geClipSegmentToRect(from, to, s, e, rect);
        switch (r) {
        case kGeClipOutside:
            anyOutside = true;
            break;
        case kGeClipInside:
        case kGeClipAtStart:
            writer.Add(s, r == kGeClipInside ? kGeClipVertex : kGeClipMade);
            // Closing a shape that left the rectangle: the first run continues this one. Without
            // room to move it, the end is added and the two runs meet at the first vertex.
            if (last && !(closing && anyClipped && writer.MoveFirstRunBehind()))
                writer.Add(e, kGeClipVertex);
            break;
        case kGeClipAtEnd:
            writer.Add(s, kGeClipVertex);
            writer.Add(e, kGeClipMade);
            writer.Add({}, kGeClipSeparator);
            break;
        default:
            writer.Add(s, kGeClipMade);
            writer.Add(e, kGeClipMade);
            writer.Add({}, kGeClipSeparator);
            break;
        }
        if (r >= kGeClipAtStart)
            anyClipped = true;
        if (last)
            break;
        if (buffer.count > kGeClipBound) {
            buffer.cut = true;
            break;
        }
        from = to;
        closing = !more;
    }
    if (cut)
        *cut = buffer.cut;
    if (anyClipped)
        return kGeClipPartlyInside;
    return anyOutside ? kGeClipWhollyOutside : kGeClipWhollyInside;
}

int geClipPolylineToRect(const CGeRect& rect, std::span<const CGePoint> vertices, bool closed, bool* cut)
{
    CGeSpanVertices source(vertices);
    return geClipPolylineToRect(rect, source, closed, cut);
}

int geClipPolylineToRect(const CGeRect& rect, const CGePolyline& polyline, bool* cut)
{
    CGePolylineVertices source(polyline);
    return geClipPolylineToRect(rect, source, polyline.IsClosed(), cut);
}

const CGeClipEntry* geClipNextRun(int& count, bool restart)
{
    GeClipBuffer& buffer = geState().clipBuffer;
    if (restart)
        buffer.walk = 0;
    count = 0;
    const auto inRun = [&](int i) {
        const uint8_t flag = buffer.entries[static_cast<size_t>(i)].flag;
        return flag == kGeClipVertex || flag == kGeClipMade;
    };
    int i = buffer.walk;
    while (i < buffer.count && !inRun(i))
        ++i;
    if (i >= buffer.count) {
        buffer.walk = buffer.count;
        return nullptr;
    }
    const int first = i;
    while (i < buffer.count && inRun(i))
        ++i;
    count = i - first;
    buffer.walk = std::min(i + 1, buffer.count);
    return &buffer.entries[static_cast<size_t>(first)];
}
