// Record names: comparing without regard to case and cutting to the longest name a record keeps.
#include "engine/database/db_names.h"

#include "engine/base/yqstr.h"
#include "engine/database/db_consts.h"

int dbNameCompare(std::u16string_view a, std::u16string_view b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t ca = yqLowerUnit(a[i]);
        const char16_t cb = yqLowerUnit(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool dbNameEqual(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && dbNameCompare(a, b) == 0;
}

std::u16string_view dbCutName(std::u16string_view name)
{
    return name.substr(0, kRecordNameMax);
}
