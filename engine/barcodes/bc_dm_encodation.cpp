// The five Data Matrix encodations and the choice among them.
#include "engine/barcodes/bc_dm_encodation.h"

#include "engine/base/yqutf8.h"

#include <array>
#include <climits>
#include <vector>

namespace {

// Turns text into Data Matrix codewords without padding. bcDmChooseEncodation tries the modes
// through bcDmEncode, which resets the result and hands over to the code for one mode. The C40,
// TEXT and EDIFACT endings ask FreeAfter, and through it bcDmChooseSize, how much room the
// smallest fitting symbol leaves, since that decides whether an unlatch is written; the same text
// can therefore end differently in square and rectangular shapes. Characters are checked before
// the first Add, so a refusal leaves no bits behind.
inline constexpr uint32_t kLatchC40 = 230;
inline constexpr uint32_t kLatchBase256 = 231;
inline constexpr uint32_t kLatchText = 239;
inline constexpr uint32_t kLatchEdifact = 240;
inline constexpr uint32_t kUnlatch = 254;
inline constexpr uint32_t kEdifactUnlatch = 31;
inline constexpr uint32_t kDigitPairs = 130;
// Base256 byte counts up to this take one length codeword.
inline constexpr size_t kShortLength = 249;

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Data codewords left free by the smallest size that holds the codewords; INT_MAX when none.
int32_t FreeAfter(bool rectangular, size_t codewords)
{
    int32_t number = 0;
    const BcDmSize* size = bcDmChooseSize(rectangular, codewords, number);
    // Four codewords in a square need the size with 5, so 1 is free. INT_MAX passes every "at
    // least" test of the callers but must not be added to.
    return size ? size->dataCodewords - static_cast<int32_t>(codewords) : INT_MAX;
}

void AddAscii(BcBits& bits, std::u16string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (i + 1 < text.size() && IsDigit(text[i]) && IsDigit(text[i + 1])) {
            // Two digits share a codeword: "42" gives 130 + 42 = 172, while a lone "A" gives 65 +
            // 1 = 66.
            bits.Add(kDigitPairs + static_cast<uint32_t>((text[i] - u'0') * 10 + (text[i + 1] - u'0')), 8);
            ++i;
        } else {
            bits.Add(static_cast<uint32_t>(text[i]) + 1, 8);
        }
    }
}

// Packs three values into two codewords and leaves what does not fill a three to the ending rules
// below. textSet selects the TEXT values and latch instead of those of C40.
bool EncodeC40(std::u16string_view text, bool textSet, bool rectangular, BcBits& bits)
{
    std::vector<uint8_t> values;
    std::vector<size_t> starts;
    for (const char16_t c : text) {
        const BcDmValues v = bcDmC40Values(c, textSet);
        if (v.count == 0)
            return false;
        starts.push_back(values.size());
        values.push_back(v.first);
        if (v.count == 2)
            values.push_back(v.second);
    }
    // The full threes end at a character boundary; a character split by the last one goes
    // with the rest.
    size_t full = values.size() - values.size() % 3;
    // In C40 "ABa" has the values 14, 15, 2, 1: the first three would cut "a" in half, so full
    // drops from 3 to 0. Steps of 3 keep full a multiple of three, and each step can split another
    // character, hence the repeat.
    for (bool split = true; split && full > 0;) {
        split = false;
        for (size_t i = 0; i < starts.size(); ++i) {
            const size_t end = i + 1 < starts.size() ? starts[i + 1] : values.size();
            if (starts[i] < full && end > full) {
                split = true;
                full -= 3;
                break;
            }
        }
    }
    size_t pending = 0;
    while (pending < starts.size() && starts[pending] < full)
        ++pending;
    bits.Add(textSet ? kLatchText : kLatchC40, 8);
    // "ABC" is 14, 15, 16 and packs to 22400 + 600 + 16 + 1 = 23017.
    for (size_t i = 0; i < full; i += 3)
        bits.Add(1600u * values[i] + 40u * values[i + 1] + values[i + 2] + 1u, 16);
    const size_t written = 1 + full / 3 * 2;
    const std::u16string_view rest = text.substr(pending);
    const size_t restValues = values.size() - full;
    if (rest.empty()) {
        // One codeword left over is read as ASCII without the unlatch.
        if (FreeAfter(rectangular, written) >= 2)
            bits.Add(kUnlatch, 8);
    } else if (rest.size() == 1 && restValues == 1) {
        // Without room for an unlatch the last codeword of the symbol is read as ASCII anyway.
        // "ABCDEFGHIJ" in a square takes 7 + 1 = 8 codewords, exactly a size, so the unlatch is
        // left out; it would force the next larger symbol.
        if (FreeAfter(rectangular, written + 1) >= 1)
            bits.Add(kUnlatch, 8);
        AddAscii(bits, rest);
    } else if (rest.size() == 2 && restValues == 2 && FreeAfter(rectangular, written + 2) == 0) {
        // Two values that exactly fill the symbol are completed with a third value of 0, a shift
        // with nothing after it. "ABCDE" in a square ends this way at 3 + 2 = 5 codewords.
        bits.Add(1600u * values[full] + 40u * values[full + 1] + 1u, 16);
    } else {
        bits.Add(kUnlatch, 8);
        AddAscii(bits, rest);
    }
    return true;
}

