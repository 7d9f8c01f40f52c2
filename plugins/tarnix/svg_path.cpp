// The path data interpreter.
#include "plugins/tarnix/svg_path.h"

#include "include/zorvik.h"
#include "plugins/tarnix/svg_tokens.h"
#include "plugins/tarnix/svg_transforms.h"

#include "engine/base/yqangle.h"
#include "engine/base/yqlist.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct PathCommand {
    char16_t letter; // upper case
    int count;
};

constexpr std::array<PathCommand, 9> kPathCommands{{
    {u'M', 2}, {u'L', 2}, {u'H', 1}, {u'V', 1}, {u'C', 6}, {u'S', 4}, {u'Q', 4}, {u'T', 2}, {u'A', 7},
}};

bool Moves(const SvgPoint& from, const SvgPoint& to)
{
    return !yqPointNear(to.x, to.y, from.x, from.y, kSvgPathTolerance);
}

class PathBuilder {
public:
    explicit PathBuilder(SvgImport& state) : import(state) {}

    void Token(const CStrWord& token)
    {
        if (active && token.id == kSvgTokenNumber) {
            numbers[static_cast<size_t>(have++)] = svgTokenValue(token);
            if (have == active->count) {
                Run();
                have = 0;
                if (active->letter == u'M')
                    active = &kPathCommands[1];
            }
            return;
        }
        if (token.id != kSvgTokenWord)
            return;
        active = nullptr;
        have = 0;
        Letter(token.Text().empty() ? u' ' : token.Text()[0]);
    }

    bool Drew() const { return drew; }

private:
    void Letter(char16_t c)
    {
        if (c == u'Z' || c == u'z') {
            Close();
            return;
        }
        const char16_t upper = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
        for (const PathCommand& command : kPathCommands)
            if (command.letter == upper) {
                active = &command;
                absolute = c == upper;
            }
    }

    SvgPoint Given(size_t i) const
    {
        return absolute ? SvgPoint{numbers[i], numbers[i + 1]} : SvgPoint{p.x + numbers[i], p.y + numbers[i + 1]};
    }

    void Line(const SvgPoint& to)
    {
        drew = true;
        svgEngineLine(import, p.x, p.y, to.x, to.y);
    }

    void Curve(int32_t fit, std::initializer_list<SvgPoint> points)
    {
        std::vector<double> xy;
        for (const SvgPoint& q : points)
            xy.insert(xy.end(), {q.x, q.y});
        drew = true;
        svgEnginePolyline(import, fit, false, xy.data(), points.size());
    }

    void Run()
    {
        switch (active->letter) {
        case u'M':
            p = Given(0);
            start = p;
            break;
        case u'L':
            if (const SvgPoint to = Given(0); Moves(p, to)) {
                Line(to);
                p = to;
            }
            break;
        case u'H':
        case u'V': {
            const bool horizontal = active->letter == u'H';
            const double offset = absolute ? numbers[0] - (horizontal ? p.x : p.y) : numbers[0];
            if (!absolute && offset == 0)
                break;
            const SvgPoint to = horizontal ? SvgPoint{absolute ? numbers[0] : p.x + offset, p.y}
                                           : SvgPoint{p.x, absolute ? numbers[0] : p.y + offset};
            Line(to);
            p = to;
            break;
        }
        case u'C': {
            const SvgPoint c1 = Given(0), c2 = Given(2), end = Given(4);
            Curve(CAD_PLFIT_BEZIER, {p, c1, c2, end});
            control = c2;
            p = end;
            break;
        }
        case u'S': {
            const SvgPoint c2 = Given(0), end = Given(2);
            Curve(CAD_PLFIT_BEZIER, {p, svgReflectPoint(control, p), c2, end});
            control = c2;
            p = end;
            break;
        }
        case u'Q': {
            const SvgPoint c = Given(0), end = Given(2);
            Curve(CAD_PLFIT_QUAD, {p, c, end});
            control = c;
            p = end;
            break;
        }
        case u'T': {
            const SvgPoint r = svgReflectPoint(control, p), end = Given(0);
            Curve(CAD_PLFIT_QUAD, {p, r, end});
            control = r;
            p = end;
            break;
        }
        case u'A': {
            std::array<double, 7> u{};
            std::copy(numbers.begin(), numbers.end(), u.begin());
            drew = svgAddPathArc(import, p, u, absolute) || drew;
            break;
        }
        default: break;
        }
    }

