// ZvDbPoint: construction, copies, the reporting setters, snapshots and transforms.
#include "engine/entities/ent_point.h"

#include "engine/runtime/api_state.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_pntstyle.h"
#include "engine/database/db_record_walk.h"
#include "engine/database/db_snapshot.h"
#include "engine/database/db_state.h"
#include "engine/database/db_tables.h"
#include "engine/entities/ent_shared.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_transform.h"


namespace {

const ZvDrwSettings& PointDefaults(const ZvDbBlock* block)
{
    // A point made without a block takes its mode and size from the global settings.
    return block ? block->Drawing().settings : dbState().settings;
}

} // namespace

ZvDbPoint::ZvDbPoint(ZvDbBlock* ownerBlock, uint64_t entityId)
    : ZvDbEntity(kEntTypePoint, ownerBlock, entityId), pointMode(PointDefaults(ownerBlock).newPointMode),
      pointSize(PointDefaults(ownerBlock).newPointSize)
{
}

std::unique_ptr<ZvDbPoint> ZvDbPoint::Create(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbPoint>(ownerBlock);
}

ZvDbEntity* ZvDbPoint::Clone(ZvDbBlock& target) const
{
    auto made = Create(&target);
    // Fields are set directly and therefore unreported, before ownership passes to the target
    // block. A new field of the class has to be added here too, or copies lose it.
    made->x = x;
    made->y = y;
    made->pointMode = pointMode;
    made->pointSize = pointSize;
    made->style = style;
    made->blockAngle = blockAngle;
    made->textDx = textDx;
    made->textDy = textDy;
    made->textAngle = textAngle;
    made->text = text;
    return target.AddEntity(std::move(made));
}

void ZvDbPoint::VisitClassRecords(DbRecordVisitor& visitor)
{
    visitor.Slot(style);
}

bool ZvDbPoint::Explode(int32_t* counter, ZvDbEntity** first)
{
    return entNoExplode(counter, first);
}

bool ZvDbPoint::Offset(double distance, int32_t* counter, ZvDbEntity** first)
{
    return entNoOffset(distance, counter, first);
}

// Setters.

void ZvDbPoint::ReportPosition(double oldX, double oldY)
{
    // Compares with the members, so the new position must already be stored. A move along one axis
    // reports that axis alone.
    if (oldX != x)
        ReportDouble(kPointPropX, 0, oldX, x);
    if (oldY != y)
        ReportDouble(kPointPropY, 0, oldY, y);
}

bool ZvDbPoint::SetPos(const CGePoint& p)
{
    if (p.x == x && p.y == y)
        return false;
    const double oldX = x;
    const double oldY = y;
    // Both coordinates are stored before either is reported, so the report of x is not made from a
    // half-moved point.
    x = p.x;
    y = p.y;
    ReportPosition(oldX, oldY);
    return true;
}

bool ZvDbPoint::SetAngleField(double& field, double value, int32_t propId)
{
    // The angle is normalized first, so the value stored and reported is the one in geNormAngle's
    // range.
    return ChangeDouble(field, geNormAngle(value), propId);
}

bool ZvDbPoint::SetX(double value)
{
    return ChangeDouble(x, value, kPointPropX);
}

bool ZvDbPoint::SetY(double value)
{
    return ChangeDouble(y, value, kPointPropY);
}

bool ZvDbPoint::SetBlockAngle(double value)
{
    return SetAngleField(blockAngle, value, kPointPropBlockAngle);
}

bool ZvDbPoint::SetTextAngle(double value)
{
    return SetAngleField(textAngle, value, kPointPropTextAngle);
}

bool ZvDbPoint::SetTextDx(double value)
{
    return ChangeDouble(textDx, value, kPointPropTextDx);
}

bool ZvDbPoint::SetTextDy(double value)
{
    return ChangeDouble(textDy, value, kPointPropTextDy);
}

