// Fuzz target of the needle plan's section of the drawing file: the first byte picks the file
// version (136 and on), the rest is the section. A read plan is within its slots and writes a
// section that reads back the same.
#include "engine/base/yqstream.h"
#include "engine/features/ndl_plan.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    std::vector<uint8_t> bytes(data + 1, data + size);
    CYqStream in;
    in.Init();
    in.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    in.SetFileVersion(136 + data[0] % 16);
    ZvNeedlePlan plan;
    if (!ndlReadPlan(in, plan)) {
        if (plan.barCount != 0)
            std::abort();
        return 0;
    }
    if (plan.barCount > kNeedleBarsMax)
        std::abort();
    std::vector<uint8_t> block(1 << 16);
    CYqStream out;
    out.Init();
    out.OpenMemory(static_cast<uint32_t>(block.size()), block.data());
    if (!ndlWritePlan(out, plan))
        std::abort();
    CYqStream again;
    again.Init();
    again.OpenMemory(out.ByteCount() + 1, block.data());
    again.SetFileVersion(147);
    ZvNeedlePlan back;
    if (!ndlReadPlan(again, back) || back.barCount != plan.barCount)
        std::abort();
    return 0;
}
