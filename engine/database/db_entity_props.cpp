// The common entity properties 5001 to 5059, read and written through the interface's value
// registers and its text register.
#include "engine/database/db_entity.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqid.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_kinds.h"

#include <cmath>
#include <cstdint>

namespace {
// Colours that refer to the drawing resolve through it: the space it shows and its current layer.
uint32_t ResolveRgb(uint32_t color, const ZvDbDrawing* drawing)
{
    return dbColorToRgb(color, drawing);
}

void GetRecord(const ZvDbTableRecord* record)
{
    if (!record)
        return;
    apiRegisters().handle = record->Handle();
    apiSetResultText(record->Name());
}

void GetId(uint64_t value)
{
    ApiValueRegisters& regs = apiRegisters();
    apiSetResultText(yqId64ToHex(value));
    regs.integer = static_cast<int32_t>(static_cast<uint32_t>(value));
    regs.integer64 = static_cast<int64_t>(value);
}

// An identifier put as an integer (sign-extended) or as hexadecimal text.
bool PutId(int32_t valueType, uint64_t& value)
{
    if (apiIsIntType(valueType))
        value = static_cast<uint64_t>(static_cast<int64_t>(apiRegisters().integer));
    else if (valueType == kApiTypeText)
        value = yqHexToId64(apiResultText());
    else
        return false;
    return true;
}
} // namespace

bool ZvDbEntity::GetColorProp(int32_t which, uint32_t value)
{
    ApiValueRegisters& regs = apiRegisters();
    switch (which) {
    case 0: { // the value itself
        std::u16string text;
        dbColorToText(text, value);
        apiSetResultText(text);
        regs.integer = static_cast<int32_t>(ResolveRgb(value, GetDrawing()));
        return true;
    }
    case 1: // palette index
        regs.integer = dbColorGetIndex(value);
        regs.boolean = dbColorIsSpecial(value);
        return true;
    case 2: // RGB
        regs.integer = static_cast<int32_t>(ResolveRgb(value, GetDrawing()));
        regs.boolean = !dbColorIsSpecial(value);
        return true;
    case 3:
        regs.boolean = value == kDbColorByLayer;
        return true;
    case 4:
        regs.boolean = value == kDbColorByBlock;
        return true;
    default:
        return false;
    }
}

bool ZvDbEntity::PutColorProp(int32_t which, int32_t valueType, bool fill)
{
    const int32_t number = apiRegisters().integer;
    const auto fromValue = [&](int32_t v, bool asIndex) {
        return fill ? SetFillColorFromValue(v, asIndex) : SetColorFromValue(v, asIndex);
    };
    switch (which) {
    case 0:
        if (apiIsIntType(valueType))
            fromValue(number, false);
        else if (valueType == kApiTypeText)
            fill ? SetFillColorFromText() : SetColorFromText();
        else
            return false;
        return true;
    case 1:
    case 2:
        if (!apiIsIntType(valueType))
            return false;
        fromValue(number, which == 1);
        return true;
    case 3:
        fromValue(CAD_COLOR_BYLAYER, true);
        return true;
    case 4:
        fromValue(CAD_COLOR_BYBLOCK, true);
        return true;
    default:
        return false;
    }
}

bool ZvDbEntity::GetCommonProp(int32_t propId)
{
    ApiValueRegisters& regs = apiRegisters();
    const ZvDbDrawing* drw = GetDrawing();
    if (propId >= kEntPropColor && propId <= kEntPropColorByBlock)
        return GetColorProp(propId - kEntPropColor, color);
    if (propId >= kEntPropFillColor && propId <= kEntPropFillColorByBlock)
        return GetColorProp(propId - kEntPropFillColor, fillColor);
    switch (propId) {
    case kEntPropId:
        GetId(id);
        return true;
    case kEntPropKey:
        regs.integer = Key();
        return true;
    case kEntPropFilling:
        GetRecord(Filling());
        return true;
    case kEntPropFilled:
        regs.boolean = Filling() && Filling()->fillKind != kFillTypeNone;
        return true;
    case kEntPropSolidFill:
        regs.boolean = Filling() && Filling()->fillKind == kFillTypeSolid;
        return true;
    case kEntPropWipeout:
        regs.boolean = fillColor == kEntWipeoutFill;
        return true;
    case kEntPropFillAlpha:
        regs.integer = FillAlpha();
        return true;
    case kEntPropLayer:
        GetRecord(layer);
        return true;
    case kEntPropLinetype:
        GetRecord(linetype);
        return true;
    case kEntPropLtScale:
        regs.real = LtScale();
        return true;
    case kEntPropLineweight:
        regs.integer = Lineweight();
        return true;
    case kEntPropBlock:
        GetRecord(block);
        return true;
    case kEntPropDrawing:
        regs.handle = drw ? drw->Handle() : 0;
        return true;
    case kEntPropLocked:
        regs.boolean = IsLocked();
        return true;
    case kEntPropVisible:
        regs.boolean = IsVisible();
        return true;
    case kEntPropHidden:
        regs.boolean = IsHidden();
        return true;
    case kEntPropType:
        regs.integer = kind;
        return true;
    case kEntPropDeleted:
        regs.boolean = IsDeleted();
        return true;
    case kEntPropImmortal:
        regs.boolean = IsImmortal();
        return true;
    case kEntPropSelected:
        regs.boolean = IsSelected();
        return true;
    case kEntPropPriority:
        GetId(SortKey());
        return true;
    case kEntPropXDataKind:
        regs.integer = XData() ? XData()->Kind() : 0;
        return true;
    case kEntPropXDataFlags:
        regs.integer = XData() ? XData()->SubKind() : 0;
        return true;
    case kEntPropXDataSize:
        regs.integer = XData() ? XData()->Size() : 0;
        return true;
    case kEntPropXData:
        // An address does not fit the 32-bit handle register on x64: it travels whole in the
        // 64-bit register, as the record's data address does.
        regs.integer64 = static_cast<int64_t>(reinterpret_cast<uintptr_t>(XData() ? XData()->Data() : nullptr));
        return true;
    case kEntPropXStr: {
        regs.boolean = HasXDataString();
        std::u16string text;
        if (GetXDataString(kApiResultBufferUnits, text))
            apiSetResultText(text);
        return true;
    }
    case kEntPropZ:
        regs.real = Elevation();
        return true;
    case kEntPropXMin:
        regs.real = extents.left;
        return true;
    case kEntPropYMin:
        regs.real = extents.bottom;
        return true;
    case kEntPropXMax:
        regs.real = extents.right;
        return true;
    case kEntPropYMax:
        regs.real = extents.top;
        return true;
    case kEntPropXCen:
        regs.real = (extents.left + extents.right) / 2.0;
        return true;
    case kEntPropYCen:
        regs.real = (extents.bottom + extents.top) / 2.0;
        return true;
    case kEntPropDx:
        regs.real = extents.right - extents.left;
        return true;
    case kEntPropDy:
        regs.real = extents.top - extents.bottom;
        return true;
    default:
        return false;
    }
}

