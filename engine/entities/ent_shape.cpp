// ZvDbShape: the members and their copying, the base and direction points, the extents, the
// geometry snapshot, grips and the edits of the shape as a whole.
#include "engine/entities/ent_shape.h"

#include "engine/base/yqxmltran.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_undo.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_regen_buffers.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_state.h"
#include "engine/database/db_table.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// Sets the engine's clone list and override block for the life of the scope.
class ShapeCloneScope {
public:
    // The initialisers read the old values before the body replaces them. A nested scope therefore
    // gives back what the outer one had set, as long as the scopes end in reverse order.
    ShapeCloneScope(CYqList& list, ZvDbBlock* block)
        : savedList(dbState().cloneList), savedBlock(dbState().redirectBlock)
    {
        dbState().cloneList = &list;
        dbState().redirectBlock = block;
    }
    ~ShapeCloneScope()
    {
        dbState().cloneList = savedList;
        dbState().redirectBlock = savedBlock;
    }
    // A copy would put the saved values back a second time, possibly after a later scope had set
    // its own.
    ShapeCloneScope(const ShapeCloneScope&) = delete;
    ShapeCloneScope& operator=(const ShapeCloneScope&) = delete;

private:
    CYqList* savedList;
    ZvDbBlock* savedBlock;
};

// One edit of the whole shape: the members change without reports of their own, and the shape's
// snapshots before and after become one undo step, so that undo puts back the base and direction
// points with the members. Nested edits (a grip move) record only the outer one.
class ShapeEditScope {
public:
    // For a quiet shape, or one without a drawing, the drawing pointer stays null and the scope
    // does nothing: no snapshot, no switches and no modified mark.
    explicit ShapeEditScope(ZvDbShape& edited) : shape(edited), drawing(edited.IsQuiet() ? nullptr : edited.GetDrawing())
    {
        if (!drawing)
            return;
        // The snapshot must be taken before the edit and before recording goes off. A nested scope
        // finds recording already off through the outer one's guard, so it keeps no snapshot and
        // adds no step.
        if (drawing->UndoManager().IsRecording()) {
            // A size of 0 gives an empty buffer, which SaveSnapshot refuses; the edit then goes
            // ahead without an undo step.
            before.resize(static_cast<size_t>(std::max(shape.GetSnapshotSize(), 0)));
            recording = shape.SaveSnapshot(before);
        }
        events.emplace();
        undo.emplace(*drawing);
    }
    ~ShapeEditScope()
    {
        // Recording must be on again before AddEntGeometry is called, so the guards end here
        // rather than with the members after the destructor's body.
        undo.reset();
        events.reset();
        if (!drawing)
            return;
        if (recording)
            drawing->UndoManager().AddEntGeometry(shape, std::move(before));
        drawing->modified = true;
    }
    ShapeEditScope(const ShapeEditScope&) = delete;
    ShapeEditScope& operator=(const ShapeEditScope&) = delete;

private:
    ZvDbShape& shape;
    ZvDbDrawing* drawing;
    std::vector<uint8_t> before;
    bool recording = false;
    std::optional<DbEventsOff> events;
    std::optional<DbUndoOff> undo;
};

// Copied byte by byte, because a member's snapshot may have a length that leaves the offset
// unaligned for a double. The bounds are not tested here: SaveSnapshot has compared the buffer
// with the full size beforehand.
void shapePutDoubles(std::span<uint8_t> out, size_t& at, std::initializer_list<double> values)
{
    for (const double v : values) {
        std::memcpy(out.data() + at, &v, sizeof v);
        at += sizeof v;
    }
}

double shapeTakeDouble(std::span<const uint8_t> in, size_t& at)
{
    double v = 0.0;
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return v;
}

} // namespace

ZvDbShape::ZvDbShape(ZvDbBlock* ownerBlock, uint64_t entityId) : ZvDbEntity(kEntTypeShape, ownerBlock, entityId) {}

ZvDbShape::~ZvDbShape() = default;

std::unique_ptr<ZvDbShape> ZvDbShape::Create(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbShape>(ownerBlock);
}

