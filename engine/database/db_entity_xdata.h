// ZvXData: the extended-data block of an entity: a kind, a sub-kind and 1 to 255,999,999 bytes.
// Every live block is known by the address of its bytes, so that an address a host hands back is
// taken only while it names live data, with its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class ZvXData {
public:
    // A zeroed block; null for a size outside 1 to 255,999,999.
    static std::unique_ptr<ZvXData> Make(int32_t size, uint16_t kind, uint16_t subKind);
    std::unique_ptr<ZvXData> Copy() const;
    // Its bytes are known by their address, so a block is neither copied nor moved; when it goes,
    // the interface's extended-data cursor lets go of it if it was working on it.
    ZvXData(const ZvXData&) = delete;
    ZvXData& operator=(const ZvXData&) = delete;
    ~ZvXData();

    // The live block whose bytes start at the address, or null.
    static ZvXData* FindByAddress(const void* address);

    uint16_t Kind() const { return kind; }
    void SetKind(uint16_t value) { kind = value; }
    uint16_t SubKind() const { return subKind; }
    void SetSubKind(uint16_t value) { subKind = value; }
    int32_t Size() const { return size; }
    // The data bytes; at least eight are held, so short data can be read as a small header.
    std::span<uint8_t> Bytes() { return {bytes.data(), static_cast<size_t>(size)}; }
    std::span<const uint8_t> Bytes() const { return {bytes.data(), static_cast<size_t>(size)}; }
    uint8_t* Data() { return bytes.data(); }
    const uint8_t* Data() const { return bytes.data(); }

private:
    ZvXData(int32_t byteCount, uint16_t dataKind, uint16_t dataSubKind);

    uint16_t kind;
    uint16_t subKind;
    int32_t size;
    std::vector<uint8_t> bytes;
};
