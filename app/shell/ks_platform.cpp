// The program file name that tests may replace.
#include "app/shell/ks_platform.h"

namespace {
std::u16string gKsProgramFileOverride;
}

std::u16string ksProgramFileName()
{
    return gKsProgramFileOverride.empty() ? ksSystemProgramFileName() : gKsProgramFileOverride;
}

void ksSetProgramFileName(std::u16string_view name)
{
    gKsProgramFileOverride = name;
}
