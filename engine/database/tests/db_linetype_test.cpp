// Linetypes: the definition grammar, refused definitions, outlines of text and shape elements,
// properties, renames, copies and the linetypes that layers and entities still use.
#include "engine/runtime/api_state.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_file.h"
#include "engine/database/db_linetype.h"
#include "engine/database/tests/db_block_test_support.h"
#include "engine/database/tests/db_fonts_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

// The defaults describe a plain element, so {0.5} is enough for a dash. The members are filled by
// position, so a new one belongs at the end, or the tables below shift.
struct ExpectedElem {
    // Positive for a dash, negative for a gap and zero for a dot.
    double length;
    std::u16string_view text = {};
    // 1 for a quoted text drawn in a text style, 0 for a shape taken from a shape font.
    uint8_t isText = 0;
    // The text style's name, or for a shape the font name just as it was written, with or without
    // its extension.
    std::u16string_view style = {};
    double scale = 1.0;
    // In radians, although definitions give degrees.
    double rotation = 0.0;
    // 1 when the angle came from A=, 0 when it came from R= or was not given.
    uint8_t absolute = 0;
    double x = 0.0;
    double y = 0.0;
};

// Compares the elements and works out the two totals anew from the expected lengths. For .5, -.25,
// 0, -.25 the pattern length is 1.0 and the dash total is 0.5. A wrong count leaves only this
// helper, not the calling test.
void ExpectElements(const ZvDbLinetype& lt, const std::vector<ExpectedElem>& expected)
{
    ASSERT_EQ(lt.ElementCount(), expected.size());
    double pattern = 0.0;
    double dashes = 0.0;
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const ZvLtElem& e = lt.Element(i);
        const ExpectedElem& x = expected[i];
        EXPECT_DOUBLE_EQ(e.length, x.length);
        EXPECT_EQ(e.Text(), x.text);
        // The remaining fields mean something only for an element that carries a text or shape, so
        // plain elements skip them.
        if (!x.text.empty()) {
            EXPECT_EQ(e.isText, x.isText);
            EXPECT_EQ(e.styleName, x.style);
            EXPECT_DOUBLE_EQ(e.scale, x.scale);
            EXPECT_NEAR(e.rotation, x.rotation, 1e-12);
            EXPECT_EQ(e.absRotation, x.absolute);
            EXPECT_DOUBLE_EQ(e.x, x.x);
            EXPECT_DOUBLE_EQ(e.y, x.y);
        }
        pattern += std::fabs(x.length);
        dashes += x.length > 0 ? x.length : 0.0;
    }
    EXPECT_DOUBLE_EQ(lt.PatternLength(), pattern);
    EXPECT_DOUBLE_EQ(lt.DashTotal(), dashes);
}

// Gives each test a fresh, initialised drawing. The tests count on the reserved linetypes and the
// first block being there after SetUp.
class LinetypeTest : public ::testing::Test {
protected:
    void SetUp() override { drw.InitNew(); }
    // Gives null when the name is taken, so tests that add the same name in a loop must delete the
    // record each time round.
    ZvDbLinetype* Add(std::u16string_view name, const char16_t* definition = nullptr)
    {
        return drw.Linetypes().AddLinetype(name, definition);
    }
    // Declared before the drawing so that it is set up first and torn down last; the drawing's
    // linetypes take their outlines from these fonts.
    FontManagerScope fonts;
    ZvDbDrawing drw;
};

constexpr double kDeg = std::numbers::pi / 180.0;

} // namespace

