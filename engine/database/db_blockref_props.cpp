// ZvDbBlockRef: the properties 5531 to 5544 through the value registers, and its rows of the
// property grid with their texts and edits.
#include "engine/database/db_blockref.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_state.h"

#include <array>
#include <charconv>

namespace {
struct BlkRefRow {
    int32_t id;
    std::u16string_view key;
    int32_t editKind;
    bool readOnly;
};

constexpr std::array<BlkRefRow, 15> kBlkRefRows{{
    {0, u"PROP_BLKREF", kPropEditCaption, false},
    {kBlkRefPropBlock, u"PROP_BLOCK_NAME", kPropEditList, false},
    {kBlkRefPropX, u"PROP_POSX", kPropEditField, false},
    {kBlkRefPropY, u"PROP_POSY", kPropEditField, false},
    {kBlkRefPropScaleX, u"PROP_BLKREF_SCX", kPropEditField, false},
    {kBlkRefPropScaleY, u"PROP_BLKREF_SCY", kPropEditField, false},
    {kBlkRefPropAngle, u"PROP_ROTATION", kPropEditField, false},
    {kBlkRefRowUnits, u"PROP_BLKREF_UNIT", kPropEditField, true},
    {kBlkRefRowUnitFactor, u"PROP_BLKREF_UNITFAC", kPropEditField, true},
    {0, u"PROP_BLKREF_ARRAY", kPropEditCaption, false},
    {kBlkRefPropColumns, u"PROP_BLKREF_ARNX", kPropEditField, false},
    {kBlkRefPropColDist, u"PROP_BLKREF_ARDX", kPropEditField, false},
    {kBlkRefPropRows, u"PROP_BLKREF_ARNY", kPropEditField, false},
    {kBlkRefPropRowDist, u"PROP_BLKREF_ARDY", kPropEditField, false},
    {kBlkRefPropArrayAngle, u"PROP_ROTATION", kPropEditField, false},
}};

// Language keys of the insertion units 0 to 20.
constexpr std::array<std::u16string_view, 21> kInsUnitKeys{{
    u"IU_UNDEF", u"IU_INCH", u"IU_FEET", u"IU_MILE", u"IU_MILLI", u"IU_CENTI", u"IU_METER",
    u"IU_KILOM", u"IU_MICROINCH", u"IU_MILS", u"IU_YARDS", u"IU_ANGST", u"IU_NANOM", u"IU_MICRON",
    u"IU_DECIM", u"IU_DEKAM", u"IU_HECTOM", u"IU_GIGAM", u"IU_ASTRO", u"IU_LIGHT", u"IU_PARS",
}};

const ZvDrwSettings& BlkRefSettings(const ZvDbEntity& e)
{
    const ZvDbDrawing* drw = e.GetDrawing();
    return drw ? drw->settings : dbState().settings;
}

std::u16string BlkRefDecimal(int64_t value)
{
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::u16string(digits.data(), result.ptr);
}
} // namespace

