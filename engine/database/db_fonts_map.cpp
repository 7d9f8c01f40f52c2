// The font map: a text file in the system's ANSI code page with one "name;replacement" pair a
// line, read when the engine starts and written back when it ends.
#include "engine/database/db_fonts.h"

#include "engine/base/yqcfile.h"
#include "engine/base/yqcodepage.h"
#include "engine/database/db_state.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

// The next line of at most kFontMapLineMax bytes, its line end included when it fits; false at
// the end of the file.
bool ReadLine(std::FILE* file, std::string& line)
{
    line.clear();
    while (line.size() < kFontMapLineMax) {
        const int c = std::fgetc(file);
        if (c == EOF)
            break;
        line.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    return !line.empty();
}

std::u16string FromAnsi(std::string_view text)
{
    std::array<char16_t, kFontMapLineMax + 1> units{};
    const size_t count = yqAnsiToWide(text, units);
    return std::u16string(units.data(), count);
}

} // namespace

bool dbFontMapLoad(std::u16string_view path)
{
    DbFontManager& fm = dbState().fonts;
    fm.replacements.Clear();
    YqCFile file = yqOpenCFile(path, false);
    if (!file)
        return false;
    fm.mapFile = path.substr(0, kFontMapFileMax);
    std::string line;
    // A line shorter than two bytes (an empty one) ends the map.
    while (ReadLine(file.get(), line) && line.size() >= 2) {
        const size_t semicolon = line.find(';');
        if (semicolon == std::string::npos)
            continue;
        std::string replacement;
        for (const char c : std::string_view(line).substr(semicolon + 1))
            if (c != ';' && c != '\r' && c != '\n')
                replacement.push_back(c);
        const std::u16string from = FromAnsi(std::string_view(line).substr(0, semicolon));
        const std::u16string to = FromAnsi(replacement);
        if (!from.empty() && !to.empty())
            static_cast<void>(fm.replacements.Append(std::make_unique<ZvRepFont>(from, to)));
    }
    return true;
}

bool dbFontMapSave()
{
    DbFontManager& fm = dbState().fonts;
    if (fm.replacements.Empty() || fm.mapFile.empty())
        return true;
    YqCFile file = yqOpenCFile(fm.mapFile, true);
    if (!file)
        return false;
    std::string text;
    for (const ZvRepFont* pair = dbFontFirstReplacement(); pair; pair = pair->NextPair())
        text += yqWideToAnsi(pair->name, kFontMapLineMax) + ';' + yqWideToAnsi(pair->replacement, kFontMapLineMax) +
                '\n';
    const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
    return yqCloseCFile(file) && written;
}

ZvRepFont* dbFontFirstReplacement()
{
    return static_cast<ZvRepFont*>(dbState().fonts.replacements.First());
}
