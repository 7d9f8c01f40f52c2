// The Gerber image model: aperture outlines, macro primitives, shapes and their bounds, and the
// draw rules that turn draws, arcs, regions and flashes into shapes.
#include "engine/features/gbr_image.h"

#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/geometry/ge_distance.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

GbrItem Circle(const CGePoint& c, double r, bool exposure = true)
{
    return {kGbrItemCircle, exposure, {c, {c.x + r, c.y + r}, {c.x - r, c.y - r}}};
}

// The corners run from the lower left by the upper left and upper right to the lower right. Points
// 0 and 2 are therefore opposite, which DrawLine relies on when it takes the half sizes.
GbrItem Box(double cx, double cy, double w, double h, bool exposure = true)
{
    return {kGbrItemPolygon,
            exposure,
            {{cx - w / 2, cy - h / 2}, {cx - w / 2, cy + h / 2}, {cx + w / 2, cy + h / 2}, {cx + w / 2, cy - h / 2}}};
}

// The start, a point the arc passes through and the end; the middle one settles which way round it
// goes.
GbrItem Arc3(const CGePoint& a, const CGePoint& m, const CGePoint& b) { return {kGbrItemArc, true, {a, m, b}}; }

// The arithmetic of a macro value: numbers, + and -, x (or X) and / for times and divided by,
// and parentheses; false for anything else (a variable among them).
class MacroArithmetic {
public:
    // Only a view is kept, so the source text must live as long as the evaluation.
    explicit MacroArithmetic(std::string_view source) : text(source) {}

    bool Evaluate(double& value)
    {
        if (!Sum(value, 0))
            return false;
        Skip();
        // Text left over fails the whole value: "1+2x3" gives 7, while "1 2" fails. The finite
        // check turns away overflow, and also "inf" and "nan", which from_chars accepts as
        // numbers.
        return pos == text.size() && std::isfinite(value);
    }

private:
    // The text comes from a file and each sign or parenthesis recurses, so the depth is limited to
    // keep a long run of them from exhausting the stack.
    static constexpr int32_t kDepthMax = 32;

    void Skip()
    {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
    }
    // Takes the character only when it is one of ops. Otherwise just spaces are passed, so the
    // caller can try another set at the same place.
    bool Next(std::string_view ops, char& op)
    {
        Skip();
        if (pos >= text.size() || ops.find(text[pos]) == std::string_view::npos)
            return false;
        op = text[pos++];
        return true;
    }
    bool Sum(double& value, int32_t depth)
    {
        if (!Product(value, depth))
            return false;
        for (char op = 0; Next("+-", op);) {
            double right = 0.0;
            if (!Product(right, depth))
                return false;
            // Applied as it is read, so equal operators group from the left: 8-3-2 is 3.
            value = op == '+' ? value + right : value - right;
        }
        return true;
    }
    bool Product(double& value, int32_t depth)
    {
        if (!Unary(value, depth))
            return false;
        for (char op = 0; Next("xX/", op);) {
            double right = 0.0;
            if (!Unary(right, depth))
                return false;
            // Dividing by zero gives 0 rather than an infinity that would fail the whole value.
            value = op == '/' ? (right == 0.0 ? 0.0 : value / right) : value * right;
        }
        return true;
    }
    bool Unary(double& value, int32_t depth)
    {
        if (depth > kDepthMax)
            return false;
        char op = 0;
        // Signs may be stacked, "--2" being 2. They are taken here because from_chars knows no
        // leading plus.
        if (Next("+-", op)) {
            if (!Unary(value, depth + 1))
                return false;
            value = op == '-' ? -value : value;
            return true;
        }
        if (Next("(", op)) {
            if (!Sum(value, depth + 1) || !Next(")", op))
                return false;
            return true;
        }
        // from_chars skips no leading spaces; the calls of Next above have already done so. It
        // stops at the first character that is not part of the number, where pos then continues.
        const auto [end, ec] = std::from_chars(text.data() + pos, text.data() + text.size(), value);
        if (ec != std::errc())
            return false;
        pos = static_cast<size_t>(end - text.data());
        return true;
    }

    std::string_view text;
    size_t pos = 0;
};

// A macro value; anything but a number or arithmetic of numbers (a variable) reads as 0.
double MacroNumber(std::string_view text)
{
    double value = 0.0;
    if (!MacroArithmetic(text).Evaluate(value))
        return 0.0;
    // A finite but huge value is held within the coordinate limit before it enters any geometry.
    return std::clamp(value, -kGbrCoordLimit, kGbrCoordLimit);
}

void RotateAbout(CGePoint& p, const CGePoint& c, double radians)
{
    const double dx = p.x - c.x;
    const double dy = p.y - c.y;
    // Counter-clockwise for a positive angle. The offsets were taken before p is overwritten, as
    // both results need the old x and y.
    p = {c.x + dx * std::cos(radians) - dy * std::sin(radians), c.y + dx * std::sin(radians) + dy * std::cos(radians)};
}

