// The language file's one reader and writer: a language number, a name and (key, text) entries in
// file order, read within the bounds a reader sets and written so that such a reader takes them back.
#pragma once

#include "engine/base/yqlang.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr uint16_t kLangEndMarker = 0x7A65; // 31333
inline constexpr size_t kLangCountUnits = 0xFFFF;  // every length is a 16-bit count
inline constexpr size_t kLangNameKept = kLangNameUnits - 1;

// The longest key and text a reader takes; a file with a longer one is refused, and a writer with
// the same bounds refuses to write one.
struct YqLangLimits {
    size_t keyUnits = kLangCountUnits;
    size_t textUnits = kLangCountUnits;
};

// A language file's content.
struct YqLangList {
    int32_t number = 1;
    std::u16string name; // at most kLangNameKept units are read and written
    CYqList entries;     // of CYqLangStr, in file order; keys may repeat

    void Add(std::u16string_view key, std::u16string_view text);
};

// Reads a whole language file into the list, replacing what it held. All or nothing: on false the
// list is as it was. The name is kept cut to kLangNameKept units.
bool yqLangReadFile(std::u16string_view path, YqLangList& list, const YqLangLimits& limits = {});

// Writes the entries as a whole language file (a temporary file beside it, then moved over it).
// False, with a previous file of that name untouched, when the number does not fit the header, an
// entry lies beyond the limits or a write or the close fails. With the widest limits a text longer
// than a count is cut and a key whose length is the end marker stays out of the file.
bool yqLangWriteFile(std::u16string_view path, int32_t number, std::u16string_view name, const CYqList& entries,
                     const YqLangLimits& limits = {});