// A class can be a member if its table entry has a shapeTransform, since Transform could not carry
// it along otherwise. An unregistered type code is refused.
bool ZvDbShape::IsMemberType(uint16_t typeCode)
{
    const DbEntityClass* memberClass = dbFindEntityClass(typeCode);
    return memberClass && memberClass->shapeTransform;
}

ZvDbEntity* ZvDbShape::AddEntity(const ZvDbEntity& entity)
{
    if (!IsMemberType(entity.TypeCode()) || !Block())
        return nullptr;
    // While the scope lives, the clone goes into the member list although the block is named as
    // its target. Without it the copy would become an entity of the block itself.
    const ShapeCloneScope scope(members, Block());
    return entity.CloneTo(Block());
}

void ZvDbShape::SetFromBlock(const ZvDbBlock& source)
{
    members.Clear();
    // Entities that cannot be members are passed over, as AddEntity answers null for them. The
    // update waits until the list is complete, so the chaining runs once.
    for (const CYqObject* item = source.Entities().First(); item; item = item->Next())
        AddEntity(*static_cast<const ZvDbEntity*>(item));
    Update();
}

// The extents must be up to date. A box from (0, 0) to (10, 4) gives the base (5, 2), and the
// direction point lies level with it to the right, so the direction angle starts at 0.
void ZvDbShape::SetBaseFromExtents()
{
    const CGeRect& box = Extents();
    basePoint = {(box.left + box.right) / 2.0, (box.bottom + box.top) / 2.0};
    directionPoint = {basePoint.x + kShapeDirectionDistance, basePoint.y};
}

// This records no undo and does not refresh the extents, the path count or the closed flag; Update
// does that afterwards. The base and direction points pass through the same transforms as the
// members, so they keep their place relative to them.
void ZvDbShape::Transform(const CYqList& transforms)
{
    for (CYqObject* item = members.First(); item; item = item->Next()) {
        auto* member = static_cast<ZvDbEntity*>(item);
        const DbEntityClass* memberClass = dbFindEntityClass(member->TypeCode());
        if (memberClass && memberClass->shapeTransform)
            memberClass->shapeTransform(*member, transforms);
    }
    yqApplyTransforms(transforms, basePoint.x, basePoint.y);
    yqApplyTransforms(transforms, directionPoint.x, directionPoint.y);
}

double ZvDbShape::DirectionAngle() const
{
    return geAngle(basePoint, directionPoint);
}

ZvDbEntity* ZvDbShape::Clone(ZvDbBlock& target) const
{
    auto made = Create(&target);
    // The shape joins the target before its members are copied, because AddEntity needs an owner
    // block. Ownership passes to the target with the move, and only the plain pointer is used from
    // here on.
    ZvDbShape* shape = static_cast<ZvDbShape*>(target.AddEntity(std::move(made)));
    if (!shape)
        return nullptr;
    for (const CYqObject* item = members.First(); item; item = item->Next())
        shape->AddEntity(*static_cast<const ZvDbEntity*>(item));
    // The chaining results are taken over from the source, as no Update runs here to work them
    // out.
    shape->pathCount = pathCount;
    shape->allClosed = allClosed;
    shape->basePoint = basePoint;
    shape->directionPoint = directionPoint;
    return shape;
}

void ZvDbShape::VisitClassRecords(DbRecordVisitor& visitor)
{
    for (CYqObject* item = members.First(); item; item = item->Next())
        static_cast<ZvDbEntity*>(item)->VisitRecords(visitor);
}

void ZvDbShape::Update()
{
    CGeRect box;
    bool any = false;
    for (CYqObject* item = members.First(); item; item = item->Next()) {
        auto* member = static_cast<ZvDbEntity*>(item);
        member->Update();
        const CGeRect& e = member->Extents();
        // The first member's box is taken as it is. Extending the initial box instead would draw
        // its own corners into the result.
        if (!any) {
            box = e;
            any = true;
        } else {
            geRectExtend({e.left, e.bottom}, box);
            geRectExtend({e.right, e.top}, box);
        }
    }
    SetExtents(box);
    // The paths and the closed flag are those of the members chained as drawn.
    std::optional<CRegenBuffer> scratch;
    // Chaining comes after the members' own updates, so it works on their current geometry.
    const Chaining chaining = RegenChained(dbHitScratch(GetDrawing(), scratch), nullptr);
    pathCount = chaining.paths;
    allClosed = chaining.allClosed;
    // The flag is cleared as well as set, because an edit can open a shape that was closed before.
    if (allClosed)
        flags |= kEntFlagClosed;
    else
        flags &= ~kEntFlagClosed;
}

