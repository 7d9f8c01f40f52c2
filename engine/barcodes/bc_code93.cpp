// Code 93: 47 symbol characters of six elements in nine modules, full ASCII through the four
// shift characters, the check characters C and K, a termination bar after the stop.
#include "engine/barcodes/bc_bars.h"
#include "engine/barcodes/bc_encoders.h"

#include <array>
#include <string_view>

namespace {

inline constexpr std::array<std::string_view, 47> kC93Patterns{{
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114", "131211", "141111",
    "211113", "211212", "211311", "221112", "221211", "231111", "112113", "112212", "112311", "122112",
    "132111", "111123", "111222", "111321", "121122", "131121", "212112", "212211", "211122", "211221",
    "221121", "222111", "112122", "112221", "122121", "123111", "121131", "311112", "311211", "321111",
    "112131", "113121", "211131", "121221", "312111", "311121", "122211",
}};
inline constexpr std::string_view kC93StartStop = "111141";
inline constexpr std::u16string_view kC93Chars = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
// The shift characters ($), (%), (/) and (+), written a, b, c and d in the table below.
inline constexpr size_t kC93ShiftDollar = 43;
// Each ASCII character as one symbol character or a shift and a letter.
inline constexpr std::array<std::string_view, 128> kC93Ascii{{
    "bU", "aA", "aB", "aC", "aD", "aE", "aF", "aG", "aH", "aI", "aJ", "aK", "aL", "aM", "aN", "aO",
    "aP", "aQ", "aR", "aS", "aT", "aU", "aV", "aW", "aX", "aY", "aZ", "bA", "bB", "bC", "bD", "bE",
    " ",  "cA", "cB", "cC", "$",  "%",  "cF", "cG", "cH", "cI", "cJ", "+",  "cL", "-",  ".",  "/",
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "cZ", "bF", "bG", "bH", "bI", "bJ",
    "bV", "A",  "B",  "C",  "D",  "E",  "F",  "G",  "H",  "I",  "J",  "K",  "L",  "M",  "N",  "O",
    "P",  "Q",  "R",  "S",  "T",  "U",  "V",  "W",  "X",  "Y",  "Z",  "bK", "bL", "bM", "bN", "bO",
    "bW", "dA", "dB", "dC", "dD", "dE", "dF", "dG", "dH", "dI", "dJ", "dK", "dL", "dM", "dN", "dO",
    "dP", "dQ", "dR", "dS", "dT", "dU", "dV", "dW", "dX", "dY", "dZ", "bP", "bQ", "bR", "bS", "bT",
}};
// The symbol holds at most this many data characters; a longer text is refused whole.
inline constexpr size_t kC93MaxSymbols = 100;
inline constexpr size_t kC93Modulus = 47;
inline constexpr size_t kC93WeightC = 20;
inline constexpr size_t kC93WeightK = 15;

size_t C93Check(const std::vector<size_t>& values, size_t maxWeight)
{
    size_t sum = 0;
    size_t weight = 1;
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        sum += *it * weight;
        weight = weight == maxWeight ? 1 : weight + 1;
    }
    return sum % kC93Modulus;
}

} // namespace

bool bcEncodeCode93(CGeBarcode& value, CYqList& out, int32_t)
{
    std::vector<size_t> values;
    for (const char16_t c : value.Data()) {
        if (c > 127 || values.size() >= kC93MaxSymbols)
            return false;
        for (const char s : kC93Ascii[c]) {
            if (s >= 'a' && s <= 'd')
                values.push_back(kC93ShiftDollar + static_cast<size_t>(s - 'a'));
            else
                values.push_back(kC93Chars.find(static_cast<char16_t>(s)));
        }
    }
    values.push_back(C93Check(values, kC93WeightC));
    values.push_back(C93Check(values, kC93WeightK));
    BcElements elements;
    bcAddWidths(elements, kC93StartStop);
    for (const size_t v : values)
        bcAddWidths(elements, kC93Patterns[v]);
    bcAddWidths(elements, kC93StartStop);
    elements.push_back({1.0});
    bcLayBars(value, elements, out);
    return true;
}
