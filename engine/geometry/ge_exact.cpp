// The exact tests: products split into error-free pairs (Dekker), sums kept as expansions of
// non-overlapping parts whose largest part carries the sign.
#include "engine/geometry/ge_exact.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

constexpr double kExactEps = 1.1102230246251565e-16; // 2^-53
constexpr double kExactSplitter = 134217729.0;        // 2^27 + 1
constexpr double kOrientBound = (3.0 + 16.0 * kExactEps) * kExactEps;
constexpr double kInCircleBound = (10.0 + 96.0 * kExactEps) * kExactEps;

using Expansion = std::vector<double>;

void ExactTwoSum(double a, double b, double& x, double& y)
{
    x = a + b;
    const double bv = x - a;
    const double av = x - bv;
    y = (a - av) + (b - bv);
}

void ExactSplit(double a, double& hi, double& lo)
{
    const double c = kExactSplitter * a;
    const double big = c - a;
    hi = c - big;
    lo = a - hi;
}

void ExactTwoProduct(double a, double b, double& x, double& y)
{
    x = a * b;
    double ahi, alo, bhi, blo;
    ExactSplit(a, ahi, alo);
    ExactSplit(b, bhi, blo);
    const double err1 = x - ahi * bhi;
    const double err2 = err1 - alo * bhi;
    const double err3 = err2 - ahi * blo;
    y = alo * blo - err3;
}

// The sum of two expansions, each sorted by increasing magnitude; zero parts dropped.
Expansion ExactSum(const Expansion& e, const Expansion& f)
{
    Expansion merged;
    merged.reserve(e.size() + f.size());
    size_t i = 0, j = 0;
    while (i < e.size() || j < f.size()) {
        if (j >= f.size() || (i < e.size() && std::fabs(e[i]) < std::fabs(f[j])))
            merged.push_back(e[i++]);
        else
            merged.push_back(f[j++]);
    }
    Expansion h;
    if (merged.empty())
        return h;
    h.reserve(merged.size());
    double q = merged[0];
    for (size_t k = 1; k < merged.size(); ++k) {
        double sum, part;
        ExactTwoSum(q, merged[k], sum, part);
        if (part != 0.0)
            h.push_back(part);
        q = sum;
    }
    if (q != 0.0 || h.empty())
        h.push_back(q);
    return h;
}

Expansion ExactNegate(Expansion e)
{
    for (double& v : e)
        v = -v;
    return e;
}

// An expansion times one double.
Expansion ExactScale(const Expansion& e, double b)
{
    Expansion h;
    if (e.empty())
        return h;
    h.reserve(2 * e.size());
    double q, part;
    ExactTwoProduct(e[0], b, q, part);
    if (part != 0.0)
        h.push_back(part);
    for (size_t i = 1; i < e.size(); ++i) {
        double product, productPart, sum;
        ExactTwoProduct(e[i], b, product, productPart);
        ExactTwoSum(q, productPart, sum, part);
        if (part != 0.0)
            h.push_back(part);
        ExactTwoSum(product, sum, q, part);
        if (part != 0.0)
            h.push_back(part);
    }
    if (q != 0.0 || h.empty())
        h.push_back(q);
    return h;
}

Expansion ExactProduct(const Expansion& e, const Expansion& f)
{
    Expansion sum;
    for (const double v : f)
        sum = ExactSum(sum, ExactScale(e, v));
    return sum;
}

// a - b as an expansion of at most two parts.
Expansion ExactDifference(double a, double b)
{
    double x, y;
    ExactTwoSum(a, -b, x, y);
    Expansion e;
    if (y != 0.0)
        e.push_back(y);
    e.push_back(x);
    return e;
}

int ExactSign(const Expansion& e)
{
    for (size_t i = e.size(); i-- > 0;)
        if (e[i] != 0.0)
            return e[i] > 0.0 ? 1 : -1;
    return 0;
}

} // namespace

int geOrientExact(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double left = (ax - cx) * (by - cy);
    const double right = (ay - cy) * (bx - cx);
    const double det = left - right;
    const double bound = kOrientBound * (std::fabs(left) + std::fabs(right));
    if (det > bound)
        return 1;
    if (-det > bound)
        return -1;
    if (left == 0.0 && right == 0.0)
        return 0;
    const Expansion acx = ExactDifference(ax, cx), bcy = ExactDifference(by, cy);
    const Expansion acy = ExactDifference(ay, cy), bcx = ExactDifference(bx, cx);
    return ExactSign(ExactSum(ExactProduct(acx, bcy), ExactNegate(ExactProduct(acy, bcx))));
}

int geInCircleExact(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    const double adx = ax - dx, ady = ay - dy;
    const double bdx = bx - dx, bdy = by - dy;
    const double cdx = cx - dx, cdy = cy - dy;
    const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    const double cdxady = cdx * ady, adxcdy = adx * cdy;
    const double adxbdy = adx * bdy, bdxady = bdx * ady;
    const double alift = adx * adx + ady * ady;
    const double blift = bdx * bdx + bdy * bdy;
    const double clift = cdx * cdx + cdy * cdy;
    const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
    const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                             (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                             (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
    const double bound = kInCircleBound * permanent;
    if (det > bound)
        return 1;
    if (-det > bound)
        return -1;
    const Expansion eax = ExactDifference(ax, dx), eay = ExactDifference(ay, dy);
    const Expansion ebx = ExactDifference(bx, dx), eby = ExactDifference(by, dy);
    const Expansion ecx = ExactDifference(cx, dx), ecy = ExactDifference(cy, dy);
    const auto cross = [](const Expansion& px, const Expansion& py, const Expansion& qx, const Expansion& qy) {
        return ExactSum(ExactProduct(px, qy), ExactNegate(ExactProduct(py, qx)));
    };
    const auto lift = [](const Expansion& px, const Expansion& py) {
        return ExactSum(ExactProduct(px, px), ExactProduct(py, py));
    };
    const Expansion total = ExactSum(ExactSum(ExactProduct(lift(eax, eay), cross(ebx, eby, ecx, ecy)),
                                              ExactProduct(lift(ebx, eby), cross(ecx, ecy, eax, eay))),
                                     ExactProduct(lift(ecx, ecy), cross(eax, eay, ebx, eby)));
    return ExactSign(total);
}
