// The window properties of the view, the display and the window's own settings, and the handler
// that routes 301 to 499 through the three groups of entries.
#include "engine/api/api_window_props.h"

#include "engine/api/api_frame.h"
#include "engine/api/api_resources.h"
#include "engine/api/api_window.h"
#include "engine/base/yqdib.h"
#include "engine/commands/cmd_draw_xline.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/geometry/ge_angle.h"
#include "engine/window/wnd_features.h"
#include "engine/window/wnd_state.h"
#include "include/zorvik.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace {

// A view-window or cursor handle as the 32-bit handle register carries it: Win32 user handles
// keep their value in the low 32 bits.
ApiHandle HandleOfNative(const void* native)
{
    // On a 64-bit build the upper half of the pointer is dropped here: 0x00000000000A0B2C becomes
    // 0x000A0B2C. NativeOfHandle can restore the value only because user handles carry nothing of
    // their own in that half.
    return static_cast<ApiHandle>(reinterpret_cast<uintptr_t>(native));
}

// The way back: the low 32 bits sign-extended, as Windows widens a user handle.
WndNativeHandle NativeOfHandle(ApiHandle handle)
{
    // The cast to int32_t has to come first, since it is what makes the widening signed. On a
    // 64-bit build 0x80001234 becomes 0xFFFFFFFF80001234; widened as an unsigned value it would
    // get zeros on top and no longer match the system's handle.
    return reinterpret_cast<WndNativeHandle>(static_cast<intptr_t>(static_cast<int32_t>(handle)));
}

