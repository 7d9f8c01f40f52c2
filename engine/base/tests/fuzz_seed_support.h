// Seeds of the fuzz targets, written by the tests that hold good inputs when the test command
// asks for them (ZV_FUZZ_CORPUS names the seeds folder; each target reads its own subfolder).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

// A text as the fuzz targets read it: its UTF-16 units, low byte first.
inline std::string yqSeedBytes(std::u16string_view text)
{
    std::string bytes;
    for (const char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// The bytes as seed number index of the target's subfolder; nothing when no seeds are asked for.
inline void yqWriteFuzzSeed(std::string_view target, std::string_view bytes, int index)
{
    const char* corpus = std::getenv("ZV_FUZZ_CORPUS");
    if (!corpus)
        return;
    const std::filesystem::path folder = std::filesystem::path(corpus) / target;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::ofstream(folder / ("seed" + std::to_string(index)), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
