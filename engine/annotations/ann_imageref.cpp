// ZvDbImageRef: construction, copies, the record it shows, snapshots and their change report, the
// reporting setters, transforms, resampling with undo and fitting to the image's aspect.
#include "engine/annotations/ann_imageref.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_image.h"
#include "engine/database/db_record_walk.h"
#include "engine/database/db_snapshot.h"
#include "engine/database/db_tables.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// The snapshot: centre, width, height, angle and the vertical flip flag.
#pragma pack(push, 1)
struct ImgRefSnap {
    // The field order is the byte layout of a snapshot. Snapshot and SaveSnapshot fill the struct
    // by position, so a reordered field must be moved in both of them too.
    double x;
    double y;
    double w;
    double h;
    double a;
    // A byte is used instead of a bool because a restored buffer may hold any value here; the
    // readers compare it with 0.
    uint8_t flip;
};
#pragma pack(pop)
// Five doubles and one byte make 5 * 8 + 1 = 41 bytes. Without the packing, the struct would
// normally be padded to 48 and this check would fail.
static_assert(sizeof(ImgRefSnap) == kImgRefSnapshotSize);

} // namespace

// The remaining members keep the defaults of the class: no record, sides of 1 by 1 and square
// pixels.
ZvDbImageRef::ZvDbImageRef(ZvDbBlock* ownerBlock, uint64_t entityId)
    : ZvDbEntity(kEntTypeImageRef, ownerBlock, entityId)
{
    flags |= kEntFlagClosed;
}

ZvDbImageRef::~ZvDbImageRef() = default;

ZvDbImage* ZvDbImageRef::Image() const
{
    ZvDbDrawing* drw = GetDrawing();
    // The record is found by its id in the table, never through the address kept: it may have
    // been deleted (and freed) and made again by undo, or the reference copied away from it (a
    // copy into another drawing names that drawing's record until it is bound here).
    if (!drw || imageId == 0 || fromOtherDrawing)
        return nullptr;
    // The table lookup gives a general record, so the cast relies on the image table holding
    // ZvDbImage records.
    return static_cast<ZvDbImage*>(drw->Images().FindById(imageId));
}

// Normally the pointer is looked up again by id before the visitor sees it, so a record that has
// left the table is passed as null and not as an old address.
void ZvDbImageRef::VisitClassRecords(DbRecordVisitor& visitor)
{
    // A copy's record of the drawing it came from is handed over once, to be bound to its own.
    if (!fromOtherDrawing)
        image = Image();
    // From the next visit on, the record is looked up in this drawing again.
    fromOtherDrawing = false;
    visitor.Slot(image);
    // The id follows whatever the slot holds after the visit, because Image() searches by id and
    // would otherwise still look for the earlier record.
    imageId = image ? image->id : 0;
}

// The display bitmaps and the last queried pixel are not copied, so the clone has no picture of
// its own until its Update runs. The target block takes ownership, and the returned pointer only
// refers to the new entity.
ZvDbEntity* ZvDbImageRef::Clone(ZvDbBlock& target) const
{
    auto made = std::make_unique<ZvDbImageRef>(&target);
    // The copy names the record as it is; a copy into another drawing is bound there afterwards.
    made->image = Image();
    made->imageId = made->image ? made->image->id : 0;
    // A clone without a record is not marked, since there is nothing to bind later.
    made->fromOtherDrawing = made->image && &target.Drawing() != GetDrawing();
    made->centre = centre;
    made->width = width;
    made->height = height;
    made->border = border;
    made->reserved = reserved;
    made->squarePixels = squarePixels;
    made->transparency = transparency;
    made->trColor = trColor;
    made->alpha = alpha;
    made->angle = angle;
    made->grey = grey;
    made->resizeMode = resizeMode;
    made->columns = columns;
    made->rows = rows;
    made->flipHor = flipHor;
    made->flipVer = flipVer;
    return target.AddEntity(std::move(made));
}

// A side that is zero, negative, infinite or not a number leaves the present one in place, while
// the centre and border are taken as given. The sides must stay positive because SetWidth,
// SetHeight and FitAspect divide by them.
void ZvDbImageRef::StorePlace(const CGePoint& centrePoint, double w, double h, bool withBorder)
{
    centre = centrePoint;
    if (w > 0.0 && std::isfinite(w))
        width = w;
    if (h > 0.0 && std::isfinite(h))
        height = h;
    border = withBorder;
}

void ZvDbImageRef::ClearLastPixel()
{
    lastX = lastY = 0.0;
    lastColour = 0;
    lastGrey = 0;
}

// Snapshots and the change report.

std::array<uint8_t, kImgRefSnapshotSize> ZvDbImageRef::Snapshot() const
{
    return dbSnapshotBytes(ImgRefSnap{centre.x, centre.y, width, height, angle, uint8_t{flipVer}});
}

