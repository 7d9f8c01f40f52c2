// The exact tests: products split into error-free pairs (Dekker), sums kept as expansions of
// non-overlapping parts whose largest part carries the sign.
//
// What they guarantee: geOrientExact and geInCircleExact (ge_exact.h) give the sign of the
// determinant of the doubles as given, exactly, the same on every call, so that the tests of a
// mesh never contradict each other. The inline filters answer when the plain value lies beyond
// its proven error bound; geOrientSettle and geInCircleSettle settle the rest: where every
// difference of coordinates is exact (nearby points) on fixed arrays (first in plain doubles
// when each product and sum is exact, as on a grid), otherwise on expansions.
//
// Valid input: coordinates within kGeExactCoordMax (1e60) of the origin, so that differences
// (2e60) raised to the fourth power in the in-circle test stay finite; beyond, a product
// overflows and the sign means nothing. Not checked here, where millions of calls are made,
// but once a model by its callers (geExactInRange, through CTinModel::CoordinatesInRange, before
// any boundary or mesh). Error-free products also need their rounding errors to stay normal
// numbers: differences of coordinates of at least about 1e-65 keep them so, and only
// coordinates smaller than about 1e-49 can differ by less; no survey comes near (not guarded).
//
// Storage: the fixed arrays (4 parts a cross or a lift, 32 a term, 96 the sum, 128 merged)
// are on the stack, sized for the largest expansions those steps can make, so the common
// case asks the heap for nothing; only the general case builds expansions in vectors.
#include "engine/geometry/ge_exact.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

constexpr double kExactSplitter = 134217729.0;        // 2^27 + 1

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


// The same sums and products on parts held in fixed arrays, for the common case where every
// difference of coordinates is exact (nearby points, whole coordinates): no heap, few parts.
size_t FixedSum(const double* e, size_t en, const double* f, size_t fn, double* h)
{
    double merged[128];
    size_t m = 0, i = 0, j = 0;
    while (i < en || j < fn) {
        if (j >= fn || (i < en && std::fabs(e[i]) < std::fabs(f[j])))
            merged[m++] = e[i++];
        else
            merged[m++] = f[j++];
    }
    size_t n = 0;
    if (m == 0)
        return 0;
    double q = merged[0];
    for (size_t k = 1; k < m; ++k) {
        double sum, part;
        ExactTwoSum(q, merged[k], sum, part);
        if (part != 0.0)
            h[n++] = part;
        q = sum;
    }
    if (q != 0.0 || n == 0)
        h[n++] = q;
    return n;
}

size_t FixedScale(const double* e, size_t en, double b, double* h)
{
    if (en == 0)
        return 0;
    size_t n = 0;
    double q, part;
    ExactTwoProduct(e[0], b, q, part);
    if (part != 0.0)
        h[n++] = part;
    for (size_t i = 1; i < en; ++i) {
        double product, productPart, sum;
        ExactTwoProduct(e[i], b, product, productPart);
        ExactTwoSum(q, productPart, sum, part);
        if (part != 0.0)
            h[n++] = part;
        ExactTwoSum(product, sum, q, part);
        if (part != 0.0)
            h[n++] = part;
    }
    if (q != 0.0 || n == 0)
        h[n++] = q;
    return n;
}

// p * q - r * s of four exact doubles: at most four parts.
size_t FixedCross(double p, double q, double r, double s, double* h)
{
    double a[2], b[2];
    ExactTwoProduct(p, q, a[1], a[0]);
    ExactTwoProduct(r, s, b[1], b[0]);
    b[0] = -b[0];
    b[1] = -b[1];
    return FixedSum(a, 2, b, 2, h);
}

// p * p + q * q: at most four parts.
size_t FixedLift(double p, double q, double* h)
{
    double a[2], b[2];
    ExactTwoProduct(p, p, a[1], a[0]);
    ExactTwoProduct(q, q, b[1], b[0]);
    return FixedSum(a, 2, b, 2, h);
}

// A lift of four parts times a cross of four parts: at most 32 parts.
size_t FixedTerm(const double* lift, size_t ln, const double* cross, size_t cn, double* h)
{
    size_t n = 0;
    double scaled[8], sum[32];
    for (size_t i = 0; i < cn; ++i) {
        const size_t sn = FixedScale(lift, ln, cross[i], scaled);
        n = FixedSum(h, n, scaled, sn, sum);
        std::copy(sum, sum + n, h);
    }
    return n;
}

