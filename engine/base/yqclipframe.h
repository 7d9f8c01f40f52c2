// The frame of the engine's private clipboard formats: the content bytes followed by 40 zero
// bytes. The content is written twice, once only counted and once into the block, and the block
// is good only when the second pass wrote as much as the first counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// The zero bytes after the content.
inline constexpr size_t kYqClipFrameTail = 40;
// What a writer reports beyond the bytes it wrote; the block it writes into holds that much more
// than the content, since a memory stream never fills its block to the last byte.
inline constexpr uint64_t kYqClipFrameSlack = 8;

// Writes the content into the block, or with an empty block only counts it; answers the bytes
// written plus kYqClipFrameSlack, 0 when it failed.
using YqClipWriter = std::function<uint64_t(std::span<uint8_t> block)>;

// The framed block: N content bytes and kYqClipFrameTail zero bytes. Empty when the writer
// failed, wrote nothing, or wrote other than it counted.
std::vector<uint8_t> yqClipFrame(const YqClipWriter& write);
