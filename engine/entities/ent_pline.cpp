// ZvDbPolyline: construction, the vertex-list primitives with their undo records, the flag and
// value setters, the snapshot, the copy and what undo asks of a polyline.
#include "engine/entities/ent_pline.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_undo.h"
#include "engine/entities/ent_shared.h"
#include "engine/entities/ent_tolerances.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// Keeps a polyline's vertices in one owned list together with the flags, widths and tangent angles
// that describe it. The adding and inserting methods go through Place, which drops the kept fit
// curve, renumbers, zeroes length and area and makes the new vertex current; the caller then
// decides whether an undo step is recorded. Length and area stay zero until they are computed
// again, so an edit is followed by Update, which most methods leave to their caller. Setters that
// change what a vertex value means rewrite the values too. Snapshots, undo lists and clones
// rebuild the same state without recording single-vertex steps.
inline constexpr int32_t kPlineCurveResolutionMin = 3;
inline constexpr int32_t kPlineCurveResolutionMax = 50;

} // namespace

bool ZvDbPolyline::IsFitKind(int32_t kind)
{
    switch (kind) {
    case kPlineFitBulge:
    case kPlineFitQuad:
    case kPlineFitCubic:
    case kPlineFitBezier:
    case kPlineFitSpline:
    case kPlineFitRound:
    case kPlineFitLinQuad:
        return true;
    default:
        return false;
    }
}

namespace {

// Takes the kind as an argument, unlike IsArcKind, so that SetFit can ask it of the old and the
// new kind alike.
bool IsArcFit(int32_t kind)
{
    return kind == kPlineFitBulge || kind == kPlineFitRound;
}

// Copies bytes because a position in the buffer need not be aligned for a double. There is no
// bounds check: the caller has compared the whole size beforehand.
void PlineWriteDouble(std::span<uint8_t> out, size_t at, double v)
{
    std::memcpy(out.data() + at, &v, sizeof v);
}

double PlineReadDouble(std::span<const uint8_t> in, size_t at)
{
    double v = 0.0;
    std::memcpy(&v, in.data() + at, sizeof v);
    return v;
}

} // namespace

ZvDbPolyline::ZvDbPolyline(ZvDbBlock* ownerBlock, uint64_t entityId)
    : ZvDbEntity(kEntTypePolyline, ownerBlock, entityId)
{
}

ZvDbPolyline::~ZvDbPolyline() = default;

std::unique_ptr<ZvDbPolyline> ZvDbPolyline::Create(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbPolyline>(ownerBlock);
}

// The vertex list.

ZvVertex* ZvDbPolyline::Vertex(int32_t i) const
{
    return i >= 0 && i < VertexCount() ? vertices[static_cast<size_t>(i)].get() : nullptr;
}

// Takes constant time: the vertex's stored index leads to its slot, and the slot must hold this
// very pointer. This works only while the indexes are current, hence Renumber after every
// insertion or removal.
bool ZvDbPolyline::Owns(const ZvVertex* vertex) const
{
    return vertex && vertex->owner == this && vertex->index >= 0 && vertex->index < VertexCount() &&
           vertices[static_cast<size_t>(vertex->index)].get() == vertex;
}

int32_t ZvDbPolyline::IndexOfVertex(const ZvVertex* vertex) const
{
    return Owns(vertex) ? vertex->index : -1;
}

void ZvDbPolyline::Renumber(size_t from)
{
    for (size_t i = from; i < vertices.size(); ++i)
        vertices[i]->index = static_cast<int32_t>(i);
}

void ZvDbPolyline::ClearVertices()
{
    DropFitCurve();
    vertices.clear();
    current = nullptr;
}

// Expects at between 0 and the vertex count. The list holds pointers, so other vertices keep their
// addresses when it grows. Records nothing for undo, which lets SetUndoVertices use it directly.
ZvVertex* ZvDbPolyline::Place(size_t at, std::unique_ptr<ZvVertex> vertex)
{
    ZvVertex* placed = vertex.get();
    DropFitCurve();
    vertices.insert(vertices.begin() + static_cast<std::ptrdiff_t>(at), std::move(vertex));
    Renumber(at);
    Zero();
    current = placed;
    return placed;
}

void ZvDbPolyline::RecordVertexAdded(int32_t number)
{
    ZvDbDrawing* drw = GetDrawing();
    if (drw && drw->UndoManager().IsRecording())
        drw->UndoManager().AddPlineVerAdd(*this, number);
}

