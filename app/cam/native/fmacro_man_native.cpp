// The macro manager's window natively: there is none.
#include "app/cam/fmacro_man.h"

KsWindowRef mmCreateMacroManWindow(KsWindowRef, TfrmdmMain*)
{
    return 0;
}

void mmShowMacroManWindow() {}
void mmDestroyMacroManWindow() {}
