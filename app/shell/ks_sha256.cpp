// SHA-256 over its compression function, HMAC with the inner and outer states computed once per
// key, and PBKDF2 on top.
#include "app/shell/ks_sha256.h"

#include <algorithm>
#include <cstring>

namespace {

// Computes SHA-256 and builds HMAC and PBKDF2 on it. Sha256 gathers input in a 64-byte buffer and
// passes each full block to Compress, which folds it into the eight-word state; Final pads the
// rest and writes the state out. Hmac keeps two such hashes that have already taken in the key and
// copies them for each message. PBKDF2 makes one Hmac from the password and calls it again and
// again, so that saving counts in every iteration.
constexpr std::array<uint32_t, 64> kShaRound{
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::array<uint32_t, 8> kShaStart{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr size_t kShaBlock = 64;

uint32_t Rotr(uint32_t x, int n)
{
    // Holds for n from 1 to 31 only, as a shift by 32 is undefined; the callers use 2 to 25.
    return (x >> n) | (x << (32 - n));
}

// The rounds work on plain locals: in the unoptimised builds every index of a std::array is a
// call, and a password's hundred thousand rounds of PBKDF2 go through here.
void Compress(std::array<uint32_t, 8>& state, const uint8_t* block)
{
    const uint32_t* const round = kShaRound.data();
    uint32_t w[64];
    // Words are read with the high byte first whatever the machine's byte order: 61 62 63 80 in
    // hex becomes 0x61626380. The widening comes before the shift so that the top byte cannot
    // overflow a signed int.
    for (size_t i = 0; i < 16; ++i)
        w[i] = (uint32_t{block[4 * i]} << 24) | (uint32_t{block[4 * i + 1]} << 16) |
               (uint32_t{block[4 * i + 2]} << 8) | block[4 * i + 3];
    for (size_t i = 16; i < 64; ++i) {
        const uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t* const st = state.data();
    uint32_t a = st[0], b = st[1], c = st[2], d = st[3], e = st[4], f = st[5], g = st[6], h = st[7];
    for (size_t i = 0; i < 64; ++i) {
        const uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + round[i] + w[i];
        const uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The order matters: each variable takes its neighbour's old value before that neighbour
        // is overwritten, and e needs d before d changes.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    st[0] += a;
    st[1] += b;
    st[2] += c;
    st[3] += d;
    st[4] += e;
    st[5] += f;
    st[6] += g;
    st[7] += h;
}

// A running hash: its state after the whole blocks given so far.
class Sha256 {
public:
    Sha256() = default;
    void Update(std::span<const uint8_t> data)
    {
        total += data.size();
        while (!data.empty()) {
            // Takes no more than fills the buffer. With 60 bytes waiting and 10 given, 4 complete
            // the block and are compressed, then 6 start the next. Empty input never gets here.
            const size_t take = std::min(kShaBlock - used, data.size());
            std::memcpy(buffer.data() + used, data.data(), take);
            used += take;
            data = data.subspan(take);
            if (used == kShaBlock) {
                Compress(state, buffer.data());
                used = 0;
            }
        }
    }
    KsDigest Final()
    {
        // Taken before the padding, because Update also counts the padding bytes into total.
        const uint64_t bits = total * 8;
        const uint8_t one = 0x80;
        Update({&one, 1});
        const uint8_t zero = 0;
        // Stops at 56 so that the length fills the last 8 bytes. A 55-byte message needs no zeros;
        // a 56-byte one stands at 57 after the 0x80, so zeros finish that block and 56 more go
        // into another.
        while (used != kShaBlock - 8)
            Update({&zero, 1});
        std::array<uint8_t, 8> length{};
        for (size_t i = 0; i < 8; ++i)
            length[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
        // These 8 bytes bring the buffer to exactly 64, so the last block is compressed here and
        // the state is final.
        Update(length);
        KsDigest digest{};
        for (size_t i = 0; i < 8; ++i)
            for (size_t k = 0; k < 4; ++k)
                digest[4 * i + k] = static_cast<uint8_t>(state[i] >> (24 - 8 * k));
        return digest;
    }

private:
    std::array<uint32_t, 8> state = kShaStart;
    std::array<uint8_t, kShaBlock> buffer{};
    size_t used = 0;
    uint64_t total = 0;
};

// HMAC with the key's inner and outer pads already hashed.
class Hmac {
public:
    explicit Hmac(std::span<const uint8_t> key)
    {
        std::array<uint8_t, kShaBlock> block{};
        // A key of exactly 64 bytes is used as it is; a longer one is replaced by its 32-byte
        // digest, and shorter ones are filled up with zeros.
        if (key.size() > kShaBlock) {
            const KsDigest short_key = ksSha256(key);
            std::copy(short_key.begin(), short_key.end(), block.begin());
        } else {
            std::copy(key.begin(), key.end(), block.begin());
        }
        std::array<uint8_t, kShaBlock> pad{};
        for (size_t i = 0; i < kShaBlock; ++i)
            pad[i] = block[i] ^ 0x36;
        inner.Update(pad);
        for (size_t i = 0; i < kShaBlock; ++i)
            pad[i] = block[i] ^ 0x5c;
        outer.Update(pad);
    }
    KsDigest Mac(std::span<const uint8_t> a, std::span<const uint8_t> b = {}) const
    {
        // Works on copies because Final uses a hash up; the stored states stay ready for the next
        // message.
        Sha256 in = inner;
        in.Update(a);
        in.Update(b);
        const KsDigest innerDigest = in.Final();
        Sha256 out = outer;
        out.Update(innerDigest);
        return out.Final();
    }

private:
    Sha256 inner;
    Sha256 outer;
};

} // namespace

KsDigest ksSha256(std::span<const uint8_t> data)
{
    Sha256 hash;
    hash.Update(data);
    return hash.Final();
}

KsDigest ksHmacSha256(std::span<const uint8_t> key, std::span<const uint8_t> message)
{
    return Hmac(key).Mac(message);
}

std::vector<uint8_t> ksPbkdf2Sha256(std::span<const uint8_t> password, std::span<const uint8_t> salt,
                                    uint32_t iterations, size_t length)
{
    const Hmac mac(password);
    std::vector<uint8_t> key;
    key.reserve(length);
    // Blocks count from 1. For 40 bytes, block 1 gives 32 and block 2 the first 8 of its 32; a
    // length of 0 gives an empty key.
    for (uint32_t blockIndex = 1; key.size() < length; ++blockIndex) {
        const std::array<uint8_t, 4> counter{static_cast<uint8_t>(blockIndex >> 24), static_cast<uint8_t>(blockIndex >> 16),
                                             static_cast<uint8_t>(blockIndex >> 8), static_cast<uint8_t>(blockIndex)};
        KsDigest u = mac.Mac(salt, counter);
        KsDigest t = u;
        // The first round is already in t, so the loop adds iterations - 1 more; 0 and 1 give the
        // same key.
        for (uint32_t i = 1; i < iterations; ++i) {
            u = mac.Mac(u);
            for (size_t k = 0; k < t.size(); ++k)
                t[k] ^= u[k];
        }
        const size_t take = std::min(t.size(), length - key.size());
        key.insert(key.end(), t.begin(), t.begin() + static_cast<ptrdiff_t>(take));
    }
    return key;
}
