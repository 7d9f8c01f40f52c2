// The main window's title and the parts of a path the editor shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::u16string_view kLngAppTitle = u"Parlune File";

// "Parlune File [x.lng]   Tags: 3   Redefined: 1" with a translated file, else
// "Parlune File [file is not loaded]" with "   Tags: n" when the original gave tags.
std::u16string lngTitle(std::u16string_view translatedPath, int32_t tagCount, int32_t redefinedCount);

// The folder part and the file-name part of a path, split at the last "\" or "/".
std::u16string lngDirOfPath(std::u16string_view path);
std::u16string lngFileNameOfPath(std::u16string_view path);
// The path with ".lng" appended when its file name has no extension.
std::u16string lngWithExtension(std::u16string_view path);
