// The layer properties 4101 to 4120, read and written through the interface's value registers;
// a rename (4002) goes through the layer table.
#include "engine/runtime/api_state.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_state.h"

#include <string>

namespace {
ApiValueRegisters& LayerRegisters()
{
    return apiState().apiValueRegisters;
}
} // namespace

bool dbLayerColorGet(int32_t form, uint32_t value, const ZvDbDrawing& drawing)
{
    ApiValueRegisters& regs = LayerRegisters();
    switch (form) {
    case 0: {
        std::u16string text;
        dbColorToText(text, value);
        apiSetResultText(text);
        return true;
    }
    case 1:
        // The index goes to the integer register, and the boolean register tells whether the
        // colour is a special value.
        regs.integer = dbColorGetIndex(value);
        regs.boolean = dbColorIsSpecial(value);
        return true;
    default:
        // The drawing is passed along for the conversion to RGB.
        regs.integer = static_cast<int32_t>(dbColorToRgb(value, &drawing));
        return true;
    }
}

// The value goes in as well as out: the caller presets it with the current colour, which then
// stands when an index names no colour.
bool dbLayerColorFromRegisters(int32_t form, int32_t valueType, uint32_t& value)
{
    const ApiValueRegisters& regs = LayerRegisters();
    switch (form) {
    case 0:
        return valueType == kApiTypeText && dbColorFromText(value, apiResultText(), false);
    case 1:
        if (!apiIsIntType(valueType))
            return false;
        // 256 (by layer) is refused by the setter; other numbers without colour leave the
        // value as it was. Either way the put succeeds.
        dbColorFromIndex(regs.integer, value);
        return true;
    default:
        if (!apiIsIntType(valueType))
            return false;
        // Bits outside the RGB mask are dropped, so whatever else the caller's integer held does
        // not reach the colour.
        value = static_cast<uint32_t>(regs.integer) & kDbColorRgbMask;
        return true;
    }
}

bool ZvDbLayer::GetColorProp(int32_t form, uint32_t value) const
{
    return dbLayerColorGet(form, value, Drawing());
}

bool ZvDbLayer::PutColorProp(int32_t form, int32_t valueType, bool fill)
{
    uint32_t value = fill ? fillColor : color;
    if (!dbLayerColorFromRegisters(form, valueType, value))
        return false;
    const bool taken = fill ? SetFillColor(value) : SetColor(value);
    // A put by index succeeds even when the setter refuses the colour: 256 returns true and
    // changes nothing. For text and RGB the refusal is reported as false.
    return taken || form == 1;
}

