// The dimension style record of the drawing file in both layouts, writer beside reader, and the
// dimension style properties 4205 to 4238.
#include "engine/runtime/api_state.h"
#include "engine/base/yqcodepage.h"
#include "engine/base/yqstream.h"
#include "engine/database/db_dimstyle.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_names.h"
#include "engine/database/db_tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace {
// PutProp tests against these limits before storing, so that the narrowing casts in Save keep the
// value.
constexpr int32_t kInt16Min = std::numeric_limits<int16_t>::min();
constexpr int32_t kInt16Max = std::numeric_limits<int16_t>::max();
constexpr int32_t kByteMax = std::numeric_limits<uint8_t>::max();

// The integer fields and the range their 16-bit or 8-bit place in the file holds.
struct IntField {
    int32_t prop;
    // A pointer to member: applied to a style it selects the field, so GetProp and PutProp share
    // one table and cannot disagree about which field a property means.
    int32_t ZvDbDimStyle::* field;
};
// linearUnits is not listed because it is an int16_t, which this member pointer type cannot
// address; the switches in GetProp and PutProp handle it.
constexpr IntField kInt16Fields[] = {
    {kDimStPropAdec, &ZvDbDimStyle::angularDecimals}, {kDimStPropAunit, &ZvDbDimStyle::angularUnits},
    {kDimStPropAzin, &ZvDbDimStyle::angularZeroSuppression}, {kDimStPropClrd, &ZvDbDimStyle::dimLineColour},
    {kDimStPropClre, &ZvDbDimStyle::extLineColour},   {kDimStPropClrt, &ZvDbDimStyle::textColour},
    {kDimStPropDec, &ZvDbDimStyle::decimals},         {kDimStPropDsep, &ZvDbDimStyle::decimalSeparator},
    {kDimStPropLwd, &ZvDbDimStyle::dimLineWeight},    {kDimStPropLwe, &ZvDbDimStyle::extLineWeight},
};
struct ByteField {
    int32_t prop;
    uint8_t ZvDbDimStyle::* field;
};
constexpr ByteField kByteFields[] = {
    {kDimStPropTad, &ZvDbDimStyle::textVertical},
    {kDimStPropTih, &ZvDbDimStyle::textInsideHorizontal},
    {kDimStPropZin, &ZvDbDimStyle::zeroSuppression},
};
struct RealField {
    int32_t prop;
    double ZvDbDimStyle::* field;
};
constexpr RealField kRealFields[] = {
    {kDimStPropAsz, &ZvDbDimStyle::arrowSize},        {kDimStPropCen, &ZvDbDimStyle::centreMark},
    {kDimStPropExe, &ZvDbDimStyle::extensionBeyond},  {kDimStPropExo, &ZvDbDimStyle::extensionOffset},
    {kDimStPropGap, &ZvDbDimStyle::textGap},          {kDimStPropLfac, &ZvDbDimStyle::linearScale},
    {kDimStPropRnd, &ZvDbDimStyle::rounding},         {kDimStPropScale, &ZvDbDimStyle::overallScale},
    {kDimStPropTxt, &ZvDbDimStyle::textHeight},
};
// Arrowheads have their own table since they are 64-bit and can be given by number or by name.
struct ArrowField {
    int32_t prop;
    int64_t ZvDbDimStyle::* field;
};
constexpr ArrowField kArrowFields[] = {
    {kDimStPropBlk1, &ZvDbDimStyle::arrow1},
    {kDimStPropBlk2, &ZvDbDimStyle::arrow2},
    {kDimStPropLdrBlk, &ZvDbDimStyle::leaderArrow},
};

// A linear search that serves all the field tables: the return type strips the array bound to get
// the element type. Null means that the property is not in this table, and the caller goes on to
// the next one.
template <class Table> auto FindField(const Table& table, int32_t prop) -> const std::remove_extent_t<Table>*
{
    for (const auto& f : table)
        if (f.prop == prop)
            return &f;
    return nullptr;
}

void DimStyleSkip(CYqStream& stream, size_t bytes)
{
    // Reads and discards byte by byte, which moves the stream past fields that the style does not
    // keep.
    for (size_t i = 0; i < bytes; ++i)
        stream.ReadU8();
}

