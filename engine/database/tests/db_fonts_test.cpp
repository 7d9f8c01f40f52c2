// The font manager: its slots, the font map, the available fonts and opening a font by name.
#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/database/db_fonts.h"
#include "engine/database/db_state.h"
#include "engine/database/tests/db_fonts_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Binary mode keeps the bytes exactly as stored. A file that can't be opened gives an empty vector
// and no error, so a wrong path shows up only in the check that uses the result.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode matters here because the font map test compares line endings, which text mode could
// translate.
std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An existing file is replaced, and binary mode writes the line endings just as the test spells
// them.
void WriteText(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// Copies the replacement list in its own order, so the result stays usable after the map is loaded
// again.
std::vector<std::pair<std::u16string, std::u16string>> Pairs()
{
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    for (const ZvRepFont* p = dbFontFirstReplacement(); p; p = p->NextPair())
        pairs.emplace_back(p->name, p->replacement);
    return pairs;
}

} // namespace

TEST(DbFonts, ANameAlreadyHeldReplacesItsSlotAndNewNamesTakeTheNextOne)
{
    FontManagerScope scope;
    DbFontManager& fm = dbState().fonts;
    // The scope starts with two slots in use, so the next new name must land in slots[2].
    ASSERT_EQ(fm.slotCount, 2u);
    const std::vector<uint8_t> shapes = ReadBytes(scope.Path() / "shapes.zvf");
    ASSERT_TRUE(dbFontAddBinary(u"extra", shapes));
    EXPECT_EQ(fm.slotCount, 3u);
    EXPECT_EQ(dbFontFind(u"extra"), fm.slots[2].get());
    EXPECT_EQ(dbFontFind(u"Extra"), nullptr) << "the slot names heed case";

    // The same name again: the slot's font is replaced, the count stays.
    ASSERT_TRUE(dbFontAddFile(u"extra", (scope.Path() / "filled.zvf").u16string()));
    EXPECT_EQ(fm.slotCount, 3u);
    // The filled flag tells that the slot now holds the font from filled.zvf. The font is looked
    // up again rather than kept from before the replacement.
    EXPECT_TRUE(dbFontFind(u"extra")->Filled());
}

TEST(DbFonts, FullSlotsRefuseANewNameAndNeverGiveAwaySlotZero)
{
    FontManagerScope scope;
    DbFontManager& fm = dbState().fonts;
    const std::vector<uint8_t> shapes = ReadBytes(scope.Path() / "shapes.zvf");
    // The letter follows the slot index. With two slots in use the first name is "font" plus 'A' +
    // 2, which is fontC, the name replaced at the end of this test.
    for (size_t i = fm.slotCount; i < kFontSlots; ++i)
        ASSERT_TRUE(dbFontAddBinary(u"font" + std::u16string(1, static_cast<char16_t>(u'A' + i)), shapes));
    ASSERT_EQ(fm.slotCount, kFontSlots);
    // Once the slots are full a new name is refused from bytes and from a file alike, and neither
    // attempt changes the count.
    EXPECT_FALSE(dbFontAddBinary(u"sixteenth", shapes));
    EXPECT_FALSE(dbFontAddFile(u"sixteenth", (scope.Path() / "shapes.zvf").u16string()));
    EXPECT_EQ(fm.slotCount, kFontSlots);
    ASSERT_NE(dbFontFind(u"simplex"), nullptr);
    // Slot 0 is what dbFontOpen falls back to, so a new font must not push simplex out of it. The
    // glyph count shows that the font itself is still loaded, not just its name.
    EXPECT_EQ(dbFontFind(u"simplex"), fm.slots[0].get());
    EXPECT_GT(fm.slots[0]->GlyphCount(), 90u);
    // A name already held is still replaced with every slot used.
    EXPECT_TRUE(dbFontAddBinary(u"fontC", shapes));
}

