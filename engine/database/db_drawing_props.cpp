// The drawing properties 3001 to 3299, read and written through the interface's value registers
// and its text register, and the test for translucent fillings.
#include "engine/database/db_drawing_props.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqid.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_format.h"
#include "engine/database/db_needle_hooks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

ApiValueRegisters& Regs()
{
    return apiState().apiValueRegisters;
}

ApiHandle HandleOf(const ZvDbTableRecord* record)
{
    return record ? record->Handle() : 0;
}

// The first record of the table whose flags hold the bits under the mask.
const ZvDbTableRecord* FirstWithFlags(const ZvDbSymbolTable& table, uint32_t mask, uint32_t bits)
{
    for (const ZvDbTableRecord* r = table.FirstRecord(); r; r = r->NextRecord())
        if ((r->flags & mask) == bits)
            return r;
    return nullptr;
}

bool InRange(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}

// The palette index of a colour: the low 9 bits of a reference when they are at most 256, else 0.
int32_t PaletteIndexOf(uint32_t color)
{
    if (!dbColorIsSpecial(color))
        return 0;
    const uint32_t which = color & kDbColorSpecialMask;
    return which <= CAD_COLOR_BYLAYER ? static_cast<int32_t>(which) : 0;
}

// The user values of one kind: index 0 to 9 of the band that starts at first.
bool UserIndex(int32_t id, int32_t first, size_t& index)
{
    if (id < first || id >= first + static_cast<int32_t>(kDrwUserValues))
        return false;
    index = static_cast<size_t>(id - first);
    return true;
}

} // namespace

bool dbIsArcResolution(int32_t value)
{
    for (int32_t r = kDrwArcResolutionMin; r <= kDrwArcResolutionMax; r *= 2)
        if (value == r)
            return true;
    return false;
}

bool ZvDbDrawing::HasAlphaBlend() const
{
    for (const ZvDbBlock* b = blocks.FirstBlock(); b; b = b->NextBlock())
        for (const ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity())
            if (e->IsSolidFilled() && e->FillAlpha() < 255)
                return true;
    return false;
}

namespace {

// The switches a property reads and writes as they are, or null for another id.
bool* BoolField(ZvDbDrawing& d, int32_t id)
{
    ZvDrwSettings& s = d.settings;
    switch (id) {
    case kDrwPropReadOnly: return &d.readOnly;
    case kDrwPropDirty: return &d.modified;
    case kDrwPropSyncZoom: return &s.syncZoom;
    case kDrwPropJumpBase: return &d.jumpLineUseBase;
    case kDrwPropJumpLayer: return &d.jumpLinePerLayer;
    case kDrwPropExtentsOffLayers: return &d.extentsIncludeOffLayers;
    case kDrwPropSelByLayer: return &s.selectByLayer;
    case kDrwPropSelInPolygons: return &s.selectInsidePolygons;
    case kDrwPropSelInFilledPolygons: return &s.selectInsideFilledPolygons;
    case kDrwPropSelInImages: return &s.selectInsideImages;
    case kDrwPropLockSelection: return &d.selectionLocked;
    case kDrwPropEnableGrips: return &s.gripsEnabled;
    case kDrwPropExplodeArcs: return &s.explodeArcs;
    case kDrwPropExplodePlinesLinesArcs: return &s.explodePlinesToLinesArcs;
    case kDrwPropExplodeSimplePlines: return &s.explodeToSimplePlines;
    case kDrwPropExplodeTextSplines: return &s.explodeTextToSplines;
    case kDrwPropMaxOn: return &d.maxViewOn;
    case kDrwPropMarkView: return &d.markersShown;
    case kDrwPropMarkAdd: return &d.markersAdd;
    default: return nullptr;
    }
}

// RGB colours a property reads and writes as they are.
uint32_t* PlainColorField(ZvDrwSettings& s, int32_t id)
{
    switch (id) {
    case kDrwPropSelColor: return &s.selectionColor;
    case kDrwPropSelColor2: return &s.selectionColor2;
    case kDrwPropGripColorFill: return &s.gripFillColor;
    case kDrwPropGripColorBorder: return &s.gripBorderColor;
    default: return nullptr;
    }
}

// The display colours that also travel as RGB text.
uint32_t* DisplayColorField(ZvDrwSettings& s, int32_t id)
{
    switch (id) {
    case kDrwPropColorBackModel: return &s.backColorModel;
    case kDrwPropColorBackPaper: return &s.backColorPaper;
    case kDrwPropColorForeModel: return &s.foreColorModel;
    case kDrwPropColorForePaper: return &s.foreColorPaper;
    case kDrwPropColorCursorModel: return &s.cursorColorModel;
    case kDrwPropColorCursorPaper: return &s.cursorColorPaper;
    case kDrwPropColorPaper: return &s.paperColor;
    default: return nullptr;
    }
}

// The record kind of the current-record properties, or 0.
uint16_t CurrentRecordKind(int32_t id)
{
    switch (id) {
    case kDrwPropLayer: return kDbKindLayer;
    case kDrwPropLinetype: return kDbKindLinetype;
    case kDrwPropTextStyle: return kDbKindTextStyle;
    case kDrwPropDimStyle: return kDbKindDimStyle;
    case kDrwPropPntStyle: return kDbKindPntStyle;
    case kDrwPropMlineStyle: return kDbKindMlineStyle;
    case kDrwPropFilling: return kDbKindFilling;
    default: return 0;
    }
}

// The side of the maximum view rectangle (left, bottom, right, top), or -1.
int32_t MaxViewSide(int32_t id)
{
    return id >= kDrwPropMaxLeft && id <= kDrwPropMaxTop ? id - kDrwPropMaxLeft : -1;
}

} // namespace