int64_t ReadArrow(CYqStream& stream)
{
    // The result of the read is not tested here; Load asks the stream for errors once the
    // arrowheads and the text style id have been read.
    uint64_t value = 0;
    stream.ReadId64(value);
    return static_cast<int64_t>(value);
}
} // namespace

void ZvDbDimStyle::OnNameSet()
{
    // GetProp reports this flag as property 4205. Any other name leaves the flags as they are.
    if (dbNameEqual(Name(), u"Standard"))
        flags |= kRecFlagStandard;
}

// Writes the present layout only. The order and width of each item must match the first branch of
// Load, followed by the three arrowheads and the text style id; a change to either side needs the
// same change on the other, and a new layout version if older files are still to be read.
bool ZvDbDimStyle::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteI16(static_cast<int16_t>(angularDecimals));
    stream.WriteDouble(arrowSize);
    stream.WriteI16(static_cast<int16_t>(angularUnits));
    stream.WriteI16(static_cast<int16_t>(angularZeroSuppression));
    stream.WriteDouble(centreMark);
    // The fields are 32 bits wide in memory and 16 in the file. PutProp keeps them in range; code
    // that sets the public fields directly has to do so itself.
    for (const int32_t v : {dimLineColour, extLineColour, textColour, decimals, decimalSeparator})
        stream.WriteI16(static_cast<int16_t>(v));
    for (const double v : {extensionBeyond, extensionOffset, textGap, linearScale})
        stream.WriteDouble(v);
    stream.WriteI16(static_cast<int16_t>(dimLineWeight));
    stream.WriteI16(static_cast<int16_t>(extLineWeight));
    stream.WriteString(textTemplate);
    stream.WriteDouble(rounding);
    stream.WriteDouble(overallScale);
    stream.WriteU8(textVertical);
    stream.WriteU8(textInsideHorizontal);
    stream.WriteDouble(textHeight);
    stream.WriteI16(linearUnits);
    stream.WriteU8(zeroSuppression);
    stream.WriteI64(arrow1);
    stream.WriteI64(arrow2);
    stream.WriteI64(leaderArrow);
    stream.WriteObjectId(textStyle);
    // The single writes are not tested one by one; the stream's error state covers them all.
    return !stream.Error();
}

// Reads the fields of records older than kDimStyleLayoutVersion. They come in another order than
// in Save, with gaps for values the style does not keep, so each skip must have its exact length
// or all later fields shift. The arrowheads and the text style id follow in both layouts and are
// left to Load.
void ZvDbDimStyle::LoadOldLayout(CYqStream& stream)
{
    angularDecimals = stream.ReadI16();
    // The sum lists the widths of the skipped fields one by one, 34 bytes in all.
    DimStyleSkip(stream, 1 + 1 + 8 + 8 + 16);
    arrowSize = stream.ReadDouble();
    angularZeroSuppression = stream.ReadI16();
    centreMark = stream.ReadDouble();
    dimLineColour = stream.ReadI16();
    extLineColour = stream.ReadI16();
    textColour = stream.ReadI16();
    DimStyleSkip(stream, 8 + 8);
    extensionBeyond = stream.ReadDouble();
    extensionOffset = stream.ReadDouble();
    textGap = stream.ReadDouble();
    linearScale = stream.ReadDouble();
    DimStyleSkip(stream, 1);
    // The text takes a fixed 16 bytes here. The 17th element stays zero, so that the string_view
    // made from the pointer ends even when all 16 bytes are used.
    std::array<char, 17> narrow{};
    for (size_t i = 0; i < 16; ++i)
        narrow[i] = static_cast<char>(stream.ReadU8());
    std::array<char16_t, kDimStyleTemplateMax + 1> wide{};
    const size_t units = yqAnsiToWide(std::string_view(narrow.data()), wide);
    // Cut to the 15 units that SetTemplate also allows.
    textTemplate.assign(wide.data(), std::min(units, kDimStyleTemplateMax));
    rounding = stream.ReadDouble();
    DimStyleSkip(stream, 1);
    overallScale = stream.ReadDouble();
    DimStyleSkip(stream, 1 + 1 + 8);
    textInsideHorizontal = stream.ReadU8();
    DimStyleSkip(stream, 8 + 1 + 1 + 1 + 8 + 8);
    textHeight = stream.ReadDouble();
    DimStyleSkip(stream, 8 + 1);
    textVertical = stream.ReadU8();
    DimStyleSkip(stream, 1);
    zeroSuppression = stream.ReadU8();
    DimStyleSkip(stream, 2 + 1 + 2 + 1);
    angularUnits = stream.ReadI16();
    decimals = stream.ReadI16();
    DimStyleSkip(stream, 4 + 2 + 1 + 1);
    linearUnits = stream.ReadI16();
    DimStyleSkip(stream, 1 + 2);
    decimalSeparator = stream.ReadI16();
    DimStyleSkip(stream, 2);
    dimLineWeight = stream.ReadI16();
    extLineWeight = stream.ReadI16();
}

