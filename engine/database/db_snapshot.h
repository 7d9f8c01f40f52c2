// Entity snapshots as plain structs: a class keeps the values its undo snapshot holds in one
// struct of fixed layout whose bytes are the snapshot, checked against the class's snapshot size
// where it is declared. A size that is no multiple of 8 (a flag byte after the doubles) is kept
// by packing the struct:
//     #pragma pack(push, 1)
//     struct ArcSnap { double x, y, radius, start, sweep; uint8_t sector; };
//     #pragma pack(pop)
//     static_assert(sizeof(ArcSnap) == kArcSnapshotSize);
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

template <class S>
concept DbSnapshotValues = std::is_trivially_copyable_v<S> && std::is_standard_layout_v<S>;

// The snapshot's bytes.
template <DbSnapshotValues S>
std::array<uint8_t, sizeof(S)> dbSnapshotBytes(const S& values)
{
    std::array<uint8_t, sizeof(S)> bytes{};
    std::memcpy(bytes.data(), &values, sizeof(S));
    return bytes;
}

// Writes the snapshot into the front of the buffer; false (nothing written) when it is shorter.
template <DbSnapshotValues S>
bool dbSnapshotSave(const S& values, std::span<uint8_t> buffer)
{
    if (buffer.size() < sizeof(S))
        return false;
    std::memcpy(buffer.data(), &values, sizeof(S));
    return true;
}

// Reads the snapshot from the front of the buffer; false (values as they were) when it is shorter.
template <DbSnapshotValues S>
bool dbSnapshotLoad(std::span<const uint8_t> buffer, S& values)
{
    if (buffer.size() < sizeof(S))
        return false;
    std::memcpy(&values, buffer.data(), sizeof(S));
    return true;
}

// The values of a snapshot of exactly the struct's size.
template <DbSnapshotValues S>
S dbSnapshotValues(std::span<const uint8_t, sizeof(S)> bytes)
{
    S values{};
    std::memcpy(&values, bytes.data(), sizeof(S));
    return values;
}
