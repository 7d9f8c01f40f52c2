// The parts QR-code and Micro QR-code share.
#include "engine/barcodes/bc_qr_common.h"

#include "engine/barcodes/bc_qr_tables.h"
#include "engine/base/yqreedsolomon.h"
#include "engine/base/yqutf8.h"

#include <cstdlib>
#include <span>

namespace {

// A character's position is its value in this mode: 0 to 9 for digits, 10 for A, 36 for the space,
// 44 for the colon. Reordering the string would change the encoded text; lower-case letters are
// absent and force byte mode.
inline constexpr std::u16string_view kQrAlphanumeric = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
inline constexpr std::array<uint8_t, 2> kQrPadCodewords{236, 17};
inline constexpr int32_t kQrRunMin = 5;
inline constexpr int32_t kQrRunScore = 3;
inline constexpr int32_t kQrBlockScore = 3;
inline constexpr int32_t kQrFinderScore = 40;
inline constexpr int32_t kQrBalanceScore = 10;

bool QrDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// A 1:1:3:1:1 pattern at each place of the line with four light modules (the outside counts as
// light) on one side; after a counted pattern the search goes on behind it.
int32_t QrFinderLike(std::span<const uint8_t> line)
{
    // The last seven modules as bits, the newest lowest; 1011101 is the pattern.
    static constexpr uint32_t pattern = 0x5D;
    const auto n = static_cast<int32_t>(line.size());
    // Tests the places from up to but not including to, clipped to the line. A range wholly
    // outside is empty and counts as light.
    const auto lightRun = [&line, n](int32_t from, int32_t to) {
        for (int32_t k = std::max(from, 0); k < std::min(to, n); ++k)
            if (line[static_cast<size_t>(k)])
                return false;
        return true;
    };
    int32_t score = 0;
    int32_t from = 0;
    uint32_t window = 0;
    for (int32_t k = 0; k < n; ++k) {
        // Seven bits are kept, and the modules must be plain 0 or 1, or the comparison with the
        // pattern fails.
        window = ((window << 1) | line[static_cast<size_t>(k)]) & 0x7F;
        // Start of the window; it is negative, and so below from, until seven modules have been
        // read.
        const int32_t i = k - 6;
        if (i < from || window != pattern)
            continue;
        if (lightRun(i - 4, i) || lightRun(i + 7, i + 11)) {
            score += kQrFinderScore;
            from = i + 7;
        } else {
            // The pattern's last three modules, 101, can begin another one, and no earlier overlap
            // fits, so the search resumes at the fifth module.
            from = i + 4;
        }
    }
    return score;
}

// Scores each run of equal modules of length 5 or more as 3 plus its excess over 5, so a run of 7
// gives 5.
int32_t QrRuns(std::span<const uint8_t> line)
{
    int32_t score = 0;
    size_t run = 0;
    // The loop goes one step past the end to close the last run; the size test comes first so that
    // nothing is read there.
    for (size_t k = 0; k <= line.size(); ++k) {
        if (k < line.size() && k > 0 && line[k] == line[k - 1]) {
            ++run;
            continue;
        }
        if (run >= static_cast<size_t>(kQrRunMin))
            score += kQrRunScore + static_cast<int32_t>(run) - kQrRunMin;
        run = 1;
    }
    return score;
}

} // namespace

