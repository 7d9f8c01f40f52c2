// The SVG element walk and the handlers of the basic shapes: line, rect, circle, ellipse,
// polygon and polyline, with "g" passing its transform to its children.
#pragma once

#include "plugins/tarnix/svg_state.h"

#include "engine/base/yqxml.h"

#include <string_view>

// Draws the element and, recursively, its children into the import's block. Past kSvgMaxDepth
// levels, or after any failure, it draws nothing more.
void svgWalkElement(SvgImport& import, const CXmlElement& element);
bool svgIsElement(const CXmlElement& element, std::u16string_view name);

void svgAddLine(SvgImport& import, const CXmlElement& element);
void svgAddRect(SvgImport& import, const CXmlElement& element);
void svgAddCircle(SvgImport& import, const CXmlElement& element);
void svgAddEllipse(SvgImport& import, const CXmlElement& element);
void svgAddPolygon(SvgImport& import, const CXmlElement& element);
void svgAddPolyline(SvgImport& import, const CXmlElement& element);

// A geometry attribute's number (a value shorter than kSvgGeometryAttrLimit that begins with a
// number), or the default.
double svgNumberAttr(const CXmlElement& element, std::u16string_view name, double fallback);
