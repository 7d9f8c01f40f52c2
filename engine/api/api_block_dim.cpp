// Adding dimensions to a block through the interface: the dimension is made by the factory, then
// the export's angle (rotated kind) and a non-empty override are applied and it is updated; it is
// reported once, whole.
#include "engine/api/api_block.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/annotations/ann_dimlin.h"
#include "engine/annotations/ann_dimrad.h"
#include "engine/annotations/ann_dimang.h"
#include "engine/annotations/ann_leader.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_tolerances.h"

#include <cmath>
#include <utility>

namespace {

// Each export here turns flat coordinates into points and hands them to one of three helpers.
// Inside apiGuard, apiAddTo receives the block handle with the export's doubles and passes the
// resolved block to a lambda, which calls AddLin, AddAli or Finished. These end in apiAddEntity,
// which takes one callable that makes the dimension and one that completes it. The shorter
// variants first work out a text or curve point the host did not give. The leader calls
// apiAddEntity directly, because its text goes straight to the factory.
ZvDbDimLin* AddLin(ZvDbBlock& block, const CGePoint& p1, const CGePoint& p2, const CGePoint& text, double angle,
                   const ZVCHAR* szText)
{
    return apiAddEntity<ZvDbDimLin>(
        block, [&] { return annAddDimLin(block, p1, p2, text, 0.0); },
        [&](ZvDbDimLin& dim) {
            // The export's angle reaches the dimension only here, since the factory call above is
            // not given it.
            dim.SetAngle(angle);
            // Empty text skips SetText, so the dimension keeps the text state the factory left it
            // with.
            if (!apiText(szText).empty())
                dim.SetText(apiText(szText));
        },
        true);
}

// A dimension the factory made, with a non-empty override applied, updated and reported once.
template <class T, class Make>
T* Finished(ZvDbBlock& block, Make&& make, const ZVCHAR* szText)
{
    // T has to be named by the caller because it appears only in the result, while Make is
    // deduced. The callables hold references to the export's arguments, so they must not be kept
    // beyond this call.
    return apiAddEntity<T>(
        block, std::forward<Make>(make),
        [&](T& dim) {
            if (!apiText(szText).empty())
                dim.SetText(apiText(szText));
        },
        true);
}

// Shared by both aligned exports, which differ only in how they get the text point.
ZvDbDimAli* AddAli(ZvDbBlock& block, const CGePoint& p1, const CGePoint& p2, const CGePoint& text,
                   const ZVCHAR* szText)
{
    return Finished<ZvDbDimAli>(block, [&] { return annAddDimAli(block, p1, p2, text); }, szText);
}

// The angle is in radians, counter-clockwise from the X axis. A negative distance lands on the
// opposite side of the start point, and 0 returns the start point. From (10, 5) with kGeHalfPi and
// distance 3 the result is (10, 8), up to rounding.
CGePoint Polar(const CGePoint& from, double angle, double distance)
{
    return {from.x + distance * std::cos(angle), from.y + distance * std::sin(angle)};
}

} // namespace

// Angle goes on to SetAngle unconverted, so it is in radians like the kGeHalfPi that
// zvBlockAddDimVer passes.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddDimLin(ZVHANDLE hBlock, double X0, double Y0, double X1, double Y1,
                                                  double Xt, double Yt, double Angle, const ZVCHAR* szText)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X0, Y0, X1, Y1, Xt, Yt, Angle}, [&](ZvDbBlock& block) {
            return AddLin(block, {X0, Y0}, {X1, Y1}, {Xt, Yt}, Angle, szText);
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddDimHor(ZVHANDLE hBlock, double X0, double Y0, double X1, double Y1,
                                                  double Yt, const ZVCHAR* szText)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X0, Y0, X1, Y1, Yt}, [&](ZvDbBlock& block) {
            // The host gives only the height of the text, and its X is the middle of the two
            // points: X0 = 2 and X1 = 10 put it at 6. Angle 0 makes the measurement horizontal.
            return AddLin(block, {X0, Y0}, {X1, Y1}, {(X0 + X1) / 2.0, Yt}, 0.0, szText);
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddDimVer(ZVHANDLE hBlock, double X0, double Y0, double X1, double Y1,
                                                  double Xt, const ZVCHAR* szText)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X0, Y0, X1, Y1, Xt}, [&](ZvDbBlock& block) {
            // The counterpart of the horizontal form: Xt is given and Y is the middle, so Y0 = 1
            // and Y1 = 5 give 3. The quarter turn makes the dimension measure along Y.
            return AddLin(block, {X0, Y0}, {X1, Y1}, {Xt, (Y0 + Y1) / 2.0}, kGeHalfPi, szText);
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddDimAli(ZVHANDLE hBlock, double X0, double Y0, double X1, double Y1,
                                                  double Xt, double Yt, const ZVCHAR* szText)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X0, Y0, X1, Y1, Xt, Yt}, [&](ZvDbBlock& block) {
            return AddAli(block, {X0, Y0}, {X1, Y1}, {Xt, Yt}, szText);
        });
    });
}

