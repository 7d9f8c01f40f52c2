// libFuzzer target: the connection definition file's reader.
#include "platform/dataset/dsconnection.h"

#include <cstddef>
#include <cstdint>

// Parses arbitrary bytes as connection parameters and traps when looking up a listed name gives a
// value of another length; EDsError counts as a proper refusal.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const TDsParams params = TDsParams::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
        for (const auto& item : params.Items()) {
            if (params.Value(item.first).size() != item.second.size()) __builtin_trap();
        }
    } catch (const EDsError&) {
    }
    return 0;
}
