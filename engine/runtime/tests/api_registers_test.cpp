// The value registers and the text register of the property interface.
#include "engine/runtime/api_state.h"

#include <gtest/gtest.h>

namespace {

TEST(ApiValueRegisters, ClearingEmptiesEveryRegisterAndTheText)
{
    // The state outlives a test, so the next lines give each register a nonzero value and the text
    // some content; a clear that did nothing could otherwise pass.
    ApiState& s = apiState();
    s.apiValueRegisters = ApiValueRegisters{true, 42, 0x00400001u, 2.5, -7};
    apiSetResultText(u"Layer1");

    apiClearValueRegisters();
    const ApiValueRegisters& r = s.apiValueRegisters;
    EXPECT_FALSE(r.boolean);
    EXPECT_EQ(r.integer, 0);
    EXPECT_EQ(r.handle, 0u);
    EXPECT_EQ(r.real, 0.0);
    EXPECT_EQ(r.integer64, 0);
    // Built from a bare pointer, the view runs to the first zero unit, so this checks the
    // terminator at the front and not the units behind it.
    EXPECT_EQ(std::u16string_view(s.apiResultBuffer.data()), u"");
}

TEST(ApiValueRegisters, TextRegisterIsCutAndTerminated)
{
    // Must stay longer than the buffer: with room for all 9000 units nothing would be cut and the
    // size check below would fail.
    const std::u16string longText(9000, u'x');
    const char16_t* text = apiSetResultText(longText);
    EXPECT_EQ(text, apiState().apiResultBuffer.data());
    EXPECT_EQ(std::u16string_view(text).size(), kApiResultBufferUnits - 1);
}

} // namespace
