// CYqStream: the engine's binary stream over a file, a memory block or nothing (counting only).
// Values are little-endian; texts are a 16-bit unit count and that many UTF-16 units.
#pragma once

#include "engine/base/yqcfile.h"
#include "engine/base/yqobject.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

inline constexpr size_t kStreamNameUnits = 255;         // the longest name a stream remembers
inline constexpr size_t kStreamMaxTextUnits = 65535;    // the most units a text record can hold
inline constexpr int32_t kStreamPaddedIdVersion = 40;   // from here, old identifiers carry 4 dropped bytes
inline constexpr int32_t kStreamWideIdVersion = 49;     // from here, identifiers are 8 bytes
inline constexpr char16_t kStreamMemoryName[] = u"Memory";
// A written file receives its bytes in blocks of this size, each written whole.
inline constexpr size_t kStreamWriteBlock = 256 * 1024;
// A read file is taken in blocks of this size, from which the values are then copied.
inline constexpr size_t kStreamReadBlock = 256 * 1024;

class CYqStream {
public:
    CYqStream() = default;
    CYqStream(const CYqStream&) = delete;
    CYqStream& operator=(const CYqStream&) = delete;

    // Back to an empty stream: no file (an open one is closed), no memory, everything zero.
    void Init();
    // Opens a file for writing (an existing file is emptied) or for reading.
    bool OpenFile(std::u16string_view name, bool write);
    // Works on a block of the given size; a null block with a non-zero size only counts.
    bool OpenMemory(uint32_t size, void* block);
    // Writes what a written file still holds back and closes the file when there is one; a
    // failure there fails the stream. Returns the byte count.
    uint32_t Close();

    void Write(const void* bytes, size_t length);
    bool Read(void* destination, size_t length);

    void WriteU8(uint8_t value) { WriteLE(value); }
    void WriteU16(uint16_t value) { WriteLE(value); }
    void WriteU32(uint32_t value) { WriteLE(value); }
    void WriteU64(uint64_t value) { WriteLE(value); }
    void WriteI8(int8_t value) { WriteLE(static_cast<uint8_t>(value)); }
    void WriteI16(int16_t value) { WriteLE(static_cast<uint16_t>(value)); }
    void WriteI32(int32_t value) { WriteLE(static_cast<uint32_t>(value)); }
    void WriteI64(int64_t value) { WriteLE(static_cast<uint64_t>(value)); }
    void WriteFloat(float value);
    void WriteDouble(double value);
    // The count of what follows, in a field of type U. A count the field cannot hold fails the
    // stream and writes nothing: the save fails rather than write a record that reads back as
    // something else. False when the stream has failed.
    template <class U> bool WriteCount(size_t count)
    {
        static_assert(std::is_integral_v<U>);
        if (count > static_cast<std::make_unsigned_t<U>>(std::numeric_limits<U>::max())) {
            error = true;
            return false;
        }
        WriteLE(static_cast<std::make_unsigned_t<U>>(count));
        return !error;
    }
    // A text longer than kStreamMaxTextUnits is cut to that length and fails the stream.
    void WriteString(std::u16string_view text);
    // The object's id; 0 for no object.
    void WriteObjectId(const CYqObject* object);

    // The typed readers return 0 when the read fails.
    uint8_t ReadU8() { return ReadLE<uint8_t>(); }
    uint16_t ReadU16() { return ReadLE<uint16_t>(); }
    uint32_t ReadU32() { return ReadLE<uint32_t>(); }
    uint64_t ReadU64() { return ReadLE<uint64_t>(); }
    int8_t ReadI8() { return static_cast<int8_t>(ReadLE<uint8_t>()); }
    int16_t ReadI16() { return static_cast<int16_t>(ReadLE<uint16_t>()); }
    int32_t ReadI32() { return static_cast<int32_t>(ReadLE<uint32_t>()); }
    int64_t ReadI64() { return static_cast<int64_t>(ReadLE<uint64_t>()); }
    float ReadFloat();
    double ReadDouble();
    // A number that must be finite (a coordinate, a size, an angle): anything else fails the
    // stream and reads 0, so that no record keeps it.
    double ReadFinite();
    // Reads a text into a buffer of destination.size() units and terminates it. A stored count
    // that leaves no room for the terminator fails the stream; the buffer is empty on failure.
    bool ReadString(std::span<char16_t> destination);
    // The same limit for a text that is kept as a string: at most capacity - 1 units.
    bool ReadString(std::u16string& text, size_t capacity);
    // Reads an identifier in the width the file version gives it when old identifiers are on;
    // the identifier is 0 when the read fails.
    bool ReadId64(uint64_t& id);

