// The drawing's notifiers: every change of an entity, of a drawing variable and of a block's
// extents, and the pick and grip questions, reach the host's event procedures through them; the
// changes are recorded for undo and mark the drawing modified. The freeing hook of entities.
//
// A change is recorded for undo before the host hears of it: a host that changes the same value
// from its event procedure records its own change after ours, so undo gives back the value from
// before both and redo the host's.
#include "engine/database/db_drawing.h"
#include "engine/database/db_state.h"

#include <algorithm>
#include <initializer_list>

#include "engine/database/db_block.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_event.h"

#include <cmath>
#include <limits>

namespace {
// Truncated toward zero; a value beyond the integers is held at their ends, and NaN gives 0.
int32_t Truncated(double value)
{
    // NaN has to be caught first: it fails both range tests below, and casting it to an integer is
    // undefined.
    if (std::isnan(value))
        return 0;
    // Both limits fit a double exactly, so the tests lose nothing by rounding. They keep out of
    // range values away from the cast, which is undefined for them: 3e9 gives 2147483647.
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    // The cast drops the fraction, so 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int32_t>(value);
}

// Fills drawing, block and entity of an entity event.
void FillEntity(ZvEventPayload& p, const ZvDbDrawing& drw, const ZvDbEntity& entity)
{
    // Handle() takes a handle for a drawing that has none yet, so callers fill the payload only
    // once the firing is active.
    p.drawing = drw.Handle();
    // An entity that belongs to no block is reported with block 0.
    p.block = entity.Block() ? entity.Block()->Handle() : 0;
    p.entity = entity.Handle();
}

// The move, scale, rotate and mirror reports: the entity and the transform's values in the reals.
void FireEntityGeometry(const ZvDbDrawing& drw, int32_t eventKind, const ZvDbEntity& entity,
                        std::initializer_list<double> values)
{
    ZvEventFiring firing(eventKind);
    if (firing.Active()) {
        FillEntity(firing.Payload(), drw, entity);
        // The copy has no bounds check, so a list longer than the reals array would write past its
        // end; the callers here pass two to four values.
        std::copy(values.begin(), values.end(), firing.Payload().reals.begin());
    }
    // The host's answer is dropped, so it cannot veto a transform from here.
    firing.Fire();
}

// The property report of a numeric value: its integer form in ints 2 and 3, its real form in
// reals 0 and 1.
void FireEntPropNumber(const ZvDbDrawing& drw, const ZvDbEntity& entity, int32_t propId, int32_t index,
                       int32_t oldInt, int32_t newInt, double oldReal, double newReal)
{
    ZvEventFiring firing(kEventEntProp);
    if (firing.Active()) {
        ZvEventPayload& p = firing.Payload();
        FillEntity(p, drw, entity);
        p.ints[0] = propId;
        // The index comes from the double notifier; the bool and integer notifiers pass 0.
        p.ints[1] = index;
        p.ints[2] = oldInt;
        p.ints[3] = newInt;
        p.reals[0] = oldReal;
        p.reals[1] = newReal;
    }
    firing.Fire();
}
} // namespace

void ZvDbDrawing::OnLoaded()
{
    // Unlike the notifiers of changes, this one records nothing for undo and leaves the modified
    // flag alone.
    ZvEventFiring firing(kEventFile);
    if (firing.Active()) {
        firing.Payload().drawing = Handle();
        firing.Payload().ints[0] = 0;
    }
    firing.Fire();
}

