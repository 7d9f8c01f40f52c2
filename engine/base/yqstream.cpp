// CYqStream: opening, the byte channel, texts and identifiers.
#include "engine/base/yqstream.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

void CYqStream::Init()
{
    CloseFile();
    name.clear();
    memoryCursor = nullptr;
    byteCount = 0;
    memorySize = 0;
    error = false;
    wroteNonFinite = false;
    fileVersion = 0;
    oldIdReading = false;
    loadResult = 0;
}

bool CYqStream::OpenFile(std::u16string_view fileName, bool write)
{
    CloseFile();
    memoryCursor = nullptr;
    memorySize = 0;
    byteCount = 0;
    wroteNonFinite = false;
    file = yqOpenCFile(fileName, write);
    writing = write;
    fileSize = 0;
    if (file && !write) {
        // The size bounds every count a reader checks; a file of no known size is refused.
        const int64_t size = yqCFileSize(file.get());
        if (size < 0)
            yqCloseCFile(file);
        else
            fileSize = static_cast<uint64_t>(size);
    }
    if (!file) {
        name.clear();
        error = true;
        return false;
    }
    // The stream writes and reads whole blocks itself; a second buffer in the C runtime would
    // only copy.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    pending.clear();
    readAt = 0;
    if (write)
        pending.reserve(kStreamWriteBlock);
    name = fileName.substr(0, kStreamNameUnits);
    error = false;
    loadResult = 0;
    return true;
}

bool CYqStream::OpenMemory(uint32_t size, void* block)
{
    // Writes would go to a file that stayed open, so a memory stream never keeps one.
    CloseFile();
    memoryCursor = static_cast<uint8_t*>(block);
    memorySize = size;
    byteCount = 0;
    wroteNonFinite = false;
    if (size == 0) {
        name.clear();
        error = true;
        return false;
    }
    name = kStreamMemoryName;
    error = false;
    loadResult = 0;
    return true;
}

uint32_t CYqStream::Close()
{
    // A written file whose last bytes could not be written is a failed stream.
    if (!CloseFile())
        error = true;
    name.clear();
    return byteCount;
}

bool CYqStream::Flush()
{
    if (pending.empty())
        return true;
    const bool ok = !error && std::fwrite(pending.data(), pending.size(), 1, file.get()) == 1;
    pending.clear();
    if (!ok)
        error = true;
    return ok;
}

bool CYqStream::CloseFile()
{
    if (!file)
        return true;
    const bool flushed = !writing || Flush();
    pending.clear();
    pending.shrink_to_fit();
    readAt = 0;
    writing = false;
    fileSize = 0;
    return yqCloseCFile(file) && flushed;
}

bool CYqStream::Count(size_t length)
{
    if (length > std::numeric_limits<uint32_t>::max() - byteCount) {
        error = true;
        return false;
    }
    byteCount += static_cast<uint32_t>(length);
    return true;
}

void CYqStream::Write(const void* bytes, size_t length)
{
    if (error || length == 0)
        return;
    if (file) {
        if (!writing) {
            error = true;
            return;
        }
        if (!Count(length))
            return;
        if (pending.size() + length > kStreamWriteBlock && !Flush())
            return;
        if (length >= kStreamWriteBlock) {
            if (std::fwrite(bytes, length, 1, file.get()) != 1)
                error = true;
            return;
        }
        const auto* first = static_cast<const uint8_t*>(bytes);
        pending.insert(pending.end(), first, first + length);
        return;
    }
    if (!Count(length) || !memoryCursor)
        return;
    // The block keeps at least one byte free: a write that would fill it exactly fails.
    if (byteCount >= memorySize) {
        error = true;
        return;
    }
    std::memcpy(memoryCursor, bytes, length);
    memoryCursor += length;
}

bool CYqStream::Read(void* destination, size_t length)
{
    if (error)
        return false;
    if (length == 0)
        return true;
    if (file) {
        // A read past the file's known end fails before it touches the file.
        if (!writing && length <= Remaining() && ReadFromFile(static_cast<uint8_t*>(destination), length))
            return true;
    } else if (memoryCursor && byteCount <= memorySize && length <= memorySize - byteCount) {
        std::memcpy(destination, memoryCursor, length);
        memoryCursor += length;
        return Count(length);
    }
    error = true;
    return false;
}

