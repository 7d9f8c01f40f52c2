// The object-snap, grid and limits records: setters and checks, the snap-mode tests, the taking
// over of a dialog's working copy, and the reports of the object snap, polar tracking and grid.
#include "engine/database/db_aids.h"

#include "engine/database/db_drawing.h"
#include "engine/database/db_event.h"
#include "engine/database/db_state.h"

namespace {
// What every drawing-aid report holds in the record the firing cleared: the owner, and the focus
// window only for a record that has an owner.
void FillAidEvent(ZvEventPayload& p, const ZvDbDrawing* owner)
{
    p.drawing = owner ? owner->Handle() : 0;
    p.block = 0;
    if (!owner)
        p.window = 0;
}
// Marks the owner modified when the limits setter that holds it changed the record.
class LimitsChange {
public:
    explicit LimitsChange(const ZvLimits& limits) : record(limits), rect(limits.rect), on(limits.on) {}
    LimitsChange(const LimitsChange&) = delete;
    LimitsChange& operator=(const LimitsChange&) = delete;
    ~LimitsChange()
    {
        if (record.rect != rect || record.on != on)
            dbAidChanged(record.owner);
    }

private:
    const ZvLimits& record;
    const std::array<double, 4> rect;
    const bool on;
};
} // namespace

void dbAidChanged(ZvDbDrawing* owner)
{
    if (owner)
        owner->modified = true;
}

void ZvOsnap::SetMode(int32_t mode, bool on)
{
    if (((modes & mode) != 0) == on)
        return;
    modes = on ? (modes | mode) : (modes & ~mode);
    dbAidChanged(owner);
    FireChanged();
}

bool ZvOsnap::Uses(int32_t mode) const
{
    if (oneShot != 0)
        return oneShot == mode;
    return running && (modes & mode) != 0;
}

bool ZvOsnap::IsActive() const
{
    if (oneShot != 0)
        return oneShot != kOsnapNone;
    return running && (modes & kOsnapAll) != 0;
}

void ZvOsnap::LoadDefaults()
{
    const ZvOsnap& work = dbState().osnapWork;
    if (modes != work.modes || running != work.running)
        dbAidChanged(owner);
    modes = work.modes;
    oneShot = work.oneShot;
    running = work.running;
    referenceGiven = work.referenceGiven;
    reference = work.reference;
    FireChanged();
}

void ZvOsnap::FireChanged() const
{
    ZvEventFiring firing(kEventOsnap);
    if (firing.Active()) {
        FillAidEvent(firing.Payload(), owner);
        firing.Payload().ints[0] = running ? 1 : 0;
        firing.Payload().ints[1] = modes;
    }
    firing.Fire();
}

void ZvPtrack::FireChanged() const
{
    ZvEventFiring firing(kEventPtrack);
    if (firing.Active()) {
        FillAidEvent(firing.Payload(), owner);
        firing.Payload().ints[0] = on ? 1 : 0;
    }
    firing.Fire();
}

bool ZvGrid::SetStepX(double step)
{
    if (!(step > 0.0) || stepX == step)
        return false;
    stepX = step;
    dbAidChanged(owner);
    FireChanged(kWndPropGridDx);
    return true;
}

bool ZvGrid::SetStepY(double step)
{
    if (!(step > 0.0) || stepY == step)
        return false;
    stepY = step;
    dbAidChanged(owner);
    FireChanged(kWndPropGridDy);
    return true;
}

bool ZvGrid::SetBoldX(int32_t n)
{
    if (n < kGridBoldMin || n > kGridBoldMax || n == boldX)
        return false;
    boldX = n;
    dbAidChanged(owner);
    FireChanged(kWndPropGridBoldX);
    return true;
}

bool ZvGrid::SetBoldY(int32_t n)
{
    if (n < kGridBoldMin || n > kGridBoldMax || n == boldY)
        return false;
    boldY = n;
    dbAidChanged(owner);
    FireChanged(kWndPropGridBoldY);
    return true;
}

void ZvGrid::SetBaseX(double x)
{
    if (baseX != x) {
        baseX = x;
        dbAidChanged(owner);
        FireChanged(kWndPropGridX0);
    }
}

