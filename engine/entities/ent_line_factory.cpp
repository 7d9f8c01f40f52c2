// The line's part of the entity factory: its class entry, entNewLine and entAddLine, and
// the line piece of an explode.
#include "engine/entities/ent_line.h"

#include "engine/database/db_block.h"
#include "engine/database/db_dimstyle.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/entities/ent_register.h"

#include <memory>
#include <vector>

namespace {

// Ties lines into the entity factory. entRegisterLine stores the class entry under kEntTypeLine,
// and its callbacks lead back to the functions here. LinePiece and LineSample go through
// entAddLine, which sets both ends and asks for an update, while entNewLine adds a line with its
// ends as constructed and asks for none.
std::unique_ptr<ZvDbEntity> MakeLine(ZvDbBlock& block)
{
    return ZvDbLine::Create(&block);
}

ZvDbEntity* LinePiece(ZvDbBlock& block, const CGePoint& start, const CGePoint& end)
{
    return entAddLine(block, start, end);
}

void TransformLine(ZvDbEntity& member, const CYqList& transforms)
{
    // The cast is unchecked; it relies on this function being reached through the class entry of
    // kEntTypeLine.
    static_cast<ZvDbLine&>(member).TransformPoints(transforms);
}

} // namespace

ZvDbLine* entNewLine(ZvDbBlock& block)
{
    return dbFactoryAdd<ZvDbLine>(block, kEntTypeLine, [](ZvDbLine&) {}, {.report = DbAddReport::Later});
}

ZvDbLine* entAddLine(ZvDbBlock& block, const CGePoint& start, const CGePoint& end)
{
    // Both ends are written straight into the fields, so no property setter runs for them.
    const auto place = [&](ZvDbLine& line) {
        line.start = start;
        line.end = end;
    };
    return dbFactoryAdd<ZvDbLine>(block, kEntTypeLine, place, {.update = true, .report = DbAddReport::Later});
}

namespace {

ZvDbEntity* LineSample(ZvDbBlock& block, std::u16string_view)
{
    // The text argument is ignored; the sample slopes, 10 across and 5 up.
    return entAddLine(block, {0, 0}, {10, 5});
}

} // namespace

void entRegisterLine()
{
    dbSetEntityClass(kEntTypeLine, {.make = MakeLine,
                                    .caps = kDbClassNeedleData | kDbClassPlainDefaults | kDbClassOwnUpdate |
                                            kDbClassReadUpdates,
                                    .interShape = dbInterShapeOf<ZvDbLine>,
                                    .shapeTransform = TransformLine,
                                    .pieces = {.line = LinePiece},
                                    .makeSample = LineSample});
}
