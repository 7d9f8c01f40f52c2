// Defaults of the print parameters and the scale pair.
#include "engine/database/db_print.h"

#include <cmath>

// Resets a page's print parameters to their member defaults and turns its single scale number into
// a paper : drawing pair in which at least one side is 1.
void dbPrintParamsInit(ZvPrintParams& params)
{
    params = ZvPrintParams{};
}

void dbPrintScaleToPair(ZvPrintParams& params)
{
    const double s = params.scale;
    // Testing 1/s as well catches scales so tiny that the reciprocal overflows to infinity.
    if (!std::isfinite(s) || !(s > 0.0) || !std::isfinite(1.0 / s)) {
        params.scale = 1.0;
        params.scalePaper = 1.0;
        params.scaleDrawing = 1.0;
    } else if (s > 1.0) {
        params.scalePaper = s;
        params.scaleDrawing = 1.0;
    } else {
        params.scalePaper = 1.0;
        params.scaleDrawing = 1.0 / s;
    }
}
