// EAN 13 and EAN 8: the text completed to its digits and check digit, the halves between guard
// patterns whose bars reach down by the text offset, the bounds of the digit groups.
#include "engine/barcodes/bc_bars.h"
#include "engine/barcodes/bc_encoders.h"

#include <array>
#include <string_view>

namespace {

// The L code of each digit as bar and space widths (space first); R has the same widths with
// bar first, G is R reversed.
inline constexpr std::array<std::string_view, 10> kEanL{{
    "3211", "2221", "2122", "1411", "1132", "1231", "1114", "1312", "1213", "3112",
}};
// The parity of digits 2 to 7 of EAN 13 by its first digit (1 for G).
inline constexpr std::array<std::string_view, 10> kEan13Parity{{
    "000000", "001011", "001101", "001110", "010011", "011001", "011100", "010101", "010110", "011010",
}};

struct EanKind {
    size_t dataDigits;     // typed digits before the check digit
    size_t leftDigits;     // digits in the left half (after the leading digit of EAN 13)
    size_t firstLeft;      // index of the first left-half digit
    bool firstWeightThree; // the check weights start with 3
};
inline constexpr EanKind kEan13{12, 6, 1, false};
inline constexpr EanKind kEan8{7, 4, 0, true};

void EanGuard(BcElements& elements, size_t count, bool barFirst)
{
    for (size_t i = 0; i < count; ++i) {
        const bool bar = (i % 2 == 0) == barFirst;
        elements.push_back({1.0, bar});
    }
}

bool EanEncode(CGeBarcode& value, CYqList& out, const EanKind& kind)
{
    std::u16string digits(value.Data().substr(0, kind.dataDigits));
    for (const char16_t c : digits)
        if (c < u'0' || c > u'9')
            return false;
    digits.resize(kind.dataDigits, u'0');
    int sum = 0;
    for (size_t i = 0; i < kind.dataDigits; ++i) {
        const bool three = (i % 2 == 0) == kind.firstWeightThree;
        sum += (digits[i] - u'0') * (three ? 3 : 1);
    }
    digits.push_back(static_cast<char16_t>(u'0' + (10 - sum % 10) % 10));
    value.SetData(digits);

    const std::string_view parity = kind.dataDigits == kEan13.dataDigits ? kEan13Parity[static_cast<size_t>(digits[0] - u'0')]
                                                                          : std::string_view("0000");
    BcElements elements;
    EanGuard(elements, 3, true);
    const size_t guardEnd = elements.size();
    // The left half starts with a space: the L and G patterns are space first.
    for (size_t i = 0; i < kind.leftDigits; ++i) {
        const std::string_view l = kEanL[static_cast<size_t>(digits[kind.firstLeft + i] - u'0')];
        if (parity[i] == '1')
            bcAddWidths(elements, std::string(l.rbegin(), l.rend()));
        else
            bcAddWidths(elements, l);
    }
    const size_t centreStart = elements.size();
    EanGuard(elements, 5, false);
    const size_t centreEnd = elements.size();
    for (size_t i = 0; i < kind.leftDigits; ++i)
        bcAddWidths(elements, kEanL[static_cast<size_t>(digits[kind.firstLeft + kind.leftDigits + i] - u'0')]);
    const size_t endStart = elements.size();
    EanGuard(elements, 3, true);
    const std::vector<double> lefts = bcLayBars(value, elements, out);
    // The right edge of the start guard's second bar, the centre guard's first bar (its second
    // element) and the right edge of its second bar, the end guard's first bar.
    value.digitGroups[0] = lefts[guardEnd];
    value.digitGroups[1] = lefts[centreStart + 1];
    value.digitGroups[2] = lefts[centreEnd - 1];
    value.digitGroups[3] = lefts[endStart];
    return true;
}

} // namespace

bool bcEncodeEan13(CGeBarcode& value, CYqList& out, int32_t)
{
    return EanEncode(value, out, kEan13);
}

bool bcEncodeEan8(CGeBarcode& value, CYqList& out, int32_t)
{
    return EanEncode(value, out, kEan8);
}
