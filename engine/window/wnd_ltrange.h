// The linetype visibility range of a window: the shortest and longest pattern, in pixels, that
// is drawn with its linetype, and its text form "min - max".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int32_t kWndLtRangeMinDefault = 10;
inline constexpr int32_t kWndLtRangeMaxDefault = 3000;
// A digit run longer than this ends the reading of the text.
inline constexpr size_t kWndLtRangeDigitsMax = 30;

struct WndLtRange {
    int32_t min = kWndLtRangeMinDefault;
    int32_t max = kWndLtRangeMaxDefault;
    bool operator==(const WndLtRange&) const = default;
};

// The minimum is at least 1 and below half the maximum (integer division).
bool wndLtRangeValid(const WndLtRange& range);
// "min - max".
std::u16string wndLtRangeText(const WndLtRange& range);
// The first two runs of decimal digits (every other character separates them); none when there
// are fewer than two, a run holds more than 30 digits or a number that does not fit 32 bits, or
// the range is not valid.
std::optional<WndLtRange> wndLtRangeParse(std::u16string_view text);
