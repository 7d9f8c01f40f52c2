// Fuzz target of the point-list file reader: any bytes as a file of lines.
#include "engine/geometry/ge_pointsfile.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string name = "/tmp/ge_pointsfile_fuzz_" + std::to_string(getpid()) + ".txt";
    if (std::FILE* file = std::fopen(name.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    CGePointGrid grid;
    yqLoadPointsFile(std::u16string(name.begin(), name.end()), grid);
    return 0;
}
