// Files for the reader tests: fixtures of the data folder and files written on the fly.
#pragma once

#include "zv_test_paths.h"
#include "engine/base/tests/scratch_folder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace testfiles {

inline std::u16string DataFile(const char* name)
{
    return (std::filesystem::path(zvTestDataDir) / name).u16string();
}

// The scratch folder of this test program.
inline const ScratchFolder& Scratch()
{
    static const ScratchFolder folder("zv_readers");
    return folder;
}

// Writes the bytes to a file of the scratch folder and returns its name.
inline std::u16string Write(const std::filesystem::path& name, std::string_view bytes)
{
    const std::filesystem::path path = Scratch().Path() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.u16string();
}

} // namespace testfiles
