// Replacing a saved drawing file on Windows: MoveFileExW replaces the target in one step.
#include "engine/database/db_file_parts.h"

#include "engine/base/win32/wide_cast.h"

#include <windows.h>

#include <string>

bool dbReplaceFile(std::u16string_view written, std::u16string_view target)
{
    const std::u16string from(written);
    const std::u16string to(target);
    return MoveFileExW(yqW(from.c_str()), yqW(to.c_str()), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool dbRemoveFile(std::u16string_view name)
{
    const std::u16string text(name);
    return DeleteFileW(yqW(text.c_str())) != 0;
}
