// The terrain model's points, triangles and their editing: numbers, planes, extents, texts and
// attribute lines, duplicates and deletions.
#include "engine/features/tin_model.h"

#include "engine/features/tin_commands.h"
#include "engine/features/tin_dialogs.h"
#include "engine/features/tin_interactive.h"
#include "engine/features/tin_trian_grid.h"
#include "engine/features/tin_triangulator.h"
#include "engine/geometry/ge_exact.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Edits the terrain model's points and triangles while keeping lists, counts, extents and boundary
// in step. Points live in one list and triangles in another, and triangles and the boundary refer
// to points by bare pointer, so what refers to a point is removed before the point is. The bulk
// deletions write a mark into an item's identifier during one walk and then remove the marked
// items in a second pass. Changes to the triangles call Edited, after which the search grid is
// made again. Adding a point does not widen the extents: UpdateExtents or UpdateAll must follow.
const std::u16string& CTinPoint::NoText()
{
    static const std::u16string none;
    return none;
}

// Creates the block of four texts on first use and picks one by member pointer. Setters that would
// only store nothing avoid calling it, so a point without texts costs no allocation.
std::u16string& CTinPoint::Text(std::u16string TinPointTexts::*field)
{
    if (!texts)
        texts = std::make_unique<TinPointTexts>();
    return (*texts).*field;
}

void CTinPoint::SetName(std::u16string_view text)
{
    if (text.empty() || text.size() > kTinNameMax) {
        if (texts)
            texts->name.clear();
    } else {
        Text(&TinPointTexts::name) = text;
    }
}

void CTinPoint::SetDescription(std::u16string_view text)
{
    // An empty text must still overwrite an earlier one, but is no reason to create the block.
    if (!text.empty() || texts)
        Text(&TinPointTexts::description) = text;
}

void CTinPoint::SetImageFile(std::u16string_view text)
{
    if (!text.empty() || texts)
        Text(&TinPointTexts::imageFile) = text;
}

void CTinPoint::SetAttributeText(std::u16string_view text)
{
    if (text.size() >= 2)
        Text(&TinPointTexts::attributes) = text;
    else if (texts)
        texts->attributes.clear();
}

// Line feeds separate the lines, so the ninth opens the tenth line and a tenth makes the whole
// split fail. A line may hold 31 characters; the next one also fails the split.
std::optional<std::array<std::u16string, kTinAttrLines>> CTinPoint::SplitAttributes() const
{
    std::array<std::u16string, kTinAttrLines> lines;
    size_t line = 0;
    for (const char16_t c : Attributes()) {
        if (c == u'\n') {
            if (++line == kTinAttrLines)
                return std::nullopt;
            continue;
        }
        if (lines[line].size() >= kTinAttrLineMax)
            return std::nullopt;
        lines[line].push_back(c);
    }
    return lines;
}

void CTinPoint::JoinAttributes(const std::array<std::u16string, kTinAttrLines>& lines)
{
    std::u16string text;
    for (size_t i = 0; i < kTinAttrLines; ++i) {
        text += lines[i];
        // Nine feeds for ten lines: one after the last line would make SplitAttributes reject the
        // text. Ten empty lines therefore become nine feeds, which SetAttributeText keeps as a
        // text.
        if (i + 1 < kTinAttrLines)
            text.push_back(u'\n');
    }
    SetAttributeText(text);
}

// Splits the stored text, replaces one line and joins all ten again. On false the stored text is
// unchanged, also when it cannot be split.
bool CTinPoint::SetAttribute(size_t line, std::u16string_view text)
{
    if (line >= kTinAttrLines || text.size() > kTinAttrLineMax)
        return false;
    auto lines = SplitAttributes();
    if (!lines)
        return false;
    (*lines)[line] = text;
    JoinAttributes(*lines);
    return true;
}

void CTinPoint::CopyFrom(const CTinPoint& o)
{
    // The block is duplicated, so later edits of either point's texts do not reach the other.
    texts = o.texts ? std::make_unique<TinPointTexts>(*o.texts) : nullptr;
    number = o.number;
    mark = o.mark;
    colourIndex = o.colourIndex;
    x = o.x;
    y = o.y;
    z = o.z;
    triClass = o.triClass;
}

TinTrianBox CTinTrian::Box() const
{
    return {std::min({pt[0]->x, pt[1]->x, pt[2]->x}), std::min({pt[0]->y, pt[1]->y, pt[2]->y}),
            std::min({pt[0]->z, pt[1]->z, pt[2]->z}), std::max({pt[0]->x, pt[1]->x, pt[2]->x}),
            std::max({pt[0]->y, pt[1]->y, pt[2]->y}), std::max({pt[0]->z, pt[1]->z, pt[2]->z})};
}