void ZvDbDrawing::OnEntityAdded(ZvDbEntity& entity, bool ownGroup)
{
    // Inside an open group with recording switched off, the operation that switched it off
    // records the addition itself.
    if (undoManager.IsRecording()) {
        undoManager.AddEntity(entity);
    } else if (ownGroup && !undoManager.IsOpen()) {
        // The group is opened and closed around the one record, before the event fires, so
        // whatever the host does in its procedure stays out of this undo step. Without ownGroup
        // and with no group open, the addition is not recorded at all.
        undoManager.BeginGroup();
        undoManager.AddEntity(entity);
        undoManager.EndGroup();
    }
    {
        ZvEventFiring firing(kEventAddEntity);
        if (firing.Active())
            FillEntity(firing.Payload(), *this, entity);
        firing.Fire();
    }
    // Set after the event, so the drawing ends up modified even if the host's procedure cleared
    // the flag.
    modified = true;
}

void ZvDbDrawing::OnImageResized(ZvDbEntity& imageRef, const ZvUndoImageSize& oldSize)
{
    // The old size comes from the caller because the reference already has its new one.
    if (undoManager.IsRecording())
        undoManager.AddResizeImage(imageRef, oldSize);
    modified = true;
}

void ZvDbDrawing::OnEntPropBool(ZvDbEntity& entity, int32_t propId, bool oldValue, bool newValue)
{
    // The host gets the flag as 1 or 0 in the ints and as 1.0 or 0.0 in the reals, while the undo
    // record keeps the bools.
    const int32_t oldInt = oldValue ? 1 : 0;
    const int32_t newInt = newValue ? 1 : 0;
    if (undoManager.IsRecording())
        undoManager.AddEntPropBool(entity, propId, oldValue, newValue);
    FireEntPropNumber(*this, entity, propId, 0, oldInt, newInt, oldInt, newInt);
    modified = true;
}

void ZvDbDrawing::OnEntPropInt(ZvDbEntity& entity, int32_t propId, int32_t oldValue, int32_t newValue)
{
    if (undoManager.IsRecording())
        undoManager.AddEntPropInt(entity, propId, oldValue, newValue);
    // Every 32-bit integer converts to a double exactly, so the ints and the reals tell the same
    // value.
    FireEntPropNumber(*this, entity, propId, 0, oldValue, newValue, oldValue, newValue);
    modified = true;
}

void ZvDbDrawing::OnEntPropIds(ZvDbEntity& entity, int32_t propId, uint64_t oldId, uint64_t newId)
{
    if (undoManager.IsRecording())
        undoManager.AddEntPropIds(entity, propId, oldId, newId);
    {
        ZvEventFiring firing(kEventEntProp);
        if (firing.Active()) {
            ZvEventPayload& p = firing.Payload();
            FillEntity(p, *this, entity);
            p.ints[0] = propId;
            // The ints hold only the low 32 bits: identifier 0x100000005 arrives as 5. Two
            // different identifiers can therefore look equal here, and oldId and newId below carry
            // them whole.
            p.ints[2] = static_cast<int32_t>(static_cast<uint32_t>(oldId));
            p.ints[3] = static_cast<int32_t>(static_cast<uint32_t>(newId));
            p.oldId = oldId;
            p.newId = newId;
        }
        firing.Fire();
    }
    modified = true;
}

void ZvDbDrawing::OnEntPropDouble(ZvDbEntity& entity, int32_t propId, int32_t index, double oldValue,
                                  double newValue)
{
    if (undoManager.IsRecording())
        undoManager.AddEntPropDouble(entity, propId, index, oldValue, newValue);
    // The integer forms are truncated, so a change from 0.2 to 0.7 shows as 0 and 0 in the ints;
    // only the reals tell the two apart.
    FireEntPropNumber(*this, entity, propId, index, Truncated(oldValue), Truncated(newValue), oldValue, newValue);
    modified = true;
}

void ZvDbDrawing::OnEntPropStr(ZvDbEntity& entity, int32_t propId, std::u16string_view oldText,
                               std::u16string_view newText)
{
    if (undoManager.IsRecording())
        undoManager.AddEntPropStr(entity, propId, oldText, newText);
    {
        ZvEventFiring firing(kEventEntProp);
        if (firing.Active()) {
            ZvEventPayload& p = firing.Payload();
            FillEntity(p, *this, entity);
            p.ints[0] = propId;
            // The texts are copied into the payload, so it does not depend on the buffers behind
            // the caller's views.
            p.str1 = std::u16string(oldText);
            p.str2 = std::u16string(newText);
        }
        firing.Fire();
    }
    modified = true;
}

