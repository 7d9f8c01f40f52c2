// ZvDbBarcode: the layout of the symbol and its human-readable line, regeneration, the contour,
// extents and grips.
#include "engine/entities/ent_barcode.h"
#include "engine/entities/ent_text.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlist.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_state.h"
#include "engine/database/db_textstyle.h"
#include "engine/fonts/yqfont.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// GetPath lays the line out at this level.
inline constexpr int32_t kBarcPathLevel = 1;
// Cells of the EAN digit groups.
inline constexpr int32_t kBarcEan13Cells = 6;
// One leading digit outside the bars and two groups of six cells: 1 + 2 * 6 = 13.
inline constexpr int32_t kBarcEan13Chars = 13;
inline constexpr int32_t kBarcEan8Cells = 4;
// Two groups of four cells and no leading digit: 2 * 4 = 8.
inline constexpr int32_t kBarcEan8Chars = 8;
// The regeneration group flags of the symbol: solid barcodes, the entity's solid filling, with
// its outline, and plain closed polygons.
inline constexpr uint32_t kBarcGroupSolid = 17;
inline constexpr uint32_t kBarcGroupFilled = 7;
inline constexpr uint32_t kBarcGroupFilledOutline = 15;
inline constexpr uint32_t kBarcGroupPlain = 1;

// A barcode without a drawing counts as solid.
bool BarcodeSolidSetting(const ZvDbEntity& e)
{
    const ZvDbDrawing* drw = e.GetDrawing();
    return !drw || drw->BarcodeSolid();
}

// A TrueType face or a vector font with curve points draws finer with more segments.
bool BarcodeCurvedFont(const ZvDbTextStyle* style)
{
    return style && (style->FontKind() == kTStyleKindTrueType || style->Font().IsTrueType() || style->Font().PointFlags());
}

CGePoint BarcodeAlong(const CGePoint& from, double angle, double distance)
{
    CGePoint out;
    gePolarPoint(from, angle, distance, out);
    return out;
}

void BarcodeTransformList(CYqList& list, const CGeXform* xform)
{
    // A null transform means the items stay as they are. The list may hold only CItemPline items,
    // since the cast below is unchecked.
    if (!xform)
        return;
    for (CYqObject* o = list.First(); o; o = o->Next())
        static_cast<CItemPline*>(o)->Transform(xform);
}

// Hands over the items themselves, not copies, and leaves the source list empty.
void BarcodeMoveAll(CYqList& list, CYqList& into)
{
    for (auto& item : list.DetachAll())
        (void)into.Append(std::move(item));
}

// A grip drag in proportional mode: Ctrl held without Shift.
bool BarcodeGripCtrl()
{
    const ApiState& state = apiState();
    return state.wndGripCtrl && !state.wndGripShift;
}

double BarcodeSign(double v)
{
    // Zero counts as positive, so the result can be used as a direction factor without ever wiping
    // out a size.
    return v < 0.0 ? -1.0 : 1.0;
}

} // namespace

// Layout.

uint32_t ZvDbBarcode::RegenGroupFlag() const
{
    // The drawing's setting outranks the entity's own filling, which matters only when that
    // setting is off. A lineweight other than 0 then adds the outline.
    if (BarcodeSolidSetting(*this))
        return kBarcGroupSolid;
    if (IsSolidFilled())
        return Lineweight() != 0 ? kBarcGroupFilledOutline : kBarcGroupFilled;
    return kBarcGroupPlain;
}

