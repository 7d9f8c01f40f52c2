// The element walk and the basic shapes.
#include "plugins/tarnix/svg_elements.h"

#include "include/zorvik.h"
#include "plugins/tarnix/svg_arc.h"
#include "plugins/tarnix/svg_path.h"
#include "plugins/tarnix/svg_style.h"
#include "plugins/tarnix/svg_tokens.h"
#include "plugins/tarnix/svg_transforms.h"
#include "plugins/tarnix/svg_use.h"
#include "plugins/tarnix/svg_viewport.h"

#include "engine/base/yqangle.h"
#include "engine/base/yqprintf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

struct Point {
    double x;
    double y;
};

Point Mapped(const SvgImport& import, double x, double y)
{
    svgMapPoint(import, x, y);
    return {x, y};
}

// Two lengths this close, relative to the larger, are one.
bool Near(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::max(std::abs(a), std::abs(b));
}

// A geometry attribute that is present and begins with a number.
std::optional<double> NumberAttr(const CXmlElement& element, std::u16string_view name)
{
    const std::u16string* value = svgAttr(element, name);
    return value ? svgLeadingNumber(*value) : std::nullopt;
}

void AddPointList(SvgImport& import, const CXmlElement& element, bool closed)
{
    const SvgOwnTransform own(import, element);
    CStrWordList tokens;
    if (svgTokenizeAttr(element, u"points", tokens) == 0)
        return;
    // The points up to the first that is in error; an x without its y is dropped.
    std::vector<double> xy;
    for (const CStrWord* t = tokens.FirstWord(); t && t->id == kSvgTokenNumber; t = t->NextWord())
        xy.push_back(svgTokenValue(*t));
    const size_t points = xy.size() / 2;
    if (points < (closed ? 3U : 2U))
        return;
    for (size_t i = 0; i < points; ++i)
        svgMapPoint(import, xy[2 * i], xy[2 * i + 1]);
    svgEnginePolyline(import, CAD_PLFIT_NONE, closed, xy.data(), points);
}

// The ellipse with the radii along the axes of user space, centred at (cx, cy), mapped through
// the transforms in force: an ellipse again, or a circle when its radii come out equal.
void AddMappedEllipse(SvgImport& import, double cx, double cy, double rx, double ry)
{
    svgDrawEllipse(import, svgMapConjugate(svgComposedTransform(import), {{cx, cy}, {rx, 0}, {0, ry}}));
}

// The outline of a rectangle with corners of radii rx and ry, as path data.
std::u16string RectOutline(double x, double y, double w, double h, double rx, double ry)
{
    if (rx <= 0 || ry <= 0)
        return yqFormatPrintf(u"M%.17g %.17gh%.17gv%.17gh%.17gz", {x, y, w, h, -w});
    return yqFormatPrintf(u"M%.17g %.17gh%.17ga%.17g %.17g 0 0 1 %.17g %.17gv%.17ga%.17g %.17g 0 0 1 %.17g %.17g"
                          u"h%.17ga%.17g %.17g 0 0 1 %.17g %.17gv%.17ga%.17g %.17g 0 0 1 %.17g %.17gz",
                          {x + rx, y, w - 2 * rx, rx, ry, rx, ry, h - 2 * ry, rx, ry, -rx, ry, -(w - 2 * rx), rx, ry,
                           -rx, -ry, -(h - 2 * ry), rx, ry, rx, -ry});
}

using Handler = void (*)(SvgImport&, const CXmlElement&);

struct ElementHandler {
    std::u16string_view name;
    Handler handler;
};

const std::array<ElementHandler, 7> kElementHandlers{{
    {u"line", svgAddLine},
    {u"rect", svgAddRect},
    {u"circle", svgAddCircle},
    {u"ellipse", svgAddEllipse},
    {u"polygon", svgAddPolygon},
    {u"polyline", svgAddPolyline},
    {u"path", svgAddPathElement},
}};

// Elements whose content is never drawn where it stands: definitions, referenced by others.
constexpr std::array<std::u16string_view, 14> kNeverDrawn{
    u"defs",  u"clipPath", u"mask",   u"symbol",         u"marker",         u"pattern", u"filter",
    u"style", u"script",   u"title",  u"linearGradient", u"radialGradient", u"desc",    u"metadata",
};

// Elements that draw what the import does not make: counted in the note. Text, flowed text
// included, adds no geometry: its frames and paths are no outlines of the drawing.
constexpr std::array<std::u16string_view, 6> kNotImported{u"text",          u"flowRoot", u"image",
                                                          u"foreignObject", u"video",    u"audio"};

bool IsOneOf(const CXmlElement& element, std::span<const std::u16string_view> names)
{
    return std::find(names.begin(), names.end(), std::u16string_view(element.Name())) != names.end();
}

// The visibility the element and its content inherit, for the life of the scope.
class VisibilityScope {
public:
    VisibilityScope(SvgImport& state, const CXmlElement& element) : import(state), saved(state.visible)
    {
        import.visible = svgOwnVisibility(element).value_or(saved);
    }
    ~VisibilityScope() { import.visible = saved; }
    VisibilityScope(const VisibilityScope&) = delete;
    VisibilityScope& operator=(const VisibilityScope&) = delete;

private:
    SvgImport& import;
    bool saved;
};

} // namespace

bool svgIsElement(const CXmlElement& element, std::u16string_view name)
{
    return element.Name() == name;
}

double svgNumberAttr(const CXmlElement& element, std::u16string_view name, double fallback)
{
    return NumberAttr(element, name).value_or(fallback);
}