// All three corners must be set. The normal is the cross product of the two edges, so its length
// is twice the area. Corners (0,0,5), (2,0,5), (0,2,5) give a = b = 0, c = 4 and d = 20, that is z
// = 5; c is positive when the corners run counter-clockwise in X and Y.
TinTrianPlane CTinTrian::Plane() const
{
    TinTrianPlane out;
    const double x1 = pt[0]->x, y1 = pt[0]->y, z1 = pt[0]->z;
    const double x2 = pt[1]->x, y2 = pt[1]->y, z2 = pt[1]->z;
    const double x3 = pt[2]->x, y3 = pt[2]->y, z3 = pt[2]->z;
    // From the edges at the first vertex, so that survey coordinates far from the origin keep
    // their digits (the same values as the sums over the three vertices).
    const double ux = x2 - x1, uy = y2 - y1, uz = z2 - z1;
    const double vx = x3 - x1, vy = y3 - y1, vz = z3 - z1;
    out.a = uy * vz - uz * vy;
    out.b = uz * vx - ux * vz;
    out.c = ux * vy - uy * vx;
    out.d = out.a * x1 + out.b * y1 + out.c * z1;
    // The sum of squares can overflow to infinity for huge triangles; the normal then stays zero
    // too, while a to d keep their values.
    const double n = std::sqrt(out.a * out.a + out.b * out.b + out.c * out.c);
    // A triangle of no area has no direction: its normal stays zero.
    if (n > 0.0 && std::isfinite(n)) {
        out.nx = out.a / n;
        out.ny = out.b / n;
        out.nz = out.c / n;
    }
    out.xc = (x1 + x2 + x3) / 3.0;
    out.yc = (y1 + y2 + y3) / 3.0;
    out.zc = (z1 + z2 + z3) / 3.0;
    // An exact comparison without tolerance: the slightest difference in height makes the triangle
    // not flat.
    out.flat = z1 == z2 && z3 == z2;
    return out;
}

CTinModel::CTinModel() = default;

CTinModel::~CTinModel()
{
    // Triangles and crossings refer to points: they go first.
    interList.Clear();
    triangles.Clear();
    points.Clear();
}

void CTinModel::Clear()
{
    interList.Clear();
    interCount = 0;
    triangles.Clear();
    points.Clear();
    pointCount = trianCount = 0;
    Edited();
    xmin = ymin = xmax = ymax = zmin = zmax = 0.0;
    nextPoint = nextTriangle = 0;
    // The ring holds bare pointers to the points removed above.
    boundary.clear();
    bndValid = false;
}

CTinPoint* CTinModel::AdoptPoint(std::unique_ptr<CTinPoint> p)
{
    CTinPoint* taken = points.Append(std::move(p));
    if (taken)
        ++pointCount;
    return taken;
}

CTinPoint* CTinModel::AddPoint(double px, double py, double pz)
{
    auto p = std::make_unique<CTinPoint>();
    p->x = px;
    p->y = py;
    p->z = pz;
    // The number is taken before the list accepts the point, so numbers may have gaps.
    p->number = static_cast<int32_t>(nextPoint++);
    return AdoptPoint(std::move(p));
}

CTinPoint* CTinModel::AddPointEx(std::u16string_view pname, uint8_t colour, std::u16string_view descr, double px,
                                 double py, double pz)
{
    CTinPoint* p = AddPoint(px, py, pz);
    if (p) {
        p->SetName(pname);
        p->SetDescription(descr);
        p->colourIndex = colour;
    }
    return p;
}

CTinTrian* CTinModel::AddTriangle(CTinPoint* p0, CTinPoint* p1, CTinPoint* p2, bool check)
{
    // Compares pointers, not places: two separate points with the same coordinates pass. Without
    // check even null corners are stored, so the caller must vouch for them.
    if (check && (!p0 || !p1 || !p2 || p0 == p1 || p1 == p2 || p0 == p2))
        return nullptr;
    auto t = std::make_unique<CTinTrian>();
    t->pt = {p0, p1, p2};
    t->number = static_cast<int32_t>(nextTriangle++);
    CTinTrian* taken = triangles.Append(std::move(t));
    if (taken)
        ++trianCount;
    Edited();
    return taken;
}

bool CTinModel::IsBoundaryPoint(const CTinPoint* p) const
{
    return std::find(boundary.begin(), boundary.end(), p) != boundary.end();
}

