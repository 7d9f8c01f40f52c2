// ZvDbEntity: construction, the base behaviour of the 29 operations, state tests and copying
// within a drawing and into another drawing.
#include "engine/database/db_entity.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity_arena.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_record_walk.h"
#include "engine/database/db_regen_buffers.h"
#include "engine/database/db_state.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_regen.h"

#include <cmath>
#include <optional>

// Gives entity classes their defaults: most operations here do nothing or return false, while Save
// and Load handle the common fields. The shared tests call back into the class, so overriding Save
// extends IsFinite and overriding Regen feeds the hit-test helpers. Layer, linetype, colours and
// extents sit in the entity itself; other common values go through Store functions to a side
// store. Copying starts with the class's Clone, then sets the common fields, binds records if the
// drawing differs, and transforms last.
ZvDbEntity::ZvDbEntity(uint16_t typeCode, ZvDbBlock* ownerBlock, uint64_t entityId)
    : CYqObject(entityId, typeCode, kDbEntityFamily),
      block(dbState().redirectBlock ? dbState().redirectBlock : ownerBlock)
{
    // Plain assignment loses nothing, because flags still holds its initial 0 here.
    if (typeCode == kEntTypeText || typeCode == kEntTypeMText || typeCode == kEntTypeArcText)
        flags = kEntFlagText;
}

void* ZvDbEntity::operator new(size_t size)
{
    return DbEntityArena::Allocate(size);
}

void ZvDbEntity::operator delete(void* object, size_t size) noexcept
{
    // The destructor is virtual, so size is that of the complete object. The arena is found by
    // address, which lets an entity be freed long after the scope that allocated it has closed.
    DbEntityArena::Free(object, size);
}

ZvDbEntity::~ZvDbEntity()
{
    // Unregistered first, so that no host reaches an entity that is half gone.
    DbEntitySideStore& store = SideStore();
    store.ReleaseHandle(this);
    if (block) {
        block->NoteShapeChanged();
        // The derived parts are already destroyed here, so a virtual call made on this entity
        // reaches only the base versions.
        block->Drawing().OnEntityFreed(*this);
    }
    // Last, so that the side values can still be read during OnEntityFreed. They are found by the
    // entity's address, which a later entity may receive, so a record left behind would become
    // that entity's values.
    store.Forget(this);
}

ZvDbDrawing* ZvDbEntity::GetDrawing() const
{
    return block ? &block->Drawing() : nullptr;
}

const ZvDrwSettings& ZvDbEntity::DrawingSettings() const
{
    return block ? block->Drawing().settings : dbState().settings;
}

// Base behaviour of the operations; the entity classes replace what they support.

bool ZvDbEntity::Save(CYqStream& stream) const
{
    return SaveCommon(stream);
}

bool ZvDbEntity::IsFinite() const
{
    CYqStream counting;
    counting.OpenMemory(UINT32_MAX, nullptr);
    // Save is virtual, so the class's own numbers are tested along with the common ones.
    Save(counting);
    return !counting.WroteNonFinite();
}

bool ZvDbEntity::Load(CYqStream& stream)
{
    return LoadCommon(stream);
}

bool ZvDbEntity::RebindTables(const ZvDbEntity&, ZvDbDrawing&)
{
    return true;
}

void ZvDbEntity::Regen(CYqList&, const CGeXform*, const CRegenContext&) const {}

int32_t ZvDbEntity::GetPath(CYqList&, CYqList*, const CGeXform*)
{
    return 0;
}

void ZvDbEntity::Update() {}

bool ZvDbEntity::HitRect(const CGeRect& rect, bool, bool, double) const
{
    // Edges that touch count as inside: extents from 2 to 5 pass a rectangle from 2 to 5 and fail
    // one ending at 4.9. The other arguments play no part in this base test.
    return extents.left >= rect.left && extents.right <= rect.right && extents.bottom >= rect.bottom &&
           extents.top <= rect.top;
}

bool ZvDbEntity::Osnap(ZvSnapQuery&) const
{
    return false;
}

int32_t ZvDbEntity::GetSnapshotSize() const
{
    return 0;
}

bool ZvDbEntity::SaveSnapshot(std::span<uint8_t>) const
{
    return false;
}

bool ZvDbEntity::RestoreSnapshot(std::span<const uint8_t>)
{
    return false;
}

