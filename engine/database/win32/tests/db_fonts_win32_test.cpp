// The Windows part of the font manager: the installed TrueType fonts of the registry, and a
// TrueType text style bound, measured and turned into a Windows font.
#include "engine/database/db_drawing.h"
#include "engine/database/db_fonts.h"
#include "engine/database/db_state.h"
#include "engine/database/win32/db_logfont_win32.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct FontsReset {
    FontsReset() { dbFontsInit(); }
    ~FontsReset()
    {
        dbFontsInit();
        dbState().measureTtfStyle = nullptr;
    }
    FontsReset(const FontsReset&) = delete;
    FontsReset& operator=(const FontsReset&) = delete;
};

int measured = 0;

// Stands in for the display's measuring of the capital height and average width.
void MeasureForTest(ZvDbTextStyle& style)
{
    ++measured;
    if (style.FontKind() == kTStyleKindTrueType) {
        style.ttHeightRatio = 0.7;
        style.ttWidthRatio = 0.5;
    }
}

} // namespace

TEST(DbFontsWin32, TheRegistryListsInstalledTrueTypeFontsOnceEach)
{
    FontsReset reset;
    dbFontListBuild();
    std::set<std::u16string> faces;
    size_t trueType = 0;
    for (const ZvAvaFont* f = dbFontFirstAvailable(); f; f = f->NextFont()) {
        if (!f->trueType)
            continue;
        ++trueType;
        EXPECT_FALSE(f->faceName.empty());
        EXPECT_TRUE(faces.insert(f->faceName).second) << "listed twice";
        EXPECT_GE(f->fileSize, 0);
        EXPECT_EQ(f->faceName.find(u"(TrueType)"), std::u16string::npos);
        EXPECT_EQ(f->faceName.find(u" Bold"), std::u16string::npos);
        EXPECT_EQ(f->fileName.find_first_of(u"\\/"), std::u16string::npos);
    }
    // The test machines install DejaVu Sans, its bold and oblique faces in the same family.
    const ZvAvaFont* dejaVu = dbFontFindAvailable(kFontFilterTrueType, u"DejaVu Sans");
    ASSERT_NE(dejaVu, nullptr);
    EXPECT_EQ(dejaVu->fileName, u"DejaVuSans.ttf");
    EXPECT_GT(dejaVu->fileSize, 100000);
    EXPECT_EQ(dbFontFindAvailable(kFontFilterAny, u"dejavusans.ttf"), dejaVu);
    const ZvAvaFont* first = nullptr;
    for (const ZvAvaFont* f = dbFontFirstAvailable(); f && !first; f = f->NextFont())
        if (f->trueType)
            first = f;
    EXPECT_EQ(dbState().fonts.defaultTrueType == nullptr, trueType == 0);
    if (first && !faces.contains(u"Arial")) {
        EXPECT_EQ(dbState().fonts.defaultTrueType, first);
    }
}

TEST(DbFontsWin32, ATrueTypeStyleIsBoundMeasuredAndGivenAWindowsFont)
{
    FontsReset reset;
    dbFontAddSystemFaces(u"DejaVu Sans (TrueType)", u"DejaVuSans.ttf", 1);
    dbState().measureTtfStyle = MeasureForTest;
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbTextStyle* style = drw.TextStyles().AddTextStyle(u"Sans", u"DejaVu Sans", kTStyleKindTrueType);
    ASSERT_NE(style, nullptr);
    measured = 0;
    drw.RebindFonts();
    EXPECT_EQ(measured, 2) << "every style of the drawing is measured";
    EXPECT_TRUE(style->Font().IsTrueType());
    EXPECT_EQ(style->FontKind(), kTStyleKindTrueType);
    EXPECT_TRUE(style->Closed());
    EXPECT_EQ(style->ttHeightRatio, 0.7);
    ASSERT_NE(style->Font().GetGlyph(u'H', false), nullptr);

    LOGFONTW lf{};
    ASSERT_TRUE(dbTextStyleLogFont(*style, 14.0, 2.0, lf));
    EXPECT_EQ(lf.lfHeight, 20);
    EXPECT_EQ(lf.lfWidth, 20);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfCharSet, 1);
    EXPECT_EQ(std::wstring(lf.lfFaceName), L"DejaVu Sans");
    HFONT font = CreateFontIndirectW(&lf);
    EXPECT_NE(font, nullptr);
    if (font)
        DeleteObject(font);

    // Measured on the display: the capitals of DejaVu Sans take well over half its cell height.
    dbMeasureTtfStyle(*style);
    EXPECT_GT(style->ttHeightRatio, 0.5);
    EXPECT_LT(style->ttHeightRatio, 0.85);
    EXPECT_GT(style->ttWidthRatio, 0.3);
    EXPECT_LT(style->ttWidthRatio, 0.8);
    ZvDbTextStyle* vector = drw.TextStyles().AddTextStyle(u"Vector");
    ASSERT_NE(vector, nullptr);
    dbMeasureTtfStyle(*vector);
    EXPECT_EQ(vector->ttHeightRatio, 1.0);

    // A TrueType file whose face is not listed under that name opens the default TrueType font,
    // and the style is measured again.
    dbState().fonts.defaultTrueType = dbFontFindAvailable(kFontFilterTrueType, u"DejaVu Sans");
    measured = 0;
    EXPECT_TRUE(style->SetFontFile(u"C:\\Windows\\Fonts\\DejaVuSans.ttf", kTStyleKindVector));
    EXPECT_EQ(style->FontName(), u"DejaVuSans");
    EXPECT_EQ(measured, 1);
    EXPECT_TRUE(style->Font().IsTrueType());
    EXPECT_EQ(style->Font().Name(), u"DejaVu Sans");
}

TEST(DbFontsWin32, FontsComeFromTheModulesResourcesIntoSlotZeroOrTheNextSlot)
{
    FontsReset reset;
    const HMODULE self = GetModuleHandleW(nullptr);
    DbFontManager& fm = dbState().fonts;
    EXPECT_FALSE(dbFontAddResource(self, u"missing", 999, false));
    EXPECT_EQ(fm.slotCount, 0u);
    ASSERT_TRUE(dbFontAddResource(self, u"simplex", 101, true));
    EXPECT_EQ(fm.slotCount, 1u);
    ASSERT_TRUE(dbFontAddResource(self, u"second", 101, false));
    EXPECT_EQ(fm.slotCount, 2u);
    EXPECT_EQ(dbFontFind(u"simplex"), fm.slots[0].get());
    EXPECT_GT(fm.slots[0]->GlyphCount(), 90u);
    // Slot 0 forced again under another name: replaced, the count stays.
    ASSERT_TRUE(dbFontAddResource(self, u"first", 101, true));
    EXPECT_EQ(fm.slotCount, 2u);
    EXPECT_EQ(dbFontFind(u"first"), fm.slots[0].get());
    // A missing resource leaves slot 0 as it was.
    EXPECT_FALSE(dbFontAddResource(self, u"first", 998, true));
    EXPECT_GT(fm.slots[0]->GlyphCount(), 90u);
}