bool ZvDbDrawing::GetProp(int32_t id)
{
    ApiValueRegisters& regs = Regs();
    if (bool* field = BoolField(*this, id)) {
        regs.boolean = *field;
        return true;
    }
    if (uint32_t* field = PlainColorField(settings, id)) {
        regs.integer = static_cast<int32_t>(*field);
        return true;
    }
    if (uint32_t* field = DisplayColorField(settings, id)) {
        regs.integer = static_cast<int32_t>(*field);
        dbColorToRgbText(*field);
        return true;
    }
    if (const uint16_t recordKind = CurrentRecordKind(id)) {
        const ZvDbTableRecord* record = TableOf(recordKind)->CurrentRecord();
        regs.handle = HandleOf(record);
        apiSetResultText(record ? std::u16string_view(record->Name()) : std::u16string_view());
        return true;
    }
    if (const int32_t side = MaxViewSide(id); side >= 0) {
        regs.real = maxView[static_cast<size_t>(side)];
        return true;
    }
    size_t index = 0;
    if (UserIndex(id, kDrwPropInt0, index)) {
        regs.integer = userInts[index];
        return true;
    }
    if (UserIndex(id, kDrwPropFloat0, index)) {
        regs.real = userReals[index];
        return true;
    }
    if (UserIndex(id, kDrwPropStr0, index)) {
        apiSetResultText(userStrings[index] ? std::u16string_view(*userStrings[index]) : std::u16string_view());
        return true;
    }
    const bool fill = id >= kDrwPropFillColor && id <= kDrwPropFillColorRgb;
    const uint32_t colorValue = fill ? fillColor : color;
    switch (fill ? id - kDrwPropFillColor + kDrwPropColor : id) {
    case kDrwPropColor: {
        std::u16string text;
        dbColorToText(text, colorValue);
        apiSetResultText(text);
        return true;
    }
    case kDrwPropColorByLayer:
        regs.boolean = colorValue == kDbColorByLayer;
        return true;
    case kDrwPropColorByBlock:
        regs.boolean = colorValue == kDbColorByBlock;
        return true;
    case kDrwPropColorIndex:
        regs.boolean = dbColorIsSpecial(colorValue);
        regs.integer = PaletteIndexOf(colorValue);
        return true;
    case kDrwPropColorRgb:
        regs.boolean = !dbColorIsSpecial(colorValue);
        regs.integer = static_cast<int32_t>(dbColorToRgb(colorValue, this));
        return true;
    default:
        break;
    }
    switch (id) {
    case kDrwPropUid:
        apiSetResultText(GetIdText());
        return true;
    case kDrwPropFileName:
        apiSetResultText(fileName);
        return true;
    case kDrwPropDescription:
        apiSetResultText(description ? std::u16string_view(*description) : std::u16string_view());
        return true;
    case kDrwPropIdMax:
        apiSetResultText(yqId64ToHex(idCounter));
        regs.integer = static_cast<int32_t>(static_cast<uint32_t>(idCounter));
        regs.integer64 = static_cast<int64_t>(idCounter);
        return true;
    case kDrwPropHasAlphaBlend:
        regs.boolean = HasAlphaBlend();
        return true;
    case kDrwPropBlockRefGrips:
        regs.integer = blockRefGrips;
        return true;
    case kDrwPropJumpBaseX:
        regs.real = jumpLineBaseX;
        return true;
    case kDrwPropJumpBaseY:
        regs.real = jumpLineBaseY;
        return true;
    case kDrwPropLtScale:
        regs.real = ltScale;
        return true;
    case kDrwPropBlock: {
        const ZvDbBlock* current = blocks.CurrentBlock();
        regs.handle = HandleOf(current);
        if (current)
            apiSetResultText(current->Name());
        return true;
    }
    case kDrwPropVisibleBlock:
        regs.handle = HandleOf(visibleBlock);
        return true;
    case kDrwPropBarcodeType:
        regs.integer = barcodeType;
        return true;
    case kDrwPropBarcodeSolid:
        regs.boolean = barcodeSolid;
        return true;
    case kDrwPropLwMode:
        regs.integer = lwMode;
        return true;
    case kDrwPropLwScale:
        regs.real = lwScale;
        return true;
    case kDrwPropLineweight:
        regs.integer = lineweight;
        return true;
    case kDrwPropLwDefault:
        regs.integer = lwDefault;
        return true;
    case kDrwPropSelPenMode:
        regs.integer = settings.selectionPenMode;
        return true;
    case kDrwPropGripsLimit:
        regs.integer = settings.gripsLimit;
        return true;
    case kDrwPropBlockModel:
        regs.handle = HandleOf(blocks.FirstBlock());
        return true;
    case kDrwPropLayerZero:
        regs.handle = HandleOf(layers.FindReserved());
        return true;
    case kDrwPropLinetypeContinuous:
        regs.handle = HandleOf(FirstWithFlags(linetypes, kLtypeKindMask, kDrwLinetypeKindContinuous));
        return true;
    case kDrwPropLinetypeByLayer:
        regs.handle = HandleOf(FirstWithFlags(linetypes, kLtypeKindMask, kDrwLinetypeKindByLayer));
        return true;
    case kDrwPropLinetypeByBlock:
        regs.handle = HandleOf(FirstWithFlags(linetypes, kLtypeKindMask, kDrwLinetypeKindByBlock));
        return true;
    case kDrwPropTextStyleStandard:
        regs.handle = HandleOf(textStyles.FindReserved());
        return true;
    case kDrwPropPntStyleStandard:
        regs.handle = HandleOf(pntStyles.FirstRecord());
        return true;
    case kDrwPropDimStyleStandard:
        regs.handle = HandleOf(dimStyles.FindReserved());
        return true;
    case kDrwPropMlineStyleStandard:
        regs.handle = HandleOf(FirstWithFlags(mlineStyles, kMlineFlagStandard, kMlineFlagStandard));
        return true;
    case kDrwPropFillNone:
    case kDrwPropFillSolid: {
        const ZvDbTableRecord* first = fillings.FirstRecord();
        regs.handle = HandleOf(id == kDrwPropFillNone || !first ? first : first->NextRecord());
        return true;
    }
    case kDrwPropResolArc:
        regs.integer = settings.arcResolution;
        return true;
    case kDrwPropResolSpline:
        regs.integer = settings.splineResolution;
        return true;
    case kDrwPropResolText:
        regs.integer = settings.textResolution;
        return true;
    case kDrwPropMinPixelSize:
        regs.real = minPixelSize;
        return true;
    case kDrwPropMarkEdit:
        regs.boolean = markersEdit;
        return true;
    case kDrwPropNeedle:
        regs.boolean = dbHasNeedlePlan(*this);
        return true;
    case kDrwPropNeedleFile:
        apiSetResultText(dbNeedlePlanFile(*this));
        return true;
    case kDrwPropXDataSize:
        regs.integer = XDataSize();
        return true;
    case kDrwPropXData:
        // An address does not fit the 32-bit handle register on x64: it travels whole in the
        // 64-bit register, as the data addresses of records and entities do.
        regs.integer64 = static_cast<int64_t>(reinterpret_cast<uintptr_t>(XData()));
        return true;
    default:
        return false;
    }
}

