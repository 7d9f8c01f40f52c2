// How each record kind marks its reserved names.
#include "engine/database/db_kinds.h"

#include "engine/database/db_names.h"

namespace {
void MarkStandard(ZvDbTableRecord& record, uint32_t bit)
{
    if (dbNameEqual(record.Name(), u"Standard"))
        record.flags |= bit;
}
} // namespace

void ZvDbLinetype::OnNameSet()
{
    uint32_t linetypeKind = 0;
    if (dbNameEqual(Name(), u"Continuous"))
        linetypeKind = 1;
    else if (dbNameEqual(Name(), u"ByBlock"))
        linetypeKind = 2;
    else if (dbNameEqual(Name(), u"ByLayer"))
        linetypeKind = 3;
    if (linetypeKind != 0)
        flags = (flags & ~kLtypeKindMask) | linetypeKind;
}

void ZvDbTextStyle::OnNameSet()
{
    MarkStandard(*this, kRecFlagStandard);
}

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
