// Little-endian fields of the archive records.
#pragma once

#include <cstdint>
#include <span>
#include <string>

inline uint16_t zipGet16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
inline uint32_t zipGet32(std::span<const uint8_t> b, size_t at)
{
    return static_cast<uint32_t>(zipGet16(b, at)) | static_cast<uint32_t>(zipGet16(b, at + 2)) << 16;
}
inline uint64_t zipGet64(std::span<const uint8_t> b, size_t at)
{
    return static_cast<uint64_t>(zipGet32(b, at)) | static_cast<uint64_t>(zipGet32(b, at + 4)) << 32;
}

inline void zipPut16(std::string& out, uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void zipPut32(std::string& out, uint32_t v)
{
    zipPut16(out, v & 0xFFFF);
    zipPut16(out, v >> 16);
}
inline void zipPut64(std::string& out, uint64_t v)
{
    zipPut32(out, static_cast<uint32_t>(v));
    zipPut32(out, static_cast<uint32_t>(v >> 32));
}

inline constexpr uint32_t kZipLocalSig = 0x04034b50;
inline constexpr uint32_t kZipCentralSig = 0x02014b50;
inline constexpr uint32_t kZipEndSig = 0x06054b50;
inline constexpr uint32_t kZip64EndSig = 0x06064b50;
inline constexpr uint32_t kZip64LocatorSig = 0x07064b50;
inline constexpr size_t kZipLocalSize = 30;
inline constexpr size_t kZipCentralSize = 46;
inline constexpr size_t kZipEndSize = 22;
inline constexpr size_t kZip64EndSize = 56;
inline constexpr size_t kZip64LocatorSize = 20;
inline constexpr uint32_t kZip32Max = 0xFFFFFFFF;
inline constexpr uint16_t kZipUtf8Flag = 0x0800;

// Code page 437 for names stored without the UTF-8 flag.
std::u16string zipFromCp437(std::string_view bytes);
