// One 2 x 3 affine transform item of a transform list, and the mapping of a point through
// such a list. The SVG import builds these lists; the engine's shape transform reads them.
#pragma once

#include "engine/base/yqlist.h"

#include <cstdint>

class CXmlTran : public CYqObject {
public:
    // Kinds: 1 translate, 2 rotate, 3 scale, 4 skewX, 5 skewY, 6 matrix.
    static constexpr int32_t kTranslate = 1;
    static constexpr int32_t kRotate = 2;
    static constexpr int32_t kScale = 3;
    static constexpr int32_t kSkewX = 4;
    static constexpr int32_t kSkewY = 5;
    static constexpr int32_t kMatrix = 6;

    CXmlTran() = default;
    CXmlTran(int32_t tranKind, double ta, double tb, double tc, double td, double te, double tf)
        : type(tranKind), a(ta), b(tb), c(tc), d(td), e(te), f(tf)
    {
    }

    // (x, y) maps to (a x + c y + e, b x + d y + f).
    int32_t type = kMatrix;
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// Maps the point through M = T1 T2 ... Tn of the list's CXmlTran items in list order, so the
// last item acts on the point first. Items of other classes are passed over; an empty list
// leaves the point as it is.
void yqApplyTransforms(const CYqList& transforms, double& x, double& y);