// The primitives of a macro: circles (1) and vector lines (2, 20); every other code is skipped.
void MacroOutline(const CAperMacro& macro, double unit, GbrOutline& out)
{
    int32_t code = -1;
    size_t position = 0;
    // Indexed by the token's position in its statement: 0 is the code and 1 the exposure, which
    // are kept apart, and numbers start at 2.
    std::array<double, 8> v{};
    bool exposure = true;
    macro.ForEachToken([&](std::string_view token) {
        // The token "SOP" marks the start of a statement, so the one after it is read as a code
        // again.
        if (token == "SOP") {
            code = -1;
            position = 0;
            return;
        }
        if (position == 0) {
            // A code that is a variable or no number reads as 0 and matches no primitive, so its
            // statement draws nothing.
            code = static_cast<int32_t>(MacroNumber(token));
            ++position;
            return;
        }
        // Only a token that starts with "0" switches the exposure off; an empty token or a
        // variable leaves the primitive exposed.
        if (position == 1)
            exposure = token.empty() || token.front() != '0';
        else if (position < v.size())
            v[position] = MacroNumber(token) * (position == 7 ? 1.0 : unit);
        // A primitive is put out when the last token it needs arrives. A statement that is too
        // short draws nothing, and numbers left in v by an earlier statement are not used.
        if (code == 1 && position == 4)
            out.push_back(Circle({v[3], v[4]}, v[2] / 2.0, exposure));
        if ((code == 2 || code == 20) && position == 7) {
            CGePoint s{v[3], v[4]};
            CGePoint e{v[5], v[6]};
            const CGePoint mid = geMidpoint(s, e);
            RotateAbout(s, mid, v[7] * kPi / 180.0);
            RotateAbout(e, mid, v[7] * kPi / 180.0);
            const double len = geDistance(s, e);
            const double half = v[2] / 2.0;
            // The left-hand normal, half the line's width long. A line from (0, 0) to (10, 0) of
            // width 2 has n = (0, 1) and the corners (0, 1), (10, 1), (10, -1), (0, -1). A line of
            // no length has no normal, and its four corners coincide.
            const CGePoint n = len > 0.0 ? CGePoint{-(e.y - s.y) / len * half, (e.x - s.x) / len * half} : CGePoint{};
            out.push_back({kGbrItemPolygon, exposure, {s + n, e + n, e - n, s - n}});
        }
        ++position;
    });
}

// The direction from a to b in degrees, in [0, 360).
double DirectionDeg(const CGePoint& a, const CGePoint& b)
{
    double deg = std::atan2(b.y - a.y, b.x - a.x) * 180.0 / kPi;
    if (deg < 0.0)
        deg += 360.0;
    // A tiny negative angle plus 360 can round to exactly 360, which would fall outside the range.
    return deg >= 360.0 ? 0.0 : deg;
}

