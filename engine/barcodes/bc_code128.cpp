// Code 128: code set C for texts of digits (a last odd digit after a switch to code set B), else
// code set B for the codes 32 to 127; modulo-103 check symbol.
#include "engine/barcodes/bc_bars.h"
#include "engine/barcodes/bc_encoders.h"

#include <array>
#include <string_view>

namespace {

// Encodes a text as a list of symbol values first and turns it into widths last. The content of
// the text picks the start symbol, the data values follow, and the check symbol is computed over
// all of them before the stop is added. Each value is the index of its own pattern, so the order
// of this table must not change.
inline constexpr std::array<std::string_view, 106> kC128Patterns{{
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232",
}};
// Seven elements, so the symbol ends with a bar. The other patterns have six, which keeps the
// first element of each pattern on an even index, where bcLayBars draws bars.
inline constexpr std::string_view kC128Stop = "2331112";
inline constexpr size_t kC128StartB = 104;
inline constexpr size_t kC128StartC = 105;
inline constexpr size_t kC128CodeB = 100;
inline constexpr size_t kC128Modulus = 103;
// The symbol holds at most this many symbols after the start (pairs of digits, or characters);
// a longer text is refused whole.
inline constexpr size_t kC128MaxSymbols = 166;

// True for an empty text too, which the encoder then turns into start C, the check value 105 mod
// 103 = 2 and the stop.
bool C128Digits(std::u16string_view text)
{
    for (const char16_t c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

bool bcEncodeCode128(CGeBarcode& value, CYqList& out, int32_t)
{
    const std::u16string_view text = value.Data();
    std::vector<size_t> values;
    if (C128Digits(text)) {
        if (text.size() > 2 * kC128MaxSymbols)
            return false;
        values.push_back(kC128StartC);
        for (size_t i = 0; i + 1 < text.size(); i += 2)
            values.push_back(static_cast<size_t>((text[i] - u'0') * 10 + (text[i + 1] - u'0')));
        // The pair loop leaves the last digit of an odd text over: "12345" gives 105, 12, 34, then
        // 100 and 21 for the 5.
        if (text.size() % 2 == 1) {
            values.push_back(kC128CodeB);
            values.push_back(static_cast<size_t>(text.back() - u' '));
        }
    } else {
        if (text.size() > kC128MaxSymbols)
            return false;
        values.push_back(kC128StartB);
        for (const char16_t c : text) {
            // Keeps the value within 0 to 95, inside the pattern table.
            if (c < 32 || c > 127)
                return false;
            values.push_back(static_cast<size_t>(c - u' '));
        }
    }
    // The start symbol has weight 1, as has the first symbol after it. For "12345" the sum is 105
    // + 12 + 34 * 2 + 100 * 3 + 21 * 4 = 569, and 569 mod 103 gives the check value 54.
    size_t sum = values.front();
    for (size_t i = 1; i < values.size(); ++i)
        sum += values[i] * i;
    values.push_back(sum % kC128Modulus);
    BcElements elements;
    for (const size_t v : values)
        bcAddWidths(elements, kC128Patterns[v]);
    bcAddWidths(elements, kC128Stop);
    bcLayBars(value, elements, out);
    return true;
}
