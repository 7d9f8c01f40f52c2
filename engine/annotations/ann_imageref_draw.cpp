// ZvDbImageRef: the display bitmap's preparation and the extents (Update), the frame and its
// regeneration, hit tests, the ten grips and the pixel queries.
#include "engine/annotations/ann_imageref.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_image.h"
#include "engine/database/db_settings.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Outline corners among the frame points: lower left, upper left, upper right, lower right.
inline constexpr std::array<size_t, 4> kImgRefOutline{0, 2, 4, 6};

// Adds a half and lets the cast cut the fraction, so 99.5 gives 100 and 99.4 gives 99. The clamp
// comes before the cast because a double beyond the range of int32_t has no defined conversion;
// sums below zero give 0 and large ones stop at kImgRefResizeMaxSide.
int32_t ImgRefRoundHalfUp(double v)
{
    return static_cast<int32_t>(std::clamp(v + 0.5, 0.0, static_cast<double>(kImgRefResizeMaxSide)));
}

} // namespace

// The display bitmap.

const CYqDib* ZvDbImageRef::PixelDib() const
{
    // The working bitmap wins over the record's, as it holds the grey, flipped or resized picture.
    // Without one the record's own bitmap is answered, but only after PrepareDisplay has set
    // showsRecord.
    if (working)
        return working.get();
    const ZvDbImage* record = showsRecord ? Image() : nullptr;
    const CYqDib* dib = record ? record->Dib() : nullptr;
    return dib && !dib->Empty() ? dib : nullptr;
}

const CYqDib* ZvDbImageRef::DisplayDib() const
{
    // The rotated bitmap is for display only. Pixel queries go through PixelDib, whose rows and
    // columns still run along the sides of the frame.
    return rotated ? rotated.get() : PixelDib();
}

CYqDib* ZvDbImageRef::DisplayDib()
{
    // Either bitmap is held without const, by the reference or by its record.
    return const_cast<CYqDib*>(std::as_const(*this).DisplayDib());
}

void ZvDbImageRef::FixOldFileSize()
{
    // The mark stays until the picture is there: a record read from its own file gets it only
    // after the drawing's references were read.
    const ZvDbImage* record = Image();
    const CYqDib* dib = record ? record->Dib() : nullptr;
    // Returning before transparency is changed keeps the old-file mark, so the next PrepareDisplay
    // tries again.
    if (!dib || dib->Empty())
        return;
    transparency = kImgRefTranspNone;
    const double bw = dib->Width();
    const double bh = dib->Height();
    const double sx = width / bw;
    const double sy = height / bh;
    // Pixels that are already square need no resampling, so columns and rows stay as they are.
    if (sx == sy)
        return;
    // Old references keep their rectangle and get square pixels of the smaller pixel size.
    if (sy > sx) {
        // A 200 x 100 bitmap in a 100 x 100 rectangle has sx 0.5 and sy 1.0. It keeps its 200
        // columns and gets 100 / 0.5 = 200 rows, so both pixel sides become 0.5.
        columns = static_cast<int32_t>(bw);
        rows = ImgRefRoundHalfUp(height / sx);
    } else {
        columns = ImgRefRoundHalfUp(width / sy);
        rows = static_cast<int32_t>(bh);
    }
}