bool ZvDbDrawing::PutProp(int32_t id, int32_t valueType)
{
    const ApiValueRegisters& regs = Regs();
    const bool isBool = valueType == kApiTypeBool;
    const bool isInt = apiIsIntType(valueType);
    const bool isReal = valueType == kApiTypeReal;
    const bool isText = valueType == kApiTypeText;
    const bool isHandle = valueType == kApiTypeHandle;
    if (bool* field = BoolField(*this, id)) {
        if (!isBool)
            return false;
        *field = regs.boolean;
        return true;
    }
    if (uint32_t* field = PlainColorField(settings, id)) {
        if (!isInt)
            return false;
        *field = static_cast<uint32_t>(regs.integer);
        return true;
    }
    if (uint32_t* field = DisplayColorField(settings, id)) {
        if (isInt)
            *field = static_cast<uint32_t>(regs.integer);
        else if (!isText || !dbRgbFromText(*field))
            return false;
        return true;
    }
    if (const uint16_t recordKind = CurrentRecordKind(id)) {
        ZvDbSymbolTable& table = *TableOf(recordKind);
        ZvDbTableRecord* record = nullptr;
        if (isHandle)
            record = RecordFromHandle(regs.handle, recordKind);
        else if (isText)
            record = table.FindByName(apiResultText());
        else
            return false;
        // A record marked deleted goes at the next purge; it cannot become current.
        return record && !record->IsDeleted() && table.SetCurrent(record);
    }
    if (const int32_t side = MaxViewSide(id); side >= 0) {
        if (!isReal || !std::isfinite(regs.real))
            return false;
        maxView[static_cast<size_t>(side)] = regs.real;
        for (const size_t low : {size_t{0}, size_t{1}}) {
            const double a = maxView[low];
            const double b = maxView[low + 2];
            maxView[low] = std::min(a, b);
            maxView[low + 2] = std::max(a, b);
        }
        return true;
    }
    size_t index = 0;
    if (UserIndex(id, kDrwPropInt0, index)) {
        if (!isInt)
            return false;
        userInts[index] = regs.integer;
        return true;
    }
    if (UserIndex(id, kDrwPropFloat0, index)) {
        if (!isReal)
            return false;
        userReals[index] = regs.real;
        return true;
    }
    if (UserIndex(id, kDrwPropStr0, index)) {
        if (!isText)
            return false;
        SetUserString(index, apiResultText());
        return true;
    }
    const bool fill = id >= kDrwPropFillColor && id <= kDrwPropFillColorRgb;
    const auto setColor = [&](int32_t value, bool asIndex) {
        return fill ? SetFillColor(value, asIndex) : SetColor(value, asIndex);
    };
    switch (fill ? id - kDrwPropFillColor + kDrwPropColor : id) {
    case kDrwPropColor:
        // An integer is an RGB colour, as for the colour itself; the fill colour reads the text
        // register for every other type.
        if (isInt)
            return setColor(regs.integer, false);
        if (!isText && !fill)
            return false;
        return fill ? SetFillColorFromText() : SetColorFromText();
    case kDrwPropColorByLayer:
        return setColor(CAD_COLOR_BYLAYER, true);
    case kDrwPropColorByBlock:
        return setColor(CAD_COLOR_BYBLOCK, true);
    case kDrwPropColorIndex:
    case kDrwPropColorRgb:
        return isInt && setColor(regs.integer, id == kDrwPropColorIndex || id == kDrwPropFillColorIndex);
    default:
        break;
    }
    switch (id) {
    case kDrwPropUid:
        if (!isText)
            return false;
        SetIdFromText(apiResultText());
        return true;
    case kDrwPropFileName:
        if (!isText)
            return false;
        SetFileName({});
        SetFileName(apiResultText());
        return true;
    case kDrwPropDescription:
        if (!isText)
            return false;
        SetDescription(apiResultText());
        return true;
    case kDrwPropBlockRefGrips:
        if (!isInt || !InRange(regs.integer, 0, kDrwBlockRefGripsMax))
            return false;
        blockRefGrips = regs.integer;
        return true;
    case kDrwPropJumpBaseX:
    case kDrwPropJumpBaseY:
        if (!isReal)
            return false;
        (id == kDrwPropJumpBaseX ? jumpLineBaseX : jumpLineBaseY) = regs.real;
        return true;
    case kDrwPropLtScale:
        if (!isReal)
            return false;
        SetLtScale(regs.real);
        return true;
    case kDrwPropBlock:
        if (isText)
            return blocks.SetCurrentByName();
        if (!isHandle)
            return false;
        if (regs.handle == 0) {
            blocks.SetCurrent(nullptr);
            return true;
        }
        if (ZvDbTableRecord* record = RecordFromHandle(regs.handle, kDbKindBlock)) {
            blocks.SetCurrent(static_cast<ZvDbBlock*>(record));
            return true;
        }
        return false;
    case kDrwPropVisibleBlock:
        if (!isHandle)
            return false;
        if (regs.handle == 0)
            return SetVisibleBlock(nullptr, false);
        if (ZvDbTableRecord* record = RecordFromHandle(regs.handle, kDbKindBlock))
            return SetVisibleBlock(static_cast<ZvDbBlock*>(record), true);
        return false;
    case kDrwPropBarcodeType:
        return isInt && SetBarcodeType(regs.integer);
    case kDrwPropBarcodeSolid:
        if (!isBool)
            return false;
        SetBarcodeSolid(regs.boolean);
        return true;
    case kDrwPropLwMode:
        if (!isInt)
            return false;
        SetLwMode(regs.integer);
        return true;
    case kDrwPropLwScale:
        if (!isReal)
            return false;
        SetLwScale(regs.real);
        return true;
    case kDrwPropLineweight:
        if (!isInt)
            return false;
        SetLineweight(regs.integer);
        return true;
    case kDrwPropLwDefault:
        if (!isInt)
            return false;
        SetLwDefault(regs.integer);
        return true;
    case kDrwPropSelPenMode:
        if (!isInt || !InRange(regs.integer, 0, 1))
            return false;
        settings.selectionPenMode = regs.integer;
        return true;
    case kDrwPropGripsLimit:
        if (!isInt || !InRange(regs.integer, kDrwGripsLimitMin, kDrwGripsLimitMax))
            return false;
        settings.gripsLimit = regs.integer;
        return true;
    case kDrwPropResolArc:
        if (!isInt || !dbIsArcResolution(regs.integer))
            return false;
        settings.arcResolution = regs.integer;
        return true;
    case kDrwPropResolSpline:
        if (!isInt || !InRange(regs.integer, kDrwSplineResolutionMin, kDrwSplineResolutionMax))
            return false;
        settings.splineResolution = regs.integer;
        return true;
    case kDrwPropResolText:
        if (!isInt || !InRange(regs.integer, kDrwTextResolutionMin, kDrwTextResolutionMax))
            return false;
        settings.textResolution = regs.integer;
        return true;
    case kDrwPropMinPixelSize:
        if (!isReal || !(regs.real > kDrwMinPixelSizeFloor) || !std::isfinite(regs.real))
            return false;
        minPixelSize = regs.real;
        return true;
    case kDrwPropMarkEdit:
        if (!isBool)
            return false;
        SetMarkersEdit(regs.boolean);
        return true;
    case kDrwPropXDataSize:
        // A size the drawing cannot hold is refused before the old data goes.
        if (!isInt || !InRange(regs.integer, 0, kXDataMaxBytes))
            return false;
        AllocXData(regs.integer);
        return true;
    case kDrwPropXData: {
        if (!isHandle)
            return false;
        if (xdata.empty())
            return true;
        const auto* source = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(regs.integer64));
        if (!source)
            return false;
        std::memcpy(xdata.data(), source, xdata.size());
        return true;
    }
    default:
        return false;
    }
}