bool ZvDbImageRef::SaveSnapshot(std::span<uint8_t> buffer) const
{
    return dbSnapshotSave(ImgRefSnap{centre.x, centre.y, width, height, angle, uint8_t{flipVer}}, buffer);
}

// A buffer that cannot be loaded leaves the reference untouched. The change report is called
// directly and not through EndCompoundEdit, so no IsQuiet check is made here.
bool ZvDbImageRef::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    ImgRefSnap s{};
    if (!dbSnapshotLoad(buffer, s))
        return false;
    // The old values must be captured before the assignments below, as NotifyChanged compares them
    // with the members.
    const auto before = Snapshot();
    centre = {s.x, s.y};
    width = s.w;
    height = s.h;
    angle = s.a;
    flipVer = s.flip != 0;
    NotifyChanged(before);
    return true;
}

// Only values that differ are reported, by exact comparison: after a move by (3, 0) from (1, 1),
// the x coordinate is reported as 1 to 4 and nothing else is.
void ZvDbImageRef::NotifyChanged(std::span<const uint8_t, kImgRefSnapshotSize> snapshot)
{
    const auto old = dbSnapshotValues<ImgRefSnap>(snapshot);
    // The three arrays run in parallel, so a value and its property id must keep the same position
    // in each.
    const std::array<double, 5> was{old.x, old.y, old.w, old.h, old.a};
    const std::array<double, 5> now{centre.x, centre.y, width, height, angle};
    const std::array<int32_t, 5> ids{kImgRefPropXc, kImgRefPropYc, kImgRefPropW, kImgRefPropH, kImgRefPropAngle};
    for (size_t i = 0; i < ids.size(); ++i)
        if (was[i] != now[i])
            ReportDouble(ids[i], 0, was[i], now[i]);
    if ((old.flip != 0) != flipVer)
        ReportBool(kImgRefPropFlipVer, old.flip != 0, flipVer);
}

// The transforms take a Snapshot first, change the members directly and finish here, which turns
// one edit into separate property reports.
void ZvDbImageRef::EndCompoundEdit(const std::array<uint8_t, kImgRefSnapshotSize>& before)
{
    if (!IsQuiet())
        NotifyChanged(before);
}

// Setters.

void ZvDbImageRef::SetImage(ZvDbImage* record, bool update)
{
    // Asking Image() instead of the kept pointer makes a deleted record count as none, so the old
    // id is then reported as 0.
    ZvDbImage* const held = Image();
    if (!record || record == held)
        return;
    const uint64_t oldId = held ? held->id : 0;
    image = record;
    // The pointer and the id must change together, since Image() finds the record by the id alone.
    imageId = record->id;
    if (update && record->Dib())
        Update();
    if (!IsQuiet())
        ReportIds(kImgRefPropImage, oldId, record->id);
}

// An unknown name changes nothing. Naming the record already shown also returns true, although
// SetImage then has nothing to do.
bool ZvDbImageRef::SetImageByName(std::u16string_view name)
{
    ZvDbDrawing* drw = GetDrawing();
    ZvDbTableRecord* found = drw ? drw->Images().FindByName(name) : nullptr;
    if (!found)
        return false;
    SetImage(static_cast<ZvDbImage*>(found), true);
    return true;
}

void ZvDbImageRef::SetCenter(const CGePoint& p)
{
    const CGePoint old = centre;
    centre = p;
    if (IsQuiet())
        return;
    if (old.x != p.x)
        ReportDouble(kImgRefPropXc, 0, old.x, p.x);
    if (old.y != p.y)
        ReportDouble(kImgRefPropYc, 0, old.y, p.y);
}

// The unchanged y passes through SetCenter and compares equal there, so only x can be reported.
void ZvDbImageRef::SetCenterX(double x)
{
    SetCenter({x, centre.y});
}

void ZvDbImageRef::SetCenterY(double y)
{
    SetCenter({centre.x, y});
}

// Nothing is checked here; the callers must pass valid sides. Both are stored before the first
// report, so whoever receives it sees the complete new size.
void ZvDbImageRef::SetSides(double w, double h)
{
    const double oldW = width;
    const double oldH = height;
    width = w;
    height = h;
    if (IsQuiet())
        return;
    if (oldW != w)
        ReportDouble(kImgRefPropW, 0, oldW, w);
    if (oldH != h)
        ReportDouble(kImgRefPropH, 0, oldH, h);
}

bool ZvDbImageRef::SetWidth(double w)
{
    // The negated comparison also refuses a value that is not a number, for which w > 0.0 is
    // false.
    if (!(w > 0.0) || !std::isfinite(w))
        return false;
    // With square pixels the rectangle keeps its present proportion: a width of 4 and height of 2
    // set to width 10 gives height 10 * 2 / 4 = 5. The bitmap is not consulted.
    SetSides(w, squarePixels ? w * height / width : height);
    return true;
}

