// libFuzzer target of the correction grid's destination file: any bytes as a file of lines on a
// grid whose size the first byte chooses; whatever is taken maps points without harm.
#include "engine/geometry/ge_grid.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const std::string name = "/tmp/ge_grid_fuzz_" + std::to_string(getpid()) + ".txt";
    if (std::FILE* file = std::fopen(name.c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, file);
        std::fclose(file);
    }
    CGeGrid grid;
    const uint32_t columns = 1 + (data[0] & 0x0F);
    const uint32_t rows = 1 + (data[0] >> 4);
    if (!grid.Set(columns, 0.0, 0.0, 10.0, 10.0, rows))
        return 0;
    if (grid.LoadDestFile(std::u16string(name.begin(), name.end())))
        for (double x = 0.0; x <= 10.0; x += 2.5) {
            double px = x, py = 10.0 - x;
            grid.Trans(px, py);
        }
    return 0;
}
