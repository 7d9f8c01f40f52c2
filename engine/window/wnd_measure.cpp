// Measuring the text styles of a drawing through the database's seam.
#include "engine/window/wnd_measure.h"

#include "engine/database/db_drawing.h"
#include "engine/database/db_state.h"
#include "engine/database/db_textstyle.h"

void wndMeasureTtfStyle(ZvDbTextStyle& style)
{
    if (const auto measure = dbState().measureTtfStyle)
        measure(style);
}

void wndMeasureTtfStyles(ZvDbDrawing& drawing)
{
    // Read once for the whole walk; an empty seam leaves the table untouched.
    const auto measure = dbState().measureTtfStyle;
    if (!measure)
        return;
    // The cast is unchecked: it relies on the table holding text style records and nothing else.
    for (ZvDbTableRecord* r = drawing.TextStyles().FirstRecord(); r; r = r->NextRecord())
        measure(*static_cast<ZvDbTextStyle*>(r));
}
