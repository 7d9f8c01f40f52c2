// Fuzz target of the point-list file reader: any bytes as a file of lines, and the grid fitted
// over the points it gave.
#include "engine/geometry/ge_pointsfile.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string name = "/tmp/ge_pointsfile_fuzz_" + std::to_string(getpid()) + ".txt";
    if (std::FILE* file = std::fopen(name.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    CGePointGrid grid;
    // The steps come in order, each a multiple of the step size and none beyond the count.
    int32_t told = 0;
    const int32_t count = yqLoadPointsFile(std::u16string(name.begin(), name.end()), grid, [&told](int32_t n) {
        if (n != told + kPointsFileStepPoints)
            std::abort();
        told = n;
    });
    if (told > count)
        std::abort();
    // The grid over what was read: its search for a cell size ends, whatever the extents.
    if (grid.BuildFitted(100.0) && !grid.Built())
        std::abort();
    return 0;
}
