// The presentation properties the walk honours, display and visibility, read from the element's
// attribute of that name or its style declarations, which win as in CSS.
#pragma once

#include "engine/base/yqxml.h"

#include <optional>
#include <string_view>

// The property's value, trimmed, without "!important"; nothing when the element sets none.
std::optional<std::u16string> svgProperty(const CXmlElement& element, std::u16string_view name);
// False for display:none, which hides the element with everything in it.
bool svgDisplayed(const CXmlElement& element);
// The element's own visibility: false for hidden or collapse, true for visible, nothing when it
// inherits its parent's.
std::optional<bool> svgOwnVisibility(const CXmlElement& element);