void ZvGrid::SetBaseY(double y)
{
    if (baseY != y) {
        baseY = y;
        dbAidChanged(owner);
        FireChanged(kWndPropGridY0);
    }
}

void ZvGrid::SetShown(bool on)
{
    if (shown != on) {
        shown = on;
        dbAidChanged(owner);
        FireChanged(kWndPropGridShow);
    }
}

void ZvGrid::SetSnap(bool on)
{
    if (snap != on) {
        snap = on;
        dbAidChanged(owner);
        FireChanged(kWndPropGridSnap);
    }
}

void ZvGrid::SetColor(uint32_t value)
{
    if (color != value) {
        color = value;
        dbAidChanged(owner);
        FireChanged(kWndPropGridColor);
    }
}

void ZvGrid::SetDotted(bool on)
{
    if (dotted != on) {
        dotted = on;
        dbAidChanged(owner);
        FireChanged(kWndPropGridDotted);
    }
}

void ZvGrid::SetColor2(uint32_t value)
{
    if (color2 != value) {
        color2 = value;
        dbAidChanged(owner);
        FireChanged(kWndPropGridColor2);
    }
}

void ZvGrid::SetDotted2(bool on)
{
    if (dotted2 != on) {
        dotted2 = on;
        dbAidChanged(owner);
        FireChanged(kWndPropGridDotted2);
    }
}

void ZvGrid::LoadDefaults()
{
    // A copy, so that a report whose procedure edits the working copy cannot change what is taken.
    const ZvGrid work = dbState().gridWork;
    SetShown(work.shown);
    SetSnap(work.snap);
    SetBaseX(work.baseX);
    SetBaseY(work.baseY);
    SetStepX(work.stepX);
    SetStepY(work.stepY);
    SetBoldX(work.boldX);
    SetBoldY(work.boldY);
    SetColor(work.color);
    SetColor2(work.color2);
    SetDotted(work.dotted);
    SetDotted2(work.dotted2);
}

void ZvGrid::FireChanged(int32_t propId) const
{
    ZvEventFiring firing(kEventGrid);
    if (firing.Active()) {
        FillAidEvent(firing.Payload(), owner);
        firing.Payload().ints[0] = propId;
    }
    firing.Fire();
}

void ZvLimits::SetRect(const std::array<double, 4>& limits)
{
    const LimitsChange change(*this);
    if (limits[2] - limits[0] > 0.0 && limits[3] - limits[1] > 0.0) {
        rect = limits;
        on = true;
    } else {
        rect = {};
        on = false;
    }
}

// Moving the rectangle keeps its size; a move that cannot keep the sides apart (a side that is no
// number, or so far out that the size is lost to rounding) is refused.
void ZvLimits::SetLeft(double x)
{
    const LimitsChange change(*this);
    if (x < rect[2]) {
        rect[0] = x;
        return;
    }
    const double right = x + (rect[2] - rect[0]);
    if (x < right) {
        rect[0] = x;
        rect[2] = right;
    }
}

void ZvLimits::SetBottom(double y)
{
    const LimitsChange change(*this);
    if (y < rect[3]) {
        rect[1] = y;
        return;
    }
    const double top = y + (rect[3] - rect[1]);
    if (y < top) {
        rect[1] = y;
        rect[3] = top;
    }
}

bool ZvLimits::SetRight(double x)
{
    const LimitsChange change(*this);
    if (!(x > rect[0]))
        return false;
    rect[2] = x;
    return true;
}

bool ZvLimits::SetTop(double y)
{
    const LimitsChange change(*this);
    if (!(y > rect[1]))
        return false;
    rect[3] = y;
    return true;
}

// A size so small beside the side that it is lost to rounding is refused like a size of 0.
bool ZvLimits::SetWidth(double w)
{
    const LimitsChange change(*this);
    if (!(w > 0.0) || !(rect[0] + w > rect[0]))
        return false;
    rect[2] = rect[0] + w;
    return true;
}

bool ZvLimits::SetHeight(double h)
{
    const LimitsChange change(*this);
    if (!(h > 0.0) || !(rect[1] + h > rect[1]))
        return false;
    rect[3] = rect[1] + h;
    return true;
}
