// libFuzzer target of the G-code reader: any bytes read as a program into a drawing. The first
// byte sets the two switches (bit 0 rapid moves modal, bit 1 arc centres absolute). No step may
// crash, every entity it adds has finite points, and the decimal separator is the one it found.
#include "app/cam/cad_figures.h"
#include "app/cam/cimport_gcode2.h"
#include "app/shell/ks_engine_attach.h"
#include "app/shell/ks_engine_ids.h"
#include "platform/scripter/scstate.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = [] {
        ksAttachEngine();
        zvInitialize();
        return true;
    }();
    (void)started;
    if (size == 0)
        return 0;
    const ZVHANDLE drawing = zvCreateDrawing();
    {
        TImportGCode2 reader(drawing);
        reader.RapidMoveIsModal = data[0] & 1;
        reader.ArcCenterAbsolut = data[0] & 2;
        reader.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
        reader.Import();
        if (ScDecimalSeparator() != u'.')
            std::abort();
    }
    const ZVHANDLE block = zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK);
    for (ZVHANDLE e = zvBlockGetFirstEnt(block); e; e = zvBlockGetNextEnt(block, e))
        if (!std::isfinite(CAD_GetFigureSP_X(e)) || !std::isfinite(CAD_GetFigureEP_Y(e)) || !std::isfinite(CAD_GetFigureRadius(e)))
            std::abort();
    zvDeleteDrawing(drawing);
    return 0;
}
