// libFuzzer target of the G-code reader: any bytes read as a program into a drawing. The first
// byte sets the two switches (bit 0 rapid moves modal, bit 1 arc centres absolute). No step may
// crash, every entity it adds has finite points, and the decimal separator is the one it found.
#include "app/cam/cimport_gcode2.h"
#include "app/cam/fuzz/cam_nc_fuzz_support.h"
#include "platform/scripter/scstate.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    camNcFuzzStartEngine();
    if (size == 0)
        return 0;
    const ZVHANDLE drawing = zvCreateDrawing();
    {
        TImportGCode2 reader(drawing);
        reader.RapidMoveIsModal = data[0] & 1;
        reader.ArcCenterAbsolut = data[0] & 2;
        reader.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
        reader.Import();
        if (ScDecimalSeparator() != u'.' || !std::isfinite(reader.LastX()) || !std::isfinite(reader.LastY()))
            std::abort();
        for (const TNcLineReport& line : reader.Report())
            if (line.reason.empty() || line.lineNumber < 1)
                std::abort();
    }
    const ZVHANDLE block = zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK);
    camNcFuzzCheckBlock(block);
    zvDeleteDrawing(drawing);
    return 0;
}
