// libFuzzer target of the pattern-file reader: the header list the hatch dialogs show, each named
// pattern read back by its header and its definition lines parsed and written again.
#include "engine/annotations/ann_hatch_pattern.h"

#include <cstdio>
#include <memory>

namespace {

struct PatternFuzzFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using PatternFuzzFile = std::unique_ptr<std::FILE, PatternFuzzFileCloser>;

// The headers whose patterns are read back, enough to reach every path of the pattern reader.
constexpr size_t kPatternFuzzNamesRead = 8;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const PatternFuzzFile file(fmemopen(const_cast<uint8_t*>(data), size, "rb"));
    if (!file)
        return 0;
    const std::vector<std::u16string> headers = annHatchPatternHeadersOf(file.get());
    for (size_t i = 0; i < headers.size() && i < kPatternFuzzNamesRead; ++i) {
        std::rewind(file.get());
        std::u16string buffer;
        if (!annHatchReadPatternOf(file.get(), headers[i], buffer))
            continue;
        const std::vector<ZvHatchLineDef> lines = annHatchParseText(buffer);
        std::u16string text;
        annHatchPatternText(lines, text);
        (void)annHatchPatternSize(lines);
    }
    return 0;
}
