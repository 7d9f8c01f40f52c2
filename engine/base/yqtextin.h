// A file read as text the same way in both builds: CR LF becomes LF and a byte 0x1A ends the
// input, as the C library's text mode does on Windows; and the decoding of UTF-8 into UTF-16.
#pragma once

#include "engine/base/yqcfile.h"
#include "engine/base/yqutf8.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class YqTextIn {
public:
    static constexpr int kEnd = -1;

    bool Open(std::u16string_view path);
    bool IsOpen() const { return file != nullptr; }
    // True once reading the file has failed (a folder opened as a file, an I/O error).
    bool Failed() const { return readError; }

    // Bytes after the line-end translation; kEnd at the end of the input.
    int GetByte();
    int PeekByte(size_t ahead = 0);
    // Drops a UTF-8 byte-order mark at the current position; true when there was one.
    bool SkipUtf8Bom();

    // UTF-16 units decoded from UTF-8 (see yqUtf8Step in yqutf8.h); kEnd at the end of the input.
    int GetUnit();
    // Units handed back come out again last in, first out, before anything new is read.
    void UngetUnit(char16_t unit) { pushed.push_back(unit); }

private:
    int RawByte();
    int PeekRaw();
    bool FillRaw();
    int TranslatedByte();

    YqCFile file;
    std::vector<unsigned char> raw;
    size_t rawPos = 0;
    size_t rawLen = 0;
    bool rawEnd = false;
    bool stopped = false; // a 0x1A byte was read
    bool readError = false;
    std::array<int, 4> ahead{};
    size_t aheadCount = 0;
    std::vector<char16_t> pushed;
};

