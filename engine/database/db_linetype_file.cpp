// The linetype record of the drawing file, writer beside reader, and the linetype properties
// 4145 to 4165.
#include "engine/runtime/api_state.h"
#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_state.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {
} // namespace

// Load reads the fields in exactly this order, so a change here needs the same change there. The
// pattern length and dash total are not written, as Load works them out from the elements.
bool ZvDbLinetype::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteString(definition);
    stream.WriteDouble(scale);
    stream.WriteCount<uint8_t>(elementCount);
    for (size_t i = 0; i < elementCount; ++i) {
        const ZvLtElem& e = elements[i];
        // The text is tested first, because isText means something only for an element that has
        // one.
        const uint8_t elemKind = !e.HasComplex() ? kLtFileKindPlain : e.isText ? kLtFileKindText : kLtFileKindShape;
        stream.WriteDouble(e.length);
        // The kind and the absolute-angle flag share one byte: a text with an absolute angle is 2
        // with 0x80, thus 0x82, and Load takes the two apart again.
        stream.WriteU8(static_cast<uint8_t>(elemKind | (e.absRotation ? kLtFileAbsolute : 0)));
        // A plain element ends here. Its style, offset, scale and rotation are not kept and come
        // back as defaults.
        if (elemKind == kLtFileKindPlain)
            continue;
        if (elemKind == kLtFileKindShape)
            // A shape whose font was never found keeps its name in the definition; code 0 says so.
            stream.WriteU16(e.ShapeResolved() ? e.text[0] : 0);
        else
            stream.WriteString(e.Text());
        stream.WriteString(e.styleName);
        stream.WriteDouble(e.x);
        stream.WriteDouble(e.y);
        stream.WriteDouble(e.scale);
        stream.WriteDouble(e.rotation);
    }
    return !stream.Error();
}

bool ZvDbLinetype::Load(CYqStream& stream)
{
    if (!LoadCommon(stream))
        return false;
    ZvDbDrawing& drw = Drawing();
    // The counter follows the highest identifier read so far, whatever order the records come in.
    drw.readCounter = std::max(drw.readCounter, id);
    stream.ReadString(definition, kLtDefinitionMax + 1);
    scale = stream.ReadDouble();
    const uint8_t count = stream.ReadU8();
    // Checked before the first element is read: the loop below indexes an array of 15 with this
    // count.
    if (count > kLtElemMax)
        stream.SetError();
    if (stream.Error())
        return false;
    // Unresolved shapes take their names from the definition they were parsed from; it is parsed
    // only for the first of them (the elements are large: most records have no such shape).
    std::optional<std::array<ZvLtElem, kLtElemMax>> parsed;
    size_t parsedCount = 0;
    const auto parsedShapeName = [&](size_t i) -> std::optional<std::u16string_view> {
        // The emplace supplies the buffer and also marks the definition as parsed, so one that
        // fails is not parsed again for the next shape; its count of 0 makes each lookup come back
        // empty.
        if (!parsed && !dbLtParseDefinition(definition, parsed.emplace(), parsedCount))
            parsedCount = 0;
        // Elements are matched by position, and a text at that position is no shape name. The view
        // points into the parsed array, which outlives the loop, and SetText copies from it.
        if (i < parsedCount && !(*parsed)[i].isText)
            return (*parsed)[i].Text();
        return std::nullopt;
    };
    // Everything is reset first, since plain elements read only a length and a kind, and the
    // places behind the count are not read at all.
    std::ranges::fill(elements, ZvLtElem{});
    for (size_t i = 0; i < count && !stream.Error(); ++i) {
        ZvLtElem& e = elements[i];
        e.length = stream.ReadDouble();
        const uint8_t kindByte = stream.ReadU8();
        const uint8_t elemKind = kindByte & static_cast<uint8_t>(~kLtFileAbsolute);
        e.absRotation = (kindByte & kLtFileAbsolute) != 0 ? 1 : 0;
        // An unknown kind is treated like a plain one: nothing more is read for it.
        if (elemKind != kLtFileKindShape && elemKind != kLtFileKindText)
            continue;
        e.isText = elemKind == kLtFileKindText ? 1 : 0;
        if (elemKind == kLtFileKindShape) {
            // A code other than 0 is ready for use. With 0 the name is put back as text, for
            // BindShape to look up in the font.
            const char16_t code = stream.ReadU16();
            if (code != 0)
                e.SetResolvedShape(code);
            else if (const std::optional<std::u16string_view> shapeName = parsedShapeName(i))
                e.SetText(*shapeName);
        } else {
            std::u16string text;
            stream.ReadString(text, kLtElemTextMax + 1);
            e.SetText(text);
        }
        stream.ReadString(e.styleName, kLtElemStyleMax + 1);
        e.x = stream.ReadDouble();
        e.y = stream.ReadDouble();
        e.scale = stream.ReadDouble();
        e.rotation = stream.ReadDouble();
    }
    elementCount = count;
    SetPatternFromElements();
    return !stream.Error();
}

