// Text styles: their font names and kinds, binding fonts, copies, properties and their record in
// files of each version.
#include "engine/runtime/api_state.h"
#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_textstyle.h"
#include "engine/database/tests/db_fonts_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Checks how a text style finds its font, how its properties are read and written, and how its
// record looks in files of different versions. The property helpers pass values through the
// registers of apiState(): a put fills a register and then calls PutProp, a get clears the
// registers, calls GetProp and reads the result. Tests that look at a bound font create a
// FontManagerScope before the drawing, so it outlives the drawing. For files, StyleRecord lays out
// the bytes by hand and LoadStyle reads them, which checks the layout independently of any saving
// code.
ZvDbTextStyle* AddStyle(ZvDbDrawing& drw, std::u16string_view name, std::u16string_view font = {})
{
    ZvDbTextStyle* style = drw.TextStyles().AddTextStyle(name, font);
    if (style)
        style->BindFont();
    return style;
}

// The value has to be in its register before PutProp runs; the type argument says which register
// holds it. The result tells whether the property takes puts at all, not whether the value was
// used.
bool StylePutReal(ZvDbTableRecord& r, int32_t id, double value)
{
    apiState().apiValueRegisters.real = value;
    return r.PutProp(id, kApiTypeReal);
}

bool StylePutInt(ZvDbTableRecord& r, int32_t id, int32_t value)
{
    apiState().apiValueRegisters.integer = value;
    return r.PutProp(id, kApiTypeInt);
}

// Text travels as the shared result text and not in a number register, but the order is the same:
// set it first, then put.
bool StylePutText(ZvDbTableRecord& r, int32_t id, std::u16string_view text)
{
    apiSetResultText(text);
    return r.PutProp(id, kApiTypeText);
}

// Clearing first keeps a value left by an earlier put from passing as the answer of a GetProp that
// wrote nothing.
double GetReal(ZvDbTableRecord& r, int32_t id)
{
    apiClearValueRegisters();
    EXPECT_TRUE(r.GetProp(id));
    return apiState().apiValueRegisters.real;
}

int32_t StyleGetInt(ZvDbTableRecord& r, int32_t id)
{
    apiClearValueRegisters();
    EXPECT_TRUE(r.GetProp(id));
    return apiState().apiValueRegisters.integer;
}

} // namespace

TEST(DbTextStyle, ANewDrawingHasStandardBoundToTheFallbackFont)
{
    FontManagerScope fonts;
    ZvDbDrawing drw;
    drw.InitNew();
    // FindReserved gives a general table record; the cast holds because the text style table
    // contains text styles.
    auto* standard = static_cast<ZvDbTextStyle*>(drw.TextStyles().FindReserved());
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->Name(), u"Standard");
    EXPECT_EQ(standard->FontName(), u"simplex");
    EXPECT_EQ(standard->Font().Name(), u"simplex");
    EXPECT_GT(standard->Font().GlyphCount(), 90u);
    EXPECT_FALSE(standard->Closed());
    EXPECT_FALSE(standard->Solid()) << "stroke fonts have no closed outlines";
}

TEST(DbTextStyle, TheFileExtensionDecidesFontNameAndKind)
{
    FontManagerScope fonts;
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbTextStyle* style = AddStyle(drw, u"Names");
    ASSERT_NE(style, nullptr);
    struct Case {
        std::u16string_view file;
        uint8_t kind;
        std::u16string_view name;
        uint8_t storedKind; // before binding takes the kind of the font it got
    };
    // The last case holds views into this string, so it has to live as long as the list of cases.
    const std::u16string longName(200, u'x');
    // Folders are dropped at either kind of slash, and so are the endings ttf (here in capitals),
    // shx and xqf. The ending otf is not among them and stays in the name, and a long name is cut
    // to the limit.
    const Case cases[] = {
        {u"C:\\Windows\\Fonts\\Verdana.TTF", 0, u"Verdana", 1},
        {u"/usr/share/fonts/shapes.shx", 1, u"shapes", 0},
        {u"complex.xqf", 1, u"complex", 0},
        {u"Arial", 1, u"Arial", 1},
        {u"filled", 0, u"filled", 0},
        {u"font.otf", 0, u"font.otf", 0},
        {longName, 0, std::u16string_view(longName).substr(0, kTStyleFontNameMax), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file.begin(), c.file.end()));
        // Succeeds even when no font of that name can be found, because binding then falls back to
        // another font. FontName still keeps the name that was asked for.
        EXPECT_TRUE(style->SetFontFile(c.file, c.kind));
        EXPECT_EQ(style->FontName(), c.name);
        // Nothing TrueType can be made here: every style ends with a vector font.
        EXPECT_FALSE(style->Font().IsTrueType());
        // Binding overwrites the kind with that of the font it got, so the 1 asked for in some
        // cases does not survive.
        EXPECT_EQ(style->FontKind(), 0);
    }
    // The filled font gives closed outlines.
    EXPECT_TRUE(style->SetFontFile(u"filled.shx", 0));
    EXPECT_TRUE(style->Closed());
}

