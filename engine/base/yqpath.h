// The parts of a file path, resolving a path against the engine's folder, shortening a path for
// display and comparing paths. A separator is '\' or '/' unless a function says otherwise.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Largest results, in characters (the helpers' fixed buffers less their terminator).
inline constexpr size_t kPathDirMax = 255;
inline constexpr size_t kPathNameMax = 299;
inline constexpr size_t kFileDirTaken = 258;
inline constexpr size_t kFileNameMax = 299;
inline constexpr size_t kFileExtMax = 5;
inline constexpr size_t kPathCompactMax = 299;
inline constexpr size_t kPathCompactWidth = 64;
inline constexpr size_t kPathCompactInputMax = 255;
inline constexpr size_t kPathEqualMax = 318;
inline constexpr size_t kResolvedPathMax = 254;

bool yqIsPathSeparator(char16_t c);

// The path (first 255 characters) cut at its last separator, keeping the separator or not;
// empty when it has none.
std::u16string yqPathDir(std::u16string_view path, bool keepSeparator);
// The part after the last '\' (only '\' counts); the whole path when it has none.
std::u16string yqPathName(std::u16string_view path);
// The extension of the last path component of a name of at least 3 characters: at most 5
// characters after its last '.', in lower case; none when the component has no '.'.
std::optional<std::u16string> yqFileExt(std::u16string_view name);
// The first 258 characters of the path cut at the last separator, keeping it or not; empty for a
// path of fewer than 2 characters or without a separator.
std::u16string yqFileDir(std::u16string_view path, bool keepSeparator);
// The name after the last separator, without its extension unless asked. A path without a
// separator loses only an extension of up to four characters.
std::u16string yqFileName(std::u16string_view path, bool withExtension);

// The parent of the engine's folder, without a trailing separator; false with the engine's
// folder itself when that has fewer than 2 characters or no further separator.
bool yqParentOfBaseDir(std::u16string& dest);
// Resolves the text in the interface's text buffer against the engine's folder (".", "..", a
// bare name, or a path with a folder kept as it is); false when nothing was written.
bool yqResolveRelPath(std::u16string& dest);

// A path of more than 64 characters shortened for display as head\...\name.
std::u16string yqPathCompact(std::u16string_view path);
// Same length (at most 318) and the same characters ignoring case, '\' and '/' counting as one.
bool yqPathEqual(std::u16string_view a, std::u16string_view b);
