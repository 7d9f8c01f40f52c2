// The drawing object: defaults, identifiers, file name, settings, visible block and handles.
#include "engine/runtime/api_state.h"
#include "engine/database/db_drawing.h"
#include "engine/database/tests/db_block_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Pins the state a drawing has straight after construction, before InitNew. The doubles can be
// compared exactly because nothing has been computed from them yet.
TEST(DbDrawing, NewDrawingHasItsDefaults)
{
    ZvDbDrawing drw;
    EXPECT_TRUE(drw.IsValid());
    EXPECT_EQ(drw.IdCounter(), 0u);
    EXPECT_EQ(drw.color, kDbColorByLayer);
    EXPECT_EQ(drw.fillColor, kDbColorByLayer);
    EXPECT_EQ(drw.LtScale(), 1.0);
    EXPECT_EQ(drw.Lineweight(), -1);
    EXPECT_EQ(drw.LwDefault(), 250);
    EXPECT_EQ(drw.LwScale(), 0.2);
    EXPECT_EQ(drw.LwMode(), 2);
    EXPECT_EQ(drw.BarcodeType(), 0);
    EXPECT_TRUE(drw.BarcodeSolid());
    EXPECT_TRUE(drw.recentFile);
    EXPECT_FALSE(drw.modified);
    EXPECT_FALSE(drw.readOnly);
    EXPECT_EQ(drw.emulatorSpeed, 50.0);
    EXPECT_EQ(drw.minPixelSize, 0.001);
    EXPECT_FALSE(drw.limits.on);
    EXPECT_EQ(drw.limits.rect[2], 100.0);
    EXPECT_EQ(drw.settings.arcResolution, 128);
    EXPECT_EQ(drw.settings.backColorPaper, 0xA9A9A9u);
    EXPECT_EQ(drw.settings.angleSymbols[1], u'\'');
    EXPECT_TRUE(drw.FileName().empty());
    EXPECT_FALSE(drw.Description().has_value());
    EXPECT_EQ(drw.VisibleBlock(), nullptr);
    // The casts give the list one element type: the tables are of different classes, and an
    // initializer list cannot be deduced from mixed pointers.
    for (ZvDbSymbolTable* table : {static_cast<ZvDbSymbolTable*>(&drw.Blocks()), static_cast<ZvDbSymbolTable*>(&drw.Layers()),
                                   static_cast<ZvDbSymbolTable*>(&drw.Fillings())})
        EXPECT_TRUE(table->Empty());

    // Copied into a vector because a span has no equality operator. The comparison covers order as
    // well as content.
    const std::vector<uint32_t> used(drw.UsedColors().begin(), drw.UsedColors().end());
    // Ten defaults in a fixed order, so the first colour added later lands at index 10.
    const std::vector<uint32_t> expected{0x80000100u, 0x80000000u, 0x80000001u, 0x80000002u, 0x80000003u,
                                         0x80000004u, 0x80000005u, 0x80000006u, 0x80000007u, 0x80000103u};
    EXPECT_EQ(used, expected);
}

TEST(DbDrawing, IdentifiersCountFromOneAndCarryIntoTheHighWord)
{
    ZvDbDrawing drw;
    EXPECT_EQ(drw.NextId(), 1u);
    EXPECT_EQ(drw.NextId(), 2u);
    // Raising the counter to 0xFFFFFFFF makes the next identifier 0x100000000. A 32-bit counter
    // would wrap to 0 here.
    ASSERT_TRUE(drw.RecomputeIdCounter(0xFFFFFFFFu));
    EXPECT_EQ(drw.NextId(), 0x100000000u);
}

