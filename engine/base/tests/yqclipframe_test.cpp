// The frame of the private clipboard formats: the content, then forty zero bytes, and nothing
// at all when the writer's two passes disagree.
#include "engine/base/yqclipframe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

TEST(YqClipFrame, TheFrameHoldsTheContentAndFortyZerosOrNothingWhenTheWriterMisreports)
{
    struct Case {
        const char* what;
        uint64_t counted;
        int64_t writtenDelta; // what the second pass reports against the first
        size_t size;
    };
    const Case cases[] = {
        {"as counted", 24 + kYqClipFrameSlack, 0, 24 + kYqClipFrameTail},
        {"wrote less", 24 + kYqClipFrameSlack, -1, 0},
        {"wrote more", 24 + kYqClipFrameSlack, 1, 0},
        {"nothing to write", kYqClipFrameSlack, 0, 0},
        {"writer failed", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> block = yqClipFrame([&c](std::span<uint8_t> out) -> uint64_t {
            if (out.empty())
                return c.counted;
            EXPECT_EQ(out.size(), c.counted) << "the memory pass gets the content and the slack";
            std::fill(out.begin(), out.end() - static_cast<std::ptrdiff_t>(kYqClipFrameSlack), uint8_t{0xAB});
            return static_cast<uint64_t>(static_cast<int64_t>(c.counted) + c.writtenDelta);
        });
        ASSERT_EQ(block.size(), c.size);
        if (c.size == 0)
            continue;
        EXPECT_TRUE(std::all_of(block.begin(), block.begin() + 24, [](uint8_t b) { return b == 0xAB; }));
        EXPECT_TRUE(std::all_of(block.begin() + 24, block.end(), [](uint8_t b) { return b == 0; }));
    }
}