// Results go out through the shared value registers or the result text. The element properties do
// not look at this linetype: they read the copy in the database state that PutProp stored when an
// element index was set, so a caller sets the index first and reads afterwards.
bool ZvDbLinetype::GetProp(int32_t propId)
{
    if (propId < kRecPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = apiRegisters();
    const ZvLtElem& current = dbState().currentLtElem;
    switch (propId) {
    case kLtPropData:
        apiSetResultText(definition);
        return true;
    case kLtPropScale:
        regs.real = scale;
        return true;
    case kLtPropContinuous:
        apiSetBoolRegisters(LinetypeKind() == 1);
        return true;
    case kLtPropByLayer:
        apiSetBoolRegisters(LinetypeKind() == 3);
        return true;
    case kLtPropByBlock:
        apiSetBoolRegisters(LinetypeKind() == 2);
        return true;
    case kLtPropStd:
        apiSetBoolRegisters(LinetypeKind() != 0);
        return true;
    case kLtPropPatLen:
        // Hosts get the length with the scale applied, unlike PatternLength(): a pattern of 1.5 at
        // scale 2 reads as 3.
        regs.real = scale * patternLength;
        return true;
    case kLtPropNElem:
        regs.integer = static_cast<int32_t>(elementCount);
        return true;
    case kLtElemPropLen:
        regs.real = current.length;
        return true;
    case kLtElemPropComplex:
        apiSetBoolRegisters(current.HasComplex());
        return true;
    case kLtElemPropShape:
        regs.integer = current.isText;
        regs.boolean = current.isText != 0;
        return true;
    case kLtElemPropText:
        apiSetResultText(current.Text());
        return true;
    // Both properties give the same field, which holds a style name for a text and a font file for
    // a shape.
    case kLtElemPropStyle:
    case kLtElemPropFontName:
        apiSetResultText(current.styleName);
        return true;
    case kLtElemPropScale:
        regs.real = current.scale;
        return true;
    case kLtElemPropAngle:
        regs.real = current.rotation;
        return true;
    case kLtElemPropAbsAngle:
        apiSetBoolRegisters(current.absRotation != 0);
        return true;
    case kLtElemPropX:
        regs.real = current.x;
        return true;
    case kLtElemPropY:
        regs.real = current.y;
        return true;
    default:
        return false;
    }
}

bool ZvDbLinetype::PutProp(int32_t propId, int32_t valueType)
{
    // The name is handled before the common properties, because a rename goes through the linetype
    // table and not through the record alone.
    if (propId == kRecPropName) {
        if (valueType != kApiTypeText)
            return false;
        const std::u16string text(apiResultText());
        return Drawing().Linetypes().RenameLinetype(text.c_str(), *this);
    }
    if (propId < kRecPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    switch (propId) {
    case kLtPropData:
        // The type is tested first, so a value of another type never reaches the parser. A text
        // that yields no element is reported as refused as well.
        return valueType == kApiTypeText && SetDefinition(std::u16string(apiResultText()));
    case kLtPropScale:
        return valueType == kApiTypeReal && SetScale(regs.real);
    case kLtPropIElem:
        // The bound is the number of elements in use, not the room for 15: a linetype of 4 takes 0
        // to 3, and one without elements takes no index.
        if ((valueType != kApiTypeInt && valueType != kApiTypeBool) || regs.integer < 0 ||
            static_cast<size_t>(regs.integer) >= elementCount)
            return false;
        // This is a copy, shared by all linetypes: it stays selected when another linetype is
        // read, and later changes to this one do not reach it.
        dbState().currentLtElem = elements[static_cast<size_t>(regs.integer)];
        return true;
    default:
        return false;
    }
}