bool ZvDbPoint::SetTextOffset(double dx, double dy)
{
    // Each setter gets its own statement, because joining the calls with || would skip SetTextDy
    // whenever dx changed.
    const bool a = SetTextDx(dx);
    const bool b = SetTextDy(dy);
    return a || b;
}

bool ZvDbPoint::SetText(std::u16string_view value)
{
    // What the record cannot carry back is never taken.
    std::u16string taken(value.substr(0, kPointTextMax));
    // Compared after the cut: a text of 300 characters whose first 255 match the present label
    // counts as unchanged.
    if (taken == text)
        return false;
    std::u16string old = std::move(text);
    text = std::move(taken);
    ReportStr(kPointPropText, old, text);
    return true;
}

bool ZvDbPoint::SetStyle(ZvDbPntStyle* value)
{
    if (value == style)
        return false;
    // A point without a drawing refuses every style but null here, as no style's drawing can
    // match.
    if (value && &value->Drawing() != GetDrawing())
        return false;
    // Reports carry record ids instead of pointers, with 0 for no style.
    const uint64_t oldId = style ? style->id : 0;
    style = value;
    ReportIds(kPointPropStyle, oldId, value ? value->id : 0);
    return true;
}

bool ZvDbPoint::SetStyleByName()
{
    ZvDbDrawing* drw = GetDrawing();
    ZvDbTableRecord* found = drw ? drw->PntStyles().FindByName(apiResultText()) : nullptr;
    if (!found)
        return false;
    // The answer tells that the name was found, even if that style was already set; SetStyleByKey
    // passes on SetStyle's own answer instead.
    SetStyle(static_cast<ZvDbPntStyle*>(found));
    return true;
}

bool ZvDbPoint::SetStyleByKey(int32_t serial)
{
    ZvDbDrawing* drw = GetDrawing();
    if (!drw)
        return false;
    for (ZvDbTableRecord* r = drw->PntStyles().FirstRecord(); r; r = r->NextRecord())
        if (r->Serial() == serial)
            return SetStyle(static_cast<ZvDbPntStyle*>(r));
    return false;
}

// Snapshots and transforms.

std::array<double, 6> ZvDbPoint::SnapshotValues() const
{
    // RestoreSnapshot reads these by position, so both orders must change together. Six doubles of
    // 8 bytes make the 48 bytes asserted below.
    return {x, y, textDx, textDy, blockAngle, textAngle};
}

bool ZvDbPoint::SaveSnapshot(std::span<uint8_t> buffer) const
{
    static_assert(sizeof(SnapshotValues()) == kPointSnapshotSize);
    return dbSnapshotSave(SnapshotValues(), buffer);
}

bool ZvDbPoint::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    std::array<double, 6> v{};
    // Loading goes into a local array, so a refused buffer leaves the point as it was. The fields
    // are then written without reports.
    if (!dbSnapshotLoad(buffer, v))
        return false;
    x = v[0];
    y = v[1];
    textDx = v[2];
    textDy = v[3];
    blockAngle = v[4];
    textAngle = v[5];
    return true;
}

void ZvDbPoint::Move(const CGePoint& vector)
{
    // The label offset is relative to the position, so the label follows without a change of its
    // own.
    SetPos({x + vector.x, y + vector.y});
}

void ZvDbPoint::Scale(const CGePoint& base, double sx, double sy)
{
    // A zero factor would flatten the position onto the base, so the whole scaling is ignored.
    // Otherwise, base x 10, x 14 and sx 2 give 18.
    if (sx == 0.0 || sy == 0.0)
        return;
    SetPos({base.x + sx * (x - base.x), base.y + sy * (y - base.y)});
}

void ZvDbPoint::Rotate(const CGePoint& base, double angle)
{
    CGePoint p{x, y};
    geRotatePoint(p, base, angle);
    // Only the position turns about the base; the block and label angles and the label offset
    // stay, and Mirror treats them the same way.
    SetPos(p);
}

void ZvDbPoint::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    CGePoint p{x, y};
    geMirrorPoint(p, CGeLine{p1, p2});
    SetPos(p);
}
