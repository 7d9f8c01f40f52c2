// The shell tests' lowered file-size limit (a full disk) and the helpers that read what a failed
// write left behind.
#pragma once

#include "support/files/tests/zv_file_size_limit.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using KsFileSizeLimit = ZvFileSizeLimit;

inline std::string ksReadFileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The entries of a folder other than the ones named: what a failed write left behind.
inline size_t ksFolderEntryCount(const std::filesystem::path& folder)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}
