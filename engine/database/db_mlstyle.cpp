// The multiline style's elements, its record in the drawing file and its properties 4281 to 4291.
#include "engine/database/db_mlstyle.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_names.h"
#include "engine/database/db_tables.h"

#include <algorithm>
#include <cmath>

namespace {
// Zero means the property is not a plain flag, and GetProp and PutProp then go on to their own
// switch. The Standard property is left out here, so it can be read but PutProp refuses it.
uint32_t FlagOfProp(int32_t propId)
{
    switch (propId) {
    case kMlStylePropJoints: return kMlStyleFlagJoints;
    case kMlStylePropStartLine: return kMlStyleFlagStartLine;
    case kMlStylePropStartArc: return kMlStyleFlagStartArc;
    case kMlStylePropEndLine: return kMlStyleFlagEndLine;
    case kMlStylePropEndArc: return kMlStyleFlagEndArc;
    default: return 0;
    }
}
} // namespace

// Sets the bit that IsReserved tests. Another name leaves the flags as they are.
void ZvDbMlineStyle::OnNameSet()
{
    if (dbNameEqual(Name(), u"Standard"))
        flags |= kMlineFlagStandard;
}

bool ZvDbMlineStyle::AddElement(double offset)
{
    // The count is checked before it serves as an index below. A NaN offset would also break the
    // ordering that std::sort relies on in Sort.
    if (count >= kMlStyleElemMax || !std::isfinite(offset))
        return false;
    elements[static_cast<size_t>(count++)] = {offset, kDbColorByLayer, Drawing().Linetypes().FindContinuous()};
    current = 0;
    // The new element sits at the end until Sort runs, and the smallest and largest offsets are
    // out of date until then.
    resort = true;
    return true;
}

void ZvDbMlineStyle::Sort()
{
    // Only the first count slots take part; the unused ones hold offset 0 and would otherwise mix
    // with the real elements. Offsets 0.5, -0.5, 0 become -0.5, 0, 0.5, giving the limits -0.5 and
    // 0.5. The current index is not moved along, so it may denote a different element afterwards.
    std::sort(elements.begin(), elements.begin() + count,
              [](const ZvMlElem& a, const ZvMlElem& b) { return a.offset < b.offset; });
    resort = false;
    minOffset = count > 0 ? elements[0].offset : 0.0;
    maxOffset = count > 0 ? elements[static_cast<size_t>(count - 1)].offset : 0.0;
}

uint32_t ZvDbMlineStyle::GetElementColour() const
{
    return CurrentValid() ? elements[static_cast<size_t>(current)].colour : kDbColorByBlock;
}

bool ZvDbMlineStyle::UsesLinetype(const ZvDbLinetype* linetype) const
{
    // Stops at count because unused slots have a null linetype and would match a null argument.
    return std::any_of(elements.begin(), elements.begin() + count,
                       [linetype](const ZvMlElem& e) { return e.linetype == linetype; });
}

bool ZvDbMlineStyle::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteU32(styleColour);
    stream.WriteDouble(reserved1);
    stream.WriteDouble(reserved2);
    // One byte is enough, as the count never exceeds 16. The elements follow in their present
    // order, sorted or not, each linetype as an object id that Load looks up again.
    stream.WriteU8(static_cast<uint8_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const ZvMlElem& e = elements[static_cast<size_t>(i)];
        stream.WriteU32(e.colour);
        stream.WriteObjectId(e.linetype);
        stream.WriteDouble(e.offset);
    }
    return !stream.Error();
}

bool ZvDbMlineStyle::Load(CYqStream& stream)
{
    // Cleared before anything is read, so a failed load leaves none of the earlier elements
    // behind.
    elements.fill({});
    count = 0;
    current = 0;
    if (!LoadCommon(stream))
        return false;
    ZvDbDrawing& drw = Drawing();
    // Holds the drawing's counter at the highest id met so far.
    drw.readCounter = std::max(drw.readCounter, id);
    styleColour = stream.ReadU32();
    reserved1 = stream.ReadDouble();
    reserved2 = stream.ReadDouble();
    const uint8_t stored = stream.ReadU8();
    // The style holds at most 16 elements; a larger count is a broken record.
    if (stream.Error() || stored > kMlStyleElemMax) {
        stream.SetError();
        return false;
    }
    for (int32_t i = 0; i < stored; ++i) {
        ZvMlElem& e = elements[static_cast<size_t>(i)];
        e.colour = stream.ReadU32();
        uint64_t linetypeId = 0;
        stream.ReadId64(linetypeId);
        e.offset = stream.ReadDouble();
        if (stream.Error())
            return false;
        // The linetypes must already be in the drawing when a multiline style is read. An id that
        // is not found marks the stream as failed, which ends the load.
        e.linetype = static_cast<ZvDbLinetype*>(drw.Linetypes().FindById(linetypeId));
        if (!e.linetype) {
            stream.SetError();
            return false;
        }
        // Raised only once the element is complete. If the third of five elements names an unknown
        // linetype, the count stays at 2 and no element without a linetype is counted.
        count = i + 1;
    }
    // The record may hold unsorted elements and does not store the smallest and largest offsets,
    // so both are settled here.
    Sort();
    return true;
}