bool ZvDbImageRef::SetHeight(double h)
{
    if (!(h > 0.0) || !std::isfinite(h))
        return false;
    SetSides(squarePixels ? h * width / height : width, h);
    return true;
}

bool ZvDbImageRef::SetSize(double w, double h)
{
    // Two independent sides could break the proportion that square pixels stand for, so the call
    // is refused while they are on.
    if (squarePixels || !(w > 0.0) || !(h > 0.0) || !std::isfinite(w) || !std::isfinite(h))
        return false;
    SetSides(w, h);
    return true;
}

void ZvDbImageRef::SetSquarePixels(bool on)
{
    if (on == squarePixels)
        return;
    // Switching on gives the image its aspect back: the vertical pixel size takes the horizontal.
    if (on)
        SetScaleY(GetPixelSizeX());
    // The flag is set last because SetScaleY would otherwise recompute the width as well. With a
    // pixel size of 2 and 50 rows, the height becomes 100 and the width stays. Without a picture,
    // SetScaleY changes nothing and only the flag is switched.
    squarePixels = on;
}

bool ZvDbImageRef::SetScaleX(double unitsPerPixel)
{
    if (!PixelDib() || !(unitsPerPixel > 0.0) || !std::isfinite(unitsPerPixel))
        return false;
    // At 0.5 units per pixel, 640 columns give a width of 320; with square pixels, 480 rows give a
    // height of 240.
    SetSides(unitsPerPixel * GetColumns(), squarePixels ? unitsPerPixel * GetRows() : height);
    return true;
}

bool ZvDbImageRef::SetScaleY(double unitsPerPixel)
{
    if (!PixelDib() || !(unitsPerPixel > 0.0) || !std::isfinite(unitsPerPixel))
        return false;
    SetSides(squarePixels ? unitsPerPixel * GetColumns() : width, unitsPerPixel * GetRows());
    return true;
}

bool ZvDbImageRef::SetPixelSize(double unitsPerPixel)
{
    if (!PixelDib() || !(unitsPerPixel > 0.0) || !std::isfinite(unitsPerPixel))
        return false;
    // Both sides come from the same pixel size below, so the proportion fits the flag without the
    // adjustment SetSquarePixels makes.
    squarePixels = true;
    SetSides(unitsPerPixel * GetColumns(), unitsPerPixel * GetRows());
    return true;
}

void ZvDbImageRef::SetAngle(double a)
{
    const double old = angle;
    angle = geNormAngle(a);
    // The comparison uses the normalised angle, so a different input that comes to the same
    // direction is not reported.
    if (!IsQuiet() && old != angle)
        ReportDouble(kImgRefPropAngle, 0, old, angle);
}

void ZvDbImageRef::SetBorder(bool on)
{
    const bool old = border;
    border = on;
    reserved = 0;
    if (!IsQuiet() && old != on)
        ReportBool(kImgRefPropBorder, old, on);
}

bool ZvDbImageRef::SetTransparency(int32_t mode)
{
    // The range also keeps out kImgRefTranspOldFile, so that mark cannot be set through this
    // setter.
    if (mode < kImgRefTranspNone || mode > kImgRefTranspAlpha)
        return false;
    const int32_t old = transparency;
    transparency = mode;
    if (!IsQuiet() && old != mode)
        ReportInt(kImgRefPropTransp, old, mode);
    return true;
}

void ZvDbImageRef::SetTransparentColor(uint32_t rgb)
{
    const uint32_t old = trColor;
    trColor = rgb;
    if (!IsQuiet() && old != rgb)
        ReportInt(kImgRefPropTrColor, static_cast<int32_t>(old), static_cast<int32_t>(rgb));
}

bool ZvDbImageRef::SetTransparentAlpha(int32_t value)
{
    // The check comes before the narrowing to a byte, where 256 would turn into 0.
    if (value < 0 || value > 255)
        return false;
    const uint8_t old = alpha;
    alpha = static_cast<uint8_t>(value);
    if (!IsQuiet() && old != alpha)
        ReportInt(kImgRefPropTrAlpha, old, alpha);
    return true;
}

// Like the other display setters here, this stores and reports the value but does not run Update.
void ZvDbImageRef::SetGrey(bool on)
{
    const bool old = grey;
    grey = on;
    if (!IsQuiet() && old != on)
        ReportBool(kImgRefPropGrey, old, on);
}

void ZvDbImageRef::SetFlipHor(bool on)
{
    const bool old = flipHor;
    flipHor = on;
    if (!IsQuiet() && old != on)
        ReportBool(kImgRefPropFlipHor, old, on);
}

