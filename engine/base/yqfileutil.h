// Files the engine's dialogs and file code share: looking for a file in a fixed list of
// folders, the backup copy made before a file is overwritten, a file replaced whole and a file's
// last write time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Where yqSearchFile found a file.
inline constexpr int32_t kSearchNotFound = -1;
inline constexpr int32_t kSearchGivenPath = 0;
inline constexpr int32_t kSearchCurrentFolder = 1;
inline constexpr int32_t kSearchProgramFolder = 2;
inline constexpr int32_t kSearchWindowsFolder = 3;
inline constexpr int32_t kSearchSystemFolder = 4;
inline constexpr int32_t kSearchExtraFolder = 5;
inline constexpr int32_t kSearchProgramSubFolder = 6;
inline constexpr int32_t kSearchPathFolder = 7;
// The PATH variable is taken up to this many characters.
inline constexpr size_t kSearchPathChars = 510;

// The folders yqSearchFile tries, in its order (an empty one is skipped).
struct YqSearchPlaces {
    std::u16string current;
    std::u16string program; // the folder of the process's program file
    std::u16string windows;
    std::u16string system;
    std::u16string pathVariable; // ';'-separated
};
// The platform's folders: implemented once for Windows and once for other systems.
YqSearchPlaces yqSearchPlaces();

// Looks for the file at its path, then by its name (the part after the last separator) in the
// current folder, the program folder, the Windows and system folders, the extra folder, the
// program folder's own sub-folders (never its parent) and the PATH folders. Returns the place
// (kSearch...) and sets found to the path; -1 and an empty found path when it is nowhere.
int32_t yqSearchFile(std::u16string_view path, std::u16string* found, std::u16string_view extra = {});
int32_t yqSearchFileIn(const YqSearchPlaces& places, std::u16string_view path, std::u16string* found,
                       std::u16string_view extra);

// The backup name of a file: the file name's extension replaced by "bak", or ".bak" appended when
// the file name has none (a dot in a folder name is no extension).
std::u16string yqBackupName(std::u16string_view path);
// Copies an existing file to its backup name, over an older backup; false when the file does not
// exist or cannot be copied.
bool yqBackupFile(std::u16string_view path);

// Copies a file over the target, which may exist (the platform's own copy: the copy of the C++
// library fails to overwrite on some Windows hosts).
bool yqCopyFileOver(std::u16string_view from, std::u16string_view to);


// The file dialogs' filter: '|'-separated description and pattern pairs become the platform's
// list of zero-terminated parts, ended by two zero units. At most kFilterCopyUnits units of the
// filter are copied into a destination of kFilterUnits.
inline constexpr size_t kFilterUnits = 2048;
inline constexpr size_t kFilterCopyUnits = 2040;
void yqFilterToMulti(std::u16string_view filter, std::span<char16_t, kFilterUnits> dest);

// The file's last write time in 100 ns units since 1601 (the Windows file time); false when the
// file cannot be opened for reading.
bool yqGetFileWriteTime(std::u16string_view path, uint64_t* time);