// Each entry holds an identifier, a getter and a setter; a null setter makes the property
// read-only. Getters leave their answer in the value registers, setters take their value from
// there and return false when the type does not suit or the value is refused. The order of entries
// is free, because MakeWndPropIndex files them by identifier.
const auto kWndViewProps = std::to_array<ApiWndProp>({
    {CAD_PROP_WND_ID, [](ZvWindow& w, int32_t) { apiWndOutInt(w.windowId); },
     [](ZvWindow& w, int32_t type) { return apiWndTakeInt(type, w.windowId); }},
    {CAD_PROP_WND_WIDTH, [](ZvWindow& w, int32_t) { apiWndOutInt(static_cast<int32_t>(w.View().viewWidth)); }, nullptr},
    {CAD_PROP_WND_HEIGHT, [](ZvWindow& w, int32_t) { apiWndOutInt(static_cast<int32_t>(w.View().viewHeight)); },
     nullptr},
    {CAD_PROP_WND_PIXELSIZE, [](ZvWindow& w, int32_t) { apiWndOutReal(w.View().pixelSize); },
     [](ZvWindow& w, int32_t type) {
         // The pattern of most checked numbers in this table: the value is taken into a local, and
         // the && keeps the window's setter from running on a value of the wrong type. The host
         // gets the same false for a wrong type as for a value the setter refuses.
         double size = 0.0;
         return apiWndTakeReal(type, size) && w.SetPixelSize(size);
     }},
    {CAD_PROP_WND_PICKBOXSIZE, [](ZvWindow& w, int32_t) { apiWndOutReal(w.View().pixelSize * wndState().pickBoxSize); },
     nullptr},
    // The real register gets drawing units, the integer register pixels.
    {CAD_PROP_WND_CURSORX,
     [](ZvWindow& w, int32_t) {
         // One read fills two registers, so the host can ask for either unit without a second
         // property. Both getters of the cursor must keep the same pairing of register and unit.
         apiWndOutReal(w.CursorPoint().x);
         apiWndOutInt(w.MousePos().x);
     },
     nullptr},
    {CAD_PROP_WND_CURSORY,
     [](ZvWindow& w, int32_t) {
         apiWndOutReal(w.CursorPoint().y);
         apiWndOutInt(w.MousePos().y);
     },
     nullptr},
    {CAD_PROP_WND_CURLEF, [](ZvWindow& w, int32_t) { apiWndOutReal(w.View().visible.left); }, nullptr},
    {CAD_PROP_WND_CURBOT, [](ZvWindow& w, int32_t) { apiWndOutReal(w.View().visible.bottom); }, nullptr},
    {CAD_PROP_WND_CURRIG, [](ZvWindow& w, int32_t) { apiWndOutReal(w.View().visible.right); }, nullptr},
    {CAD_PROP_WND_CURTOP, [](ZvWindow& w, int32_t) { apiWndOutReal(w.View().visible.top); }, nullptr},
    {CAD_PROP_WND_XMIN, [](ZvWindow& w, int32_t) { apiWndOutReal(w.View().extents.left); }, nullptr},
    {CAD_PROP_WND_YMIN, [](ZvWindow& w, int32_t) { apiWndOutReal(w.View().extents.bottom); }, nullptr},
    {CAD_PROP_WND_XMAX, [](ZvWindow& w, int32_t) { apiWndOutReal(w.View().extents.right); }, nullptr},
    {CAD_PROP_WND_YMAX, [](ZvWindow& w, int32_t) { apiWndOutReal(w.View().extents.top); }, nullptr},
    {CAD_PROP_WND_XCEN,
     [](ZvWindow& w, int32_t) { apiWndOutReal((w.View().extents.left + w.View().extents.right) / 2.0); }, nullptr},
    {CAD_PROP_WND_YCEN,
     [](ZvWindow& w, int32_t) { apiWndOutReal((w.View().extents.bottom + w.View().extents.top) / 2.0); }, nullptr},
    {CAD_PROP_WND_DX, [](ZvWindow& w, int32_t) { apiWndOutReal(w.View().extents.right - w.View().extents.left); },
     nullptr},
    {CAD_PROP_WND_DY, [](ZvWindow& w, int32_t) { apiWndOutReal(w.View().extents.top - w.View().extents.bottom); },
     nullptr},
    {CAD_PROP_WND_RULERS, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(w.rulers); },
     [](ZvWindow& w, int32_t type) {
         // Taken into a local and handed to SetRulers, not written to the field the getter reads,
         // so that the window's own setter carries out the change.
         bool on = false;
         if (!apiWndTakeBool(type, on))
             return false;
         w.SetRulers(on);
         return true;
     }},
    apiWndBoolOp<&ZvWindow::SelectEnabled, &ZvWindow::SetSelectEnabled>(CAD_PROP_WND_SELECT),
    {CAD_PROP_WND_BLOCK, [](ZvWindow& w, int32_t) { apiWndOutHandle(w.Block() ? w.Block()->Handle() : 0); }, nullptr},
    {CAD_PROP_WND_DRW,
     [](ZvWindow& w, int32_t) {
         // A window can be without a drawing, so the pointer is tested and 0 stands for none.
         const ZvDbDrawing* drawing = w.GetDrawing();
         apiWndOutHandle(drawing ? drawing->Handle() : 0);
     },
     nullptr},
    {CAD_PROP_WND_HWND,
     [](ZvWindow& w, int32_t) {
         // The handle register gets the shortened 32-bit form, which is enough for a window
         // handle.
         apiWndOutHandle(HandleOfNative(w.view));
         // The 64-bit register gets the full pointer value, for hosts that want it without
         // widening the short form themselves. It is converted through uintptr_t, so on a 32-bit
         // build the upper half is zero and not a copy of the sign bit.
         apiRegisters().integer64 = static_cast<int64_t>(reinterpret_cast<uintptr_t>(w.view));
     },
     nullptr},
    {CAD_PROP_WND_HASFOCUS, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(w.Focused()); }, nullptr},
    // Clip rectangles are edited in model space: switching on shows it first.
    {CAD_PROP_WND_CRECTS_EDIT, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(w.ClipRectsEdit()); },
     [](ZvWindow& w, int32_t type) {
         bool value = false;
         if (!apiWndTakeBool(type, value))
             return false;
         w.SetClipRectsEdit(value);
         // The setter's outcome is found by reading the state back: if the switch did not reach
         // the wanted value, the write answers false. Asking for the state already in force
         // answers true.
         return w.ClipRectsEdit() == value;
     }},
    apiWndBoolOp<&ZvWindow::ClipRectsVisible, &ZvWindow::SetClipRectsVisible>(CAD_PROP_WND_CRECTS_VISIBLE),
    apiWndBool<&ZvWindow::travel, &ZvTravelPaths::jumpLines>(CAD_PROP_WND_JUMPLINES),
    // The magnifier's window arrives with its own part; its switch is kept until then, and the
    // host hears of every write.
    {CAD_PROP_WND_MAGNIFIER, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(w.magnifier.shown); },
     [](ZvWindow& w, int32_t type) {
         if (!apiWndTakeBool(type, w.magnifier.shown))
             return false;
         // Raised after the switch is stored, so a host that reads the property from the event
         // gets the new value. There is no comparison with the old value, so writing true twice
         // raises it twice.
         w.FireMagnifierEvent();
         return true;
     }},
    {CAD_PROP_WND_NAVIGATOR, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(w.navigator != nullptr); },
     [](ZvWindow& w, int32_t type) {
         // No separate flag is kept: the navigator counts as open while the window holds a
         // navigator object. Opening and closing therefore have to go through the two methods
         // below, and the present state is not compared before either call.
         bool open = false;
         if (!apiWndTakeBool(type, open))
             return false;
         if (open)
             w.OpenNavigator();
         else
             w.CloseNavigator();
         return true;
     }},
    apiWndColourOp<&ZvWindow::ColorBg, &ZvWindow::SetColorBg>(CAD_PROP_WND_COLORBG),
    apiWndColourOp<&ZvWindow::CursorColour, &ZvWindow::SetCursorColour>(CAD_PROP_WND_COLORCURSOR),
    apiWndColourOp<&ZvWindow::ColorFore, &ZvWindow::SetColorFore>(CAD_PROP_WND_COLORFORE),
    apiWndColourOp<&ZvWindow::InfoBg, &ZvWindow::SetInfoBg>(CAD_PROP_WND_COLORINFBG),
    apiWndColourOp<&ZvWindow::InfoBorder, &ZvWindow::SetInfoBorder>(CAD_PROP_WND_COLORINFBORD),
    apiWndColourOp<&ZvWindow::InfoText, &ZvWindow::SetInfoText>(CAD_PROP_WND_COLORINFTEXT),
    // As a boolean the arrow switch; as a handle or an integer the arrow cursor itself: a
    // cursor handle, or the number of one of the engine's cursors.
    {CAD_PROP_WND_CURSORARROW,
     [](ZvWindow& w, int32_t type) {
         // Only a boolean read asks for the switch. Every other type falls through to the cursor,
         // which is put in both the handle and the integer register so that either can be read.
         if (type == kApiTypeBool) {
             apiSetBoolRegisters(w.CursorArrow());
             return;
         }
         apiWndOutHandle(HandleOfNative(w.ArrowCursor()));
         // The same 32 bits as the handle, read as signed, so a handle with its top bit set shows
         // as a negative integer. This is the cursor's handle, not an engine cursor number, so it
         // is not a value to write back as an integer.
         apiWndOutInt(static_cast<int32_t>(HandleOfNative(w.ArrowCursor())));
     },
     [](ZvWindow& w, int32_t type) {
         // A boolean arrives in the integer register, and any non-zero value switches on. The
         // answer is that of SetCursorArrow.
         if (type == kApiTypeBool)
             return w.SetCursorArrow(apiRegisters().integer != 0);
         if (type == kApiTypeHandle) {
             // The handle is widened back to pointer size and passed on without a test of whether
             // it names a cursor.
             w.SetArrowCursor(NativeOfHandle(apiRegisters().handle));
             return true;
         }
         const int32_t id = apiRegisters().integer;
         // Booleans and handles have returned by now, so what is left must be an integer. Both
         // ends of the range are valid numbers; one outside it is refused before apiEngineCursor
         // is asked for it.
         if (type != kApiTypeInt || id < kEngineCursorFirst || id > kEngineCursorLast)
             return false;
         w.SetArrowCursor(apiEngineCursor(id));
         return true;
     }},
    {CAD_PROP_WND_CURSORCROSS, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(w.CursorCross()); },
     [](ZvWindow& w, int32_t type) {
         bool on = false;
         // False here can also come from SetCursorCross itself, so a host cannot take it to mean
         // only a wrong type.
         return apiWndTakeBool(type, on) && w.SetCursorCross(on);
     }},
    {CAD_PROP_WND_CURSORSIZE, [](ZvWindow& w, int32_t) { apiWndOutInt(w.CursorSize()); },
     [](ZvWindow& w, int32_t type) {
         int32_t size = 0;
         return apiWndTakeInt(type, size) && w.SetCursorSize(size);
     }},
    apiWndBoolOp<&ZvWindow::CoordsShown, &ZvWindow::SetCoordsShown>(CAD_PROP_WND_COORDS),
    {CAD_PROP_WND_LWMODE, [](ZvWindow& w, int32_t) { apiWndOutInt(w.LwMode()); },
     [](ZvWindow& w, int32_t type) {
         int32_t mode = 0;
         return apiWndTakeInt(type, mode) && w.SetLwMode(mode);
     }},
    {CAD_PROP_WND_LWSCALE, [](ZvWindow& w, int32_t) { apiWndOutReal(w.LwScale()); },
     [](ZvWindow& w, int32_t type) {
         double scale = 0.0;
         return apiWndTakeReal(type, scale) && w.SetLwScale(scale);
     }},
    apiWndBoolOp<&ZvWindow::BreakPoints, &ZvWindow::SetBreakPoints>(CAD_PROP_WND_BREAKPOINTS),
    apiWndBoolOp<&ZvWindow::BreakPointNums, &ZvWindow::SetBreakPointNums>(CAD_PROP_WND_BREAKPTNUMS),
    apiWndBool<&ZvWindow::alphaBlend>(CAD_PROP_WND_ALPHABLEND),
    apiWndBool<&ZvWindow::stdBlockFrame>(CAD_PROP_WND_STDBLKFRAME),
    apiWndBool<&ZvWindow::drawPaper>(CAD_PROP_WND_DRAWPAPER),
    {CAD_PROP_WND_FROZEN, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(w.Frozen()); },
     [](ZvWindow& w, int32_t type) {
         bool frozen = false;
         if (!apiWndTakeBool(type, frozen))
             return false;
         // The frozen state also matters to zvWndOnClose: with a command running in a frozen
         // window it leaves the command alone and still answers 0.
         w.Freeze(frozen);
         return true;
     }},
    {CAD_PROP_WND_FROZENVIEW, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(w.View().viewFrozen); },
     [](ZvWindow& w, int32_t type) {
         bool on = false;
         if (!apiWndTakeBool(type, on))
             return false;
         // Separate from the window's frozen state above: this one is kept in the view, and the
         // getter reads it from there.
         w.SetViewFrozen(on);
         return true;
     }},
    // As a boolean whether a command runs, as an integer its identifier, as a handle the command.
    // The command classes arrive with the commands; until then none runs and every form reads 0.
    {CAD_PROP_WND_COMMAND, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(w.CurrentCmd() != nullptr); }, nullptr},
    apiWndBool<&ZvWindow::cmdEnt1>(CAD_PROP_WND_CMDENT1),
    {CAD_PROP_WND_BASEPT, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(w.LastPoint().set); }, nullptr},
    {CAD_PROP_WND_BASEX, [](ZvWindow& w, int32_t) { apiWndOutReal(w.LastPoint().point.x); }, nullptr},
    {CAD_PROP_WND_BASEY, [](ZvWindow& w, int32_t) { apiWndOutReal(w.LastPoint().point.y); }, nullptr},
    {CAD_PROP_WND_MEASCOLORPNT, [](ZvWindow& w, int32_t) { apiWndOutColour(w.MeasureMarks().pointColour); },
     &apiWndPutColour<&ZvWindow::SetMeasurePointColour>},
    {CAD_PROP_WND_MEASCOLORLINE, [](ZvWindow& w, int32_t) { apiWndOutColour(w.MeasureMarks().lineColour); },
     &apiWndPutColour<&ZvWindow::SetMeasureLineColour>},
    {CAD_PROP_WND_MEASLINESIZE, [](ZvWindow& w, int32_t) { apiWndOutInt(w.MeasureMarks().lineSize); },
     [](ZvWindow& w, int32_t type) {
         int32_t size = 0;
         return apiWndTakeInt(type, size) && w.SetMeasureLineSize(size);
     }},
    {CAD_PROP_WND_MEASFONTSIZE, [](ZvWindow& w, int32_t) { apiWndOutInt(w.MeasureMarks().fontSize); },
     [](ZvWindow& w, int32_t type) {
         int32_t size = 0;
         return apiWndTakeInt(type, size) && w.SetMeasureFontSize(size);
     }},
    {CAD_PROP_WND_MEASFILLAREA, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(w.MeasureMarks().fillArea); },
     &apiWndPutBool<&ZvWindow::SetMeasureFillArea>},
    apiWndBool<&ZvWindow::kbMove, &WndKbMove::enabled>(CAD_PROP_WND_KBMOVE_ENABLE),
    {CAD_PROP_WND_KBMOVE_DIST, [](ZvWindow& w, int32_t) { apiWndOutReal(w.kbMove.distance); },
     [](ZvWindow& w, int32_t type) {
         double step = 0.0;
         return apiWndTakeReal(type, step) && w.SetKbMoveStep(step);
     }},
    {CAD_PROP_WND_KBMOVE_ANGLE, [](ZvWindow& w, int32_t) { apiWndOutReal(w.kbMove.angle); },
     [](ZvWindow& w, int32_t type) {
         double angle = 0.0;
         // The angle goes to the setter as given; unlike the construction-line angle further down,
         // it is not normalised here.
         return apiWndTakeReal(type, angle) && w.SetKbMoveAngle(angle);
     }},
    {CAD_PROP_WND_KBMOVE_SCALE, [](ZvWindow& w, int32_t) { apiWndOutReal(w.kbMove.scale); },
     [](ZvWindow& w, int32_t type) {
         double scale = 0.0;
         return apiWndTakeReal(type, scale) && w.SetKbMoveScale(scale);
     }},
    {CAD_PROP_WND_GBRNLAYERS, [](ZvWindow& w, int32_t) { apiWndOutInt(w.gerber ? w.gerber->layerCount : 0); }, nullptr},
    // The current Gerber layer: one of the loaded layers, 0 without layers.
    {CAD_PROP_WND_GBRCLAYER, [](ZvWindow& w, int32_t) { apiWndOutInt(w.gerber ? w.gerber->currentLayer : 0); },
     [](ZvWindow& w, int32_t type) {
         int32_t layer = 0;
         // Without a Gerber object the count is 0.
         const int32_t count = w.gerber ? w.gerber->layerCount : 0;
         // With a count of 0 no layer passes, not even layer 0, and this is also what keeps the
         // assignment below from following a null pointer. With three layers 0, 1 and 2 are
         // accepted and 3 is refused.
         if (!apiWndTakeInt(type, layer) || layer < 0 || layer >= count)
             return false;
         w.gerber->currentLayer = layer;
         return true;
     }},
    // The loaded layers' file names arrive with the Gerber reader; without layers it is empty.
    {CAD_PROP_WND_GBRFILENAME,
     [](ZvWindow& w, int32_t) {
         // The name is that of layer 0, whichever layer is current. The count is tested before the
         // element is touched, because an object without layers has no first one to look at.
         const WndGerberLayer* first = w.gerber && w.gerber->layerCount > 0 ? w.gerber->layers[0].get() : nullptr;
         apiSetResultText(first ? first->FileName() : std::u16string_view{});
     },
     nullptr},
    // The construction-line command's fixed angle, normalised; refused in a window without it.
    {CAD_PROP_WND_XLINEANG,
     [](ZvWindow& w, int32_t) {
         // The cast gives null both when the window has no such command and when the one found is
         // of another class; the read then answers 0.
         const auto* command = dynamic_cast<const CCmd_XLINE*>(w.FindCommand(CAD_CMD_XLINE));
         apiWndOutReal(command ? command->angle : 0.0);
     },
     [](ZvWindow& w, int32_t type) {
         auto* command = dynamic_cast<CCmd_XLINE*>(w.FindCommand(CAD_CMD_XLINE));
         double value = 0.0;
         // The command is tested first, so a window without it refuses the write whatever the type
         // of the value.
         if (!command || !apiWndTakeReal(type, value))
             return false;
         // Stored directly in the window's command object, the same field the getter reads, so a
         // later read returns the normalised angle and not necessarily the number written.
         command->angle = geNormAngle(value);
         return true;
     }},
    // Read: whether an image is set, and its file name. Written as a text, the file becomes the
    // background shown when it can be loaded, and a file that cannot leaves no background;
    // written as a boolean, the background image goes.
    {CAD_PROP_WND_BGIMAGE,
     [](ZvWindow& w, int32_t) {
         // An image counts as set while its file name is not empty. bgImageShown is not consulted,
         // so an image that is set but not shown still reads as true.
         apiSetBoolRegisters(w.bgImage.fileName[0] != u'\0');
         apiSetResultText(w.bgImage.fileName.data());
     },
     [](ZvWindow& w, int32_t type) {
         // The value itself is not looked at: writing true removes the image just as false does.
         // The name and the shown flag are cleared together, so that reads and drawing agree that
         // there is none.
         if (apiIsIntType(type)) {
             w.bgImage.fileName.fill(u'\0');
             w.bgImageShown = false;
             return true;
         }
         // The file name is taken from the result text. Any type other than text stops before the
         // load, and so leaves the present image as it is.
         if (type != kApiTypeText || !w.LoadBackImage(apiResultText()))
             return false;
         // Reached only after a successful load, so the image is not switched on for a file that
         // could not be read.
         w.UpdateBackImageFlag(true);
         return true;
     }},
    // Writing it recomputes the extents.
    {CAD_PROP_WND_TINEXT, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(w.tinInExtents); },
     [](ZvWindow& w, int32_t type) {
         bool on = false;
         if (!apiWndTakeBool(type, on))
             return false;
         w.tinInExtents = on;
         // Comes after the flag is stored so that the new extents are worked out with it, and runs
         // even when the flag did not change.
         w.RecalcExtents();
         return true;
     }},
    apiWndBool<&ZvWindow::needle, &WndNeedleDrag::mode>(CAD_PROP_WND_NDLENT),
    apiWndIntRead<&ZvWindow::outerX>(CAD_PROP_WND_FRAME_LEFT),
    apiWndIntRead<&ZvWindow::outerY>(CAD_PROP_WND_FRAME_TOP),
    apiWndIntRead<&ZvWindow::outerWidth>(CAD_PROP_WND_FRAME_WIDTH),
    apiWndIntRead<&ZvWindow::outerHeight>(CAD_PROP_WND_FRAME_HEIGHT),
});

