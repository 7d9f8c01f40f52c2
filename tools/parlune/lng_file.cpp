// The editor's language files through the base library's reader and writer.
#include "tools/parlune/lng_file.h"

void lngListAdd(LngList& list, std::u16string_view key, std::u16string_view text) { list.Add(key, text); }

bool lngFileLoad(std::u16string_view path, LngList& list) { return yqLangReadFile(path, list, kLngLimits); }

bool lngFileSave(const LngList& list, std::u16string_view path)
{
    return yqLangWriteFile(path, list.number, list.name, list.entries, kLngLimits);
}