// Derives everything that depends on the fields: the symbol's origin and size, its polygons, the
// extents and the text zone. The steps build on each other, so the height must be settled before
// the corner, and the corner before the symbol is generated.
void ZvDbBarcode::Update()
{
    if (BarcodeSolidSetting(*this))
        flags &= ~kEntFlagClosed;
    else
        flags |= kEntFlagClosed;
    // A width too small to use leaves the previous symbol width standing.
    if (width > kBcHeightMin)
        symbolWidth = width;
    const int32_t code = Symbology();
    if (!bcIsMatrix(code)) {
        const CGePoint corner = GetCornerPoint();
        if (hideText) {
            origin = corner;
            CGeBarcode::SetHeight(height);
            guardExtension = 0.0;
        } else {
            // The text takes its share from the bottom of the frame and the bars get the rest.
            // With height 10 and factor 0.2 the text is 2 high and the gap 0.3, so the bars start
            // 2.3 above the corner and are 7.7 high; guardExtension becomes 1.3.
            const double t = textHeight * height;
            const double g = kBarcTextGap * t;
            origin = BarcodeAlong(corner, rotation + kGeHalfPi, t + g);
            CGeBarcode::SetHeight(height - t - g);
            if (t / 2.0 + g >= 0.0)
                guardExtension = t / 2.0 + g;
        }
    } else {
        // The height of this symbology is an outcome, not an input: a measuring pass finds
        // symbolHeight and the frame adopts it. The measured list is thrown away. If measuring
        // fails, the present height is used instead.
        if (code == kBcDataMatrixRect) {
            CYqList measured;
            if (CGeBarcode::Generate(&measured, *this, code, kBcGenerateMeasure))
                height = symbolHeight;
            else
                CGeBarcode::SetHeight(height);
        } else {
            // The other matrix symbols are square, and the width decides.
            height = width;
            CGeBarcode::SetHeight(width);
        }
        // Only now, because the corner depends on the height that may just have changed.
        origin = GetCornerPoint();
        guardExtension = 0.0;
    }
    // While marker updates are suppressed, the costly generation and the text zone are skipped and
    // keep their former results; the extents are still renewed.
    const bool suppressed = apiState().wndSuppressMarkerUpdate;
    if (!suppressed)
        CGeBarcode::Generate(nullptr, *this, code, kBcGenerateDraw);
    const auto frame = GetFramePoints();
    // The box is grown over all four turned corners, as any of them can be outermost. A 4 by 2
    // barcode at a quarter turn has extents 2 wide and 4 high.
    CGeRect box{frame[0].x, frame[0].y, frame[0].x, frame[0].y};
    for (const size_t i : {2u, 4u, 6u})
        box = {std::min(box.left, frame[i].x), std::min(box.bottom, frame[i].y), std::max(box.right, frame[i].x),
               std::max(box.top, frame[i].y)};
    SetExtents(box);
    if (suppressed)
        return;
    // The corner of the whole frame, not the raised origin of the bars: the text line stands on
    // the frame's bottom edge.
    const CGePoint corner = GetCornerPoint();
    std::array<double, 5> bounds{};
    textZone = {};
    if (GetDigitGroupBounds(bounds)) {
        for (size_t i = 0; i < bounds.size(); ++i)
            textZone[i] = BarcodeAlong(corner, rotation, bounds[i]);
    } else {
        // Without digit groups only the first two points are used, set in by the quiet zone at
        // either end. Width 50 and quiet zone 5 put them 5 and 45 along the edge.
        textZone[0] = BarcodeAlong(corner, rotation, quietZone);
        textZone[1] = BarcodeAlong(corner, rotation, width - quietZone);
    }
}

// Makes one record per character, in text order and unrotated. LayoutTextLine pairs records with
// digit cells by position, so a character without a glyph still gets a record, with no outlines
// and no advance.
std::vector<BarcodeGlyphRecord> ZvDbBarcode::GlyphRecords(int32_t level, double textH, double widthFactor) const
{
    std::vector<BarcodeGlyphRecord> records;
    // Without a style there is no font; the empty result makes LayoutTextLine draw nothing.
    if (!style)
        return records;
    CYqFont& font = style->Font();
    YqGlyphPlace place;
    place.height = textH;
    place.widthFactor = widthFactor;
    for (const char16_t c : Data()) {
        BarcodeGlyphRecord rec;
        rec.outlines = std::make_unique<CYqList>();
        const CYqGlyph* glyph = font.GetGlyph(c, true);
        if (glyph) {
            // For a glyph advance of 0.6, spacing 0.1, height 2 and width factor 1.5 this gives
            // 0.7 * 2 * 1.5 = 2.1.
            rec.advance = (glyph->advance + charSpace) * textH * widthFactor;
            if (c != u' ') {
                // Below level 1 only the first contour is taken, so further contours such as the
                // holes of a letter are left out. A space has an advance but never outlines.
                const uint32_t contours = level >= 1 ? glyph->ContourCount() : std::min<uint32_t>(1, glyph->ContourCount());
                for (uint32_t n = 0; n < contours; ++n) {
                    CGePolyline outline;
                    if (glyph->ContourToPolyline(place, n, outline, level >= 1 ? level : 0))
                        gePlineListAdd(*rec.outlines, outline, 0);
                }
            }
        }
        bool any = false;
        for (const CYqObject* o = rec.outlines->First(); o; o = o->Next())
            for (const CGeVertex* v = static_cast<const CItemPline*>(o)->FirstVertex(); v; v = v->NextVertex()) {
                // The first vertex sets the edge instead of being compared with 0, so outlines
                // lying wholly left of the pen still give their true, negative edge.
                rec.rightEdge = any ? std::max(rec.rightEdge, v->point.x) : v->point.x;
                any = true;
            }
        records.push_back(std::move(rec));
    }
    return records;
}

