// libFuzzer target of the colour palette file: any bytes read into a palette; what was read is
// written and must read back to the same palette.
#include "engine/database/db_palette_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DbPalette palette = dbPaletteDefaults();
    dbPaletteFileRead({data, size}, palette);
    const std::string text = dbPaletteFileText(palette);
    DbPalette again{};
    again[0] = palette[0];
    again[7] = palette[7];
    dbPaletteFileRead({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, again);
    if (again != palette)
        std::abort();
    return 0;
}
