// The needle contour export. Every record is a line of text; the contour state (whether a contour
// is open, the last end point, the last active-needles line and the last MOVE value) lives for one
// run. Entities inside a block reference are written where the reference puts them.
#include "engine/features/ndl_export.h"

#include "engine/base/base_state.h"
#include "engine/base/yqcodepage.h"
#include "engine/base/yqfileutil.h"
#include "engine/base/yqformat.h"
#include "engine/base/yqstr.h"
#include "engine/database/db_block.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_marker.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_point.h"
#include "engine/features/ndl_plan.h"
#include "engine/features/ndl_window.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_transform.h"
#include "support/files/zv_replace_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace {

// A marker text keeps at most this many bytes.
constexpr size_t kMarkerTextBytes = 254;

// Coordinates, radii and offsets go through here and get three decimals; angles take F5 instead.
std::string F3(double v)
{
    return yqFormatRealA(v, 3);
}

// Angles are in radians, so they get five decimals: half a turn reads 3.14159.
std::string F5(double v)
{
    return yqFormatRealA(v, 5);
}

// Formats into a fixed buffer, so a result is cut at 255 characters; a formatting error gives an
// empty string. Text of unbounded length, such as a marker's fields, is joined with + instead.
std::string Printf(const char* format, auto... values)
{
    std::array<char, 256> buffer{};
    const int n = std::snprintf(buffer.data(), buffer.size(), format, values...);
    // snprintf returns the length the whole text would have had, which can exceed the buffer; the
    // min keeps the copy inside it.
    return std::string(buffer.data(), n > 0 ? std::min(static_cast<size_t>(n), buffer.size() - 1) : 0);
}

// A text of a marker inside its quotes: a quote or a line break would end the field or the record
// in the machine's file, so every control character and quote becomes a blank.
std::string FieldText(std::u16string_view text)
{
    std::string bytes = yqWideToAnsi(text, kMarkerTextBytes);
    // The cast to unsigned char matters: where char is signed, code page bytes above 127 are
    // negative and would all turn into blanks.
    for (char& c : bytes)
        if (static_cast<unsigned char>(c) < 32 || c == '\'')
            c = ' ';
    return bytes;
}

// An entity without a layer counts as printable. Deleted or invisible entities are refused
// whatever needPrintable says.
bool Exported(const ZvDbEntity& e, bool needPrintable)
{
    if (e.IsDeleted() || !e.IsVisible())
        return false;
    return !needPrintable || !e.Layer() || e.Layer()->IsPrintable();
}

// The first point of the entity's path with the placement; false when it has none.
bool FirstPoint(const ZvDbEntity& entity, const CGeXform* xform, CGePoint& out)
{
    CYqList items;
    entity.Regen(items, xform, {.target = nullptr, .step = -1.0});
    // Items that are not polylines, or have no vertex, are passed over. The output point is
    // written only when true is returned.
    for (const CYqObject* item = items.First(); item; item = item->Next())
        if (const auto* pline = dynamic_cast<const CItemPline*>(item); pline && pline->FirstVertex()) {
            out = pline->FirstVertex()->point;
            return true;
        }
    return false;
}

// An arc under a placement, when the placement keeps it an arc (the same scale in x and y).
bool PlacedArc(CGeArc& arc, const CGeXform* xform)
{
    if (!xform)
        return true;
    // The centre, the start and the point a quarter turn on are placed, and the new radius is read
    // from the distances between them. A scale of 2 in both axes turns radius 5 into 10 at both
    // points. The arc is modified only after the check, so a refused one stays as it was.
    CGePoint centre = arc.centre;
    CGePoint start;
    CGePoint quarter;
    gePolarPoint(arc.centre, arc.startAngle, arc.radius, start);
    gePolarPoint(arc.centre, arc.startAngle + std::numbers::pi / 2.0, arc.radius, quarter);
    geXformPoint(centre, xform);
    geXformPoint(start, xform);
    geXformPoint(quarter, xform);
    const double radius = geDistance(centre, start);
    // Written as a negated comparison so that a NaN radius is refused along with zero. The
    // tolerance is absolute up to radius 1 and grows with the radius above that.
    if (!(radius > 0.0) || std::fabs(geDistance(centre, quarter) - radius) > 1e-9 * std::max(1.0, radius))
        return false;
    // The sign tells whether the quarter point still lies counterclockwise of the start. Mirrored
    // in x, start (1,0) becomes (-1,0) and quarter (0,1) stays: the cross product is -1, so the
    // sweep changes sign and the start angle becomes pi.
    const double cross = (start.x - centre.x) * (quarter.y - centre.y) - (start.y - centre.y) * (quarter.x - centre.x);
    arc.centre = centre;
    arc.radius = radius;
    arc.startAngle = std::atan2(start.y - centre.y, start.x - centre.x);
    if (cross < 0.0)
        arc.sweep = -arc.sweep;
    return true;
}