// Picks the densest mode that can hold all characters: digits, then the 45-character set, then
// bytes. Empty text passes the digit test and becomes numeric with no values.
BcQrText bcModeChoice(std::u16string_view text)
{
    BcQrText out;
    bool digits = true;
    bool alphanumeric = true;
    bool wide = false;
    for (const char16_t c : text) {
        digits = digits && QrDigit(c);
        alphanumeric = alphanumeric && kQrAlphanumeric.find(c) != std::u16string_view::npos;
        wide = wide || c >= 128;
    }
    if (digits) {
        out.mode = kBcQrModeNumeric;
        for (const char16_t c : text)
            out.values.push_back(static_cast<uint16_t>(c - u'0'));
    } else if (alphanumeric) {
        out.mode = kBcQrModeAlphanumeric;
        for (const char16_t c : text)
            out.values.push_back(static_cast<uint16_t>(kQrAlphanumeric.find(c)));
    } else {
        out.mode = kBcQrModeByte;
        // UTF-8 needs at most three bytes for one UTF-16 unit; a surrogate pair takes four for its
        // two.
        std::u16string bytes(3 * text.size() + 2, u'\0');
        // Plain ASCII skips the conversion. Then, or when the conversion yields 0, the text's own
        // units are used.
        const size_t n = wide ? yqWideToUtf8Units(bytes, text) : 0;
        if (n > 0)
            bytes.resize(n);
        else
            bytes.assign(text);
        for (const char16_t b : bytes)
            out.values.push_back(static_cast<uint16_t>(b & 0xFF));
    }
    return out;
}

// Packs groups so that few bits are lost: three digits stay below 1024 and fit 10 bits, two
// alphanumeric values reach at most 2024 and fit 11. "12345" becomes 123 in 10 bits and 45 in 7.
// The widths must agree with bcQrCharsFitting, which the version choice relies on.
void bcQrAddData(BcBits& bits, const BcQrText& text)
{
    const std::vector<uint16_t>& v = text.values;
    size_t i = 0;
    switch (text.mode) {
    case kBcQrModeNumeric:
        for (; i + 3 <= v.size(); i += 3)
            bits.Add(static_cast<uint32_t>(v[i] * 100 + v[i + 1] * 10 + v[i + 2]), 10);
        if (v.size() - i == 2)
            bits.Add(static_cast<uint32_t>(v[i] * 10 + v[i + 1]), 7);
        else if (v.size() - i == 1)
            bits.Add(v[i], 4);
        return;
    case kBcQrModeAlphanumeric:
        for (; i + 2 <= v.size(); i += 2)
            bits.Add(static_cast<uint32_t>(v[i] * 45 + v[i + 1]), 11);
        if (i < v.size())
            bits.Add(v[i], 6);
        return;
    default:
        for (const uint16_t b : v)
            bits.Add(b, 8);
        return;
    }
}

// Expects no more bits than dataBits, which bcEncodeQr ensures through its version choice. For
// example, 28 bits in a capacity of 152 leave 124 free; the terminator brings them to 32, so 4
// codewords are used and 15 are padding.
std::vector<uint8_t> bcQrCodewords(BcBits& bits, int32_t dataBits, int32_t terminatorBits, int32_t& padCodewords,
                                   int32_t& freeBits)
{
    const auto capacity = static_cast<size_t>(dataBits);
    // Taken before the terminator and padding lengthen the stream.
    freeBits = dataBits - static_cast<int32_t>(bits.Size());
    bits.Resize(std::min(capacity, bits.Size() + static_cast<size_t>(terminatorBits)));
    // The cap matters where the capacity is not a multiple of 8: with 84 data bits, rounding 83 up
    // would give 88.
    bits.Resize(std::min(capacity, (bits.Size() + 7) / 8 * 8));
    const size_t used = (bits.Size() + 7) / 8;
    for (size_t k = 0; bits.Size() + 8 <= capacity; ++k)
        bits.Add(kQrPadCodewords[k % 2], 8);
    // Adds bits only where the capacity ends inside a codeword, such as the last 4 of 20.
    bits.Resize(capacity);
    const size_t codewords = (capacity + 7) / 8;
    padCodewords = static_cast<int32_t>(codewords - used);
    std::vector<uint8_t> out(codewords, 0);
    // The first bit of the stream becomes the highest bit of the first codeword.
    for (size_t k = 0; k < capacity; ++k)
        out[k / 8] = static_cast<uint8_t>(out[k / 8] | (bits[k] << (7 - k % 8)));
    return out;
}

std::vector<uint8_t> bcQrEcc(const std::vector<uint8_t>& data, int32_t count)
{
    std::vector<uint8_t> ecc(static_cast<size_t>(count), 0);
    yqReedSolomon(kRsPolyQrCode, data, ecc);
    return ecc;
}

