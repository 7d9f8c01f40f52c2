// ZvDbBarcode: construction, copies, the reporting setters, the change report of compound
// edits, the frame, transforms and the explode into polylines.
#include "engine/entities/ent_barcode.h"

#include "engine/runtime/api_state.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_record_walk.h"
#include "engine/database/db_snapshot.h"
#include "engine/database/db_state.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_shared.h"
#include "engine/entities/ent_text.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// The snapshot: centre, width, height and rotation.
struct BarcodeSnap {
    // Five packed doubles, 5 * 8 = 40 bytes. The dbSnapshot helpers fill it by position, so the
    // order here must match the braces in Snapshot and SaveSnapshot.
    double x, y, w, h, a;
};
// The buffer size is a public constant of the header; a field added above without raising it stops
// the build here.
static_assert(sizeof(BarcodeSnap) == kBarcSnapshotSize);

} // namespace

ZvDbBarcode::ZvDbBarcode(ZvDbBlock* ownerBlock, uint64_t entityId) : ZvDbEntity(kEntTypeBarcode, ownerBlock, entityId)
{
    flags |= kEntFlagContinuous;
}

ZvDbBarcode::~ZvDbBarcode() = default;

// Copies the members this class adds one by one, so a new member has to be added here too.
// textZone is left out because Update derives it from the placement and the quiet zone.
ZvDbEntity* ZvDbBarcode::Clone(ZvDbBlock& target) const
{
    auto made = std::make_unique<ZvDbBarcode>(&target);
    made->CopyFrom(*this);
    made->centre = centre;
    made->width = width;
    made->height = height;
    made->hideText = hideText;
    made->style = style;
    made->textHeight = textHeight;
    made->textWidth = textWidth;
    made->charSpace = charSpace;
    made->textAlign = textAlign;
    return target.AddEntity(std::move(made));
}

void ZvDbBarcode::VisitClassRecords(DbRecordVisitor& visitor)
{
    // The style is the one record pointer among this class's own members; another would need its
    // own slot here.
    visitor.Slot(style);
}

// Snapshots and the change report.

std::array<uint8_t, kBarcSnapshotSize> ZvDbBarcode::Snapshot() const
{
    return dbSnapshotBytes(BarcodeSnap{centre.x, centre.y, width, height, rotation});
}

bool ZvDbBarcode::SaveSnapshot(std::span<uint8_t> buffer) const
{
    return dbSnapshotSave(BarcodeSnap{centre.x, centre.y, width, height, rotation}, buffer);
}

// A silent restore: the fields are assigned directly and nothing is reported. When the buffer does
// not load, the barcode keeps its present geometry.
bool ZvDbBarcode::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    BarcodeSnap s{};
    if (!dbSnapshotLoad(buffer, s))
        return false;
    centre = {s.x, s.y};
    width = s.w;
    height = s.h;
    // Brought to the same normal form that SetAngle stores, so later comparisons by NotifyChanged
    // are between like values.
    rotation = geNormAngle(s.a);
    return true;
}

// Compares the three parallel arrays slot by slot, so their order must stay the same. The
// comparison is exact, without a tolerance. After a move from (0, 0) to (5, 0) only kBarcPropX is
// reported, with 0 as the old value and 5 as the new one.
void ZvDbBarcode::NotifyChanged(std::span<const uint8_t, kBarcSnapshotSize> snapshot)
{
    const auto old = dbSnapshotValues<BarcodeSnap>(snapshot);
    const std::array<double, 5> before{old.x, old.y, old.w, old.h, geNormAngle(old.a)};
    const std::array<double, 5> now{centre.x, centre.y, width, height, rotation};
    const std::array<int32_t, 5> ids{kBarcPropX, kBarcPropY, kBarcPropW, kBarcPropH, kBarcPropAngle};
    for (size_t i = 0; i < ids.size(); ++i)
        if (before[i] != now[i])
            ReportDouble(ids[i], 0, before[i], now[i]);
}

// Closes an edit that wrote fields directly: the caller takes Snapshot() before its first
// assignment and passes it here. A quiet entity skips the comparison altogether.
void ZvDbBarcode::EndCompoundEdit(const std::array<uint8_t, kBarcSnapshotSize>& before)
{
    if (!IsQuiet())
        NotifyChanged(before);
}

