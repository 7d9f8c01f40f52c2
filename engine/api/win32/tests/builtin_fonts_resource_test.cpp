// The engine library carries the built-in vector fonts as its resources 101 to 103 of type
// "BINARY", each a whole font.
#include "engine/fonts/yqfont.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <span>

namespace {

TEST(BuiltinFontResources, EngineLibraryHoldsTheThreeFonts)
{
    const HMODULE engine = LoadLibraryExW(L"Zorvik.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(engine, nullptr);
    const struct {
        int id;
        const char16_t* name;
    } fonts[] = {{101, u"simplex"}, {102, u"complex"}, {103, u"monotxt"}};
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.id);
        const HRSRC info = FindResourceW(engine, MAKEINTRESOURCEW(f.id), L"BINARY");
        ASSERT_NE(info, nullptr);
        const HGLOBAL data = LoadResource(engine, info);
        ASSERT_NE(data, nullptr);
        const auto* bytes = static_cast<const uint8_t*>(LockResource(data));
        CYqFont font(1);
        ASSERT_TRUE(font.LoadMemory(std::span(bytes, SizeofResource(engine, info))));
        EXPECT_EQ(font.Name(), f.name);
        // ASCII, the Latin-1 letters and the signs the engine writes.
        EXPECT_EQ(font.LoadedGlyphs(), 177);
        EXPECT_NE(font.GetGlyph(u'~', false), nullptr);
        EXPECT_NE(font.GetGlyph(u'\u2205', false), nullptr);
    }
    FreeLibrary(engine);
}

} // namespace