bool ZvDbShape::HitRect(const CGeRect& rect, bool crossing, bool, double step) const
{
    // The caller's crossing choice reaches the members alone; the test of the shape as a whole is
    // made without it. After that, one member that is hit selects the entire shape.
    if (ZvDbEntity::HitRect(rect, false, false, step))
        return true;
    for (const CYqObject* item = members.First(); item; item = item->Next())
        if (static_cast<const ZvDbEntity*>(item)->HitRect(rect, crossing, false, step))
            return true;
    return false;
}

int32_t ZvDbShape::GetSnapshotSize() const
{
    // The sum is kept in 64 bits, and a total beyond 32 bits becomes 0, which saving and restoring
    // both refuse. The two constants must match what SaveSnapshot writes: four doubles, 32 bytes,
    // after each member and 32 at the end. Members of 40 and 24 bytes thus need 72 + 56 + 32 =
    // 160.
    int64_t size = kShapeSnapshotTail;
    for (const CYqObject* item = members.First(); item; item = item->Next())
        size += static_cast<const ZvDbEntity*>(item)->GetSnapshotSize() + kShapeSnapshotMemberExtra;
    return size > INT32_MAX ? 0 : static_cast<int32_t>(size);
}

bool ZvDbShape::SaveSnapshot(std::span<uint8_t> buffer) const
{
    // Nothing is written unless the whole snapshot fits.
    const int32_t size = GetSnapshotSize();
    if (size <= 0 || buffer.size() < static_cast<size_t>(size))
        return false;
    size_t at = 0;
    for (const CYqObject* item = members.First(); item; item = item->Next()) {
        const auto* member = static_cast<const ZvDbEntity*>(item);
        const auto own = static_cast<size_t>(member->GetSnapshotSize());
        // A member whose size is 0 has no part of its own, but its extents are still written, so
        // the offsets agree with the size computed above.
        if (own > 0 && !member->SaveSnapshot(buffer.subspan(at, own)))
            return false;
        at += own;
        const CGeRect& e = member->Extents();
        shapePutDoubles(buffer, at, {e.left, e.bottom, e.right, e.top});
    }
    shapePutDoubles(buffer, at, {basePoint.x, basePoint.y, directionPoint.x, directionPoint.y});
    return true;
}

bool ZvDbShape::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    // The sizes come from the present members. The buffer therefore fits only while the shape has
    // the same members in the same order as when it was saved.
    const int32_t size = GetSnapshotSize();
    if (size <= 0 || buffer.size() < static_cast<size_t>(size))
        return false;
    size_t at = 0;
    for (CYqObject* item = members.First(); item; item = item->Next()) {
        auto* member = static_cast<ZvDbEntity*>(item);
        const auto own = static_cast<size_t>(member->GetSnapshotSize());
        if (own > 0 && !member->RestoreSnapshot(buffer.subspan(at, own)))
            return false;
        // The stored extents are stepped over, not read.
        at += own + kShapeSnapshotMemberExtra;
        // The extents follow from the restored geometry.
        member->Update();
    }
    // One statement for each value, in the order of saving. As arguments of a single call they
    // could be read in any order.
    basePoint.x = shapeTakeDouble(buffer, at);
    basePoint.y = shapeTakeDouble(buffer, at);
    directionPoint.x = shapeTakeDouble(buffer, at);
    directionPoint.y = shapeTakeDouble(buffer, at);
    return true;
}

bool ZvDbShape::GetGrip(int32_t n, ZvGrip& grip) const
{
    // The grip takes a pointer that is not const, as it later leads back to PutGrip.
    auto* self = const_cast<ZvDbShape*>(this);
    if (n == kShapeGripBase) {
        grip.Init(self, n, basePoint, kGripPoint);
        return true;
    }
    if (n == kShapeGripDirection) {
        // This grip also sits at the base point. It differs by its kind and by the angle, which
        // starts at the present direction.
        grip.Init(self, n, basePoint, kGripCenRot);
        grip.angle = DirectionAngle();
        return true;
    }
    return false;
}

