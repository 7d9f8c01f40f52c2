// What the NC readers' fuzz targets share: the engine started once, and the check that every
// entity a reader added has finite points.
#pragma once

#include "app/cam/cad_figures.h"
#include "app/shell/ks_engine_attach.h"
#include "app/shell/ks_engine_ids.h"

#include <cmath>
#include <cstdlib>

inline void camNcFuzzStartEngine()
{
    static const bool started = [] {
        ksAttachEngine();
        zvInitialize();
        return true;
    }();
    (void)started;
}

inline void camNcFuzzCheckBlock(ZVHANDLE block)
{
    for (ZVHANDLE e = zvBlockGetFirstEnt(block); e; e = zvBlockGetNextEnt(block, e))
        if (!std::isfinite(CAD_GetFigureSP_X(e)) || !std::isfinite(CAD_GetFigureEP_Y(e)) || !std::isfinite(CAD_GetFigureRadius(e)))
            std::abort();
}