TEST(DbTextStyle, SolidNeedsClosedOutlines)
{
    FontManagerScope fonts;
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbTextStyle* stroke = AddStyle(drw, u"Stroke", u"simplex");
    ZvDbTextStyle* filled = AddStyle(drw, u"Filled", u"filled");
    ASSERT_TRUE(stroke && filled);
    // The put succeeds, but with a stroke font both solid and hollow read as 0, since either needs
    // closed outlines.
    EXPECT_TRUE(StylePutInt(*stroke, kTStylePropSolid, 1));
    EXPECT_EQ(StyleGetInt(*stroke, kTStylePropSolid), 0);
    EXPECT_EQ(StyleGetInt(*stroke, kTStylePropHollow), 0);
    EXPECT_TRUE(StylePutInt(*filled, kTStylePropSolid, 1));
    EXPECT_EQ(StyleGetInt(*filled, kTStylePropSolid), 1);
    EXPECT_TRUE(StylePutInt(*filled, kTStylePropSolid, 0));
    // Once the outlines are closed, hollow is simply the opposite of solid.
    EXPECT_EQ(StyleGetInt(*filled, kTStylePropHollow), 1);
    EXPECT_EQ(StyleGetInt(*filled, kTStylePropClosed), 1);
}

// A true result means only that the property can be written. A value out of range is dropped and
// the old one stays, so a caller who needs to know must read it back.
TEST(DbTextStyle, PutsOutOfRangeAreIgnoredAndStillSucceed)
{
    FontManagerScope fonts;
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbTextStyle* s = AddStyle(drw, u"Ranges");
    ASSERT_NE(s, nullptr);
    struct Case {
        int32_t id;
        double put;
        double expected;
    };
    // About 1.3963 radians, the largest slant accepted; the 1.4 tried after it is just beyond and
    // is ignored.
    const double deg80 = 80.0 * 3.141592653589793 / 180.0;
    // The rows run in order on one style, so an ignored put must show what the row before it left:
    // height 5.0 survives the -1.0 and, at the end, the NaN. Width scale 0.05 is just allowed and
    // 0.04 is not. An angle of 7.0 is more than a full turn and is still stored unchanged.
    const Case cases[] = {
        {kTStylePropHeight, 5.0, 5.0},         {kTStylePropHeight, -1.0, 5.0},
        {kTStylePropWScale, 0.0, 1.0},         {kTStylePropWScale, 25.0, 1.0},
        {kTStylePropWScale, 0.05, 0.05},       {kTStylePropWScale, 0.04, 0.05},
        {kTStylePropOblique, deg80, deg80},    {kTStylePropOblique, 1.4, deg80},
        {kTStylePropAngle, 7.0, 7.0},          {kTStylePropLineSpace, 3.0, 3.0},
        {kTStylePropLineSpace, 3.5, 3.0},      {kTStylePropCharSpace, -0.1, 0.0},
        {kTStylePropHeight, std::nan(""), 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(StylePutReal(*s, c.id, c.put));
        EXPECT_DOUBLE_EQ(GetReal(*s, c.id), c.expected);
    }
    // The accepted values are not one unbroken range: 8 and 11 are valid, while the next loop
    // shows that 9 and 10 are not.
    for (const int32_t align : {0, 4, 8, 11, 12}) {
        EXPECT_TRUE(StylePutInt(*s, kTStylePropAlign, align));
        EXPECT_EQ(StyleGetInt(*s, kTStylePropAlign), align);
    }
    // The loop before ended with 12, so reading 12 each time shows that the put changed nothing.
    for (const int32_t align : {-1, 9, 10, 13}) {
        EXPECT_TRUE(StylePutInt(*s, kTStylePropAlign, align));
        EXPECT_EQ(StyleGetInt(*s, kTStylePropAlign), 12);
    }
    // Flag properties set and clear their bits; the read-only ones refuse a put.
    for (const int32_t id : {kTStylePropUpDown, kTStylePropBackward, kTStylePropBold, kTStylePropItalic,
                             kTStylePropUnderline, kTStylePropStrikeOut}) {
        EXPECT_TRUE(StylePutInt(*s, id, 1));
        EXPECT_EQ(StyleGetInt(*s, id), 1);
        EXPECT_TRUE(StylePutInt(*s, id, 0));
        EXPECT_EQ(StyleGetInt(*s, id), 0);
    }
    // The mask has six bits, as many as the properties just set and cleared, so none of them may
    // be left behind.
    EXPECT_EQ(s->flags & 0xF006u, 0u);
    // Here the put itself fails, unlike one with a value out of range: these properties are worked
    // out from the style and cannot be set.
    EXPECT_FALSE(StylePutInt(*s, kTStylePropStandard, 1));
    EXPECT_FALSE(StylePutInt(*s, kTStylePropShapes, 1));
    EXPECT_FALSE(StylePutInt(*s, kTStylePropClosed, 1));
    EXPECT_FALSE(s->GetProp(4196));
}

TEST(DbTextStyle, TheFontPropertyHandsOutTheFontThroughTheHandleTable)
{
    FontManagerScope fonts;
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbTextStyle* s = AddStyle(drw, u"Handles");
    ASSERT_NE(s, nullptr);
    apiClearValueRegisters();
    ASSERT_TRUE(s->GetProp(kTStylePropHFont));
    const ApiHandle handle = apiState().apiValueRegisters.handle;
    // The handle leads to the style's own font object and not to a copy, so whoever holds it sees
    // later font changes.
    EXPECT_EQ(apiHandleGet<CYqFont>(handle), &s->Font());
    EXPECT_FALSE(s->PutProp(kTStylePropHFont, kApiTypeHandle));
    // The font name put takes the kind of the Windows-font switch; with no TrueType font here, a
    // vector font of the name, else the fallback.
    EXPECT_TRUE(StylePutInt(*s, kTStylePropWinFont, 1));
    EXPECT_TRUE(StylePutText(*s, kTStylePropFont, u"Nowhere"));
    // The style remembers the name asked for even while the fallback is bound, so FontName and
    // Font().Name() can differ.
    EXPECT_EQ(s->FontName(), u"Nowhere");
    EXPECT_EQ(s->Font().Name(), u"simplex");
    EXPECT_TRUE(StylePutText(*s, kTStylePropFont, u"shapes"));
    EXPECT_EQ(s->Font().Name(), u"shapes");
    // The switch was set to 1, but binding a vector font turned the kind back to 0.
    EXPECT_EQ(s->FontKind(), 0);
    EXPECT_TRUE(StylePutInt(*s, kTStylePropWinFont, 0));
    EXPECT_TRUE(StylePutText(*s, kTStylePropFont, u"complex"));
    EXPECT_EQ(s->Font().Name(), u"complex");
    // The font object is never replaced, so its handle stays.
    EXPECT_EQ(apiHandleGet<CYqFont>(handle), &s->Font());
}

// Renaming through the property obeys the same rules as the table: a reserved record keeps its
// name, and a name taken in another letter case is refused.
TEST(DbTextStyle, RenamesOfStandardAndToATakenNameFail)
{
    FontManagerScope fonts;
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbTextStyle* standard = static_cast<ZvDbTextStyle*>(drw.TextStyles().FindReserved());
    ZvDbTextStyle* other = AddStyle(drw, u"Other");
    ASSERT_TRUE(standard && other);
    EXPECT_FALSE(StylePutText(*standard, kRecPropName, u"Renamed"));
    EXPECT_FALSE(StylePutText(*other, kRecPropName, u"standard"));
    EXPECT_TRUE(StylePutText(*other, kRecPropName, u"Fresh"));
    EXPECT_EQ(other->Name(), u"Fresh");
    EXPECT_EQ(drw.TextStyles().AddTextStyle(u"FRESH"), nullptr);
    ZvDbTextStyle* generated = drw.TextStyles().AddTextStyle(u"");
    ASSERT_NE(generated, nullptr);
    // Neither "Standard" nor "Fresh" uses up a number, so generated names begin at 1.
    EXPECT_EQ(generated->Name(), u"Style1");
}

TEST(DbTextStyle, FindOrCopyBringsAStyleIntoAnotherDrawing)
{
    FontManagerScope fonts;
    ZvDbDrawing source;
    source.InitNew();
    ZvDbTextStyle* style = AddStyle(source, u"Labels", u"filled");
    ASSERT_NE(style, nullptr);
    // Set to values of their own after the style was added, so the copy has to take the fields and
    // not just the name and font.
    style->height = 7.0;
    style->alignment = 4;
    style->lineSpacing = 2.0;
    ZvDbDrawing target;
    target.InitNew();
    ZvDbTextStyle* copy = target.TextStyles().FindOrCopy(style);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(&copy->Drawing(), &target);
    EXPECT_EQ(copy->Name(), u"Labels");
    EXPECT_EQ(copy->FontName(), u"filled");
    EXPECT_EQ(copy->height, 7.0);
    EXPECT_EQ(copy->alignment, 4);
    EXPECT_EQ(copy->lineSpacing, 2.0);
    EXPECT_TRUE(copy->Closed());
    // A second call finds the copy made by the first and adds nothing, so it can be repeated for
    // every object that uses the style. A null style gives null.
    EXPECT_EQ(target.TextStyles().FindOrCopy(style), copy);
    EXPECT_EQ(target.TextStyles().FindOrCopy(nullptr), nullptr);
}

TEST(DbTextStyle, TheWindowsFontHeightAndWidthFollowTheMeasuredRatios)
{
    FontManagerScope fonts;
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbTextStyle* s = AddStyle(drw, u"Windows", u"Arial");
    ASSERT_NE(s, nullptr);
    // The ratios are set by hand, as no TrueType font is there to measure. The height becomes 14 /
    // 0.7 = 20, and the width 20 * 0.5 * 2 = 20 with the scale of 2.
    s->ttHeightRatio = 0.7;
    s->ttWidthRatio = 0.5;
    ZvLogFont lf;
    ASSERT_TRUE(s->MakeLogFont(14.0, 2.0, lf));
    EXPECT_EQ(lf.height, 20);
    EXPECT_EQ(lf.width, 20);
    EXPECT_EQ(lf.weight, 400);
    EXPECT_EQ(lf.charSet, 1);
    EXPECT_EQ(lf.faceName, u"Arial");
    // 0.2 / 0.7 is about 0.29 and rounds to zero. The call reports failure but still leaves a
    // height of 1 in the structure.
    EXPECT_FALSE(s->MakeLogFont(0.2, 1.0, lf));
    EXPECT_EQ(lf.height, 1);
}

namespace {

// A text style record as a file of the version holds it, after the common part.
std::vector<uint8_t> StyleRecord(int32_t version, std::u16string_view fontName, uint8_t kind, uint8_t solid)
{
    std::vector<uint8_t> bytes(4096);
    CYqStream s;
    s.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    s.WriteU64(77);
    s.WriteString(u"Versioned");
    s.WriteString(u"");
    // With no flag set there is no extended data, so neither its size nor its bytes appear in the
    // record.
    s.WriteU32(0);
    if (version >= 106)
        s.WriteI32(0); // priority
    // Five integers and then five doubles, 60 bytes in all.
    for (int i = 0; i < kRecordUserValues; ++i)
        s.WriteI32(0);
    for (int i = 0; i < kRecordUserValues; ++i)
        s.WriteDouble(0.0);
    s.WriteString(fontName);
    // The kind stands before the solid byte although it came into the format later, so a reader
    // must test both versions in this order.
    if (version >= kTStyleKindVersion)
        s.WriteU8(kind);
    if (version >= kTStyleSolidVersion)
        s.WriteU8(solid);
    // In order: oblique angle, width scale, height and rotation. The alignment byte, line spacing
    // and character spacing follow.
    for (const double v : {0.25, 0.8, 3.5, 1.5})
        s.WriteDouble(v);
    s.WriteU8(7);
    s.WriteDouble(1.25);
    s.WriteDouble(0.5);
    bytes.resize(s.Close());
    return bytes;
}

bool LoadStyle(ZvDbTextStyle& style, std::vector<uint8_t>& bytes, int32_t version)
{
    CYqStream s;
    s.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    s.SetFileVersion(version);
    // The whole record and no more is read.
    return style.Load(s) && !s.Error() && s.ByteCount() == bytes.size();
}

} // namespace

TEST(DbTextStyle, TheRecordOfEachVersionReadsItsFieldsAndDefaultsTheOthers)
{
    ZvDbDrawing drw;
    // The versions sit on both sides of each change: 100 has no priority, 113 is the first here
    // with the solid byte, and 123 the first with the kind byte.
    for (const int32_t version : {100, 112, 113, 122, 123, 147}) {
        SCOPED_TRACE(version);
        // Kind 1 and solid 0 are the opposites of the defaults, so the checks can tell a byte that
        // was read from one that was filled in.
        std::vector<uint8_t> bytes = StyleRecord(version, u"Arial", 1, 0);
        ZvDbTextStyle style(drw);
        ASSERT_TRUE(LoadStyle(style, bytes, version));
        EXPECT_EQ(style.id, 77u);
        EXPECT_EQ(style.FontName(), u"Arial");
        EXPECT_EQ(style.FontKind(), version >= 123 ? 1 : 0);
        // Records without the solid byte load as solid; from 113 on, the 0 in the file counts.
        EXPECT_EQ(style.Solid(), version < 113);
        EXPECT_EQ(style.oblique, 0.25);
        EXPECT_EQ(style.widthScale, 0.8);
        EXPECT_EQ(style.height, 3.5);
        EXPECT_EQ(style.rotation, 1.5);
        EXPECT_EQ(style.alignment, 7);
        EXPECT_EQ(style.lineSpacing, 1.25);
        EXPECT_EQ(style.charSpacing, 0.5);
        // Reading raises the drawing's counter to at least the identifier found in the file.
        EXPECT_GE(drw.readCounter, 77u);
        // Identifier, name, description, flags, priority, user values, font name, kind, solid, the rest.
        EXPECT_EQ(bytes.size(), 8u + 20 + 2 + 4 + (version >= 106 ? 4 : 0) + 60 + 12 + (version >= 123 ? 1 : 0) +
                                    (version >= 113 ? 1 : 0) + 49);
        // Every shorter record fails.
        for (size_t length = 0; length < bytes.size(); ++length) {
            // Cuts the record at every length from nothing to one byte short, so each field in
            // turn is the one that runs out.
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
            ZvDbTextStyle broken(drw);
            EXPECT_FALSE(LoadStyle(broken, cut, version)) << length;
        }
    }
}

TEST(DbTextStyle, AFontNameOfThirtyTwoUnitsInAFileFailsAndNoLongerNameIsEverSet)
{
    ZvDbDrawing drw;
    // A stored name that is too long makes the load fail, while the constructor and SetFontFile
    // below cut theirs to the limit.
    std::vector<uint8_t> bytes = StyleRecord(147, std::u16string(32, u'f'), 0, 1);
    ZvDbTextStyle style(drw);
    EXPECT_FALSE(LoadStyle(style, bytes, 147));
    ZvDbTextStyle named(drw, std::u16string(159, u'n'), 0);
    EXPECT_EQ(named.FontName().size(), kTStyleFontNameMax);
    named.SetFontFile(std::u16string(159, u'm'), 0);
    EXPECT_EQ(named.FontName().size(), kTStyleFontNameMax);
}
