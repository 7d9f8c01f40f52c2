// 64-bit identifiers: random new ones, and hexadecimal text.
#include "engine/base/yqid.h"

#include "engine/base/base_state.h"

#include <ctime>

namespace {

// Makes identifiers and turns them into hexadecimal text and back. yqRandomId64 joins four 15-bit
// draws of one generator, whose state and two carried seeds live in the base state. Seed must run
// before the Rand calls that depend on it.
constexpr size_t kHexDigits = 16;

// The classic 15-bit linear congruential generator, so that both platforms draw alike.
void Seed(uint32_t seed)
{
    baseState().randomState = seed;
}

uint32_t Rand()
{
    uint32_t& state = baseState().randomState;
    // The arithmetic wraps modulo 2 to the 32nd; from state 0 the new state is 2531011, which
    // gives 38.
    state = state * 214013u + 2531011u;
    return (state >> 16) & 0x7FFF;
}

int DigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return 0;
}

} // namespace

uint64_t yqRandomId64()
{
    BaseState& state = baseState();
    Seed(static_cast<uint32_t>(std::time(nullptr)) + state.randomSeedA);
    const uint32_t r1 = Rand();
    state.randomSeedA = r1;
    uint64_t id = static_cast<uint64_t>(r1) << 48;
    id += static_cast<uint64_t>(Rand()) << 32;
    Seed(static_cast<uint32_t>(std::clock()) + state.randomSeedB);
    const uint32_t r3 = Rand();
    state.randomSeedB = r3;
    id += static_cast<uint64_t>(r3) << 16;
    id += Rand();
    // Carried into the next call's first seed, since std::time moves on only once a second.
    state.randomSeedA += Rand();
    return id;
}

uint64_t yqHexToId64(std::u16string_view text)
{
    if (text.empty() || text.size() > kHexDigits)
        return 0;
    uint64_t value = 0;
    // The text 1g gives 0x10, as g adds a zero digit.
    for (const char16_t c : text)
        value = (value << 4) | static_cast<uint64_t>(DigitValue(c));
    return value;
}

uint64_t yqParseId64(std::u16string_view text)
{
    return yqHexToId64(text);
}

std::u16string yqId64ToHex(uint64_t value)
{
    std::u16string text;
    for (; value != 0; value >>= 4)
        text.insert(text.begin(), u"0123456789abcdef"[value & 0xF]);
    return text;
}
