// A drawing written to memory, as the file tests compare and read it back.
#pragma once

#include "engine/database/db_drawing.h"
#include "engine/database/db_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

// The written file without the room a memory stream needs beyond its last byte (the measure's
// eight bytes give it).
inline Bytes ToMemory(ZvDbDrawing& drw)
{
    const uint32_t measured = drw.MeasureStream(nullptr, 0);
    EXPECT_GT(measured, kZvdSignatureBytes);
    Bytes bytes(measured);
    EXPECT_EQ(drw.MeasureStream(bytes.data(), static_cast<uint32_t>(bytes.size())), measured);
    bytes.resize(measured - kZvdSignatureBytes);
    return bytes;
}
