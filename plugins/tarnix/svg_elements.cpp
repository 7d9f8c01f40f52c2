// The element walk and the basic shapes.
#include "plugins/tarnix/svg_elements.h"

#include "include/zorvik.h"
#include "plugins/tarnix/svg_path.h"
#include "plugins/tarnix/svg_tokens.h"
#include "plugins/tarnix/svg_transforms.h"

#include "engine/base/yqangle.h"

#include <algorithm>
#include <array>
#include <cmath>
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

double Distance(const Point& a, const Point& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

void AddPointList(SvgImport& import, const CXmlElement& element, bool closed)
{
    const SvgOwnTransform own(import, element);
    CStrWordList tokens;
    if (svgTokenizeAttr(element, u"points", tokens) == 0)
        return;
    // Every word reads as 0, as a number would at its place.
    std::vector<double> xy;
    for (const CStrWord* t = tokens.FirstWord(); t; t = t->NextWord())
        xy.push_back(svgTokenValue(*t));
    if (xy.size() % 2 != 0)
        return;
    const size_t points = xy.size() / 2;
    if (points < (closed ? 3U : 2U))
        return;
    for (size_t i = 0; i < points; ++i)
        svgMapPoint(import, xy[2 * i], xy[2 * i + 1]);
    svgEnginePolyline(import, CAD_PLFIT_NONE, closed, xy.data(), points);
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

} // namespace

bool svgIsElement(const CXmlElement& element, std::u16string_view name)
{
    return element.Name() == name;
}

double svgNumberAttr(const CXmlElement& element, std::u16string_view name, double fallback)
{
    std::array<char16_t, kSvgGeometryAttrLimit> value{};
    if (!element.GetAttr(name, value.data(), value.size()))
        return fallback;
    return svgLeadingNumber(value.data()).value_or(fallback);
}

void svgWalkElement(SvgImport& import, const CXmlElement& element)
{
    if (import.Failed())
        return;
    if (import.depth >= kSvgMaxDepth) {
        import.Fail(kSvgErrTooDeep);
        return;
    }
    ++import.depth;
    const CYqObject* remembered = import.transforms.Last();
    bool group = false;
    for (const ElementHandler& h : kElementHandlers)
        if (svgIsElement(element, h.name))
            h.handler(import, element);
    if (svgIsElement(element, u"g")) {
        svgParseElementTransform(import, element);
        group = true;
    }
    for (const CXmlElement* child = element.FirstChild(); child && !import.Failed(); child = child->NextElement())
        svgWalkElement(import, *child);
    if (group)
        svgPopTransforms(import, remembered);
    --import.depth;
}

void svgAddLine(SvgImport& import, const CXmlElement& element)
{
    const SvgOwnTransform own(import, element);
    const Point a = Mapped(import, svgNumberAttr(element, u"x1", 0), svgNumberAttr(element, u"y1", 0));
    const Point b = Mapped(import, svgNumberAttr(element, u"x2", 0), svgNumberAttr(element, u"y2", 0));
    svgEngineLine(import, a.x, a.y, b.x, b.y);
}

void svgAddRect(SvgImport& import, const CXmlElement& element)
{
    const SvgOwnTransform own(import, element);
    const double x = svgNumberAttr(element, u"x", 0);
    const double y = svgNumberAttr(element, u"y", 0);
    double width = svgNumberAttr(element, u"width", 1);
    double height = svgNumberAttr(element, u"height", 1);
    const double rx = svgNumberAttr(element, u"rx", 0);
    const double ry = svgNumberAttr(element, u"ry", 0);
    Point centre{x + width / 2, y + height / 2};
    Point left{x, centre.y}, right{x + width, centre.y}, top{centre.x, y}, bottom{centre.x, y + height};
    const bool rounded = rx > 0 && ry > 0;
    const double r = std::min(rx, ry);
    const Point radiusPoint{centre.x + r, centre.y};
    const bool mapped = !import.transforms.Empty();
    if (mapped) {
        centre = Mapped(import, centre.x, centre.y);
        left = Mapped(import, left.x, left.y);
        right = Mapped(import, right.x, right.y);
        top = Mapped(import, top.x, top.y);
        bottom = Mapped(import, bottom.x, bottom.y);
        width = Distance(left, right);
        height = Distance(top, bottom);
    }
    const double angle = yqDirection(right.x - left.x, right.y - left.y);
    const ZVHANDLE rect = svgEngineRect(import, centre.x, centre.y, width, height, angle);
    if (rect == 0 || !rounded)
        return;
    const double radius = mapped ? Distance(centre, Mapped(import, radiusPoint.x, radiusPoint.y)) : r;
    svgEnginePutFloat(import, rect, CAD_PROP_RECT_RADIUS, radius);
}

void svgAddCircle(SvgImport& import, const CXmlElement& element)
{
    const SvgOwnTransform own(import, element);
    const double cx = svgNumberAttr(element, u"cx", 0);
    const double cy = svgNumberAttr(element, u"cy", 0);
    double r = svgNumberAttr(element, u"r", 1);
    const Point centre = Mapped(import, cx, cy);
    if (!import.transforms.Empty())
        r = Distance(centre, Mapped(import, cx + r, cy));
    svgEngineCircle(import, centre.x, centre.y, r);
}

void svgAddEllipse(SvgImport& import, const CXmlElement& element)
{
    const SvgOwnTransform own(import, element);
    const double cx = svgNumberAttr(element, u"cx", 0);
    const double cy = svgNumberAttr(element, u"cy", 0);
    double rx = svgNumberAttr(element, u"rx", 1);
    double ry = svgNumberAttr(element, u"ry", 1);
    double rotation = 0;
    const Point centre = Mapped(import, cx, cy);
    if (!import.transforms.Empty()) {
        const Point p1 = Mapped(import, cx + rx, cy);
        const Point p2 = Mapped(import, cx, cy + ry);
        rx = Distance(centre, p1);
        ry = Distance(centre, p2);
        rotation = yqDirection(p1.x - centre.x, p1.y - centre.y);
    }
    const ZVHANDLE ellipse = svgEngineEllipse(import, centre.x, centre.y, rx, ry);
    if (ellipse != 0 && rotation != 0)
        svgEnginePutFloat(import, ellipse, CAD_PROP_ELL_ANGLE, rotation);
}

void svgAddPolygon(SvgImport& import, const CXmlElement& element)
{
    AddPointList(import, element, true);
}

void svgAddPolyline(SvgImport& import, const CXmlElement& element)
{
    AddPointList(import, element, false);
}
