// display and visibility from attributes and style declarations.
#include "plugins/tarnix/svg_style.h"

#include "plugins/tarnix/svg_tokens.h"

#include "engine/base/yqstr.h"

#include <algorithm>
#include <string>

namespace {

// CSS names and keywords compare without regard to ASCII case.
bool SameWord(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return yqLowerUnit(x) == yqLowerUnit(y); });
}

// Cuts at the first "!" whatever word follows it, then trims what is left, so "none !important"
// becomes "none".
std::u16string_view WithoutImportant(std::u16string_view value)
{
    const size_t bang = value.find(u'!');
    return bang == std::u16string_view::npos ? value : svgTrimmed(value.substr(0, bang));
}

} // namespace

std::optional<std::u16string> svgProperty(const CXmlElement& element, std::u16string_view name)
{
    std::optional<std::u16string> found;
    // The attribute is read first so that a matching style declaration can overwrite it. Only
    // blanks are trimmed here; "!important" is stripped from declarations alone.
    if (const std::u16string* value = svgAttr(element, name))
        found = std::u16string(svgTrimmed(*value));
    // The style's declarations, the last of a name winning.
    if (const std::u16string* style = svgAttr(element, u"style")) {
        std::u16string_view rest = *style;
        while (!rest.empty()) {
            // find gives npos when no semicolon is left; the clamp to the size then takes the last
            // declaration whole.
            const size_t end = std::min(rest.find(u';'), rest.size());
            const std::u16string_view declaration = rest.substr(0, end);
            // Skips the semicolon too, clamped because the last declaration may have none: for
            // "a:b", end is 3 and end + 1 is 4, so 3 are removed and the loop ends.
            rest.remove_prefix(std::min(end + 1, rest.size()));
            const size_t colon = declaration.find(u':');
            // A piece without a colon, such as the empty one in ";;", is passed over.
            if (colon != std::u16string_view::npos && SameWord(svgTrimmed(declaration.substr(0, colon)), name))
                found = std::u16string(WithoutImportant(svgTrimmed(declaration.substr(colon + 1))));
        }
    }
    return found;
}

bool svgDisplayed(const CXmlElement& element)
{
    const std::optional<std::u16string> display = svgProperty(element, u"display");
    return !display || !SameWord(*display, u"none");
}

std::optional<bool> svgOwnVisibility(const CXmlElement& element)
{
    const std::optional<std::u16string> visibility = svgProperty(element, u"visibility");
    if (!visibility)
        return std::nullopt;
    if (SameWord(*visibility, u"hidden") || SameWord(*visibility, u"collapse"))
        return false;
    if (SameWord(*visibility, u"visible"))
        return true;
    // Another keyword, "inherit" for one, reads the same as no visibility at all.
    return std::nullopt;
}
