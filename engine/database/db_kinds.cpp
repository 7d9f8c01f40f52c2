// How each record kind marks its reserved names.
#include "engine/database/db_kinds.h"

#include "engine/database/db_names.h"

namespace {
// Only ever sets the bit: another name leaves the flag word as it was. The bit is a parameter
// because multiline styles use their own.
void MarkStandard(ZvDbTableRecord& record, uint32_t bit)
{
    if (dbNameEqual(record.Name(), u"Standard"))
        record.flags |= bit;
}
} // namespace

void ZvDbDimStyle::OnNameSet()
{
    MarkStandard(*this, kRecFlagStandard);
}

void ZvDbPntStyle::OnNameSet()
{
    MarkStandard(*this, kRecFlagStandard);
}

void ZvDbMlineStyle::OnNameSet()
{
    MarkStandard(*this, kMlineFlagStandard);
}
