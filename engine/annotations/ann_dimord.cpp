// ZvDbDimOrd: the ordinate dimension's setters with their reports, snapshots, grips, transforms,
// its jogged leader and its record.
#include "engine/annotations/ann_dimrad.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_block.h"
#include "engine/database/db_dimstyle.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_snapshot.h"
#include "engine/entities/ent_shared.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <array>
#include <cmath>

namespace {

// Before this version the record carries the elevation after the text point.
inline constexpr int32_t kDimOrdOwnElevationVersion = 54;
// The straight part of the leader is this many arrow sizes long.
inline constexpr double kDimOrdStraightArrows = 2.0;

} // namespace

ZvDbDimOrd::ZvDbDimOrd(ZvDbBlock* ownerBlock, uint64_t entityId) : ZvDbDim(kEntTypeDimOrd, ownerBlock, entityId) {}

std::unique_ptr<ZvDbDimOrd> ZvDbDimOrd::Create(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbDimOrd>(ownerBlock);
}

// The points are assigned directly, so copying raises no reports. The target block takes ownership
// through the move, and the copy is reachable afterwards through the returned pointer.
ZvDbEntity* ZvDbDimOrd::Clone(ZvDbBlock& target) const
{
    auto made = Create(&target);
    CopyDimTo(*made);
    made->dp = dp;
    made->tp = tp;
    return target.AddEntity(std::move(made));
}

// The measurement is one coordinate of the definition point: for (3, 7) it is 3 as an x-ordinate
// and 7 as a y-ordinate. The text point has no part in it.
void ZvDbDimOrd::UpdateDerived()
{
    SetMeasurement(IsXOrdinate() ? dp.x : dp.y);
}

// Stores without a report or snapping. The indices are 0 to 3 for the definition point's x and y,
// then the text point's; any other index is ignored.
void ZvDbDimOrd::StoreCoord(int32_t which, double value)
{
    std::array<double*, 4> fields{&dp.x, &dp.y, &tp.x, &tp.y};
    if (which >= 0 && which < static_cast<int32_t>(fields.size()))
        *fields[static_cast<size_t>(which)] = value;
}

// Every edit takes Now() before its first change and passes it here. The three arrays are paired
// by index, so their order must stay the same; a coordinate is reported only if its value differs
// exactly from the old one.
void ZvDbDimOrd::EndEdit(const Points& before)
{
    if (IsQuiet())
        return;
    const std::array<double, 4> old{before.dp.x, before.dp.y, before.tp.x, before.tp.y};
    const std::array<double, 4> now{dp.x, dp.y, tp.x, tp.y};
    const std::array<int32_t, 4> ids{kDimOrdPropDpX, kDimOrdPropDpY, kDimOrdPropTpX, kDimOrdPropTpY};
    for (size_t i = 0; i < ids.size(); ++i)
        if (old[i] != now[i])
            ReportDouble(ids[i], 0, old[i], now[i]);
}

// Setters.

bool ZvDbDimOrd::SetXOrdinate(bool on)
{
    const bool was = IsXOrdinate();
    if (on)
        dimFlags |= kDimFlagXOrdinate;
    else
        dimFlags &= ~kDimFlagXOrdinate;
    // The measurement is taken again even when the flag was already as asked; the return value
    // tells whether the flag changed.
    UpdateDerived();
    if (was == on)
        return false;
    ReportBool(kDimOrdPropXOrd, was, on);
    return true;
}

// Centred text follows the definition point across the leader and keeps its place along it. As an
// x-ordinate with text at (10, 20), moving the point from (10, 0) to (14, 5) puts the text at (14,
// 20).
void ZvDbDimOrd::SetDefPoint(const CGePoint& p)
{
    const Points before = Now();
    dp = p;
    UpdateDerived();
    if (dimFlags & kDimFlagTextCentred)
        (IsXOrdinate() ? tp.x : tp.y) = IsXOrdinate() ? dp.x : dp.y;
    EndEdit(before);
}

