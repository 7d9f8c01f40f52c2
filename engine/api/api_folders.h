// The folder check that the start-up and the folder settings share: a folder text resolved
// against the engine folder, accepted only when it names an existing, visible folder (and, for
// the configuration folder, one that may be written).
#pragma once

#include <optional>
#include <string>
#include <string_view>

inline constexpr size_t kFolderTextMax = 254;

#ifdef _WIN32
inline constexpr char16_t kApiPathSep = u'\\';
#else
inline constexpr char16_t kApiPathSep = u'/';
#endif

// What the system says about a path.
struct ApiFolderFacts {
    bool exists = false;
    bool directory = false;
    bool hidden = false;
    bool readOnly = false;
};
// Implemented once for Windows and once for other systems (there a name beginning with '.' is
// hidden and a folder the process may not write is read-only).
ApiFolderFacts apiFolderFacts(std::u16string_view path);
using ApiFolderFactsFn = ApiFolderFacts (*)(std::u16string_view path);

// "." is the engine folder; ".\rest" the engine folder and the rest; ".." alone or "..\rest" the
// engine folder's parent (and the rest); any other text beginning with '.' is refused, as is an
// empty text or one of more than 254 characters; other texts are taken as they are.
std::optional<std::u16string> apiResolveFolder(std::u16string_view text, std::u16string_view engineFolder);

// The resolved folder when it exists, is a folder, is not hidden and (when writable is asked)
// not read-only; none otherwise.
std::optional<std::u16string> apiCheckFolder(std::u16string_view text, std::u16string_view engineFolder,
                                             bool writable, ApiFolderFactsFn facts = apiFolderFacts);
