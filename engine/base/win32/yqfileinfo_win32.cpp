// File existence and last-write time through the file's attributes.
#include "engine/base/yqfileinfo.h"

#include <windows.h>

#include <string>

namespace {
// Answers whether a name is a file and when it was last written from one attribute query, without
// opening the file. The three public functions share this helper, which passes each name to
// yqFileInfoAsked before refusing empty names and names with an embedded null, which would
// otherwise be cut short at it.
bool Attributes(std::u16string_view name, WIN32_FILE_ATTRIBUTE_DATA& data)
{
    yqFileInfoAsked(name);
    if (name.empty() || name.find(u'\0') != std::u16string_view::npos)
        return false;
    const std::wstring wide(name.begin(), name.end());
    return GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data) != 0;
}
} // namespace

bool yqIsExistingFile(std::u16string_view name)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return Attributes(name, data) && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool yqIsRegularFile(std::u16string_view name)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return Attributes(name, data) && !(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

bool yqGetFileWriteTime(std::u16string_view name, uint64_t& time)
{
    time = 0;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!Attributes(name, data))
        return false;
    // Joins the two halves into one count of 100-nanosecond steps since 1601.
    time = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    return true;
}