void ZvDbImageRef::PrepareDisplay()
{
    // Has to run before the steps below, since it may set the columns and rows that the resize
    // reads.
    if (transparency == kImgRefTranspOldFile)
        FixOldFileSize();
    // Earlier results are dropped first, so that an early return can't leave a bitmap made from
    // old settings or from another record.
    working.reset();
    rotated.reset();
    showsRecord = false;
    const ZvDbImage* record = Image();
    const CYqDib* source = record ? record->Dib() : nullptr;
    if (!source || source->Empty())
        return;
    // Set before the steps run: if the first one fails with no working bitmap made, PixelDib falls
    // back to the record's picture.
    showsRecord = true;
    // Each step works on the working bitmap, made from the record's when there is none yet; a
    // failing step ends the preparation with what the earlier ones made.
    const auto own = [&]() -> CYqDib* {
        // The flips work in place, and the source belongs to the record, so they need a copy of
        // it. A copy that fails leaves working empty.
        if (!working) {
            auto copy = std::make_unique<CYqDib>();
            if (!copy->Copy(*source))
                return nullptr;
            working = std::move(copy);
        }
        return working.get();
    };
    if (grey) {
        // The grey picture is written to a fresh bitmap straight from the source, so this step
        // needs no copy through own.
        auto made = std::make_unique<CYqDib>();
        if (!source->ToGray8(*made))
            return;
        working = std::move(made);
    }
    if (flipHor || flipVer) {
        // With both flips asked for, the first may succeed and the second fail. The copy taken
        // here brings back the grey picture in that case; without a grey picture it is null, and
        // putting it back returns the display to the record's bitmap.
        auto before = working ? std::make_unique<CYqDib>() : nullptr;
        if (before && !before->Copy(*working))
            return;
        CYqDib* target = own();
        if (!target || (flipHor && !target->FlipHorizontal()) || (flipVer && !target->FlipVertical())) {
            working = std::move(before);
            return;
        }
    }
    if (columns != 0 && rows != 0) {
        if (static_cast<uint32_t>(columns) == source->Width() && static_cast<uint32_t>(rows) == source->Height()) {
            // A requested size equal to the picture's own is stored as 0, which GetColumns and
            // GetRows read as "take the record's size".
            columns = rows = 0;
        } else {
            // The source may be the working bitmap itself, so the result goes to a new one and
            // replaces it only after the resampling has succeeded.
            const CYqDib& from = working ? *working : *source;
            auto made = std::make_unique<CYqDib>();
            // The resize mode is the bitmap's own filter code.
            const int32_t filter = std::clamp(resizeMode, 0, kImgRefResizeLast);
            if (columns < 0 || rows < 0 ||
                !from.ResampleGray(*made, static_cast<uint32_t>(columns), static_cast<uint32_t>(rows), filter))
                return;
            working = std::move(made);
        }
    }
    // Turning comes last and keeps its result apart from working, which leaves the unturned pixels
    // for PixelPoint.
    if (angle != 0.0) {
        auto made = std::make_unique<CYqDib>();
        const CYqDib& from = working ? *working : *source;
        if (!from.RotateViaLibrary(*made, angle) || made->Empty())
            return;
        rotated = std::move(made);
    }
}

void ZvDbImageRef::Update()
{
    // The display is prepared first, then the extents are stored, and the block's markers are
    // updated last, when both are in place.
    PrepareDisplay();
    SetExtents(GetExtents());
    if (Block())
        Block()->UpdateMarkers(this);
}

// The frame.

void ZvDbImageRef::GetFramePoints(std::span<CGePoint, kImgRefFramePoints> points) const
{
    const EntBoxFrame frame = entBoxFramePoints(TurnedBox());
    std::copy(frame.begin(), frame.end(), points.begin());
}

CGePoint ZvDbImageRef::GetCornerPoint(int32_t n) const
{
    // An index outside the frame points answers the centre instead of reading past the array.
    if (n < 0 || n >= static_cast<int32_t>(kImgRefFramePoints))
        return centre;
    std::array<CGePoint, kImgRefFramePoints> frame{};
    GetFramePoints(frame);
    return frame[static_cast<size_t>(n)];
}

void ZvDbImageRef::GetOutline(std::vector<CGePoint>& points) const
{
    std::array<CGePoint, kImgRefFramePoints> frame{};
    GetFramePoints(frame);
    // The corners are appended; points already in the caller's vector stay.
    for (const size_t i : kImgRefOutline)
        points.push_back(frame[i]);
}

CGeRect ZvDbImageRef::GetExtents() const
{
    return entBoxExtents(entBoxFramePoints(TurnedBox()));
}

bool ZvDbImageRef::ContainsPoint(const CGePoint& p) const
{
    // In the frame's own axes the turned rectangle is upright about the origin, so comparing with
    // the half sides is enough. For 8 x 5 the point (4, 2.5) is still inside, as the edges count.
    const CGePoint q = DrawingToFrame(p);
    return std::fabs(q.x) <= width / 2.0 && std::fabs(q.y) <= height / 2.0;
}

int32_t ZvDbImageRef::GetColumns() const
{
    if (columns != 0)
        return columns;
    const ZvDbImage* record = Image();
    const CYqDib* dib = record ? record->Dib() : nullptr;
    return dib && !dib->Empty() ? static_cast<int32_t>(dib->Width()) : 0;
}

