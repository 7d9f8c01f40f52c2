// Text styles and linetypes in the drawing file: a drawing with complex linetypes saves, loads and
// saves again the same, unresolved shapes keep their names, and lying counts or over-long texts
// make the file fail cleanly.
#include "engine/database/db_drawing.h"
#include "engine/database/tests/db_file_test_support.h"
#include "engine/database/db_file.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_textstyle.h"
#include "engine/database/tests/db_block_test_support.h"
#include "engine/database/tests/db_fonts_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Builds one drawing with a vector style, a TrueType style and a linetype that carries shapes and
// text, then sends its bytes through the reader whole and damaged; a smaller linetype is saved and
// loaded with different fonts at hand. StylesFill makes the larger drawing, and kTrackDefinition
// is at once its input, the value expected back and the text by which the damaged-file test finds
// an offset. In that definition a bracket belongs to the length before it, so the lengths .5, -.2,
// -.2, -.25, -.1 and -.1 give elements 0 to 5.
constexpr char16_t kTrackDefinition[] = u"A,.5,-.2,[TRACK1,shapes.shx,S=2,A=30],-.2,[\"GAS\",Labels,S=.1,X=-.1,Y=-.05],"
                                        u"-.25,[LOST,shapes.shx],-.1,[TRACK1,absent.shx],-.1,[66,shapes]";

// Styles of each kind, linetypes with every kind of element (resolved and unresolved shapes among
// them), and a layer and an entity that use them.
void StylesFill(ZvDbDrawing& drw)
{
    drw.InitNew();
    // The definition of Track names Labels as the style of its GAS text, so this style is added
    // and bound before the linetype is made.
    ZvDbTextStyle* labels = drw.TextStyles().AddTextStyle(u"Labels", u"filled", kTStyleKindVector);
    ASSERT_NE(labels, nullptr);
    labels->BindFont();
    labels->height = 3.5;
    labels->widthScale = 0.8;
    labels->oblique = 0.2;
    labels->rotation = 0.1;
    labels->alignment = 11;
    labels->lineSpacing = 1.5;
    labels->charSpacing = 0.25;
    labels->flags |= kTStyleBitBold | kTStyleBitUpDown;
    ZvDbTextStyle* windows = drw.TextStyles().AddTextStyle(u"Windows", u"Arial", kTStyleKindTrueType);
    ASSERT_NE(windows, nullptr);
    windows->BindFont();
    // TRACK1 from shapes.shx is expected to resolve, while LOST from the same font and TRACK1 from
    // absent.shx stay unresolved: one name missing in a known font, one font missing altogether.
    ZvDbLinetype* track = drw.Linetypes().AddLinetype(u"Track", kTrackDefinition, u"rails and gas");
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(track->SetScale(2.5));
    ASSERT_NE(drw.Linetypes().AddLinetype(u"Dashed", u"A,.5,-.25,0,-.25"), nullptr);
    ZvDbLayer* layer = drw.Layers().AddLayer(u"Rails", kLayerDefaultColor, track);
    ASSERT_NE(layer, nullptr);
    // The reader gives layers the priorities 10, 20, 30 ... in file order.
    int32_t priority = 0;
    for (ZvDbTableRecord* r = drw.Layers().FirstRecord(); r; r = r->NextRecord())
        r->priority = priority += 10;
    CTestEnt* ent = AddTestEnt(*drw.Blocks().FirstBlock(), 1.0, 2.0);
    ASSERT_TRUE(ent->SetLinetype(track));
}

