// The window properties of the view, the display and the window's own settings, and the handler
// that routes 301 to 499 through the three groups of entries.
#include "engine/api/api_window_props.h"

#include "engine/api/api_frame.h"
#include "engine/api/api_resources.h"
#include "engine/api/api_window.h"
#include "engine/base/yqdib.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/window/wnd_features.h"
#include "engine/window/wnd_state.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr int32_t kWndCursorSizeMin = 3;
constexpr int32_t kWndCursorSizeMax = 100;
// A negative cursor size is a share of the window.
constexpr int32_t kWndCursorShareMin = -1000;
constexpr int32_t kWndCursorShareMax = -5;
constexpr int32_t kWndMeasLineSizeMax = 10;
constexpr int32_t kWndMeasFontSizeMin = 5;
constexpr int32_t kWndMeasFontSizeMax = 50;
// The keyboard move's steps: a distance above 0, an angle up to 45 degrees, a factor up to 2.
constexpr double kWndKbAngleMax = 0.7853981633974483;
constexpr double kWndKbScaleMax = 2.0;

// A view-window or cursor handle as the 32-bit handle register carries it: Win32 user handles
// keep their value in the low 32 bits.
ApiHandle HandleOfNative(const void* native)
{
    return static_cast<ApiHandle>(reinterpret_cast<uintptr_t>(native));
}

// The way back: the low 32 bits sign-extended, as Windows widens a user handle.
WndNativeHandle NativeOfHandle(ApiHandle handle)
{
    return reinterpret_cast<WndNativeHandle>(static_cast<intptr_t>(static_cast<int32_t>(handle)));
}

bool CursorSizeAllowed(int32_t size)
{
    return (size >= kWndCursorSizeMin && size <= kWndCursorSizeMax) ||
           (size >= kWndCursorShareMin && size <= kWndCursorShareMax);
}

// A font height of either sign, as GDI takes one (negative: the characters' height).
bool MeasFontSizeAllowed(int32_t size)
{
    return (size >= kWndMeasFontSizeMin && size <= kWndMeasFontSizeMax) ||
           (size >= -kWndMeasFontSizeMax && size <= -kWndMeasFontSizeMin);
}