TEST(DbFonts, AFailedAddKeepsTheFontItsSlotHadAndGivesBackASlotItTook)
{
    FontManagerScope scope;
    DbFontManager& fm = dbState().fonts;
    // Eight bytes with no font data after them, which the loader has to refuse.
    const std::vector<uint8_t> broken = {'X', 'Q', 'F', 'O', 'N', 'T', '0', '2'};
    const std::u16string missing = (scope.Path() / "missing.zvf").u16string();
    struct Case {
        const char* what;
        bool ok;
    };
    // The three adds all run while this list is being built, before the first pass of the loop.
    // The checks therefore see the state after all three failures, and c.what only tells whose
    // return value is being tested.
    for (const Case& c : {Case{"bytes", dbFontAddBinary(u"simplex", broken)},
                          Case{"file", dbFontAddFile(u"simplex", missing)},
                          Case{"resource", dbFontAddResource(nullptr, u"simplex", 101, true)}}) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.ok);
        EXPECT_EQ(fm.slotCount, 2u);
        ASSERT_EQ(dbFontFind(u"simplex"), fm.slots[0].get());
        EXPECT_GT(fm.slots[0]->GlyphCount(), 90u) << "slot 0, the fallback, keeps its font";
    }
    // A new name needs a slot before its font can be kept. When loading fails that slot is given
    // back, so the count stays at 2 and the name can't be found.
    EXPECT_FALSE(dbFontAddBinary(u"new", broken));
    EXPECT_EQ(fm.slotCount, 2u);
    EXPECT_EQ(dbFontFind(u"new"), nullptr);
}

TEST(DbFonts, TheFontMapIsReadUpToAnEmptyLineSkippingLinesWithoutPairs)
{
    FontManagerScope scope;
    const std::filesystem::path map = scope.Path() / "Zorvik.fmp";
    // The first line ends in CR LF and must lose both. The next three are skipped: one has no
    // semicolon, one has no name and one has no replacement. The extra semicolons after "complex"
    // are dropped. The last name pair uses single Latin-1 bytes. The empty line ends the map, so
    // "after;end" is not read. A hex escape swallows every hex digit that follows it, so the
    // character after \xe9 or \xc4 must not be one.
    WriteText(map, "txt;simplex\r\n"
                   "no pair here\n"
                   ";nothing replaced\n"
                   "empty;\n"
                   "romans;complex;;\n"
                   "last;one\n"
                   "Caf\xe9;\xc4rial\n"
                   "\n"
                   "after;end\n");
    yqWriteFuzzSeed("fontmap", ReadText(map), 0);
    ASSERT_TRUE(dbFontMapLoad(map.u16string()));
    using P = std::pair<std::u16string, std::u16string>;
    EXPECT_EQ(Pairs(), (std::vector<P>{{u"txt", u"simplex"},
                                       {u"romans", u"complex"},
                                       {u"last", u"one"},
                                       {u"Caf\u00e9", u"\u00c4rial"}}));

    // Written back and read again, the pairs stay.
    ASSERT_TRUE(dbFontMapSave());
    // The save takes no path and writes to the map loaded last. Only the pairs come back, with
    // plain LF endings, so the skipped lines, the extra semicolons and the part after the empty
    // line are gone.
    EXPECT_EQ(ReadText(map), "txt;simplex\nromans;complex\nlast;one\nCaf\xe9;\xc4rial\n");
    ASSERT_TRUE(dbFontMapLoad(map.u16string()));
    EXPECT_EQ(Pairs().size(), 4u);

    // A missing map leaves no pairs, and nothing is written for none.
    EXPECT_FALSE(dbFontMapLoad((scope.Path() / "none.fmp").u16string()));
    EXPECT_TRUE(Pairs().empty());
}

TEST(DbFonts, TheAvailableListHoldsTheFolderFontsByHeaderName)
{
    FontManagerScope scope;
    // Both files must exist before BuildList scans the folder. Two bytes can't hold a font header,
    // so short.zvf is listed under its file name without the extension. The text file must not
    // appear at all.
    WriteText(scope.Path() / "short.zvf", "XQ");
    WriteText(scope.Path() / "notes.txt", "not a font");
    scope.BuildList();
    std::vector<std::u16string> faces;
    uint64_t number = 0;
    for (const ZvAvaFont* f = dbFontFirstAvailable(); f; f = f->NextFont()) {
        faces.push_back(f->faceName + u"=" + f->fileName);
        // The ids count up from 1 in list order, without gaps.
        EXPECT_EQ(f->id, ++number);
        EXPECT_FALSE(f->trueType);
        EXPECT_GT(f->fileSize, 0);
    }
    // Most faces equal the file name, but stencil.zvf appears as "Stencil Face", the name from its
    // header. The order expected is alphabetical by file name.
    EXPECT_EQ(faces, (std::vector<std::u16string>{u"complex=complex.zvf", u"filled=filled.zvf",
                                                  u"shapes=shapes.zvf", u"short=short.zvf",
                                                  u"simplex=simplex.zvf", u"Stencil Face=stencil.zvf"}));
}

