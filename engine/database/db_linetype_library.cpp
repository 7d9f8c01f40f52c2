// The reader of linetype files.
#include "engine/database/db_linetype_library.h"

#include "engine/base/yqcfile.h"
#include "engine/base/yqcodepage.h"
#include "engine/base/yqfileutil.h"
#include "engine/database/db_names.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

namespace {

// Files larger than this are no linetype files.
constexpr int64_t kLtFileMaxBytes = 16 * 1024 * 1024;

// One line: at most kLtFileLineBytes bytes of it, without its line end, in UTF-16.
std::u16string ConvertLine(std::string_view line)
{
    // The cut comes before the conversion, so the line never brings more than kLtFileLineBytes
    // bytes to it.
    if (line.size() > kLtFileLineBytes)
        line = line.substr(0, kLtFileLineBytes);
    // The text ends at its first zero byte, and the conversion wants none inside.
    line = line.substr(0, line.find('\0'));
    // Lines are split at the line feed alone, so a file with CR LF ends leaves the CR here.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::array<char16_t, kLtFileLineChars + 1> units{};
    const size_t n = line.empty() ? 0 : yqAnsiToWide(line, std::span<char16_t>(units));
    return std::u16string(units.data(), n);
}

// Calls each with every line of the bytes, converted, the last one with or without its line feed.
template <class Each>
void ForEachLtLine(std::string_view bytes, Each&& each)
{
    // Empty lines are passed on too, but a line feed at the very end starts no further line:
    // "a\nb" and "a\nb\n" both give two lines.
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find('\n', start);
        const std::string_view raw = bytes.substr(start, end == std::string_view::npos ? bytes.npos : end - start);
        start = end == std::string_view::npos ? bytes.size() : end + 1;
        // A callback that returns false ends the walk, which spares converting the rest of the
        // file.
        if (!each(ConvertLine(raw)))
            return;
    }
}

bool ReadLtFileBytes(std::u16string_view path, std::string& bytes)
{
    YqCFile file = yqOpenCFile(path, false);
    if (!file)
        return false;
    const int64_t size = yqCFileSize(file.get());
    // A negative size means it could not be found out; both tests come before the buffer is
    // allocated.
    if (size < 0 || size > kLtFileMaxBytes)
        return false;
    bytes.assign(static_cast<size_t>(size), '\0');
    // An empty file is a success with no bytes, while a read that comes up short is a failure.
    return size == 0 || std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

} // namespace

// Works as a small state machine over the lines: a header "*name,description" that matches sets
// found, and the next line that is neither header nor comment decides the search. If that line is
// too short, the result is false and the output stays untouched.
bool dbLtFindInText(std::string_view bytes, std::u16string_view linetypeName, DbLtFileEntry& out)
{
    bool found = false;
    bool taken = false;
    std::u16string description;
    ForEachLtLine(bytes, [&](const std::u16string& line) {
        if (!line.empty() && line.front() == u'*') {
            const size_t comma = line.find(u',');
            // A starred line without a comma is no header and changes nothing.
            if (comma == std::u16string::npos)
                return true;
            description = line.substr(comma + 1);
            // The name lies between the star and the comma: in "*DASHED,__ __" the comma is at 7,
            // so 6 units from position 1 are compared.
            if (dbNameEqual(std::u16string_view(line).substr(1, comma - 1), linetypeName))
                found = true;
            return true;
        }
        // A comment line is never a definition, however long.
        if (!found || (!line.empty() && line.front() == u';'))
            return true;
        if (line.size() > kLtFileDefinitionMin) {
            out.definition = line;
            out.description = description;
            taken = true;
        }
        return false;
    });
    return taken;
}

bool dbLtFindInFile(std::u16string_view path, std::u16string_view linetypeName, DbLtFileEntry& out)
{
    if (path.empty())
        return false;
    std::u16string found;
    std::string bytes;
    // The path is first resolved by a file search, and the file read is the one found, not the
    // path as given.
    if (yqSearchFile(path, &found) == kSearchNotFound || !ReadLtFileBytes(found, bytes))
        return false;
    return dbLtFindInText(bytes, linetypeName, out);
}

// Collects each header that is followed by a long enough definition, in file order and with
// repeated names kept. A header followed by another header is replaced by it.
std::vector<DbLtFileDefinition> dbLtReadDefinitions(std::string_view bytes)
{
    std::vector<DbLtFileDefinition> read;
    DbLtFileDefinition pending;
    bool isPending = false;
    ForEachLtLine(bytes, [&](const std::u16string& line) {
        if (!line.empty() && line.front() == u'*') {
            const size_t comma = line.find(u',');
            if (comma != std::u16string::npos) {
                // The line starts with a star, so the comma is at 1 or later and the subtraction
                // cannot wrap; "*,x" gives an empty name.
                pending.name = line.substr(1, std::min(comma - 1, kLtFileNameChars));
                pending.description = line.substr(comma + 1, kLtFileDescriptionChars);
                isPending = true;
            }
            return true;
        }
        if (!line.empty() && line.front() == u';')
            return true;
        if (isPending && line.size() > kLtFileDefinitionMin) {
            pending.definition = line;
            read.push_back(pending);
        }
        // Cleared even when the line was too short, so a header gets one chance and cannot pick up
        // a line further down.
        isPending = false;
        return true;
    });
    return read;
}

bool dbLtReadDefinitionsFile(std::u16string_view path, std::vector<DbLtFileDefinition>& out)
{
    std::string bytes;
    if (path.empty() || !ReadLtFileBytes(path, bytes))
        return false;
    // Replaces whatever the caller's list held; when the file cannot be read, the list stays as it
    // was.
    out = dbLtReadDefinitions(bytes);
    return true;
}
