// libFuzzer target of the STL readers: any bytes load as a mesh or fail cleanly, and a mesh that
// loads can be cut.
#include "engine/geometry/ge_stl.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The readers take a file name, so every input passes through a file of this process.
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("ge_stl_fuzz_" + std::to_string(getpid()) + ".stl");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CGe3dModel model;
    if (geStlLoad(model, file.u16string()))
        geStlSlice(model, 0.5 * (model.minZ + model.maxZ));
    return 0;
}
