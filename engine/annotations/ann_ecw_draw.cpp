// The drawing of an ECW image: the whole image when the destination lies inside the clip, else
// the image pixels the clip shows, snapped to whole image pixels so that neighbouring paints line
// up; each read at the size it is drawn and put down once.
#include "engine/annotations/ann_ecw_lib.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct EcwSpan {
    uint32_t first = 0; // image pixels
    uint32_t last = 0;
    int64_t from = 0; // device pixels, the end excluded
    int64_t to = 0;
};

// One axis of the partial draw: the destination from `start` over `size` device pixels showing
// `count` image pixels, the clip from `low` to `high`.
EcwSpan EcwSnap(int64_t start, int64_t size, uint32_t count, int64_t low, int64_t high)
{
    const double scale = double(size) / double(count);
    EcwSpan s{0, count - 1, start, start + size};
    if (low > start) {
        s.first = uint32_t(std::min<double>(std::trunc(double(low - start) / scale), count - 1));
        s.from = start + int64_t(std::trunc(scale * s.first));
    }
    if (high < start + size - 1) {
        s.last = uint32_t(std::min<double>(std::trunc(double(high - start) / scale), count - 1));
        s.to = start + int64_t(std::trunc(scale * (s.last + 1.0)));
    }
    s.last = std::max(s.last, s.first);
    return s;
}

bool EcwReadAndPut(void* view, const EcwSpan& across, const EcwSpan& down, const EcwPutPicture& put)
{
    const int64_t w = across.to - across.from;
    const int64_t h = down.to - down.from;
    if (w < 1 || h < 1)
        return false;
    // The delivered size is at most the image rectangle's own, so the buffer follows the image
    // pixels shown, never a destination zoomed far in.
    const uint32_t width = uint32_t(std::min<int64_t>(w, int64_t(across.last) - across.first + 1));
    const uint32_t height = uint32_t(std::min<int64_t>(h, int64_t(down.last) - down.first + 1));
    const uint32_t lineBytes = (3 * width + 3) / 4 * 4;
    std::vector<uint8_t> bits(size_t(height) * (lineBytes + 4));
    uint32_t gotWidth = 0;
    uint32_t gotHeight = 0;
    if (!entEcwReadView(view, across.first, down.first, across.last, down.last, width, height, lineBytes, bits,
                        gotWidth, gotHeight))
        return false;
    return put({int32_t(across.from), int32_t(down.from), int32_t(w), int32_t(h), gotWidth, gotHeight, lineBytes,
                std::span<const uint8_t>(bits.data(), size_t(gotHeight) * lineBytes)});
}

} // namespace

bool entEcwDrawViewWith(int32_t x, int32_t y, int32_t w, int32_t h, const EcwPixelRect* clip, void* view,
                        uint32_t columns, uint32_t rows, const EcwPutPicture& put)
{
    if (w < 2 || h < 2 || columns == 0 || rows == 0 || !view)
        return false;
    const int64_t left = x;
    const int64_t right = int64_t(x) + w - 1;
    const int64_t top = int64_t(y) - h + 1;
    const int64_t bottom = y;
    const EcwPixelRect c = clip ? *clip : EcwPixelRect{x, int32_t(top), int32_t(right), y};
    if (left >= c.left && right <= c.right && top >= c.top && bottom <= c.bottom)
        return EcwReadAndPut(view, {0, columns - 1, left, right + 1}, {0, rows - 1, top, bottom + 1}, put);
    if (!(left < c.right && right > c.left && top < c.bottom && bottom > c.top))
        return false;
    return EcwReadAndPut(view, EcwSnap(left, w, columns, c.left, c.right), EcwSnap(top, h, rows, c.top, c.bottom),
                         put);
}

bool entEcwDrawView(int32_t x, int32_t y, int32_t w, int32_t h, void* deviceContext, const EcwPixelRect* clip,
                    void* view, uint32_t columns, uint32_t rows)
{
    return entEcwDrawViewWith(x, y, w, h, clip, view, columns, rows, [deviceContext](const EcwPicture& picture) {
        return annEcwStretchToDevice(deviceContext, picture);
    });
}