bool ZvDbLayer::GetProp(int32_t propId)
{
    bool answer = false;
    // An installed override is asked before anything else. Its return value says whether it
    // handled the property, and only then is its answer used; the 0 and false mark this as a read.
    if (dbState().layerPropOverride && dbState().layerPropOverride(*this, propId, 0, false, answer))
        return answer;
    if (propId < kRecPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = LayerRegisters();
    switch (propId) {
    case kLayerPropColor:
    case kLayerPropColorIndex:
    case kLayerPropColorRgb:
        // The three ids of each colour run in the order of the forms, so the difference is the
        // form: 4103 - 4101 = 2, RGB. Renumbering them would break this.
        return GetColorProp(propId - kLayerPropColor, color);
    case kLayerPropFillColor:
    case kLayerPropFillColorIndex:
    case kLayerPropFillColorRgb:
        return GetColorProp(propId - kLayerPropFillColor, fillColor);
    case kLayerPropLinetype:
        // Fills both the handle and the name, so the caller can use either; without a linetype
        // they are 0 and empty, and the read still succeeds.
        regs.handle = linetype ? linetype->Handle() : 0;
        apiSetResultText(linetype ? linetype->Name() : std::u16string());
        return true;
    case kLayerPropLineweight:
        regs.integer = lineweight;
        return true;
    case kLayerPropLocked:
        apiSetBoolRegisters(IsLocked());
        return true;
    case kLayerPropNoPrint:
        // Locked and no-print answer in the sense of their names, whereas visible, jump lines and
        // osnap answer the opposite of their stored bits.
        apiSetBoolRegisters(!IsPrintable());
        return true;
    case kLayerPropVisible:
        apiSetBoolRegisters(IsVisible());
        return true;
    case kLayerPropZero:
        apiSetBoolRegisters((flags & kRecFlagStandard) != 0);
        return true;
    case kLayerPropNoDialog:
        apiSetBoolRegisters((flags & kLayerBitNoDialog) != 0);
        return true;
    case kLayerPropJumpLines:
        apiSetBoolRegisters((flags & kLayerBitJumpLinesOff) == 0);
        return true;
    case kLayerPropOsnap:
        apiSetBoolRegisters((flags & kLayerBitOsnapOff) == 0);
        return true;
    case kLayerPropNoExport:
        apiSetBoolRegisters((flags & kLayerBitNoExport) != 0);
        return true;
    default:
        return false;
    }
}

bool ZvDbLayer::PutProp(int32_t propId, int32_t valueType)
{
    // Handled ahead of the override, which therefore never sees a rename. The layer table does the
    // renaming, not the common part.
    if (propId == kRecPropName) {
        if (valueType != kApiTypeText)
            return false;
        // An own copy, so that the name does not depend on the shared result text staying
        // unchanged during the rename.
        const std::u16string text(apiResultText());
        return Drawing().Layers().RenameLayer(this, text.c_str());
    }
    bool answer = false;
    if (dbState().layerPropOverride && dbState().layerPropOverride(*this, propId, valueType, true, answer))
        return answer;
    if (propId < kRecPropCommonEnd) {
        // The table is told only when the priority really changed; putting the value it already
        // has gives no notice. Comparing before and after spares this code from knowing which
        // common id is the priority.
        const int32_t priorityBefore = priority;
        const bool put = PutCommonProp(propId, valueType);
        if (priority != priorityBefore)
            Drawing().Layers().NotePriorityGiven();
        return put;
    }
    const ApiValueRegisters& regs = LayerRegisters();
    // Read before the value's type is known, but used only by the second switch, behind the
    // integer check.
    const bool on = regs.integer != 0;
    switch (propId) {
    case kLayerPropColor:
    case kLayerPropColorIndex:
    case kLayerPropColorRgb:
        return PutColorProp(propId - kLayerPropColor, valueType, false);
    case kLayerPropFillColor:
    case kLayerPropFillColorIndex:
    case kLayerPropFillColorRgb:
        return PutColorProp(propId - kLayerPropFillColor, valueType, true);
    case kLayerPropLinetype: {
        ZvDbTableRecord* record = nullptr;
        // The linetype is accepted by handle or by name, both looked up in this drawing. Any other
        // value type leaves the record null, and the put fails with the old linetype kept.
        if (valueType == kApiTypeHandle)
            record = Drawing().RecordFromHandle(regs.handle, kDbKindLinetype);
        else if (valueType == kApiTypeText)
            record = Drawing().Linetypes().FindByName(apiResultText());
        return record && SetLinetype(static_cast<ZvDbLinetype*>(record));
    }
    default:
        break;
    }
    // The properties from here on take integer types only; text or a handle fails before anything
    // is changed.
    if (!apiIsIntType(valueType))
        return false;
    switch (propId) {
    case kLayerPropLineweight:
        // A weight the record cannot hold is ignored, as every record put does.
        SetLineweight(regs.integer);
        return true;
    case kLayerPropLocked:
        SetLocked(on);
        return true;
    case kLayerPropNoPrint:
        if (on)
            SetPrintable(false);
        return true;
    case kLayerPropVisible:
        // Unlike the other switches here, SetVisible also reports the change, and does so even
        // when the state stays the same.
        SetVisible(on);
        return true;
    case kLayerPropNoDialog:
        SetBit(kLayerBitNoDialog, on);
        return true;
    case kLayerPropJumpLines:
        SetJumpLines(on);
        return true;
    case kLayerPropOsnap:
        SetOsnap(on);
        return true;
    case kLayerPropNoExport:
        SetBit(kLayerBitNoExport, on);
        return true;
    // The reserved mark, 4116, ends up here: it can be read but not put.
    default:
        return false;
    }
}