void CTinModel::ClearBoundary()
{
    boundary.clear();
    bndValid = false;
}

void CTinModel::DeleteTrianglesOf(const CTinPoint* p)
{
    // Marks only, because removing an item here would destroy the link the walk needs for its next
    // step.
    for (CTinTrian* t = FirstTrian(); t; t = t->NextTrian())
        if (t->HasPoint(p))
            t->id = kTinDeleteMark;
    trianCount -= static_cast<size_t>(triangles.DeleteById(kTinDeleteMark));
    Edited();
}

bool CTinModel::DeletePoint(CTinPoint* p)
{
    // A pointer that is not in this model's list is refused before anything is changed.
    if (!p || !points.Contains(p))
        return false;
    // Losing one vertex drops the whole boundary rather than closing the ring over the gap.
    if (IsBoundaryPoint(p))
        ClearBoundary();
    DeleteTrianglesOf(p);
    points.Delete(p);
    --pointCount;
    return true;
}

bool CTinModel::DeleteTriangle(CTinTrian* t)
{
    if (!triangles.Delete(t))
        return false;
    --trianCount;
    Edited();
    return true;
}

// Closeness is judged per axis, so with delta 1 a point 0.9 away in both X and Y is a duplicate
// though its distance is about 1.27. Triangles using a removed point are deleted, not moved to the
// point that stays. Returns the number of points removed.
int32_t CTinModel::DeleteDupPoints(double delta)
{
    // Sorted by X, each point only meets those within delta in X; the first in list order of a
    // close group stays, as a walk over every pair in list order keeps it.
    std::vector<CTinPoint*> order;
    order.reserve(pointCount);
    for (CTinPoint* p = FirstPoint(); p; p = p->NextPoint())
        order.push_back(p);
    std::vector<size_t> byX(order.size());
    for (size_t i = 0; i < byX.size(); ++i)
        byX[i] = i;
    std::stable_sort(byX.begin(), byX.end(), [&](size_t i, size_t j) { return order[i]->x < order[j]->x; });
    // The inverse of byX: for X values 5, 1, 3 in list order, byX is 1, 2, 0 and rank is 2, 0, 1.
    // It tells where in the X order a point's walk starts.
    std::vector<size_t> rank(order.size());
    for (size_t r = 0; r < byX.size(); ++r)
        rank[byX[r]] = r;
    std::vector<bool> marked(order.size(), false);
    int32_t count = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // A removed point removes no others, so closeness does not chain. With delta 1 and points
        // at X 0, 0.8 and 1.6 on one Y, the first removes the second and the third stays.
        if (marked[i])
            continue;
        const CTinPoint& p = *order[i];
        // Both directions in the X order, stopping beyond delta.
        for (int dir = -1; dir <= 1; dir += 2) {
            for (size_t r = rank[i];;) {
                // The index is unsigned, so the walk must stop before stepping below 0.
                if (dir < 0 && r == 0)
                    break;
                r = dir < 0 ? r - 1 : r + 1;
                if (r >= byX.size())
                    break;
                const size_t j = byX[r];
                const CTinPoint& q = *order[j];
                if (!(std::fabs(q.x - p.x) <= delta) && q.x != p.x)
                    break;
                // Only later points are marked: an earlier one is either marked already or was
                // compared with this point in its own turn.
                if (j > i && !marked[j] && std::fabs(q.y - p.y) <= delta && std::fabs(q.x - p.x) <= delta) {
                    marked[j] = true;
                    ++count;
                }
            }
        }
    }
    if (count == 0)
        return 0;
    bool boundaryHit = false;
    for (size_t i = 0; i < order.size(); ++i) {
        if (!marked[i])
            continue;
        order[i]->id = kTinDuplicateMark;
        boundaryHit = boundaryHit || IsBoundaryPoint(order[i]);
    }
    if (trianCount > 0) {
        // Must run while the marked points still exist, since it reads the identifiers of the
        // corners.
        for (CTinTrian* t = FirstTrian(); t; t = t->NextTrian())
            if (t->pt[0]->id == kTinDuplicateMark || t->pt[1]->id == kTinDuplicateMark ||
                t->pt[2]->id == kTinDuplicateMark)
                t->id = kTinDeleteMark;
        trianCount -= static_cast<size_t>(triangles.DeleteById(kTinDeleteMark));
        Edited();
    }
    if (boundaryHit)
        ClearBoundary();
    pointCount -= static_cast<size_t>(points.DeleteById(kTinDuplicateMark));
    return count;
}

