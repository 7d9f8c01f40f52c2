// libFuzzer target of the NC program text shown beside a drawing: any bytes give a text of no
// more units than the bound and the note allow.
#include "app/shell/ks_nc_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::u16string text = ksNcTextFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (text.size() > kKsNcTextMaxBytes + std::char_traits<char16_t>::length(kKsNcTextCutNote))
        std::abort();
    return 0;
}