// The answer goes into the shared value registers, and the return value tells whether the property
// is known. Element properties describe the current element; without a valid one they still
// succeed, with offset 0, handle 0 or the colour by block.
bool ZvDbMlineStyle::GetProp(int32_t propId)
{
    ApiValueRegisters& regs = apiRegisters();
    if (const uint32_t bit = FlagOfProp(propId)) {
        regs.boolean = (flags & bit) != 0;
        regs.integer = regs.boolean ? 1 : 0;
        return true;
    }
    switch (propId) {
    case kMlStylePropStandard:
        regs.boolean = (flags & kMlineFlagStandard) != 0;
        regs.integer = regs.boolean ? 1 : 0;
        return true;
    case kMlStylePropNLines:
        regs.integer = count;
        return true;
    case kMlStylePropILine:
        regs.integer = current;
        return true;
    case kMlStylePropOffset:
        regs.real = CurrentValid() ? elements[static_cast<size_t>(current)].offset : 0.0;
        return true;
    case kMlStylePropLtype: {
        const ZvDbLinetype* lt = CurrentValid() ? elements[static_cast<size_t>(current)].linetype : nullptr;
        regs.handle = lt ? lt->Handle() : 0;
        return true;
    }
    case kMlStylePropColor: {
        std::u16string text;
        dbColorToText(text, GetElementColour());
        apiSetResultText(text);
        return true;
    }
    default:
        return false;
    }
}

// Takes the new value from the shared registers, where valueType says which one holds it. A wrong
// type or an unknown property returns false.
bool ZvDbMlineStyle::PutProp(int32_t propId, int32_t valueType)
{
    const ApiValueRegisters& regs = apiRegisters();
    const bool isInt = valueType == kApiTypeInt || valueType == kApiTypeBool;
    if (const uint32_t bit = FlagOfProp(propId)) {
        if (!isInt)
            return false;
        // Only the one bit changes: flags 0x12 with the start line set to 0 become 0x2, and the
        // joints stay on.
        flags = regs.integer != 0 ? (flags | bit) : (flags & ~bit);
        return true;
    }
    switch (propId) {
    case kMlStylePropILine:
        if (isInt && regs.integer >= 0 && regs.integer < count) {
            current = regs.integer;
            return true;
        }
        // A refused index still has an effect, as it selects the first element. With three
        // elements 0 to 2 are accepted, while 3 fails and leaves 0 current.
        current = 0;
        return false;
    case kMlStylePropOffset:
        // An offset that is no number has no place in the sorted elements.
        if (valueType != kApiTypeReal || !CurrentValid() || !std::isfinite(regs.real))
            return false;
        elements[static_cast<size_t>(current)].offset = regs.real;
        // The element keeps its slot for now, so the current index still denotes it and further
        // properties can be set on it before Sort is called.
        resort = true;
        return true;
    case kMlStylePropLtype: {
        if (valueType != kApiTypeHandle || !CurrentValid())
            return false;
        // Asking for the linetype kind is what makes the cast below valid.
        ZvDbTableRecord* found = Drawing().RecordFromHandle(regs.handle, kDbKindLinetype);
        if (!found)
            return false;
        elements[static_cast<size_t>(current)].linetype = static_cast<ZvDbLinetype*>(found);
        return true;
    }
    case kMlStylePropColor: {
        if (valueType != kApiTypeText || !CurrentValid())
            return false;
        // Parsed into a copy that starts from the present colour and is stored only on success.
        uint32_t colour = elements[static_cast<size_t>(current)].colour;
        // A text that is no colour leaves the element's colour as it was.
        if (!dbColorFromText(colour, apiResultText(), true))
            return false;
        elements[static_cast<size_t>(current)].colour = colour;
        return true;
    }
    default:
        return false;
    }
}