// The offset of the first UTF-16 text of the file equal to text, at its count.
size_t FindText(const Bytes& bytes, std::u16string_view text)
{
    // A text is stored as a 16-bit count of its units, low byte first, then the units in the same
    // byte order. "GAS" is searched as 03 00 47 00 41 00 53 00; with the count in the pattern, a
    // longer text that merely contains the word does not match.
    Bytes pattern = {static_cast<uint8_t>(text.size()), static_cast<uint8_t>(text.size() >> 8)};
    for (const char16_t c : text) {
        pattern.push_back(static_cast<uint8_t>(c));
        pattern.push_back(static_cast<uint8_t>(c >> 8));
    }
    const auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    // This expectation does not stop the caller. A text that is missing gives the size of the
    // file, which is no index into it, so look only for texts that StylesFill puts there.
    EXPECT_NE(at, bytes.end());
    return static_cast<size_t>(at - bytes.begin());
}

// Overwrites two bytes in place, low byte first, so 512 becomes 00 02. The file keeps its length
// and what follows keeps its offset; at + 1 must lie inside the bytes.
void Put16(Bytes& bytes, size_t at, uint16_t value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

} // namespace

TEST(DbFileStyles, ADrawingWithStylesAndComplexLinetypesSavesLoadsAndSavesTheSame)
{
    FontManagerScope fonts;
    TestEntClassScope testClass;
    ZvDbDrawing drw;
    StylesFill(drw);
    const Bytes bytes = ToMemory(drw);
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS"))
        WriteBytes(std::filesystem::path(corpus) / "styles.zvd", bytes);

    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // Equal bytes show that nothing stored was lost or reordered. The checks below are still
    // needed for what is worked out on loading, such as outlines and pointers between records.
    EXPECT_EQ(ToMemory(back), bytes);

    auto* labels = static_cast<ZvDbTextStyle*>(back.TextStyles().FindByName(u"Labels"));
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->FontName(), u"filled");
    EXPECT_TRUE(labels->Closed());
    EXPECT_TRUE(labels->Solid());
    EXPECT_EQ(labels->alignment, 11);
    EXPECT_EQ(labels->charSpacing, 0.25);
    // The mask leaves the other style flags out of the comparison, since StylesFill adds its two
    // bits to whatever flags the style already had.
    EXPECT_EQ(labels->flags & (kTStyleBitBold | kTStyleBitUpDown), kTStyleBitBold | kTStyleBitUpDown);

    auto* track = static_cast<ZvDbLinetype*>(back.Linetypes().FindByName(u"Track"));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->Definition(), kTrackDefinition);
    EXPECT_EQ(track->Description(), u"rails and gas");
    EXPECT_EQ(track->Scale(), 2.5);
    ASSERT_EQ(track->ElementCount(), 6u);
    // Gaps count by their absolute length: the total is 1.35, although five of the six lengths are
    // negative in the definition.
    EXPECT_DOUBLE_EQ(track->PatternLength(), 0.5 + 0.2 + 0.2 + 0.25 + 0.1 + 0.1);
    // Bound again after loading: the resolved shape and the text have outlines.
    EXPECT_EQ(track->Element(1).text[0], 135);
    // Comes from A=30 in the definition, where A marks an absolute angle.
    EXPECT_EQ(track->Element(1).absRotation, 1);
    EXPECT_EQ(track->Element(1).outlineCount, 1);
    EXPECT_GT(track->Element(2).outlineCount, 0);
    EXPECT_EQ(track->Element(2).styleName, u"Labels");
    // Unresolved shapes read back as the same names, never as another glyph.
    EXPECT_EQ(track->Element(3).Text(), u"LOST");
    EXPECT_EQ(track->Element(4).Text(), u"TRACK1");
    EXPECT_FALSE(track->Element(3).ShapeResolved());
    EXPECT_FALSE(track->Element(4).ShapeResolved());
    // This shape is given by number instead of by name, and the number itself is what the element
    // holds.
    EXPECT_EQ(track->Element(5).text[0], 66);
    // Compares pointers, not names: the layer and the entity must refer to the linetype record of
    // the drawing just loaded.
    EXPECT_EQ(static_cast<ZvDbLayer*>(back.Layers().FindByName(u"Rails"))->Linetype(), track);
    EXPECT_EQ(back.Blocks().FirstBlock()->FirstEntity()->Linetype(), track);
}

