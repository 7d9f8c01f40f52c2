// The project file reader and the source decoding under arbitrary bytes; every project read is
// written back and reads back the same.
#include "platform/scripter/scerror.h"
#include "platform/scripter/scproject.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)ScDecodeSourceBytes(bytes);
    try {
        const TScProjectFile project = ScReadProjectFile(bytes);
        for (const std::u16string& unit : project.units)
            if (!ScIsProjectRelativePath(unit))
                __builtin_trap();
        const TScProjectFile back = ScReadProjectFile(ScWriteProjectFile(project));
        if (back.name != project.name || back.units != project.units)
            __builtin_trap();
    } catch (const TScError&) {
    }
    return 0;
}
