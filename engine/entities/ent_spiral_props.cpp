// ZvDbSpiral's property table (the rows of the property grid, the typed get and put, the texts
// and the undo restorer, one descriptor per property) and the spiral's part of the entity factory.
#include "engine/entities/ent_spiral.h"

#include "engine/database/db_block.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_prop_table.h"
#include "engine/entities/ent_register.h"
#include "engine/entities/ent_shared.h"

#include <array>

namespace {

using Spi = ZvDbSpiral;

// Each put goes through a reporting setter, so the grid is held to the same limits as other
// callers and gets false for a refused value. The second radius is derived: putting 4 on a spiral
// of radius 10 changes the ratio to 0.4 and leaves the radius alone. The array size is explicit
// and must grow with each added row.
constexpr std::array<DbProp<Spi>, 12> kSpiralProps{{
    {.key = u"PROP_SPIRAL", .edit = kPropEditCaption},
    {.id = kSpiralPropX, .key = u"PROP_XCEN", .get = [](const Spi& s) -> DbPropValue { return s.Center().x; },
     .put = [](Spi& s, const DbPropValue& v) { return s.SetCenterX(dbReal(v)); }},
    {.id = kSpiralPropY, .key = u"PROP_YCEN", .get = [](const Spi& s) -> DbPropValue { return s.Center().y; },
     .put = [](Spi& s, const DbPropValue& v) { return s.SetCenterY(dbReal(v)); }},
    {.id = kSpiralPropRadius, .key = u"PROP_RADIUS", .get = [](const Spi& s) -> DbPropValue { return s.Radius(); },
     .put = [](Spi& s, const DbPropValue& v) { return s.SetRadius(dbReal(v)); }},
    {.id = kSpiralPropRatio, .key = u"PROP_SPIR_RATIO", .get = [](const Spi& s) -> DbPropValue { return s.Ratio(); },
     .put = [](Spi& s, const DbPropValue& v) { return s.SetRatio(dbReal(v)); }},
    {.id = kSpiralPropRadius2, .key = u"PROP_SPIR_R2", .get = [](const Spi& s) -> DbPropValue { return s.Radius2(); },
     .put = [](Spi& s, const DbPropValue& v) { return s.SetRadius2(dbReal(v)); }},
    {.id = kSpiralPropAngle, .key = u"PROP_ROTATION", .get = [](const Spi& s) -> DbPropValue { return s.Angle(); },
     .put = [](Spi& s, const DbPropValue& v) { return s.SetAngle(dbReal(v)); }, .form = DbPropForm::Angle},
    {.id = kSpiralPropTurns, .key = u"PROP_SPIR_TURNS", .get = [](const Spi& s) -> DbPropValue { return s.Turns(); },
     .put = [](Spi& s, const DbPropValue& v) { return s.SetTurns(dbReal(v)); }},
    // Text only; without turns there is no distance between windings to show.
    {.id = kSpiralPropStep, .key = u"PROP_SPIR_DSTEP", .flags = kPropFlagReadOnly,
     .text = [](const Spi& s) {
         // The distance from the centre grows by this much in each turn, measured along the start
         // direction, where the ratio has no effect: radius 12 over 3 turns shows 4. The test also
         // keeps the division away from 0.
         return s.Turns() == 0.0 ? std::u16string() : dbPropToText(s, s.Radius() / s.Turns(), DbPropForm::Own);
     }},
    {.id = kSpiralPropClockwise, .key = u"PROP_CLOCKWISE", .edit = kPropEditChoice,
     .get = [](const Spi& s) -> DbPropValue { return s.IsClockwise(); },
     .put = [](Spi& s, const DbPropValue& v) { return s.SetClockwise(dbBool(v)); }, .shorts = DbPropShorts::NoYes,
     .kind = DbPropKind::Flag},
    {.id = kSpiralPropClosed, .key = u"PROP_SPIR_CLOSED", .edit = kPropEditChoice,
     .get = [](const Spi& s) -> DbPropValue { return s.IsSpiralClosed(); },
     .put = [](Spi& s, const DbPropValue& v) { return s.SetClosed(dbBool(v)); }, .shorts = DbPropShorts::NoYes,
     .kind = DbPropKind::Flag},
    // The typed get answers the drawing's default for resolution 0; the text shows the 0.
    {.id = kSpiralPropResolution, .key = u"PROP_ENT_RESOL", .edit = kPropEditList,
     .get = [](const Spi& s) -> DbPropValue { return s.CurveResolution() == 0 ? s.DefaultResolution() : s.CurveResolution(); },
     .put = [](Spi& s, const DbPropValue& v) { return s.SetResolution(dbInt(v)); }, .items = kEntCurveResolutionsTo256,
     .text = [](const Spi& s) { return dbPropToText(s, s.CurveResolution(), DbPropForm::Own); }},
}};

// PropClass hands out the address of this table, so it has to live as long as the program; all
// spirals share it.
const DbPropTable kSpiralTable{kSpiralProps};

std::unique_ptr<ZvDbEntity> MakeSpiral(ZvDbBlock& block)
{
    // The spiral starts from its member defaults: radius 1, ratio 1, 3 turns, counterclockwise and
    // closed. InitSpiral then replaces the turns and the winding.
    return ZvDbSpiral::Create(&block);
}

// A new spiral takes the drawing's default turns and winding.
void InitSpiral(ZvDbEntity& entity, bool)
{
    // An entity of another class is left untouched.
    auto* spiral = dynamic_cast<ZvDbSpiral*>(&entity);
    if (!spiral)
        return;
    const ZvDrwSettings& settings = spiral->DrawingSettings();
    // The setter refuses a drawing default outside 0 to 100, and the spiral then keeps the turns
    // it already had. These calls would report changes, which is why the registration below pairs
    // this function with a mute of events and undo.
    spiral->SetTurns(settings.spiralTurns);
    spiral->SetClockwise(settings.spiralClockwise);
}

} // namespace

