// What undo asks of the entities whose records it reverts beyond the entity base: a polyline's
// vertices, an image reference's size and a viewport's layer overrides. The polyline,
// image-reference and viewport classes implement them.
#pragma once

#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <span>
#include <vector>

struct ZvUndoVertex {
    CGePoint point;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    // The vertex's own elevation, so that undo gives back whole vertices.
    double z = 0.0;
};

// A polyline's own values beside its vertices. The puts that rewrite every vertex (a new fit
// kind, a constant width ...) change both, and undo gives both back as one.
struct ZvUndoPlineValues {
    uint32_t plineFlags = 0;
    int32_t fit = 0;
    int32_t resolution = -1;
    double constWidth = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    double defaultRadius = 0.0;
    double elevation = 0.0;
    bool operator==(const ZvUndoPlineValues&) const = default;
};

class ZvUndoPolyline {
public:
    virtual ~ZvUndoPolyline() = default;
    // The vertices in their order along the polyline.
    virtual std::vector<ZvUndoVertex> GetUndoVertices() const = 0;
    // Replaces the vertices; the polyline recomputes itself afterwards (its Update).
    virtual void SetUndoVertices(const std::vector<ZvUndoVertex>& vertices) = 0;
    // The polyline's own reversal, bulges and widths included.
    virtual void ReverseVertices() = 0;
    virtual bool HasNoVertices() const { return GetUndoVertices().empty(); }
    // Its own values; a subject without any gives the defaults and takes nothing back.
    virtual ZvUndoPlineValues GetUndoValues() const { return {}; }
    virtual void SetUndoValues(const ZvUndoPlineValues&) {}
};

// The size of an image reference as its resize takes it.
struct ZvUndoImageSize {
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    int32_t mode = 0;
    double width = 0.0;
    double height = 0.0;
};

class ZvUndoImageRef {
public:
    virtual ~ZvUndoImageRef() = default;
    // Pixel width and height are the image's own when the reference has none.
    virtual ZvUndoImageSize GetUndoSize() const = 0;
    virtual void Resize(const ZvUndoImageSize& size) = 0;
    // Takes the aspect of its loaded image, the side that is too small growing; unreported.
    virtual void FitAspect() = 0;
};

// A viewport's own states of the drawing's layers, as bytes its reader takes back: the layers
// they name are looked up again by identifier.
class ZvUndoLayerOverrides {
public:
    virtual ~ZvUndoLayerOverrides() = default;
    virtual std::vector<uint8_t> GetUndoOverrides() const = 0;
    // False (and the overrides as they were) for bytes that do not read back.
    virtual bool SetUndoOverrides(std::span<const uint8_t> bytes) = 0;
};
