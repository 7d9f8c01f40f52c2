// The point's part of the entity factory: its class entry (a new point may take the current
// point style), entNewPoint, entAddPoint and entAddPoint2, and its property table's undo
// restorer.
#include "engine/entities/ent_point.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_pntstyle.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_register.h"

#include <vector>

namespace {

std::unique_ptr<ZvDbEntity> MakePoint(ZvDbBlock& block)
{
    return ZvDbPoint::Create(&block);
}

void InitPoint(ZvDbEntity& entity, bool applyStyle)
{
    auto* point = dynamic_cast<ZvDbPoint*>(&entity);
    ZvDbDrawing* drw = entity.GetDrawing();
    if (!point || !drw || !applyStyle)
        return;
    if (auto* current = static_cast<ZvDbPntStyle*>(drw->PntStyles().CurrentRecord()))
        point->SetStyle(current);
}

} // namespace

ZvDbPoint* entNewPoint(ZvDbBlock& block, bool applyStyle)
{
    return dbFactoryAdd<ZvDbPoint>(block, kEntTypePoint, [](ZvDbPoint&) {},
                                   {.applyStyle = applyStyle, .report = DbAddReport::Later});
}

ZvDbPoint* entAddPoint(ZvDbBlock& block, const CGePoint& position)
{
    const auto place = [&](ZvDbPoint& point) { point.SetPos(position); };
    return dbFactoryAdd<ZvDbPoint>(block, kEntTypePoint, place, {.update = true, .report = DbAddReport::Now});
}

ZvDbPoint* entAddPoint2(ZvDbBlock& block, const CGePoint& position, int32_t pointMode, double pointSize)
{
    const auto place = [&](ZvDbPoint& point) {
        point.SetPos(position);
        point.StoreMode(pointMode);
        point.StoreSize(pointSize);
    };
    return dbFactoryAdd<ZvDbPoint>(block, kEntTypePoint, place,
                                   {.applyStyle = false, .update = true, .report = DbAddReport::Now});
}

namespace {

// A point with its label, whose outline gives the extent: a style of its own labels in the
// drawing's current text style (whose font is the outside data a label reads).
ZvDbEntity* PointSample(ZvDbBlock& block, std::u16string_view)
{
    ZvDbDrawing& drawing = block.Drawing();
    auto* labels = static_cast<ZvDbTextStyle*>(drawing.TextStyles().CurrentRecord());
    auto* style = static_cast<ZvDbPntStyle*>(drawing.PntStyles().FindByName(u"Sample"));
    if (!style)
        style = drawing.PntStyles().AddPntStyle(u"Sample", nullptr, labels);
    return dbFactoryAdd<ZvDbPoint>(
        block, kEntTypePoint,
        [&](ZvDbPoint& point) {
            point.SetStyle(style);
            point.SetPos({3, 4});
            point.SetText(u"P1");
            point.SetTextOffset(0.5, 0.5);
        },
        {.update = true});
}

} // namespace

void entRegisterPoint()
{
    dbSetEntityClass(kEntTypePoint, {.make = MakePoint,
                                     .init = InitPoint,
                                     .initMute = DbNewMute::Undo,
                                     .caps = kDbClassNoElevationRow | kDbClassFilledMark,
                                     .makeSample = PointSample});
}