void svgWalkElement(SvgImport& import, const CXmlElement& element)
{
    if (import.Failed())
        return;
    if (import.depth >= kSvgMaxDepth) {
        import.Fail(kSvgErrTooDeep);
        return;
    }
    // What a use draws again is paid for element by element: a file cannot multiply its elements
    // past its budget, drawn or not.
    if (!import.instancing.empty() && !import.Charge(1))
        return;
    // Definitions, and what display:none hides with all it holds, are no part of the picture.
    if (IsOneOf(element, kNeverDrawn) || !svgDisplayed(element))
        return;
    const VisibilityScope visibility(import, element);
    import.skippedAttributes += element.SkippedAttributes();
    if (IsOneOf(element, kNotImported)) {
        if (import.visible)
            import.NoteNotImported(element.Name());
        return;
    }
    if (svgIsElement(element, u"use")) {
        svgDrawUse(import, element);
        return;
    }
    for (const ElementHandler& h : kElementHandlers)
        if (svgIsElement(element, h.name)) {
            // A shape's children (titles, animations) draw nothing; a hidden shape draws nothing.
            if (import.visible)
                h.handler(import, element);
            return;
        }
    // A container (svg, g, a, switch or an element of another name): its transform, and an svg's
    // viewport, reach its children.
    ++import.depth;
    const CYqObject* remembered = import.transforms.Last();
    svgParseElementTransform(import, element);
    if (svgIsElement(element, u"svg")) {
        svgPushViewport(import, element, !import.rootSeen);
        import.rootSeen = true;
    }
    const bool choice = svgIsElement(element, u"switch");
    for (const CXmlElement* child = element.FirstChild(); child && !import.Failed(); child = child->NextElement()) {
        // A switch draws its first child the import can read.
        if (choice && svgIsElement(*child, u"foreignObject"))
            continue;
        svgWalkElement(import, *child);
        if (choice)
            break;
    }
    svgPopTransforms(import, remembered);
    --import.depth;
}

void svgAddLine(SvgImport& import, const CXmlElement& element)
{
    const SvgOwnTransform own(import, element);
    const double x1 = svgNumberAttr(element, u"x1", 0), y1 = svgNumberAttr(element, u"y1", 0);
    const double x2 = svgNumberAttr(element, u"x2", 0), y2 = svgNumberAttr(element, u"y2", 0);
    if (x1 == x2 && y1 == y2)
        return;
    const Point a = Mapped(import, x1, y1);
    const Point b = Mapped(import, x2, y2);
    svgEngineLine(import, a.x, a.y, b.x, b.y);
}

void svgAddRect(SvgImport& import, const CXmlElement& element)
{
    const SvgOwnTransform own(import, element);
    const double x = svgNumberAttr(element, u"x", 0);
    const double y = svgNumberAttr(element, u"y", 0);
    const double width = svgNumberAttr(element, u"width", 0);
    const double height = svgNumberAttr(element, u"height", 0);
    if (width <= 0 || height <= 0)
        return;
    // A radius given alone serves both; a negative one counts as not given; neither is more than
    // half the side.
    std::optional<double> rx = NumberAttr(element, u"rx"), ry = NumberAttr(element, u"ry");
    if (rx && *rx < 0)
        rx.reset();
    if (ry && *ry < 0)
        ry.reset();
    const double cornerX = std::min(rx.value_or(ry.value_or(0)), width / 2);
    const double cornerY = std::min(ry.value_or(rx.value_or(0)), height / 2);
    const bool rounded = cornerX > 0 && cornerY > 0;
    const SvgMatrix m = svgComposedTransform(import);
    const double ux = std::hypot(m.a, m.b), uy = std::hypot(m.c, m.d);
    // The engine's rectangle keeps right angles and one circular radius: other pictures of the
    // rectangle go as its outline.
    const bool square = std::abs(m.a * m.c + m.b * m.d) <= 1e-12 * ux * uy;
    if (!square || (rounded && !Near(cornerX * ux, cornerY * uy))) {
        svgAddPathData(import, RectOutline(x, y, width, height, rounded ? cornerX : 0, rounded ? cornerY : 0));
        return;
    }
    const Point centre = Mapped(import, x + width / 2, y + height / 2);
    const double angle = yqDirection(m.a, m.b);
    const ZVHANDLE rect = svgEngineRect(import, centre.x, centre.y, width * ux, height * uy, angle);
    if (rect != 0 && rounded)
        svgEnginePutFloat(import, rect, CAD_PROP_RECT_RADIUS, cornerX * ux);
}

void svgAddCircle(SvgImport& import, const CXmlElement& element)
{
    const SvgOwnTransform own(import, element);
    const double r = svgNumberAttr(element, u"r", 0);
    if (r <= 0)
        return;
    AddMappedEllipse(import, svgNumberAttr(element, u"cx", 0), svgNumberAttr(element, u"cy", 0), r, r);
}

void svgAddEllipse(SvgImport& import, const CXmlElement& element)
{
    const SvgOwnTransform own(import, element);
    // A radius given alone (or "auto") takes the other's value.
    std::optional<double> rx = NumberAttr(element, u"rx"), ry = NumberAttr(element, u"ry");
    const double a = rx.value_or(ry.value_or(0)), b = ry.value_or(rx.value_or(0));
    if (a <= 0 || b <= 0)
        return;
    AddMappedEllipse(import, svgNumberAttr(element, u"cx", 0), svgNumberAttr(element, u"cy", 0), a, b);
}

void svgAddPolygon(SvgImport& import, const CXmlElement& element)
{
    AddPointList(import, element, true);
}

void svgAddPolyline(SvgImport& import, const CXmlElement& element)
{
    AddPointList(import, element, false);
}
