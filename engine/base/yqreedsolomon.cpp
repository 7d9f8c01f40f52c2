// Reed-Solomon check bytes over GF(256) for the barcode symbols.
#include "engine/base/yqreedsolomon.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr size_t kCodeWord = 255;

struct Field {
    std::array<uint8_t, 256> antilog{};
    std::array<uint8_t, 256> log{};

    explicit Field(uint32_t polynomial)
    {
        uint32_t v = 1;
        for (size_t i = 0; i < kCodeWord; ++i) {
            antilog[i] = static_cast<uint8_t>(v);
            log[v] = static_cast<uint8_t>(i);
            v <<= 1;
            if (v >= 256)
                v ^= polynomial;
        }
    }

    uint8_t Mul(uint8_t a, uint8_t b) const
    {
        if (a == 0 || b == 0)
            return 0;
        return antilog[(log[a] + log[b]) % kCodeWord];
    }
};

} // namespace

bool yqReedSolomon(uint32_t fieldPolynomial, std::span<const uint8_t> data, std::span<uint8_t> check)
{
    const size_t n = check.size();
    if (fieldPolynomial < 0x100 || fieldPolynomial > 0x1FF || n == 0 || data.size() + n > kCodeWord)
        return false;
    const Field field(fieldPolynomial);
    const size_t firstRoot = fieldPolynomial == kRsPolyDataMatrix ? 1 : 0;

    // g[0..n] with g[n] = 1: the product of (x + alpha^i) for the n consecutive roots.
    std::vector<uint8_t> g(n + 1, 0);
    g[0] = 1;
    for (size_t k = 0; k < n; ++k) {
        const uint8_t root = field.antilog[(firstRoot + k) % kCodeWord];
        for (size_t j = k + 1; j > 0; --j)
            g[j] = static_cast<uint8_t>(g[j - 1] ^ field.Mul(g[j], root));
        g[0] = field.Mul(g[0], root);
    }

    // The remainder of data * x^n divided by g, in a shift register (reg[0] highest).
    std::vector<uint8_t> reg(n, 0);
    for (const uint8_t d : data) {
        const uint8_t feedback = static_cast<uint8_t>(d ^ reg[0]);
        for (size_t i = 0; i + 1 < n; ++i)
            reg[i] = static_cast<uint8_t>(reg[i + 1] ^ field.Mul(feedback, g[n - 1 - i]));
        reg[n - 1] = field.Mul(feedback, g[0]);
    }
    std::copy(reg.begin(), reg.end(), check.begin());
    return true;
}
