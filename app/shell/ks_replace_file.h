// Replacing a file the user keeps, whole: the new bytes go to a temporary file in the same folder,
// which is flushed and closed with every step checked and then takes the target's place in one
// step. On any failure the target is untouched and the temporary file is gone.
#pragma once

#include <string>
#include <string_view>

// Writes bytes as the whole new content of fileName. Returns "" on success, else the system's
// reason ("The file \"...\" cannot be written: ..."), with the old file as it was.
std::u16string ksReplaceFile(std::u16string_view fileName, std::string_view bytes);

// The temporary file's name beside the target (the platform's part appends a unique suffix).
std::u16string ksReplaceTempPrefix(std::u16string_view fileName);