TEST(DbFonts, AvailableFontsAreFoundByFaceOrByFileWithEachExtension)
{
    FontManagerScope scope;
    scope.BuildList();
    // The system faces are added by hand, so the outcome doesn't depend on the fonts installed on
    // the machine. The second entry stands for two faces that share one file.
    dbFontAddSystemFaces(u"Arial (TrueType)", u"arial.ttf", 1000);
    dbFontAddSystemFaces(u"Cambria & Cambria Math (TrueType)", u"cambria.ttc", 2000);
    struct Case {
        int32_t filter;
        std::u16string_view name;
        const char16_t* file; // null: none
    };
    // Faces match without regard to case but only as a whole, so "stencil" doesn't find "Stencil
    // Face". For .shx and .shp names the folder is dropped and the rest is matched to the .zvf
    // font, whereas "shapes.zvf" itself finds nothing. TrueType files are found by their full file
    // name, so arial.otf doesn't find arial.ttf. The filter excludes fonts of the other kind even
    // when the name fits.
    const Case cases[] = {
        {kFontFilterAny, u"SHAPES", u"shapes.zvf"},
        {kFontFilterVector, u"stencil face", u"stencil.zvf"},
        {kFontFilterAny, u"stencil", nullptr},
        {kFontFilterTrueType, u"shapes", nullptr},
        {kFontFilterAny, u"C:\\fonts\\shapes.shx", u"shapes.zvf"},
        {kFontFilterAny, u"shapes.SHP", u"shapes.zvf"},
        {kFontFilterAny, u"shapes.zvf", nullptr},
        {kFontFilterAny, u"ARIAL.TTF", u"arial.ttf"},
        {kFontFilterVector, u"arial.ttf", nullptr},
        {kFontFilterTrueType, u"Cambria Math", u"cambria.ttc"},
        {kFontFilterAny, u"cambria.ttc", u"cambria.ttc"},
        {kFontFilterAny, u"arial.otf", nullptr},
        {kFontFilterAny, u"unknown", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        const ZvAvaFont* found = dbFontFindAvailable(c.filter, c.name);
        // A null file means that no font may be found. The continue keeps the checks below from
        // reading through a null pointer.
        if (!c.file) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->fileName, c.file);
    }
}

TEST(DbFonts, SystemFacesAreReducedToFamiliesAndListedOnce)
{
    FontManagerScope scope;
    // The "(TrueType)" ending and the style words are cut off, even with a double space before the
    // bracket. The first three entries all become "Arial", which is listed once. The ampersands
    // split the Gulim entry into three faces, and the last entry shows that the ending may be
    // absent.
    dbFontAddSystemFaces(u"Arial (TrueType)", u"arial.ttf", 10);
    dbFontAddSystemFaces(u"Arial Bold Italic (TrueType)", u"arialbi.ttf", 11);
    dbFontAddSystemFaces(u"Arial Extra Bold  (TrueType)", u"ariblk.ttf", 12);
    dbFontAddSystemFaces(u"Gulim & GulimChe & Dotum (TrueType)", u"gulim.ttc", 13);
    dbFontAddSystemFaces(u"Courier New Italic", u"couri.ttf", 14);
    std::vector<std::u16string> faces;
    // The list already holds the vector fonts of the folder, so only TrueType entries are
    // collected.
    for (const ZvAvaFont* f = dbFontFirstAvailable(); f; f = f->NextFont())
        if (f->trueType)
            faces.push_back(f->faceName);
    EXPECT_EQ(faces, (std::vector<std::u16string>{u"Arial", u"Gulim", u"GulimChe", u"Dotum", u"Courier New"}));
}

TEST(DbFonts, OpeningFallsBackToTheDefaultTrueTypeFontOrToSlotZero)
{
    FontManagerScope scope;
    scope.BuildList();
    // One font object receives every result, so each successful open has to replace what the one
    // before left in it.
    CYqFont font(0);
    // A slot, by name without regard to case.
    ASSERT_TRUE(dbFontOpen(u"COMPLEX", font, false));
    // The name is the slot's own spelling, not the one asked for. dbFontFind, by contrast, heeds
    // case.
    EXPECT_EQ(font.Name(), u"complex");
    // A vector font of the folder by face name and by file name.
    ASSERT_TRUE(dbFontOpen(u"Stencil Face", font, false));
    EXPECT_EQ(font.Name(), u"Stencil Face");
    ASSERT_TRUE(dbFontOpen(u"filled.shx", font, false));
    // The folder has no filled.shx; the name leads to filled.zvf by the same extension rule as in
    // dbFontFindAvailable.
    EXPECT_EQ(font.Name(), u"filled");
    EXPECT_TRUE(font.Filled());
    // Unknown of either kind: slot 0 (no TrueType font can be made here).
    ASSERT_TRUE(dbFontOpen(u"nowhere", font, false));
    EXPECT_EQ(font.Name(), u"simplex");
    EXPECT_FALSE(font.IsTrueType());
    ASSERT_TRUE(dbFontOpen(u"nowhere", font, true));
    EXPECT_EQ(font.Name(), u"simplex");
    // Without any slot nothing can be opened.
    dbFontsInit();
    // The same call succeeded above through slot 0. With the slots emptied there is no fallback
    // left, so it fails.
    EXPECT_FALSE(dbFontOpen(u"nowhere", font, false));
}

