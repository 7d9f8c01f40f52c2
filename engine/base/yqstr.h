// Text list items, splitting a line into words, the output-line list and small unit helpers.
#pragma once

#include "engine/base/yqlist.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

inline constexpr size_t kWordMaxChars = 512;

// A list item that owns one text.
class CYqStr : public CYqObject {
public:
    CYqStr() = default;
    explicit CYqStr(std::u16string_view value) : text(value) {}
    const std::u16string& Text() const { return text; }
    void SetText(std::u16string_view value) { text = value; }
    // Takes a copy of the output-line buffer.
    void SetFromLineBuffer();
    CYqStr* NextStr() const { return static_cast<CYqStr*>(Next()); }

private:
    std::u16string text;
};

// One word of a split line; its id is the word's position in the line, counted from 1.
class CStrWord : public CYqObject {
public:
    CStrWord() = default;
    CStrWord(uint64_t position, std::u16string_view value) : CYqObject(position, 0, 0), text(value) {}
    const std::u16string& Text() const { return text; }
    void SetText(std::u16string_view value) { text = value; }
    CStrWord* NextWord() const { return static_cast<CStrWord*>(Next()); }

private:
    std::u16string text;
};

class CStrWordList : public CYqList {
public:
    CStrWord* FirstWord() const { return static_cast<CStrWord*>(First()); }
    int32_t count = 0;
};

// Clears the list, then appends one word per run of characters above code 32 (each cut to 512
// characters); returns the word count.
int32_t yqSplitWords(std::u16string_view text, CStrWordList& words);

// line starts where the key was found. Skips the key and the one character after it, then copies
// characters of code 32 and above into dest from index start on, stopping at a control character,
// at the end of the line or at index dest.size() - 1, and writes the terminator at the stop index.
void yqCopyAfterKey(std::u16string_view key, std::u16string_view line, std::span<char16_t> dest, size_t start);

// Moves the first count units one place up and adds one to count, leaving units[0] for the
// caller; false (nothing moved) when count is 0 or the array has no room for one more unit.
bool yqInsertFrontUnit(std::span<uint16_t> units, size_t& count);

// Appends a copy of the output-line buffer (id, kind and family 0) to the output-line list.
void yqOutLineAdd();
// Writes every output line as UTF-8 followed by a line feed, then closes the file; false when the
// file is null or a write or the close failed.
bool yqOutLinesWrite(std::FILE* file);

// Lower case of one UTF-16 unit for the Latin, Greek and Cyrillic letters; others unchanged.
char16_t yqLowerUnit(char16_t c);