void ZvDbDimOrd::SetTextPos(double tolerance, const CGePoint& p)
{
    const Points before = Now();
    // Cleared first, so text that does not snap below is left free and no longer follows the
    // definition point.
    dimFlags &= ~kDimFlagTextCentred;
    tp = p;
    double tau = tolerance;
    // A negative tolerance stands for half the scaled text height: height 2.5 at scale 2 gives
    // 2.5. Without a style it becomes 0, and the strict comparison below then never snaps.
    if (tau < 0.0)
        tau = Style() ? Style()->textHeight * Style()->overallScale * 0.5 : 0.0;
    // Zero turns snapping off. Otherwise the text snaps to the measured coordinate when strictly
    // nearer than tau: with the point at x = 10 and tau 2.5, text at 12 goes to 10 and becomes
    // centred, while text at 12.5 stays.
    if (tolerance != 0.0) {
        const double d = IsXOrdinate() ? dp.x : dp.y;
        double& t = IsXOrdinate() ? tp.x : tp.y;
        if (d - tau < t && t < d + tau) {
            t = d;
            dimFlags |= kDimFlagTextCentred;
        }
    }
    EndEdit(before);
}

void ZvDbDimOrd::SetTextPosX(double x)
{
    SetTextPos(-1.0, {x, tp.y});
}

void ZvDbDimOrd::SetTextPosY(double y)
{
    SetTextPos(-1.0, {tp.x, y});
}

// Snapshots, grips and transforms.

bool ZvDbDimOrd::SaveSnapshot(std::span<uint8_t> buffer) const
{
    // The snapshot: the definition point and the text point.
    using DimOrdSnap = std::array<double, 4>;
    // Adding a field to the snapshot stops the build until the size constant is changed with it.
    static_assert(sizeof(DimOrdSnap) == kDimOrdSnapshotSize);
    return dbSnapshotSave(DimOrdSnap{dp.x, dp.y, tp.x, tp.y}, buffer);
}

bool ZvDbDimOrd::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    // Loaded into a local array first, so a failed load leaves both points as they were.
    std::array<double, 4> v{};
    if (!dbSnapshotLoad(buffer, v))
        return false;
    dp = {v[0], v[1]};
    tp = {v[2], v[3]};
    return true;
}

bool ZvDbDimOrd::GetGrip(int32_t n, ZvGrip& grip) const
{
    if (n != kDimOrdGripDef && n != kDimOrdGripText)
        return false;
    // The grip takes a non-const entity, although reading its position changes nothing.
    grip.Init(const_cast<ZvDbDimOrd*>(this), n, n == kDimOrdGripDef ? dp : tp, kGripPoint);
    return true;
}

// An unknown grip returns false before Update, leaving the entity untouched. The setters report
// their changes themselves, so Update runs once after them.
bool ZvDbDimOrd::PutGrip(int32_t n, const CGePoint& point, double, int32_t)
{
    if (n == kDimOrdGripDef)
        SetDefPoint(point);
    else if (n == kDimOrdGripText)
        SetTextPos(-1.0, point);
    else
        return false;
    Update();
    return true;
}

void ZvDbDimOrd::Move(const CGePoint& vector)
{
    const Points before = Now();
    dp = dp + vector;
    tp = tp + vector;
    EndEdit(before);
}

// Each axis is scaled about the base on its own: with base x = 1 and sx = 2, a point at x = 3 goes
// to 5. A negative factor puts it on the other side of the base.
void ZvDbDimOrd::Scale(const CGePoint& base, double sx, double sy)
{
    const Points before = Now();
    for (CGePoint* p : {&dp, &tp})
        *p = {base.x + (p->x - base.x) * sx, base.y + (p->y - base.y) * sy};
    EndEdit(before);
}

void ZvDbDimOrd::Rotate(const CGePoint& base, double a)
{
    const Points before = Now();
    geRotatePoint(dp, base, a);
    geRotatePoint(tp, base, a);
    EndEdit(before);
}