TEST(DbFonts, OnlyPlainFileNamesOfTheFontsFolderAreOpened)
{
    FontManagerScope scope;
    EXPECT_FALSE(dbFontFolderFile(u"shapes.zvf").empty());
    // An empty path means refusal. Both kinds of slash and the drive prefix are refused, and so
    // are device names, in either case and with an extension, as in nul.zvf. Two dots are refused
    // even inside a name, as in a..b.zvf.
    for (const std::u16string_view name :
         {u"..", u"../shapes.zvf", u"..\\shapes.zvf", u"sub/shapes.zvf", u"sub\\shapes.zvf", u"C:shapes.zvf",
          u"/etc/passwd", u"CON", u"nul.zvf", u"com1.zvf", u"LPT9", u"", u"a..b.zvf"}) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        EXPECT_TRUE(dbFontFolderFile(name).empty());
    }
}

TEST(DbFonts, HandlesOfAvailableFontsGoStaleWhenTheListIsBuiltAgain)
{
    FontManagerScope scope;
    const ZvAvaFont* first = dbFontFirstAvailable();
    ASSERT_NE(first, nullptr);
    const ApiHandle handle = first->Handle();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(apiHandleGet<ZvAvaFont>(handle), first);
    // A lookup checks the kind as well as the number, so a handle can't be taken for an object of
    // another type.
    EXPECT_EQ(apiHandleGet<CYqFont>(handle), nullptr) << "another kind";
    dbFontListBuild();
    // The pointer in first must not be used after the rebuild. The handle can still be asked for,
    // and it gives null.
    EXPECT_EQ(apiHandleGet<ZvAvaFont>(handle), nullptr);
    const ApiHandle slotHandle = dbFontFind(u"simplex")->Handle();
    EXPECT_EQ(apiHandleGet<CYqFont>(slotHandle), dbFontFind(u"simplex"));
}

// A font of the fonts folder that lacks a code draws it from the first other vector font of the
// slots that has it (the built-in ones hold Latin-1 and the engine's signs); only a code no font
// has is drawn as the box.
TEST(DbFonts, ACodeAFontLacksIsDrawnFromAnotherFontBeforeTheBox)
{
    FontManagerScope scope;
    // The new font takes the third slot, behind the built-in ones, so the search for a missing
    // code meets simplex in slot 0 first.
    ASSERT_TRUE(dbFontAddFile(u"extra", (scope.Path() / "shapes.zvf").u16string()));
    CYqFont& shapes = *dbFontFind(u"extra");
    CYqFont& simplex = *dbFontFind(u"simplex");
    // With false GetGlyph gives only the font's own glyph, or null, so these are the true sources.
    // The loop first asserts that each is there, then compares addresses: a borrowed glyph is the
    // other font's own object, not a copy.
    const struct {
        char16_t code;
        const CYqGlyph* expected;
    } cases[] = {
        {u'B', shapes.GetGlyph(u'B', false)},
        {u'A', simplex.GetGlyph(u'A', false)},
        {u'\u2205', simplex.GetGlyph(u'\u2205', false)},
        {u'\u00E9', simplex.GetGlyph(u'\u00E9', false)},
        {u'\u4E00', &shapes.MissingGlyph()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        ASSERT_NE(c.expected, nullptr);
        EXPECT_EQ(shapes.GetGlyph(c.code, true), c.expected);
    }
    EXPECT_EQ(shapes.GetGlyph(u'A', false), nullptr) << "without the placeholder nothing is borrowed";
    // The box belongs to the font that was asked, so simplex returns its own and not the one of
    // shapes.
    EXPECT_EQ(simplex.GetGlyph(u'\u4E00', true), &simplex.MissingGlyph());
}
