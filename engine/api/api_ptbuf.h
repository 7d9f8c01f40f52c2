// The host's scratch geometry: point buffers (one open chain of points) and multipolygons (a list
// of polylines), owned by two process-wide lists, with the append rule that every adding export
// follows, the walk cursors of each buffer and the last barcode a multipolygon took.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/base/yqobject.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_values.h"
#include "engine/runtime/api_handles.h"
#include "include/zorvik.h"

#include <array>
#include <cstdint>

// Validity words in the identifier field of the two objects.
inline constexpr uint64_t kPtbufValidity = 172736540;
inline constexpr uint64_t kMpgonValidity = 536222411;
// Two points coincide when they differ by at most this in x and in y.
inline constexpr double kPtbufCoincide = 1e-7;
// Resolution bounds: circles, then arcs and ellipses.
inline constexpr int32_t kPtbufCircleMin = 8;
inline constexpr int32_t kPtbufArcMin = 16;
inline constexpr int32_t kPtbufResolMax = 512;
// Text outlines flatten their curves with at most this many segments.
inline constexpr int32_t kMpgonTextResolMax = 10;
// The last barcode keeps up to five text reference points.
inline constexpr size_t kMpgonBarcodeRefPoints = 5;

// The two walks of a buffer: zvPaint_PtbufGetPoint and zvPaint_PtbufGetPoint2.
inline constexpr size_t kPtbufWalkPlain = 0;
inline constexpr size_t kPtbufWalkValues = 1;

class CPtsBuffer : public CYqObject {
public:
    CPtsBuffer() : CYqObject(kPtbufValidity, 0, 0) {}

    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::PointBuffer;
    using HandleClass = CPtsBuffer;
    ApiHandle Handle() const { return handleReg.Acquire(this); }

    const CGePolyline& Points() const { return points; }
    // Every change of the points goes through here, and so starts both walks again.
    CGePolyline& Edit()
    {
        walks = {};
        return points;
    }

    // The point each walk returned last; null when it has none.
    std::array<const CGeVertex*, 2> walks{};

private:
    CGePolyline points;
    mutable ApiHandleReg handleReg;
};

class CMpgon : public CYqObject {
public:
    CMpgon() : CYqObject(kMpgonValidity, 0, 0) {}

    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::Multipolygon;
    using HandleClass = CMpgon;
    ApiHandle Handle() const { return handleReg.Acquire(this); }

    // The polygons (CItemPline).
    const CYqList& Polygons() const { return polygons; }
    // Every change goes through here, and so makes the bounding box stale.
    CYqList& Edit()
    {
        boxValid = false;
        return polygons;
    }
    // The extents of the non-empty polygons, computed on the first read after a change.
    const CGeRect& Box();

private:
    CYqList polygons;
    CGeRect box;
    bool boxValid = false;
    mutable ApiHandleReg handleReg;
};

// The symbology and text reference points (x, y pairs) of the last barcode that
// zvPaint_MpgonAddBarcode generated; symbology -1 before the first.
struct ApiLastBarcode {
    int32_t symbology = -1;
    std::array<CGePoint, kMpgonBarcodeRefPoints> refs{};
};

// The process-wide lists, the fonts the paint interface opened, and the last barcode.
struct ApiPaintObjects {
    CYqList pointBuffers;
    CYqList multipolygons;
    CYqList fonts;
    ApiLastBarcode lastBarcode;
};
ApiPaintObjects& apiPaintObjects();

// The buffer or multipolygon of a handle; null for any other.
CPtsBuffer* apiPtbuf(ZVHANDLE handle);
CMpgon* apiMpgon(ZVHANDLE handle);
// A new buffer in the process-wide list; null when it could not be listed.
CPtsBuffer* apiPtbufNew();

// The number of points the last adding call appended (CAD_PROP_G_PTBUFNEWPTS).
void apiPtbufSetAdded(int32_t count);
// Appends the source by the append rule: its first point is left out when it coincides with the
// target's last point. Sets the last count to the number of points handed on and returns it.
int32_t apiPtbufAppend(CPtsBuffer& target, const CGePolyline& source);
// Whether two points coincide within kPtbufCoincide.
bool apiPtbufCoincide(const CGePoint& a, const CGePoint& b);

// The text outline and barcode members need the font manager and the barcode generator.
int32_t apiMpgonAddText(CMpgon& mpgon, ZVHANDLE hFont, const CGePoint& at, const ZVCHAR* text, int32_t resol);
int32_t apiMpgonAddBarcode(CMpgon& mpgon, int32_t barType, const CGePoint& at, double width, double height,
                           const ZVCHAR* text);
// The read-only bounding-box properties 631 to 638 of a multipolygon.
bool apiMpgonProp(ApiHandle handle, int32_t id, int32_t valueType, bool put);
