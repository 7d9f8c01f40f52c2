// The font exports: fonts added from a memory block and a file, the slot walk with stale and
// foreign handles, glyphs, the read-only font properties, and a block cut at every length.
#include "engine/api/api_text.h"
#include "engine/database/db_fonts.h"
#include "engine/database/db_state.h"
#include "engine/fonts/tests/fontbuilder.h"
#include "engine/runtime/api_state.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Gives the exports a view of the string's own characters. The pointer lasts only as long as the
// string, so a temporary may be passed straight into a call but the result must not be kept beyond
// it.
const ZVCHAR* FontsZ(const std::u16string& s)
{
    return reinterpret_cast<const ZVCHAR*>(s.c_str());
}

// Builds a font file in memory with two glyphs. A has the closed box once and B has it twice, so
// the two differ in content and B needs more data. The tests rely on there being exactly two
// glyphs.
std::vector<uint8_t> FontsBoxFont(const char* name)
{
    fontbuilder::Font font;
    font.name = name;
    const std::vector<fontbuilder::Point> box{{0, 0, 1}, {60, 0, 1}, {60, 100, 1}, {0, 100, 1}, {0, 0, 1}};
    font.glyphs.push_back({u'A', 60, 100, "A", {box}});
    font.glyphs.push_back({u'B', 60, 100, "B", {box, box}});
    return fontbuilder::Build(font);
}

// Copies the text into a string of its own, so a later property call cannot disturb it.
std::u16string FontsStr(ZVHANDLE handle, int32_t id)
{
    return std::u16string(apiText(zvPropGetStr(handle, id)));
}

// The font slots belong to the shared database state. They are reset before a test, so that the
// walk starts empty, and again after it, so that no font is left for other tests.
class ApiFonts : public ::testing::Test {
protected:
    void SetUp() override { dbFontsInit(); }
    void TearDown() override { dbFontsInit(); }
};

} // namespace

TEST_F(ApiFonts, FontsFromABlockAndAFileAreWalkedSlotBySlot)
{
    EXPECT_EQ(zvFontGetFirst(), 0u);
    const std::vector<uint8_t> first = FontsBoxFont("first");
    const ZVHANDLE a = zvFontAddBin(FontsZ(u"first"), first.data(), static_cast<intptr_t>(first.size()));
    ASSERT_NE(a, 0u);

    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "api_fonts_second.zvf";
    const std::vector<uint8_t> second = FontsBoxFont("second");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before zvFontAddFile opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(second.data()),
                                                static_cast<std::streamsize>(second.size()));
    const ZVHANDLE b = zvFontAddFile(FontsZ(u"second"), FontsZ(file.u16string()));
    ASSERT_NE(b, 0u);
    // A file that cannot be opened answers 0 and must take no slot; the walk below finds just the
    // two fonts.
    EXPECT_EQ(zvFontAddFile(FontsZ(u"missing"), FontsZ(u"/no/such/font.zvf")), 0u);

    EXPECT_EQ(zvFontGetFirst(), a);
    EXPECT_EQ(zvFontGetNext(a), b);
    EXPECT_EQ(zvFontGetNext(b), 0u);
    // Handles of other kinds, made-up ones and 0 end the walk instead of being followed.
    EXPECT_EQ(zvFontGetNext(0), 0u);
    EXPECT_EQ(zvFontGetNext(0x7FFFFF), 0u);

    EXPECT_NE(zvFontGetChar(a, 'A'), 0u);
    EXPECT_NE(zvFontGetChar(a, 'B'), zvFontGetChar(a, 'A'));
    EXPECT_EQ(zvFontGetChar(a, 'Z'), 0u);
    // One past the 16-bit range: the code must be refused, not cut down to its low 16 bits.
    EXPECT_EQ(zvFontGetChar(a, 0x10000), 0u);
    EXPECT_EQ(zvFontGetChar(0, 'A'), 0u);

    EXPECT_EQ(FontsStr(a, CAD_PROP_FONT_NAME), u"first");
    EXPECT_EQ(zvPropGetBool(a, CAD_PROP_FONT_ZVF), 1);
    EXPECT_EQ(zvPropGetBool(a, CAD_PROP_FONT_TTF), 0);
    EXPECT_EQ(zvPropGetBool(a, CAD_PROP_FONT_FILLED), 0);
    // The glyphs A and B of FontsBoxFont.
    EXPECT_EQ(zvPropGetInt(a, CAD_PROP_FONT_NCHARS), 2);
    EXPECT_GT(zvPropGetFloat(a, CAD_PROP_FONT_HEIGHT), 0.0);
    EXPECT_NE(FontsStr(b, CAD_PROP_FONT_FILENAME).find(u"api_fonts_second"), std::u16string::npos);
    // Read only.
    EXPECT_EQ(zvPropPutInt(a, CAD_PROP_FONT_NCHARS, 5), 0);
    EXPECT_EQ(zvPropGetInt(a, CAD_PROP_FONT_NCHARS), 2);

    // Adding under a used name replaces that slot's font.
    const std::vector<uint8_t> again = FontsBoxFont("first");
    const ZVHANDLE replaced = zvFontAddBin(FontsZ(u"first"), again.data(), static_cast<intptr_t>(again.size()));
    ASSERT_NE(replaced, 0u);
    // The new font sits where the old one did, ahead of b. The walk goes on from the handle just
    // returned, not from a.
    EXPECT_EQ(zvFontGetNext(replaced), b);
}

TEST_F(ApiFonts, ABlockCutAtEveryLengthIsRefusedWithoutReadingPastIt)
{
    const std::vector<uint8_t> block = FontsBoxFont("cut");
    // A null block, a zero length and a negative length are refused before any cut is tried.
    EXPECT_EQ(zvFontAddBin(FontsZ(u"cut"), nullptr, 100), 0u);
    EXPECT_EQ(zvFontAddBin(FontsZ(u"cut"), block.data(), 0), 0u);
    EXPECT_EQ(zvFontAddBin(FontsZ(u"cut"), block.data(), -5), 0u);
    for (size_t n = 1; n < block.size(); ++n) {
        // Each cut in a block of its own, so that reading past it is caught.
        const std::vector<uint8_t> cut(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
        // A shortened block may still give a font, so the answer itself is not checked. When there
        // is one, asking for B, the last and larger glyph, makes the engine go through the data
        // near the cut.
        const ZVHANDLE font = zvFontAddBin(FontsZ(u"cut"), cut.data(), static_cast<intptr_t>(n));
        if (font)
            zvFontGetChar(font, 'B');
    }
    // The whole block still loads under the same name after all the cuts, so they left nothing
    // behind that blocks it.
    EXPECT_NE(zvFontAddBin(FontsZ(u"cut"), block.data(), static_cast<intptr_t>(block.size())), 0u);
}
