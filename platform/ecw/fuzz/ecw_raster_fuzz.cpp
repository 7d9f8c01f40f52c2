// libFuzzer target: the raster reader's layout of any bytes (placed by a world file when the
// bytes carry no georeference), then its first, middle and last rows at both edges.
#include "platform/ecw/ecw_raster.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EcwRaster raster;
    if (raster.Open(ecwMemorySource({data, size}), u"fuzz.tif", "1 0 0 -1 0.5 0.5") != kEcwOk)
        return 0;
    const EcwLayout& layout = raster.Layout();
    if (layout.columns == 0 || layout.rows == 0)
        __builtin_trap();
    const std::vector<uint32_t> columns{0, layout.columns / 2, layout.columns - 1};
    std::vector<uint8_t> bgr(columns.size() * 3);
    for (const uint32_t row : {0u, layout.rows / 2, layout.rows - 1})
        if (!raster.ReadRow(row, columns, bgr))
            __builtin_trap();
    return 0;
}
