// Fixture fonts of known glyph boxes and advances for the text tests, in a fonts folder of their
// own, and a drawing with a text style of each: "Plain" (straight strokes, not closed) and
// "Outline" (closed, curved outlines).
#pragma once

#include "ent_test_support.h"

#include "engine/base/tests/scratch_folder.h"
#include "engine/database/db_fonts.h"
#include "engine/database/db_state.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_text.h"
#include "engine/fonts/tests/fontbuilder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Font units per height.
inline constexpr double kTextFixtureUnits = 100.0;
// 'A': box 0.8 wide, advance 1.0, one closed rectangle; 'W': box and advance 1.0; 'I': box 0,
// advance 0.2, one open stroke; blank: box 0.5, advance 0.5, no contour.
inline constexpr double kFixtureABox = 0.8;
inline constexpr double kFixtureAAdvance = 1.0;
inline constexpr double kFixtureIAdvance = 0.2;
inline constexpr double kFixtureBlankAdvance = 0.5;

inline std::vector<fontbuilder::Point> TextFixtureRect(int16_t w, int16_t h)
{
    return {{0, 0, 1}, {w, 0, 1}, {w, h, 1}, {0, h, 1}, {0, 0, 1}};
}

inline fontbuilder::Font TextFixtureFont(bool outline)
{
    fontbuilder::Font font;
    font.name = outline ? "fixoutline" : "fixplain";
    font.filled = outline;
    font.pointFlags = outline;
    font.glyphs.push_back({u' ', 50, 50, "space", {}});
    font.glyphs.push_back({u'A', 80, 100, "A", {TextFixtureRect(80, 100)}});
    if (outline) {
        // A diamond of four quadratic pieces.
        font.glyphs.push_back(
            {u'O', 100, 110, "O", {{{0, 50, 1}, {0, 0, 0}, {50, 0, 1}, {100, 0, 0}, {100, 50, 1}, {100, 100, 0}, {50, 100, 1}, {0, 100, 0}, {0, 50, 1}}}});
    } else {
        font.glyphs.push_back({u'I', 0, 20, "I", {{{0, 0, 1}, {0, 100, 1}}}});
    }
    font.glyphs.push_back({u'W', 100, 100, "W", {TextFixtureRect(100, 100)}});
    return font;
}

class TextFontsScope {
public:
    TextFontsScope() : folder("zv_textfonts")
    {
        dbFontsInit();
        for (const bool outline : {false, true}) {
            const std::vector<uint8_t> bytes = fontbuilder::Build(TextFixtureFont(outline));
            std::ofstream out(folder.Path() / (outline ? "fixoutline.zvf" : "fixplain.zvf"), std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        dbState().fonts.fontsFolder = folder.Path().u16string();
        dbFontListBuild();
        DbFontManager& fm = dbState().fonts;
        for (CYqObject* o = fm.available.First(); o;) {
            CYqObject* next = o->Next();
            if (static_cast<ZvAvaFont*>(o)->trueType)
                fm.available.Delete(o);
            o = next;
        }
        fm.defaultTrueType = nullptr;
    }
    ~TextFontsScope()
    {
        dbFontsInit();
        dbState().fonts.fontsFolder.clear();
    }
    TextFontsScope(const TextFontsScope&) = delete;
    TextFontsScope& operator=(const TextFontsScope&) = delete;

private:
    ScratchFolder folder;
};

class TextDrawingTest : public EntDrawingTest {
protected:
    TextDrawingTest()
    {
        plain = drw.TextStyles().AddTextStyle(u"Plain", u"fixplain");
        outline = drw.TextStyles().AddTextStyle(u"Outline", u"fixoutline");
        plain->BindFont();
        outline->BindFont();
        drw.TextStyles().SetCurrent(plain);
        Forget();
    }

    // A text of model space in the plain style with the given string and height, laid out and
    // unreported; the log is empty afterwards.
    ZvDbText* AddText(std::u16string_view s, double height = 1.0, ZvDbTextStyle* style = nullptr)
    {
        auto* t = dynamic_cast<ZvDbText*>(model->NewEntity(kEntTypeText, true));
        EXPECT_NE(t, nullptr);
        if (!t)
            return nullptr;
        {
            const bool wasQuiet = model->quiet;
            model->quiet = true;
            t->SetStyle(style ? style : plain);
            t->SetText(s);
            t->SetHeight(height);
            model->quiet = wasQuiet;
        }
        t->Update();
        Forget();
        return t;
    }

    TextFontsScope fonts;
    ZvDbTextStyle* plain = nullptr;
    ZvDbTextStyle* outline = nullptr;
};
