// The SVG element walk and the handlers of the basic shapes: line, rect, circle, ellipse,
// polygon and polyline; containers pass their transforms (and an svg its viewport) to their
// children.
#pragma once

#include "plugins/tarnix/svg_state.h"

#include "engine/base/yqxml.h"

#include <string_view>

// Draws the element and, recursively, a container's children into the import's block; skips
// definitions and counts the elements it does not import. Past kSvgMaxDepth levels, or after any
// failure, it draws nothing more.
void svgWalkElement(SvgImport& import, const CXmlElement& element);
bool svgIsElement(const CXmlElement& element, std::u16string_view name);

void svgAddLine(SvgImport& import, const CXmlElement& element);
void svgAddRect(SvgImport& import, const CXmlElement& element);
void svgAddCircle(SvgImport& import, const CXmlElement& element);
void svgAddEllipse(SvgImport& import, const CXmlElement& element);
void svgAddPolygon(SvgImport& import, const CXmlElement& element);
void svgAddPolyline(SvgImport& import, const CXmlElement& element);

// A geometry attribute's leading number (10mm reads as 10), or the default when it is absent or
// does not begin with a number in range.
double svgNumberAttr(const CXmlElement& element, std::u16string_view name, double fallback);
