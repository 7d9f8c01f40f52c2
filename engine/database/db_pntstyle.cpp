// The point style's references, its record in the drawing file by its flags, and the point
// style properties 4265 to 4274.
#include "engine/database/db_pntstyle.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqstream.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_names.h"
#include "engine/database/db_tables.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// A handle (none clears) or a name (empty clears) of a record of that kind; false when neither
// finds one.
bool RecordFromValue(ZvDbDrawing& drw, ZvDbSymbolTable& table, int32_t valueType, ZvDbTableRecord*& out)
{
    // A true answer with a null record means that the reference is to be cleared, so callers test
    // the result before they use the record.
    const ApiValueRegisters& regs = apiRegisters();
    out = nullptr;
    if (valueType == kApiTypeHandle) {
        if (regs.handle == 0)
            return true;
        // The kind goes along because PutProp turns the record into a block or text style with
        // static_cast, which checks nothing.
        out = drw.RecordFromHandle(regs.handle, table.Kind());
        return out != nullptr;
    }
    if (valueType != kApiTypeText)
        return false;
    const std::u16string_view text = apiResultText();
    if (text.empty())
        return true;
    out = table.FindByName(text);
    return out != nullptr;
}
} // namespace

// Point mode and size are not arguments but start from the drawing's settings for new points.
ZvDbPntStyle::ZvDbPntStyle(ZvDbDrawing& drw, double blockScaleGiven, double textHeightGiven, double textWidthGiven,
                           ZvDbTextStyle* style, ZvDbBlock* blockGiven)
    : ZvDbTableRecord(drw, kDbKindPntStyle), blockScale(blockScaleGiven), textHeight(textHeightGiven),
      textWidthScale(textWidthGiven), pointMode(drw.settings.newPointMode), pointSize(drw.settings.newPointSize)
{
    // Both references go through their setters, so that ids and flags match the pointers from the
    // start.
    SetTextStyle(style);
    SetBlock(blockGiven);
}

void ZvDbPntStyle::OnNameSet()
{
    // Case does not matter, so "STANDARD" sets the flag too. Another name does not clear it here.
    if (dbNameEqual(Name(), u"Standard"))
        flags |= kRecFlagStandard;
}

// Pointer, id and flag must change together: Save goes by the flag and writes the id, while
// GetProp goes by the pointer. Setting the block in any other way would let the file and the
// properties disagree.
void ZvDbPntStyle::SetBlock(ZvDbBlock* value)
{
    block = value;
    blockId = value ? value->id : 0;
    flags = value ? (flags | kPStyleFlagBlock) : (flags & ~kPStyleFlagBlock);
}

void ZvDbPntStyle::SetTextStyle(ZvDbTextStyle* value)
{
    textStyle = value;
    textStyleId = value ? value->id : 0;
    flags = value ? (flags | kPStyleFlagTextStyle) : (flags & ~kPStyleFlagTextStyle);
}

// Second step of loading, to be run once the drawing's blocks and text styles can be found by id.
// An id that finds no record goes to the setter as null, which also clears the id and the flag, so
// the next save leaves that reference out.
void ZvDbPntStyle::RebindAfterLoad()
{
    ZvDbDrawing& drw = Drawing();
    ZvDbTableRecord* b = blockId != 0 ? drw.Blocks().FindById(blockId) : nullptr;
    ZvDbTableRecord* t = textStyleId != 0 ? drw.TextStyles().FindById(textStyleId) : nullptr;
    SetBlock(static_cast<ZvDbBlock*>(b));
    SetTextStyle(static_cast<ZvDbTextStyle*>(t));
}

void ZvDbPntStyle::CopyFrom(const ZvDbPntStyle& source)
{
    // The block and text style of this style are kept, so their two flag bits must stay its own as
    // well. If the source has a text style and this style only a block, the result still has just
    // the block bit.
    const uint32_t references = flags & (kPStyleFlagBlock | kPStyleFlagTextStyle);
    flags = (source.flags & ~(kPStyleFlagBlock | kPStyleFlagTextStyle)) | references;
    blockScale = source.blockScale;
    textHeight = source.textHeight;
    pointMode = source.pointMode;
    pointSize = source.pointSize;
}

bool ZvDbPntStyle::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    // The fields of a reference are present only when its flag is set. Load tests the same flags
    // in the same order, so a change here needs the same change there.
    if (flags & kPStyleFlagBlock) {
        stream.WriteU64(blockId);
        stream.WriteDouble(blockScale);
    }
    if (flags & kPStyleFlagTextStyle) {
        stream.WriteU64(textStyleId);
        stream.WriteDouble(textHeight);
        stream.WriteDouble(textWidthScale);
    }
    // PutProp refuses modes outside 16 bits, so a mode set there survives this cast.
    stream.WriteI16(static_cast<int16_t>(pointMode));
    stream.WriteDouble(pointSize);
    return !stream.Error();
}