bool ZvDbDimStyle::Load(CYqStream& stream)
{
    // Cleared before anything can fail, so a load that stops early leaves no pointer to an earlier
    // text style.
    textStyle = nullptr;
    if (!LoadCommon(stream))
        return false;
    ZvDbDrawing& drw = Drawing();
    // Keeps the largest record id read so far in the drawing.
    drw.readCounter = std::max(drw.readCounter, id);
    if (stream.FileVersion() >= kDimStyleLayoutVersion) {
        angularDecimals = stream.ReadI16();
        arrowSize = stream.ReadDouble();
        angularUnits = stream.ReadI16();
        angularZeroSuppression = stream.ReadI16();
        centreMark = stream.ReadDouble();
        // The order within these braces is the order in the file, the same as in the matching loop
        // of Save.
        for (int32_t* v : {&dimLineColour, &extLineColour, &textColour, &decimals, &decimalSeparator})
            *v = stream.ReadI16();
        for (double* v : {&extensionBeyond, &extensionOffset, &textGap, &linearScale})
            *v = stream.ReadDouble();
        dimLineWeight = stream.ReadI16();
        extLineWeight = stream.ReadI16();
        stream.ReadString(textTemplate, kDimStyleTemplateMax + 1);
        rounding = stream.ReadDouble();
        overallScale = stream.ReadDouble();
        textVertical = stream.ReadU8();
        textInsideHorizontal = stream.ReadU8();
        textHeight = stream.ReadDouble();
        linearUnits = stream.ReadI16();
        zeroSuppression = stream.ReadU8();
    } else {
        LoadOldLayout(stream);
    }
    // The types are taken as read, without a range test; ArrowName, GetArrowSize and
    // BuildArrowOutline each handle a number outside 0..19.
    arrow1 = ReadArrow(stream);
    arrow2 = ReadArrow(stream);
    leaderArrow = ReadArrow(stream);
    uint64_t styleId = 0;
    stream.ReadId64(styleId);
    if (stream.Error())
        return false;
    ZvDbTextStyleTable& styles = drw.TextStyles();
    // The text styles must already be loaded, since the id is resolved at once. An id of 0 means
    // no style was stored, and the first record of the table is used.
    textStyle = static_cast<ZvDbTextStyle*>(styleId == 0 ? styles.FirstRecord() : styles.FindById(styleId));
    // An id that matches no text style marks the whole stream as failed, not just this record.
    if (styleId != 0 && !textStyle) {
        stream.SetError();
        return false;
    }
    return true;
}

