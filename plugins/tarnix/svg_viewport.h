// The viewport of an svg element: the document's size and viewBox mapped to millimetres for the
// outermost one, a nested one's place, size and viewBox in its parent's user units.
#pragma once

#include "plugins/tarnix/svg_state.h"

#include "engine/base/yqxml.h"

#include <optional>
#include <string_view>

// A CSS pixel in millimetres: the unit of a length without one.
inline constexpr double kSvgPixelMillimetres = 25.4 / 96;

// A length with an absolute unit (none, px, mm, cm, in, pt, pc, Q) in millimetres; nothing for a
// relative one (%, em, ex) or a value that is no length.
std::optional<double> svgLengthMillimetres(std::u16string_view value);
// Appends the transform from the element's user units to its parent's (to the drawing's
// millimetres for the outermost svg, whose width and height with or without viewBox set the
// scale; without either of them user units stay drawing units). Returns the items appended.
int32_t svgPushViewport(SvgImport& import, const CXmlElement& element, bool outermost);
// Appends the transform of a symbol drawn by a use: its viewBox onto the size the use gives (or
// the symbol's own), when there are both. Returns the items appended.
int32_t svgPushSymbolViewport(SvgImport& import, const CXmlElement& symbol, const CXmlElement& use);
