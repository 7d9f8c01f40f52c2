// Files of the C runtime opened by UTF-16 name, held by an owner that closes them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

struct YqCFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using YqCFile = std::unique_ptr<std::FILE, YqCFileCloser>;

// Opens a file for reading or writing raw bytes (writing empties an existing file); null on
// failure. Implemented once for Windows (wide names) and once for other systems (UTF-8 names).
YqCFile yqOpenCFile(std::u16string_view name, bool write);

// Closes the file; false when the close failed (for a written file: its last bytes may be lost).
bool yqCloseCFile(YqCFile& file);

// The size in bytes of an open file; -1 when the system cannot tell (a pipe, a device).
// Implemented once for Windows and once for other systems.
int64_t yqCFileSize(std::FILE* file);

// The UTF-8 form of a UTF-16 file name; an unpaired surrogate becomes U+FFFD.
std::string yqFileNameToUtf8(std::u16string_view name);
