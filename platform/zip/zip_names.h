// Entry names: the stored form of a file's name, the short (8.3) form, and the check that an
// entry's name stays inside the folder it is extracted into.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// "\" becomes "/"; leading separators and a drive ("C:") are dropped.
std::u16string zipStoredName(std::u16string_view name);

// Each part of the name in the short form of old file systems: upper case, at most eight
// characters, a dot and three more; characters those names cannot hold become "_".
std::u16string zipShortName(std::u16string_view storedName);

// The relative path an entry may be written to, or nothing when its name is absolute, names a
// drive, climbs out with "..", or holds a character no file name may hold (":" and controls);
// "\" and "/" both separate folders.
std::optional<std::filesystem::path> zipSafeRelativePath(std::u16string_view entryName);
