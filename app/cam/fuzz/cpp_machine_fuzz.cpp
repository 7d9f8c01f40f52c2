// libFuzzer target of a machine row's values as the database gives them: any integer, real, text
// or blob reads as a number of the column's type or raises the database error naming the column,
// and any file filter text splits into its extensions.
#include "app/cam/cpost_processor.h"
#include "app/cam/cpp_machine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TDsValue ValueOf(const uint8_t* data, size_t size)
{
    if (size == 0)
        return {};
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 5) {
    case 1: {
        int64_t v = 0;
        std::memcpy(&v, rest.data(), std::min(rest.size(), sizeof v));
        return TDsValue::Integer(v);
    }
    case 2: {
        double v = 0.0;
        std::memcpy(&v, rest.data(), std::min(rest.size(), sizeof v));
        return TDsValue::Real(v);
    }
    case 3: {
        std::u16string text;
        for (size_t i = 0; i + 1 < rest.size(); i += 2)
            text.push_back(static_cast<char16_t>(static_cast<uint8_t>(rest[i]) | static_cast<uint8_t>(rest[i + 1]) << 8));
        return TDsValue::Text(std::move(text));
    }
    case 4:
        return TDsValue::Blob(rest);
    default:
        return {};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TDsValue value = ValueOf(data, size);
    try {
        (void)ppAsInt32(value, u"LineNumStart");
    } catch (const EDsError&) {
    }
    try {
        (void)ppAsDouble(value, u"KerfValue");
    } catch (const EDsError&) {
    }
    (void)value.AsBoolean();
    for (const std::u16string& extension : ppSplitFileFilter(value.AsString()))
        if (extension.size() > value.AsString().size())
            std::abort();
    return 0;
}
