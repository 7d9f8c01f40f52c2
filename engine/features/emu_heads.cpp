// Building and walking the emulator heads' paths.
#include "engine/features/emu_heads.h"

#include <algorithm>

// Turns moves, dots and segments into a head's path and then reads positions back from it. Every
// addition goes through emuHeadLineTo, which grows the running length and stores it with the
// element, so distances never fall along the path. Reset comes first, then the additions, then
// emuHeadClose, which turns travelled from a running length into the animation's position. After
// that emuAdvance moves the position and emuHeadPosition interpolates it.
void emuHeadReset(EmuHead& head, const CGePoint& start)
{
    head.start = start;
    head.last = start;
    head.travelled = 0.0;
    head.lowered = false;
    head.path.clear();
}

void emuHeadLineTo(EmuHead& head, double x, double y)
{
    const CGePoint to{x, y};
    head.travelled += geDistance(head.last, to);
    head.path.push_back({to, head.lowered, head.travelled, head.lineWidth});
    head.last = to;
}

void emuHeadDot(EmuHead& head, double x, double y)
{
    // Reset leaves last at the start, so the empty test is what lets a first dot at the start
    // through.
    if (!head.path.empty() && head.last == CGePoint{x, y})
        return;
    head.lowered = false;
    emuHeadLineTo(head, x, y);
    head.lowered = true;
    emuHeadLineTo(head, x, y);
}

void emuHeadSegment(const CGePoint& from, EmuHead& head, const CGePoint& to)
{
    if (head.path.empty() || !(head.last == from)) {
        head.lowered = false;
        emuHeadLineTo(head, from.x, from.y);
    }
    head.lowered = true;
    emuHeadLineTo(head, to.x, to.y);
}

void emuHeadDotThin(EmuHead& head, double x, double y)
{
    const double width = head.lineWidth;
    head.lineWidth = 0.0;
    emuHeadDot(head, x, y);
    head.lineWidth = width;
}

void emuHeadSegmentThin(const CGePoint& from, EmuHead& head, const CGePoint& to)
{
    const double width = head.lineWidth;
    head.lineWidth = 0.0;
    emuHeadSegment(from, head, to);
    head.lineWidth = width;
}

void emuHeadClose(EmuHead& head)
{
    head.lowered = false;
    emuHeadLineTo(head, head.start.x, head.start.y);
    // From here travelled no longer holds the length, so nothing more may be added.
    head.travelled = 0.0;
}

void emuLockStep(EmuHead& a, EmuHead& b)
{
    const size_t n = std::max(a.path.size(), b.path.size());
    for (size_t i = 0; i < n; ++i) {
        if (i < a.path.size() && i < b.path.size()) {
            // Distances 3, 5 and 4, 4 both become 4, 5.
            const double d = std::max(a.path[i].distance, b.path[i].distance);
            a.path[i].distance = d;
            b.path[i].distance = d;
        }
    }
    // Distances must not fall along a path: an element after the shorter path's end keeps at
    // least the distance before it.
    for (EmuHead* head : {&a, &b})
        for (size_t i = 1; i < head->path.size(); ++i)
            head->path[i].distance = std::max(head->path[i].distance, head->path[i - 1].distance);
    const double travelled = std::max(a.travelled, b.travelled);
    a.travelled = travelled;
    b.travelled = travelled;
}

CGePoint emuHeadPosition(const EmuHead& head, bool& lowered)
{
    lowered = false;
    CGePoint from = head.start;
    double fromDistance = 0.0;
    for (const EmuElement& e : head.path) {
        if (head.travelled <= e.distance) {
            lowered = e.lowered;
            const double span = e.distance - fromDistance;
            // With travelled 15 on an element from 10 to 20, t is 0.5; a span of 0 gives 1 and
            // avoids dividing by zero.
            const double t = span > 0.0 ? (head.travelled - fromDistance) / span : 1.0;
            return {from.x + t * (e.point.x - from.x), from.y + t * (e.point.y - from.y)};
        }
        from = e.point;
        fromDistance = e.distance;
    }
    return from;
}

void emuAdvance(std::span<EmuHead> heads, double speed, uint32_t milliseconds)
{
    // A speed of 50 over 200 milliseconds adds 10.
    for (EmuHead& head : heads)
        head.travelled += speed * milliseconds / 1000.0;
}
