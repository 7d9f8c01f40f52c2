// libFuzzer target of the drawing browser's choice of reading: any bytes read as a program and as
// a file name. The first byte sets the controls (arc type, incremental, "Talmo din"). No step may
// crash; the reading chosen is one the controls can show.
#include "app/cam/fdrawing_browser_reading.h"
#include "app/cam/cam_output.h"
#include "app/cam/nc_program_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    TDbReaderSettings asSet;
    asSet.arcType = data[0] % 5;
    asSet.incremental = data[0] & 8;
    asSet.talmoDin = data[0] & 16;
    asSet.talmoDinChosen = data[0] & 32;
    asSet.incrementalChosen = data[0] & 64;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    TNcProgram lines;
    try {
        lines = camNcLinesFromBytes(bytes);
    } catch (const ECamError&) {
        return 0;
    }
    const std::vector<TDbMachineOutput> machines{{u"m", lines.empty() ? u"" : std::u16string(lines[0]), u"All|*.*;*.nc", u",", true, true}};
    const TDbMachineOutput* machine = dbWritingMachine(machines, lines.size() > 1 ? lines[1] : std::u16string());
    const TDbReading reading = dbChooseReading(lines, machine, asSet);
    if (reading.settings.arcType < 0 || reading.settings.arcType > atH33 || reading.settings.decimalSeparator.size() != 1)
        std::abort();
    return 0;
}
