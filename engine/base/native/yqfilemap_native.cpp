// Reading a whole file into memory for the readers that take a block of bytes.
#include "engine/base/yqfilemap.h"

#include "engine/base/yqcfile.h"

#include <cstdio>
#include <vector>

bool yqUseFileBytes(std::u16string_view fileName, std::u16string_view,
                    const std::function<bool(std::span<const uint8_t>)>& use)
{
    YqCFile file = yqOpenCFile(fileName, false);
    if (!file)
        return false;
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    for (size_t n; (n = std::fread(block, 1, sizeof block, file.get())) > 0;)
        bytes.insert(bytes.end(), block, block + n);
    if (std::ferror(file.get()))
        return false;
    return use(bytes);
}
