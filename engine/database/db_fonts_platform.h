// The platform's part of the font manager: font resources of a module and the installed
// TrueType fonts. Windows has both; other systems have neither.
#pragma once

#include <cstdint>
#include <vector>

// The bytes of the module's resource of type "BINARY" with that id; false when there is none.
bool dbFontResourceBytes(const void* module, int32_t resourceId, std::vector<uint8_t>& bytes);
// Hands every installed TrueType font to dbFontAddSystemFaces.
void dbFontListSystem();