const auto kWndViewProps = std::to_array<ApiWndProp>({
    {301, [](ZvWindow& w, int32_t) { apiWndOutInt(w.windowId); },
     [](ZvWindow& w, int32_t type) { return apiWndTakeInt(type, w.windowId); }},
    apiWndIntRead<&ZvWindow::viewWidth>(302),
    apiWndIntRead<&ZvWindow::viewHeight>(303),
    {304, [](ZvWindow& w, int32_t) { apiWndOutReal(w.pixelSize); },
     [](ZvWindow& w, int32_t type) {
         double size = 0.0;
         return apiWndTakeReal(type, size) && w.SetPixelSize(size);
     }},
    {305, [](ZvWindow& w, int32_t) { apiWndOutReal(w.pixelSize * wndState().pickBoxSize); }, nullptr},
    // The real register gets drawing units, the integer register pixels.
    {306,
     [](ZvWindow& w, int32_t) {
         apiWndOutReal(w.cursorPoint.x);
         apiWndOutInt(w.mousePos.x);
     },
     nullptr},
    {307,
     [](ZvWindow& w, int32_t) {
         apiWndOutReal(w.cursorPoint.y);
         apiWndOutInt(w.mousePos.y);
     },
     nullptr},
    {308, [](ZvWindow& w, int32_t) { apiWndOutReal(w.visible.left); }, nullptr},
    {309, [](ZvWindow& w, int32_t) { apiWndOutReal(w.visible.bottom); }, nullptr},
    {310, [](ZvWindow& w, int32_t) { apiWndOutReal(w.visible.right); }, nullptr},
    {311, [](ZvWindow& w, int32_t) { apiWndOutReal(w.visible.top); }, nullptr},
    {312, [](ZvWindow& w, int32_t) { apiWndOutReal(w.extents.left); }, nullptr},
    {313, [](ZvWindow& w, int32_t) { apiWndOutReal(w.extents.bottom); }, nullptr},
    {314, [](ZvWindow& w, int32_t) { apiWndOutReal(w.extents.right); }, nullptr},
    {315, [](ZvWindow& w, int32_t) { apiWndOutReal(w.extents.top); }, nullptr},
    {316, [](ZvWindow& w, int32_t) { apiWndOutReal((w.extents.left + w.extents.right) / 2.0); }, nullptr},
    {317, [](ZvWindow& w, int32_t) { apiWndOutReal((w.extents.bottom + w.extents.top) / 2.0); }, nullptr},
    {318, [](ZvWindow& w, int32_t) { apiWndOutReal(w.extents.right - w.extents.left); }, nullptr},
    {319, [](ZvWindow& w, int32_t) { apiWndOutReal(w.extents.top - w.extents.bottom); }, nullptr},
    // Showing the rulers' frames arrives with the rulers; the switch is kept until then.
    apiWndBool<&ZvWindow::rulers>(320),
    apiWndBool<&ZvWindow::selectEnabled>(321),
    {323, [](ZvWindow& w, int32_t) { apiWndOutHandle(w.block ? w.block->Handle() : 0); }, nullptr},
    {324,
     [](ZvWindow& w, int32_t) {
         const ZvDbDrawing* drawing = w.GetDrawing();
         apiWndOutHandle(drawing ? drawing->Handle() : 0);
     },
     nullptr},
    {325,
     [](ZvWindow& w, int32_t) {
         apiWndOutHandle(HandleOfNative(w.view));
         apiRegisters().integer64 = static_cast<int64_t>(reinterpret_cast<uintptr_t>(w.view));
     },
     nullptr},
    {326, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(w.hasFocus); }, nullptr},
    apiWndBool<&ZvWindow::clipEditMode>(327),
    apiWndBool<&ZvWindow::clipRectsVisible>(328),
    apiWndBool<&ZvWindow::travel, &ZvTravelPaths::jumpLines>(329),
    // The magnifier's window and the navigator arrive with their own parts; the magnifier's
    // switch is kept until then, and the navigator stays closed: a write to it is refused.
    apiWndBool<&ZvWindow::magnifier, &WndMagnifierWindow::shown>(330),
    {331, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(w.navigator != nullptr); },
     [](ZvWindow&, int32_t) { return false; }},
    apiWndColour<&ZvWindow::colorBg>(332),
    apiWndColour<&ZvWindow::colorCursor>(333),
    apiWndColour<&ZvWindow::colorFore>(334),
    apiWndColour<&ZvWindow::infoBg>(335),
    apiWndColour<&ZvWindow::infoBorder>(336),
    apiWndColour<&ZvWindow::infoText>(337),
    // As a boolean the arrow switch; as a handle or an integer the arrow cursor itself: a
    // cursor handle, or the number of one of the engine's cursors.
    {338,
     [](ZvWindow& w, int32_t type) {
         if (type == kApiTypeBool) {
             apiSetBoolRegisters(w.cursorArrow);
             return;
         }
         apiWndOutHandle(HandleOfNative(w.arrowCursor));
         apiWndOutInt(static_cast<int32_t>(HandleOfNative(w.arrowCursor)));
     },
     [](ZvWindow& w, int32_t type) {
         if (type == kApiTypeBool) {
             const bool on = apiRegisters().integer != 0;
             if (!on && !w.cursorCross)
                 return false;
             w.cursorArrow = on;
             return true;
         }
         if (type == kApiTypeHandle) {
             w.arrowCursor = NativeOfHandle(apiRegisters().handle);
             return true;
         }
         const int32_t id = apiRegisters().integer;
         if (type != kApiTypeInt || id < kEngineCursorFirst || id > kEngineCursorLast)
             return false;
         w.arrowCursor = apiEngineCursor(id);
         return true;
     }},
    {339, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(w.cursorCross); },
     [](ZvWindow& w, int32_t type) {
         bool on = false;
         if (!apiWndTakeBool(type, on) || (!on && !w.cursorArrow))
             return false;
         w.cursorCross = on;
         return true;
     }},
    {340, [](ZvWindow& w, int32_t) { apiWndOutInt(w.cursorSize); },
     [](ZvWindow& w, int32_t type) {
         int32_t size = 0;
         if (!apiWndTakeInt(type, size) || !CursorSizeAllowed(size))
             return false;
         w.cursorSize = size;
         return true;
     }},
    apiWndBool<&ZvWindow::showCoords>(341),
    {345, [](ZvWindow& w, int32_t) { apiWndOutInt(w.lwMode); },
     [](ZvWindow& w, int32_t type) {
         int32_t mode = 0;
         return apiWndTakeInt(type, mode) && w.SetLwMode(mode);
     }},
    {346, [](ZvWindow& w, int32_t) { apiWndOutReal(w.lwScale); },
     [](ZvWindow& w, int32_t type) {
         double scale = 0.0;
         return apiWndTakeReal(type, scale) && w.SetLwScale(scale);
     }},
    apiWndBool<&ZvWindow::breakPoints>(347),
    apiWndBool<&ZvWindow::breakPointNums>(348),
    apiWndBool<&ZvWindow::alphaBlend>(350),
    apiWndBool<&ZvWindow::stdBlockFrame>(351),
    apiWndBool<&ZvWindow::drawPaper>(355),
    {356, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(w.frozen != 0); },
     [](ZvWindow& w, int32_t type) {
         bool frozen = false;
         if (!apiWndTakeBool(type, frozen))
             return false;
         w.frozen = frozen ? kWndFrozen : kWndNotFrozen;
         return true;
     }},
    apiWndBool<&ZvWindow::viewFrozen>(357),
    // As a boolean whether a command runs, as an integer its identifier, as a handle the command.
    // The command classes arrive with the commands; until then none runs and every form reads 0.
    {358, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(w.currentCmd != nullptr); }, nullptr},
    apiWndBool<&ZvWindow::cmdEnt1>(359),
    {367, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(w.lastPoint.set); }, nullptr},
    {368, [](ZvWindow& w, int32_t) { apiWndOutReal(w.lastPoint.point.x); }, nullptr},
    {369, [](ZvWindow& w, int32_t) { apiWndOutReal(w.lastPoint.point.y); }, nullptr},
    apiWndColour<&ZvWindow::measure, &WndMeasureMarks::pointColour>(410),
    apiWndColour<&ZvWindow::measure, &WndMeasureMarks::lineColour>(411),
    {412, [](ZvWindow& w, int32_t) { apiWndOutInt(w.measure.lineSize); },
     [](ZvWindow& w, int32_t type) {
         int32_t size = 0;
         if (!apiWndTakeInt(type, size) || size < 0 || size > kWndMeasLineSizeMax)
             return false;
         w.measure.lineSize = size;
         return true;
     }},
    {413, [](ZvWindow& w, int32_t) { apiWndOutInt(w.measure.fontSize); },
     [](ZvWindow& w, int32_t type) {
         int32_t size = 0;
         if (!apiWndTakeInt(type, size) || !MeasFontSizeAllowed(size))
             return false;
         w.measure.fontSize = size;
         return true;
     }},
    apiWndBool<&ZvWindow::measure, &WndMeasureMarks::fillArea>(414),
    apiWndBool<&ZvWindow::kbMove, &WndKbMove::enabled>(417),
    {418, [](ZvWindow& w, int32_t) { apiWndOutReal(w.kbMove.distance); },
     [](ZvWindow& w, int32_t type) {
         double step = 0.0;
         if (!apiWndTakeReal(type, step) || !(step > 0.0))
             return false;
         w.kbMove.distance = step;
         return true;
     }},
    {419, [](ZvWindow& w, int32_t) { apiWndOutReal(w.kbMove.angle); },
     [](ZvWindow& w, int32_t type) {
         double angle = 0.0;
         if (!apiWndTakeReal(type, angle) || !(angle > 0.0) || angle > kWndKbAngleMax)
             return false;
         w.kbMove.angle = angle;
         return true;
     }},
    {420, [](ZvWindow& w, int32_t) { apiWndOutReal(w.kbMove.scale); },
     [](ZvWindow& w, int32_t type) {
         double scale = 0.0;
         if (!apiWndTakeReal(type, scale) || !(scale > 1.0) || scale > kWndKbScaleMax)
             return false;
         w.kbMove.scale = scale;
         return true;
     }},
    {421, [](ZvWindow& w, int32_t) { apiWndOutInt(w.gerber ? w.gerber->layerCount : 0); }, nullptr},
    // The current Gerber layer: one of the loaded layers, 0 without layers.
    {422, [](ZvWindow& w, int32_t) { apiWndOutInt(w.gerber ? w.gerber->currentLayer : 0); },
     [](ZvWindow& w, int32_t type) {
         int32_t layer = 0;
         const int32_t count = w.gerber ? w.gerber->layerCount : 0;
         if (!apiWndTakeInt(type, layer) || layer < 0 || layer >= count)
             return false;
         w.gerber->currentLayer = layer;
         return true;
     }},
    // The loaded layers' file names arrive with the Gerber reader; without layers it is empty.
    {423, [](ZvWindow&, int32_t) { apiSetResultText(u""); }, nullptr},
    // The construction-line command arrives with the commands: until then the angle is refused.
    {424, [](ZvWindow&, int32_t) { apiWndOutReal(0.0); }, [](ZvWindow&, int32_t) { return false; }},
    // Read: whether an image is set, and its file name. Written as a text, the file becomes the
    // background shown when it can be loaded, and a file that cannot leaves no background;
    // written as a boolean, the background image goes.
    {425,
     [](ZvWindow& w, int32_t) {
         apiSetBoolRegisters(w.bgImage.fileName[0] != u'\0');
         apiSetResultText(w.bgImage.fileName.data());
     },
     [](ZvWindow& w, int32_t type) {
         if (apiIsIntType(type)) {
             w.bgImage.fileName.fill(u'\0');
             w.bgImageShown = false;
             return true;
         }
         if (type != kApiTypeText || !w.LoadBackImage(apiResultText()))
             return false;
         w.UpdateBackImageFlag(true);
         return true;
     }},
    // Writing it recomputes the extents.
    {428, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(w.tinInExtents); },
     [](ZvWindow& w, int32_t type) {
         bool on = false;
         if (!apiWndTakeBool(type, on))
             return false;
         w.tinInExtents = on;
         w.RecalcExtents();
         return true;
     }},
    apiWndBool<&ZvWindow::needle, &WndNeedleDrag::mode>(431),
    apiWndIntRead<&ZvWindow::outerX>(496),
    apiWndIntRead<&ZvWindow::outerY>(497),
    apiWndIntRead<&ZvWindow::outerWidth>(498),
    apiWndIntRead<&ZvWindow::outerHeight>(499),
});