// The convex hull of the points, counter-clockwise.
std::vector<CGePoint> Hull(std::vector<CGePoint> pts)
{
    // Sorted by x, then y, so that one pass forward builds the lower chain and one pass backward
    // the upper. At least one point is needed, as the second loop starts from pts.size() - 1.
    std::sort(pts.begin(), pts.end(), [](const CGePoint& a, const CGePoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<CGePoint> hull(pts.size() * 2);
    size_t k = 0;
    for (const CGePoint& p : pts) {
        // Points that make no left turn are taken off again, which also drops duplicates and
        // points in the middle of a straight edge.
        while (k >= 2 && geCross(hull[k - 2], hull[k - 1], p) <= 0.0)
            --k;
        hull[k++] = p;
    }
    // The last point of the lower chain is where the upper one starts; this limit keeps the second
    // pass from taking it or anything below it away.
    const size_t lower = k + 1;
    for (size_t i = pts.size() - 1; i-- > 0;) {
        while (k >= lower && geCross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0)
            --k;
        hull[k++] = pts[i];
    }
    // The upper chain ends on the point the lower one started with, so the repeated point is cut
    // off; a single point stays.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

// The sweep of the arc from s to p about c in the direction, in (0, 2 pi] (signed: negative
// clockwise); 2 pi for a full circle.
double ArcSweep(const CGePoint& c, const CGePoint& s, const CGePoint& p, bool clockwise, bool full)
{
    // A full circle starts and ends at the same angle, which would measure as 0, so the caller has
    // to say so.
    if (full)
        return clockwise ? -2.0 * kPi : 2.0 * kPi;
    const double a0 = std::atan2(s.y - c.y, s.x - c.x);
    const double a1 = std::atan2(p.y - c.y, p.x - c.x);
    double ccw = a1 - a0;
    while (ccw < 0.0)
        ccw += 2.0 * kPi;
    while (ccw >= 2.0 * kPi)
        ccw -= 2.0 * kPi;
    if (!clockwise)
        return ccw;
    // Clockwise is the rest of the turn with a minus sign: 90 degrees counter-clockwise becomes
    // -270. Equal angles stay 0.
    return ccw == 0.0 ? 0.0 : ccw - 2.0 * kPi;
}

CGePoint Polar(const CGePoint& c, double r, double angle) { return {c.x + r * std::cos(angle), c.y + r * std::sin(angle)}; }

// The points of the curve from radius r0 at angle a0 to radius r1 at a0 + sweep about c, the
// radius changing evenly with the angle, shifted outward by d.
std::vector<CGePoint> Spiral(const CGePoint& c, double r0, double r1, double a0, double sweep, double d)
{
    // One segment for each 5.625 degrees begun, within the limits: a quarter turn takes 16
    // segments and so 17 points.
    const int32_t n = std::clamp(static_cast<int32_t>(std::ceil(std::abs(sweep) / (kPi / 32.0))), 2, kGbrSpiralSegmentsMax);
    std::vector<CGePoint> points;
    points.reserve(static_cast<size_t>(n) + 1);
    for (int32_t k = 0; k <= n; ++k) {
        const double t = static_cast<double>(k) / n;
        // A negative d shifts inward; DrawArc builds the inner edge of an arc that way.
        points.push_back(Polar(c, r0 + (r1 - r0) * t + d, a0 + sweep * t));
    }
    return points;
}

// Widens the bounds by the arc through a, m and b: the points where its circle meets the axes'
// directions, where the arc passes them.
void JoinArcBounds(const CGePoint& a, const CGePoint& m, const CGePoint& b, double& x0, double& y0, double& x1, double& y1)
{
    CGePoint c;
    double r = 0.0;
    // When no finite circle goes through the points the bounds stay as they are; the caller has
    // already joined the three points themselves.
    if (!geCircleFrom3Points(a, m, b, c, r) || !std::isfinite(r))
        return;
    // How far p lies from a going counter-clockwise, in [0, 2 pi), whatever range atan2 gave.
    const auto ccwFromA = [&](const CGePoint& p) {
        double t = std::atan2(p.y - c.y, p.x - c.x) - std::atan2(a.y - c.y, a.x - c.x);
        while (t < 0.0)
            t += 2.0 * kPi;
        while (t >= 2.0 * kPi)
            t -= 2.0 * kPi;
        return t;
    };
    const double toEnd = ccwFromA(b);
    // If m is met before b going counter-clockwise, the arc runs that way; otherwise it runs
    // clockwise and covers the angles from toEnd on.
    const bool ccw = ccwFromA(m) < toEnd;
    for (int32_t q = 0; q < 4; ++q) {
        // The points at 0, 90, 180 and 270 degrees, where a circle is furthest out. An arc from
        // -45 by 0 to 45 degrees passes the first (45 of its 90 degrees), so its right edge is c.x
        // + r, not the 0.707 r of its ends.
        const CGePoint p = Polar(c, r, q * kPi / 2.0);
        const double t = ccwFromA(p);
        if (ccw ? t <= toEnd : t >= toEnd) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
}

} // namespace

GbrMacroGaps gbrMacroGaps(const CAperMacro& macro)
{
    GbrMacroGaps gaps;
    bool statementStart = false;
    bool comment = false;
    macro.ForEachToken([&](std::string_view token) {
        if (token == "SOP") {
            statementStart = true;
            return;
        }
        if (statementStart) {
            statementStart = false;
            // Code 0 is a comment, and so is a statement whose first token is no number, as that
            // reads as 0. A variable's definition starts with "$" and is kept out, so that it is
            // noted as a variable.
            comment = !token.starts_with('$') && MacroNumber(token) == 0.0;
            const double code = MacroNumber(token);
            // The codes listed are the ones MacroOutline draws, with 0 for comments; a primitive
            // added there has to be added here too.
            if (!token.starts_with('$') && code != 0.0 && code != 1.0 && code != 2.0 && code != 20.0)
                gaps.primitives = true;
        }
        if (!comment && token.find('$') != std::string::npos)
            gaps.variables = true;
    });
    return gaps;
}

void GbrMacroIndex::Clear()
{
    slots.clear();
    count = 0;
}

void GbrMacroIndex::Grow()
{
    // From 16 slots on the size doubles, so it stays a power of two and size - 1 works as the mask
    // of the hash.
    std::vector<Slot> old(std::max<size_t>(16, 2 * slots.size()));
    // After the swap slots is the new, empty table and old holds the entries to be moved.
    old.swap(slots);
    const size_t mask = slots.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.macro)
            continue;
        // The place depends on the table's size, so each entry is placed anew; the hash kept with
        // it saves hashing the name again.
        size_t at = slot.hash & mask;
        while (slots[at].macro)
            at = (at + 1) & mask;
        slots[at] = slot;
    }
}

void GbrMacroIndex::Add(const CAperMacro& macro)
{
    // At most half of the slots are filled, so a search meets an empty slot and ends. With 16
    // slots the ninth macro makes it grow, as 2 * 9 is above 16.
    if (2 * (count + 1) > slots.size())
        Grow();
    const size_t hash = std::hash<std::string_view>{}(macro.name);
    const size_t mask = slots.size() - 1;
    size_t at = hash & mask;
    // A name already in the table keeps its first macro.
    for (; slots[at].macro; at = (at + 1) & mask)
        if (slots[at].hash == hash && slots[at].macro->name == macro.name)
            return;
    // Only the address is kept, so the macro must neither move nor change its name while it is
    // indexed.
    slots[at] = {hash, &macro};
    ++count;
}

const CAperMacro* GbrMacroIndex::Find(std::string_view name) const
{
    // An empty table has no slot to probe, and size - 1 would wrap around.
    if (slots.empty())
        return nullptr;
    const size_t hash = std::hash<std::string_view>{}(name);
    const size_t mask = slots.size() - 1;
    // Walks the same slots as Add. Entries are not removed one by one, so the first empty slot
    // proves that the name is absent.
    for (size_t at = hash & mask; slots[at].macro; at = (at + 1) & mask)
        if (slots[at].hash == hash && slots[at].macro->name == name)
            return slots[at].macro;
    return nullptr;
}

double GbrFormat::Step() const
{
    // The axis with the smaller divisor has the coarser step. Divisors of 10000 in inches give
    // 0.0001 * 25.4 = 0.00254; a divisor of 0 gives an infinite step, returned as 0.
    const double step = 1.0 / std::min(xDivisor, yDivisor);
    return std::isfinite(step) ? step * (inch ? 25.4 : 1.0) : 0.0;
}

bool CAperture::BuildOutline(double unit)
{
    outline.clear();
    outlinePoints = 0;
    // Scaled in a copy: the aperture's own modifiers stay in the file's unit, and the outline can
    // be built again.
    std::array<double, kGbrModifiersMax> m = modifiers;
    for (double& value : m)
        value *= unit;
    bool built = false;
    switch (kind) {
    case kGbrApCircle:
        // The number of modifiers picks the hole: one is a plain disc, the second adds a round
        // hole of that diameter, and a second and third together a rectangular one. The outer
        // circle stays first, where CircleRadius and DrawLine look for it.
        if (modifierCount >= 1 && modifierCount <= 3) {
            outline.push_back(Circle({}, m[0] / 2.0));
            if (modifierCount == 2)
                outline.push_back(Circle({}, m[1] / 2.0));
            else if (modifierCount == 3)
                outline.push_back(Box(0.0, 0.0, m[1], m[2]));
            built = true;
        }
        break;
    case kGbrApRectangle:
        // As for the circle, with width and height first: a third modifier is a round hole, a
        // third and fourth a rectangular one.
        if (modifierCount >= 2 && modifierCount <= 4) {
            outline.push_back(Box(0.0, 0.0, m[0], m[1]));
            if (modifierCount == 3)
                outline.push_back(Circle({}, m[2] / 2.0));
            else if (modifierCount == 4)
                outline.push_back(Box(0.0, 0.0, m[2], m[3]));
            built = true;
        }
        break;
    case kGbrApMacro:
        if (macro)
            MacroOutline(*macro, unit, outline);
        // Counts as built even when the macro is missing or draws nothing; the outline is then
        // empty and flashes no shape.
        built = true;
        break;
    default:
        break;
    }
    // Without an outline the aperture cannot draw, and its use is noted as ApertureUndrawn by the
    // draws and flashes.
    if (!built) {
        outline.clear();
        return false;
    }
    for (const GbrItem& item : outline)
        outlinePoints += item.points.size();
    return true;
}

std::u16string CAperture::GetName() const
{
    const std::string digits = std::to_string(dcode);
    return u"D" + std::u16string(digits.begin(), digits.end());
}

std::u16string_view CAperture::GetKindName() const
{
    switch (kind) {
    case kGbrApCircle: return u"CIRCLE";
    case kGbrApRectangle: return u"RECTANGLE";
    case kGbrApOval: return u"OVAL";
    case kGbrApPolygon: return u"POLYGON";
    case kGbrApMacro: return u"MACRO";
    default: return u"";
    }
}

double CAperture::CircleRadius() const
{
    // Needs the outline, so it gives 0 before BuildOutline has run. The first item is the outer
    // circle; a hole does not count.
    if (kind != kGbrApCircle || outline.empty() || outline.front().kind != kGbrItemCircle)
        return 0.0;
    const GbrItem& c = outline.front();
    return c.points[1].x - c.points[0].x;
}

CGbrShape::CGbrShape(std::span<const GbrItem> outline, int32_t shapeLevel) : level(shapeLevel)
{
    size_t total = 0;
    for (const GbrItem& item : outline)
        total += item.points.size();
    // One block for both axes, all x first and then all y, which is why Move tells them apart by
    // the index alone.
    coords.resize(2 * total);
    items.reserve(outline.size());
    float* x = coords.data();
    float* y = x + total;
    for (const GbrItem& item : outline) {
        // Only the number of points is kept for an item. Its place follows from the counts before
        // it, so the items must stay in the order of the points.
        items.push_back({static_cast<uint32_t>(item.points.size()), static_cast<uint8_t>(item.kind)});
        for (const CGePoint& p : item.points) {
            *x++ = static_cast<float>(std::clamp(p.x, -kGbrCoordLimit, kGbrCoordLimit));
            *y++ = static_cast<float>(std::clamp(p.y, -kGbrCoordLimit, kGbrCoordLimit));
        }
    }
}

void CGbrShape::Move(double dx, double dy)
{
    const size_t n = PointCount();
    for (size_t i = 0; i < coords.size(); ++i) {
        // Summed as a double and limited again, since a move can carry a point past the limit its
        // constructor kept.
        const double moved = double(coords[i]) + (i < n ? dx : dy);
        coords[i] = static_cast<float>(std::clamp(moved, -kGbrCoordLimit, kGbrCoordLimit));
    }
}

bool CGbrShape::UpdateBounds()
{
    const std::span<const float> xs = Xs();
    const std::span<const float> ys = Ys();
    // Started inside out, so that the first point sets all four. A shape without points stays
    // inside out and is reported as having no area below.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (size_t i = 0; i < xs.size(); ++i) {
        x0 = std::min<double>(x0, xs[i]);
        x1 = std::max<double>(x1, xs[i]);
        y0 = std::min<double>(y0, ys[i]);
        y1 = std::max<double>(y1, ys[i]);
    }
    // An arc bulges past its three points: the bounds hold all that is painted.
    size_t at = 0;
    for (const GbrShapeItem& item : items) {
        if (item.kind == kGbrItemArc && item.points >= 3)
            JoinArcBounds({xs[at], ys[at]}, {xs[at + 1], ys[at + 1]}, {xs[at + 2], ys[at + 2]}, x0, y0, x1, y1);
        at += item.points;
    }
    const auto held = [](double v) { return static_cast<float>(std::clamp(v, -kGbrCoordLimit, kGbrCoordLimit)); };
    xmin = held(x0);
    ymin = held(y0);
    xmax = held(x1);
    ymax = held(y1);
    // Compared as the floats that are stored: two doubles that differ may round to the same float,
    // and the shape then has no width left.
    const float x0f = xmin, y0f = ymin, x1f = xmax, y1f = ymax;
    diagonal = 0.0F;
    if (!(x0f < x1f && y0f < y1f))
        return false;
    diagonal = static_cast<float>(std::hypot(double(x1f) - x0f, double(y1f) - y0f));
    return true;
}