void ZvDbDimOrd::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    const Points before = Now();
    const CGeLine axis{p1, p2};
    geMirrorPoint(dp, axis);
    geMirrorPoint(tp, axis);
    EndEdit(before);
}

// Regeneration: the definition point, the jogged leader, the frame of boxed text, the text.

void ZvDbDimOrd::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    const ZvDbDimStyle* st = Style();
    if (!st)
        return;
    ZvDimOutput out(items, xform, context);
    const double scale = st->overallScale;
    const double a2 = kDimOrdStraightArrows * st->arrowSize * scale;
    const double th = st->textHeight * scale;
    const double e = st->extensionOffset * scale;
    const bool xOrd = IsXOrdinate();
    // Text of an x-ordinate is turned a quarter so that it reads along its vertical leader, unless
    // the style keeps it horizontal.
    const double textAngle = st->textInsideHorizontal != 0 ? 0.0 : (xOrd ? kGeHalfPi : 0.0);
    ZvDimText text;
    BuildText(FormatMeasure(u""), tp, textAngle, xform, out.Step(), out.ModeValue(), text);
    const double h = text.frameWidth / 2.0;
    out.Point(dp);

    // Written for an x-ordinate in (along, across) = (y, x); a y-ordinate swaps the axes.
    const auto at = [xOrd](double across, double along) {
        return xOrd ? CGePoint{across, along} : CGePoint{along, across};
    };
    const double dAlong = xOrd ? dp.y : dp.x;
    const double dAcross = xOrd ? dp.x : dp.y;
    const double tAlong = xOrd ? tp.y : tp.x;
    const double tAcross = xOrd ? tp.x : tp.y;
    // The leader sets out from the definition point towards the text; when both are level along
    // the leader it takes the positive direction.
    const double s = dAlong > tAlong ? -1.0 : 1.0;
    // For an x-ordinate with the point at (10, 0), text at (14, 30), e = 1, a2 = 5, h = 4 and th =
    // 2, the corners are (10, 1), (10, 6), (14, 24) and (14, 34). The first stretch is straight,
    // the second jogs across, and the last runs through the text so that it can be cut at the
    // frame.
    std::array<CGePoint, 4> leader{at(dAcross, dAlong + s * e), at(dAcross, dAlong + s * (e + a2)),
                                   at(tAcross, tAlong - s * (h + th)), at(tAcross, tAlong + s * h)};
    std::array<CGePoint, kDimFrameCrossingsMax> hits{};
    // The last stretch ends at the frame crossing nearest its start, which keeps the leader out of
    // the text. With no crossing it keeps its full length.
    const int n = text.Crossings(leader[2], leader[3], hits);
    if (n >= 2)
        leader[3] = geDistance(leader[2], hits[0]) <= geDistance(leader[2], hits[1]) ? hits[0] : hits[1];
    else if (n == 1)
        leader[3] = hits[0];
    out.Polyline(leader);
    if (st->textGap < 0.0)
        out.Frame(text);
    out.Glyphs(text);
    out.Finish();
}

// The record.

bool ZvDbDimOrd::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    // Load reads these parts in the same order, so a change here needs the same change there.
    SaveHead(stream);
    for (const CGePoint* p : {&dp, &tp}) {
        stream.WriteDouble(p->x);
        stream.WriteDouble(p->y);
    }
    SaveOverride(stream);
    return !stream.Error();
}

bool ZvDbDimOrd::Load(CYqStream& stream)
{
    if (!LoadCommon(stream) || !LoadHead(stream))
        return false;
    for (CGePoint* p : {&dp, &tp}) {
        p->x = stream.ReadFinite();
        p->y = stream.ReadFinite();
    }
    // Older files hold the elevation between the points and the override, so it has to be read at
    // this place for the override to start at the right position.
    if (!entHasLayout(stream.FileVersion(), kDimOrdOwnElevationVersion))
        StoreElevation(stream.ReadFinite());
    // The point reads return values and not success, so the stream's error state is checked before
    // the override is read.
    if (stream.Error() || !LoadOverride(stream))
        return false;
    return FinishLoad(stream);
}