// Packs four characters of 6 bits into three codewords. The upper limit of 94 matters: 95 would
// keep the low bits 31, which is the unlatch.
bool EncodeEdifact(std::u16string_view text, bool rectangular, BcBits& bits)
{
    for (const char16_t c : text)
        if (c < 32 || c > 94)
            return false;
    const size_t groups = text.size() / 4;
    const size_t rest = text.size() % 4;
    bits.Add(kLatchEdifact, 8);
    for (size_t i = 0; i < groups * 4; ++i)
        bits.Add(text[i] & 0x3Fu, 6);
    const size_t written = 1 + groups * 3;
    // Rounds the bits of the 0 to 3 remaining characters up to 0 to 3 codewords.
    const size_t needed = written + (rest * 6 + 7) / 8;
    const int32_t free = FreeAfter(rectangular, needed);
    // A reader goes back to ASCII by itself where at most two codewords follow the groups.
    if (free != INT_MAX && free + static_cast<int32_t>(needed - written) < 3) {
        AddAscii(bits, text.substr(groups * 4));
        return true;
    }
    for (size_t i = groups * 4; i < text.size(); ++i)
        bits.Add(text[i] & 0x3Fu, 6);
    bits.Add(kEdifactUnlatch, 6);
    // The unlatch can end inside a codeword: one remaining character and the unlatch make 12 bits,
    // rounded up to 16.
    bits.Resize((bits.Size() + 7) / 8 * 8);
    return true;
}

// The 255-state randomising of the codeword at the 1-based position.
uint32_t Randomise255(uint32_t codeword, size_t position)
{
    // At position 2 the offset is 298 % 255 + 1 = 44, so codeword 3 becomes 47; the sum wraps at
    // 256 to stay within a byte.
    return (codeword + (149u * position) % 255u + 1u) % 256u;
}

bool EncodeBase256(std::u16string_view text, bool rectangular, BcDmData& out)
{
    // One UTF-16 unit becomes at most three UTF-8 bytes.
    std::vector<char16_t> units(text.size() * 3 + 1);
    const size_t n = yqWideToUtf8Units(units, text);
    // A byte count of 0 would mean "to the end of the symbol".
    if (n == 0)
        return false;
    const std::span<const BcDmSize> sizes = bcDmSizes(rectangular);
    if (n > static_cast<size_t>(sizes.back().dataCodewords)) {
        // Reports success with no bits, so callers have to look at tooLong. The test counts the
        // text bytes alone, without latch and length; bcDmChooseSize still decides whether the
        // finished codewords fit.
        out.tooLong = true;
        return true;
    }
    out.bits.Add(kLatchBase256, 8);
    // The latch holds position 1 and is not randomised. add advances the position, so length and
    // bytes must be added in their final order.
    size_t position = 2;
    const auto add = [&out, &position](uint32_t codeword) { out.bits.Add(Randomise255(codeword, position++), 8); };
    if (n <= kShortLength) {
        add(static_cast<uint32_t>(n));
    } else {
        // 300 bytes give 250 and 50. The first codeword is then at least 250, which tells this
        // form from the short one.
        add(static_cast<uint32_t>(n / 250 + 249));
        add(static_cast<uint32_t>(n % 250));
    }
    for (size_t i = 0; i < n; ++i)
        add(units[i] & 0xFFu);
    return true;
}

} // namespace

const BcDmSize* bcDmChooseSize(bool rectangular, size_t codewords, int32_t& number)
{
    const std::span<const BcDmSize> sizes = bcDmSizes(rectangular);
    // The tables run from smallest to largest, so the first hit is the smallest size.
    for (size_t i = 0; i < sizes.size(); ++i)
        if (static_cast<size_t>(sizes[i].dataCodewords) >= codewords) {
            number = static_cast<int32_t>(i + 1);
            return &sizes[i];
        }
    number = 0;
    return nullptr;
}

bool bcDmEncode(std::u16string_view text, int32_t mode, bool rectangular, BcDmData& out)
{
    out = {};
    out.mode = mode;
    switch (mode) {
    case kBcDmBase256:
        return EncodeBase256(text, rectangular, out);
    case kBcDmAscii:
        for (const char16_t c : text)
            if (c > 127)
                return false;
        AddAscii(out.bits, text);
        return true;
    case kBcDmC40:
    case kBcDmText:
        return EncodeC40(text, mode == kBcDmText, rectangular, out.bits);
    case kBcDmEdifact:
        return EncodeEdifact(text, rectangular, out.bits);
    default:
        return false;
    }
}

BcDmData bcDmChooseEncodation(std::u16string_view text, bool rectangular)
{
    BcDmData best;
    for (const char16_t c : text)
        if (c > 127) {
            bcDmEncode(text, kBcDmBase256, rectangular, best);
            return best;
        }
    // ASCII takes every character left here, so best is valid before the trials. Empty text stays
    // ASCII with no bits, as the other modes add at least a latch or refuse.
    bcDmEncode(text, kBcDmAscii, rectangular, best);
    for (const int32_t mode : {kBcDmC40, kBcDmText, kBcDmEdifact}) {
        BcDmData trial;
        // For "ABCDEF" in a square, ASCII takes 48 bits and C40 40, so C40 replaces it.
        if (bcDmEncode(text, mode, rectangular, trial) && trial.bits.Size() < best.bits.Size())
            best = std::move(trial);
    }
    return best;
}