// Magnitudes between which products of up to four factors and their rounding errors stay
// normal doubles, so that a zero error of a product means it is exact.
constexpr double kExactPlainLow = 0x1p-200;
constexpr double kExactPlainHigh = 0x1p200;

// The in-circle determinant in plain doubles when each of its products and sums is exact (small
// whole differences, as of points on a grid); false when one is not.
bool PlainInCircle(const double* px, const double* py, double& det)
{
    for (size_t k = 0; k < 3; ++k)
        for (const double v : {std::fabs(px[k]), std::fabs(py[k])})
            if (v != 0.0 && (v < kExactPlainLow || v > kExactPlainHigh))
                return false;
    bool exact = true;
    const auto product = [&](double a, double b) {
        double x, y;
        ExactTwoProduct(a, b, x, y);
        exact = exact && y == 0.0;
        return x;
    };
    const auto sum = [&](double a, double b) {
        double x, y;
        ExactTwoSum(a, b, x, y);
        exact = exact && y == 0.0;
        return x;
    };
    det = 0.0;
    for (size_t k = 0; k < 3; ++k) {
        const size_t j = (k + 1) % 3, l = (k + 2) % 3;
        const double lift = sum(product(px[k], px[k]), product(py[k], py[k]));
        const double cross = sum(product(px[j], py[l]), -product(px[l], py[j]));
        det = sum(det, product(lift, cross));
    }
    return exact;
}

bool ExactDiffers(double a, double b)
{
    double x, y;
    ExactTwoSum(a, -b, x, y);
    return y != 0.0;
}
} // namespace

int geOrientSettle(double ax, double ay, double bx, double by, double cx, double cy)
{
    // The filter (ge_exact.h) left the sign open.
    if ((ax - cx) * (by - cy) == 0.0 && (ay - cy) * (bx - cx) == 0.0)
        return 0;
    if (!ExactDiffers(ax, cx) && !ExactDiffers(by, cy) && !ExactDiffers(ay, cy) && !ExactDiffers(bx, cx)) {
        double cross[4];
        const size_t n = FixedCross(ax - cx, by - cy, ay - cy, bx - cx, cross);
        return cross[n - 1] > 0.0 ? 1 : (cross[n - 1] < 0.0 ? -1 : 0);
    }
    const Expansion acx = ExactDifference(ax, cx), bcy = ExactDifference(by, cy);
    const Expansion acy = ExactDifference(ay, cy), bcx = ExactDifference(bx, cx);
    return ExactSign(ExactSum(ExactProduct(acx, bcy), ExactNegate(ExactProduct(acy, bcx))));
}

int geInCircleSettle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    // The filter (ge_exact.h) left the sign open.
    const double adx0 = ax - dx, ady0 = ay - dy, bdx0 = bx - dx, bdy0 = by - dy, cdx0 = cx - dx, cdy0 = cy - dy;
    if (!ExactDiffers(ax, dx) && !ExactDiffers(ay, dy) && !ExactDiffers(bx, dx) && !ExactDiffers(by, dy) &&
        !ExactDiffers(cx, dx) && !ExactDiffers(cy, dy)) {
        const double px[3] = {adx0, bdx0, cdx0}, py[3] = {ady0, bdy0, cdy0};
        if (double det = 0.0; PlainInCircle(px, py, det))
            return det > 0.0 ? 1 : (det < 0.0 ? -1 : 0);
        double lift[4], cross[4], term[3][32], ab[64], total[96];
        size_t tn[3];
        for (size_t k = 0; k < 3; ++k) {
            const size_t j = (k + 1) % 3, l = (k + 2) % 3;
            const size_t ln = FixedLift(px[k], py[k], lift);
            const size_t cn = FixedCross(px[j], py[l], px[l], py[j], cross);
            tn[k] = FixedTerm(lift, ln, cross, cn, term[k]);
        }
        const size_t abn = FixedSum(term[0], tn[0], term[1], tn[1], ab);
        const size_t n = FixedSum(ab, abn, term[2], tn[2], total);
        return total[n - 1] > 0.0 ? 1 : (total[n - 1] < 0.0 ? -1 : 0);
    }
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
