// The shape's part of the entity factory: its class entry and entNewShape, entAddShape,
// entAddShapeFromSelection and FillFromShape.
#include "engine/entities/ent_shape.h"

#include "engine/database/db_block.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_state.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_undo.h"
#include "engine/entities/ent_register.h"

#include <vector>

namespace {

// The mark AddShape gives the entities it has copied, just before it removes them.
inline constexpr uint64_t kShapeTakenId = 1090274653;

std::unique_ptr<ZvDbEntity> MakeShape(ZvDbBlock& block)
{
    return ZvDbShape::Create(&block);
}

void shapeFinish(ZvDbShape& shape)
{
    shape.Update();
    shape.SetBaseFromExtents();
}

} // namespace

ZvDbShape* entNewShape(ZvDbBlock& block)
{
    return dbFactoryAdd<ZvDbShape>(block, kEntTypeShape, [](ZvDbShape&) {}, {.report = DbAddReport::Later});
}

ZvDbShape* entAddShape(ZvDbBlock& block, const ZvDbEntity* mark)
{
    CYqList& entities = block.Entities();
    if (entities.Empty() || (mark && entities.Last() == mark))
        return nullptr;
    if (mark && !entities.Contains(mark))
        return nullptr;
    ZvDbShape* shape = entNewShape(block);
    if (!shape)
        return nullptr;
    CYqObject* item = mark ? mark->Next() : entities.First();
    for (; item && item != shape; item = item->Next())
        if (shape->AddEntity(*static_cast<ZvDbEntity*>(item)))
            item->id = kShapeTakenId;
    entities.DeleteById(kShapeTakenId);
    block.DropFromIdIndex(*shape);
    shapeFinish(*shape);
    return shape;
}

namespace {

// Copies of the selected entities that the shape takes; an original that is copied is erased
// (reported, so that undo brings it back) when asked. An immortal one, which cannot be erased,
// is left out then. The number taken.
int32_t TakeSelection(const ZvDbBlock& block, ZvDbShape& shape, bool deleteOriginals)
{
    int32_t taken = 0;
    for (ZvDbEntity* entity : dbSelectedEntities(block)) {
        if (entity == &shape || (deleteOriginals && entity->IsImmortal()))
            continue;
        if (!shape.AddEntity(*entity))
            continue;
        ++taken;
        if (deleteOriginals)
            entity->SetDeleted(true);
    }
    return taken;
}

} // namespace

ZvDbShape* entAddShapeFromSelection(ZvDbBlock& block, bool deleteOriginals)
{
    if (block.Selection().Count() == 0)
        return nullptr;
    ZvDbShape* shape = entNewShape(block);
    if (!shape)
        return nullptr;
    if (TakeSelection(block, *shape, deleteOriginals) == 0) {
        block.RemoveLastEntity();
        return nullptr;
    }
    shapeFinish(*shape);
    if (deleteOriginals)
        block.Selection().Clear();
    return shape;
}

bool ZvDbBlock::SelToShape(ZvDbShape& shape)
{
    CUndoManager& undo = Drawing().UndoManager();
    undo.BeginGroup();
    const int32_t taken = TakeSelection(*this, shape, true);
    if (taken > 0) {
        shapeFinish(shape);
        Unselect();
        UpdateExtents();
        Drawing().modified = true;
    }
    undo.EndGroup();
    return taken > 0;
}

bool ZvDbBlock::FillFromShape(const ZvDbEntity& entity)
{
    if (entity.TypeCode() != kEntTypeShape)
        return false;
    const auto& shape = static_cast<const ZvDbShape&>(entity);
    int32_t copies = 0;
    for (const CYqObject* item = shape.Members().First(); item; item = item->Next()) {
        const auto* member = static_cast<const ZvDbEntity*>(item);
        // A deleted member is no part of the figure.
        if (!member->IsDeleted() && member->CloneTo(this))
            ++copies;
    }
    if (copies == 0)
        return false;
    shapeSourceId = shape.id;
    Update();
    basePoint = shape.BasePoint();
    return true;
}

namespace {

// A line and a circle taken as members; the originals go.
ZvDbEntity* ShapeSample(ZvDbBlock& block, std::u16string_view folder)
{
    ZvDbShape* shape = entNewShape(block);
    if (!shape)
        return nullptr;
    for (const uint16_t code : {kEntTypeLine, kEntTypeCircle}) {
        ZvDbEntity* member = dbMakeSample(code, block, folder);
        if (!member)
            continue;
        shape->AddEntity(*member);
        block.RemoveEntity(*member);
    }
    shapeFinish(*shape);
    return shape;
}

} // namespace

void entRegisterShape()
{
    dbSetEntityClass(kEntTypeShape, {.make = MakeShape, .makeSample = ShapeSample});
}
