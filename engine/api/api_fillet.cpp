// The two-line fillet construction: no handles, and the error code is left as it was.
#include "engine/api/api_guard.h"
#include "engine/entities/ent_fillet.h"

// Passes fillet requests on to the entity layer, which keeps the construction between calls:
// zvFillet takes no lines and zvFilletGetPoint no radius, so the lines are set first, then the
// fillet is made, then its points are read by index.
extern "C" ZVAPI int32_t ZVCALL zvFilletSetLines(double L1x0, double L1y0, double L1x1, double L1y1, double L2x0,
                                                 double L2y0, double L2x1, double L2y1)
{
    return apiGuard(0, [&] {
        return entFilletSetLines({{L1x0, L1y0}, {L1x1, L1y1}}, {{L2x0, L2y0}, {L2x1, L2y1}}) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvFillet(double Rad, double Bis, double Tang)
{
    return apiGuard(0, [&] { return entFillet(Rad, Bis, Tang) ? 1 : 0; });
}

extern "C" ZVAPI int32_t ZVCALL zvFilletGetPoint(int32_t Index, double* pX, double* pY)
{
    return apiGuard(0, [&] {
        CGePoint point;
        // Without a point at this index, the caller's outputs stay untouched.
        if (!entFilletGetPoint(Index, point))
            return 0;
        if (pX)
            *pX = point.x;
        if (pY)
            *pY = point.y;
        return 1;
    });
}
