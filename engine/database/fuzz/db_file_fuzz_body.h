// The body of the drawing-file reader's fuzz targets: any bytes load as a drawing or fail
// cleanly, and a drawing that loads saves again. Shared by the reader's own target and by the
// targets of the libraries above it that register entity classes first.
#pragma once

#include "engine/database/db_drawing.h"
#include "engine/database/db_xref_list.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

inline int dbFileFuzzOne(const uint8_t* data, size_t size)
{
    if (size == 0 || size > std::numeric_limits<uint32_t>::max())
        return 0;
    {
        ZvDbDrawing drawing;
        if (drawing.LoadFromMemory(data, static_cast<uint32_t>(size))) {
            const uint32_t measured = drawing.MeasureStream(nullptr, 0);
            std::vector<uint8_t> again(measured);
            if (measured > 0)
                drawing.MeasureStream(again.data(), measured);
        }
    }
    // The external references of the drawing named records of the process-wide list; they go
    // with it, so that the list does not grow from run to run.
    dbXrefUnloadUnused();
    return 0;
}