void CGbrImage::Reset()
{
    fileName.clear();
    imageName.clear();
    macros.clear();
    apertures.clear();
    levels.clear();
    shapes.clear();
    // This pointer and the two indexes below refer to the apertures and macros just freed, so they
    // have to go with them.
    currentAperture = nullptr;
    currentLevel = -1;
    levelOpen = false;
    point = {};
    format = {};
    singleQuadrant = false;
    quadrantSet = false;
    negative = false;
    repeat = {};
    notes = {};
    apertureIndex.clear();
    macroIndex.Clear();
    shapePoints = 0;
    region = false;
    regionOutline.clear();
    lastG = 0;
    dOperation = 0;
    interpolation = kGbrLinear;
    extents = {};
}

// An image in which no shape had an area still gets a rectangle to show, 100 by 100 from the
// origin.
GbrRect CGbrImage::GetExtents() const { return extents.IsZero() ? GbrRect{0.0, 0.0, 100.0, 100.0} : extents; }

CAperMacro& CGbrImage::AddMacro(std::string_view name)
{
    macros.push_back(std::make_unique<CAperMacro>());
    CAperMacro& added = *macros.back();
    added.name = std::string(name.substr(0, kGbrMacroNameUnits));
    // Indexed only once the name is set, as the index hashes it. The macro is an object of its own
    // on the heap, so its address stays good while the list grows.
    macroIndex.Add(added);
    return added;
}