TEST(DbDrawing, RecomputeIdCounterTakesOnlyLargerValues)
{
    ZvDbDrawing drw;
    drw.Layers().AddLayer(u"A");
    drw.Layers().AddLayer(u"B");
    // Each AddLayer took one identifier, so the counter holds the last one given, not the next one
    // free.
    ASSERT_EQ(drw.IdCounter(), 2u);
    // An equal value is refused too: the result tells whether the counter moved.
    EXPECT_FALSE(drw.RecomputeIdCounter(2));
    EXPECT_FALSE(drw.RecomputeIdCounter(1));
    EXPECT_EQ(drw.IdCounter(), 2u);
    EXPECT_TRUE(drw.RecomputeIdCounter(3));
    EXPECT_EQ(drw.IdCounter(), 3u);

    // The identifier is set by hand, past the counter. The argument 0 below raises nothing itself,
    // so the 40 can come only from looking through the records.
    drw.Fillings().Add(u"", kFillLines)->id = 40;
    EXPECT_TRUE(drw.RecomputeIdCounter(0));
    EXPECT_EQ(drw.IdCounter(), 40u);
}

TEST(DbDrawing, ClearEmptiesTheTablesAndRestartsIdentifiers)
{
    ZvDbDrawing drw;
    ZvDbBlock* model = drw.Blocks().AddModelSpace();
    drw.SetVisibleBlock(model, true);
    drw.Layers().AddLayer(u"0");
    drw.TextStyles().AddTextStyle(u"Standard");

    // With false the layer table keeps its record; the full clearing needs true.
    drw.Clear(false);
    EXPECT_EQ(drw.Layers().Count(), 1u);

    drw.Clear(true);
    EXPECT_TRUE(drw.Blocks().Empty());
    EXPECT_TRUE(drw.Layers().Empty());
    EXPECT_TRUE(drw.TextStyles().Empty());
    EXPECT_EQ(drw.Layers().CurrentRecord(), nullptr);
    // The visible block went with the block table, so the drawing must drop its pointer or it
    // would dangle.
    EXPECT_EQ(drw.VisibleBlock(), nullptr);
    EXPECT_EQ(drw.NextId(), 1u);
}

TEST(DbDrawing, FileNameGetsTheDrawingExtensionWhenItHasNone)
{
    struct Case {
        std::u16string given;
        std::u16string kept;
    };
    // A lone trailing dot counts as no extension, a foreign extension is kept, and an empty name
    // stays empty. The long name has 3 + 290 = 293 characters; it is cut to 250 (3 + 247) before
    // the 4 of the extension are added, giving 254.
    const Case cases[] = {
        {u"C:\\plans\\part", u"C:\\plans\\part.zvd"},
        {u"C:\\plans\\part.", u"C:\\plans\\part.zvd"},
        {u"C:\\plans\\part.dwg", u"C:\\plans\\part.dwg"},
        {u"", u""},
        {u"C:\\" + std::u16string(290, u'n'), u"C:\\" + std::u16string(247, u'n') + u".zvd"},
    };
    for (const Case& c : cases) {
        ZvDbDrawing drw;
        drw.SetFileName(c.given);
        EXPECT_EQ(drw.FileName(), c.kept);
    }
}

TEST(DbDrawing, IdentifierTextIsUpperCaseHex)
{
    ZvDbDrawing drw;
    // Leading zeros and lower case are accepted on input but do not come back in the text.
    drw.SetIdFromText(u"00ab12");
    EXPECT_EQ(drw.Id(), 0xAB12u);
    EXPECT_EQ(drw.GetIdText(), u"AB12");
    // A 64-bit identifier has room for 16 hex digits. A longer text gives 0 instead of a cut-off
    // number.
    drw.SetIdFromText(u"12345678901234567"); // 17 digits
    EXPECT_EQ(drw.GetIdText(), u"0");
}

