// What a drawing window sees of the special features that sit above it: the Gerber viewer record
// each window owns, and the process-wide terrain model, which the features library provides
// through WndTerrainModel.
#pragma once

#include "engine/base/yqpixel.h"
#include "engine/geometry/ge_values.h"
#include "engine/window/wnd_tin_view.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class ZvWindow;

inline constexpr int32_t kGerberLayersMax = 10;
inline constexpr double kGerberPixelSizeStart = 0.05; // drawing units per pixel of the cached bitmap
inline constexpr size_t kGerberFileUnits = 256;       // at most 255 characters
inline constexpr std::u16string_view kGerberBmpFileDefault = u"image.bmp";

// One loaded Gerber layer; the features library derives its layers from it.
class WndGerberLayer {
public:
    virtual ~WndGerberLayer() = default;
    // The name the file was opened with.
    virtual std::u16string_view FileName() const { return {}; }
};

// The Gerber viewer of a window, created with the window and deleted with it.
struct WndGerberViewer {
    explicit WndGerberViewer(ZvWindow* owner) : window(owner) {}

    ZvWindow* window;
    std::array<std::unique_ptr<WndGerberLayer>, kGerberLayersMax> layers{};
    int32_t layerCount = 0;
    // The layer the host chose as current: 0 to layerCount - 1 (0 without layers).
    int32_t currentLayer = 0;
    double pixelSize = kGerberPixelSizeStart;
    CGeRect extents{};
    YqColour background = 0;
    // The Gerber-to-bitmap output: file name (zero-terminated), pixels per drawing unit, area
    // kind and rectangle.
    std::array<char16_t, kGerberFileUnits> outputFile{};
    double resolution = 0.0;
    int32_t areaKind = 0;
    CGeRect outputRect{};
};

// The terrain model as the window sees it: whether it is valid and its extents.
inline constexpr uint32_t kTinModelValidity = 0x2DCAC578;

class WndTerrainModel {
public:
    virtual ~WndTerrainModel() = default;
    // kTinModelValidity while the model is valid.
    virtual uint32_t Validity() const = 0;
    virtual CGeRect Extents() const = 0;
    // Whether the model is in its editing state, and whether one of its triangles lies under
    // the point; the context menu offers the model's items then.
    virtual bool Editing() const { return false; }
    virtual bool TriangleAt(const CGePoint& /*point*/) const { return false; }

    // What the painter reads (wnd_tin_view.h). The colour of a point class: indexes beyond the
    // classes in use give red.
    virtual WndTinDisplay Display() const { return {}; }
    virtual uint32_t GetPointColor(uint32_t /*index*/) const { return 0x0000FF; }
    virtual size_t PointCount() const { return 0; }
    virtual void VisitPoints(const std::function<void(const WndTinPaintPoint&)>& /*visit*/) const {}
    // Each triangle with its marks; the marks it leaves are kept. With contours, each triangle's
    // contour segments come with it.
    virtual void VisitTriangles(const std::function<void(WndTinPaintTriangle&, const std::vector<WndTinContour>&)>& /*visit*/,
                                bool /*contours*/)
    {
    }
    // The boundary ring, empty without one.
    virtual std::vector<CGePoint> BoundaryRing() const { return {}; }
    virtual WndTinRun RunUnderWay() const { return {}; }
};

inline bool wndTerrainValid(const WndTerrainModel* model)
{
    return model && model->Validity() == kTinModelValidity;
}

// The process-wide Gerber bitmap file as the window's Gerber viewer starts with it: the setting
// when one is set, else "image.bmp" in the engine library's folder; cut to 255 characters.
std::u16string wndGerberBmpFile();