CAperture& CGbrImage::AddAperture(uint64_t dcode)
{
    apertures.push_back(std::make_unique<CAperture>());
    CAperture& added = *apertures.back();
    added.dcode = dcode;
    apertureIndex.emplace(dcode, &added);
    return added;
}

CLevel& CGbrImage::AddLevel() { return levels.emplace_back(); }

const CAperMacro* CGbrImage::FindMacro(std::string_view name) const
{
    return macroIndex.Find(name);
}

CAperture* CGbrImage::FindAperture(uint64_t dcode) const
{
    const auto found = apertureIndex.find(dcode);
    return found == apertureIndex.end() ? nullptr : found->second;
}

CGbrShape& CGbrImage::AddShape(std::span<const GbrItem> items) { return AppendShape(CGbrShape(items, currentLevel)); }

CGbrShape& CGbrImage::AppendShape(CGbrShape&& shape)
{
    // Counted before the move, which takes the points out of the shape.
    shapePoints += shape.PointCount();
    return shapes.emplace_back(std::move(shape));
}

void CGbrImage::Extend(CGbrShape& shape)
{
    // A shape without width or height stays in the image but does not widen it.
    if (!shape.UpdateBounds())
        return;
    // The first shape replaces the zero rectangle. Joined with it instead, a lone shape from 50 to
    // 60 would stretch the image back to 0.
    if (extents.IsZero()) {
        extents = {shape.xmin, shape.ymin, shape.xmax, shape.ymax};
        return;
    }
    extents.xmin = std::min<double>(extents.xmin, shape.xmin);
    extents.ymin = std::min<double>(extents.ymin, shape.ymin);
    extents.xmax = std::max<double>(extents.xmax, shape.xmax);
    extents.ymax = std::max<double>(extents.ymax, shape.ymax);
}

