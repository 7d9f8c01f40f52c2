// ZvDbBlock: the factory's New and Add operations of block references and external references.
#include "engine/database/db_block.h"

#include "engine/database/db_blockref.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_xref.h"

namespace {
// The entity of the type code's class when it is of class T; a stranger registered under the
// code does not stay in the block.
template <class T> T* NewOfClass(ZvDbBlock& block, uint16_t typeCode)
{
    ZvDbEntity* made = block.NewEntity(typeCode, true);
    T* typed = dynamic_cast<T*>(made);
    if (made && !typed)
        block.RemoveLastEntity();
    return typed;
}
} // namespace

ZvDbBlockRef* ZvDbBlock::NewBlockRef()
{
    return NewOfClass<ZvDbBlockRef>(*this, kEntTypeBlockRef);
}

ZvDbBlockRef* ZvDbBlock::AddBlockRef(ZvDbBlock* shown, const CGePoint& point, double scaleX, double scaleY,
                                     double angle)
{
    return dbFactoryAdd<ZvDbBlockRef>(
        *this, kEntTypeBlockRef,
        [&](ZvDbBlockRef& ref) {
            ref.SetBlock(shown);
            // The point as given: no placement point is looked up here.
            ref.SetX(point.x);
            ref.SetY(point.y);
            ref.SetScaleXY(scaleX, scaleY);
            ref.SetAngle(angle);
        },
        {.update = true});
}

ZvDbBlockRef* ZvDbBlock::AddBlockRefUniform(ZvDbBlock* shown, const CGePoint& point, double scale, double angle)
{
    return AddBlockRef(shown, point, scale, scale, angle);
}

ZvDbBlockRef* ZvDbBlock::AddBlockRefById(uint64_t blockId, const CGePoint& point, double scaleX, double scaleY,
                                         double angle)
{
    return dbFactoryAdd<ZvDbBlockRef>(*this, kEntTypeBlockRef, [&](ZvDbBlockRef& ref) {
        ref.StoreBlockId(blockId);
        ref.SetPosition(point, false);
        ref.SetScaleXY(scaleX, scaleY);
        ref.SetAngle(angle);
    });
}

ZvDbXref* ZvDbBlock::NewXref()
{
    return NewOfClass<ZvDbXref>(*this, kEntTypeXref);
}

ZvDbXref* ZvDbBlock::AddXref(std::u16string_view file, const CGePoint& point, double scaleX, double scaleY,
                             double angle)
{
    return dbFactoryAdd<ZvDbXref>(
        *this, kEntTypeXref,
        [&](ZvDbXref& x) {
            x.Bind(file);
            x.SetPosition(point);
            x.SetScaleXY(scaleX, scaleY);
            x.SetAngle(angle);
        },
        {.update = true});
}
