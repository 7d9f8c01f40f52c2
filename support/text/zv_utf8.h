// UTF-16 to UTF-8 and back: the one rule of what well-formed UTF-8 is, which the engine's coder
// (engine/base) reads by too, and the coder of the platform libraries and the programs on them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How the encoder writes a lone surrogate (one without its pair): as U+FFFD, or as its own three
// bytes, which a text hashed or shown exactly as it came needs.
enum class TZvLoneSurrogate { Replace, Keep };

// The code point of the well-formed UTF-8 sequence at the start of the bytes, with its length in
// `length`; length 0 when the bytes there start none: a stray continuation byte, a lead byte of no
// sequence (C0, C1, F5 to FF), an overlong form (C0 80 for a zero among them), an encoded surrogate
// (ED A0 80 to ED BF BF), a code point beyond U+10FFFF, or a sequence cut short. Such bytes are
// errors wherever text is read; each reader says what becomes of them.
char32_t zvUtf8Sequence(std::string_view bytes, size_t& length);

// Appends the UTF-8 of the text; a surrogate pair is one four-byte sequence.
void zvAppendUtf8(std::string& out, std::u16string_view text, TZvLoneSurrogate lone = TZvLoneSurrogate::Replace);
std::string zvToUtf8(std::u16string_view text, TZvLoneSurrogate lone = TZvLoneSurrogate::Replace);

// The UTF-16 of UTF-8 bytes. A byte that starts no well-formed sequence (a stray continuation byte,
// a lead byte of no sequence, an overlong form, an encoded surrogate, a code point beyond U+10FFFF,
// a sequence cut short) gives one U+FFFD and decoding goes on at the next byte; `malformed`, when
// given, receives the number of such bytes. Zero bytes are text like any other.
std::u16string zvFromUtf8(std::string_view bytes, size_t* malformed = nullptr);