TEST(DbFileStyles, AnUnresolvedShapeKeepsItsNameWhenItsFontTurnsUpLater)
{
    TestEntClassScope testClass;
    Bytes bytes;
    {
        // Written while the shape font is nowhere to be found.
        FontManagerScope fonts;
        // Points the font search at a subfolder that this test does not create, so TRACK1 cannot
        // be found while the linetype is made and written.
        dbState().fonts.fontsFolder = (fonts.Path() / "elsewhere").u16string();
        ZvDbDrawing drw;
        drw.InitNew();
        ZvDbLinetype* lt = drw.Linetypes().AddLinetype(u"Later", u"A,1,[TRACK1,shapes.shx],-1");
        ASSERT_NE(lt, nullptr);
        // Without this check the test could pass for the wrong reason: a shape that resolved here
        // would not show that the name survives in the file.
        ASSERT_FALSE(lt->Element(0).ShapeResolved());
        bytes = ToMemory(drw);
    }
    // A second scope, opened after the first has ended, makes the shape font available again
    // before the load.
    FontManagerScope fonts;
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    auto* lt = static_cast<ZvDbLinetype*>(back.Linetypes().FindByName(u"Later"));
    ASSERT_NE(lt, nullptr);
    EXPECT_TRUE(lt->Element(0).ShapeResolved());
    EXPECT_EQ(lt->Element(0).text[0], 135) << "TRACK1, not the glyph of its first letter";
    EXPECT_EQ(lt->Element(0).outlineCount, 1);
}

TEST(DbFileStyles, LyingCountsAndOverLongTextsMakeTheFileFailCleanly)
{
    FontManagerScope fonts;
    TestEntClassScope testClass;
    ZvDbDrawing drw;
    StylesFill(drw);
    const Bytes bytes = ToMemory(drw);
    const size_t definition = FindText(bytes, kTrackDefinition);
    // Steps over the definition's two count bytes, its units at two bytes each and the eight bytes
    // that lie before the element count. The assertion below fails if that layout shifts, before a
    // wrong byte gets patched.
    const size_t elementCount = definition + 2 + 2 * std::char_traits<char16_t>::length(kTrackDefinition) + 8;
    ASSERT_EQ(bytes[elementCount], 6);
    struct Case {
        const char* what;
        size_t at;
        uint16_t value;
        bool byte;
    };
    const Case cases[] = {
        {"sixteen elements", elementCount, 16, true},
        {"every element", elementCount, 255, true},
        {"a definition of 512 units", definition, 512, false},
        {"an element text of 16 units", FindText(bytes, u"GAS"), 16, false},
        {"a style name of 160 units", FindText(bytes, u"absent.shx"), 160, false},
        {"a font name of 32 units", FindText(bytes, u"filled"), 32, false},
        {"a text past the end", FindText(bytes, u"Arial"), 0xFFFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the intact bytes, so a refusal comes from its own single lie.
        Bytes lying = bytes;
        if (c.byte)
            lying[c.at] = static_cast<uint8_t>(c.value);
        else
            Put16(lying, c.at, c.value);
        ZvDbDrawing read;
        EXPECT_FALSE(read.LoadFromMemory(lying.data(), static_cast<uint32_t>(lying.size())));
        // A failed load leaves a new drawing.
        EXPECT_NE(read.TextStyles().FindReserved(), nullptr);
        EXPECT_EQ(read.Linetypes().FindByName(u"Track"), nullptr);
    }
    // Tries the lengths 0, 7, 14 and so on, all shorter than the file. The stride saves time while
    // the cuts still fall at varying places within the fields.
    for (size_t length = 0; length < bytes.size(); length += 7) {
        ZvDbDrawing read;
        ASSERT_FALSE(read.LoadFromMemory(bytes.data(), static_cast<uint32_t>(length))) << length;
    }
}
