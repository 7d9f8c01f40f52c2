// Replacing a saved drawing file on systems other than Windows: rename() replaces the target in
// one step.
#include "engine/database/db_file_parts.h"

#include "engine/base/yqcfile.h"

#include <cstdio>

bool dbReplaceFile(std::u16string_view written, std::u16string_view target)
{
    return std::rename(yqFileNameToUtf8(written).c_str(), yqFileNameToUtf8(target).c_str()) == 0;
}

bool dbRemoveFile(std::u16string_view name)
{
    return std::remove(yqFileNameToUtf8(name).c_str()) == 0;
}
