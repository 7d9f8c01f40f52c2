// A font manager for one test: a fonts folder of its own with the built-in fonts (as the build
// makes them), shape fonts and a filled font; the built-in fonts in slots 0 and 1. Everything is
// emptied again when the scope ends.
#pragma once

#include "zv_test_paths.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/database/db_fonts.h"
#include "engine/database/db_state.h"
#include "engine/fonts/tests/fontbuilder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

inline std::filesystem::path BuiltinFontFile(const char* name)
{
    return std::filesystem::path(zvBuiltinFontDir) / (std::string(name) + ".xqf");
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A square of the given size in font units, as one closed contour.
inline std::vector<fontbuilder::Point> Square(int16_t size)
{
    return {{0, 0, 1}, {size, 0, 1}, {size, size, 1}, {0, size, 1}, {0, 0, 1}};
}

// Glyph 135 "TRACK1" (a square of half the font height), glyph 66 "B" (two squares).
inline fontbuilder::Font ShapeFont(bool filled, const char* name = nullptr)
{
    fontbuilder::Font font;
    font.name = name ? name : filled ? "filled" : "shapes";
    font.filled = filled;
    font.glyphs.push_back({66, 100, 120, "B", {Square(40), Square(20)}});
    font.glyphs.push_back({135, 50, 60, "TRACK1", {Square(50)}});
    return font;
}

class FontManagerScope {
public:
    FontManagerScope() : folder("zv_fonts")
    {
        dbFontsInit();
        std::filesystem::copy_file(BuiltinFontFile("simplex"), folder.Path() / "simplex.zvf");
        std::filesystem::copy_file(BuiltinFontFile("complex"), folder.Path() / "complex.zvf");
        WriteBytes(folder.Path() / "shapes.zvf", fontbuilder::Build(ShapeFont(false)));
        WriteBytes(folder.Path() / "filled.zvf", fontbuilder::Build(ShapeFont(true)));
        // A font whose header names it otherwise than its file.
        WriteBytes(folder.Path() / "stencil.zvf", fontbuilder::Build(ShapeFont(false, "Stencil Face")));
        dbState().fonts.fontsFolder = folder.Path().u16string();
        dbFontAddFile(u"simplex", BuiltinFontFile("simplex").u16string());
        dbFontAddFile(u"complex", BuiltinFontFile("complex").u16string());
        BuildList();
    }
    ~FontManagerScope()
    {
        dbFontsInit();
        dbState().fonts.fontsFolder.clear();
    }
    FontManagerScope(const FontManagerScope&) = delete;
    FontManagerScope& operator=(const FontManagerScope&) = delete;

    const std::filesystem::path& Path() const { return folder.Path(); }

    // The available fonts of the folder only: the installed fonts of the machine (under Wine)
    // are taken out again, so that every test sees the same list.
    static void BuildList()
    {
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

private:
    ScratchFolder folder;
};