TEST(DbDrawing, CurrentSettingsTakeOnlyValuesInRange)
{
    ZvDbDrawing drw;
    EXPECT_FALSE(drw.SetLtScale(0.0005));
    EXPECT_FALSE(drw.SetLtScale(1000.5));
    // The lower bound itself is allowed.
    EXPECT_TRUE(drw.SetLtScale(0.001));
    EXPECT_EQ(drw.LtScale(), 0.001);

    EXPECT_FALSE(drw.SetLineweight(-4));
    EXPECT_FALSE(drw.SetLineweight(301));
    EXPECT_TRUE(drw.SetLineweight(-3));
    EXPECT_EQ(drw.Lineweight(), -3);

    EXPECT_FALSE(drw.SetLwDefault(-1)); // compared as unsigned
    EXPECT_FALSE(drw.SetLwDefault(32501));
    EXPECT_EQ(drw.LwDefault(), 250);
    EXPECT_FALSE(drw.SetLwScale(0.0));
    EXPECT_FALSE(drw.SetLwMode(3));
    // Still clear although SetLtScale and SetLineweight above took new values: those two do not
    // mark the drawing as modified, while SetLwDefault below does.
    EXPECT_FALSE(drw.modified);

    EXPECT_TRUE(drw.SetLwDefault(250)); // unchanged: taken, nothing reported
    EXPECT_FALSE(drw.modified);
    EXPECT_TRUE(drw.SetLwDefault(32500));
    EXPECT_TRUE(drw.modified);

    // The accepted types are not one unbroken range: 21 is taken while the smaller 2 is refused.
    EXPECT_TRUE(drw.SetBarcodeType(21));
    EXPECT_FALSE(drw.SetBarcodeType(2));
    EXPECT_EQ(drw.BarcodeType(), 21);
}

TEST(DbDrawing, ColoursFromIndexRgbAndText)
{
    ZvDbDrawing drw;
    // True means the number is a colour index, stored with the high bit set: 3 becomes 0x80000003.
    // False stores the number as an RGB value unchanged.
    drw.SetColor(3, true);
    EXPECT_EQ(drw.color, 0x80000003u);
    drw.SetColor(400, true); // no such index: unchanged
    EXPECT_EQ(drw.color, 0x80000003u);
    drw.SetFillColor(0x123456, false);
    EXPECT_EQ(drw.fillColor, 0x123456u);

    // SetColorFromText has no parameter; it takes its input from the shared API result text, which
    // must therefore be set first.
    apiSetResultText(u"ByBlock");
    EXPECT_TRUE(drw.SetColorFromText());
    EXPECT_EQ(drw.color, kDbColorByBlock);
    apiSetResultText(u"no colour");
    EXPECT_FALSE(drw.SetColorFromText());
    EXPECT_EQ(drw.color, kDbColorByBlock);
}

TEST(DbDrawing, TextsAndExtendedData)
{
    ZvDbDrawing drw;
    drw.SetDescription(u"plate");
    EXPECT_EQ(drw.Description(), u"plate");
    // An empty text removes the description, so it reads as absent and not as an empty string.
    drw.SetDescription(u"");
    EXPECT_FALSE(drw.Description().has_value());
    EXPECT_TRUE(drw.SetUserString(9, u"x"));
    EXPECT_FALSE(drw.SetUserString(10, u"x"));

    EXPECT_TRUE(drw.AllocXData(16));
    EXPECT_EQ(drw.XDataSize(), 16);
    // A refused size still releases the 16 bytes held before, so the caller is left with no data
    // at all.
    EXPECT_FALSE(drw.AllocXData(256000000));
    EXPECT_EQ(drw.XDataSize(), 0);
    EXPECT_EQ(drw.XData(), nullptr);

    // Together with user string 9 set above, this gives ClearUserData one value of each kind to
    // remove.
    drw.userInts[3] = 7;
    drw.AllocXData(4);
    drw.ClearUserData();
    EXPECT_EQ(drw.userInts[3], 0);
    EXPECT_FALSE(drw.UserString(9).has_value());
    EXPECT_EQ(drw.XDataSize(), 0);
}

TEST(DbDrawing, LimitsNeedAPositiveWidthAndHeight)
{
    ZvLimits limits;
    limits.SetRect({1, 2, 11, 12});
    EXPECT_TRUE(limits.on);
    EXPECT_EQ(limits.rect[3], 12.0);
    // Top equals bottom, so the height is 0. The limits are switched off and the old rectangle is
    // wiped, not kept.
    limits.SetRect({1, 2, 11, 2});
    EXPECT_FALSE(limits.on);
    EXPECT_EQ(limits.rect[2], 0.0);
}

