// The import driver.
#include "plugins/tarnix/svg_import.h"

#include "plugins/tarnix/svg_elements.h"
#include "plugins/tarnix/svg_state.h"
#include "plugins/tarnix/svg_use.h"

#include "engine/base/yqxml.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>
#include <string>

namespace {

// The mirror line of the flip: the X axis.
constexpr double kFlipX1 = 100.0;

} // namespace

bool svgImportFile(ZVHANDLE drawing, std::u16string_view fileName, std::string& error, std::u16string* note)
{
    error.clear();
    if (note)
        note->clear();
    // The reader's buffers are large: it lives on the heap for the import only.
    auto reader = std::make_unique<CXmlReader>();
    // A failed load returns before zvDrwNew is called, so the drawing keeps what it held.
    if (!reader->Load(fileName)) {
        error = svgErrorText(kSvgErrBrokenXml);
        return false;
    }
    SvgImport import;
    import.drawing = drawing;
    // What a file may draw grows with its size.
    std::error_code failed;
    // At 16 items a byte, a file of 10,000 bytes may make 160,000; one of 1,000 bytes would get
    // 16,000 and is raised to the floor of 100,000. The limit is compared by division first
    // because the product could overflow, and a file whose size cannot be read gets the floor.
    const uintmax_t bytes = std::filesystem::file_size(std::filesystem::path(std::u16string(fileName)), failed);
    const auto perByte = static_cast<uintmax_t>(kSvgBudgetPerByte);
    if (!failed)
        import.budget = bytes > static_cast<uintmax_t>(INT64_MAX) / perByte
                            ? INT64_MAX
                            : std::max(kSvgBudgetFloor, static_cast<int64_t>(bytes * perByte));
    else
        import.budget = kSvgBudgetFloor;
    // The map holds views and element pointers, not copies, so the reader has to outlive the
    // import.
    svgIndexIds(import, reader->Root());
    const std::u16string name(fileName);
    zvDrwNew(drawing, reinterpret_cast<const ZVCHAR*>(name.c_str()), 0);
    import.block = zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK);
    if (import.block == 0)
        import.FailEngine(kSvgErrRefused);
    for (const CXmlElement* e = reader->Root().First(); e && !import.Failed(); e = e->NextElement())
        svgWalkElement(import, *e);
    // Flipping once after the walk turns every entity together: a point at (3, 5) ends at (3, -5).
    // The chain stops at the first refused call.
    if (!import.Failed() &&
        (zvBlockSelectEnt(import.block, 0, 1) == 0 || zvBlockSelMirror(import.block, 0, 0, kFlipX1, 0, 0, 0) == 0 ||
         zvBlockUnselect(import.block) == 0))
        import.FailEngine(kSvgErrRefused);
    const std::u16string told = import.Note();
    if (!import.Failed() && !told.empty() &&
        zvPropPutStr(drawing, CAD_PROP_DRW_COMMENT, reinterpret_cast<const ZVCHAR*>(told.c_str())) == 0)
        import.FailEngine(kSvgErrRefused);
    // After a failure the caller's note stays empty, as it was cleared at the start.
    if (note && !import.Failed())
        *note = told;
    error = import.error;
    return !import.Failed();
}
