// libFuzzer target of the NC reader with move table: any bytes read as a program into a block.
// The first three bytes pick the arc type, the program type and the decimal separator. No step may
// crash, every entity it adds has finite points, and the decimal separator is the one it found.
#include "app/cam/cgcode2zvd.h"
#include "app/cam/fuzz/cam_nc_fuzz_support.h"
#include "platform/scripter/scstate.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    camNcFuzzStartEngine();
    if (size < 3)
        return 0;
    const ZVHANDLE drawing = zvCreateDrawing();
    const ZVHANDLE block = zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK);
    {
        TGCode2Zvd reader(camNcLinesFromBytes(std::string_view(reinterpret_cast<const char*>(data + 3), size - 3)), block);
        reader.ArcType = static_cast<TArcType>(data[0] % 5);
        reader.PgmType = data[1] & 1 ? ptIncremental : ptAbsolute;
        reader.DecSeparator = static_cast<char16_t>(data[2]);
        reader.Import();
        reader.PreCalc();
        if (ScDecimalSeparator() != u'.' || reader.MoveTable().size() != reader.NCText.size() + 10)
            std::abort();
        for (const TNcLineReport& line : reader.Report())
            if (line.reason.empty() || line.lineNumber < 1 || static_cast<size_t>(line.lineNumber) > reader.NCText.size())
                std::abort();
    }
    camNcFuzzCheckBlock(block);
    zvDeleteDrawing(drawing);
    return 0;
}
