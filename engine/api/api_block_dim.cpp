// Adding rotated and aligned dimensions to a block through the interface: the dimension is made
// by the factory, then the export's angle and a non-empty override are applied and it is updated;
// it is reported once, whole.
#include "engine/api/api_block.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/annotations/ann_dimlin.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_tolerances.h"

#include <cmath>

namespace {

ZvDbDimLin* AddLin(ZvDbBlock& block, const CGePoint& p1, const CGePoint& p2, const CGePoint& text, double angle,
                   const ZVCHAR* szText)
{
    return apiAddEntity<ZvDbDimLin>(
        block, [&] { return annAddDimLin(block, p1, p2, text, 0.0); },
        [&](ZvDbDimLin& dim) {
            dim.SetAngle(angle);
            if (!apiText(szText).empty())
                dim.SetText(apiText(szText));
        },
        true);
}

ZvDbDimAli* AddAli(ZvDbBlock& block, const CGePoint& p1, const CGePoint& p2, const CGePoint& text,
                   const ZVCHAR* szText)
{
    return apiAddEntity<ZvDbDimAli>(
        block, [&] { return annAddDimAli(block, p1, p2, text); },
        [&](ZvDbDimAli& dim) {
            if (!apiText(szText).empty())
                dim.SetText(apiText(szText));
        },
        true);
}

} // namespace

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddDimLin(ZVHANDLE hBlock, double X0, double Y0, double X1, double Y1,
                                                  double Xt, double Yt, double Angle, const ZVCHAR* szText)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, [&](ZvDbBlock& block) { return AddLin(block, {X0, Y0}, {X1, Y1}, {Xt, Yt}, Angle, szText); });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddDimHor(ZVHANDLE hBlock, double X0, double Y0, double X1, double Y1,
                                                  double Yt, const ZVCHAR* szText)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, [&](ZvDbBlock& block) {
            return AddLin(block, {X0, Y0}, {X1, Y1}, {(X0 + X1) / 2.0, Yt}, 0.0, szText);
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddDimVer(ZVHANDLE hBlock, double X0, double Y0, double X1, double Y1,
                                                  double Xt, const ZVCHAR* szText)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, [&](ZvDbBlock& block) {
            return AddLin(block, {X0, Y0}, {X1, Y1}, {Xt, (Y0 + Y1) / 2.0}, kGeHalfPi, szText);
        });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddDimAli(ZVHANDLE hBlock, double X0, double Y0, double X1, double Y1,
                                                  double Xt, double Yt, const ZVCHAR* szText)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, [&](ZvDbBlock& block) { return AddAli(block, {X0, Y0}, {X1, Y1}, {Xt, Yt}, szText); });
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvBlockAddDimAli2(ZVHANDLE hBlock, double X0, double Y0, double X1, double Y1,
                                                   double Dt, const ZVCHAR* szText)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        return apiAddTo(hBlock, [&](ZvDbBlock& block) {
            const double across = geAngle({X0, Y0}, {X1, Y1}) + kGeHalfPi;
            const CGePoint text{(X0 + X1) / 2.0 + Dt * std::cos(across), (Y0 + Y1) / 2.0 + Dt * std::sin(across)};
            return AddAli(block, {X0, Y0}, {X1, Y1}, text, szText);
        });
    });
}