bool ZvDbShape::PutGrip(int32_t n, const CGePoint& point, double angle, int32_t)
{
    if (n == kShapeGripBase) {
        // The grip gives a position, Move wants a shift: the base (5, 2) dragged to (8, 6) moves
        // the shape by (3, 4).
        Move({point.x - basePoint.x, point.y - basePoint.y});
        return true;
    }
    if (n == kShapeGripDirection) {
        // The grip's angle is absolute, so only the difference is turned: 1.0 with the direction
        // at 0.25 rotates by 0.75.
        Rotate(basePoint, angle - DirectionAngle());
        return true;
    }
    return false;
}

void ZvDbShape::Move(const CGePoint& vector)
{
    // A zero vector returns before the scope opens, so it leaves no undo step and does not mark
    // the drawing as modified.
    if (vector.x == 0.0 && vector.y == 0.0)
        return;
    const ShapeEditScope edit(*this);
    for (CYqObject* item = members.First(); item; item = item->Next())
        static_cast<ZvDbEntity*>(item)->Move(vector);
    for (CGePoint* p : {&basePoint, &directionPoint}) {
        p->x += vector.x;
        p->y += vector.y;
    }
}

void ZvDbShape::Scale(const CGePoint& base, double sx, double sy)
{
    if (sx == 1.0 && sy == 1.0)
        return;
    const ShapeEditScope edit(*this);
    for (CYqObject* item = members.First(); item; item = item->Next())
        static_cast<ZvDbEntity*>(item)->Scale(base, sx, sy);
    // Both points scale about the base point of the shape, which therefore stays.
    const CGePoint origin = basePoint;
    for (CGePoint* p : {&basePoint, &directionPoint}) {
        p->x = origin.x + (p->x - origin.x) * sx;
        p->y = origin.y + (p->y - origin.y) * sy;
    }
}

void ZvDbShape::Rotate(const CGePoint& centre, double angle)
{
    if (angle == 0.0)
        return;
    const ShapeEditScope edit(*this);
    for (CYqObject* item = members.First(); item; item = item->Next())
        static_cast<ZvDbEntity*>(item)->Rotate(centre, angle);
    // The centre may be basePoint itself, passed by reference from PutGrip. The base is therefore
    // handled last, when nothing needs the centre any more.
    geRotatePoint(directionPoint, centre, angle);
    // A base that lies on the centre is left alone, so repeated turns about it cannot make it
    // drift by rounding.
    if (std::abs(basePoint.x - centre.x) > kShapeRotateKeep || std::abs(basePoint.y - centre.y) > kShapeRotateKeep)
        geRotatePoint(basePoint, centre, angle);
}

void ZvDbShape::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    const ShapeEditScope edit(*this);
    for (CYqObject* item = members.First(); item; item = item->Next())
        static_cast<ZvDbEntity*>(item)->Mirror(p1, p2);
    // Both points cross the same line, so the direction turns with the members: an angle of 0
    // mirrored in a vertical line becomes half a turn.
    const CGeLine mirror{p1, p2};
    geMirrorPoint(basePoint, mirror);
    geMirrorPoint(directionPoint, mirror);
}

bool ZvDbShape::Explode(int32_t* counter, ZvDbEntity** first)
{
    if (counter)
        *counter = 0;
    if (first)
        *first = nullptr;
    ZvDbBlock* home = Block();
    if (!home || members.Empty())
        return false;
    int32_t made = 0;
    for (const CYqObject* item = members.First(); item; item = item->Next()) {
        // No ShapeCloneScope is set here, so the copies go to the block and not back into the
        // member list. The shape and its members stay; deleting the source is left to the caller,
        // as in SelExplode.
        ZvDbEntity* copy = static_cast<const ZvDbEntity*>(item)->CloneTo(home);
        if (!copy)
            continue;
        // The copy is updated before it is reported, so that whoever hears of it finds finished
        // extents.
        copy->Update();
        home->ReportNewEntity(*copy);
        // Callers walk from this entity to the end of the list to find the pieces. A member that
        // gives no copy is passed over and not counted.
        if (made == 0 && first)
            *first = copy;
        ++made;
    }
    if (counter)
        *counter = made;
    return made > 0;
}
