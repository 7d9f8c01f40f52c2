// libFuzzer target of the bitmap readers: any bytes load as a BMP file, a BMP image in memory, a
// clipboard block or a packed block, or fail cleanly; an image that loads saves and reads again.
#include "engine/base/yqdib.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

void SaveAndReload(const CYqDib& dib)
{
    std::vector<uint8_t> bytes(dib.SaveToMemory({}, false));
    if (bytes.empty() || dib.SaveToMemory(bytes, false) != bytes.size())
        std::abort();
    CYqDib again;
    if (!again.LoadBmpBytes(bytes))
        std::abort(); // a file we wrote must read back
    CYqDib grey;
    dib.ToGray8(grey);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    CYqDib dib;
    if (dib.LoadBmpBytes(bytes))
        SaveAndReload(dib);
    if (dib.LoadFromMemory(bytes, true, size % 2 == 0))
        SaveAndReload(dib);
    if (dib.LoadFromMemory(bytes, false, false))
        SaveAndReload(dib);
    if (dib.LoadFromInfoBlock(bytes))
        SaveAndReload(dib);
    if (yqLoadPackedDib(bytes, dib))
        SaveAndReload(dib);
    return 0;
}
