// Fuzz target of the needle-machine definition reader: any bytes as a definition file, read over
// a defined plan; a refused file leaves that plan as it was, a read one is within the plan's slots.
#include "engine/features/ndl_nmd.h"
#include "engine/features/ndl_plan.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZvNeedlePlan plan;
    ndlDefinePlan(plan, 3, 4, 0, 0, 1.0, 1.0);
    const bool read = ndlParseDefinition(std::string_view(reinterpret_cast<const char*>(data), size), u"f.nmd", plan);
    if (!read && plan.barCount != 3)
        std::abort();
    if (read && (plan.barCount < 1 || plan.barCount > kNeedleBarsMax || plan.bars[0].count < 2 ||
                 !plan.Needle(static_cast<int32_t>(plan.masterBar), static_cast<int32_t>(plan.masterNeedle))))
        std::abort();
    return 0;
}
