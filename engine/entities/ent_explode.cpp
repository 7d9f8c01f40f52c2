// The polyline that an explode makes of an entity's outline.
#include "engine/entities/ent_explode.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_polyline.h"

ZvDbPolyline* entAddPolylineOf(const ZvDbEntity& source, const CGePolyline& points, bool closed)
{
    ZvDbBlock* home = source.Block();
    if (!home)
        return nullptr;
    ZvDbPolyline* made = entAddPolyline(*home, kPlineFitBulge, closed, nullptr);
    if (!made)
        return nullptr;
    made->CopyCommon(source, true);
    for (const CGeVertex* v = points.FirstVertex(); v; v = v->NextVertex())
        made->AddVertex(v->point, 0.0, 0.0, 0.0);
    // Ending the construction would report the polyline itself; it is reported once, below.
    const bool skipWas = home->skipNextReport;
    home->skipNextReport = true;
    made->EndConstruction();
    home->skipNextReport = skipWas;
    made->Update();
    home->Drawing().OnEntityAdded(*made, false);
    return made;
}
