// libFuzzer target: the archive reader's directory of any bytes, then every entry read into a
// sink that only counts (and stops an entry past a megabyte).
#include "platform/zip/zip_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TZipMemorySource source({data, size});
    std::u16string error;
    const std::optional<TZipDirectory> directory = zipReadDirectory(source, error);
    if (!directory)
        return 0;
    for (const TZipEntry& entry : directory->entries) {
        uint64_t total = 0;
        if (zipReadEntry(source, *directory, entry,
                         [&](std::span<const uint8_t> block) {
                             total += block.size();
                             return total <= (1u << 20);
                         },
                         error) &&
            total != entry.size)
            __builtin_trap();
    }
    return 0;
}
