// Reading numbers out of the kernel's text files (STL meshes, grid destinations) the same way on
// every platform and in every locale.
#pragma once

#include <string_view>

// Skips blanks (spaces, tabs, line ends) and reads one real number in the C notation (sign,
// digits, point, exponent, "inf", "nan"); on success the text is advanced past it. On failure
// the text and the value stay as they were; so they do for a number beyond the range of a double.
bool geScanReal(std::string_view& text, double& value);

// The leading number of a line, 0 when it does not start with one (after blanks).
double geLeadingReal(std::string_view line);