// The entry of each identifier from 301 to 499; null where the handler has none.
using ApiWndPropIndex = std::array<const ApiWndProp*, kApiWndPropLast - kApiWndPropFirst + 1>;

// Builds the table that turns an identifier into its entry in one step, with one slot for each
// identifier of the range. With 301 to 499 that is 199 slots, and identifier 360 lands in slot 59.
ApiWndPropIndex MakeWndPropIndex()
{
    // The empty braces set every slot to null, which FindWndProp hands on as "no such property";
    // without them the unfilled slots would hold garbage.
    ApiWndPropIndex index{};
    // If two groups held the same identifier, the later group would win. The slot is not
    // range-checked, so every entry's identifier must lie within the limits. The pointers lead
    // into the groups' own tables, which therefore have to outlive the index.
    for (const auto group : {apiWndViewProps(), apiWndAidProps(), apiWndSharedProps()})
        for (const ApiWndProp& entry : group)
            index[static_cast<size_t>(entry.id - kApiWndPropFirst)] = &entry;
    return index;
}

const ApiWndProp* FindWndProp(int32_t id)
{
    // Built on the first lookup and kept from then on. Building it at program start instead could
    // run before the tables of the other source files are constructed, as the order between files
    // is not fixed.
    static const ApiWndPropIndex index = MakeWndPropIndex();
    // Tested before the subtraction: an identifier below the first would otherwise turn into a
    // huge unsigned index.
    if (id < kApiWndPropFirst || id > kApiWndPropLast)
        return nullptr;
    return index[static_cast<size_t>(id - kApiWndPropFirst)];
}

} // namespace

std::span<const ApiWndProp> apiWndViewProps()
{
    // A view of the table, not a copy, so the entry addresses kept by the index stay valid as long
    // as the table does.
    return kWndViewProps;
}

// Only the validity word is tested: a window whose view window is gone still answers.
bool apiWindowProp(ApiHandle handle, int32_t id, int32_t valueType, bool put)
{
    ZvWindow* window = apiFindWindow(handle, ApiWndTest::Word);
    const ApiWndProp* entry = FindWndProp(id);
    // An unknown window and an identifier without an entry give the same false, for reads and
    // writes alike.
    if (!window || !entry)
        return false;
    if (!put) {
        // Getters return nothing, so a read of a known property always answers true, even if the
        // requested type is one its getter does not treat specially.
        entry->get(*window, valueType);
        return true;
    }
    // A read-only property has no setter, and the test in front both refuses the write and
    // prevents a call through a null pointer.
    return entry->put && entry->put(*window, valueType);
}
