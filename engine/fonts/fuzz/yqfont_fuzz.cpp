// libFuzzer target of the vector font reader: any bytes read as a font from memory or from a file
// (the first byte chooses), and every glyph a loaded font gives is flattened, to a polyline and
// into a bounded array, without reading past what the file held.
#include "engine/fonts/yqfont.h"
#include "engine/fonts/yqglyph.h"
#include "engine/fonts/yqglyphplace.h"
#include "engine/geometry/ge_polyline.h"

#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace {
// Glyph codes tried on a loaded font: the first ones and a few of the upper half.
constexpr char16_t kFontFuzzCodes = 300;
constexpr int kFontFuzzSegments = 8;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    CYqFont font(0);
    bool loaded = false;
    if ((data[0] & 1) == 0) {
        loaded = font.LoadMemory(bytes);
    } else {
        static const std::string name = "/tmp/yqfont_fuzz_" + std::to_string(getpid()) + ".zvf";
        if (std::FILE* file = std::fopen(name.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        loaded = font.LoadFile(std::u16string(name.begin(), name.end()), (data[0] & 2) != 0);
    }
    if (!loaded)
        return 0;
    YqGlyphPlace place;
    place.height = 2.5;
    place.oblique = 0.2;
    std::array<CGePoint, 512> points{};
    for (char16_t code = 0; code < kFontFuzzCodes; ++code) {
        const CYqGlyph* glyph = font.GetGlyph(code, true);
        if (!glyph)
            continue;
        for (uint32_t n = 0; n < glyph->ContourCount(); ++n) {
            CGePolyline polyline;
            glyph->ContourToPolyline(place, n, polyline, kFontFuzzSegments);
            uint32_t count = 0;
            glyph->ContourToPoints(place, n, points, count, kFontFuzzSegments);
        }
    }
    return 0;
}
