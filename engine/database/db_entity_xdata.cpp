// ZvXData and the extended-data operations of an entity: allocation, copies, raw bytes and the
// engine's own text form (kind 10001).
#include "engine/database/db_entity.h"

#include "engine/runtime/api_state.h"
#include "engine/database/db_consts.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// The live blocks by the address of their bytes.
std::unordered_map<const uint8_t*, ZvXData*>& LiveBlocks()
{
    static std::unordered_map<const uint8_t*, ZvXData*> blocks;
    return blocks;
}

} // namespace

// The buffer is never resized after this, so its address stays the block's key for life. A size of
// 3 still gets the reserved minimum, zeroed, while Size() answers 3.
ZvXData::ZvXData(int32_t byteCount, uint16_t dataKind, uint16_t dataSubKind)
    : kind(dataKind), subKind(dataSubKind), size(byteCount),
      bytes(static_cast<size_t>(std::max(byteCount, kXDataReservedBytes)), 0)
{
    LiveBlocks()[bytes.data()] = this;
}

ZvXData::~ZvXData()
{
    // Members are destroyed only after this body, so bytes.data() is still the address the
    // constructor registered.
    LiveBlocks().erase(bytes.data());
    ApiState& s = apiState();
    if (s.xdataBuffer == bytes.data()) {
        s.xdataBuffer = nullptr;
        s.xdataSize = 0;
        s.xdataCursor = 0;
    }
}

ZvXData* ZvXData::FindByAddress(const void* address)
{
    const auto found = LiveBlocks().find(static_cast<const uint8_t*>(address));
    return found == LiveBlocks().end() ? nullptr : found->second;
}

std::unique_ptr<ZvXData> ZvXData::Make(int32_t byteCount, uint16_t dataKind, uint16_t dataSubKind)
{
    // Every size that passes is at least 1.
    if (byteCount < 1 || byteCount > kXDataMaxBytes)
        return nullptr;
    return std::unique_ptr<ZvXData>(new ZvXData(byteCount, dataKind, dataSubKind));
}

std::unique_ptr<ZvXData> ZvXData::Copy() const
{
    // The size was accepted when this block was made, so the range is not checked again. Equal
    // sizes give equal buffers, and the copy registers under its own address.
    std::unique_ptr<ZvXData> copy(new ZvXData(size, kind, subKind));
    std::copy(bytes.begin(), bytes.end(), copy->bytes.begin());
    return copy;
}

bool ZvDbEntity::AllocXData(int32_t size, uint16_t dataKind, uint16_t subKind)
{
    // The old block goes before the size is checked, so a refused size leaves the entity with no
    // data and its flag cleared.
    FreeXData();
    std::unique_ptr<ZvXData> made = ZvXData::Make(size, dataKind, subKind);
    if (!made)
        return false;
    StoreXData(std::move(made));
    flags |= kEntFlagXData;
    return true;
}

void ZvDbEntity::FreeXData()
{
    StoreXData(nullptr);
    flags &= ~kEntFlagXData;
}

bool ZvDbEntity::CopyXDataFrom(const ZvXData& other)
{
    // Copying a block onto itself would replace it by an equal one at another address, and an
    // address the host still holds would no longer be found.
    if (&other == XData())
        return true;
    StoreXData(other.Copy());
    flags |= kEntFlagXData;
    return true;
}

bool ZvDbEntity::SetXDataBytes(const void* address)
{
    ZvXData* xdata = XData();
    if (!xdata || !address)
        return false;
    // The block's own size decides the length, so the caller must have that many readable bytes at
    // the address.
    std::memcpy(xdata->Data(), address, static_cast<size_t>(xdata->Size()));
    return true;
}

bool ZvDbEntity::SetXDataString()
{
    const std::u16string_view text = apiResultText();
    // One unit more for the terminator: 3 characters take (3 + 1) * 2 = 8 bytes. The new block is
    // zeroed, so the terminator is never written.
    const int32_t bytes = static_cast<int32_t>((text.size() + 1) * sizeof(char16_t));
    if (!AllocXData(bytes, kXDataKindText, 0))
        return false;
    std::memcpy(XData()->Data(), text.data(), text.size() * sizeof(char16_t));
    return true;
}

bool ZvDbEntity::GetXDataString(size_t capacity, std::u16string& out) const
{
    out.clear();
    const ZvXData* xdata = XData();
    // HasXDataString also rules out a null block before its size is read. The capacity counts
    // UTF-16 units: a text of 3 characters holds 8 bytes, so 4 is refused and 5 accepted.
    if (!HasXDataString() || static_cast<size_t>(xdata->Size()) >= 2 * capacity)
        return false;
    // Rounds down, so an odd last byte is left out.
    const size_t units = static_cast<size_t>(xdata->Size()) / sizeof(char16_t);
    out.resize(units);
    std::memcpy(out.data(), xdata->Data(), units * sizeof(char16_t));
    // The stored terminator, or a missing one in data that a host wrote itself.
    out.resize(std::min(units, out.find(u'\0')));
    return true;
}

bool ZvDbEntity::HasXDataString() const
{
    const ZvXData* xdata = XData();
    return xdata && xdata->Kind() == kXDataKindText;
}