// Dt is a signed distance from the middle of the measured line. Positive values lie to the left
// when going from the first point to the second, so swapping the points moves the text to the
// other side.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddDimAli2(ZVHANDLE hBlock, double X0, double Y0, double X1, double Y1,
                                                   double Dt, const ZVCHAR* szText)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X0, Y0, X1, Y1, Dt}, [&](ZvDbBlock& block) {
            // For (0, 0) to (10, 0) the line's angle is 0 and across is a quarter turn. Dt = 2
            // then puts the text at (5, 2), and Dt = -2 at (5, -2).
            const double across = geAngle({X0, Y0}, {X1, Y1}) + kGeHalfPi;
            const CGePoint text{(X0 + X1) / 2.0 + Dt * std::cos(across), (Y0 + Y1) / 2.0 + Dt * std::sin(across)};
            return AddAli(block, {X0, Y0}, {X1, Y1}, text, szText);
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddDimOrd(ZVHANDLE hBlock, double Xd, double Yd, double Xt, double Yt,
                                                  int32_t bX, const ZVCHAR* szText)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {Xd, Yd, Xt, Yt}, [&](ZvDbBlock& block) {
            // Any non-zero bX counts as true, not just 1.
            return Finished<ZvDbDimOrd>(block, [&] { return annAddDimOrd(block, {Xd, Yd}, {Xt, Yt}, bX != 0); },
                                        szText);
        });
    });
}

// The second point belongs on the measured curve: zvBlockAddDimRad2 fills the same place with a
// point at distance R from the center.
extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddDimRad(ZVHANDLE hBlock, double Xc, double Yc, double Xr, double Yr,
                                                  double Xt, double Yt, const ZVCHAR* szText)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {Xc, Yc, Xr, Yr, Xt, Yt}, [&](ZvDbBlock& block) {
            return Finished<ZvDbDimRad>(block, [&] { return annAddDimRad(block, {Xc, Yc}, {Xr, Yr}, {Xt, Yt}); },
                                        szText);
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddDimRad2(ZVHANDLE hBlock, double Xc, double Yc, double R, double Angle,
                                                   double TextOff, const ZVCHAR* szText)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {Xc, Yc, R, Angle, TextOff}, [&](ZvDbBlock& block) {
            const CGePoint c{Xc, Yc};
            // Curve point and text share one ray from the center. The absolute value keeps the
            // text on the curve point's side: with center (0, 0), R = 5, Angle = 0 and TextOff =
            // -8 the points are (5, 0) and (8, 0).
            return Finished<ZvDbDimRad>(
                block,
                [&] { return annAddDimRad(block, c, Polar(c, Angle, R), Polar(c, Angle, std::fabs(TextOff))); },
                szText);
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddDimDia(ZVHANDLE hBlock, double Xc, double Yc, double Xr, double Yr,
                                                  double Xt, double Yt, const ZVCHAR* szText)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {Xc, Yc, Xr, Yr, Xt, Yt}, [&](ZvDbBlock& block) {
            return Finished<ZvDbDimDia>(block, [&] { return annAddDimDia(block, {Xc, Yc}, {Xr, Yr}, {Xt, Yt}); },
                                        szText);
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddDimDia2(ZVHANDLE hBlock, double Xc, double Yc, double R, double Angle,
                                                   double TextOff, const ZVCHAR* szText)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {Xc, Yc, R, Angle, TextOff}, [&](ZvDbBlock& block) {
            const CGePoint c{Xc, Yc};
            // TextOff keeps its sign here, unlike in the radius form, so a negative value puts the
            // text across the center. With center (0, 0), R = 5, Angle = 0 and TextOff = -8 the
            // text point is (-8, 0).
            return Finished<ZvDbDimDia>(
                block, [&] { return annAddDimDia(block, c, Polar(c, Angle, R), Polar(c, Angle, TextOff)); }, szText);
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddDimAng(ZVHANDLE hBlock, double Xc, double Yc, double X1, double Y1,
                                                  double X2, double Y2, double Xa, double Ya, double TextPos,
                                                  const ZVCHAR* szText)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {Xc, Yc, X1, Y1, X2, Y2, Xa, Ya, TextPos}, [&](ZvDbBlock& block) {
            // TextPos is a single number handed on as it is, not a coordinate of a text point as
            // in the exports above.
            return Finished<ZvDbDimAng>(
                block, [&] { return annAddDimAng(block, {Xc, Yc}, {X1, Y1}, {X2, Y2}, {Xa, Ya}, TextPos); }, szText);
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddDimAng2(ZVHANDLE hBlock, double X1, double Y1, double X2, double Y2,
                                                   double X3, double Y3, double X4, double Y4, double Xa, double Ya,
                                                   double TextPos, const ZVCHAR* szText)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {X1, Y1, X2, Y2, X3, Y3, X4, Y4, Xa, Ya, TextPos}, [&](ZvDbBlock& block) {
            // The factory takes the second pair of points last, after the position and TextPos, so
            // its order differs from the export's. All the points have the same type, and the
            // compiler would not notice a swap.
            return Finished<ZvDbDimAng>(
                block,
                [&] { return annAddDimAng2(block, {X1, Y1}, {X2, Y2}, {Xa, Ya}, TextPos, {X3, Y3}, {X4, Y4}); },
                szText);
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddLeader(ZVHANDLE hBlock, const ZVCHAR* szText, double Xt, double Yt,
                                                  double LandDist, double Xa, double Ya, int32_t Attach, int32_t Align)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, {Xt, Yt, LandDist, Xa, Ya}, [&](ZvDbBlock& block) {
            // The factory takes (Xa, Ya) before (Xt, Yt), the reverse of the export's order. Empty
            // text is passed on too, so there is no override step and Finished does not fit.
            return apiAddEntity<ZvDbLeader>(
                block, [&] { return annAddLeader(block, {Xa, Ya}, {Xt, Yt}, apiText(szText), LandDist); },
                [&](ZvDbLeader& leader) {
                    // Align and Attach are not arguments of the factory, so they are set on the
                    // finished leader. Both go through without a range check here.
                    leader.SetAlign(Align);
                    leader.SetOptionFlags(Attach);
                },
                true);
        });
    });
}
