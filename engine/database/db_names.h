// Record names: comparing without regard to case and cutting to the longest name a record keeps.
#pragma once

#include <string>
#include <string_view>

bool dbNameEqual(std::u16string_view a, std::u16string_view b);
// Orders two names without regard to case: below 0, 0 or above 0.
int dbNameCompare(std::u16string_view a, std::u16string_view b);
std::u16string_view dbCutName(std::u16string_view name);