std::vector<CGePoint> gbrRectSweep(const CGePoint& s, const CGePoint& p, double hx, double hy)
{
    const double a = DirectionDeg(s, p);
    const double t = kGbrAxisToleranceDeg;
    // Directions close to 0 lie on both sides of the wrap, so the test has a part below t and one
    // from 360 - t on. Along an axis the swept area is simply one rectangle.
    const bool axis = a < t || (a >= 90.0 - t && a < 90.0 + t) || (a >= 180.0 - t && a < 180.0 + t) ||
                      (a >= 270.0 - t && a < 270.0 + t) || a >= 360.0 - t;
    if (axis) {
        const double x0 = std::min(s.x, p.x) - hx, x1 = std::max(s.x, p.x) + hx;
        const double y0 = std::min(s.y, p.y) - hy, y1 = std::max(s.y, p.y) + hy;
        return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    }
    std::vector<CGePoint> corners;
    for (const CGePoint& c : {s, p})
        for (const CGePoint& d : {CGePoint{-hx, -hy}, CGePoint{-hx, hy}, CGePoint{hx, hy}, CGePoint{hx, -hy}})
            corners.push_back(c + d);
    // The box at both ends gives eight corners, and their hull is the swept area. From (0, 0) to
    // (10, 10) with half sizes 1 it keeps six: (-1, -1), (1, -1), (11, 9), (11, 11), (9, 11) and
    // (-1, 1).
    return Hull(std::move(corners));
}

void CGbrImage::DrawLine(const CGePoint& to)
{
    const CGePoint s = point;
    // The current point moves on even when nothing is drawn, as the next draw starts from it.
    point = to;
    // Ends here also because the direction below is divided by the length.
    if (to == s)
        return;
    if (region) {
        // In a region the line is an edge of the contour, so no aperture is needed.
        regionOutline.push_back({kGbrItemPolygon, true, {s, to}});
        return;
    }
    if (!currentAperture) {
        Note(GbrNote::ApertureUndrawn);
        return;
    }
    GbrOutline items;
    if (currentAperture->kind == kGbrApCircle && !currentAperture->outline.empty()) {
        const double r = currentAperture->CircleRadius();
        const double len = geDistance(s, to);
        // u points along the line and n to its left, both as long as the aperture's radius. From
        // (0, 0) to (10, 0) with radius 1 the outline runs from (0, 1) round (-1, 0) to (0, -1),
        // along to (10, -1), round (11, 0) to (10, 1) and back.
        const CGePoint u{(to.x - s.x) / len * r, (to.y - s.y) / len * r};
        const CGePoint n{-u.y, u.x};
        items.push_back({kGbrItemBegin, true, {}});
        items.push_back(Arc3(s + n, s - u, s - n));
        items.push_back({kGbrItemPolygon, true, {s - n, to - n}});
        items.push_back(Arc3(to - n, to + u, to + n));
        items.push_back({kGbrItemPolygon, true, {to + n, s + n}});
        items.push_back({kGbrItemEnd, true, {}});
    } else if (currentAperture->kind == kGbrApRectangle && !currentAperture->outline.empty()) {
        const GbrItem& box = currentAperture->outline.front();
        // Taken from two opposite corners of the outer box, so they are already in the outline's
        // unit.
        const double hx = std::abs(box.points[2].x - box.points[0].x) / 2.0;
        const double hy = std::abs(box.points[2].y - box.points[0].y) / 2.0;
        items.push_back({kGbrItemPolygon, true, gbrRectSweep(s, to, hx, hy)});
    } else {
        Note(GbrNote::ApertureUndrawn);
        return;
    }
    Extend(AddShape(items));
}

// Coordinates rounded to the file's format put the end of an arc slightly off its circle, so a
// coarser format is allowed a larger difference.
double CGbrImage::ArcTolerance() const { return std::max(kGbrArcRadiusTolerance, kGbrArcResolutionSteps * format.Step()); }

bool CGbrImage::QuadrantCentre(const CGePoint& s, const CGePoint& to, double i, double j, bool clockwise, CGePoint& centre) const
{
    const double tolerance = ArcTolerance();
    // The signs of the offsets are open, so all four combinations are tried. From (10, 0) to (0,
    // 10) counter-clockwise with i = 10, j = 0 the centre (20, 0) fails, its radii being 10 and
    // 22.4, and (0, 0) fits with 10 and 10.
    for (const CGePoint& cand : {CGePoint{s.x + i, s.y + j}, CGePoint{s.x - i, s.y + j}, CGePoint{s.x + i, s.y - j},
                                 CGePoint{s.x - i, s.y - j}}) {
        const double rs = geDistance(s, cand);
        const double rp = geDistance(to, cand);
        if (!(rp > rs - tolerance && rp < rs + tolerance))
            continue;
        // Two centres can have matching radii; the one that needs the long way round is dropped by
        // its sweep. centre is written only on success.
        if (std::abs(ArcSweep(cand, s, to, clockwise, false)) < kPi / 2.0 + kGbrQuadrantSweepSlack) {
            centre = cand;
            return true;
        }
    }
    return false;
}