// fmod keeps the sign of its argument, hence the added turn: -pi/2 becomes 3pi/2, and 5pi/2
// becomes pi/2.
double NormalAngle(double a)
{
    a = std::fmod(a, 2.0 * std::numbers::pi);
    return a < 0.0 ? a + 2.0 * std::numbers::pi : a;
}

// Call Header once, then Entity for each entity with current set beforehand, then Finish. The plan
// and the line list are borrowed and must outlive the run.
class ExportRun {
public:
    ExportRun(const ZvNeedlePlan* shown, std::vector<std::string>& out) : plan(shown), lines(out) {}

    void Header();
    void Entity(ZvDbEntity& entity, const CGeXform* xform);
    void Finish() { lines.emplace_back("END CONTOUR"); }
    // Whether a block reference placed more cells than a walk passes: the text lacks its contours.
    bool Cut() const { return cut; }
    // The entity whose needle states the active-needles line shows.
    const ZvDbEntity* current = nullptr;

private:
    bool TwoNeedles() const { return plan && plan->HasPlan() && plan->twoNeedle; }
    std::string ActiveLine() const;
    void Open(const CGePoint& at);
    void TwoNeedleRecords(const ZvDbEntity& entity, const CGeXform* xform);
    void Arc(const ZvDbEntity& entity, const CGeArc& arc, const CGeXform* xform, bool circle, bool clockwise);
    void Point(const CGePoint& at);
    void Lines(ZvDbEntity& entity, const CGeXform* xform);
    void Line(const CGePoint& a, const CGePoint& b)
    {
        lines.push_back("LINE START " + F3(a.x) + " " + F3(a.y) + " 0.0 END " + F3(b.x) + " " + F3(b.y) + " 0.0");
    }
    void Marker(const ZvMarker& marker, const CGePoint& at);

    // May be null: the header then holds only its blank line, and no needle records are written.
    const ZvNeedlePlan* plan;
    std::vector<std::string>& lines;
    bool anyContour = false;
    // The end of the last record. It means something only once anyContour is set; Open reads it,
    // while Arc, Point and Lines move it.
    CGePoint last;
    std::string lastActive;
    double lastMove = 0.0;
    bool cut = false;
};

// Bars and needles are numbered from 1 in the text, though indexed from 0 in the plan.
void ExportRun::Header()
{
    if (plan && plan->HasPlan()) {
        for (uint32_t b = 0; b < plan->barCount; ++b) {
            const ZvNeedleBar& bar = plan->bars[b];
            lines.push_back(Printf("Bar %d %.2f Needles %d", static_cast<int>(b + 1), bar.position, static_cast<int>(bar.count)));
            for (uint32_t n = 0; n < bar.count; ++n)
                lines.push_back(Printf("Needle %d %.2f", static_cast<int>(n + 1), bar.needles[n].position));
        }
        // Seeds the MOVE state with the second needle's position in the table, so a MOVE record
        // appears only once an entity's offset differs from it. A two-needle plan must therefore
        // have at least two needles on its first bar.
        if (plan->twoNeedle)
            lastMove = plan->bars[0].needles[1].position;
    }
    lines.emplace_back();
}

// Gives for example "Active Needle [1/1] [1/3]", bar before needle, or an empty string when no
// needle is active. The states come from current, so entities inside a block reference show those
// of the reference.
std::string ExportRun::ActiveLine() const
{
    if (!plan || !plan->HasPlan() || !current || !current->HasNeedleData())
        return {};
    std::string text;
    for (uint32_t b = 0; b < plan->barCount; ++b)
        for (uint32_t n = 0; n < plan->bars[b].count; ++n) {
            uint8_t state = 0;
            if (current->GetNeedleState(static_cast<int32_t>(b), static_cast<int32_t>(n), state) && state != 0)
                text += Printf(" [%d/%d]", static_cast<int>(b + 1), static_cast<int>(n + 1));
        }
    return text.empty() ? text : "Active Needle" + text;
}

