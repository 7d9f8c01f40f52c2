// The intersections of two entities through the values they hand over.
#include "engine/database/db_intersect.h"

#include "engine/database/db_entity.h"
#include "engine/database/db_factory.h"
#include "engine/geometry/ge_polyline.h"

// The class record is looked up by type code; an unknown code, a class without the entry and an
// entry that declines all give false, tested in that order.
bool dbInterShape(const ZvDbEntity& entity, CGeInterShape& shape, CGePolyline& outline)
{
    const DbEntityClass* cls = dbFindEntityClass(entity.TypeCode());
    return cls && cls->interShape && cls->interShape(entity, shape, outline);
}

namespace {

// The entity's value; false for no entity and for one that takes no part.
bool ShapeOf(const ZvDbEntity* ent, CGeInterShape& shape, CGePolyline& outline)
{
    return ent && dbInterShape(*ent, shape, outline);
}

} // namespace

int geEntIntersect(const ZvDbEntity* first, int flags, const ZvDbEntity* second)
{
    CGeInterShape one;
    CGeInterShape two;
    // The shapes may point into these outlines, so both must live until the kernel call has
    // returned.
    CGePolyline outlineOne;
    CGePolyline outlineTwo;
    // The second entity is not asked when the first gives nothing, and the kernel is reached only
    // with two shapes.
    if (!ShapeOf(first, one, outlineOne) || !ShapeOf(second, two, outlineTwo))
        return 0;
    return geShapeIntersect(one, flags, two);
}

bool geEntIntersectNearest(const ZvDbEntity* first, const ZvDbEntity* second, const CGeRect& rect, CGePoint& out)
{
    CGeInterShape one;
    CGeInterShape two;
    CGePolyline outlineOne;
    CGePolyline outlineTwo;
    if (!ShapeOf(first, one, outlineOne) || !ShapeOf(second, two, outlineTwo))
        return false;
    return geShapeIntersectNearest(one, two, rect, out);
}

bool geSegmentEntIntersectInRect(const CGeLine& segment, const ZvDbEntity* ent, const CGeRect& rect, CGePoint& out)
{
    CGeInterShape shape;
    CGePolyline outline;
    // The segment goes to the kernel as it stands, so only the entity has to supply a shape.
    if (!ShapeOf(ent, shape, outline))
        return false;
    return geSegmentShapeIntersectInRect(segment, shape, rect, out);
}
