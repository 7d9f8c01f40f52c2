// libFuzzer target of the control-text reader and the formatter: any text reads as a value of
// each format or is refused with the target at zero; any format formats without reading past its
// arguments; a value read formats and reads back the same.
#include "engine/base/yqprintf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));

    int32_t integer = 7;
    const YqScanResult read = yqScanValue(text, u"%i", YqScanTarget(&integer));
    if (read == YqScanResult::BadFormat || (read == YqScanResult::BadText && integer != 0))
        std::abort();
    if (read == YqScanResult::Read) {
        int32_t again = 0;
        if (yqScanValue(yqFormatPrintf(u"%d", {integer}), u"%d", YqScanTarget(&again)) != YqScanResult::Read ||
            again != integer)
            std::abort();
    }
    double real = 7.0;
    if (yqScanValue(text, u"%lf", YqScanTarget(&real)) == YqScanResult::Read) {
        double again = 0.0;
        if (yqScanValue(yqFormatPrintf(u"%.17g", {real}), u"%lf", YqScanTarget(&again)) != YqScanResult::Read ||
            again != real)
            std::abort();
    }
    uint64_t wide = 0;
    yqScanValue(text, u"%llx", YqScanTarget(&wide));

    // The text as a format, with a few arguments of every kind.
    const std::u16string formatted =
        yqFormatPrintf(text, {int32_t{-5}, 2.5, std::u16string_view(u"abc"), char16_t{u'x'}, uint64_t{9}});
    if (formatted.size() > text.size() * (size_t(kPrintfMaxWidth) + 400) + 16)
        std::abort();
    return 0;
}