bool CYqStream::ReadFromFile(uint8_t* destination, size_t length)
{
    while (length > 0) {
        if (readAt == pending.size()) {
            // What the file still holds past the bytes read so far; the block is empty here.
            const size_t piece = std::min<size_t>(kStreamReadBlock, Remaining());
            pending.resize(piece);
            readAt = 0;
            if (piece == 0 || std::fread(pending.data(), piece, 1, file.get()) != 1) {
                pending.clear();
                return false;
            }
        }
        const size_t taken = std::min(length, pending.size() - readAt);
        std::memcpy(destination, pending.data() + readAt, taken);
        readAt += taken;
        destination += taken;
        length -= taken;
        if (!Count(taken))
            return false;
    }
    return true;
}

void CYqStream::WriteFloat(float value)
{
    wroteNonFinite = wroteNonFinite || !std::isfinite(value);
    WriteLE(std::bit_cast<uint32_t>(value));
}

void CYqStream::WriteDouble(double value)
{
    wroteNonFinite = wroteNonFinite || !std::isfinite(value);
    WriteLE(std::bit_cast<uint64_t>(value));
}

float CYqStream::ReadFloat()
{
    return std::bit_cast<float>(ReadLE<uint32_t>());
}

double CYqStream::ReadDouble()
{
    return std::bit_cast<double>(ReadLE<uint64_t>());
}

double CYqStream::ReadFinite()
{
    const double value = ReadDouble();
    if (std::isfinite(value))
        return value;
    SetError();
    return 0.0;
}

void CYqStream::WriteString(std::u16string_view text)
{
    // A count taken modulo 65536 would leave the units of a longer text to be read as the
    // following fields; the text is cut instead and the stream fails, so the save fails.
    const bool tooLong = text.size() > kStreamMaxTextUnits;
    if (tooLong)
        text = text.substr(0, kStreamMaxTextUnits);
    WriteU16(static_cast<uint16_t>(text.size()));
    if constexpr (std::endian::native == std::endian::little) {
        Write(text.data(), text.size() * sizeof(char16_t));
    } else {
        std::vector<uint8_t> bytes;
        bytes.reserve(text.size() * 2);
        for (const char16_t unit : text) {
            bytes.push_back(static_cast<uint8_t>(unit));
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
        }
        Write(bytes.data(), bytes.size());
    }
    if (tooLong)
        error = true;
}

void CYqStream::WriteObjectId(const CYqObject* object)
{
    WriteU64(object ? object->id : 0);
}

bool CYqStream::ReadTextCount(size_t capacity, uint16_t& count)
{
    count = 0;
    if (error)
        return false;
    if (capacity == 0) {
        // Not even the terminator fits.
        error = true;
        return false;
    }
    count = ReadU16();
    if (error)
        return false;
    if (count >= capacity) {
        error = true;
        return false;
    }
    return true;
}

bool CYqStream::ReadUnits(char16_t* units, uint16_t count)
{
    if (!Read(units, size_t{count} * sizeof(char16_t)))
        return false;
    if constexpr (std::endian::native != std::endian::little) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(units);
        for (uint16_t i = 0; i < count; ++i) {
            const uint8_t low = bytes[2 * i];
            const uint8_t high = bytes[2 * i + 1];
            units[i] = static_cast<char16_t>(low | high << 8);
        }
    }
    return true;
}

bool CYqStream::ReadString(std::span<char16_t> destination)
{
    if (!destination.empty())
        destination[0] = 0;
    uint16_t count = 0;
    if (!ReadTextCount(destination.size(), count))
        return false;
    if (!ReadUnits(destination.data(), count)) {
        destination[0] = 0;
        return false;
    }
    destination[count] = 0;
    return true;
}

bool CYqStream::ReadString(std::u16string& text, size_t capacity)
{
    text.clear();
    uint16_t count = 0;
    if (!ReadTextCount(capacity, count))
        return false;
    text.resize(count);
    if (!ReadUnits(text.data(), count)) {
        text.clear();
        return false;
    }
    return true;
}

bool CYqStream::ReadId64(uint64_t& id)
{
    id = 0;
    if (!oldIdReading || fileVersion >= kStreamWideIdVersion) {
        id = ReadU64();
        return !error;
    }
    // Older files stored identifiers as signed 32-bit values; from version 40 four more bytes
    // follow that carry nothing.
    const int64_t narrow = ReadI32();
    if (fileVersion >= kStreamPaddedIdVersion)
        ReadU32();
    if (error)
        return false;
    id = static_cast<uint64_t>(narrow);
    return true;
}