void ZvDbBarcode::LayoutTextLine(CYqList& out, int32_t level) const
{
    if (!ShowsTextLine())
        return;
    const int32_t code = Symbology();
    const bool ean = bcIsEan(code);
    const double t = textHeight * height;
    // EAN digits are fitted to the bars further down, so a width factor of the user's would have
    // no place here.
    const double k = ean ? 1.0 : textWidth;
    std::vector<BarcodeGlyphRecord> records = GlyphRecords(level, t, k);
    if (records.empty())
        return;
    // The last character counts up to its ink, the others with their full advance, so that the
    // spacing after the text does not push it off centre. Advances of 3 and 3 before a last right
    // edge of 2.5 make 8.5.
    double total = records.back().rightEdge;
    for (size_t i = 0; i + 1 < records.size(); ++i)
        total += records[i].advance;
    const double a = rotation;
    const CGePoint u{std::cos(a), std::sin(a)};
    // Placing moves the outlines out of the record into the result, so a record can be placed only
    // once.
    const auto place = [&](BarcodeGlyphRecord& rec, const CGePoint& at) {
        gePlineListMove(*rec.outlines, at.x, at.y);
        BarcodeMoveAll(*rec.outlines, out);
    };
    if (ean) {
        // Points 1 and 2 bound the first digit group, and its cell width serves the second group
        // too.
        const double span = geDistance(textZone[1], textZone[2]);
        const int32_t cells = code == kBcEan13 ? kBarcEan13Cells : kBarcEan8Cells;
        const int32_t wanted = code == kBcEan13 ? kBarcEan13Chars : kBarcEan8Chars;
        const double cell = span / cells;
        // Guards the division below; text without any width is not drawn.
        if (!(total > 0.0))
            return;
        // Stretches the text so that its total width would fill the wanted number of cells. For
        // cells 3 wide, 13 digits and a total of 26, the factor is 3 * 13 / 26 = 1.5.
        const double q = cell * wanted / total;
        for (BarcodeGlyphRecord& rec : records) {
            // The stretch is along x, so it must come before the rotation; advance and rightEdge
            // are distances along the line and need only the factor.
            gePlineListScale(*rec.outlines, {}, q, 1.0);
            gePlineListRotate(*rec.outlines, {}, a);
            rec.advance *= q;
            rec.rightEdge *= q;
        }
        // Only the characters the text has: a text not (yet) completed to its digits is shorter.
        const size_t count = std::min(records.size(), static_cast<size_t>(wanted));
        size_t taken = 0;
        if (code == kBcEan13 && count > 0) {
            BarcodeGlyphRecord& lead = records[taken++];
            // The leading digit stands outside the bars, its right edge at the first zone point.
            place(lead, textZone[0] - lead.rightEdge * u);
        }
        for (int32_t group = 0; group < 2; ++group) {
            const CGePoint& start = textZone[group == 0 ? 1 : 3];
            for (int32_t c = 0; c < cells && taken < count; ++c) {
                BarcodeGlyphRecord& rec = records[taken++];
                // Centres the digit's ink in its cell. In the second cell, 3 wide, a digit with
                // right edge 2 starts at 1.5 * 3 - 1 = 3.5 from the group's start.
                const double along = (c + 0.5) * cell - rec.rightEdge / 2.0;
                place(rec, start + along * u);
            }
        }
        return;
    }
    // Each glyph is turned about its own pen origin first, as placing it afterwards is a plain
    // shift.
    for (BarcodeGlyphRecord& rec : records)
        gePlineListRotate(*rec.outlines, {}, a);
    CGePoint pen = textZone[0];
    // Between zone ends 5 and 45, a text 20 long starts at 15 when centred and at 25 when
    // right-aligned. A text longer than the zone is not shrunk: centred, it overhangs both ends
    // equally.
    if (textAlign == kBarcAlignCentre)
        pen = geMidpoint(textZone[0], textZone[1]) - (total / 2.0) * u;
    else if (textAlign == kBarcAlignRight)
        pen = textZone[1] - total * u;
    for (BarcodeGlyphRecord& rec : records) {
        const double advance = rec.advance;
        place(rec, pen);
        pen = pen + advance * u;
    }
}