ZvVertex* ZvDbPolyline::AddVertex(const CGePoint& p, double v, double w0, double w1)
{
    // The guard lives to the end of the method, so it also covers RecordVertexAdded: vertices
    // added during construction make no undo steps.
    std::optional<DbUndoOff> undoOff;
    if (underConstruction && GetDrawing())
        undoOff.emplace(*GetDrawing());
    // With a default radius in force, the caller's value is ignored for a rounded polyline.
    if (fit == kPlineFitRound && (plineFlags & kPlineDefaultRadius) != 0)
        v = defaultRadius;
    ZvVertex* made = Place(vertices.size(), std::make_unique<ZvVertex>(p, this, v, w0, w1));
    // With a constant width of 2, a vertex of widths 2 and 2 keeps the constant flag, while 2 and
    // 3 clears it.
    if (w0 > 0.0 || w1 > 0.0) {
        plineFlags |= kPlineWidths;
        if (w0 != constWidth || w1 != constWidth)
            plineFlags &= ~kPlineConstWidth;
    }
    RecordVertexAdded(made->index);
    return made;
}

// Leaves the width flags alone, so a caller that copies vertices of some width must carry the
// flags over itself, as Clone does.
ZvVertex* ZvDbPolyline::AddVertexCopy(const ZvVertex& source)
{
    ZvVertex* made = Place(vertices.size(), std::make_unique<ZvVertex>(source, this));
    RecordVertexAdded(made->index);
    return made;
}

ZvVertex* ZvDbPolyline::InsertVertex(ZvVertex* before, const CGePoint& p, double v, double w0, double w1)
{
    if (before && !Owns(before))
        return nullptr;
    const size_t at = before ? static_cast<size_t>(before->index) : vertices.size();
    ZvVertex* made = Place(at, std::make_unique<ZvVertex>(p, this, v, w0, w1));
    RecordVertexAdded(made->index);
    return made;
}

// Destroys the vertex on success, so pointers to it are dead afterwards. Refuses a foreign vertex,
// and the current one when it has no neighbour to take over.
bool ZvDbPolyline::DeleteVertex(ZvVertex* vertex)
{
    if (!Owns(vertex))
        return false;
    if (vertex == current) {
        ZvVertex* moveTo = vertex->Prev() ? vertex->Prev() : vertex->Next();
        if (!moveTo)
            return false;
        current = moveTo;
    }
    const int32_t at = vertex->index;
    ZvDbDrawing* drw = GetDrawing();
    // Recorded before the erase, while the vertex can still be read at this index.
    if (drw && drw->UndoManager().IsRecording())
        drw->UndoManager().AddPlineVerDel(*this, at);
    const bool wasTwo = vertices.size() == 2;
    DropFitCurve();
    vertices.erase(vertices.begin() + at);
    Renumber(static_cast<size_t>(at));
    Zero();
    // A single remaining vertex cannot form a closed contour.
    if (wasTwo)
        SetClosed(false);
    return true;
}

// Flags and values.

void ZvDbPolyline::SetClosed(bool closed)
{
    // The entity's own flag is set ahead of the early return, so it is brought in line even when
    // the polyline flag already has the wanted state.
    if (closed)
        flags |= kEntFlagClosed;
    else
        flags &= ~kEntFlagClosed;
    if (closed == IsPlineClosed())
        return;
    SetPlineFlag(kPlineClosed, closed);
    if (vertices.empty())
        return;
    // A closed spline ends in a real vertex on its first point and has one tangent there, so the
    // end angle follows the start angle.
    if (closed && fit == kPlineFitSpline) {
        const CGePoint first = FirstVertex()->point;
        const CGePoint last = LastVertex()->point;
        // The closing vertex is added unless the last one is on the first.
        if (!entEndsMeet(last, first, kEntJoinStored))
            AddVertex(first, 0.0, 0.0, 0.0);
        endAngle = startAngle;
    } else if (!closed && fit == kPlineFitBulge) {
        // The last vertex's bulge shaped the closing segment, which no longer exists.
        LastVertex()->value = 0.0;
    }
}