// Every record is preceded by this call with its start point. It begins the first contour, or
// continues the open one, or closes it and writes the movement to a new one. It leaves last alone:
// the caller sets it after writing its record.
void ExportRun::Open(const CGePoint& at)
{
    const std::string active = ActiveLine();
    const auto activeDue = [&] {
        // An empty text neither writes a line nor clears lastActive, so the same needles are not
        // announced again after an entity without needle data.
        if (!active.empty() && active != lastActive) {
            lines.push_back(active);
            lastActive = active;
        }
    };
    if (!anyContour) {
        activeDue();
        lines.emplace_back("START CONTOUR");
        // The axes are compared separately: a step of 0.00008 in both x and y continues the
        // contour, though its length is about 0.00011.
        anyContour = true;
    } else if (std::fabs(at.x - last.x) > kNdlExportTolerance || std::fabs(at.y - last.y) > kNdlExportTolerance) {
        lines.emplace_back("END CONTOUR");
        lines.emplace_back();
        lines.emplace_back("MOVEMENT BETWEEN CONTOURS");
        lines.push_back("DOTLINE START " + F3(last.x) + " " + F3(last.y) + " 0.0 END " + F3(at.x) + " " + F3(at.y) +
                        " 0.0");
        lines.emplace_back();
        activeDue();
        lines.emplace_back("START CONTOUR");
    } else {
        // A change of needles on a continued path is written inside the open contour, without
        // closing it.
        activeDue();
    }
}

void ExportRun::TwoNeedleRecords(const ZvDbEntity& entity, const CGeXform* xform)
{
    if (!TwoNeedles())
        return;
    std::array<uint8_t, 12> item{};
    float offset = 0.0f;
    uint8_t state = 0;
    // The needle data comes from the top-level entity, while the MIRROR position below uses the
    // path of the entity actually written, which may lie inside a block reference.
    const ZvDbEntity& holder = current ? *current : entity;
    if (holder.GetNeedleItem(0, 1, item)) {
        // The item holds the offset as a float in its first four bytes and the state in byte 8.
        // memcpy avoids reading a float through a byte array that need not be aligned for it.
        std::memcpy(&offset, item.data(), sizeof offset);
        state = item[8];
    }
    // Without a needle item the offset is 0, so a MOVE back to 0.000 is written if the last value
    // was another.
    if (offset != lastMove) {
        lines.push_back("MOVE " + F3(offset));
        lastMove = offset;
    }
    CGePoint first;
    // The mirror position is the first point's x plus half the distance between the needles: x 10,
    // offset 6 and master position 0 give 13.000.
    if (state == 2 && FirstPoint(entity, xform, first))
        lines.push_back("MIRROR " + F3(first.x + (offset - plan->MasterPosition()) / 2.0));
}

// The arc arrives already placed; xform serves only to find the first point for the two-needle
// records. The clockwise flag counts only for a circle, as an arc carries its direction in the
// sign of its sweep.
void ExportRun::Arc(const ZvDbEntity& entity, const CGeArc& arc, const CGeXform* xform, bool circle, bool clockwise)
{
    const CGePoint start = arc.GetStartPoint();
    Open(start);
    TwoNeedleRecords(entity, xform);
    const auto record = [&](double startAngle, double sweep) {
        lines.push_back("ARC CENTER " + F3(arc.centre.x) + " " + F3(arc.centre.y) + " RAD " + F3(arc.radius) + " ANG0 " +
                        F5(startAngle) + " ANGARC " + F5(sweep));
    };
    if (circle) {
        // A circle is written as two half turns. Counterclockwise from 3pi/2, the first record
        // starts at 4.71239 and the second at 1.57080, each with a sweep of 3.14159. It ends where
        // it began, so last is the start point.
        const double sweep = clockwise ? -std::numbers::pi : std::numbers::pi;
        record(arc.startAngle, sweep);
        record(NormalAngle(arc.startAngle + std::numbers::pi), sweep);
        last = start;
    } else {
        record(arc.startAngle, arc.sweep);
        last = arc.GetEndPoint();
    }
}

// A point takes part in the contour like a path of no length: one away from the last end closes
// the contour and writes a movement first.
void ExportRun::Point(const CGePoint& at)
{
    Open(at);
    lines.push_back("POINT " + F3(at.x) + " " + F3(at.y));
    last = at;
}

