// libFuzzer target of the texts typed into the property window: any text into any drawing row,
// and into the rows of two selected lines, is applied or refused; no step crashes, every text
// of the rows can be read afterwards, and the drawing's values keep their ranges.
//
// Input: steps of the row's identifier (two bytes, low first; with the top bit set a row of the
// lines, else a drawing row), a text length byte (at most 40 characters) and the text as UTF-16
// pairs, low byte first.
#include "engine/annotations/ann_register.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_drawing_props.h"
#include "engine/database/db_entity_consts.h"
#include "engine/entities/ent_line.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr std::array<int32_t, 46> kPropsFuzzDrawingRows{
    3002, 3081, 3051, 3052, 3053, 3065, 3063, 3064, 3066, 3054, 3055, 3056, 3058, 3086, 323, 4831,
    4832, 4833, 4834, 4801, 4802, 4821, 312,  313,  314,  315,  316,  317,  318,  319,  352,  304,
    353,  320,  3171, 3172, 3173, 347,  348,  431,  3195, 4828, 9999, 0,    -1,   30100};
constexpr std::array<int32_t, 10> kPropsFuzzLineRows{
    kEntPropColor, kEntPropLayer, kEntPropLinetype, kEntPropLtScale, kEntPropLineweight,
    kEntPropKey,   kEntPropZ,     kEntPropFilling,  kEntPropFillColor, 30100};

struct PropsFuzzScene {
    // Laid in first, so that it outlives the scene's windows.
    const WndInstallScope<WndStandInPlatform> platformScope;
    PropsFuzzScene()
    {
        annRegisterClasses();
        drawing.InitNew();
        model = drawing.Blocks().FirstBlock();
        for (int i = 0; i < 2; ++i) {
            ZvDbLine* line = entAddLine(*model, {0.0, 0.0}, {10.0, 10.0 * i});
            model->SelectEnt(*line, true);
        }
        static int parent = 0;
        window = std::make_unique<ZvWindow>(&parent, nullptr, 0, 0, 400, 300, 0);
        window->SetBlock(model, false);
    }
    ZvDbDrawing drawing;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
};

bool PropsFuzzInRanges(const ZvDbDrawing& d)
{
    const int32_t arcs = d.settings.arcResolution;
    return d.LwDefault() >= 0 && d.LwDefault() <= 32500 && d.LtScale() >= 0.001 && d.LtScale() <= 1000.0 &&
           arcs >= kDrwArcResolutionMin && arcs <= kDrwArcResolutionMax && (arcs & (arcs - 1)) == 0 &&
           d.settings.splineResolution >= kDrwSplineResolutionMin &&
           d.settings.splineResolution <= kDrwSplineResolutionMax &&
           d.settings.textResolution >= kDrwTextResolutionMin && d.settings.textResolution <= kDrwTextResolutionMax;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static PropsFuzzScene scene;
    ZvWindow& window = *scene.window;
    size_t at = 0;
    while (at + 3 <= size) {
        const uint32_t row = data[at] | data[at + 1] << 8;
        const size_t length = std::min<size_t>(data[at + 2] % 41, (size - at - 3) / 2);
        at += 3;
        std::u16string text;
        for (size_t i = 0; i < length; ++i, at += 2)
            text.push_back(static_cast<char16_t>(data[at] | data[at + 1] << 8));
        const bool lines = (row & 0x8000) != 0;
        window.PropRowSetText(text, lines ? kWndPropAllTypes : 0, static_cast<int32_t>(row & 0x7FFF));
        if (!PropsFuzzInRanges(scene.drawing))
            std::abort();
    }
    std::u16string shown;
    for (const int32_t id : kPropsFuzzDrawingRows)
        window.PropRowGetText(id, 0, shown);
    for (const int32_t id : kPropsFuzzLineRows)
        window.PropRowGetText(id, kWndPropAllTypes, shown);
    return 0;
}