void ZvDbDrawing::OnEntMoved(ZvDbEntity& entity, const CGePoint& vector)
{
    // The reals hold the displacement, not the new position.
    FireEntityGeometry(*this, kEventEntMove, entity, {vector.x, vector.y});
    modified = true;
}

void ZvDbDrawing::OnEntScaled(ZvDbEntity& entity, const CGePoint& base, double factor)
{
    // The base point goes in reals 0 and 1, the factor in real 2.
    FireEntityGeometry(*this, kEventEntScale, entity, {base.x, base.y, factor});
    modified = true;
}

void ZvDbDrawing::OnEntRotated(ZvDbEntity& entity, const CGePoint& centre, double angle)
{
    FireEntityGeometry(*this, kEventEntRotate, entity, {centre.x, centre.y, angle});
    modified = true;
}

void ZvDbDrawing::OnEntMirrored(ZvDbEntity& entity, const CGePoint& p1, const CGePoint& p2)
{
    // The two points fill reals 0 to 3, p1 first.
    FireEntityGeometry(*this, kEventEntMirror, entity, {p1.x, p1.y, p2.x, p2.y});
    modified = true;
}

void ZvDbDrawing::OnDrwVarInt(int32_t propId, int32_t oldValue, int32_t newValue)
{
    if (undoManager.IsRecording())
        undoManager.AddDrwVarInt(propId, oldValue, newValue);
    {
        ZvEventFiring firing(kEventDrwProp);
        if (firing.Active()) {
            ZvEventPayload& p = firing.Payload();
            // A variable belongs to the drawing as a whole, so no block or entity is filled in.
            p.drawing = Handle();
            p.ints[0] = propId;
            p.ints[2] = oldValue;
            p.ints[3] = newValue;
            p.reals[0] = oldValue;
            p.reals[1] = newValue;
        }
        firing.Fire();
    }
    modified = true;
}

// The property id is ignored: the event names kDrwPropLwScale and the undo record takes no id, so
// this notifier serves the lineweight scale alone. Another real variable would need its id carried
// through both.
void ZvDbDrawing::OnDrwVarDouble(int32_t, double oldValue, double newValue)
{
    if (undoManager.IsRecording())
        undoManager.AddDrwVarDouble(oldValue, newValue);
    {
        ZvEventFiring firing(kEventDrwProp);
        if (firing.Active()) {
            ZvEventPayload& p = firing.Payload();
            p.drawing = Handle();
            p.ints[0] = kDrwPropLwScale;
            p.ints[2] = Truncated(oldValue);
            p.ints[3] = Truncated(newValue);
            p.reals[0] = oldValue;
            p.reals[1] = newValue;
        }
        firing.Fire();
    }
    modified = true;
}

void ZvDbDrawing::OnBlockExtents(const ZvDbBlock& block)
{
    // Extents are reported only: no undo record is made and the drawing is not marked modified.
    ZvEventFiring firing(kEventExtents);
    if (firing.Active()) {
        ZvEventPayload& p = firing.Payload();
        p.drawing = Handle();
        p.block = block.Handle();
        const CGeRect& r = block.extents;
        // Extents that are exactly zero on all four sides are reported as the square from 0,0 to
        // 100,100; the block's own extents stay zero. An empty rectangle elsewhere, such as 5,5 to
        // 5,5, is reported as it is.
        if (r.left == 0.0 && r.bottom == 0.0 && r.right == 0.0 && r.top == 0.0)
            p.reals = {0.0, 0.0, 100.0, 100.0, 0.0, 0.0};
        else
            p.reals = {r.left, r.bottom, r.right, r.top, 0.0, 0.0};
    }
    firing.Fire();
}