bool ZvDbEntity::GetGrip(int32_t, ZvGrip&) const
{
    return false;
}

bool ZvDbEntity::PutGrip(int32_t, const CGePoint&, double, int32_t)
{
    return false;
}

void ZvDbEntity::Move(const CGePoint&) {}

void ZvDbEntity::Scale(const CGePoint&, double, double) {}

void ZvDbEntity::Rotate(const CGePoint&, double) {}

void ZvDbEntity::Mirror(const CGePoint&, const CGePoint&) {}

bool ZvDbEntity::Explode(int32_t*, ZvDbEntity**)
{
    return false;
}

bool ZvDbEntity::Offset(double, int32_t*, ZvDbEntity**)
{
    return false;
}

void ZvDbEntity::Displace(const CGePoint& vector)
{
    // Goes through the virtual Move, so a class that overrides Move needs no Displace of its own.
    Move(vector);
}

bool ZvDbEntity::SignedDistance(const CGePoint&, double& out) const
{
    out = 0.0;
    return false;
}

bool ZvDbEntity::HitRectByRegen(const CGeRect& rect, bool crossing, double step) const
{
    // The qualified name prevents virtual dispatch; a class whose HitRect calls this helper would
    // otherwise recurse without end.
    if (ZvDbEntity::HitRect(rect, false, false, step))
        return true;
    CGeRect common;
    // Regeneration is the costly step, so a pick without crossing, or one whose rectangle misses
    // the extents, ends here.
    if (!crossing || !geRectIntersect(extents, rect, common))
        return false;
    std::optional<CRegenBuffer> scratch;
    CRegenBuffer& buffer = dbHitScratch(GetDrawing(), scratch);
    CYqList items;
    // The polygons go into the buffer, so items is only there to satisfy the signature.
    Regen(items, nullptr, {.target = &buffer, .step = step});
    return CRegenBuffer::CrossesRect(buffer, rect);
}

bool ZvDbEntity::HitRectByItems(const CGeRect& rect, bool crossing, double step) const
{
    if (ZvDbEntity::HitRect(rect, false, false, step))
        return true;
    CGeRect common;
    if (!crossing || !geRectIntersect(extents, rect, common))
        return false;
    // The items are wanted, not a buffer's polygons.
    CYqList items;
    Regen(items, nullptr, {.target = nullptr, .step = step});
    return gePlineListCrossesRect(items, rect);
}

void ZvDbEntity::RegenPlines(CYqList& items) const
{
    // A step below 0 asks for every point of a curve, not the pixels of a view.
    constexpr double kRegenUnlimited = -1.0;
    Regen(items, nullptr, {.target = nullptr, .step = kRegenUnlimited});
}

void ZvDbEntity::SetExtents(const CGeRect& rect)
{
    extents = rect;
    if (block)
        block->NoteShapeChanged();
}

// State tests.

bool ZvDbEntity::IsLocked() const
{
    const ZvDbDrawing* drw = GetDrawing();
    // Either cause is enough: a read-only drawing locks its entities whatever their layer. Without
    // a drawing or a layer, that half of the test is false.
    return (drw && drw->readOnly) || (layer && (layer->flags & kLayerFlagLocked));
}

bool ZvDbEntity::IsVisible() const
{
    if (IsHidden())
        return false;
    // A viewport stays visible on a layer that is off, but the hidden flag tested above still
    // applies to it. An entity without a layer counts as visible.
    return !(layer && (layer->flags & kLayerFlagOff)) || kind == kEntTypeViewport;
}

bool ZvDbEntity::IsSolidFilled() const
{
    // An open entity may still have a solid filling record, so the record alone does not decide.
    if (!IsClosed())
        return false;
    const ZvDbFilling* filling = Filling();
    return filling && filling->fillKind == kFillTypeSolid;
}

bool ZvDbEntity::GetAngle(double& out) const
{
    out = 0.0;
    // The classes with an angle of their own give it through their class entry.
    const DbEntityClass* entityClass = dbFindEntityClass(kind);
    return entityClass && entityClass->angle && entityClass->angle(*this, out);
}

// Copying.

