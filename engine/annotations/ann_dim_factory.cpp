// The dimensions' part of the entity factory: their class records (a new dimension takes the
// drawing's dimension style), New and Add of each kind.
#include "engine/annotations/ann_dimlin.h"
#include "engine/annotations/ann_dimrad.h"
#include "engine/annotations/ann_dimang.h"
#include "engine/annotations/ann_leader.h"

#include "engine/database/db_block.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"

#include <memory>

namespace {

// The Make functions only give each kind's Create the signature the class record wants. They set
// no style; that is left to annGiveDimStyle, the init step in DimClass.
std::unique_ptr<ZvDbEntity> MakeDimLin(ZvDbBlock& block)
{
    return ZvDbDimLin::Create(&block);
}

std::unique_ptr<ZvDbEntity> MakeDimAli(ZvDbBlock& block)
{
    return ZvDbDimAli::Create(&block);
}

std::unique_ptr<ZvDbEntity> MakeDimOrd(ZvDbBlock& block)
{
    return ZvDbDimOrd::Create(&block);
}

std::unique_ptr<ZvDbEntity> MakeDimRad(ZvDbBlock& block)
{
    return ZvDbDimRad::Create(&block);
}

std::unique_ptr<ZvDbEntity> MakeDimDia(ZvDbBlock& block)
{
    return ZvDbDimDia::Create(&block);
}

std::unique_ptr<ZvDbEntity> MakeDimAng(ZvDbBlock& block)
{
    return ZvDbDimAng::Create(&block);
}

std::unique_ptr<ZvDbEntity> MakeLeader(ZvDbBlock& block)
{
    return ZvDbLeader::Create(&block);
}

// Undo puts a dimension's own properties back through its table; the common ones go the common way.
constexpr DbEntityClass DimClass(DbEntityMaker make, DbSampleMaker sample)
{
    // All seven kinds share these settings and differ only in maker and sample. The init step
    // stores the style while events and undo are muted, so giving a new dimension its style is not
    // a change of its own.
    return {.make = make, .init = annGiveDimStyle, .initMute = DbNewMute::EventsAndUndo,
            .caps = kDbClassNoElevationRow, .makeSample = sample};
}

} // namespace

// The placing step is empty and no update is requested, so the caller gets a dimension whose
// points are still to be set. The report is put off for the same reason. The other annNew
// functions work alike.
ZvDbDimLin* annNewDimLin(ZvDbBlock& block)
{
    return dbFactoryAdd<ZvDbDimLin>(block, kEntTypeDimLin, [](ZvDbDimLin&) {}, {.report = DbAddReport::Later});
}

// Places the dimension inside the factory call and requests one update for the finished geometry,
// in place of one after each setter. The other annAdd functions follow the same pattern.
ZvDbDimLin* annAddDimLin(ZvDbBlock& block, const CGePoint& p1, const CGePoint& p2, const CGePoint& text, double angle)
{
    // Captures the arguments by reference, so it may only run before this function returns; the
    // factory must not keep it.
    const auto place = [&](ZvDbDimLin& dim) {
        dim.SetDefPoint1(p1);
        dim.SetDefPoint2(p2);
        dim.SetTextPos(text, kDimTextPosClick, kDimTextPosStyleTolerance);
        dim.SetAngle(angle);
    };
    return dbFactoryAdd<ZvDbDimLin>(block, kEntTypeDimLin, place, {.update = true});
}

ZvDbDimAli* annNewDimAli(ZvDbBlock& block)
{
    return dbFactoryAdd<ZvDbDimAli>(block, kEntTypeDimAli, [](ZvDbDimAli&) {}, {.report = DbAddReport::Later});
}

// Takes no angle, unlike the linear kind; only the two definition points and the text position are
// set.
ZvDbDimAli* annAddDimAli(ZvDbBlock& block, const CGePoint& p1, const CGePoint& p2, const CGePoint& text)
{
    const auto place = [&](ZvDbDimAli& dim) {
        dim.SetDefPoint1(p1);
        dim.SetDefPoint2(p2);
        dim.SetTextPos(text, kDimTextPosClick, kDimTextPosStyleTolerance);
    };
    return dbFactoryAdd<ZvDbDimAli>(block, kEntTypeDimAli, place, {.update = true});
}

