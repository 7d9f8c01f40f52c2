// Natively the program has no windows: a login that nobody answers is cancelled.
#include "app/cam/fdm_main.h"

bool dmShowLoginWindow(TDbLoginData&) { return false; }
