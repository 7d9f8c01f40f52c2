// The C40 and TEXT character tables of Data Matrix.
#include "engine/barcodes/bc_dm_tables.h"

namespace {

inline constexpr uint8_t kShift1 = 0;
inline constexpr uint8_t kShift2 = 1;
inline constexpr uint8_t kShift3 = 2;

// Entries for the codes 0 to 127; the basic set is the one of C40 (capital letters).
constexpr std::array<BcDmValues, 128> BcDmMakeC40(bool text)
{
    std::array<BcDmValues, 128> t{};
    t[0] = {2, kShift1, 0};
    t[' '] = {1, 3, 0};
    for (int c = '0'; c <= '9'; ++c)
        t[static_cast<size_t>(c)] = {1, static_cast<uint8_t>(c - '0' + 4), 0};
    for (int c = 33; c <= 47; ++c)
        t[static_cast<size_t>(c)] = {2, kShift2, static_cast<uint8_t>(c - 33)};
    for (int c = 58; c <= 64; ++c)
        t[static_cast<size_t>(c)] = {2, kShift2, static_cast<uint8_t>(c - 58 + 15)};
    for (int c = 91; c <= 95; ++c)
        t[static_cast<size_t>(c)] = {2, kShift2, static_cast<uint8_t>(c - 91 + 22)};
    for (int c = 96; c <= 126; ++c)
        t[static_cast<size_t>(c)] = {2, kShift3, static_cast<uint8_t>(c - 96)};
    for (int c = 'A'; c <= 'Z'; ++c)
        t[static_cast<size_t>(c)] = {1, static_cast<uint8_t>(c - 'A' + 14), 0};
    if (text) {
        // TEXT exchanges the capital letters with the small ones.
        for (int c = 0; c < 26; ++c) {
            const auto upper = static_cast<size_t>('A' + c);
            const auto lower = static_cast<size_t>('a' + c);
            const BcDmValues u = t[upper];
            t[upper] = {2, kShift3, static_cast<uint8_t>(c + 1)};
            t[lower] = u;
        }
    }
    return t;
}

inline constexpr std::array<BcDmValues, 128> kC40 = BcDmMakeC40(false);
inline constexpr std::array<BcDmValues, 128> kText = BcDmMakeC40(true);

} // namespace

BcDmValues bcDmC40Values(char16_t c, bool text)
{
    if (c >= 128)
        return {0, 0, 0};
    return (text ? kText : kC40)[c];
}
