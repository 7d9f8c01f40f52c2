// libFuzzer target of the font map: any bytes as the file of font-name pairs; whatever pairs are
// taken are walked, written back and read again without harm.
#include "engine/database/db_fonts.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {
std::vector<std::pair<std::u16string, std::u16string>> Pairs()
{
    std::vector<std::pair<std::u16string, std::u16string>> out;
    for (const ZvRepFont* p = dbFontFirstReplacement(); p; p = p->NextPair())
        out.emplace_back(p->name, p->replacement);
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string name = "/tmp/db_fontmap_fuzz_" + std::to_string(getpid()) + ".fmp";
    if (std::FILE* file = std::fopen(name.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    const std::u16string path(name.begin(), name.end());
    if (!dbFontMapLoad(path))
        return 0;
    if (Pairs().empty() || !dbFontMapSave())
        return 0;
    dbFontMapLoad(path);
    return 0;
}
