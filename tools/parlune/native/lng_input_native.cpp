// Systems other than Windows show no dialogs: the input dialog is answered through the seam only.
#include "tools/parlune/lng_editor.h"

bool lngRunInputDialog(LngInputData&) { return false; }
