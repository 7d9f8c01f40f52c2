// CPlineSet, a polyline list with a small header, and the polyline block: the binary form of a
// set that the drawing window puts on the clipboard and reads back when pasting.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/base/yqstream.h"
#include "engine/geometry/ge_itempline.h"

#include <array>
#include <cstdint>
#include <span>

// The name under which the block is registered as a clipboard format.
inline constexpr char16_t kPlinesClipboardFormat[] = u"CF_ZVPLINES";

// The block: every field is 8 bytes; a 64-byte head (item count, two integers, five reals), then
// per item its tag, its vertex count and the x, y of each vertex.
inline constexpr uint32_t kPlinesHeadBytes = 64;
inline constexpr uint32_t kPlinesItemHeadBytes = 16;
inline constexpr uint32_t kPlinesVertexBytes = 16;
// gePlinesSaveBlock reports the written bytes plus this. A memory stream never fills its block to
// the last byte, so a block that takes a set of n bytes must hold more than n; a writer passes at
// least what measuring reported and accepts the block when writing reports the same again.
inline constexpr uint32_t kPlinesBlockSlack = 8;

// A polyline list (all items CItemPline) with its header. Every set the engine builds keeps the
// header zero; the block carries it as it stands.
class CPlineSet : public CYqList {
public:
    std::array<int32_t, 2> headerInts{};
    std::array<double, 5> headerReals{};
};

// Writes the set in the block format; a failed write shows in the stream's error flag only.
bool gePlinesWrite(CYqStream& stream, const CPlineSet& set);
// Writes the set into the block, or with no block (a null data pointer) only measures it.
// Returns the written bytes plus kPlinesBlockSlack; 0 when the set did not fit.
uint64_t gePlinesSaveBlock(const CPlineSet& set, std::span<uint8_t> block);
// Clears the set's list and reads a block into it; false when the data end before the last
// item (the items read so far stay). Vertices come in through the merge rule, open and bare.
bool gePlinesRead(CYqStream& stream, CPlineSet& set);
// Reads the set from a block of the given size; false for an empty block or one whose counts
// ask for more bytes than it holds. Bytes after the last item are ignored.
bool gePlinesLoadBlock(CPlineSet& set, std::span<const uint8_t> block);