void ZvDbPolyline::SetFit(int32_t newFit)
{
    if (!IsFitKind(newFit) || newFit == fit)
        return;
    DropFitCurve();
    const int32_t res = CurveResolution();
    // Arc and curve kinds accept different resolutions, so an explicit one is replaced by the
    // drawing's spline resolution when leaving the arc kinds; -1 and 0 are valid for curves and
    // stay.
    if (IsArcFit(fit) && !IsArcFit(newFit) && res != -1 && res != 0 && GetDrawing())
        StoreCurveResolution(GetDrawing()->settings.splineResolution);
    fit = newFit;
    // A value is a bulge, a radius or a corner mark depending on the kind, so an old 0.5 bulge
    // would otherwise be read as a radius of 0.5. The quadratic, cubic and Bezier kinds keep the
    // values.
    if (newFit == kPlineFitBulge || newFit == kPlineFitSpline || newFit == kPlineFitRound || newFit == kPlineFitLinQuad)
        for (auto& v : vertices)
            v->value = 0.0;
    if (newFit == kPlineFitSpline && IsPlineClosed()) {
        // Cleared first because SetClosed returns early on an unchanged state and would then not
        // add the spline's closing vertex.
        SetPlineFlag(kPlineClosed, false);
        SetClosed(true);
    }
}

void ZvDbPolyline::SetConstWidth(double width)
{
    if (width > 0.0) {
        constWidth = width;
        plineFlags |= kPlineConstWidth | kPlineWidths;
    } else {
        constWidth = 0.0;
        width = 0.0;
        plineFlags &= ~(kPlineConstWidth | kPlineWidths);
    }
    for (auto& v : vertices)
        v->startWidth = v->endWidth = width;
}

// A width of 0 or less is stored as 0. Any difference from the constant width clears the constant
// flag, and setting the old width again does not bring it back.
void ZvDbPolyline::SetVertexStartWidth(ZvVertex& vertex, double width)
{
    vertex.startWidth = width > 0.0 ? width : 0.0;
    if (width > 0.0)
        plineFlags |= kPlineWidths;
    if (constWidth != vertex.startWidth)
        plineFlags &= ~kPlineConstWidth;
}

void ZvDbPolyline::SetVertexEndWidth(ZvVertex& vertex, double width)
{
    vertex.endWidth = width > 0.0 ? width : 0.0;
    if (width > 0.0)
        plineFlags |= kPlineWidths;
    if (constWidth != vertex.endWidth)
        plineFlags &= ~kPlineConstWidth;
}

// Overwrites the radius of every vertex, including those set individually; other kinds ignore the
// call.
void ZvDbPolyline::SetDefaultRadius(double radius)
{
    if (fit != kPlineFitRound)
        return;
    DropFitCurve();
    defaultRadius = radius;
    for (auto& v : vertices)
        v->value = radius;
}

void ZvDbPolyline::SetStartAngle(double angle)
{
    DropFitCurve();
    startAngle = angle;
    // The closed spline's two ends share one tangent, so both the angle and its flag are mirrored
    // to the end.
    if (fit == kPlineFitSpline && IsPlineClosed()) {
        endAngle = angle;
        SetPlineFlag(kPlineHasEndAngle, (plineFlags & kPlineHasStartAngle) != 0);
    }
}

void ZvDbPolyline::SetZ(double zValue)
{
    for (auto& v : vertices)
        v->z = zValue;
    StoreElevation(zValue);
}

// Compares exactly, without a tolerance; an empty list counts as constant.
bool ZvDbPolyline::IsConstZ() const
{
    return std::all_of(vertices.begin(), vertices.end(), [&](const auto& v) { return v->z == Elevation(); });
}

bool ZvDbPolyline::SetResolution(int32_t resolution)
{
    const bool arcs = IsArcKind();
    // Curve kinds take -1, 0 and 3 to 50, so 2 and 51 are refused.
    const bool accepted =
        arcs ? entIsCurveResolution(resolution)
             : (resolution == -1 || resolution == 0 ||
                (resolution >= kPlineCurveResolutionMin && resolution <= kPlineCurveResolutionMax));
    if (!accepted)
        return false;
    ChangeCurveResolution(resolution, arcs ? kPlinePropResolA : kPlinePropResolS);
    return true;
}

void ZvDbPolyline::EndConstruction()
{
    if (!underConstruction)
        return;
    // Cleared before the report and Update, so a second call does nothing and later vertices are
    // recorded for undo again.
    underConstruction = false;
    if (Block())
        Block()->ReportNewEntity(*this);
    Update();
}

// Snapshot.