void bcQrPlace(BcMatrix& matrix, const BcBits& stream, bool skipTimingColumn)
{
    const int32_t size = matrix.columns;
    size_t next = 0;
    bool upward = true;
    for (int32_t right = size - 1; right >= 1; right -= 2) {
        // Without this shift the strips would pair columns 6 and 5, then 4 and 3, then 2 and 1,
        // and column 0 would never be filled. With it they are 5 and 4, 3 and 2, 1 and 0.
        if (skipTimingColumn && right == 6)
            right = 5;
        for (int32_t step = 0; step < size; ++step) {
            const int32_t row = upward ? size - 1 - step : step;
            for (int32_t k = 0; k < 2; ++k) {
                uint8_t& cell = matrix.At(row, right - k);
                if (cell & kBcModuleFunction)
                    continue;
                // Once the stream is used up, the remaining free modules are written light; the
                // mask may still darken them.
                cell = next < stream.Size() && stream[next] ? kBcModuleDark : 0;
                ++next;
            }
        }
        upward = !upward;
    }
}

bool bcQrMaskHolds(int32_t mask, int32_t i, int32_t j)
{
    switch (mask) {
    case 0:
        return (i + j) % 2 == 0;
    case 1:
        return i % 2 == 0;
    case 2:
        return j % 3 == 0;
    case 3:
        return (i + j) % 3 == 0;
    case 4:
        return (i / 2 + j / 3) % 2 == 0;
    case 5:
        // Both remainders must be zero, so this holds just where i * j is a multiple of 6, as at
        // row 2, column 3.
        return (i * j) % 2 + (i * j) % 3 == 0;
    case 6:
        return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default:
        return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
}

// Flipping is its own inverse: the same mask applied twice restores the data. It must run after
// bcQrPlace, which overwrites the free modules.
void bcQrApplyMask(BcMatrix& matrix, int32_t mask)
{
    for (int32_t i = 0; i < matrix.rows; ++i)
        for (int32_t j = 0; j < matrix.columns; ++j) {
            uint8_t& cell = matrix.At(i, j);
            if (!(cell & kBcModuleFunction) && bcQrMaskHolds(mask, i, j))
                cell ^= kBcModuleDark;
        }
}

// Expects a square matrix with mask and format bits in place. Lower is better, and bcEncodeQr
// keeps the lowest.
int32_t bcQrPenalty(const BcMatrix& matrix)
{
    const int32_t n = matrix.rows;
    const auto side = static_cast<size_t>(n);
    // The modules as 0 and 1, row by row and column by column.
    std::vector<uint8_t> rows(side * side);
    // The transposed copy makes each column contiguous, so the line scorers can take it as a span.
    std::vector<uint8_t> columns(side * side);
    int32_t dark = 0;
    for (size_t i = 0; i < side; ++i)
        for (size_t j = 0; j < side; ++j) {
            // Drops the function bit, leaving the 0 or 1 that the line scorers compare.
            const uint8_t d = matrix.cells[i * side + j] & kBcModuleDark;
            rows[i * side + j] = d;
            columns[j * side + i] = d;
            dark += d;
        }
    int32_t score = 0;
    for (size_t i = 0; i < side; ++i) {
        const std::span<const uint8_t> row(rows.data() + i * side, side);
        const std::span<const uint8_t> column(columns.data() + i * side, side);
        score += QrRuns(row) + QrRuns(column) + QrFinderLike(row) + QrFinderLike(column);
        // A 2 x 2 block is counted at its lower right module, so the first row and column have
        // none. Overlapping blocks all count: a 3 x 3 area of one colour holds four and scores 12.
        if (i == 0)
            continue;
        const uint8_t* above = rows.data() + (i - 1) * side;
        for (size_t j = 1; j < side; ++j) {
            const uint8_t c = row[j];
            if (above[j] == c && row[j - 1] == c && above[j - 1] == c)
                score += kQrBlockScore;
        }
    }
    const int32_t total = n * n;
    // Full steps of 5 % away from half dark: |20 dark - 10 total| / total, rounded down.
    score += kQrBalanceScore * (std::abs(20 * dark - 10 * total) / total);
    return score;
}
