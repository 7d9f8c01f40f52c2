// The values the modify commands read from their dialogs, apart from any window: the number of
// parts of SPLIT, the offset distance and the fillet radius. A text is one number, blanks around
// it allowed; anything else is refused and the caller keeps its old value.
#pragma once

#include <cstdint>
#include <string_view>

// A decimal integer from kSplitPartsMin to kSplitPartsMax.
bool cmdReadSplitParts(std::u16string_view text, int32_t& out);
// A finite real above 0 (OFFSET's distance).
bool cmdReadPositiveValue(std::u16string_view text, double& out);
// A finite real of at least 0 (FILLET's radius).
bool cmdReadNonNegativeValue(std::u16string_view text, double& out);
