// Fuzz target of the terrain points text reader: any bytes as the text of a points file; a
// refused text adds nothing.
#include "engine/features/tin_file.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CTinModel model;
    model.AddPoint(1, 2, 3);
    const bool added = tinReadPointsText(model, std::string_view(reinterpret_cast<const char*>(data), size));
    if (added != (model.PointCount() > 1))
        std::abort();
    for (const CTinPoint* p = model.FirstPoint(); p; p = p->NextPoint())
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z) || p->Name().size() > kTinTextFieldMax)
            std::abort();
    return 0;
}
