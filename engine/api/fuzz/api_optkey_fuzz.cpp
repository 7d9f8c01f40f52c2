// libFuzzer target of the option keys a host hands to a plug-in: any text is a key or none, a key
// spells its number (blanks and sign aside) and its decimal text reads back as the same key.
#include "engine/api/api_plugins.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    const std::optional<int32_t> key = apiPlugOptionKey(text);
    if (!key)
        return 0;
    if (*key < -999999999 || *key > 999999999)
        std::abort();
    const std::string digits = std::to_string(*key);
    const std::u16string back(digits.begin(), digits.end());
    if (apiPlugOptionKey(back) != key || apiPlugOptionKey(u"  " + back + u" ") != key)
        std::abort();
    return 0;
}
