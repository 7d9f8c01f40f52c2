// File search, backup copies, files replaced whole and write times.
#include "engine/base/yqfileutil.h"

#include "engine/base/yqcfile.h"

#include "engine/base/yqdynlib.h"
#include "engine/base/yqpath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// The path of a name; an unpaired surrogate becomes U+FFFD, as the C file functions take it
// (the library's conversion to the system's bytes would throw on it).
std::filesystem::path FsPath(std::u16string_view path)
{
    std::u16string text(path);
    for (size_t i = 0; i < text.size(); ++i) {
        const bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF;
        const bool low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
        // A proper pair is stepped over as a whole, so its low half is not taken for an unpaired
        // one on the next turn.
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;
        else if (high || low)
            text[i] = 0xFFFD;
    }
    return std::filesystem::path(text);
}

// The error code keeps a path that cannot be examined from throwing; it counts as no file, as a
// folder does.
bool IsFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The position after the last separator of the path, 0 when it has none.
size_t NameStart(std::u16string_view path)
{
    // Searched from the end, so the last separator decides: "a/b.txt" gives 2.
    for (size_t i = path.size(); i > 0; --i)
        if (yqIsPathSeparator(path[i - 1]))
            return i;
    return 0;
}

// An empty folder is refused, because joining it with the name would give a relative path and so
// search the current folder. found may be null, and it is written only on a hit.
bool TryIn(const std::u16string& folder, std::u16string_view name, std::u16string* found)
{
    if (folder.empty())
        return false;
    const std::filesystem::path candidate = FsPath(folder) / FsPath(name);
    if (!IsFile(candidate))
        return false;
    if (found)
        *found = candidate.u16string();
    return true;
}

} // namespace

int32_t yqSearchFile(std::u16string_view path, std::u16string* found, std::u16string_view extra)
{
    return yqSearchFileIn(yqSearchPlaces(), path, found, extra);
}

// The path is tried as given first; after that only its name part is looked for, in the current,
// program, Windows and system folders, the extra folder, the direct subfolders of the program
// folder and the folders of the path variable. The first hit ends the search, and the result tells
// which place it was. found is emptied at the start, so it stays empty when nothing is found.
int32_t yqSearchFileIn(const YqSearchPlaces& places, std::u16string_view path, std::u16string* found,
                       std::u16string_view extra)
{
    if (found)
        found->clear();
    if (path.empty())
        return kSearchNotFound;
    const size_t nameAt = NameStart(path);
    const std::u16string_view name = path.substr(nameAt);
    if (IsFile(FsPath(path))) {
        if (found) {
            // The name as the file system spells it.
            std::error_code error;
            const std::filesystem::path canonical = std::filesystem::canonical(FsPath(path), error);
            const std::u16string spelled = error ? std::u16string(name) : canonical.filename().u16string();
            *found = nameAt ? std::u16string(path.substr(0, nameAt - 1)) + path[nameAt - 1] + spelled : spelled;
        }
        return kSearchGivenPath;
    }
    // A path that ends in a separator has no name to look for in other folders.
    if (name.empty())
        return kSearchNotFound;
    const std::pair<const std::u16string*, int32_t> fixed[] = {{&places.current, kSearchCurrentFolder},
                                                               {&places.program, kSearchProgramFolder},
                                                               {&places.windows, kSearchWindowsFolder},
                                                               {&places.system, kSearchSystemFolder}};
    for (const auto& [folder, place] : fixed)
        if (TryIn(*folder, name, found))
            return place;
    if (TryIn(std::u16string(extra), name, found))
        return kSearchExtraFolder;
    if (!places.program.empty()) {
        // The directory iterator lists neither "." nor "..": the parent is never searched.
        std::error_code error;
        for (std::filesystem::directory_iterator it(FsPath(places.program), error), end; !error && it != end;
             it.increment(error)) {
            // Kept apart from the iterator's error, so that one entry whose kind cannot be read
            // does not end the loop over the others.
            std::error_code kindError;
            if (it->is_directory(kindError) && TryIn(it->path().u16string(), name, found))
                return kSearchProgramSubFolder;
        }
    }
    const std::u16string_view variable =
        std::u16string_view(places.pathVariable).substr(0, std::min(places.pathVariable.size(), kSearchPathChars));
    // For "a;b" start goes 0, 2, 4 and the loop ends, since 4 is past the length 3. Setting start
    // beyond the end after the last entry is what stops it.
    for (size_t start = 0; start <= variable.size();) {
        size_t end = variable.find(u';', start);
        if (end == std::u16string_view::npos)
            end = variable.size();
        const std::u16string folder(variable.substr(start, end - start));
        // A relative entry would be the current folder again, or a folder above it.
        if (yqIsAbsolutePath(folder) && TryIn(folder, name, found))
            return kSearchPathFolder;
        start = end + 1;
    }
    if (found)
        found->clear();
    return kSearchNotFound;
}

// Replaces the extension, or adds one when the name has none. "a/b.txt" becomes "a/b.bak"; in
// "a.b/c" the last dot lies before the name, so it belongs to the folder and the result is
// "a.b/c.bak".
std::u16string yqBackupName(std::u16string_view path)
{
    const size_t nameAt = NameStart(path);
    const size_t dot = path.find_last_of(u'.');
    if (dot == std::u16string_view::npos || dot < nameAt)
        return std::u16string(path) + u".bak";
    return std::u16string(path.substr(0, dot + 1)) + u"bak";
}

bool yqBackupFile(std::u16string_view path)
{
    if (path.empty() || !IsFile(FsPath(path)))
        return false;
    return yqCopyFileOver(path, yqBackupName(path));
}

// Turns "Text|*.txt" into a list of zero-terminated strings closed by a further zero, the form
// Windows file dialogs take. A longer filter is cut to kFilterCopyUnits, so dest needs at least
// two units more than that for the terminators.
void yqFilterToMulti(std::u16string_view filter, std::span<char16_t, kFilterUnits> dest)
{
    const size_t n = std::min(filter.size(), kFilterCopyUnits);
    for (size_t i = 0; i < n; ++i)
        dest[i] = filter[i] == u'|' ? u'\0' : filter[i];
    dest[n] = u'\0';
    dest[n + 1] = u'\0';
}