int32_t ZvDbImageRef::GetRows() const
{
    if (rows != 0)
        return rows;
    const ZvDbImage* record = Image();
    const CYqDib* dib = record ? record->Dib() : nullptr;
    return dib && !dib->Empty() ? static_cast<int32_t>(dib->Height()) : 0;
}

double ZvDbImageRef::GetPixelSizeX() const
{
    const int32_t n = GetColumns();
    // GetColumns answers 0 without a picture or a set size, and the test keeps that out of the
    // division. A width of 8 over 400 columns gives 0.02.
    return n > 0 ? width / n : 0.0;
}

double ZvDbImageRef::GetPixelSizeY() const
{
    const int32_t n = GetRows();
    return n > 0 ? height / n : 0.0;
}

void ZvDbImageRef::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    std::vector<CGePoint> outline;
    GetOutline(outline);
    if (CRegenBuffer* target = context.target) {
        // The counts are reset, so the outline replaces what the target held; the other path below
        // adds to the list instead.
        target->pointCount = 0;
        target->polygonCount = 0;
        target->AppendPolygon(outline, kRegenClosed);
        if (xform)
            CRegenBuffer::Transform(context.target, xform);
        return;
    }
    CGePolyline frame;
    for (const CGePoint& p : outline)
        frame.AddVertex(p, 0, 0.0, 0.0);
    frame.SetClosed(true);
    frame.Transform(xform);
    gePlineListAdd(items, frame, 0);
}

bool ZvDbImageRef::HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const
{
    if (HitRectByRegen(rect, crossing, step))
        return true;
    // The frame is tried first. The inside counts only for a pick with the drawing's setting on,
    // and then only the middle of the rectangle is tested.
    if (!pick || !DrawingSettings().selectInsideImages)
        return false;
    return ContainsPoint({(rect.left + rect.right) / 2.0, (rect.bottom + rect.top) / 2.0});
}

// Grips.

bool ZvDbImageRef::GetGrip(int32_t n, ZvGrip& grip) const
{
    return entBoxGetGrip(*this, TurnedBox(), n, grip);
}

bool ZvDbImageRef::PutGrip(int32_t n, const CGePoint& point, double angleValue, int32_t)
{
    return entBoxPutGrip(n, point, angleValue,
                         {[this](const CGePoint& p) { SetCenter(p); }, [this](double a) { SetAngle(a); },
                          [this](int32_t grip, const CGePoint& p) { ResizeByCorner(grip, p); },
                          [this](int32_t grip, const CGePoint& p) { ResizeByEdge(grip, p); }});
}

void ZvDbImageRef::ResizeByEdge(int32_t grip, const CGePoint& p)
{
    // The side goes through its setter first (square pixels change the other with it).
    const EntTurnedBox to = entBoxEdgeDrag(TurnedBox(), grip, p);
    // A refused side ends the drag before the centre moves, so the box stays as it was.
    if (!(entBoxEdgeAcrossWidth(grip) ? SetWidth(to.width) : SetHeight(to.height)))
        return;
    SetCenter(to.centre);
}

void ZvDbImageRef::ResizeByCorner(int32_t grip, const CGePoint& p)
{
    // Grip 2 lower left, 4 upper left, 6 upper right, 8 lower right: the dragged corner's signs.
    const double sx = grip <= 4 ? -1.0 : 1.0;
    const double sy = grip == 4 || grip == 6 ? 1.0 : -1.0;
    // The corner opposite the dragged one, which has to stay in place. It is taken from the old
    // sides, so it must be worked out before a setter changes them.
    const CGePoint fixedFrame{-sx * width / 2.0, -sy * height / 2.0};
    const CGePoint fixed = FrameToDrawing(fixedFrame);
    const CGePoint q = DrawingToFrame(p);
    const double dw = std::fabs(q.x - fixedFrame.x);
    const double dh = std::fabs(q.y - fixedFrame.y);
    // With square pixels one side decides: the dragged height is turned into the width it would
    // need, and the larger wins. For 8 x 4 dragged to 10 by 6 that is max(10, 6 / 0.5) = 12.
    const bool done = squarePixels ? SetWidth(std::max(dw, dh / (height / width))) : SetSize(dw, dh);
    if (!done)
        return;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Width and height are read again here, as the setter may have stored other sides than the
    // dragged ones. The centre lies half a diagonal from the fixed corner, turned by the angle.
    const double hx = sx * width / 2.0;
    const double hy = sy * height / 2.0;
    SetCenter({fixed.x + hx * c - hy * s, fixed.y + hx * s + hy * c});
}

