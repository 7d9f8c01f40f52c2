// Code 39: 43 characters of nine elements each (three wide), an optional modulo-43 check
// character, a light gap of 1.1 narrow widths between characters.
#include "engine/barcodes/bc_bars.h"
#include "engine/barcodes/bc_encoders.h"

#include <array>
#include <string_view>

namespace {

// Characters by their value; each pattern lists bars and spaces in turn, 1 for a wide element.
inline constexpr std::u16string_view kC39Chars = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
inline constexpr std::array<std::string_view, 43> kC39Patterns{{
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000", "000100101",
    "100100100", "001100100", "100001001", "001001001", "101001000", "000011001", "100011000", "001011000",
    "000001101", "100001100", "001001100", "000011100", "100000011", "001000011", "101000010", "000010011",
    "100010010", "001010010", "000000111", "100000110", "001000110", "000010110", "110000001", "011000001",
    "111000000", "010010001", "110010000", "011010000", "010000101", "110000100", "011000100", "010101000",
    "010100010", "010001010", "000101010",
}};
inline constexpr std::string_view kC39StartStop = "010010100";
inline constexpr size_t kC39CheckModulus = 43;
// The light gap between two characters, in narrow widths.
inline constexpr double kC39Gap = 1.1;

void C39AddCharacter(BcElements& elements, std::string_view pattern, double wide)
{
    if (!elements.empty())
        elements.push_back({kC39Gap});
    for (const char c : pattern)
        elements.push_back({c == '1' ? wide : 1.0});
}

} // namespace

bool bcEncodeCode39(CGeBarcode& value, CYqList& out, int32_t)
{
    std::vector<size_t> values;
    for (const char16_t c : value.Data()) {
        const size_t v = kC39Chars.find(c);
        if (v == std::u16string_view::npos)
            return false;
        values.push_back(v);
    }
    if (value.checksum) {
        size_t sum = 0;
        for (const size_t v : values)
            sum += v;
        const size_t check = sum % kC39CheckModulus;
        value.code39Check = kC39Chars[check];
        values.push_back(check);
    }
    BcElements elements;
    C39AddCharacter(elements, kC39StartStop, value.wideRatio);
    for (const size_t v : values)
        C39AddCharacter(elements, kC39Patterns[v], value.wideRatio);
    C39AddCharacter(elements, kC39StartStop, value.wideRatio);
    bcLayBars(value, elements, out);
    return true;
}
