// Without the system's text metrics a window text is measured by the portable measure alone.
#include "engine/entities/ent_textwin_measure.h"

bool entTextWinSystemWidth(const ZvDbTextStyle&, std::u16string_view, double, double, double&)
{
    return false;
}