const DbPropClass* ZvDbSpiral::PropClass() const
{
    return &kSpiralTable;
}

ZvDbSpiral* entNewSpiral(ZvDbBlock& block)
{
    // The placing step is empty because the caller fills in the values afterwards, and the report
    // of the new entity is put off for the same reason.
    return dbFactoryAdd<ZvDbSpiral>(block, kEntTypeSpiral, [](ZvDbSpiral&) {}, {.report = DbAddReport::Later});
}

ZvDbSpiral* entAddSpiral(ZvDbBlock& block, const CGePoint& centre, bool clockwise, double radius, double turns,
                         double angle, double ratio)
{
    // SetParams does not take the ratio, so it is set separately. Unusable arguments do not stop
    // the placing: a radius of -2 leaves the radius as it was, and a ratio of 0 is stored as 1.
    const auto place = [&](ZvDbSpiral& spiral) {
        spiral.SetParams(centre, radius, angle, turns, clockwise);
        spiral.SetRatio(ratio);
    };
    // The values are complete at this point, so the addition is reported at once, unlike in
    // entNewSpiral.
    return dbFactoryAdd<ZvDbSpiral>(block, kEntTypeSpiral, place, {.update = true, .report = DbAddReport::Now});
}

namespace {

ZvDbEntity* SpiralSample(ZvDbBlock& block, std::u16string_view)
{
    // The text argument is ignored. The sample has its centre at (3, 4), radius 5 and 3
    // counterclockwise turns, without stretch or rotation.
    return entAddSpiral(block, {3, 4}, false, 5.0, 3.0, 0.0, 1.0);
}

} // namespace

void entRegisterSpiral()
{
    // The functions named here are local to this source file, so this registration is the way the
    // factory reaches them.
    dbSetEntityClass(kEntTypeSpiral, {.make = MakeSpiral,
                                      .init = InitSpiral,
                                      .initMute = DbNewMute::EventsAndUndo,
                                      .makeSample = SpiralSample});
}