    bool Error() const { return error; }
    // A real written so far was not finite: the record that holds it would not load again, since
    // ReadFinite refuses it. A counting stream tells so of a record without writing it.
    bool WroteNonFinite() const { return wroteNonFinite; }
    // Fails the stream, as a record reader does when its data is inconsistent.
    void SetError() { error = true; }
    uint32_t ByteCount() const { return byteCount; }
    // The bytes a stream still holds for reading: the rest of a memory block or of a file read
    // (at most the most a 32-bit count reaches); 0 for a written file and a counting stream.
    uint32_t Remaining() const
    {
        if (file ? writing : !memoryCursor)
            return 0;
        const uint64_t size = file ? fileSize : memorySize;
        return byteCount <= size ? static_cast<uint32_t>(std::min<uint64_t>(size - byteCount, UINT32_MAX)) : 0;
    }
    // A read file's size, taken when it was opened; 0 for any other stream.
    uint64_t FileSize() const { return fileSize; }
    const std::u16string& Name() const { return name; }
    bool HasFile() const { return file != nullptr; }

    int32_t FileVersion() const { return fileVersion; }
    void SetFileVersion(int32_t version) { fileVersion = version; }
    bool OldIdReading() const { return oldIdReading; }
    void SetOldIdReading(bool on) { oldIdReading = on; }
    int32_t LoadResult() const { return loadResult; }
    void SetLoadResult(int32_t result) { loadResult = result; }

private:
    // A value goes straight into the block of a written file while it has room, and is read
    // straight from a memory block while it holds the bytes; everything else takes Write and Read.
    template <class U> void WriteLE(U value)
    {
        uint8_t bytes[sizeof(U)];
        for (size_t i = 0; i < sizeof(U); ++i)
            bytes[i] = static_cast<uint8_t>(value >> (8 * i));
        if (writing && !error && pending.size() + sizeof(U) <= pending.capacity() &&
            byteCount <= UINT32_MAX - sizeof(U)) {
            pending.insert(pending.end(), bytes, bytes + sizeof(U));
            byteCount += sizeof(U);
            return;
        }
        Write(bytes, sizeof(U));
    }
    template <class U> U ReadLE()
    {
        uint8_t bytes[sizeof(U)] = {};
        if (!error && !file && memoryCursor && byteCount <= memorySize && memorySize - byteCount >= sizeof(U)) {
            std::copy_n(memoryCursor, sizeof(U), bytes);
            memoryCursor += sizeof(U);
            byteCount += sizeof(U);
        } else if (!error && file && !writing && pending.size() - readAt >= sizeof(U)) {
            // A read file's value lies whole in the block taken last.
            std::copy_n(pending.data() + readAt, sizeof(U), bytes);
            readAt += sizeof(U);
            byteCount += sizeof(U);
        } else if (!Read(bytes, sizeof(U))) {
            return 0;
        }
        U value = 0;
        for (size_t i = 0; i < sizeof(U); ++i)
            value = static_cast<U>(value | static_cast<U>(U{bytes[i]} << (8 * i)));
        return value;
    }
    // Reads the count of a text for a buffer of capacity units with its terminator.
    bool ReadTextCount(size_t capacity, uint16_t& count);
    bool ReadUnits(char16_t* units, uint16_t count);
    // Reads from a read file through its block, taking the next block as the last runs out.
    bool ReadFromFile(uint8_t* destination, size_t length);
    // Adds to the byte count; false (and the stream fails) when the count would pass 32 bits.
    bool Count(size_t length);
    // Writes the held-back bytes of a written file; false (and the stream fails) when that fails.
    bool Flush();
    // Flushes and closes the file when there is one; false when either failed.
    bool CloseFile();

    std::u16string name; // at most kStreamNameUnits units
    YqCFile file;
    bool writing = false;
    // A read file's size, taken when it is opened.
    uint64_t fileSize = 0;
    // The bytes of a written file not yet handed to the system, or those of a read file taken
    // from the system and not all read yet (from readAt on); never more than one block.
    std::vector<uint8_t> pending;
    size_t readAt = 0;
    uint8_t* memoryCursor = nullptr;
    uint32_t byteCount = 0;
    uint32_t memorySize = 0;
    bool error = false;
    bool wroteNonFinite = false;
    int32_t fileVersion = 0;
    bool oldIdReading = false;
    int32_t loadResult = 0;
};