ZvDbDimOrd* annNewDimOrd(ZvDbBlock& block)
{
    return dbFactoryAdd<ZvDbDimOrd>(block, kEntTypeDimOrd, [](ZvDbDimOrd&) {}, {.report = DbAddReport::Later});
}

ZvDbDimOrd* annAddDimOrd(ZvDbBlock& block, const CGePoint& def, const CGePoint& text, bool xOrdinate)
{
    const auto place = [&](ZvDbDimOrd& dim) {
        // The choice of ordinate is made before either point is set.
        dim.SetXOrdinate(xOrdinate);
        dim.SetDefPoint(def);
        // The arguments stand the other way round from the linear and aligned kinds: here the
        // tolerance comes first and the point second.
        dim.SetTextPos(kDimTextPosStyleTolerance, text);
    };
    return dbFactoryAdd<ZvDbDimOrd>(block, kEntTypeDimOrd, place, {.update = true});
}

ZvDbDimRad* annNewDimRad(ZvDbBlock& block)
{
    return dbFactoryAdd<ZvDbDimRad>(block, kEntTypeDimRad, [](ZvDbDimRad&) {}, {.report = DbAddReport::Later});
}

ZvDbDimRad* annAddDimRad(ZvDbBlock& block, const CGePoint& centre, const CGePoint& radius, const CGePoint& text)
{
    const auto place = [&](ZvDbDimRad& dim) {
        dim.SetCenter(centre);
        dim.SetRadiusPoint(radius);
        // This overload takes a point and a number, with no click mode or style tolerance as in
        // the linear kind.
        dim.SetTextPos(text, 0.0);
    };
    return dbFactoryAdd<ZvDbDimRad>(block, kEntTypeDimRad, place, {.update = true});
}

ZvDbDimDia* annNewDimDia(ZvDbBlock& block)
{
    return dbFactoryAdd<ZvDbDimDia>(block, kEntTypeDimDia, [](ZvDbDimDia&) {}, {.report = DbAddReport::Later});
}

// Takes the same arguments as the radius kind: the centre and a radius point, not the two ends of
// a diameter.
ZvDbDimDia* annAddDimDia(ZvDbBlock& block, const CGePoint& centre, const CGePoint& radius, const CGePoint& text)
{
    const auto place = [&](ZvDbDimDia& dim) {
        dim.SetCenter(centre);
        dim.SetRadiusPoint(radius);
        dim.SetTextPos(text, 0.0);
    };
    return dbFactoryAdd<ZvDbDimDia>(block, kEntTypeDimDia, place, {.update = true});
}

ZvDbDimAng* annNewDimAng(ZvDbBlock& block)
{
    return dbFactoryAdd<ZvDbDimAng>(block, kEntTypeDimAng, [](ZvDbDimAng&) {}, {.report = DbAddReport::Later});
}

ZvDbDimAng* annAddDimAng(ZvDbBlock& block, const CGePoint& centre, const CGePoint& dp1, const CGePoint& dp2,
                         const CGePoint& arcPoint, double textPos)
{
    const auto place = [&](ZvDbDimAng& dim) {
        // States the form explicitly: this one is defined by a centre and the points in slots 1
        // and 2, while annAddDimAng2 uses four points and sets no centre.
        dim.SetTwoLines(false);
        dim.SetCenter(centre);
        dim.SetDefPoint(1, dp1);
        dim.SetDefPoint(2, dp2);
        dim.SetArcPoint(arcPoint);
        dim.SetTextPos(textPos);
    };
    return dbFactoryAdd<ZvDbDimAng>(block, kEntTypeDimAng, place, {.update = true});
}

// The arc point and the text position stand between the two pairs of points. As all the points
// have one type, the compiler will not notice a swapped pair.
ZvDbDimAng* annAddDimAng2(ZvDbBlock& block, const CGePoint& p1, const CGePoint& p2, const CGePoint& arcPoint,
                          double textPos, const CGePoint& p3, const CGePoint& p4)
{
    const auto place = [&](ZvDbDimAng& dim) {
        dim.SetTwoLines(true);
        // The argument numbers are not the slot numbers. The first pair, p1 and p2, goes to slots
        // 3 and 1, the second pair, p3 and p4, to slots 4 and 2. Slots 1 and 2 thus take the
        // second point of each pair, and changing one line alone would mix the pairs.
        dim.SetDefPoint(3, p1);
        dim.SetDefPoint(1, p2);
        dim.SetDefPoint(4, p3);
        dim.SetDefPoint(2, p4);
        dim.SetArcPoint(arcPoint);
        dim.SetTextPos(textPos);
    };
    return dbFactoryAdd<ZvDbDimAng>(block, kEntTypeDimAng, place, {.update = true});
}