void ExportRun::Marker(const ZvMarker& marker, const CGePoint& at)
{
    std::string text = Printf("MARKER %d ", static_cast<int>(static_cast<uint16_t>(marker.Type()))) + F3(at.x) + " " +
                       F3(at.y) + " COMM='" + FieldText(marker.comment) + "' ";
    // Fields are numbered from F1, with a blank between them but none after the last.
    for (size_t i = 0; i < marker.fields.size(); ++i) {
        text += "F" + std::to_string(i + 1) + "='" + FieldText(marker.fields[i]) + "'";
        if (i + 1 < marker.fields.size())
            text += ' ';
    }
    lines.push_back(std::move(text));
}

void ExportRun::Lines(ZvDbEntity& entity, const CGeXform* xform)
{
    // The limit applies in the order of the block's marker list, before sorting: with more than
    // 50, the first 50 found are kept, not the 50 nearest the start.
    std::vector<const ZvMarker*> markers;
    if (ZvDbBlock* block = entity.Block())
        for (const CYqObject* m = block->Markers().First(); m && markers.size() < kNdlExportMarkersMax; m = m->Next())
            if (static_cast<const ZvMarker*>(m)->entity == &entity)
                markers.push_back(static_cast<const ZvMarker*>(m));
    // Markers at the same distance keep their list order.
    std::stable_sort(markers.begin(), markers.end(),
                     [](const ZvMarker* a, const ZvMarker* b) { return a->distance < b->distance; });
    size_t nextMarker = 0;

    bool firstSegment = true;
    // The length written so far, over all parts of the entity. Gaps between parts and skipped
    // short segments add nothing. Marker distances are compared with it, so they are measured
    // along the placed path.
    double running = 0.0;
    bool open = false;
    for (auto& [points, closed] : ndlDisplayParts(entity, xform)) {
        open = !closed;
        // Repeating the first point makes the closing side an ordinary segment; this needs a part
        // with at least one point.
        if (closed)
            points.push_back(points.front());
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const CGePoint b = points[i];
            const CGePoint e = points[i + 1];
            const double length = geDistance(b, e);
            if (length <= kNdlExportTolerance)
                continue;
            const double c = running;
            const double d = running + length;
            Open(b);
            if (firstSegment)
                TwoNeedleRecords(entity, xform);
            firstSegment = false;
            CGePoint from = b;
            bool done = false;
            // Splits the segment at its markers. From 0 to 10 with markers at 4 and 10: a line to
            // 4, the marker, a line from 4 to 10, the marker, done. A second marker at 4 is
            // written without another line, because the path already stands there.
            while (nextMarker < markers.size() && !done) {
                const ZvMarker& marker = *markers[nextMarker];
                const double g = marker.distance;
                const double at = geDistance(b, from) + c;
                if (at <= g && g < at + kNdlExportTolerance) {
                    Marker(marker, from);
                    ++nextMarker;
                } else if (d - kNdlExportTolerance < g && g <= d) {
                    Line(from, e);
                    Marker(marker, e);
                    ++nextMarker;
                    done = true;
                } else if (at < g && g < d) {
                    // The fraction is taken over the whole segment from b to e, not from the last
                    // split point, so errors do not add up from marker to marker.
                    const double t = (g - c) / (d - c);
                    const CGePoint s{b.x + t * (e.x - b.x), b.y + t * (e.y - b.y)};
                    Line(from, s);
                    Marker(marker, s);
                    from = s;
                    ++nextMarker;
                } else if (g > d) {
                    // The marker lies beyond this segment: the rest is drawn and nextMarker stays,
                    // so a later segment can take it.
                    Line(from, e);
                    done = true;
                } else {
                    // The marker lies behind the current position, for instance at a negative
                    // distance. Skipping it keeps the loop moving; otherwise it would never end.
                    ++nextMarker;
                }
            }
            // Reached with done unset when the markers have run out, or there were none: the rest
            // of the segment, or all of it, is still to be drawn.
            if (!done)
                Line(from, e);
            last = e;
            running = d;
        }
    }
    // For a path whose last part is open, the next marker beyond its length is written at the end
    // point. Any further ones are left out.
    if (open && nextMarker < markers.size())
        Marker(*markers[nextMarker], last);
}