// Pixel queries.

bool ZvDbImageRef::PixelPoint(int32_t column, int32_t row, double& x, double& y) const
{
    const CYqDib* dib = PixelDib();
    if (!dib || column < 0 || row < 0 || static_cast<uint32_t>(column) >= dib->Width() ||
        static_cast<uint32_t>(row) >= dib->Height())
        return false;
    const double pw = width / dib->Width();
    const double ph = height / dib->Height();
    // Rows count as the bitmap stores them: a bottom-up bitmap's first row is the lowest.
    const uint32_t fromBottom = dib->TopDown() ? dib->Height() - 1 - static_cast<uint32_t>(row) : row;
    // The half pixel leads to the pixel's middle: with width 8 and 4 columns, column 0 lies at -4
    // + 1 = -3 in the frame.
    const CGePoint p =
        FrameToDrawing({-width / 2.0 + pw / 2.0 + pw * column, -height / 2.0 + ph / 2.0 + ph * fromBottom});
    x = p.x;
    y = p.y;
    return true;
}

bool ZvDbImageRef::GetPixelColor(int32_t column, int32_t row, double& x, double& y, uint32_t& value)
{
    if (!PixelPoint(column, row, x, y))
        return false;
    // PixelPoint has just answered true, so the bitmap exists and the column and row are inside
    // it.
    const CYqDib& dib = *PixelDib();
    const auto c = static_cast<uint32_t>(column);
    const auto r = static_cast<uint32_t>(row);
    uint32_t colour = 0;
    switch (dib.Bits()) {
    case 1: {
        uint8_t bit = 0;
        dib.GetPixelBit(c, r, bit);
        colour = bit ? 0xFFFFFFu : 0u;
        break;
    }
    case 8: {
        uint8_t index = 0;
        dib.GetPixelIndex(c, r, index);
        if (!dib.GetPalColorRef(index, colour))
            colour = 0;
        break;
    }
    case 24:
    case 32: {
        uint8_t red = 0, green = 0, blue = 0;
        dib.GetPixelRgb(c, r, red, green, blue);
        // Red goes into the lowest byte: 255, 128, 0 gives 0x0080FF.
        colour = uint32_t{red} | uint32_t{green} << 8 | uint32_t{blue} << 16;
        break;
    }
    default:
        // For another bit depth x and y are already written, while value and the remembered pixel
        // stay unchanged.
        return false;
    }
    value = colour;
    lastX = x;
    lastY = y;
    lastColour = colour;
    return true;
}

bool ZvDbImageRef::GetPixelGrey(int32_t column, int32_t row, double& x, double& y, uint32_t& value)
{
    if (!PixelPoint(column, row, x, y))
        return false;
    const CYqDib& dib = *PixelDib();
    const auto c = static_cast<uint32_t>(column);
    const auto r = static_cast<uint32_t>(row);
    uint8_t g = 0;
    switch (dib.Bits()) {
    case 1: {
        uint8_t bit = 0;
        dib.GetPixelBit(c, r, bit);
        g = bit ? 255 : 0;
        break;
    }
    case 8: {
        uint8_t index = 0;
        uint8_t red = 0, green = 0, blue = 0;
        dib.GetPixelIndex(c, r, index);
        if (!dib.GetPalColor(index, red, green, blue))
            red = green = blue = 0;
        // Only an entry with unequal parts is converted to grey; otherwise the index is the
        // answer. A failed palette read goes the same way, its parts being zeroed.
        g = red == green && green == blue ? index : yqRgbToGray(red, green, blue);
        break;
    }
    case 24:
    case 32: {
        uint8_t red = 0, green = 0, blue = 0;
        dib.GetPixelRgb(c, r, red, green, blue);
        g = yqRgbToGray(red, green, blue);
        break;
    }
    default:
        return false;
    }
    value = g;
    lastX = x;
    lastY = y;
    // The grey has its own field, while the position is shared with GetPixelColor, so the last
    // query of either kind decides it.
    lastGrey = g;
    return true;
}
