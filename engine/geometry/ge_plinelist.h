// Polyline lists: a CYqList whose items are all CItemPline, and the functions that build,
// measure and transform whole lists.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <span>

// Builders; each appends one new item and returns it.
CItemPline* gePlineListAddEmpty(CYqList& list, int32_t tag);
CItemPline* gePlineListAdd(CYqList& list, const CGePolyline& polyline, int32_t tag);
CItemPline* gePlineListAddPoints(CYqList& list, std::span<const CGePoint> points, bool closed, int32_t tag);
// Keeps the item's own tag.
CItemPline* gePlineListAddCopy(CYqList& list, const CItemPline& item);
CItemPline* gePlineListAddSegment(CYqList& list, const CGePoint& p1, const CGePoint& p2);
CItemPline* gePlineListAddPoint(CYqList& list, const CGePoint& point);
CItemPline* gePlineListAddBand(CYqList& list, const CGePoint& p1, const CGePoint& p2, double width);

// Appends a copy of every source item, each with the given tag, after clearing the target when
// asked; returns the number copied.
int gePlineListCopy(CYqList& target, const CYqList& source, bool clear, int32_t tag);
// Opens every closed item and repeats its first vertex at the end, unless the merge rule finds
// the last vertex already there.
void gePlineListCloseExplicit(CYqList& list);
// Clears the target and appends the segments (CItemLine, tag 0) of the closed source items, or
// of all items with the all flag, each with its closing segment; segments of coincident ends
// are left out. Returns their number.
int gePlineListToLines(CYqList& target, const CYqList& source, bool all);

// The extents of the items that have a vertex; the zero rectangle when none has.
void gePlineListExtents(const CYqList& list, CGeRect& out);
// Closing segments of closed items included.
double gePlineListLength(const CYqList& list);
// Sum of the absolute areas of the items with more than two vertices, each taken as closed.
double gePlineListArea(const CYqList& list);
bool gePlineListCrossesRect(const CYqList& list, const CGeRect& rect);
// The first vertex of the first item that has one.
bool gePlineListFirstPoint(const CYqList& list, CGePoint& out);
int64_t gePlineListVertexCount(const CYqList& list);

void gePlineListMove(CYqList& list, double dx, double dy);
// x' = bx + fx (x - bx), y' = by + fy (y - by).
void gePlineListScale(CYqList& list, const CGePoint& base, double fx, double fy);
// Counter-clockwise about the base for a positive angle.
void gePlineListRotate(CYqList& list, const CGePoint& base, double angle);
// Every vertex rotated about the base, then moved by the offset.
void gePlineListRotateMove(CYqList& list, const CGePoint& base, const CGePoint& offset, double angle);

// Deletes the items of a list held by value.
void gePlineListDestroy(CYqList& list);
