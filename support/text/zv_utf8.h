// UTF-16 to UTF-8 and back: the one coder of the platform libraries and of the programs on them
// (the engine, whose drawings keep a lone surrogate as it is, has its own in engine/base).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How the encoder writes a lone surrogate (one without its pair): as U+FFFD, or as its own three
// bytes, which a text hashed or shown exactly as it came needs.
enum class TZvLoneSurrogate { Replace, Keep };

// Appends the UTF-8 of the text; a surrogate pair is one four-byte sequence.
void zvAppendUtf8(std::string& out, std::u16string_view text, TZvLoneSurrogate lone = TZvLoneSurrogate::Replace);
std::string zvToUtf8(std::u16string_view text, TZvLoneSurrogate lone = TZvLoneSurrogate::Replace);

// The UTF-16 of UTF-8 bytes. A byte that starts no well-formed sequence (a stray continuation byte,
// a lead byte of no sequence, an overlong form, an encoded surrogate, a code point beyond U+10FFFF,
// a sequence cut short) gives one U+FFFD and decoding goes on at the next byte; `malformed`, when
// given, receives the number of such bytes. Zero bytes are text like any other.
std::u16string zvFromUtf8(std::string_view bytes, size_t* malformed = nullptr);
