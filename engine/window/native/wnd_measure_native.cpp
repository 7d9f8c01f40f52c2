// Without a display nothing measures TrueType styles: their ratios stay as they are.
#include "engine/window/wnd_measure.h"

void wndInstallTtfMeasure() {}