// Arcs, circles and points get records of their own; everything else, and any arc or circle that
// PlacedArc refuses, goes through Lines as straight segments. Block references recurse with the
// placement of each entity, while current stays at the outermost reference.
void ExportRun::Entity(ZvDbEntity& entity, const CGeXform* xform)
{
    switch (entity.TypeCode()) {
    case kEntTypeBlockRef:
        if (const ZvDbBlockRef* ref = dbAsBlockRef(&entity)) {
            if (!ref->ForEachShownEntity(xform, [&](ZvDbEntity& e, const CGeXform& link) { Entity(e, &link); }))
                cut = true;
            return;
        }
        break;
    case kEntTypeArc: {
        // A copy, since PlacedArc changes the arc and the drawing's entity must stay as it is.
        CGeArc arc = static_cast<const CGeArc&>(static_cast<const ZvDbArc&>(entity));
        if (!PlacedArc(arc, xform))
            break;
        Arc(entity, arc, xform, false, false);
        return;
    }
    case kEntTypeCircle: {
        const auto& circle = static_cast<const ZvDbCircle&>(entity);
        CGeArc arc;
        arc.centre = circle.centre;
        arc.radius = circle.radius;
        arc.startAngle = circle.StartAngle();
        // The circle is treated as a full-turn arc so that a mirroring placement flips the sign of
        // its sweep; the direction is then read from that sign, not from the entity.
        arc.sweep = circle.IsClockwise() ? -2.0 * std::numbers::pi : 2.0 * std::numbers::pi;
        if (!PlacedArc(arc, xform))
            break;
        Arc(entity, arc, xform, true, arc.sweep < 0.0);
        return;
    }
    case kEntTypePoint: {
        CGePoint at = static_cast<const ZvDbPoint&>(entity).Position();
        if (xform)
            geXformPoint(at, xform);
        Point(at);
        return;
    }
    default:
        break;
    }
    Lines(entity, xform);
}

// The drawing's arc resolution set for one export and put back after it.
class ArcResolutionScope {
public:
    explicit ArcResolutionScope(ZvDbDrawing& exported) : drawing(exported), kept(exported.settings.arcResolution)
    {
        drawing.settings.arcResolution = kNdlExportArcResolution;
    }
    ~ArcResolutionScope()
    {
        // Only these resolutions are put back; with any other earlier value the drawing keeps the
        // export's setting.
        for (const int32_t allowed : {16, 32, 64, 128, 256, 512})
            if (kept == allowed)
                drawing.settings.arcResolution = kept;
    }
    // A copy would write the resolution back a second time when destroyed.
    ArcResolutionScope(const ArcResolutionScope&) = delete;
    ArcResolutionScope& operator=(const ArcResolutionScope&) = delete;

private:
    ZvDbDrawing& drawing;
    int32_t kept;
};

} // namespace

std::vector<std::string> ndlContourLines(ZvDbBlock& block)
{
    ZvDbDrawing& drawing = block.Drawing();
    // Lives to the end of the function, so the resolution is put back on the early return as well.
    const ArcResolutionScope resolution(drawing);
    // One budget of cells for the references of the whole export, as for one paint.
    const DbRegenBudget budget;
    std::vector<std::string> lines;
    ExportRun run(ndlFindPlan(drawing), lines);
    run.Header();
    // Stops at the first cut, since the collected text is then dropped anyway.
    for (ZvDbEntity* e = block.FirstEntity(); e && !run.Cut(); e = e->NextEntity()) {
        // Checked for the block's own entities only; what a reference shows is decided by its own
        // walk.
        if (!Exported(*e, true))
            continue;
        run.current = e;
        run.Entity(*e, nullptr);
    }
    if (run.Cut())
        return {};
    run.Finish();
    return lines;
}

bool ndlExportContours(std::u16string_view fileName, ZvDbBlock& block)
{
    const std::vector<std::string> lines = ndlContourLines(block);
    if (lines.empty()) {
        // No text cut short reaches the machine: the file stays as it was, the list empty.
        if (fileName.empty())
            baseState().outLines.Clear();
        return false;
    }
    if (!fileName.empty()) {
        std::string bytes;
        for (const std::string& line : lines)
            bytes += line + "\r\n";
        // An empty result from the replacement means success.
        return zvReplaceFile(std::filesystem::path(std::u16string(fileName)), bytes).empty();
    }
    baseState().outLines.Clear();
    for (const std::string& line : lines) {
        // One shared buffer is refilled for each line, and yqOutLineAdd takes no argument, so the
        // text must be in place before the call. The last unit is held back to stay zero; the
        // conversion gets one unit less than the buffer holds.
        std::array<char16_t, kOutLineUnits>& buffer = baseState().outLineBuffer;
        buffer.fill(0);
        yqAnsiToWide(line, std::span<char16_t>(buffer.data(), kOutLineUnits - 1));
        yqOutLineAdd();
    }
    return true;
}
