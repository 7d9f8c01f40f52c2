// What the file system says about a named file: whether it exists as a file (not a folder) and
// when it was last written. Implemented once for Windows and once for other systems.
#pragma once

#include <cstdint>
#include <string_view>

// Told the name of every question put to the file system here, before it is asked: the tests
// record them to show that a name is refused without one. None by default.
using YqFileInfoProbe = void (*)(std::u16string_view name);
void yqSetFileInfoProbe(YqFileInfoProbe probe);
// Calls the probe, when one is set; both implementations call it first.
void yqFileInfoAsked(std::u16string_view name);

// True when the name names an existing file that is no folder.
bool yqIsExistingFile(std::u16string_view name);
// True when the name names an existing regular file: no folder, pipe, socket or device, whose
// reading could block or never end.
bool yqIsRegularFile(std::u16string_view name);
// The file's last-write time as a number that grows with later writes (on Windows the
// FILETIME); false when it cannot be read.
bool yqGetFileWriteTime(std::u16string_view name, uint64_t& time);