void CGbrImage::DrawArc(const CGePoint& to, double i, double j, bool clockwise)
{
    const CGePoint s = point;
    point = to;
    CGePoint c{s.x + i, s.y + j};
    const bool full = std::abs(to.x - s.x) <= kGbrFullCircleTolerance && std::abs(to.y - s.y) <= kGbrFullCircleTolerance;
    bool offCircle = false;
    if (singleQuadrant) {
        if (!QuadrantCentre(s, to, i, j, clockwise, c)) {
            Note(GbrNote::ArcWithoutCentre);
            return;
        }
    } else if (!full && std::abs(geDistance(to, c) - geDistance(s, c)) > ArcTolerance()) {
        // A file that never chose a quadrant mode may have been written for single-quadrant arcs,
        // the format's old default.
        offCircle = quadrantSet || !QuadrantCentre(s, to, i, j, clockwise, c);
    }
    const double r = geDistance(s, c);
    // A start on the centre has no direction to sweep from, so nothing is drawn.
    if (!(r > 0.0))
        return;
    const double sweep = ArcSweep(c, s, to, clockwise, full);
    const double a0 = std::atan2(s.y - c.y, s.x - c.x);
    // For a full circle the end takes the start's angle, as the two points may differ within the
    // tolerance.
    const double a1 = full ? a0 : std::atan2(to.y - c.y, to.x - c.x);
    // Half the signed sweep past the start, so this angle lies on the arc in either direction.
    const double am = a0 + sweep / 2.0;
    // An end off the circle: the curve from the start to the end whose radius changes evenly.
    const double r1 = offCircle ? geDistance(to, c) : r;
    if (offCircle)
        Note(GbrNote::OffCircleArc);
    // The contour follows the centre line itself and keeps the given end points, so the items
    // before and after it join up.
    if (region) {
        if (full)
            regionOutline.push_back(Circle(c, r));
        else if (offCircle)
            regionOutline.push_back({kGbrItemPolygon, true, Spiral(c, r, r1, a0, sweep, 0.0)});
        else
            regionOutline.push_back(Arc3(s, Polar(c, r, am), to));
        return;
    }
    // Arcs are swept only with a circular aperture; any other is noted and leaves no shape.
    if (!currentAperture || currentAperture->kind != kGbrApCircle || currentAperture->outline.empty()) {
        Note(GbrNote::ApertureUndrawn);
        return;
    }
    const double ra = currentAperture->CircleRadius();
    GbrOutline items;
    if (full) {
        // A ring of two circles: radius 10 drawn with an aperture of radius 1 gives 11 and 9. When
        // the aperture reaches the centre there is no inner circle.
        items.push_back(Circle(c, r + ra));
        if (r - ra > 0.0)
            items.push_back(Circle(c, r - ra));
    } else {
        // The direction of travel at an angle: counter-clockwise along +90 degrees.
        const double turn = clockwise ? -kPi / 2.0 : kPi / 2.0;
        // The middle of each round end: against the direction of travel at the start and along it
        // at the end. Counter-clockwise from angle 0 the arc sets off upward, so behindS lies
        // straight below the start.
        const CGePoint behindS = Polar(s, ra, a0 + turn + kPi);
        const CGePoint beyondP = Polar(Polar(c, r1, a1), ra, a1 + turn);
        items.push_back({kGbrItemBegin, true, {}});
        // The outline is one closed path: round the start from the inner to the outer edge,
        // forward along the outer edge, round the end to the inner edge, and back along it. Each
        // item starts where the one before it ended.
        items.push_back(Arc3(Polar(c, r - ra, a0), behindS, Polar(c, r + ra, a0)));
        if (offCircle)
            items.push_back({kGbrItemPolygon, true, Spiral(c, r, r1, a0, sweep, ra)});
        else
            items.push_back(Arc3(Polar(c, r + ra, a0), Polar(c, r + ra, am), Polar(c, r + ra, a1)));
        items.push_back(Arc3(Polar(c, r1 + ra, a1), beyondP, Polar(c, r1 - ra, a1)));
        if (offCircle) {
            std::vector<CGePoint> inner = Spiral(c, r, r1, a0, sweep, -ra);
            // Spiral runs from start to end, while this edge has to lead back to the start.
            std::reverse(inner.begin(), inner.end());
            items.push_back({kGbrItemPolygon, true, std::move(inner)});
        } else {
            items.push_back(Arc3(Polar(c, r - ra, a1), Polar(c, r - ra, am), Polar(c, r - ra, a0)));
        }
        items.push_back({kGbrItemEnd, true, {}});
    }
    Extend(AddShape(items));
}

void CGbrImage::RegionBegin()
{
    region = true;
    // A contour left open before this is dropped without becoming a shape.
    regionOutline.clear();
    regionOutline.push_back({kGbrItemBegin, true, {}});
}

void CGbrImage::EndContour()
{
    regionOutline.push_back({kGbrItemEnd, true, {}});
    size_t total = 0;
    for (const GbrItem& item : regionOutline)
        total += item.points.size();
    // Fewer than three points enclose no area: a pair of marks alone, or with a single line, makes
    // no shape.
    if (total > 2)
        Extend(AddShape(regionOutline));
    regionOutline.clear();
}

void CGbrImage::MoveTo(const CGePoint& to)
{
    point = to;
    if (!region)
        return;
    // A move inside a region closes the contour drawn so far and opens the next, so one region can
    // give several shapes.
    EndContour();
    regionOutline.push_back({kGbrItemBegin, true, {}});
}

void CGbrImage::RegionEnd()
{
    // An end without a begin would otherwise add a closing mark to an empty contour.
    if (!region)
        return;
    region = false;
    EndContour();
}

// Whether the current aperture flashes: a macro of no primitive that is drawn flashes nothing by
// right (its primitives are noted where it is defined); another aperture without an outline, or
// none, is noted.
bool CGbrImage::Flashes()
{
    // Needs BuildOutline to have run, as that is what counts the points.
    if (currentAperture && currentAperture->outlinePoints >= 3)
        return true;
    if (!currentAperture || currentAperture->kind != kGbrApMacro)
        Note(GbrNote::ApertureUndrawn);
    return false;
}