TEST_F(LinetypeTest, TheGrammarReadsDashesGapsDotsTextsAndShapes)
{
    struct Case {
        const char16_t* definition;
        std::vector<ExpectedElem> elements;
    };
    // A bracket belongs to the number before it: in the second row the text GAS lands on the -.2
    // gap, and the -.25 after it is an element of its own. The leading A is optional, and field
    // letters count in either case, so a=90 gives an absolute angle of 90 degrees.
    const Case cases[] = {
        {u"A,.5,-.25,0,-.25", {{0.5}, {-0.25}, {0.0}, {-0.25}}},
        {u"A, .5, -.2, [\"GAS\", Standard, S=.1, R=0.0, X=-0.1, Y=-.05], -.25",
         {{0.5}, {-0.2, u"GAS", 1, u"Standard", 0.1, 0.0, 0, -0.1, -0.05}, {-0.25}}},
        {u"A,.5,-.2,[TRACK1,nofont.shx,s=.25,a=90,x=.1],-.2",
         {{0.5}, {-0.2, u"TRACK1", 0, u"nofont.shx", 0.25, 90 * kDeg, 1, 0.1}, {-0.2}}},
        // Two complex elements in a row: a tiny gap carries the second.
        {u"1,[\"A\",Standard],[\"B\",Standard,R=45],-1",
         {{1.0, u"A", 1, u"Standard"}, {kLtCarrierGap, u"B", 1, u"Standard", 1.0, 45 * kDeg}, {-1.0}}},
        // Before any number the complex element goes to a first element of its own.
        {u"[\"Z\",Standard],2", {{0.0, u"Z", 1, u"Standard"}, {2.0}}},
        // Too short a complex text is dropped; unreadable numbers are dots; unknown letters ignored.
        {u"1,[ab],junk,+2e-1,[\"T\",Standard,Q=5]", {{1.0}, {0.0}, {0.2, u"T", 1, u"Standard"}}},
        // Texts and names are cut to 15 units.
        {u"1,[\"ABCDEFGHIJKLMNOPQRST\",Standard]", {{1.0, u"ABCDEFGHIJKLMNO", 1, u"Standard"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.definition, c.definition + std::char_traits<char16_t>::length(c.definition)));
        ZvDbLinetype* lt = Add(u"Parsed");
        ASSERT_NE(lt, nullptr);
        EXPECT_TRUE(lt->SetDefinition(c.definition));
        // The text is kept exactly as given, spaces included, even where the parser dropped or cut
        // parts of it.
        EXPECT_EQ(lt->Definition(), c.definition);
        ExpectElements(*lt, c.elements);
        // The next round adds the same name again, which would give null while this record is
        // still in the table.
        ASSERT_TRUE(drw.Linetypes().DeleteRecord(lt));
    }
}

TEST_F(LinetypeTest, DefinitionsTheFileCannotHoldAreRefusedAndChangeNothing)
{
    ZvDbLinetype* lt = Add(u"Bounded", u"A,.5,-.25");
    ASSERT_NE(lt, nullptr);
    // Sixteen numbers are one more than a linetype holds; the second text has fifteen and sits
    // right on the limit.
    std::u16string sixteen = u"A";
    for (int i = 0; i < 16; ++i)
        sixteen += u",1";
    std::u16string fifteen = u"A";
    for (int i = 0; i < 15; ++i)
        fifteen += u",1";
    // Only one number and one text, but 518 characters: 17 before the spaces, 500 spaces and the
    // bracket. It is refused for its length, not for its elements.
    std::u16string longText = u"A,1,[\"T\",Standard" + std::u16string(500, u' ') + u"]";
    for (const std::u16string& refused : {sixteen, longText}) {
        EXPECT_FALSE(lt->SetDefinition(refused));
        // A refusal must leave both the text and the parsed elements as they were, so the two are
        // checked after each one.
        EXPECT_EQ(lt->Definition(), u"A,.5,-.25");
        ExpectElements(*lt, {{0.5}, {-0.25}});
    }
    EXPECT_TRUE(lt->SetDefinition(fifteen));
    EXPECT_EQ(lt->ElementCount(), kLtElemMax);
    // No element: the text is kept, the elements stay.
    EXPECT_FALSE(lt->SetDefinition(u"A,[x]"));
    EXPECT_EQ(lt->Definition(), u"A,[x]");
    EXPECT_EQ(lt->ElementCount(), kLtElemMax);
    EXPECT_FALSE(lt->SetDefinition(u""));
    // Three characters are kept as the empty text, but still parsed.
    EXPECT_TRUE(lt->SetDefinition(u"1,2"));
    EXPECT_EQ(lt->Definition(), u"");
    // The stored text is empty, yet the elements come from "1,2", so the text alone does not tell
    // what the linetype draws.
    ExpectElements(*lt, {{1.0}, {2.0}});
}

TEST_F(LinetypeTest, TextAndShapeElementsTakeTheirOutlinesFromTheirFonts)
{
    // Each bracket joins the number before it, which gives six elements: one dash and five gaps
    // that carry, in order, a text, two shapes that exist, an unknown shape and a shape from an
    // unknown font.
    ZvDbLinetype* lt = Add(u"Complex", u"A,.5,-.2,[\"HI\",Standard,S=2,X=1,Y=3],-.2,[TRACK1,shapes.shx,S=2],"
                                       u"-.2,[66,shapes],-.1,[missing,shapes],-.1,[TRACK1,nofont.shx]");
    ASSERT_NE(lt, nullptr);
    ASSERT_EQ(lt->ElementCount(), 6u);
    const ZvLtElem& text = lt->Element(1);
    EXPECT_GT(text.outlineCount, 1);
    // The text is moved by X=1, so its right edge must lie beyond 1.
    EXPECT_GT(text.outlineMaxX, 1.0);
    double minY = 1e9;
    // outlineCounts holds the number of points in each contour, and the first contour's points
    // come first in outline, so this loop stays within contour 0.
    for (int32_t i = 0; i < text.outlineCounts[0]; ++i)
        minY = std::min(minY, text.outline[static_cast<size_t>(i)].y);
    // Y=3 lifts the whole text; the small tolerance allows for rounding in the scaling.
    EXPECT_GE(minY, 3.0 - 1e-9) << "moved by the offsets";

    // A shape by name: resolved to its code; its outline a square of half the scale.
    const ZvLtElem& shape = lt->Element(2);
    EXPECT_TRUE(shape.ShapeResolved());
    // Resolving replaces the name by the shape's code in the first unit, so TRACK1 is no longer
    // readable here and 135 stands in its place.
    EXPECT_EQ(shape.text[0], 135);
    ASSERT_EQ(shape.outlineCount, 1);
    EXPECT_NEAR(shape.outlineMaxX, 1.0, 1e-9);
    // A shape by code: two contours.
    const ZvLtElem& byCode = lt->Element(3);
    EXPECT_TRUE(byCode.ShapeResolved());
    // Digits in place of a name are taken as the code itself, and the font is found without its
    // extension.
    EXPECT_EQ(byCode.text[0], 66);
    EXPECT_EQ(byCode.outlineCount, 2);
    // Unknown shape names and fonts leave the outline empty and the name as it was.
    for (const size_t i : {4u, 5u}) {
        // Element 4 has a known font but an unknown shape, element 5 an unknown font; both must
        // end in the same unresolved state.
        const ZvLtElem& unresolved = lt->Element(i);
        EXPECT_FALSE(unresolved.ShapeResolved());
        EXPECT_EQ(unresolved.outlineCount, 0);
    }
    EXPECT_EQ(lt->Element(4).Text(), u"missing");
    EXPECT_EQ(lt->Element(5).Text(), u"TRACK1");
}

TEST_F(LinetypeTest, ShapeFontsOutsideTheFontsFolderAreNeverOpened)
{
    // A font one folder up that a name with ".." or a folder would reach.
    const std::filesystem::path outside = fonts.Path() / "inner";
    std::filesystem::create_directories(outside);
    WriteBytes(outside / "escape.zvf", fontbuilder::Build(ShapeFont(false)));
    // The fonts folder is moved down one level, so the shapes font now lies outside it, while
    // escape.zvf lies inside.
    dbState().fonts.fontsFolder = outside.u16string();
    // Shows first that the new folder is really in use; otherwise an empty outline below could
    // just mean that no font was found at all.
    ASSERT_FALSE(dbFontFolderFile(u"escape.zvf").empty());
    // The names cover a parent folder with either slash, a subfolder, a drive prefix and a device
    // name. The last is a plain name that must work.
    for (const char16_t* font : {u"../shapes.shx", u"..\\shapes", u"inner/escape", u"C:escape.shx", u"CON", u"escape.shx"}) {
        SCOPED_TRACE(std::string(font, font + std::char_traits<char16_t>::length(font)));
        ZvDbLinetype* lt = Add(u"Escape", (u"1,[TRACK1," + std::u16string(font) + u"]").c_str());
        ASSERT_NE(lt, nullptr);
        const bool plain = std::u16string_view(font) == u"escape.shx";
        // The plain name proves that the lookup works with this folder, so the zeros for the other
        // names come from the form of the name.
        EXPECT_EQ(lt->Element(0).outlineCount, plain ? 1 : 0);
        ASSERT_TRUE(drw.Linetypes().DeleteRecord(lt));
    }
}

TEST_F(LinetypeTest, ScaleRenameAndTheReservedLinetypes)
{
    ZvDbLinetypeTable& table = drw.Linetypes();
    ZvDbLinetype* lt = Add(u"Dashed", u"A,.5,-.25");
    ASSERT_NE(lt, nullptr);
    EXPECT_TRUE(lt->SetScale(2.0));
    // Zero is accepted and stored as 1.0, while the values in the loop below are refused and
    // change nothing.
    EXPECT_TRUE(lt->SetScale(0.0));
    EXPECT_EQ(lt->Scale(), 1.0);
    // A negative number, one just above the limit of 1000000 and a value that is not a number. The
    // limit itself is accepted after the loop.
    for (const double refused : {-1.0, 1000001.0, std::nan("")}) {
        EXPECT_FALSE(lt->SetScale(refused));
        EXPECT_EQ(lt->Scale(), 1.0);
    }
    EXPECT_TRUE(lt->SetScale(1000000.0));

    auto* continuous = table.FindContinuous();
    ASSERT_NE(continuous, nullptr);
    EXPECT_EQ(continuous->Name(), u"Continuous");
    EXPECT_EQ(continuous->Description(), u"Continuous solid line");
    EXPECT_EQ(table.CurrentRecord()->Name(), u"ByLayer");
    // A reserved linetype keeps its name, and no other linetype may take the name of a reserved
    // one.
    EXPECT_FALSE(table.RenameLinetype(u"Other", *continuous));
    EXPECT_FALSE(table.RenameLinetype(u"ByLayer", *lt));
    EXPECT_FALSE(table.RenameLinetype(nullptr, *lt));
    // An empty name is refused here, unlike a layer rename, which reports success and keeps the
    // old name.
    EXPECT_FALSE(table.RenameLinetype(u"", *lt));
    EXPECT_TRUE(table.RenameLinetype(u"Dashes", *lt));
    // The rename took effect and names are compared without case, so "DASHES" now collides with
    // "Dashes".
    EXPECT_EQ(table.AddLinetype(u"DASHES"), nullptr);
    EXPECT_FALSE(table.DeleteRecord(continuous));
}

TEST_F(LinetypeTest, ElementPropertiesReadTheProcessWideElementLastSelected)
{
    ZvDbLinetype* lt = Add(u"Props", u"A,.5,-.2,[\"GAS\",Standard,S=.1,A=30,X=-0.1,Y=-.05],-.25");
    ZvDbLinetype* other = Add(u"Other", u"A,1");
    ASSERT_TRUE(lt && other);
    ApiValueRegisters& regs = apiState().apiValueRegisters;
    // The definition has three elements with indices 0 to 2, so 3 is the first index out of range.
    regs.integer = 3;
    EXPECT_FALSE(lt->PutProp(kLtPropIElem, kApiTypeInt));
    regs.integer = 1;
    ASSERT_TRUE(lt->PutProp(kLtPropIElem, kApiTypeInt));
    // Read through another linetype: the element is process-wide.
    apiClearValueRegisters();
    // The other linetype has a single element of length 1, so -0.2 can only come from the element
    // selected through the first one.
    ASSERT_TRUE(other->GetProp(kLtElemPropLen));
    EXPECT_DOUBLE_EQ(regs.real, -0.2);
    ASSERT_TRUE(other->GetProp(kLtElemPropComplex));
    EXPECT_TRUE(regs.boolean);
    ASSERT_TRUE(other->GetProp(kLtElemPropText));
    EXPECT_EQ(apiResultText(), u"GAS");
    ASSERT_TRUE(other->GetProp(kLtElemPropFontName));
    EXPECT_EQ(apiResultText(), u"Standard");
    ASSERT_TRUE(other->GetProp(kLtElemPropAngle));
    // A=30 is given in degrees and read back in radians. The A instead of R is also why the
    // absolute-angle flag below is true.
    EXPECT_NEAR(regs.real, 30 * kDeg, 1e-12);
    ASSERT_TRUE(other->GetProp(kLtElemPropAbsAngle));
    EXPECT_TRUE(regs.boolean);
    ASSERT_TRUE(lt->GetProp(kLtPropNElem));
    EXPECT_EQ(regs.integer, 3);
    ASSERT_TRUE(lt->SetScale(2.0));
    ASSERT_TRUE(lt->GetProp(kLtPropPatLen));
    // The pattern length includes the scale: .5 + .2 + .25 is 0.95, times 2 gives 1.9.
    EXPECT_DOUBLE_EQ(regs.real, 2.0 * 0.95);
    ASSERT_TRUE(lt->GetProp(kLtPropStd));
    EXPECT_FALSE(regs.boolean);
    // An element's length can be read but not written as a property; the pattern changes only
    // through the whole definition, as below.
    EXPECT_FALSE(lt->PutProp(kLtElemPropLen, kApiTypeReal));
    apiSetResultText(u"A,1,-1");
    // Writing the definition parses it again at once, so the three elements become two.
    EXPECT_TRUE(lt->PutProp(kLtPropData, kApiTypeText));
    EXPECT_EQ(lt->ElementCount(), 2u);
}

TEST_F(LinetypeTest, ALinetypeInUseSurvivesEveryDeleteAndPurgeRoute)
{
    TestEntClassScope testClass;
    ZvDbLinetypeTable& table = drw.Linetypes();
    ZvDbLinetype* ofLayer = Add(u"OfLayer", u"A,1,-1");
    ZvDbLinetype* ofEntity = Add(u"OfEntity", u"A,1,-1");
    ZvDbLinetype* unused = Add(u"Unused", u"A,1,-1");
    ASSERT_TRUE(ofLayer && ofEntity && unused);
    ZvDbLayer* layer = drw.Layers().AddLayer(u"Dashed", kLayerDefaultColor, ofLayer);
    ASSERT_NE(layer, nullptr);
    CTestEnt* ent = AddTestEnt(*drw.Blocks().FirstBlock(), 1.0, 1.0);
    ASSERT_TRUE(ent->SetLinetype(ofEntity));

    // Takes one linetype used by a layer and one used by an entity through each route: direct
    // delete, the general object delete, and mark followed by purge. Marking succeeds, so only the
    // purge can hold them back.
    for (ZvDbLinetype* used : {ofLayer, ofEntity}) {
        EXPECT_FALSE(table.DeleteRecord(used));
        EXPECT_FALSE(table.DeleteObject(used));
        ASSERT_TRUE(table.MarkDeleted(*used));
    }
    // Both records are marked, yet neither is purged, because the layer and the entity still point
    // at them.
    EXPECT_EQ(table.PurgeDeleted(), 0);
    EXPECT_TRUE(table.Contains(ofLayer));
    EXPECT_TRUE(table.Contains(ofEntity));
    // The usage count sees the layer's linetype too.
    drw.CountRecordUsage();
    EXPECT_EQ(ofLayer->usageCount, 1);
    EXPECT_EQ(ofEntity->usageCount, 1);
    EXPECT_EQ(unused->usageCount, 0);
    // The counterpart: with no user left to protect, the same call succeeds.
    EXPECT_TRUE(table.DeleteRecord(unused));
}

TEST_F(LinetypeTest, ALinetypeTakenIntoAnotherDrawingKeepsItsDefinition)
{
    TestEntClassScope testClass;
    ZvDbLinetype* lt = Add(u"Track", u"A,.5,-.2,[TRACK1,shapes.shx,S=2],-.2");
    ASSERT_NE(lt, nullptr);
    ASSERT_TRUE(lt->SetScale(3.0));
    ZvDbLayer* layer = drw.Layers().AddLayer(u"Rails", kLayerDefaultColor, lt);
    CTestEnt* ent = AddTestEnt(*drw.Blocks().FirstBlock(), 1.0, 1.0);
    ASSERT_TRUE(layer && ent && ent->SetLinetype(lt));

    ZvDbDrawing other;
    other.InitNew();
    ZvDbLayer* copiedLayer = other.Layers().AddLayer(u"Rails");
    ASSERT_NE(copiedLayer, nullptr);
    // Pointing the copied layer at the source's linetype would tie two drawings together, so the
    // copy must bring the linetype over into its own drawing, as the Drawing check below shows.
    copiedLayer->CopyFrom(*layer);
    ZvDbLinetype* copied = copiedLayer->Linetype();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(&copied->Drawing(), &other);
    EXPECT_EQ(copied->Definition(), lt->Definition());
    EXPECT_EQ(copied->Scale(), 3.0);
    ASSERT_EQ(copied->ElementCount(), 3u);
    EXPECT_EQ(copied->Element(1).outlineCount, 1) << "bound again in the target drawing";

    const ZvDbEntity* clone = ent->CloneToDrawing(*other.Blocks().FirstBlock());
    ASSERT_NE(clone, nullptr);
    // The entity is cloned after the layer, so its linetype is already in the target drawing and
    // must be found there, not added a second time.
    EXPECT_EQ(clone->Linetype(), copied);
}

namespace {

// A random definition of numbers, alignment flags and complex elements with texts, names and
// fields of any length, some longer than the file keeps.
std::u16string RandomDefinition(std::mt19937& rng)
{
    // Gives 0 to n - 1, so n must be above zero.
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // The length runs from 0 to maxLength, so empty texts, styles and font names come up as well.
    const auto word = [&](int maxLength) {
        std::u16string w;
        for (int i = pick(maxLength + 1); i > 0; --i)
            w.push_back(static_cast<char16_t>(u'A' + pick(26)));
        return w;
    };
    std::u16string text;
    // Up to 23 tokens, more than the fifteen elements a linetype holds, so some definitions are
    // refused.
    for (int token = pick(24); token > 0; --token) {
        if (!text.empty())
            text.push_back(u',');
        // Two of the five values fall to the default, so plain numbers come up most often and
        // brackets usually have an element to join.
        switch (pick(5)) {
        case 0:
            text += u"A";
            break;
        case 1:
            // Texts run up to 20 letters, past the 15 that are kept, and the scale is a digit from
            // 1 to 9.
            text += u"[\"" + word(20) + u"\"," + word(3) + u",S=" + std::u16string(1, u'1' + pick(9)) + u"]";
            break;
        case 2:
            // A font name can reach 170 letters, so a few of them are enough to make the whole
            // text too long.
            text += u"[" + word(20) + u"," + (pick(2) ? word(170) : std::u16string(u"shapes.shx")) + u",R=30]";
            break;
        default:
            // Gives gaps and dashes from .1 to .9.
            text += (pick(2) ? u"-." : u".") + std::u16string(1, u'1' + pick(9));
            break;
        }
    }
    return text;
}

} // namespace

TEST_F(LinetypeTest, EveryDefinitionALinetypeTakesReadsBackFromTheFile)
{
    // The fixed seed lets a failing definition come up again on the next run.
    std::mt19937 rng(2121);
    // 300 random definitions, 30 linetypes to a drawing.
    for (int round = 0; round < 10; ++round) {
        ZvDbDrawing source;
        source.InitNew();
        // Keeps the text beside its linetype for the failure trace. The pointer is good for one
        // round only, since the source drawing owns the linetype.
        struct Made {
            std::u16string definition;
            const ZvDbLinetype* lt;
        };
        std::vector<Made> made;
        for (int k = 0; k < 30; ++k) {
            const std::u16string definition = RandomDefinition(rng);
            SCOPED_TRACE(std::string(definition.begin(), definition.end()));
            const std::string name = "Random" + std::to_string(k);
            ZvDbLinetype* lt = source.Linetypes().AddLinetype(std::u16string(name.begin(), name.end()));
            ASSERT_NE(lt, nullptr);
            // A refusal is not a failure here: the linetype stays in the list with whatever it
            // holds and must survive the file as well.
            const bool taken = lt->SetDefinition(definition);
            EXPECT_LE(lt->ElementCount(), kLtElemMax);
            EXPECT_LE(lt->Definition().size(), kLtDefinitionMax);
            if (taken) {
                // A definition below the minimum length is stored as the empty text although it
                // was taken, as with "1,2" in the test above.
                EXPECT_EQ(lt->Definition(), definition.size() < kLtDefinitionTextMin ? u"" : definition);
            }
            made.push_back({definition, lt});
        }
        // The first call, without a buffer, only measures; the second writes and must come to
        // exactly the same size.
        std::vector<uint8_t> bytes(source.MeasureStream(nullptr, 0));
        ASSERT_EQ(source.MeasureStream(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
        ZvDbDrawing back;
        ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
        for (const auto& [definition, lt] : made) {
            SCOPED_TRACE(std::string(definition.begin(), definition.end()));
            auto* read = static_cast<ZvDbLinetype*>(back.Linetypes().FindByName(lt->Name()));
            ASSERT_NE(read, nullptr);
            ASSERT_EQ(read->ElementCount(), lt->ElementCount());
            for (size_t i = 0; i < lt->ElementCount(); ++i) {
                // Compared with the source linetype and not with the typed definition, since long
                // texts and names were cut when it was parsed.
                EXPECT_EQ(read->Element(i).Text(), lt->Element(i).Text());
                EXPECT_EQ(read->Element(i).styleName, lt->Element(i).styleName);
            }
        }
        // Once read (layers take their file priorities then), saving and loading changes nothing.
        std::vector<uint8_t> again(back.MeasureStream(nullptr, 0));
        ASSERT_EQ(back.MeasureStream(again.data(), static_cast<uint32_t>(again.size())), again.size());
        ZvDbDrawing third;
        ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
        std::vector<uint8_t> last(third.MeasureStream(nullptr, 0));
        ASSERT_EQ(third.MeasureStream(last.data(), static_cast<uint32_t>(last.size())), last.size());
        // Compares the second and third saves byte for byte; the first is left out because loading
        // it may still change the layers' priorities.
        EXPECT_EQ(last, again);
    }
}

TEST_F(LinetypeTest, ALoadReadsTheFontFileOfManyLinetypesShapesOnce)
{
    for (int i = 0; i < 40; ++i) {
        const std::string name = "Track" + std::to_string(i);
        // Each linetype has two shape elements that name the same font in two ways, with and
        // without the extension, so 80 elements in all lead to one file.
        ASSERT_NE(Add(std::u16string(name.begin(), name.end()), u"A,.5,-.2,[TRACK1,shapes.shx,S=2],-.2,[66,shapes],-.2"),
                  nullptr);
    }
    const uint32_t measured = drw.MeasureStream(nullptr, 0);
    std::vector<uint8_t> bytes(measured);
    ASSERT_EQ(drw.MeasureStream(bytes.data(), measured), measured);
    // Cuts the signature bytes off the end; the load below must succeed without them.
    bytes.resize(measured - kZvdSignatureBytes);
    ZvDbDrawing back;
    // The counter runs on for the whole process and adding the linetypes has already moved it, so
    // only the difference counts.
    const int64_t before = dbShapeFontReads();
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(dbShapeFontReads() - before, 1);
    // Looks at the last linetype added, to show that reading the font once still gives outlines to
    // the elements that came later.
    const auto* lt = static_cast<const ZvDbLinetype*>(back.Linetypes().FindByName(u"Track39"));
    ASSERT_NE(lt, nullptr);
    EXPECT_GT(lt->Element(1).outlineCount, 0);
    EXPECT_GT(lt->Element(2).outlineCount, 0);
}