// The vertical flip is part of the snapshot because Mirror changes it; the horizontal flip is not,
// and is reported only by its own setter.
void ZvDbImageRef::SetFlipVer(bool on)
{
    const bool old = flipVer;
    flipVer = on;
    if (!IsQuiet() && old != on)
        ReportBool(kImgRefPropFlipVer, old, on);
}

// Resampling and the image's aspect.

ZvUndoImageSize ZvDbImageRef::GetUndoSize() const
{
    // The pixel counts are those in effect: a reference with 0 own columns is recorded with the
    // column count of its bitmap.
    return {GetColumns(), GetRows(), resizeMode, width, height};
}

// This overload puts a recorded size back: it applies no limits, records no undo step and runs
// Update itself.
void ZvDbImageRef::Resize(const ZvUndoImageSize& size)
{
    columns = size.pixelWidth;
    rows = size.pixelHeight;
    resizeMode = size.mode;
    if (size.width > 0.0 && size.height > 0.0) {
        width = size.width;
        height = size.height;
    }
    Update();
}

// The rows come first and the columns last. The byte cap can refuse sizes that pass the side
// limit: 10000 by 10000 at 4 bytes a pixel is 400,000,000 bytes, above the cap of 335,544,320.
bool ZvDbImageRef::Resize(int32_t newRows, double w, double h, int32_t mode, int32_t newColumns)
{
    if (mode < 0 || mode > kImgRefResizeLast)
        return false;
    // One short side is enough: 800 columns with 4 rows selects the image's own size, which is
    // stored as 0 by 0 with the default filter.
    const bool own = newColumns < kImgRefResizeMinSide || newRows < kImgRefResizeMinSide;
    // A host's size drives an allocation at the next Update: the cap is checked now.
    if (!own && (newColumns > kImgRefResizeMaxSide || newRows > kImgRefResizeMaxSide ||
                 uint64_t{yqDibStride(32, static_cast<uint64_t>(newColumns))} * static_cast<uint64_t>(newRows) >
                     kImgRefResizeMaxBytes))
        return false;
    // The old size must be read before the members change, because the drawing receives it below
    // for undo.
    const ZvUndoImageSize old = GetUndoSize();
    columns = own ? 0 : newColumns;
    rows = own ? 0 : newRows;
    resizeMode = own ? kImgRefResizeDefault : mode;
    if (w > 0.0 && h > 0.0 && std::isfinite(w) && std::isfinite(h)) {
        width = w;
        height = h;
    }
    if (ZvDbDrawing* drw = GetDrawing())
        drw->OnImageResized(*this, old);
    return true;
}

void ZvDbImageRef::FitAspect()
{
    const ZvDbImage* record = Image();
    if (!record || !record->IsLoaded())
        return;
    const CYqDib& dib = *record->Dib();
    // The bitmap's own pixel counts are used, not the resampled ones, and the conversion to double
    // avoids an integer division.
    const double aspect = static_cast<double>(dib.Width()) / static_cast<double>(dib.Height());
    // One side grows and neither shrinks. For an aspect of 2, a 4 by 1 rectangle becomes 4 by 2,
    // and a 4 by 4 one becomes 8 by 4.
    if (width / height > aspect)
        height = width / aspect;
    else
        width = height * aspect;
}

// Transforms.

void ZvDbImageRef::Move(const CGePoint& vector)
{
    if (vector.x == 0.0 && vector.y == 0.0)
        return;
    const auto before = Snapshot();
    centre = centre + vector;
    EndCompoundEdit(before);
}

void ZvDbImageRef::Scale(const CGePoint& base, double sx, double sy)
{
    // A zero factor would collapse a side to 0, and later proportion calculations divide by the
    // sides.
    if (sx == 0.0 || sy == 0.0)
        return;
    const auto before = Snapshot();
    centre = entBoxScaleCentre(centre, base, sx, sy);
    // The signs affect only the centre above; the sides take the magnitudes and so stay positive.
    const double fx = std::fabs(sx);
    const double fy = std::fabs(sy);
    if (fx == fy || squarePixels) {
        // Square pixels allow one common factor, and the smaller is taken: factors 2 and 3 scale
        // both sides by 2.
        const double f = std::min(fx, fy);
        width *= f;
        height *= f;
    } else {
        width *= fx;
        height *= fy;
    }
    EndCompoundEdit(before);
}

void ZvDbImageRef::Rotate(const CGePoint& base, double a)
{
    if (a == 0.0)
        return;
    const auto before = Snapshot();
    // The centre and the angle are both passed to be changed, so the rectangle turns as a whole
    // about the base point.
    entBoxRotate(centre, angle, base, a);
    EndCompoundEdit(before);
}

void ZvDbImageRef::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    const auto before = Snapshot();
    entBoxMirror(centre, angle, p1, p2);
    // A turned rectangle alone cannot show a mirrored picture, so the flip carries the reversal. A
    // second mirroring switches it back.
    flipVer = !flipVer;
    EndCompoundEdit(before);
}
