// libFuzzer target of the SVG reader: the bytes as an SVG file through the XML reader and the
// element walk into a drawing of the engine's libraries. Whatever the file holds, the import
// ends with true or false and the drawing stays usable.
#include "plugins/tarnix/svg_import.h"

#include "include/zorvik.h"
#include "include/zorvik_native_host.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

std::u16string WriteInput(const uint8_t* data, size_t size)
{
    static const std::string name = "/tmp/svg_fuzz_" + std::to_string(getpid()) + ".svg";
    if (std::FILE* file = std::fopen(name.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return std::u16string(name.begin(), name.end());
}

ZVHANDLE Drawing()
{
    static const ZVHANDLE drawing = [] {
        apiAttach(nullptr, std::filesystem::temp_directory_path().u16string(), u"");
        zvInitialize();
        return zvCreateDrawing();
    }();
    return drawing;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ZVHANDLE drawing = Drawing();
    std::string error;
    if (!svgImportFile(drawing, WriteInput(data, size), error) && error.empty())
        __builtin_trap(); // a failure always says why
    // The drawing answers after any import.
    const ZVHANDLE block = zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK);
    for (ZVHANDLE e = zvBlockGetFirstEnt(block); e; e = zvBlockGetNextEnt(block, e))
        static_cast<void>(zvPropGetInt(e, 5030));
    return 0;
}