// Each size is judged alone: a width of 0 leaves the old width, while the centre, height and angle
// are still taken. The sizes are written directly, so the proportion step of SetWidth and
// SetHeight does not run for matrix symbologies.
void ZvDbBarcode::SetParams(const CGePoint& newCentre, double w, double h, double a)
{
    const auto before = Snapshot();
    centre = newCentre;
    if (SizeTaken(w))
        width = w;
    if (SizeTaken(h))
        height = h;
    SetAngle(a);
    EndCompoundEdit(before);
}

// Setters.

bool ZvDbBarcode::SetType(int32_t code)
{
    // Read before the base setter runs, since that call replaces the code and the report needs the
    // former one.
    const int32_t old = Symbology();
    if (!CGeBarcode::SetType(code) || code == old)
        return false;
    ReportInt(kBarcPropType, old, code);
    return true;
}

// Builds the filtered copy first and stores it last, so the argument may even be a view of the
// barcode's present text.
bool ZvDbBarcode::SetText(std::u16string_view text)
{
    std::u16string kept;
    kept.reserve(std::min(text.size(), kEntTextStoredMax));
    for (const char16_t c : text) {
        // The limit counts kept characters, not source ones: control characters that are dropped
        // use up none of it. A letter A, a tab and a letter B are kept as AB.
        if (kept.size() >= kEntTextStoredMax)
            break;
        if (c >= 32)
            kept.push_back(c);
    }
    if (kept == Data())
        return true;
    // Copied before StoreData overwrites it; a quiet entity is spared the copy.
    const std::u16string old = IsQuiet() ? std::u16string() : Data();
    StoreData(kept);
    ReportStr(kBarcPropText, old, kept);
    return true;
}

bool ZvDbBarcode::SetCenter(const CGePoint& point)
{
    if (point == centre)
        return false;
    SetCenterX(point.x);
    SetCenterY(point.y);
    return true;
}

bool ZvDbBarcode::SetCenterX(double x)
{
    return ChangeDouble(centre.x, x, kBarcPropX);
}

bool ZvDbBarcode::SetCenterY(double y)
{
    return ChangeDouble(centre.y, y, kBarcPropY);
}

bool ZvDbBarcode::SetWidth(double w)
{
    if (!SizeTaken(w) || w == width)
        return false;
    // The other side must be scaled while width still holds the old value, as the ratio is taken
    // from it. A 20 by 10 matrix symbol set to width 30 gets height 10 * 30 / 20 = 15.
    if (bcIsMatrix(Symbology()))
        height *= w / width;
    return ChangeDouble(width, w, kBarcPropW);
}

bool ZvDbBarcode::SetHeight(double h)
{
    if (!SizeTaken(h) || h == height)
        return false;
    // As in SetWidth, the ratio needs the old height, so this comes before the change itself.
    if (bcIsMatrix(Symbology()))
        width *= h / height;
    return ChangeDouble(height, h, kBarcPropH);
}

bool ZvDbBarcode::SetAngle(double a)
{
    // Normalised first, so the value compared, stored and reported is in one form.
    return ChangeDouble(rotation, geNormAngle(a), kBarcPropAngle);
}

bool ZvDbBarcode::SetWideRatio(double r)
{
    // Written as a negated range test so that NaN is refused as well, every comparison with NaN
    // being false. Both limits themselves are accepted.
    if (!(r >= kBarcWideRatioMin && r <= kBarcWideRatioMax))
        return false;
    return ChangeDouble(wideRatio, r, kBarcPropWideRatio);
}

bool ZvDbBarcode::SetQuietZone(double q)
{
    // Zero is a valid quiet zone; a negative value or NaN is refused.
    if (!(q >= 0.0))
        return false;
    return ChangeDouble(quietZone, q, kBarcPropQZone);
}

bool ZvDbBarcode::SetOffset(double d)
{
    if (!(d >= 0.0))
        return false;
    return ChangeDouble(reduction, d, kBarcPropOffset);
}

bool ZvDbBarcode::SetInvert(bool on)
{
    return ChangeBool(invert, on, kBarcPropInvert);
}

bool ZvDbBarcode::SetChecksum(bool on)
{
    return ChangeBool(checksum, on, kBarcPropChecksum);
}

bool ZvDbBarcode::SetHideText(bool on)
{
    return ChangeBool(hideText, on, kBarcPropHideText);
}

bool ZvDbBarcode::SetTextStyle(ZvDbTextStyle* record)
{
    // Every barcode keeps a style of its own drawing.
    if (!record || &record->Drawing() != GetDrawing() || record == style)
        return false;
    // An id of 0 in the report stands for having had no style.
    const uint64_t oldId = style ? style->id : 0;
    style = record;
    ReportIds(kBarcPropTStyle, oldId, record->id);
    return true;
}

