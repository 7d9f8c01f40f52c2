// The colour palette file: 256 lines ended by CR LF, one per index, "%3d %3d %3d %3d %d" with the
// index, red, green, blue and the index again; index 0 reads "ByBlock" and index 7 "Foreground",
// and neither is ever taken from a file. One writer and one reader of the bytes, and the file.
#pragma once

#include "engine/database/db_color.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The reader takes at most this many lines, each of at most this many bytes with its line feed;
// a longer line is skipped whole.
inline constexpr size_t kDbPaletteFileLines = 256;
inline constexpr size_t kDbPaletteLineBytes = 309;
// The name that restores the built-in palette in place of a file.
inline constexpr std::u16string_view kDbPaletteDefaultName = u"<default>";

// The file's bytes for the palette.
std::string dbPaletteFileText(const DbPalette& palette);
// Takes each line that begins with four decimal integers (index, red, green, blue; blanks between,
// anything after) whose index is 1 to 255 and not 7: that entry becomes the colour, each component
// modulo 256. A line without a line feed, a longer line and every other line change nothing. The
// number of entries taken.
size_t dbPaletteFileRead(std::span<const uint8_t> bytes, DbPalette& palette);

// The process's palette written to the file, replacing it whole; false when it cannot be written
// (the file is then as it was).
bool dbPaletteSave(std::u16string_view path);
// The file read into the process's palette, or the built-in palette for kDbPaletteDefaultName;
// false when the file cannot be read.
bool dbPaletteLoad(std::u16string_view path);
