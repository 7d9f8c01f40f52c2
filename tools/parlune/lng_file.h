// The editor's language lists and their files, read and written by the base library's one reader
// and writer within the editor's bounds: keys of kLngKeyUnits, texts of kLngTextUnits.
#pragma once

#include "tools/parlune/lng_row.h"

#include "engine/base/yqlangfile.h"

#include <string_view>

using LngList = YqLangList;

inline constexpr YqLangLimits kLngLimits{kLngKeyUnits, kLngTextUnits};
// What a saved file carries, whatever the opened files carried.
inline constexpr int32_t kLngSavedNumber = 1;

void lngListAdd(LngList& list, std::u16string_view key, std::u16string_view text);
// The file's number, name and entries; on false the list is as it was.
bool lngFileLoad(std::u16string_view path, LngList& list);
// The list as the whole file; on false a previous file of that name is untouched.
bool lngFileSave(const LngList& list, std::u16string_view path);
