// The rotated and aligned dimensions' part of the entity factory: their class records (a new
// dimension takes the drawing's dimension style), New and Add.
#include "engine/annotations/ann_dimlin.h"

#include "engine/database/db_block.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"

#include <memory>

namespace {

std::unique_ptr<ZvDbEntity> MakeDimLin(ZvDbBlock& block)
{
    return ZvDbDimLin::Create(&block);
}

std::unique_ptr<ZvDbEntity> MakeDimAli(ZvDbBlock& block)
{
    return ZvDbDimAli::Create(&block);
}

// Undo puts a dimension's own properties back through its table; the common ones go the common way.
constexpr DbEntityClass DimClass(DbEntityMaker make)
{
    return {.make = make, .init = annGiveDimStyle, .initMute = DbNewMute::EventsAndUndo,
            .caps = kDbClassNoElevationRow};
}

} // namespace

ZvDbDimLin* annNewDimLin(ZvDbBlock& block)
{
    return dbFactoryAdd<ZvDbDimLin>(block, kEntTypeDimLin, [](ZvDbDimLin&) {}, {.report = DbAddReport::Later});
}

ZvDbDimLin* annAddDimLin(ZvDbBlock& block, const CGePoint& p1, const CGePoint& p2, const CGePoint& text, double angle)
{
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

ZvDbDimAli* annAddDimAli(ZvDbBlock& block, const CGePoint& p1, const CGePoint& p2, const CGePoint& text)
{
    const auto place = [&](ZvDbDimAli& dim) {
        dim.SetDefPoint1(p1);
        dim.SetDefPoint2(p2);
        dim.SetTextPos(text, kDimTextPosClick, kDimTextPosStyleTolerance);
    };
    return dbFactoryAdd<ZvDbDimAli>(block, kEntTypeDimAli, place, {.update = true});
}

void annRegisterDimLin()
{
    dbSetEntityClass(kEntTypeDimLin, DimClass(MakeDimLin));
}

void annRegisterDimAli()
{
    dbSetEntityClass(kEntTypeDimAli, DimClass(MakeDimAli));
}