TEST(DbDrawing, VisibleBlockWithCheckIsModelSpaceOrLayoutOfThisDrawing)
{
    ZvDbDrawing a;
    ZvDbDrawing b;
    ZvDbBlock* model = a.Blocks().AddModelSpace();
    ZvDbBlock* ordinary = a.Blocks().AddBlock(u"Bolt");
    // The right kind of block, but owned by the other drawing.
    ZvDbBlock* otherModel = b.Blocks().AddModelSpace();

    EXPECT_FALSE(a.SetVisibleBlock(ordinary, true));
    EXPECT_FALSE(a.SetVisibleBlock(otherModel, true));
    EXPECT_FALSE(a.SetVisibleBlock(nullptr, true));
    EXPECT_EQ(a.VisibleBlock(), nullptr);
    EXPECT_TRUE(a.SetVisibleBlock(model, true));
    EXPECT_EQ(a.VisibleBlock(), model);
}

TEST(DbDrawing, DestroyedVisibleBlockIsForgotten)
{
    ZvDbDrawing drw;
    drw.Blocks().AddModelSpace();
    ZvDbBlock* bolt = drw.Blocks().AddBlock(u"Bolt");
    // Without the check an ordinary block can be made visible, so deleting it has to reset the
    // pointer.
    drw.SetVisibleBlock(bolt, false);
    ASSERT_TRUE(drw.Blocks().DeleteRecord(bolt));
    EXPECT_EQ(drw.VisibleBlock(), nullptr);
}

TEST(DbDrawing, HandleFailsOnceTheDrawingIsFreed)
{
    auto drw = std::make_unique<ZvDbDrawing>();
    const ApiHandle handle = drw->Handle();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(apiHandleGet<ZvDbDrawing>(handle), drw.get());
    // The lookup also compares the kind: a live handle asked for as a table record finds nothing.
    EXPECT_EQ(apiHandles().Find(handle, ApiHandleKind::TableRecord), nullptr);
    drw.reset();
    EXPECT_EQ(apiHandleGet<ZvDbDrawing>(handle), nullptr);
}

TEST(DbDrawing, UsedColoursAreTheDefaultsThenTheEntitiesOwnColoursOnce)
{
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbBlock* model = drw.Blocks().FirstBlock();
    ASSERT_NE(model, nullptr);
    CTestEnt* a = AddTestEnt(*model, 0.0, 0.0);
    CTestEnt* b = AddTestEnt(*model, 1.0, 1.0);
    ASSERT_TRUE(a && b);
    a->SetColor(0x00102030u);
    a->SetFillColor(0x80000005u); // one of the defaults
    b->SetColor(0x00102030u);
    b->SetFillColor(0x00405060u);
    AddTestEnt(*drw.Blocks().AddBlock(u"Part"), 0.0, 0.0)->SetColor(0x80000102u); // by colour: never listed

    drw.RebuildUsedColors();
    const std::span<const uint32_t> used = drw.UsedColors();
    // Ten defaults plus two: 0x00102030 is used by both entities but listed once, and 0x80000005
    // is already a default.
    ASSERT_EQ(used.size(), 12u);
    EXPECT_EQ(used[10], 0x00102030u);
    EXPECT_EQ(used[11], 0x00405060u);
    size_t at = 0;
    ASSERT_TRUE(drw.FindUsedColor(0x00405060u, at));
    EXPECT_EQ(at, 11u);
    EXPECT_FALSE(drw.AddUsedColor(0x00102030u));

    // The list holds 150 colours at most.
    for (uint32_t c = 1; c < 200; ++c)
        drw.AddUsedColor(c);
    // The list held 12 colours, so of the 199 offered the first 138 fit and the rest are refused.
    EXPECT_EQ(drw.UsedColors().size(), kDrwUsedColorsMax);
    EXPECT_FALSE(drw.AddUsedColor(0x00FFFFFEu));
    drw.ResetUsedColors();
    EXPECT_EQ(drw.UsedColors().size(), 10u);
}

} // namespace
