// The polyline block: writer and reader of a polyline set, field by field side by side.
#include "engine/geometry/ge_plineset.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace {

constexpr uint64_t kNoEnd = std::numeric_limits<uint64_t>::max();

// Integers go out sign-extended to 8 bytes and come back from the low 32 bits.
void WriteInt(CYqStream& stream, int32_t value) { stream.WriteI64(value); }
int32_t ReadInt(CYqStream& stream) { return static_cast<int32_t>(static_cast<uint32_t>(stream.ReadU64())); }

// Counts go out as unsigned 8 bytes and come back from the low 32 bits.
void WriteCount(CYqStream& stream, uint32_t count) { stream.WriteU64(count); }
uint32_t ReadCount(CYqStream& stream) { return static_cast<uint32_t>(stream.ReadU64()); }

// True when count records of the given size fit between the stream's position and the end.
bool Fits(const CYqStream& stream, uint64_t end, uint64_t count, uint64_t recordBytes)
{
    const uint64_t at = stream.ByteCount();
    return at <= end && count <= (end - at) / recordBytes;
}

// A count that the data cannot hold fails the stream before anything is read for it.
bool CheckCount(CYqStream& stream, uint64_t end, uint64_t count, uint64_t recordBytes)
{
    if (!stream.Error() && Fits(stream, end, count, recordBytes))
        return true;
    stream.SetError();
    return false;
}

void WriteHead(CYqStream& stream, const CPlineSet& set, uint32_t itemCount)
{
    WriteCount(stream, itemCount);
    for (const int32_t value : set.headerInts)
        WriteInt(stream, value);
    for (const double value : set.headerReals)
        stream.WriteDouble(value);
}

bool ReadHead(CYqStream& stream, CPlineSet& set, uint32_t& itemCount)
{
    itemCount = ReadCount(stream);
    for (int32_t& value : set.headerInts)
        value = ReadInt(stream);
    for (double& value : set.headerReals)
        value = stream.ReadDouble();
    return !stream.Error();
}

void WriteItem(CYqStream& stream, const CItemPline& item)
{
    WriteInt(stream, item.tag);
    WriteCount(stream, static_cast<uint32_t>(item.Count()));
    for (const CGeVertex* v = item.FirstVertex(); v; v = v->NextVertex()) {
        stream.WriteDouble(v->point.x);
        stream.WriteDouble(v->point.y);
    }
}

// The item is appended once its tag is read, and keeps the vertices read before a failure.
bool ReadItem(CYqStream& stream, CPlineSet& set, uint64_t end)
{
    const int32_t tag = ReadInt(stream);
    if (stream.Error())
        return false;
    CItemPline* item = set.Append(std::make_unique<CItemPline>(tag));
    const uint32_t vertexCount = ReadCount(stream);
    if (vertexCount > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ||
        !CheckCount(stream, end, vertexCount, kPlinesVertexBytes))
        return false;
    for (uint32_t k = 0; k < vertexCount; ++k) {
        const double x = stream.ReadDouble();
        const double y = stream.ReadDouble();
        if (stream.Error())
            return false;
        item->AddPoint(x, y, 0.0);
    }
    return true;
}

// Reads a set whose data end at the given stream position (kNoEnd when only the stream knows).
bool ReadSet(CYqStream& stream, CPlineSet& set, uint64_t end)
{
    set.Clear();
    uint32_t itemCount = 0;
    if (!ReadHead(stream, set, itemCount) || !CheckCount(stream, end, itemCount, kPlinesItemHeadBytes))
        return false;
    for (uint32_t i = 0; i < itemCount; ++i)
        if (!ReadItem(stream, set, end))
            return false;
    return true;
}

uint32_t StreamSize(size_t size)
{
    return static_cast<uint32_t>(std::min<size_t>(size, std::numeric_limits<uint32_t>::max()));
}

} // namespace

bool gePlinesWrite(CYqStream& stream, const CPlineSet& set)
{
    const size_t itemCount = set.Count();
    // The count field holds 32 bits; a longer list cannot be read back.
    if (itemCount > std::numeric_limits<uint32_t>::max()) {
        stream.SetError();
        return true;
    }
    WriteHead(stream, set, static_cast<uint32_t>(itemCount));
    for (const CYqObject* item = set.First(); item; item = item->Next())
        WriteItem(stream, static_cast<const CItemPline&>(*item));
    return true;
}

bool gePlinesRead(CYqStream& stream, CPlineSet& set)
{
    return ReadSet(stream, set, kNoEnd);
}

uint64_t gePlinesSaveBlock(const CPlineSet& set, std::span<uint8_t> block)
{
    CYqStream stream;
    if (block.data())
        stream.OpenMemory(StreamSize(block.size()), block.data());
    else
        stream.OpenMemory(1, nullptr);
    gePlinesWrite(stream, set);
    const uint32_t written = stream.Close();
    // A write that did not fit leaves the block short of the set, whatever the count says.
    if (stream.Error())
        return 0;
    return uint64_t{written} + kPlinesBlockSlack;
}

bool gePlinesLoadBlock(CPlineSet& set, std::span<const uint8_t> block)
{
    CYqStream stream;
    const uint32_t size = StreamSize(block.size());
    // The stream only reads from a block it was opened on for reading.
    if (!stream.OpenMemory(size, const_cast<uint8_t*>(block.data())))
        return false;
    const bool read = ReadSet(stream, set, size);
    stream.Close();
    return read;
}