bool ZvDbBlockRef::GetProp(int32_t propId)
{
    if (propId < kEntPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = apiRegisters();
    switch (propId) {
    case kBlkRefPropBlock:
        regs.handle = refBlock ? refBlock->Handle() : 0;
        apiSetResultText(refBlock ? std::u16string_view(refBlock->Name()) : std::u16string_view());
        return true;
    case kBlkRefPropX: regs.real = position.x; return true;
    case kBlkRefPropY: regs.real = position.y; return true;
    case kBlkRefPropScale:
    case kBlkRefPropScaleX: regs.real = scaleX; return true;
    case kBlkRefPropScaleY: regs.real = scaleY; return true;
    case kBlkRefPropUniform: regs.boolean = scaleX == scaleY; return true;
    case kBlkRefPropAngle: regs.real = angle; return true;
    case kBlkRefPropColumns: regs.integer = columns; return true;
    case kBlkRefPropColDist: regs.real = colDist; return true;
    case kBlkRefPropRows: regs.integer = rows; return true;
    case kBlkRefPropRowDist: regs.real = rowDist; return true;
    case kBlkRefPropArrayAngle: regs.real = arrayAngle; return true;
    case kBlkRefPropAttribs: regs.boolean = HoldsAttribDefs(); return true;
    default: return false;
    }
}

bool ZvDbBlockRef::PutProp(int32_t propId, int32_t valueType)
{
    if (propId < kEntPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    if (propId == kBlkRefPropBlock) {
        if (valueType == kApiTypeText)
            return SetBlockByName(apiResultText());
        if (valueType != kApiTypeHandle)
            return false;
        // Only a block record of this very drawing; SetBlock refuses any block but an
        // ordinary one that keeps the nesting free of cycles.
        const ZvDbDrawing* drw = GetDrawing();
        ZvDbTableRecord* record = drw ? drw->RecordFromHandle(regs.handle, kDbKindBlock) : nullptr;
        return record && SetBlock(static_cast<ZvDbBlock*>(record));
    }
    if (propId == kBlkRefPropColumns || propId == kBlkRefPropRows) {
        if (valueType != kApiTypeInt)
            return false;
        return propId == kBlkRefPropRows ? SetArrayRows(regs.integer) : SetArrayColumns(regs.integer);
    }
    if (valueType != kApiTypeReal)
        return false;
    const double v = regs.real;
    switch (propId) {
    case kBlkRefPropX: return SetX(v);
    case kBlkRefPropY: return SetY(v);
    case kBlkRefPropScale: return SetScale(v);
    case kBlkRefPropScaleX: return SetScaleX(v);
    case kBlkRefPropScaleY: return SetScaleY(v);
    case kBlkRefPropAngle: return SetAngle(v);
    case kBlkRefPropColDist: return SetArrayColDist(v);
    case kBlkRefPropRowDist: return SetArrayRowDist(v);
    case kBlkRefPropArrayAngle: return SetArrayAngle(v);
    default: return false;
    }
}

int32_t ZvDbBlockRef::GetPropRowCount() const
{
    // A block with attribute definitions adds the group header and one row per attribute.
    const auto rowsWithout = static_cast<int32_t>(kBlkRefRows.size());
    return HoldsAttribDefs() ? rowsWithout + 1 + AttribCount() : rowsWithout;
}

bool ZvDbBlockRef::GetPropRow(int32_t n, ZvPropDesc& desc) const
{
    if (n < 0 || n >= GetPropRowCount())
        return false;
    if (n == static_cast<int32_t>(kBlkRefRows.size())) {
        desc.Set(0, kPropEditCaption, yqLangText(u"PROP_BLKATT"), 0);
        return true;
    }
    if (n > static_cast<int32_t>(kBlkRefRows.size())) {
        // The attribute's tag, as it is: tags are names, not language keys.
        const int32_t k = n - static_cast<int32_t>(kBlkRefRows.size()) - 1;
        const DbAttribHooks& hooks = dbState().attribHooks;
        desc.Set(kBlkRefRowAttribFirst + k, kPropEditField, hooks.tag ? hooks.tag(*Attrib(k)) : u"", 0);
        return true;
    }
    const BlkRefRow& row = kBlkRefRows[static_cast<size_t>(n)];
    const bool readOnly =
        row.readOnly || (row.id == kBlkRefPropScaleY && refBlock && (refBlock->flags & kBlockFlagUniform) != 0);
    desc.Set(row.id, row.editKind, yqLangText(row.key), readOnly ? kPropFlagReadOnly : 0);
    if (row.id == kBlkRefPropBlock && Block())
        for (const ZvDbBlock* b = Block()->Drawing().Blocks().FirstBlock();
             b && desc.ItemCount() < kBlkRefRowBlocksMax; b = b->NextBlock())
            if (b->IsOrdinary() && b != Block())
                desc.AddItem(b->Serial());
    return true;
}

bool ZvDbBlockRef::GetPropText(int32_t propId, std::u16string& buffer) const
{
    const ZvDrwSettings& settings = BlkRefSettings(*this);
    const auto length = [&](double x) {
        buffer = dbFormatLength(settings, x);
        return true;
    };
    switch (propId) {
    case kBlkRefPropBlock: buffer = BlkRefDecimal(refBlock ? refBlock->Serial() : -1); return true;
    case kBlkRefPropX: return length(position.x);
    case kBlkRefPropY: return length(position.y);
    case kBlkRefPropScaleX: return length(scaleX);
    case kBlkRefPropScaleY: return length(scaleY);
    case kBlkRefPropColDist: return length(colDist);
    case kBlkRefPropRowDist: return length(rowDist);
    case kBlkRefPropAngle: buffer = dbFormatAngle(settings, kAngleUnitDrawing, angle, true); return true;
    case kBlkRefPropArrayAngle: buffer = dbFormatAngle(settings, kAngleUnitDrawing, arrayAngle, true); return true;
    case kBlkRefPropColumns: buffer = BlkRefDecimal(columns); return true;
    case kBlkRefPropRows: buffer = BlkRefDecimal(rows); return true;
    case kBlkRefRowUnits: {
        const int32_t units = refBlock ? refBlock->GetUnits() : kInsUnitUndefined;
        buffer = units >= 0 && units < static_cast<int32_t>(kInsUnitKeys.size())
                     ? std::u16string(yqLangText(kInsUnitKeys[static_cast<size_t>(units)]))
                     : u"?";
        return true;
    }
    case kBlkRefRowUnitFactor: return length(refBlock ? refBlock->GetUnitScale() : 1.0);
    default: break;
    }
    const ZvDbEntity* attrib = HoldsAttribDefs() ? Attrib(propId - kBlkRefRowAttribFirst) : nullptr;
    const DbAttribHooks& hooks = dbState().attribHooks;
    if (!attrib || !hooks.value)
        return false;
    buffer = hooks.value(*attrib).substr(0, kBlkRefAttribTextMax);
    return true;
}

bool ZvDbBlockRef::PutPropText(int32_t propId, std::u16string_view text)
{
    // A text that holds no number, or no angle in the drawing's unit, changes nothing.
    double number = 0.0;
    int32_t integer = 0;
    const auto real = [&] { return dbParseNumber(text, number); };
    const auto whole = [&] { return dbParseInteger(text, integer); };
    const auto turn = [&] { return dbParseAngle(text, BlkRefSettings(*this), number); };
    switch (propId) {
    case kBlkRefPropBlock: if (whole()) SetBlockBySerial(integer); return true;
    case kBlkRefPropX: if (real()) SetX(number); return true;
    case kBlkRefPropY: if (real()) SetY(number); return true;
    case kBlkRefPropScaleX:
        if (!real())
            return true;
        if (refBlock && (refBlock->flags & kBlockFlagUniform) != 0)
            SetScale(number);
        else
            SetScaleX(number);
        return true;
    case kBlkRefPropScaleY: if (real()) SetScaleY(number); return true;
    case kBlkRefPropAngle: if (turn()) SetAngle(number); return true;
    case kBlkRefPropArrayAngle: if (turn()) SetArrayAngle(number); return true;
    case kBlkRefPropColumns: if (whole()) SetArrayColumns(integer); return true;
    case kBlkRefPropRows: if (whole()) SetArrayRows(integer); return true;
    case kBlkRefPropColDist: if (real()) SetArrayColDist(number); return true;
    case kBlkRefPropRowDist: if (real()) SetArrayRowDist(number); return true;
    case kBlkRefRowUnits:
    case kBlkRefRowUnitFactor: return true; // read only
    default: break;
    }
    ZvDbEntity* attrib = Attrib(propId - kBlkRefRowAttribFirst);
    const DbAttribHooks& hooks = dbState().attribHooks;
    if (!attrib || !hooks.setValue)
        return false;
    hooks.setValue(*attrib, text);
    return true;
}
