// Linetype files: text files of linetype definitions, each a header line "*name,description"
// followed by its definition line, in the system's code page. zvDrwAddLinetypeF reads one
// linetype from such a file; the Load Linetypes dialog lists every definition of one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A line counts with at most this many bytes; the rest of a longer line is skipped.
inline constexpr size_t kLtFileLineBytes = 509;
// A line keeps at most this many characters once converted.
inline constexpr size_t kLtFileLineChars = 499;
// A definition line must be longer than this.
inline constexpr size_t kLtFileDefinitionMin = 2;

// A listed definition keeps at most this many characters of its name and description.
inline constexpr size_t kLtFileNameChars = 63;
inline constexpr size_t kLtFileDescriptionChars = 255;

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

// One definition of a linetype file: the header's name and description and its definition line.
struct DbLtFileDefinition {
    std::u16string name;
    std::u16string description;
    std::u16string definition;
};
// Every definition of the file's bytes in file order. A header ("*name,description"; one without
// a comma changes nothing) is pending until the next line that is neither a comment (";") nor a
// header; that line is its definition when it is longer than two characters, else the header is
// dropped. The last line counts whether or not a line feed ends it.
std::vector<DbLtFileDefinition> dbLtReadDefinitions(std::string_view bytes);
// The same for the file at the path; false, out untouched, when it cannot be read.
bool dbLtReadDefinitionsFile(std::u16string_view path, std::vector<DbLtFileDefinition>& out);
