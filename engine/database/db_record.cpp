// ZvDbTableRecord: names, description, display name, extended and user data, and the common part
// of a record in the drawing file.
#include "engine/database/db_record.h"

#include "engine/base/yqlang.h"
#include "engine/base/yqstream.h"
#include "engine/database/db_block.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_state.h"

#include <algorithm>
#include <cstring>

namespace {
// Files below this version end the common part before the user values; LoadCommon then leaves
// those zeroed and the extended data empty.
inline constexpr int32_t kFirstVersionWithUserData = 45;
inline constexpr int32_t kFirstVersionWithPriority = 106;
} // namespace

// The serial number comes from one counter in the shared state, so records of all drawings and
// kinds draw from the same sequence.
ZvDbTableRecord::ZvDbTableRecord(ZvDbDrawing& drw, uint16_t recordKind)
    : CYqObject(0, recordKind, kDbRecordFamily), drawing(&drw), serial(++dbState().recordSerial)
{
}

// The hook runs after the assignment, so an override sees the name already cut.
void ZvDbTableRecord::SetName(std::u16string_view text)
{
    name.assign(text.substr(0, kRecordNameMax));
    OnNameSet();
}

void ZvDbTableRecord::SetDescription(std::u16string_view text)
{
    description.assign(text.substr(0, kRecordDescriptionMax));
}

// Every record writes its answer into the same shared string. To compare two records' display
// names, copy the first before asking for the second.
const std::u16string& ZvDbTableRecord::GetDisplayName() const
{
    std::u16string_view key;
    if (kind == kDbKindLinetype) {
        switch (flags & kLtypeKindMask) {
        case 1: key = u"PROP_CONTINUOUS"; break;
        case 2: key = u"PROP_BYBLOCK"; break;
        case 3: key = u"PROP_BYLAYER"; break;
        default: break;
        }
    } else if (kind == kDbKindTextStyle && (flags & kRecFlagStandard)) {
        key = u"PROP_STANDARD";
    } else if (kind == kDbKindBlock && static_cast<const ZvDbBlock*>(this)->IsModelSpace()) {
        key = u"BLK_MODEL";
    }
    std::u16string& shown = dbState().recordDisplayName;
    // A paper layout shows its own caption; otherwise a key found above is looked up in the
    // language texts, and without one the plain name is shown.
    if (kind == kDbKindBlock && static_cast<const ZvDbBlock*>(this)->IsPaperLayout())
        shown.assign(static_cast<const ZvDbBlock*>(this)->Caption());
    else
        shown.assign(key.empty() ? std::u16string_view(name) : yqLangText(key));
    return shown;
}

std::u16string ZvDbTableRecord::GetSerialText() const
{
    std::u16string text;
    // Widened to 64 bits, since negating the lowest 32-bit value would overflow.
    int64_t value = serial;
    const bool negative = value < 0;
    if (negative)
        value = -value;
    // Digits come out lowest first and go in at the front: 120 grows as "0", "20", "120". The test
    // at the end lets 0 still give one digit.
    do {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    if (negative)
        text.insert(text.begin(), u'-');
    return text;
}

// The old data is dropped before the size is checked, so a refused size leaves the record with
// none and both marks cleared.
bool ZvDbTableRecord::AllocXData(int32_t size)
{
    xdata.clear();
    xdata.shrink_to_fit();
    if (size < 1 || size > kXDataMaxBytes) {
        flags &= ~(kRecFlagXData | kRecFlagXDataText);
        return false;
    }
    xdata.assign(static_cast<size_t>(size), 0);
    flags = (flags | kRecFlagXData) & ~kRecFlagXDataText;
    return true;
}

// Copies as many bytes as the last allocation made room for; the caller's buffer must hold at
// least XDataSize() bytes.
bool ZvDbTableRecord::SetXDataBytes(const void* address)
{
    if (xdata.empty() || !address)
        return false;
    std::memcpy(xdata.data(), address, xdata.size());
    return true;
}

void ZvDbTableRecord::SetXDataString(std::u16string_view text)
{
    // Room for a closing zero: "abc" takes (3 + 1) * 2 = 8 bytes, of which 6 are copied and the
    // last 2 stay zero from AllocXData.
    const int32_t bytes = static_cast<int32_t>((text.size() + 1) * sizeof(char16_t));
    if (!AllocXData(bytes))
        return;
    std::memcpy(xdata.data(), text.data(), text.size() * sizeof(char16_t));
    // Set only now, because AllocXData clears the text mark.
    flags |= kRecFlagXDataText;
}

void ZvDbTableRecord::ClearUserData()
{
    userInts.fill(0);
    userReals.fill(0.0);
    xdata.clear();
    xdata.shrink_to_fit();
    flags &= ~(kRecFlagXData | kRecFlagXDataText);
}

void ZvDbTableRecord::CopyUserData(const ZvDbTableRecord& other)
{
    userInts = other.userInts;
    userReals = other.userReals;
    xdata = other.xdata;
    // Only the two extended-data marks follow the data; the other flags of this record stay its
    // own.
    const uint32_t xdataBits = kRecFlagXData | kRecFlagXDataText;
    flags = (flags & ~xdataBits) | (other.flags & xdataBits);
}

void ZvDbTableRecord::CopyFrom(const ZvDbTableRecord& other)
{
    flags = other.flags;
    description = other.description;
    CopyUserData(other);
    priority = other.priority;
}

// The order and widths here must match LoadCommon, which reads the fields back by position.
bool ZvDbTableRecord::SaveCommon(CYqStream& stream, int32_t writtenPriority) const
{
    stream.WriteU64(id);
    stream.WriteString(name);
    stream.WriteString(description);
    stream.WriteU32(flags);
    stream.WriteI32(writtenPriority);
    for (const int32_t v : userInts)
        stream.WriteI32(v);
    for (const double v : userReals)
        stream.WriteDouble(v);
    if (flags & kRecFlagXData) {
        stream.WriteI32(XDataSize());
        if (!xdata.empty())
            stream.Write(xdata.data(), xdata.size());
    }
    return !stream.Error();
}

// On failure the fields read so far stay in the record, so a caller that must not lose the old
// state tries the bytes on a scratch record first, as StateLoads does.
bool ZvDbTableRecord::LoadCommon(CYqStream& stream)
{
    ClearUserData();
    const int32_t version = stream.FileVersion();
    uint64_t readId = 0;
    stream.ReadId64(readId);
    id = readId;
    const bool nameRead = stream.ReadString(name, kRecordNameMax + 1);
    stream.ReadString(description, kRecordDescriptionMax + 1);
    flags = stream.ReadU32();
    // After the flags, so that the kind's reserved mark holds whatever the file's flags say.
    if (nameRead && !stream.Error())
        OnNameSet();
    priority = version >= kFirstVersionWithPriority ? stream.ReadI32() : 0;
    if (version < kFirstVersionWithUserData || stream.Error())
        return !stream.Error();
    for (int32_t& v : userInts)
        v = stream.ReadI32();
    for (double& v : userReals)
        v = stream.ReadDouble();
    if (flags & kRecFlagXData) {
        const int32_t size = stream.ReadI32();
        // Checked before the allocation, so that a damaged size cannot ask for more memory than
        // the stream has bytes left.
        if (size < 0 || size > kXDataMaxBytes || static_cast<uint32_t>(size) > stream.Remaining()) {
            stream.SetError();
        } else if (size > 0 && !stream.Error()) {
            xdata.assign(static_cast<size_t>(size), 0);
            if (!stream.Read(xdata.data(), xdata.size()))
                xdata.clear();
        }
    }
    return !stream.Error();
}