bool ZvDbPntStyle::Load(CYqStream& stream)
{
    // These values stay in force where a flag is clear and the record has no such fields.
    blockScale = 1.0;
    textHeight = 2.5;
    textWidthScale = 1.0;
    block = nullptr;
    textStyle = nullptr;
    blockId = textStyleId = 0;
    // Must come before the tests below, which need the flags of the record being read.
    if (!LoadCommon(stream))
        return false;
    ZvDbDrawing& drw = Drawing();
    // The counter is only ever raised, so records may arrive with their ids in any order.
    drw.readCounter = std::max(drw.readCounter, id);
    if (flags & kPStyleFlagBlock) {
        // Only the id is known here; the block pointer stays null until RebindAfterLoad looks it
        // up.
        stream.ReadId64(blockId);
        blockScale = stream.ReadDouble();
    }
    if (flags & kPStyleFlagTextStyle) {
        stream.ReadId64(textStyleId);
        textHeight = stream.ReadDouble();
        textWidthScale = stream.ReadDouble();
    }
    pointMode = stream.ReadI16();
    pointSize = stream.ReadDouble();
    return !stream.Error();
}

// Leaves the answer in the shared registers, in the integer, real, handle or text according to the
// property. False means that the id is not known here.
bool ZvDbPntStyle::GetProp(int32_t propId)
{
    if (propId < kRecPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = apiRegisters();
    switch (propId) {
    case kPStylePropStandard:
        // This property can only be read: PutProp has no case for it and answers false.
        apiSetBoolRegisters((flags & kRecFlagStandard) != 0);
        return true;
    case kPStylePropBlock:
        // Without a block the handle is 0 and the text empty, which RecordFromValue takes as
        // clearing, so an answer can be put back unchanged.
        regs.handle = block ? static_cast<const ZvDbTableRecord*>(block)->Handle() : 0;
        apiSetResultText(block ? std::u16string_view(block->Name()) : std::u16string_view());
        return true;
    case kPStylePropTStyle:
        regs.handle = textStyle ? static_cast<const ZvDbTableRecord*>(textStyle)->Handle() : 0;
        apiSetResultText(textStyle ? std::u16string_view(static_cast<const ZvDbTableRecord*>(textStyle)->Name())
                                   : std::u16string_view());
        return true;
    case kPStylePropBScale:
        regs.real = blockScale;
        return true;
    case kPStylePropTh:
        regs.real = textHeight;
        return true;
    case kPStylePropTws:
        regs.real = textWidthScale;
        return true;
    case kPStylePropPtMode:
        regs.integer = pointMode;
        return true;
    case kPStylePropPtSize:
        regs.real = pointSize;
        return true;
    case kPStylePropSnap:
        apiSetBoolRegisters((flags & kPStyleFlagSnap) != 0);
        return true;
    case kPStylePropFixed:
        apiSetBoolRegisters((flags & kPStyleFlagFixed) != 0);
        return true;
    default:
        return false;
    }
}

bool ZvDbPntStyle::PutProp(int32_t propId, int32_t valueType)
{
    ZvDbDrawing& drw = Drawing();
    // Caught before the common properties so that a rename goes through the table of point styles.
    if (propId == kRecPropName) {
        if (valueType != kApiTypeText)
            return false;
        // A copy, so the new name does not hang on the shared result text while the record is
        // renamed.
        const std::u16string text(apiResultText());
        return drw.PntStyles().RenameRecord(text, *this);
    }
    if (propId < kRecPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    ZvDbTableRecord* found = nullptr;
    switch (propId) {
    case kPStylePropBlock:
        if (!RecordFromValue(drw, drw.Blocks(), valueType, found))
            return false;
        SetBlock(static_cast<ZvDbBlock*>(found));
        return true;
    case kPStylePropTStyle:
        if (!RecordFromValue(drw, drw.TextStyles(), valueType, found))
            return false;
        SetTextStyle(static_cast<ZvDbTextStyle*>(found));
        return true;
    case kPStylePropSnap:
    case kPStylePropFixed: {
        if (!apiIsIntType(valueType))
            return false;
        const uint32_t bit = propId == kPStylePropSnap ? kPStyleFlagSnap : kPStyleFlagFixed;
        // Any value other than 0 switches the bit on.
        flags = regs.integer != 0 ? (flags | bit) : (flags & ~bit);
        return true;
    }
    case kPStylePropPtMode:
        // The file keeps the mode in 16 bits.
        if (!apiIsIntType(valueType) || regs.integer < std::numeric_limits<int16_t>::min() ||
            regs.integer > std::numeric_limits<int16_t>::max())
            return false;
        pointMode = regs.integer;
        return true;
    default:
        // The properties still to come all take a real, so the type is tested once for them below.
        // An unknown id passes through here too and is refused by that test or by the second
        // switch.
        break;
    }
    // A size or scale that is no number is refused.
    if (valueType != kApiTypeReal || !std::isfinite(regs.real))
        return false;
    const double v = regs.real;
    switch (propId) {
    case kPStylePropBScale:
        // A negative scale is ignored rather than refused: the old one stays and the answer is
        // still true. The text height is treated alike.
        if (v >= 0.0)
            blockScale = v;
        return true;
    case kPStylePropTh:
        if (v >= 0.0)
            textHeight = v;
        return true;
    case kPStylePropTws:
        // A width outside the limits also leaves the old value and answers true, so success does
        // not prove that the value was taken.
        if (v >= kPStyleWidthMin && v <= kPStyleWidthMax)
            textWidthScale = v;
        return true;
    case kPStylePropPtSize:
        // Zero selects the default size, while a negative size is stored as given.
        pointSize = v == 0.0 ? kPStyleDefaultSize : v;
        return true;
    default:
        return false;
    }
}
