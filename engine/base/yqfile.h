// Opening a file by its UTF-16 name for raw reading or writing: one function, implemented once
// natively (native/) and once for Windows (win32/).
#pragma once

#include <cstdio>
#include <memory>
#include <string_view>

struct YqFileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using YqFile = std::unique_ptr<std::FILE, YqFileCloser>;

enum class YqFileMode {
    Read,  // an existing file, from its start
    Write, // created, or emptied when it exists
};

// Null when the file cannot be opened; also for an empty name and for a name with a zero unit,
// which would name another file.
YqFile yqFileOpen(std::u16string_view path, YqFileMode mode);
