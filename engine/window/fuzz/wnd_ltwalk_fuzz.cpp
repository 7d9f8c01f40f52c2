// libFuzzer target of the linetype walk: patterns, scales, views and polylines as a file or a host
// may give them (any double, NaN and infinities included, counts out of range) are walked to their
// end, on a canvas and without one, without reading or writing out of bounds.
#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_ltpattern.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Turns the input bytes into a linetype pattern, a view and a short polyline, then walks the
// pattern along the polyline on one window kept for the whole process. The bytes are read strictly
// in order, so moving any read changes what a saved input means. The pattern must be filled, then
// finished, then started at the first point before segments are laid. Nothing is compared at the
// end: a run passes by returning.
int gLtFuzzParent = 0;

class LtFuzzCanvas : public WndCanvas {
public:
    void FillRect(const WndPixelRect& /*rect*/, YqColour /*colour*/) override {}
    void Line(const WndPixel& /*a*/, const WndPixel& /*b*/, YqColour /*colour*/, int32_t /*width*/) override {}
    void FrameRect(const WndPixelRect& /*rect*/, YqColour /*colour*/, bool /*invert*/) override {}
    WndNativeHandle NativeDc() const override { return nullptr; }
    // Adds up the span's length without reading the points themselves.
    void Polyline(std::span<const WndPixel> points) override { seen += points.size(); }
    size_t seen = 0;
};

class LtFuzzBytes {
public:
    LtFuzzBytes(const uint8_t* bytes, size_t length) : data(bytes), size(length) {}
    // Past the end it gives zeros, so a short input still fills every field.
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    // Takes eight raw bytes as they are, so any bit pattern can come out, NaN and infinities
    // included.
    double Double()
    {
        uint8_t raw[sizeof(double)] = {};
        for (uint8_t& b : raw)
            b = Byte();
        double value = 0.0;
        std::memcpy(&value, raw, sizeof value);
        return value;
    }
    bool Left() const { return at < size; }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Made before the window, so at exit the window is destroyed first, while the platform is
    // still installed.
    static const WndInstallScope<WndStandInPlatform> platformScope;
    static std::unique_ptr<ZvWindow> window = [] {
        return std::make_unique<ZvWindow>(&gLtFuzzParent, nullptr, 0, 0, 640, 480, 0);
    }();
    static size_t emulated = 0;
    wndHooks().emulatorPoint = [](WndEmulatorPath&, const CGePoint&) { ++emulated; };
    wndHooks().emulatorSegment = [](WndEmulatorPath&, const CGePoint&, const CGePoint&) { ++emulated; };

    LtFuzzBytes in(data, size);
    ZvLtPattern pattern;
    // Gives -1 to 16: a byte of 0 becomes -1 and a byte of 17 becomes 16.
    const int32_t count = static_cast<int32_t>(in.Byte() % 18) - 1;
    // Fills every element whatever the count says, so the bytes that follow keep their offsets for
    // any count.
    for (size_t i = 0; i < kLtPatternElemMax; ++i) {
        ZvLtPatElem& e = pattern.elements[i];
        e.kind = static_cast<int32_t>(in.Byte() % 5);
        e.length = in.Double();
        const size_t points = in.Byte() % 4;
        for (size_t p = 0; p < points; ++p)
            e.points.push_back({in.Double(), in.Double()});
    }
    pattern.count = count;
    pattern.Finish();
    // Only three fields are replaced; the others carry over from the window's present view.
    WndViewState view = window->View();
    view.pixelSize = in.Double();
    view.left = in.Double();
    view.top = in.Double();
    window->PutView(view);
    const bool onCanvas = (in.Byte() & 1) != 0;
    const bool closed = (in.Byte() & 1) != 0;
    const double scale = in.Double();
    LtFuzzCanvas canvas;
    WndCanvas* target = onCanvas ? &canvas : nullptr;
    const CGePoint first{in.Double(), in.Double()};
    pattern.Start(first, scale);
    // Lays at most eight segments. With five bytes left one more is still laid, its missing bytes
    // read as zeros.
    for (int segments = 0; segments < 8 && in.Left(); ++segments)
        pattern.LaySegment(target, *window, {in.Double(), in.Double()}, false);
    // The closing segment returns to the starting point and is the one call that passes true.
    if (closed)
        pattern.LaySegment(target, *window, first, true);
    return 0;
}