// The entry of each identifier from 301 to 499; null where the handler has none.
using ApiWndPropIndex = std::array<const ApiWndProp*, kApiWndPropLast - kApiWndPropFirst + 1>;

ApiWndPropIndex MakeWndPropIndex()
{
    ApiWndPropIndex index{};
    for (const auto group : {apiWndViewProps(), apiWndAidProps(), apiWndSharedProps()})
        for (const ApiWndProp& entry : group)
            index[static_cast<size_t>(entry.id - kApiWndPropFirst)] = &entry;
    return index;
}

const ApiWndProp* FindWndProp(int32_t id)
{
    static const ApiWndPropIndex index = MakeWndPropIndex();
    if (id < kApiWndPropFirst || id > kApiWndPropLast)
        return nullptr;
    return index[static_cast<size_t>(id - kApiWndPropFirst)];
}

} // namespace

std::span<const ApiWndProp> apiWndViewProps()
{
    return kWndViewProps;
}

// Only the validity word is tested: a window whose view window is gone still answers.
bool apiWindowProp(ApiHandle handle, int32_t id, int32_t valueType, bool put)
{
    ZvWindow* window = apiFindWindow(handle, ApiWndTest::Word);
    const ApiWndProp* entry = FindWndProp(id);
    if (!window || !entry)
        return false;
    if (!put) {
        entry->get(*window, valueType);
        return true;
    }
    return entry->put && entry->put(*window, valueType);
}