bool ZvDbDimStyle::GetProp(int32_t propId)
{
    // Properties below this bound belong to every table record and are answered by the base class.
    if (propId < kRecPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = apiRegisters();
    // Each table is tried in turn and the value goes to the register of its type: integers and
    // bytes to integer, doubles to real. False at the end means the property is unknown.
    if (const IntField* f = FindField(kInt16Fields, propId)) {
        regs.integer = this->*(f->field);
        return true;
    }
    if (const ByteField* f = FindField(kByteFields, propId)) {
        regs.integer = this->*(f->field);
        return true;
    }
    if (const RealField* f = FindField(kRealFields, propId)) {
        regs.real = this->*(f->field);
        return true;
    }
    if (const ArrowField* f = FindField(kArrowFields, propId)) {
        const int64_t type = this->*(f->field);
        regs.integer = static_cast<int32_t>(type);
        regs.integer64 = type;
        std::u16string_view arrowName;
        // An empty text stands both for type 0, whose name is empty, and for a type outside the
        // catalogue; only the number tells them apart.
        apiSetResultText(ArrowName(type, arrowName) ? arrowName : std::u16string_view());
        return true;
    }
    switch (propId) {
    case kDimStPropStandard:
        regs.boolean = (flags & kRecFlagStandard) != 0;
        regs.integer = regs.boolean ? 1 : 0;
        return true;
    case kDimStPropLunit:
        regs.integer = linearUnits;
        return true;
    case kDimStPropPost:
        apiSetResultText(textTemplate);
        return true;
    case kDimStPropTxSty:
        // Without a text style the handle is 0 and the text empty, and the call still succeeds.
        regs.handle = textStyle ? textStyle->Handle() : 0;
        apiSetResultText(textStyle ? std::u16string_view(textStyle->Name()) : std::u16string_view());
        return true;
    default:
        return false;
    }
}

bool ZvDbDimStyle::PutProp(int32_t propId, int32_t valueType)
{
    ZvDbDrawing& drw = Drawing();
    // Tested before the common properties because a rename has to go through the table of
    // dimension styles, which knows the other names.
    if (propId == kRecPropName) {
        if (valueType != kApiTypeText)
            return false;
        // A copy of its own, so the name does not depend on the result text while the rename runs.
        const std::u16string text(apiResultText());
        return drw.DimStyles().RenameRecord(text, *this);
    }
    if (propId < kRecPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    if (const IntField* f = FindField(kInt16Fields, propId)) {
        // The file keeps these in 16 bits: a value that would change there is refused.
        if (!apiIsIntType(valueType) || regs.integer < kInt16Min || regs.integer > kInt16Max)
            return false;
        this->*(f->field) = regs.integer;
        return true;
    }
    if (const ByteField* f = FindField(kByteFields, propId)) {
        // Accepts 0 to 255; 256 is refused because the cast would turn it into 0.
        if (!apiIsIntType(valueType) || regs.integer < 0 || regs.integer > kByteMax)
            return false;
        this->*(f->field) = static_cast<uint8_t>(regs.integer);
        return true;
    }
    if (const RealField* f = FindField(kRealFields, propId)) {
        // Sizes, scales and distances that are no number would spread into every dimension.
        if (valueType != kApiTypeReal || !std::isfinite(regs.real))
            return false;
        this->*(f->field) = regs.real;
        return true;
    }
    if (const ArrowField* f = FindField(kArrowFields, propId)) {
        if (apiIsIntType(valueType)) {
            // A number is stored as given, also outside 0..19, while a name has to be found in the
            // catalogue.
            this->*(f->field) = regs.integer;
            return true;
        }
        if (valueType != kApiTypeText)
            return false;
        // Parsed into a local variable, so an unknown name leaves the style's arrowhead unchanged.
        int64_t type = 0;
        if (!ParseArrowName(apiResultText(), type))
            return false;
        this->*(f->field) = type;
        return true;
    }
    // Property 4205 has no case here and can therefore be read but not set.
    switch (propId) {
    case kDimStPropLunit:
        if (!apiIsIntType(valueType) || regs.integer < kInt16Min || regs.integer > kInt16Max)
            return false;
        linearUnits = static_cast<int16_t>(regs.integer);
        return true;
    case kDimStPropPost:
        if (valueType != kApiTypeText)
            return false;
        SetTemplate(apiResultText());
        return true;
    case kDimStPropTxSty: {
        // Stays null for a value that is neither a handle nor a text, which is then refused like a
        // style that was not found. RecordFromHandle also gives null for a record of another
        // drawing, so the style never points into a foreign table this way.
        ZvDbTableRecord* found = nullptr;
        if (valueType == kApiTypeHandle)
            found = drw.RecordFromHandle(regs.handle, kDbKindTextStyle);
        else if (valueType == kApiTypeText)
            found = drw.TextStyles().FindByName(apiResultText());
        if (!found)
            return false;
        textStyle = static_cast<ZvDbTextStyle*>(found);
        return true;
    }
    default:
        return false;
    }
}
