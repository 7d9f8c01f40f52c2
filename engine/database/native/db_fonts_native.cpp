// Systems other than Windows have no font resources and no installed fonts for the engine.
#include "engine/database/db_fonts_platform.h"

bool dbFontResourceBytes(const void*, int32_t, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    return false;
}

void dbFontListSystem() {}
