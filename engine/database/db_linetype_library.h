// Linetype files: text files of linetype definitions, each a header line "*name,description"
// followed by its definition line, in the system's code page. zvDrwAddLinetypeF reads one
// linetype from such a file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A line counts with at most this many bytes; the rest of a longer line is skipped.
inline constexpr size_t kLtFileLineBytes = 509;
// A line keeps at most this many characters once converted.
inline constexpr size_t kLtFileLineChars = 499;
// A definition line must be longer than this.
inline constexpr size_t kLtFileDefinitionMin = 2;

struct DbLtFileEntry {
    std::u16string definition;
    std::u16string description;
};

// Looks for the linetype of that name (without regard to case) in the file's bytes: the first
// line after its header that is neither a header nor a comment (";") is its definition, taken
// when it is longer than two characters. A header without a comma is skipped. False when the linetype or its definition is
// missing.
bool dbLtFindInText(std::string_view bytes, std::u16string_view linetypeName, DbLtFileEntry& out);
// The same for a file, looked for at its path and then in the folders of the engine's file search.
bool dbLtFindInFile(std::u16string_view path, std::u16string_view linetypeName, DbLtFileEntry& out);