    void Close()
    {
        if (Moves(p, start)) {
            Line(start);
            p = start;
        }
    }

    SvgImport& import;
    const PathCommand* active = nullptr;
    bool absolute = true;
    int have = 0;
    std::array<double, 7> numbers{};
    SvgPoint p, start, control;
    bool drew = false;
};

} // namespace

SvgPoint svgReflectPoint(const SvgPoint& control, const SvgPoint& centre)
{
    return {2 * centre.x - control.x, 2 * centre.y - control.y};
}

bool svgAddPathArc(SvgImport& import, SvgPoint& current, const std::array<double, 7>& u, bool absolute)
{
    const SvgPoint from = current;
    const SvgPoint end = absolute ? SvgPoint{u[5], u[6]} : SvgPoint{from.x + u[5], from.y + u[6]};
    current = end;
    double r = std::min(u[0], u[1]);
    const bool large = u[3] != 0;
    const bool clockwise = u[4] == 0;
    const SvgPoint mid{(from.x + end.x) / 2, (from.y + end.y) / 2};
    const double theta = yqDirection(end.x - from.x, end.y - from.y);
    const double h = std::hypot(end.x - from.x, end.y - from.y) / 2;
    double d = 0;
    if (r > h)
        d = std::sqrt(r * r - h * h);
    else
        r = h;
    const double phi = theta + std::numbers::pi / 2;
    const auto build = [&](double offset, SvgPoint& centre, YqArcCSE& arc) {
        centre = {mid.x + offset * std::cos(phi), mid.y + offset * std::sin(phi)};
        return yqArcFromCSE(centre.x, centre.y, from.x, from.y, end.x, end.y, clockwise, arc);
    };
    SvgPoint centre;
    YqArcCSE arc;
    bool built = build(d, centre, arc);
    const bool flip = built ? (!large && std::abs(arc.sweep) > std::numbers::pi) || (large && std::abs(arc.sweep) < std::numbers::pi)
                            : large;
    if (flip) {
        YqArcCSE again;
        SvgPoint other;
        if (build(-d, other, again)) {
            arc = again;
            centre = other;
            built = true;
        } else {
            built = false;
        }
    }
    if (!built)
        return false;
    svgEngineArc(import, centre.x, centre.y, r, arc.startAngle, arc.sweep);
    return true;
}

ZVHANDLE svgAddPath(SvgImport& import, const CStrWordList& tokens)
{
    if (zvBlockBeginShape(import.block) == 0) {
        import.FailEngine(kSvgErrRefused);
        return 0;
    }
    PathBuilder builder(import);
    for (const CStrWord* t = tokens.FirstWord(); t && !import.Failed(); t = t->NextWord())
        builder.Token(*t);
    if (import.Failed())
        return 0;
    const ZVHANDLE shape = zvBlockAddShape(import.block);
    if (shape == 0) {
        if (builder.Drew())
            import.FailEngine(kSvgErrRefused);
        return 0;
    }
    const std::vector<double> matrices = svgTransformMatrices(import);
    if (!matrices.empty() &&
        zvEntTransform(shape, matrices.data(), static_cast<int32_t>(matrices.size() / 6)) == 0) {
        import.FailEngine(kSvgErrRefused);
        return 0;
    }
    return shape;
}

void svgAddPathElement(SvgImport& import, const CXmlElement& element)
{
    const SvgOwnTransform own(import, element);
    std::array<char16_t, kSvgLongAttrLimit> id{};
    const bool hasId = element.GetAttr(u"id", id.data(), id.size());
    CStrWordList tokens;
    if (svgTokenizeAttr(element, u"d", tokens) == 0)
        return;
    const ZVHANDLE shape = svgAddPath(import, tokens);
    if (shape == 0 || !hasId)
        return;
    const std::u16string text(id.data());
    if (zvPropPutStr(shape, CAD_PROP_ENT_XSTR, reinterpret_cast<const ZVCHAR*>(text.c_str())) == 0)
        import.FailEngine(kSvgErrRefused);
}
