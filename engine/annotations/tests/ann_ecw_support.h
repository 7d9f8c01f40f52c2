// What the ECW image's tests share: the image layer linked into the test program bound as the ECW
// library (natively there is no library to load), and georeferenced rasters written as BMP files
// with a world file beside them.
#pragma once

#include "engine/annotations/ann_ecw_lib.h"
#include "engine/base/yqdib.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The layer's symbols by name, from the layer linked in.
extern "C" void* EcwLayerSymbol(const char* name);

// Binds the layer for the scope, every function or all but one; the binding is let go at its end.
class AnnEcwLayerScope {
public:
    explicit AnnEcwLayerScope(const char* lacking = nullptr)
    {
        entEcwFreeLibrary();
        const std::string missing = lacking ? lacking : "";
        entEcwBindSymbols([missing](const char* name) {
            return missing == name ? nullptr : EcwLayerSymbol(name);
        });
    }
    ~AnnEcwLayerScope() { entEcwFreeLibrary(); }
    AnnEcwLayerScope(const AnnEcwLayerScope&) = delete;
    AnnEcwLayerScope& operator=(const AnnEcwLayerScope&) = delete;
};

// The colour of the test pattern at an image column and row (rows from the top), as 0xRRGGBB.
inline uint32_t annEcwPattern(uint32_t column, uint32_t row)
{
    return (uint32_t(column * 9 + 20) & 0xFF) << 16 | (uint32_t(row * 13 + 40) & 0xFF) << 8 | 0x80;
}

// A 24-bit BMP of the pattern with a world file (x.wld) placing its top left corner at the origin
// with the cell sizes; the BMP's path.
inline std::u16string annEcwWriteRaster(const std::filesystem::path& file, uint32_t columns, uint32_t rows,
                                        double originX, double originY, double cellX, double cellY)
{
    CYqDib dib;
    std::vector<uint8_t> pixels(size_t((columns * 3 + 3) / 4 * 4) * rows);
    const uint32_t stride = (columns * 3 + 3) / 4 * 4;
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < columns; ++c) {
            const uint32_t rgb = annEcwPattern(c, r);
            uint8_t* p = pixels.data() + size_t(r) * stride + size_t(c) * 3;
            p[0] = uint8_t(rgb);
            p[1] = uint8_t(rgb >> 8);
            p[2] = uint8_t(rgb >> 16);
        }
    dib.Create(rows, columns, 24, pixels, true);
    dib.SaveBmp(file.u16string());
    std::filesystem::path world = file;
    world.replace_extension(".wld");
    std::ofstream(world) << std::to_string(cellX) << "\n0\n0\n" << std::to_string(cellY) << "\n"
                         << std::to_string(originX + cellX / 2) << "\n" << std::to_string(originY + cellY / 2) << "\n";
    return file.u16string();
}