int32_t CTinModel::DeleteMarkedTriangles()
{
    for (CTinTrian* t = FirstTrian(); t; t = t->NextTrian())
        if (t->flags & 1)
            t->id = kTinDeleteMark;
    const int32_t n = triangles.DeleteById(kTinDeleteMark);
    trianCount -= static_cast<size_t>(n);
    Edited();
    return n;
}

void CTinModel::RenumberPoints()
{
    NumberPointsByPosition();
    // Numbers continue after the last position: three points become 0, 1, 2 and the next one gets
    // 3.
    nextPoint = static_cast<uint32_t>(pointCount);
}

void CTinModel::NumberPointsByPosition()
{
    int32_t n = 0;
    for (CTinPoint* p = FirstPoint(); p; p = p->NextPoint())
        p->number = n++;
}

void CTinModel::RenumberTriangles()
{
    int32_t n = 0;
    for (CTinTrian* t = FirstTrian(); t; t = t->NextTrian())
        t->number = n++;
    nextTriangle = static_cast<uint32_t>(n);
}

bool CTinModel::CoordinatesInRange() const
{
    for (const CTinPoint* p = FirstPoint(); p; p = p->NextPoint())
        if (!geExactInRange(p->x, p->y))
            return false;
    return true;
}

void CTinModel::UpdateExtents()
{
    const CTinPoint* p = FirstPoint();
    if (!p) {
        xmin = ymin = xmax = ymax = zmin = zmax = 0.0;
        return;
    }
    // Starting from the first point instead of zero keeps the origin out of the extents of a model
    // far from it.
    xmin = xmax = p->x;
    ymin = ymax = p->y;
    zmin = zmax = p->z;
    for (; p; p = p->NextPoint()) {
        xmin = std::min(xmin, p->x);
        xmax = std::max(xmax, p->x);
        ymin = std::min(ymin, p->y);
        ymax = std::max(ymax, p->y);
        zmin = std::min(zmin, p->z);
        zmax = std::max(zmax, p->z);
    }
}

// To be called after coordinates were changed directly, as the points' fields do not report
// changes themselves.
void CTinModel::UpdateAll()
{
    // The triangles' numbers follow their corners by themselves.
    Edited();
    UpdateExtents();
}

// Returns how many triangles use the point, 0 for null. The extents are recomputed only if there
// is at least one.
int32_t CTinModel::UpdatePointTriangles(CTinPoint* p)
{
    Edited();
    int32_t n = 0;
    for (const CTinTrian* t = FirstTrian(); t; t = t->NextTrian())
        n += t->HasPoint(p) ? 1 : 0;
    if (n > 0)
        UpdateExtents();
    return n;
}

bool CTinModel::SetIsoStep(double value)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative steps.
    if (!(value > 0.0) || !std::isfinite(value))
        return false;
    isoStep = value;
    return true;
}

bool CTinModel::StoreBoundary(std::vector<CTinPoint*> ring, bool valid, double distance)
{
    boundary = std::move(ring);
    bndValid = valid;
    bndDistance = distance;
    return true;
}

void CTinModel::TakeLoaded(CTinModel& loaded)
{
    // Replaces the extents and next numbers as well, without regard to items already in this
    // model.
    static_cast<TinSettings&>(*this) = static_cast<const TinSettings&>(loaded);
    // The objects themselves change owner, so the corners and the boundary taken over below still
    // point to the right points. Counts are raised item by item because this model's lists need
    // not be empty.
    for (auto& item : loaded.triangles.DetachAll())
        if (triangles.Append(std::move(item)))
            ++trianCount;
    for (auto& item : loaded.points.DetachAll())
        if (points.Append(std::move(item)))
            ++pointCount;
    loaded.pointCount = loaded.trianCount = 0;
    Edited();
    boundary = std::move(loaded.boundary);
    bndValid = loaded.bndValid;
    loaded.boundary.clear();
    loaded.bndValid = false;
}

CTinModel& tinModel()
{
    // Made on the first call, so it does not depend on the order in which static objects of
    // different source files are initialised.
    static CTinModel model;
    return model;
}

void tinInstallWindowHooks()
{
    wndState().terrain = &tinModel();
    tinInstallCommands();
    tinRegisterDialogs();
    tinRegisterInteractiveCommands();
    wndHooks().paint.terrain = [](ZvWindow& window, WndCanvas& canvas) {
        // Validity is tested before the model is asked for its count, and a model without points
        // is not painted.
        if (wndTerrainValid(window.terrain) && window.terrain->PointCount() > 0)
            window.PaintTin(*window.terrain, canvas);
    };
}
