// The common record properties 4001 to 4074, read and written through the interface's value
// registers and its text register.
#include "engine/database/db_record.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqid.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_table.h"

#include <algorithm>
#include <cstdint>

namespace {
// Both directions of property access go through this one shared set of registers, so a value read
// by one call stands only until a later call writes the same register.
ApiValueRegisters& RecordRegisters()
{
    return apiState().apiValueRegisters;
}

// The range is half open: kRecPropUserInt0 + kRecordUserValues is already outside. This test is
// what keeps the array index taken from the identifier within bounds.
bool IsUserInt(int32_t id)
{
    return id >= kRecPropUserInt0 && id < kRecPropUserInt0 + kRecordUserValues;
}

bool IsUserReal(int32_t id)
{
    return id >= kRecPropUserReal0 && id < kRecPropUserReal0 + kRecordUserValues;
}
} // namespace

// True means that the identifier was answered; the value itself is left in the register that
// matches its type. Identifiers from kRecPropCommonEnd on are refused before the common lookup.
bool ZvDbTableRecord::GetProp(int32_t propId)
{
    return propId < kRecPropCommonEnd && GetCommonProp(propId);
}

bool ZvDbTableRecord::PutProp(int32_t propId, int32_t valueType)
{
    // A rename goes through the table of the record's kind, and its answer becomes the result.
    // PutCommonProp has no case for the name, so this branch must come first.
    if (propId == kRecPropName) {
        ZvDbSymbolTable* table = drawing->TableOf(kind);
        return valueType == kApiTypeText && table && table->RenameRecord(apiResultText(), *this);
    }
    return propId < kRecPropCommonEnd && PutCommonProp(propId, valueType);
}

bool ZvDbTableRecord::GetCommonProp(int32_t propId) const
{
    ApiValueRegisters& regs = RecordRegisters();
    switch (propId) {
    case kRecPropId:
        apiSetResultText(yqId64ToHex(id));
        // The 32-bit register gets only the low half of the identifier: 0x100000005 gives 5 here,
        // while integer64 and the text carry all of it.
        regs.integer = static_cast<int32_t>(static_cast<uint32_t>(id));
        regs.integer64 = static_cast<int64_t>(id);
        return true;
    case kRecPropName:
        apiSetResultText(name);
        return true;
    case kRecPropDescription:
        apiSetResultText(description);
        return true;
    case kRecPropDrawing:
        regs.handle = drawing->Handle();
        return true;
    case kRecPropDeleted:
        regs.boolean = IsDeleted();
        return true;
    case kRecPropHandle:
        apiSetResultText(yqId64ToHex(hostHandle));
        return true;
    case kRecPropKind:
        regs.integer = kind;
        return true;
    case kRecPropPriority:
        regs.integer = priority;
        return true;
    case kRecPropUsage:
        regs.integer = usageCount;
        return true;
    case kRecPropXDataSize:
        regs.integer = XDataSize();
        return true;
    case kRecPropXDataAddress:
        // A memory address does not fit the 32-bit handle register on x64: it travels whole in
        // the 64-bit register.
        regs.integer64 = static_cast<int64_t>(reinterpret_cast<uintptr_t>(XData()));
        return true;
    case kRecPropXDataText:
        if ((flags & kRecFlagXDataText) && !xdata.empty()) {
            // The division drops an odd last byte, so 7 bytes give 3 units.
            const size_t units = xdata.size() / sizeof(char16_t);
            std::u16string text(units, u'\0');
            std::copy_n(xdata.data(), units * sizeof(char16_t), reinterpret_cast<uint8_t*>(text.data()));
            // The text ends at its first null. Without one, find returns npos, the largest size_t,
            // and min keeps all the units.
            text.resize(std::min(units, text.find(u'\0')));
            apiSetResultText(text);
        }
        return true;
    default:
        break;
    }
    // User values are ranges of identifiers, not single cases, so they are tested after the
    // switch. The offset from the first identifier is the index: kRecPropUserInt0 + 2 reads
    // userInts[2].
    if (IsUserInt(propId)) {
        regs.integer = userInts[static_cast<size_t>(propId - kRecPropUserInt0)];
        return true;
    }
    if (IsUserReal(propId)) {
        regs.real = userReals[static_cast<size_t>(propId - kRecPropUserReal0)];
        return true;
    }
    return false;
}

// The caller places the value in its register first and names its type in valueType. A type that
// the property does not take returns false and leaves the record unchanged.
bool ZvDbTableRecord::PutCommonProp(int32_t propId, int32_t valueType)
{
    const ApiValueRegisters& regs = RecordRegisters();
    // Bool is accepted wherever an integer is, and both are taken from the integer register.
    const bool isInt = valueType == kApiTypeInt || valueType == kApiTypeBool;
    switch (propId) {
    case kRecPropId:
        // The integer form is sign-extended from 32 bits, so -1 sets all 64 bits. An identifier
        // wider than that has to come as text.
        if (isInt)
            id = static_cast<uint64_t>(static_cast<int64_t>(regs.integer));
        else if (valueType == kApiTypeText)
            id = yqHexToId64(apiResultText());
        else
            return false;
        return true;
    case kRecPropDescription:
        if (valueType != kApiTypeText)
            return false;
        SetDescription(apiResultText());
        return true;
    case kRecPropHandle:
        if (valueType != kApiTypeText)
            return false;
        hostHandle = yqHexToId64(apiResultText());
        return true;
    case kRecPropPriority:
        if (!isInt)
            return false;
        priority = regs.integer;
        return true;
    case kRecPropXDataSize:
        if (!isInt)
            return false;
        // 0 drops the data; a size the record cannot hold is ignored, as every record put does.
        if (regs.integer == 0 || (regs.integer > 0 && regs.integer <= kXDataMaxBytes))
            AllocXData(regs.integer);
        return true;
    case kRecPropXDataAddress:
        if (valueType != kApiTypeHandle)
            return false;
        // A null address, or a record without data, is ignored.
        SetXDataBytes(reinterpret_cast<const void*>(static_cast<uintptr_t>(regs.integer64)));
        return true;
    case kRecPropXDataText:
        if (valueType != kApiTypeText)
            return false;
        SetXDataString(apiResultText());
        return true;
    default:
        break;
    }
    // The type must match exactly: an integer offered to a real user value is not converted but
    // falls through to false.
    if (IsUserInt(propId) && isInt) {
        userInts[static_cast<size_t>(propId - kRecPropUserInt0)] = regs.integer;
        return true;
    }
    if (IsUserReal(propId) && valueType == kApiTypeReal) {
        userReals[static_cast<size_t>(propId - kRecPropUserReal0)] = regs.real;
        return true;
    }
    // Properties that can be read but not set, such as the drawing, kind and usage count, also end
    // here.
    return false;
}
