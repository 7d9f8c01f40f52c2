// libFuzzer target of typed input: any text is read as a point or a number or refused, and what
// is read is finite. The first byte chooses the flags and the drawing's angle unit.
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_window.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

ZvWindow& FuzzWindow(ZvDbDrawing& drawing)
{
    static int parent = 0;
    static std::unique_ptr<ZvWindow> window = [&] {
        auto made = std::make_unique<ZvWindow>(&parent, nullptr, 0, 0, 400, 300, 0);
        made->SetBlock(drawing.Blocks().FirstBlock(), false);
        const CGePoint base{10.0, 20.0};
        made->SetLastPoint(&base);
        made->MoveCursorTo({50.0, 60.0});
        return made;
    }();
    return *window;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static ZvDbDrawing& drawing = []() -> ZvDbDrawing& {
        static ZvDbDrawing made;
        made.InitNew();
        return made;
    }();
    ZvWindow& window = FuzzWindow(drawing);
    const uint8_t flags = data[0];
    drawing.settings.angleUnit = flags & 7;
    drawing.settings.clockwise = (flags >> 5) & 1;
    std::u16string text;
    for (size_t i = 1; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));

    CGePoint point;
    if (window.ParseInputPoint(text, point, (flags & 8) != 0, (flags & 16) != 0) &&
        !(std::isfinite(point.x) && std::isfinite(point.y)))
        std::abort();
    double number = 0.0;
    if (wndParseNumberInput(text, number) && !std::isfinite(number))
        std::abort();
    return 0;
}