// Answers false for an unknown serial and also when the style found is already the current one.
bool ZvDbBarcode::SetStyleBySerial(int32_t serial)
{
    ZvDbTextStyle* found = entTextStyleBySerial(*this, serial);
    return found && SetTextStyle(found);
}

bool ZvDbBarcode::SetStyleByName()
{
    ZvDbTextStyle* found = entTextStyleByResultName(*this);
    if (!found)
        return false;
    // The answer is dropped on purpose of the return value below: finding the name is what counts,
    // even if the style is already in use.
    SetTextStyle(found);
    return true;
}

bool ZvDbBarcode::SetTextHeight(double f)
{
    // The factor is a share of the barcode's height. At the upper limit of 0.5 a barcode 10 high
    // has text 5 high and a gap of 0.75, which still leaves the bars 4.25; a larger limit could
    // use up the room Update gives them.
    if (!(f >= kBarcTextHeightMin && f <= kBarcTextHeightMax))
        return false;
    ChangeDouble(textHeight, f, kBarcPropTextH);
    return true;
}

bool ZvDbBarcode::SetTextWidth(double f)
{
    // Kept for every symbology, but LayoutTextLine uses 1.0 in its place for EAN, where the digits
    // are stretched to their cells.
    if (!(f >= kBarcTextWidthMin && f <= kBarcTextWidthMax))
        return false;
    ChangeDouble(textWidth, f, kBarcPropTextW);
    return true;
}

bool ZvDbBarcode::SetTextCharSpace(double s)
{
    // The spacing is in text heights, added to each glyph's advance before the width factor is
    // applied.
    if (!(s >= 0.0 && s <= kBarcCharSpaceMax))
        return false;
    ChangeDouble(charSpace, s, kBarcPropTextCS);
    return true;
}

bool ZvDbBarcode::SetTextAlign(int32_t n)
{
    if (n < kBarcAlignLeft || n > kBarcAlignRight)
        return false;
    if (n != textAlign) {
        const int32_t old = textAlign;
        textAlign = n;
        ReportInt(kBarcPropTextAlign, old, n);
    }
    return true;
}

bool ZvDbBarcode::SetTextResolution(int32_t n)
{
    const int32_t old = CurveResolution();
    // Unlike the four text setters before it, this one answers false for an unchanged value.
    if (n < kBarcResolutionMin || n > kBarcResolutionMax || n == old)
        return false;
    StoreCurveResolution(n);
    ReportInt(kBarcPropTextRes, old, n);
    return true;
}

bool ZvDbBarcode::SetEcLevel(int32_t n)
{
    if (n == ecLevel)
        return false;
    const int32_t old = ecLevel;
    ecLevel = n;
    ReportInt(kBarcPropEcLevel, old, n);
    return true;
}

// The frame.

CGePoint ZvDbBarcode::GetCornerPoint() const
{
    // Taken from the unrotated rectangle, then turned about the centre. For centre (10, 10) and
    // size 4 by 2 the corner is (8, 9), and after a quarter turn (11, 8).
    CGePoint corner{centre.x - width / 2.0, centre.y - height / 2.0};
    geRotatePoint(corner, centre, rotation);
    return corner;
}

std::array<CGePoint, kBarcFramePoints> ZvDbBarcode::GetFramePoints() const
{
    const double w = width / 2.0;
    const double h = height / 2.0;
    // Even indices are corners, odd ones side middles, and the point opposite index i is (i + 4) %
    // 8. Update, PutGrip and the two frame methods depend on this order.
    const std::array<CGePoint, kBarcFramePoints> offsets{
        {{-w, -h}, {-w, 0.0}, {-w, h}, {0.0, h}, {w, h}, {w, 0.0}, {w, -h}, {0.0, -h}}};
    std::array<CGePoint, kBarcFramePoints> out{};
    for (size_t i = 0; i < offsets.size(); ++i) {
        out[i] = centre + offsets[i];
        geRotatePoint(out[i], centre, rotation);
    }
    return out;
}

