// The filling record of the drawing file, writer beside reader, and the filling properties.
#include "engine/runtime/api_state.h"
#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_filling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {
// Writes and reads one filling record and serves its properties to the API. A record is the common
// part and the kind; only fillings of kind kFillLines add a block with both line families, the
// angle flag and reserved bytes. Save and Load have to agree field by field, reserved bytes
// included. Property values pass through the registers in the shared apiState(), where GetProp
// leaves its result.
inline constexpr size_t kFamilyReservedMid = 8;
inline constexpr size_t kFamilyReservedEnd = 16;
inline constexpr size_t kLinesReservedEnd = 16;

void WriteZeros(CYqStream& stream, size_t count)
{
    // The buffer sets a ceiling of 16 bytes a call; the reserved sizes in use, 8 and 16, fit. A
    // larger reserve would need a larger buffer here and in FillingSkipBytes.
    const std::array<uint8_t, 16> zeros{};
    stream.Write(zeros.data(), std::min(count, zeros.size()));
}

void FillingSkipBytes(CYqStream& stream, size_t count)
{
    std::array<uint8_t, 16> ignored{};
    stream.Read(ignored.data(), std::min(count, ignored.size()));
}

void WriteLine(CYqStream& stream, const ZvFillLine& line)
{
    // By field widths a family takes 65 bytes: the flag 1, three doubles 24, the reserve 8, two
    // offsets 16 and the last reserve 16.
    stream.WriteU8(line.enabled ? 1 : 0);
    stream.WriteDouble(line.distance);
    stream.WriteDouble(line.angle);
    stream.WriteDouble(line.borderGap);
    WriteZeros(stream, kFamilyReservedMid);
    stream.WriteDouble(line.startOffset);
    stream.WriteDouble(line.endOffset);
    WriteZeros(stream, kFamilyReservedEnd);
}

// A family whose spacing is not above 0 would never end its lines, and a negative gap or
// offset has no meaning: such a record is damaged.
bool FillingReadLine(CYqStream& stream, ZvFillLine& line)
{
    line.enabled = stream.ReadU8() != 0;
    line.distance = stream.ReadDouble();
    line.angle = stream.ReadDouble();
    line.borderGap = stream.ReadDouble();
    FillingSkipBytes(stream, kFamilyReservedMid);
    line.startOffset = stream.ReadDouble();
    line.endOffset = stream.ReadDouble();
    FillingSkipBytes(stream, kFamilyReservedEnd);
    const auto atLeastZero = [](double v) { return std::isfinite(v) && v >= 0.0; };
    // Disabled families are checked too. They pass because SetLine keeps the earlier distance when
    // it disables one, so a value such as 0.05 is still there to be saved.
    const bool sound = std::isfinite(line.distance) && line.distance > 0.0 && std::isfinite(line.angle) &&
                       atLeastZero(line.borderGap) && atLeastZero(line.startOffset) && atLeastZero(line.endOffset);
    if (!sound)
        stream.SetError();
    return !stream.Error();
}

ApiValueRegisters& FillingRegisters()
{
    return apiState().apiValueRegisters;
}
} // namespace

bool ZvDbFilling::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteI32(fillKind);
    // The line settings of other kinds are not stored; after loading, such a filling has the
    // defaults from InitLines.
    if (fillKind == kFillLines) {
        // The block from here on is 148 bytes: the count 1, two families of 65, the angle flag 1
        // and the reserve 16.
        stream.WriteU8(static_cast<uint8_t>(kFillFamilies));
        for (const ZvFillLine& line : lines)
            WriteLine(stream, line);
        stream.WriteU8(relativeAngle ? 1 : 0);
        WriteZeros(stream, kLinesReservedEnd);
    }
    return !stream.Error();
}

bool ZvDbFilling::Load(CYqStream& stream)
{
    if (!LoadCommon(stream))
        return false;
    ZvDbDrawing& drw = Drawing();
    // Needs the identifier, so it has to follow LoadCommon.
    drw.readCounter = std::max(drw.readCounter, id);
    fillKind = stream.ReadI32();
    // Runs before the block is read, so a record that announces a single family leaves the second
    // one at its defaults, disabled.
    InitLines();
    if (fillKind == kFillLines && !stream.Error()) {
        const int8_t count = stream.ReadI8();
        // The record holds two families; one that announces more cannot be read.
        if (count > kFillFamilies)
            stream.SetError();
        // The error test also stops the loop after a damaged family and keeps a count above two
        // from reaching the array.
        for (int32_t i = 0; i < count && !stream.Error(); ++i)
            FillingReadLine(stream, lines[static_cast<size_t>(i)]);
        relativeAngle = stream.ReadU8() != 0;
        FillingSkipBytes(stream, kLinesReservedEnd);
    }
    return !stream.Error();
}

bool ZvDbFilling::GetProp(int32_t propId)
{
    if (propId < kRecPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = FillingRegisters();
    switch (propId) {
    case kFillPropNone:
        // The answer goes into both registers, as a truth value and as 1 or 0; the kind below sets
        // the integer alone.
        regs.boolean = fillKind == kFillNone;
        regs.integer = regs.boolean ? 1 : 0;
        return true;
    case kFillPropSolid:
        regs.boolean = fillKind == kFillSolid;
        regs.integer = regs.boolean ? 1 : 0;
        return true;
    case kFillPropType:
        regs.integer = fillKind;
        return true;
    default:
        return false;
    }
}

bool ZvDbFilling::PutProp(int32_t propId, int32_t valueType)
{
    // The name is caught ahead of the common properties because renaming has to go through the
    // table, which refuses taken names.
    if (propId == kRecPropName) {
        if (valueType != kApiTypeText)
            return false;
        // RenameFilling takes a pointer to terminated text, which this string provides for the
        // length of the call.
        const std::u16string text(apiResultText());
        return Drawing().Fillings().RenameFilling(text.c_str(), *this);
    }
    // The filling's own properties, 4501 to 4503, can be read through GetProp but end in false
    // here.
    return propId < kRecPropCommonEnd && PutCommonProp(propId, valueType);
}