bool ZvDbDrawing::OnPickEntity(ZvDbEntity& entity, const CGeRect& box, bool flag1, bool flag2)
{
    ZvEventFiring firing(kEventPickEnt);
    if (firing.Active()) {
        ZvEventPayload& p = firing.Payload();
        FillEntity(p, *this, entity);
        // The window comes from the entity's block, so an entity without one reports window 0.
        p.window = entity.Block() ? entity.Block()->pickingWindow : 0;
        p.reals = {box.left, box.bottom, box.right, box.top, 0.0, 0.0};
        p.ints[0] = flag1 ? 1 : 0;
        p.ints[1] = flag2 ? 1 : 0;
    }
    // Only the answer 0 accepts the pick; every other code counts as a veto.
    return firing.Fire() == 0;
}

int32_t ZvDbDrawing::OnGripDrag(ZvDbEntity& entity, int32_t gripNumber, int32_t gripKind, CGePoint& point,
                                double& value, bool flag1, bool flag2)
{
    // The firing stays in scope to the end of the method because the host's replacements are read
    // back from its payload.
    ZvEventFiring firing(kEventGripDrag);
    if (firing.Active()) {
        ZvEventPayload& p = firing.Payload();
        FillEntity(p, *this, entity);
        p.reals[0] = point.x;
        p.reals[1] = point.y;
        p.reals[2] = value;
        p.ints = {gripNumber, gripKind, flag1 ? 1 : 0, flag2 ? 1 : 0, 0, 0};
    }
    const int32_t code = firing.Fire();
    // All three values are taken back together. They were filled in before the event, so a host
    // that changes only one of them leaves the others as they were.
    if (code == 2) {
        point = {firing.Payload().reals[0], firing.Payload().reals[1]};
        value = firing.Payload().reals[2];
    }
    // The code is only handed on; holding the grip still on a veto is up to the caller.
    return code;
}

void ZvDbDrawing::OnGripMove(ZvDbEntity& entity, int32_t gripNumber, int32_t gripKind, const CGePoint& point,
                             double value, bool flag1, bool flag2)
{
    // The grip has already moved, so the host's answer is dropped. Neither an undo record nor the
    // modified flag is set here.
    ZvEventFiring firing(kEventGripMove);
    if (firing.Active()) {
        ZvEventPayload& p = firing.Payload();
        FillEntity(p, *this, entity);
        p.reals[0] = point.x;
        p.reals[1] = point.y;
        p.reals[2] = value;
        p.ints = {gripNumber, gripKind, flag1 ? 1 : 0, flag2 ? 1 : 0, 0, 0};
    }
    firing.Fire();
}

void ZvDbDrawing::OnEntityFreed(const ZvDbEntity& entity)
{
    // The entity is on its way out, so from here on it is used only to find and drop what refers
    // to it.
    undoManager.ForgetEntity(entity);
    if (activeClipRect == &entity)
        activeClipRect = nullptr;
    // The whole list is walked, since several placements may name the same point entity. The cast
    // relies on the list holding nothing but ZvPlacement objects.
    for (CYqObject* p = placements.First(); p;) {
        // The next element is fetched before the deletion, because p must not be used after it.
        CYqObject* following = p->Next();
        if (static_cast<const ZvPlacement*>(p)->point == &entity)
            placements.Delete(p);
        p = following;
    }
    // The selection, identifier index and markers belong to the block, so an entity without a
    // block has nothing to drop here.
    if (ZvDbBlock* block = entity.Block()) {
        block->Selection().DropEntity(entity);
        block->DropFromIdIndex(entity);
        // A purged entity takes its markers with it.
        block->DropEntityMarkers(entity);
    }
    // Told last, so listeners find a drawing that has already let go of the entity.
    dbState().entityFreed.Tell(entity);
}