void ZvDbBarcode::FrameToPolyline(CGePolyline& out) const
{
    const auto frame = GetFramePoints();
    for (const size_t i : {0u, 2u, 4u, 6u}) {
        CGePoint last;
        // With vertex merging on, a corner that falls on the previous vertex is skipped. Vertices
        // already in the polyline are kept and take part in that test.
        if (geState().geMergeVertices && out.GetLastPoint(last) && geCoincide(last, frame[i]))
            continue;
        out.AddVertex(frame[i], 0, 0.0, 0.0);
    }
    out.SetClosed(true);
}

void ZvDbBarcode::AddFrameToRegenBuffer(CRegenBuffer* target) const
{
    if (!target)
        return;
    const auto frame = GetFramePoints();
    const std::array<CGePoint, 4> corners{frame[0], frame[2], frame[4], frame[6]};
    target->AppendPolygon(corners, kRegenClosed);
}

// Transforms.

void ZvDbBarcode::Move(const CGePoint& vector)
{
    if (vector.x == 0.0 && vector.y == 0.0)
        return;
    const auto before = Snapshot();
    centre = centre + vector;
    EndCompoundEdit(before);
}

void ZvDbBarcode::Scale(const CGePoint& base, double sx, double sy)
{
    // A zero factor would collapse the symbol to no size, so the whole scale is refused.
    if (sx == 0.0 || sy == 0.0)
        return;
    const auto before = Snapshot();
    centre = {base.x + sx * (centre.x - base.x), base.y + sy * (centre.y - base.y)};
    // The centre follows the signed factors, but the size takes the smaller magnitude for both
    // sides and so keeps its proportion. With factors -2 and 3 about the origin, a 4 by 2 barcode
    // at (1, 1) goes to (-2, 3) and becomes 8 by 4.
    const double f = sx == sy ? std::fabs(sx) : std::min(std::fabs(sx), std::fabs(sy));
    width *= f;
    height *= f;
    EndCompoundEdit(before);
}

void ZvDbBarcode::Rotate(const CGePoint& base, double angle)
{
    // The centre travels round the base and the symbol's own angle then grows by the same amount,
    // so the barcode turns as a rigid body.
    geRotatePoint(centre, base, angle);
    SetAngle(angle + rotation);
}

void ZvDbBarcode::Mirror(const CGePoint&, const CGePoint&) {}

void ZvDbBarcode::Displace(const CGePoint&) {}

bool ZvDbBarcode::Offset(double distance, int32_t* counter, ZvDbEntity** first)
{
    return entNoOffset(distance, counter, first);
}

bool ZvDbBarcode::Osnap(ZvSnapQuery& query) const
{
    return entNoSnap(query);
}

bool ZvDbBarcode::HitRect(const CGeRect& rect, bool crossing, bool, double step) const
{
    return HitRectByRegen(rect, crossing, step);
}

// Turns each generated symbol polygon into a polyline of the same block. The human-readable line
// is not among those polygons and yields no pieces, and the barcode itself is left in place.
bool ZvDbBarcode::Explode(int32_t* counter, ZvDbEntity** first)
{
    // Both outputs are cleared before any test, so a refused explode leaves 0 and null behind.
    if (counter)
        *counter = 0;
    if (first)
        *first = nullptr;
    ZvDbBlock* home = Block();
    const auto piece = dbExplodePieces().polyline;
    if (Polygons().Empty() || !home || !piece)
        return false;
    int32_t made = 0;
    for (const CYqObject* o = Polygons().First(); o; o = o->Next()) {
        // Declared outside the inner scope because the two guards must end before OnEntityAdded is
        // called, while the piece is still needed.
        ZvDbEntity* pline = nullptr;
        {
            // The piece is made silently; the one report follows below.
            DbEventsOff events;
            DbUndoOff undo(home->Drawing());
            pline = piece(*home, *static_cast<const CItemPline*>(o), true);
        }
        // Stops at the first piece that cannot be made; those already made stay in the block and
        // are counted.
        if (!pline)
            break;
        // Saved before CopyCommon brings over the barcode's properties: whether a piece is closed
        // is its own matter, not the barcode's.
        const uint32_t own = pline->flags & kEntFlagClosed;
        pline->CopyCommon(*this, true);
        // Extended data belongs to the barcode alone.
        pline->flags = (pline->flags & ~(kEntFlagClosed | kEntFlagXData | kEntFlagHatchBoundary)) | own;
        // Brought up to date before the drawing is told of it, so the announcement concerns a
        // finished piece.
        pline->Update();
        home->Drawing().OnEntityAdded(*pline, false);
        if (made == 0 && first)
            *first = pline;
        ++made;
    }
    if (counter)
        *counter = made;
    return made > 0;
}
