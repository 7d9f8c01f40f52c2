// The line's part of the entity factory: its class entry, the block's NewLine and AddLine, and
// the line piece of an explode.
#include "engine/entities/ent_line.h"

#include "engine/database/db_block.h"
#include "engine/database/db_dimstyle.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_prop_table.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_register.h"

#include <memory>
#include <vector>

namespace {

std::unique_ptr<ZvDbEntity> MakeLine(ZvDbBlock& block)
{
    return ZvDbLine::Create(&block);
}

ZvDbEntity* LinePiece(ZvDbBlock& block, const CGePoint& start, const CGePoint& end)
{
    return block.AddLine(start, end);
}

} // namespace

ZvDbLine* ZvDbBlock::NewLine()
{
    return dbFactoryAdd<ZvDbLine>(*this, kEntTypeLine, [](ZvDbLine&) {}, {.report = DbAddReport::Later});
}

ZvDbLine* ZvDbBlock::AddLine(const CGePoint& start, const CGePoint& end)
{
    const auto place = [&](ZvDbLine& line) {
        line.start = start;
        line.end = end;
    };
    return dbFactoryAdd<ZvDbLine>(*this, kEntTypeLine, place, {.update = true, .report = DbAddReport::Later});
}

void entRegisterLine()
{
    dbSetEntityClass(kEntTypeLine, {.make = MakeLine});
    dbState().undoPropAppliers[kEntTypeLine] = dbRestoreTableProp;
    DbExplodePieces pieces = dbState().explodePieces;
    pieces.line = LinePiece;
    dbSetExplodePieces(pieces);
}