int32_t ZvDbPolyline::GetSnapshotSize() const
{
    // Four spline vertices need 4 * 24 + 16 = 112 bytes. The product is formed in 64 bits so that
    // a huge list is clamped instead of overflowing.
    const int64_t size = int64_t{kPlineSnapshotPerVertex} * VertexCount() + (fit == kPlineFitSpline ? kPlineSnapshotAngles : 0);
    return static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX));
}

// Holds points, values and spline angles but no widths, elevations or flags.
bool ZvDbPolyline::SaveSnapshot(std::span<uint8_t> buffer) const
{
    const int64_t needed = int64_t{kPlineSnapshotPerVertex} * VertexCount() + (fit == kPlineFitSpline ? kPlineSnapshotAngles : 0);
    if (needed > static_cast<int64_t>(buffer.size()))
        return false;
    size_t at = 0;
    for (const auto& v : vertices) {
        PlineWriteDouble(buffer, at, v->point.x);
        PlineWriteDouble(buffer, at + 8, v->point.y);
        PlineWriteDouble(buffer, at + 16, v->value);
        at += kPlineSnapshotPerVertex;
    }
    if (fit == kPlineFitSpline) {
        PlineWriteDouble(buffer, at, startAngle);
        PlineWriteDouble(buffer, at + 8, endAngle);
    }
    return true;
}

// The layout follows the present vertex count and kind, which the buffer does not store: restore
// only into a polyline that still has those of the save. Update is left to the caller.
bool ZvDbPolyline::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    const int64_t needed = int64_t{kPlineSnapshotPerVertex} * VertexCount() + (fit == kPlineFitSpline ? kPlineSnapshotAngles : 0);
    if (needed > static_cast<int64_t>(buffer.size()))
        return false;
    DropFitCurve();
    size_t at = 0;
    for (auto& v : vertices) {
        v->point = {PlineReadDouble(buffer, at), PlineReadDouble(buffer, at + 8)};
        v->value = PlineReadDouble(buffer, at + 16);
        at += kPlineSnapshotPerVertex;
    }
    if (fit == kPlineFitSpline) {
        startAngle = PlineReadDouble(buffer, at);
        endAngle = PlineReadDouble(buffer, at + 8);
    }
    return true;
}

// Copy.

ZvDbEntity* ZvDbPolyline::Clone(ZvDbBlock& target) const
{
    auto made = Create(&target);
    {
        // The copy's vertices are no steps of their own: the copy is reported whole below.
        DbUndoOff undoOff(target.Drawing());
        for (const auto& v : vertices)
            made->AddVertexCopy(*v);
    }
    // Copied after the vertices, since Place zeroes length and area. The fields are assigned
    // directly because SetFit and SetClosed could rewrite values or add a closing vertex.
    made->plineFlags = plineFlags;
    made->constWidth = constWidth;
    made->fit = fit;
    made->startAngle = startAngle;
    made->endAngle = endAngle;
    made->defaultRadius = defaultRadius;
    made->length = length;
    made->area = area;
    made->clockwise = clockwise;
    // Taken before the pointer is moved away, and used only once the block has accepted the copy.
    ZvDbPolyline& copy = *made;
    ZvDbEntity* added = target.AddEntity(std::move(made));
    if (added)
        copy.KeepFitCurveOf(*this);
    // The drawing that holds the copy hears of it, whichever drawing the source is in.
    if (added)
        target.Drawing().OnEntityAdded(*added, false);
    return added;
}

// Undo.

std::vector<ZvUndoVertex> ZvDbPolyline::GetUndoVertices() const
{
    std::vector<ZvUndoVertex> out;
    out.reserve(vertices.size());
    for (const auto& v : vertices)
        out.push_back({v->point, v->value, v->startWidth, v->endWidth, v->z});
    return out;
}

// Replaces every vertex object, so earlier vertex pointers are dead and the last vertex becomes
// current. Place is used instead of AddVertex so that nothing is recorded and no default radius
// overrides a stored value.
void ZvDbPolyline::SetUndoVertices(const std::vector<ZvUndoVertex>& list)
{
    ClearVertices();
    for (const ZvUndoVertex& u : list) {
        ZvVertex* made = Place(vertices.size(), std::make_unique<ZvVertex>(u.point, this, u.bulge, u.startWidth, u.endWidth));
        made->z = u.z;
    }
    Update();
}

void ZvDbPolyline::ReverseVertices()
{
    // The reversed list is complete, as plain values, before SetUndoVertices clears the vertices
    // it was made from.
    SetUndoVertices(ReversedVertices());
}
