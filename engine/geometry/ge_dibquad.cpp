// The image copy of a quadrilateral area through the quad mapping.
#include "engine/geometry/ge_dibquad.h"

#include "engine/geometry/ge_quad.h"

bool geDibCopyQuad(CYqDib& dest, const std::array<CGePoint, 4>& corners, const CYqDib& source, uint32_t w,
                   uint32_t h)
{
    CGeQuad quad;
    if (!quad.Set(corners[0], corners[1], corners[2], corners[3])) {
        dest.Free();
        return false;
    }
    return dest.CopyQuad([&quad](double u, double v, double& x, double& y) { return quad.UVtoXY(u, v, x, y); },
                         source, w, h);
}
