// Interleaved 2 of 5: 2 to 29 digits, made even with a leading 0, the last digit always the check
// digit of the ones before it; pairs of digits in interleaved bars and spaces.
#include "engine/barcodes/bc_bars.h"
#include "engine/barcodes/bc_encoders.h"

#include <array>
#include <string_view>

namespace {

// Five elements per digit, 1 for a wide one.
inline constexpr std::array<std::string_view, 10> kItfPatterns{{
    "00110", "10001", "01001", "11000", "00101", "10100", "01100", "00011", "10010", "01010",
}};
inline constexpr size_t kItfMinDigits = 2;
inline constexpr size_t kItfMaxDigits = 29;

} // namespace

bool bcEncodeItf(CGeBarcode& value, CYqList& out, int32_t)
{
    std::u16string digits = value.Data();
    if (digits.size() < kItfMinDigits || digits.size() > kItfMaxDigits)
        return false;
    for (const char16_t c : digits)
        if (c < u'0' || c > u'9')
            return false;
    if (digits.size() % 2 == 1)
        digits.insert(digits.begin(), u'0');
    int sum = 0;
    for (size_t i = 0; i + 1 < digits.size(); ++i)
        sum += (digits[i] - u'0') * (i % 2 == 0 ? 3 : 1);
    digits.back() = static_cast<char16_t>(u'0' + (10 - sum % 10) % 10);
    value.SetData(digits);

    const double wide = value.wideRatio;
    BcElements elements{{1.0}, {1.0}, {1.0}, {1.0}};
    for (size_t i = 0; i < digits.size(); i += 2) {
        const std::string_view bars = kItfPatterns[static_cast<size_t>(digits[i] - u'0')];
        const std::string_view spaces = kItfPatterns[static_cast<size_t>(digits[i + 1] - u'0')];
        for (size_t k = 0; k < bars.size(); ++k) {
            elements.push_back({bars[k] == '1' ? wide : 1.0});
            elements.push_back({spaces[k] == '1' ? wide : 1.0});
        }
    }
    elements.push_back({wide});
    elements.push_back({1.0});
    elements.push_back({1.0});
    // The invert flag is not applied to this symbology.
    bcLayBars(value, elements, out, true);
    return true;
}
