// The window's measure of TrueType styles on Windows: the display's, from the database.
#include "engine/window/wnd_measure.h"

#include "engine/database/db_state.h"
#include "engine/database/win32/db_logfont_win32.h"

void wndInstallTtfMeasure()
{
    dbState().measureTtfStyle = dbMeasureTtfStyle;
}