bool ZvDbEntity::PutCommonProp(int32_t propId, int32_t valueType)
{
    const ApiValueRegisters& regs = apiRegisters();
    ZvDbDrawing* drw = GetDrawing();
    if (propId >= kEntPropColor && propId <= kEntPropColorByBlock)
        return PutColorProp(propId - kEntPropColor, valueType, false);
    if (propId >= kEntPropFillColor && propId <= kEntPropFillColorByBlock)
        return PutColorProp(propId - kEntPropFillColor, valueType, true);
    switch (propId) {
    case kEntPropId:
        return PutId(valueType, id);
    case kEntPropKey:
        SetKey(regs.integer);
        return true;
    case kEntPropFilling:
        if (valueType == kApiTypeHandle) {
            // Only a filling of this very drawing; a record of another drawing is refused.
            ZvDbTableRecord* record = drw ? drw->RecordFromHandle(regs.handle, kDbKindFilling) : nullptr;
            if (!record)
                return false;
            SetFilling(static_cast<ZvDbFilling*>(record));
            return true;
        }
        if (valueType != kApiTypeText)
            return false;
        SetFillingByName();
        return true;
    case kEntPropSolidFill:
        if (valueType != kApiTypeBool)
            return false;
        regs.boolean ? SetSolidFill() : SetNoFill();
        return true;
    case kEntPropWipeout:
        SetWipeout(regs.boolean);
        return true;
    case kEntPropFillAlpha:
        SetFillAlpha(regs.integer);
        return true;
    case kEntPropLayer:
    case kEntPropLinetype: {
        const bool isLayer = propId == kEntPropLayer;
        if (valueType == kApiTypeHandle) {
            ZvDbTableRecord* record =
                drw ? drw->RecordFromHandle(regs.handle, isLayer ? kDbKindLayer : kDbKindLinetype) : nullptr;
            if (!record)
                return false;
            isLayer ? SetLayer(static_cast<ZvDbLayer*>(record)) : SetLinetype(static_cast<ZvDbLinetype*>(record));
            return true;
        }
        if (valueType != kApiTypeText)
            return false;
        isLayer ? SetLayerByName() : SetLinetypeByName();
        return true;
    }
    case kEntPropLtScale:
        SetLtScale(regs.real);
        return true;
    case kEntPropLineweight: {
        int32_t value = 0;
        if (valueType == kApiTypeInt)
            value = regs.integer;
        else if (valueType != kApiTypeReal || !ZvDbEntity::LineweightFromReal(regs.real, value))
            return false;
        if (value < kEntLineweightMin || value > kEntLineweightMax)
            return false;
        SetLineweight(value);
        return true;
    }
    case kEntPropHidden:
        if (valueType != kApiTypeBool)
            return false;
        SetHidden(regs.boolean);
        return true;
    case kEntPropDeleted:
        if (valueType != kApiTypeBool)
            return false;
        SetDeleted(regs.boolean);
        return true;
    case kEntPropImmortal:
        if (valueType != kApiTypeBool)
            return false;
        SetImmortal(regs.boolean);
        return true;
    case kEntPropPriority:
    {
        uint64_t value = SortKey();
        if (!PutId(valueType, value))
            return false;
        StoreSortKey(value);
        return true;
    }
    case kEntPropXDataFlags:
        if (!apiIsIntType(valueType) || !XData())
            return false;
        XData()->SetSubKind(static_cast<uint16_t>(regs.integer));
        return true;
    case kEntPropXData:
        if (valueType != kApiTypeHandle)
            return false;
        // A null address, or an entity without data, is ignored.
        SetXDataBytes(reinterpret_cast<const void*>(static_cast<uintptr_t>(regs.integer64)));
        return true;
    case kEntPropXStr:
        if (valueType != kApiTypeText)
            return false;
        SetXDataString();
        return true;
    case kEntPropZ:
        if (valueType != kApiTypeReal)
            return false;
        SetElevation(regs.real);
        return true;
    default:
        return false;
    }
}
