// Fuzz target of the terrain file reader: any bytes as a TIN file, read into a model that holds
// a point already; a refused file must leave that model as it was, a read one must save again.
#include "engine/base/yqstream.h"
#include "engine/features/tin_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    CTinModel model;
    model.AddPoint(1, 2, 3);
    CYqStream in;
    in.Init();
    in.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    const bool read = tinReadModel(in, model);
    if (!read && (model.PointCount() != 1 || model.TrianCount() != 0))
        std::abort();
    // Whatever was read is consistent: its triangles and boundary stand on its points.
    for (const CTinTrian* t = model.FirstTrian(); t; t = t->NextTrian())
        for (const CTinPoint* p : t->pt)
            if (!model.OwnsPoint(p))
                std::abort();
    for (const CTinPoint* p : model.Boundary())
        if (!model.OwnsPoint(p))
            std::abort();
    CYqStream count;
    count.Init();
    count.OpenMemory(UINT32_MAX, nullptr);
    tinWriteModel(count, model);
    return 0;
}