// Regeneration and the contour.

void ZvDbBarcode::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    const bool suppressed = apiState().wndSuppressMarkerUpdate;
    if (CRegenBuffer* target = context.target) {
        if (suppressed) {
            AddFrameToRegenBuffer(target);
        } else {
            const uint32_t group = RegenGroupFlag();
            // The text line follows only when the symbol itself went into the target.
            if (AddToRegenBuffer(context.target, group) && ShowsTextLine()) {
                target->plainOutline = true;
                const double t = textHeight * height;
                // The detail is chosen from the text's height together with the transform and step
                // of this view, so small text costs fewer vertices.
                const int32_t level = entTextDetailLevel(CurveResolution(), DrawingSettings().textResolution, t,
                                                         BarcodeCurvedFont(style), xform, context.step);
                CYqList line;
                LayoutTextLine(line, level);
                const uint32_t lineFlags = style && style->Closed() ? group : 0;
                CRegenBuffer::AddPlines(context.target, static_cast<uint8_t>(lineFlags), line);
            }
        }
        // Everything above goes in untransformed and is transformed once, here at the end.
        if (xform)
            CRegenBuffer::Transform(context.target, xform);
        return;
    }
    if (suppressed) {
        CItemPline* frame = gePlineListAddEmpty(items, 0);
        FrameToPolyline(*frame);
        frame->Transform(xform);
        return;
    }
    if (Polygons().Empty())
        return;
    // Worked on in a list of its own: the transform must touch neither the barcode's stored
    // polygons nor items the caller already had.
    CYqList made;
    gePlineListCopy(made, Polygons(), false, 0);
    if (ShowsTextLine()) {
        const double t = textHeight * height;
        LayoutTextLine(made, entTextDetailLevel(CurveResolution(), DrawingSettings().textResolution, t,
                                                BarcodeCurvedFont(style), xform, context.step));
    }
    BarcodeTransformList(made, xform);
    BarcodeMoveAll(made, items);
}

// Adds one line from start to end for each contour and returns how many were added. The text is
// laid out at a fixed level, there being no view to choose one from.
int32_t ZvDbBarcode::GetPath(CYqList& items, CYqList*, const CGeXform* xform)
{
    int32_t count = 0;
    const auto add = [&](const CGePoint& a, const CGePoint& b) {
        CGePoint from = a;
        CGePoint to = b;
        geXformPoint(from, xform);
        geXformPoint(to, xform);
        geAddItemLine(from, to, items, 0);
        ++count;
    };
    for (const CYqObject* o = Polygons().First(); o; o = o->Next()) {
        const auto* polygon = static_cast<const CItemPline*>(o);
        // Symbol polygons are closed, so start and end are the same point and the line has no
        // length.
        if (const CGeVertex* v = polygon->FirstVertex())
            add(v->point, v->point);
    }
    CYqList line;
    LayoutTextLine(line, kBarcPathLevel);
    for (const CYqObject* o = line.First(); o; o = o->Next()) {
        const auto* outline = static_cast<const CItemPline*>(o);
        if (!outline->FirstVertex())
            continue;
        // A closed outline ends where it starts; an open one, as from a stroke font, ends at its
        // last vertex.
        add(outline->FirstVertex()->point, outline->IsClosed() ? outline->FirstVertex()->point : outline->LastVertex()->point);
    }
    return count;
}

// Grips.

