// The layer properties 4101 to 4120, read and written through the interface's value registers;
// a rename (4002) goes through the layer table.
#include "engine/runtime/api_state.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"

#include <string>

namespace {
ApiValueRegisters& LayerRegisters()
{
    return apiState().apiValueRegisters;
}
} // namespace

bool ZvDbLayer::GetColorProp(int32_t form, uint32_t value) const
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
        regs.integer = dbColorGetIndex(value);
        regs.boolean = dbColorIsSpecial(value);
        return true;
    default:
        regs.integer = static_cast<int32_t>(dbColorToRgb(value, &Drawing()));
        return true;
    }
}

bool ZvDbLayer::PutColorProp(int32_t form, int32_t valueType, bool fill)
{
    const ApiValueRegisters& regs = LayerRegisters();
    uint32_t value = fill ? fillColor : color;
    switch (form) {
    case 0:
        if (valueType != kApiTypeText || !dbColorFromText(value, apiResultText(), false))
            return false;
        break;
    case 1:
        if (!apiIsIntType(valueType))
            return false;
        // 256 (by layer) is refused by the setter below; other numbers without colour leave
        // the value as it was. Either way the put succeeds.
        dbColorFromIndex(regs.integer, value);
        break;
    default:
        if (!apiIsIntType(valueType))
            return false;
        value = static_cast<uint32_t>(regs.integer) & kDbColorRgbMask;
        break;
    }
    const bool taken = fill ? SetFillColor(value) : SetColor(value);
    return taken || form == 1;
}

bool ZvDbLayer::GetProp(int32_t propId)
{
    // TODO: while a viewport's layer overrides are edited, ids 4101 to 4115 go to its entry for
    // this layer; viewports come with their own entity.
    if (propId < kRecPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = LayerRegisters();
    switch (propId) {
    case kLayerPropColor:
    case kLayerPropColorIndex:
    case kLayerPropColorRgb:
        return GetColorProp(propId - kLayerPropColor, color);
    case kLayerPropFillColor:
    case kLayerPropFillColorIndex:
    case kLayerPropFillColorRgb:
        return GetColorProp(propId - kLayerPropFillColor, fillColor);
    case kLayerPropLinetype:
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
    if (propId == kRecPropName) {
        if (valueType != kApiTypeText)
            return false;
        const std::u16string text(apiResultText());
        return Drawing().Layers().RenameLayer(this, text.c_str());
    }
    if (propId < kRecPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = LayerRegisters();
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
        if (valueType == kApiTypeHandle)
            record = Drawing().RecordFromHandle(regs.handle, kDbKindLinetype);
        else if (valueType == kApiTypeText)
            record = Drawing().Linetypes().FindByName(apiResultText());
        return record && SetLinetype(static_cast<ZvDbLinetype*>(record));
    }
    default:
        break;
    }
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
    default:
        return false;
    }
}
