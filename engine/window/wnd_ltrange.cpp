// The linetype visibility range and its text form.
#include "engine/window/wnd_ltrange.h"

#include "engine/base/yqprintf.h"

#include <array>
#include <limits>

bool wndLtRangeValid(const WndLtRange& range)
{
    // Halving the maximum, unlike doubling the minimum, cannot overflow. With a minimum of 10 a
    // maximum of 22 passes but 21 does not, since 21 / 2 is 10.
    return range.min >= 1 && range.min < range.max / 2;
}

std::u16string wndLtRangeText(const WndLtRange& range)
{
    return yqFormatPrintf(u"%d - %d", {range.min, range.max});
}

std::optional<WndLtRange> wndLtRangeParse(std::u16string_view text)
{
    std::array<int32_t, 2> numbers{};
    size_t found = 0;
    size_t i = 0;
    while (found < numbers.size() && i < text.size()) {
        // A minus sign separates like any other character, so "-5 - 20" reads as 5 and 20.
        if (text[i] < u'0' || text[i] > u'9') {
            ++i;
            continue;
        }
        int64_t value = 0;
        size_t digits = 0;
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits) {
            // Leading zeros count as digits, so a run of 31 zeros is refused although its value is
            // 0.
            if (digits >= kWndLtRangeDigitsMax)
                return std::nullopt;
            // Once past the 32-bit range the value stays there, whatever digits follow.
            if (value <= std::numeric_limits<int32_t>::max())
                value = value * 10 + (text[i] - u'0');
        }
        if (value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        numbers[found++] = static_cast<int32_t>(value);
    }
    if (found < numbers.size())
        return std::nullopt;
    const WndLtRange range{numbers[0], numbers[1]};
    if (!wndLtRangeValid(range))
        return std::nullopt;
    return range;
}