void ZvDbEntity::CopyCommon(const ZvDbEntity& source, bool withFlags)
{
    // The copy must not share the source's key.
    StoreKey(0);
    layer = source.layer;
    linetype = source.linetype;
    StoreLtScale(source.LtScale());
    StoreLineweight(source.Lineweight());
    color = source.color;
    StoreCurveResolution(source.CurveResolution());
    StoreFilling(source.Filling());
    fillColor = source.fillColor;
    StoreElevation(source.Elevation());
    if (withFlags)
        flags = source.flags;
    // Runs with or without withFlags, so this entity's own selected and marked bits are cleared
    // too.
    flags &= ~(kEntFlagSelected | kEntFlagMarked);
}

void ZvDbEntity::TakeCurrentSettings()
{
    ZvDbDrawing* drw = GetDrawing();
    if (!drw)
        return;
    layer = static_cast<ZvDbLayer*>(drw->Layers().CurrentRecord());
    linetype = static_cast<ZvDbLinetype*>(drw->Linetypes().CurrentRecord());
    // A scale outside the entity limits is skipped and the entity keeps the one it had; lineweight
    // below follows the same rule.
    if (drw->LtScale() >= kEntLtScaleMin && drw->LtScale() <= kEntLtScaleMax)
        StoreLtScale(drw->LtScale());
    SetColor(drw->color);
    if (drw->Lineweight() >= kEntLineweightMin && drw->Lineweight() <= kEntLineweightMax)
        StoreLineweight(drw->Lineweight());
    SetFillColor(drw->fillColor);
    ZvDbFillingTable& fillings = drw->Fillings();
    // Closed entities take the current filling, open ones the table's first record, so the closed
    // flag must be set before this call.
    SetFilling(static_cast<ZvDbFilling*>(IsClosed() ? fillings.CurrentRecord() : fillings.FirstRecord()));
}

ZvDbEntity* ZvDbEntity::CloneTo(ZvDbBlock* target, const ZvCloneXform* xform) const
{
    ZvDbBlock* dest = target ? target : block;
    if (!dest)
        return nullptr;
    ZvDbEntity* copy = Clone(*dest);
    if (!copy)
        return nullptr;
    copy->StoreKey(0);
    copy->layer = layer;
    copy->linetype = linetype;
    copy->StoreFilling(Filling());
    copy->StoreLtScale(LtScale());
    copy->StoreLineweight(Lineweight());
    copy->color = color;
    copy->StoreElevation(Elevation());
    copy->StoreCurveResolution(CurveResolution());
    copy->fillColor = fillColor;
    copy->StoreFillAlpha(static_cast<uint8_t>(FillAlpha()));
    // The extended data bit is dropped here and set again only once data has been copied, so the
    // flag matches what the copy holds.
    copy->flags = flags & ~(kEntFlagSelected | kEntFlagMarked | kEntFlagHatchBoundary | kEntFlagXData);
    copy->StoreXData(nullptr);
    if (const ZvXData* xdata = XData()) {
        copy->StoreXData(xdata->Copy());
        copy->flags |= kEntFlagXData;
    }
    // A copy into another drawing names that drawing's records: found by name, or copied there.
    if (ZvDbDrawing* into = copy->GetDrawing(); into && into != GetDrawing()) {
        // The drawing was asked of the copy rather than of dest, since the constructor may have
        // put the copy in the redirect block. Records are bound before RebindTables, which mends
        // what remains.
        dbBindRecordsToOwnDrawing(*copy);
        copy->RebindTables(*this, *into);
    }
    if (xform) {
        // Scale and rotation use the base, so the move comes last. With base (1,0), target (10,0),
        // scale 2 and a quarter turn counter-clockwise, point (2,0) goes to (3,0), then (1,2),
        // then (10,2).
        copy->Scale(xform->base, xform->scaleX, xform->scaleY);
        copy->Rotate(xform->base, xform->angle);
        copy->Move(xform->target - xform->base);
    } else {
        // An untransformed copy has the source's shape, so its extents are taken over without an
        // Update.
        copy->extents = extents;
    }
    return copy;
}

ZvDbEntity* ZvDbEntity::CloneToDrawing(ZvDbBlock& target) const
{
    ZvDbEntity* copy = CloneTo(&target);
    if (!copy)
        return nullptr;
    // Restores the key that CloneTo set to 0; the sort key is added because CloneTo does not carry
    // it.
    copy->StoreKey(Key());
    copy->StoreSortKey(SortKey());
    return copy;
}