void CGbrImage::FlashAt(const CGePoint& at)
{
    point = at;
    if (!Flashes())
        return;
    if (currentAperture->kind == kGbrApMacro) {
        // Each primitive becomes a shape of its own because exposure is kept per shape and may
        // differ between the primitives. Other apertures go in as one shape, so that a hole stays
        // with its outline.
        for (const GbrItem& item : currentAperture->outline) {
            CGbrShape& shape = AddShape({&item, 1});
            shape.exposure = item.exposure;
            // Moved from the aperture's origin to its place before Extend, which measures the
            // shape where it stands.
            shape.Move(at.x, at.y);
            Extend(shape);
        }
        return;
    }
    CGbrShape& shape = AddShape(currentAperture->outline);
    shape.Move(at.x, at.y);
    Extend(shape);
}

void CGbrImage::FlashCurrent()
{
    if (!Flashes())
        return;
    CGbrShape& shape = AddShape(currentAperture->outline);
    shape.Move(point.x, point.y);
    Extend(shape);
}

void CGbrImage::CopyRepeatBlock()
{
    const size_t first = repeat.firstShape;
    // Fixed before copying: the copies go to the end of the same list and must not be copied
    // themselves.
    const size_t last = shapes.size();
    size_t blockPoints = 0;
    for (size_t k = first; k < last; ++k)
        blockPoints += shapes[k].PointCount();
    // A block without points would pass the limit on points however often it is repeated, so it is
    // left out here, as is a repeat of one by one.
    if (blockPoints == 0 || (repeat.countX <= 1 && repeat.countY <= 1))
        return;
    size_t total = ShapePointCount();
    for (int64_t iy = 0; iy < repeat.countY; ++iy) {
        for (int64_t ix = 0; ix < repeat.countX; ++ix) {
            // The block already stands at the first place, so 3 by 2 makes five copies.
            if (ix == 0 && iy == 0)
                continue;
            // Checked before each whole copy, so the repeat is cut between blocks and not inside
            // one. What was copied until then stays.
            if (total + blockPoints > repeatPointsMax || shapes.size() + (last - first) > repeatShapesMax) {
                Note(GbrNote::RepeatCut);
                return;
            }
            total += blockPoints;
            for (size_t k = first; k < last; ++k) {
                // A copy of its own first, since appending changes the list it is read from. It
                // keeps the level and exposure of the original.
                CGbrShape copy = shapes[k];
                copy.Move(static_cast<double>(ix) * repeat.stepX, static_cast<double>(iy) * repeat.stepY);
                Extend(AppendShape(std::move(copy)));
            }
        }
    }
}

void CGbrImage::Repeat(const GbrRepeat& next)
{
    // The order matters: the old block is copied with its own counts and steps, and only then does
    // the new one begin, after those copies, so that they are not part of it.
    CopyRepeatBlock();
    repeat = next;
    repeat.firstShape = shapes.size();
}

void CGbrImage::Finish()
{
    // The last block is copied only when the next one begins, so an empty one is begun here to
    // bring it out. It also has to come before the negative image, which needs the final extents
    // and shifts every shape's index by one.
    Repeat({});
    if (!negative || shapes.empty())
        return;
    // A negative image: the extents dark, every shape in the opposite polarity.
    for (CGbrShape& shape : shapes)
        shape.exposure = !shape.exposure;
    const GbrRect e = extents;
    GbrOutline frame{{kGbrItemPolygon, true, {{e.xmin, e.ymin}, {e.xmin, e.ymax}, {e.xmax, e.ymax}, {e.xmax, e.ymin}}}};
    CGbrShape background(frame);
    // Only its own bounds are needed: it has the size of the extents, so there is nothing to
    // widen.
    background.UpdateBounds();
    shapePoints += background.PointCount();
    // Put before all other shapes, as it is their background. It bypasses AppendShape, so its
    // points are counted by hand above.
    shapes.push_front(std::move(background));
}

std::u16string CGbrImage::NoteText() const
{
    // In the order of the GbrNote values, as k picks both the count and the key. A new note needs
    // its key at the same place, since a missing one at the end would still compile, as an empty
    // key.
    static constexpr std::array<std::u16string_view, kGbrNoteCount> kKeys{
        u"GBR_NOTE_OFFARC",   u"GBR_NOTE_MACROPRIM", u"GBR_NOTE_MACROVAR", u"GBR_NOTE_TRANSFORM",
        u"GBR_NOTE_REPEATCUT", u"GBR_NOTE_APERTURE", u"GBR_NOTE_NOCENTRE",
    };
    std::u16string list;
    for (size_t k = 0; k < kGbrNoteCount; ++k)
        if (notes[k] > 0)
            list += yqFormatPrintf(u"\n- %s (%u)", {yqLangText(kKeys[k]), notes[k]});
    // Stays empty when there are shapes and no notes; an image without shapes and with notes gets
    // both parts, a blank line apart.
    std::u16string text;
    if (shapes.empty())
        text = yqLangText(u"GBR_NOTE_EMPTY");
    if (!list.empty()) {
        if (!text.empty())
            text += u"\n\n";
        text += yqLangText(u"GBR_NOTE_HEAD");
        text += list;
    }
    return text;
}