bool ZvDbBarcode::GetGrip(int32_t n, ZvGrip& grip) const
{
    // A grip holds a pointer to a barcode that may be edited, which this const method has to
    // supply.
    auto* self = const_cast<ZvDbBarcode*>(this);
    if (n == kBarcGripCentre) {
        grip.Init(self, n, centre, kGripPoint);
        return true;
    }
    if (n == kBarcGripRotate) {
        grip.Init(self, n, centre, kGripCenRot);
        grip.angle = rotation;
        return true;
    }
    if (n < kBarcGripFirstFrame || n >= kBarcGripCount)
        return false;
    // Frame grips follow the two centre ones: grip 5 is frame point 3, the top middle.
    grip.Init(self, n, GetFramePoints()[static_cast<size_t>(n - kBarcGripFirstFrame)], kGripPoint);
    return true;
}

// Answers true for every grip that exists, even when the drag changes nothing; only an unknown
// number gives false.
bool ZvDbBarcode::PutGrip(int32_t n, const CGePoint& point, double angle, int32_t)
{
    if (n == kBarcGripCentre) {
        SetCenter(point);
        return true;
    }
    if (n == kBarcGripRotate) {
        SetAngle(angle);
        return true;
    }
    if (n < kBarcGripFirstFrame || n >= kBarcGripCount)
        return false;
    const bool matrix = bcIsMatrix(Symbology());
    const bool proportional = matrix || BarcodeGripCtrl();
    // A copy taken before any setter runs. The fixed point below refers into it and so stays put
    // while centre and size change.
    const auto frame = GetFramePoints();
    const size_t grabbed = static_cast<size_t>(n - kBarcGripFirstFrame);
    // The point opposite the grabbed one stays fixed: dragging the lower-left corner, index 0,
    // holds the upper-right one, index 4.
    const CGePoint& kept = frame[(grabbed + 4) % kBarcFramePoints];
    const CGePoint u{std::cos(rotation), std::sin(rotation)};
    // The barcode's own axes, along its width and its height; the drag is measured on these, so
    // rotation needs no further care.
    const CGePoint v{-u.y, u.x};
    const auto dot = [](const CGePoint& p, const CGePoint& q) { return p.x * q.x + p.y * q.y; };
    const CGePoint toPoint = point - kept;
    const CGePoint toGrip = frame[grabbed] - kept;
    // The side is taken from where the grip was, not from where it is dragged to, so pulling it
    // past the fixed point does not flip the barcode. With the fixed corner at (0, 0) and the grip
    // at (4, 2), a drag to (-3, 2) gives width 3 and centre (1.5, 1).
    const double su = BarcodeSign(dot(toGrip, u));
    const double sv = BarcodeSign(dot(toGrip, v));
    if (grabbed % 2 == 0) {
        double w = std::fabs(dot(toPoint, u));
        double h = std::fabs(dot(toPoint, v));
        if (proportional && width > 0.0) {
            // The side dragged further in proportion decides, and the other grows to match. For a
            // 4 by 2 barcode, 6 by 2 becomes 6 by 3, and 4 by 4 becomes 8 by 4.
            const double q = height / width;
            if (w > 0.0 && q > h / w)
                h = w * q;
            else if (q > 0.0)
                w = h / q;
        }
        // A size the setters would refuse changes nothing, the centre included.
        if (!SizeTaken(w) || (!matrix && !SizeTaken(h)))
            return true;
        // Half of each new size away from the fixed corner, so that corner is still a corner once
        // the sizes below are set.
        SetCenter(kept + (su * w / 2.0) * u + (sv * h / 2.0) * v);
        SetWidth(w);
        // For a matrix symbol SetWidth has already scaled the height along; setting it again would
        // be a second change.
        if (!matrix)
            SetHeight(h);
        return true;
    }
    // Indices 1 and 5 are the left and right middles; 3 and 7 are top and bottom.
    const bool acrossWidth = grabbed == 1 || grabbed == 5;
    const CGePoint& axis = acrossWidth ? u : v;
    const double size = std::fabs(dot(toPoint, axis));
    if (!SizeTaken(size))
        return true;
    // The centre moves along the dragged axis only. A 4 by 4 matrix symbol at the origin whose
    // right middle is pulled to x = 4 keeps (-2, 0), gets width 6 and centre (1, 0), and its
    // height grows to 6 evenly above and below.
    SetCenter(kept + ((acrossWidth ? su : sv) * size / 2.0) * axis);
    if (acrossWidth)
        SetWidth(size);
    else
        SetHeight(size);
    return true;
}
