// Reading numbers out of the kernel's text files without the C library's locale.
#include "engine/geometry/ge_textnum.h"

#include <charconv>
#include <system_error>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

bool geScanReal(std::string_view& text, double& value)
{
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    // from_chars takes no leading '+', which the C notation allows.
    if (at < text.size() && text[at] == '+') {
        ++at;
        if (at < text.size() && text[at] == '-')
            return false;
    }
    double read = 0.0;
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, read, std::chars_format::general);
    // A number beyond the range of a double counts as no number.
    if (end == first || error != std::errc())
        return false;
    value = read;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return true;
}

double geLeadingReal(std::string_view line)
{
    double value = 0.0;
    return geScanReal(line, value) ? value : 0.0;
}