ZvDbLeader* annNewLeader(ZvDbBlock& block)
{
    return dbFactoryAdd<ZvDbLeader>(block, kEntTypeLeader, [](ZvDbLeader&) {}, {.report = DbAddReport::Later});
}

ZvDbLeader* annAddLeader(ZvDbBlock& block, const CGePoint& arrow, const CGePoint& text, std::u16string_view content,
                         double landing)
{
    // The setters do not follow the argument order: the landing distance is the last argument but
    // is set before the text point.
    const auto place = [&](ZvDbLeader& leader) {
        leader.SetArrowPoint(arrow);
        leader.SetLandingDistance(landing);
        leader.SetTextPoint(text);
        leader.SetText(content);
    };
    return dbFactoryAdd<ZvDbLeader>(block, kEntTypeLeader, place, {.update = true});
}

namespace {

// The samples go through the annAdd functions, so they are placed and updated like any other
// dimension; the text argument is ignored. Here the points lie 10 apart on the x axis, with the
// text 3 above their middle.
ZvDbEntity* DimLinSample(ZvDbBlock& block, std::u16string_view)
{
    return annAddDimLin(block, {0, 0}, {10, 0}, {5, 3}, 0.0);
}

ZvDbEntity* DimAliSample(ZvDbBlock& block, std::u16string_view)
{
    // The points are slanted, so their distance, the root of 125 or about 11.18, differs from both
    // the 10 across and the 5 up.
    return annAddDimAli(block, {0, 0}, {10, 5}, {4, 6});
}

ZvDbEntity* DimOrdSample(ZvDbBlock& block, std::u16string_view)
{
    return annAddDimOrd(block, {3, 4}, {8, 9}, true);
}

ZvDbEntity* DimRadSample(ZvDbBlock& block, std::u16string_view)
{
    // The radius point is 5 from the centre and the text, at about 8.06, lies outside that circle.
    return annAddDimRad(block, {0, 0}, {5, 0}, {8, 1});
}

ZvDbEntity* DimDiaSample(ZvDbBlock& block, std::u16string_view)
{
    return annAddDimDia(block, {0, 0}, {5, 0}, {8, 1});
}

ZvDbEntity* DimAngSample(ZvDbBlock& block, std::u16string_view)
{
    // The two points give a right angle at the origin, and the arc point (5, 5) lies on its
    // bisector, about 7.07 out.
    return annAddDimAng(block, {0, 0}, {10, 0}, {0, 10}, {5, 5}, 0.5);
}

ZvDbEntity* LeaderSample(ZvDbBlock& block, std::u16string_view)
{
    // The content is fixed; the text passed to the sample function is not used.
    return annAddLeader(block, {0, 0}, {5, 3}, u"Note", 2.0);
}

} // namespace

// The type code, the maker and the class named in the dbFactoryAdd calls must all mean the same
// kind. A new kind needs all three, and a sample, kept in step.
void annRegisterDimLin()
{
    dbSetEntityClass(kEntTypeDimLin, DimClass(MakeDimLin, DimLinSample));
}

void annRegisterDimAli()
{
    dbSetEntityClass(kEntTypeDimAli, DimClass(MakeDimAli, DimAliSample));
}

void annRegisterDimOrd()
{
    dbSetEntityClass(kEntTypeDimOrd, DimClass(MakeDimOrd, DimOrdSample));
}

void annRegisterDimRad()
{
    dbSetEntityClass(kEntTypeDimRad, DimClass(MakeDimRad, DimRadSample));
}

void annRegisterDimDia()
{
    dbSetEntityClass(kEntTypeDimDia, DimClass(MakeDimDia, DimDiaSample));
}

void annRegisterDimAng()
{
    dbSetEntityClass(kEntTypeDimAng, DimClass(MakeDimAng, DimAngSample));
}

// The leader uses the same class record as the dimensions, so it too gets the drawing's dimension
// style when made.
void annRegisterLeader()
{
    dbSetEntityClass(kEntTypeLeader, DimClass(MakeLeader, LeaderSample));
}
