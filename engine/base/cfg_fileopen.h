// Opening a file named by UTF-16 text for reading, for the settings and XML readers. One
// implementation per build: posix/ converts the name to UTF-8, win32/ calls _wfopen.
#pragma once

#include <cstdio>
#include <memory>
#include <string_view>

struct CfgFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using CfgFilePtr = std::unique_ptr<std::FILE, CfgFileCloser>;

// Opens the file for reading in binary mode. Null when the name is empty, holds a zero unit or
// (natively) an unpaired surrogate, or when the file cannot be opened.
CfgFilePtr cfgOpenRead(std::u16string_view path);
