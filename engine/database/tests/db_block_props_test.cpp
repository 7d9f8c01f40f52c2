// Block properties 4801 to 4857 through the value registers, and the units and unit scale of the
// three kinds of block.
#include "engine/runtime/api_state.h"
#include "engine/database/tests/db_block_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Property values travel through these shared registers in both directions: a put reads what the
// caller stored, a get leaves its result there. They keep their contents between calls.
ApiValueRegisters& Regs()
{
    return apiState().apiValueRegisters;
}

// Its members are public: the cases of the put table reach them through the fixture.
class DbBlockProps : public ::testing::Test {
public:
    // One block of each kind, because most properties answer differently for model space, a layout
    // and an ordinary block.
    DbBlockProps()
    {
        model = drw.Blocks().AddModelSpace();
        layout = drw.Blocks().AddLayout(u"Front");
        bolt = drw.Blocks().AddBlock(u"Bolt");
    }
    // Reads a property with cleared registers first, as the dispatch does.
    bool Get(ZvDbBlock& b, int32_t id)
    {
        // Some gets succeed without writing anything. Without the clearing, the value of an
        // earlier call would then pass for the result.
        apiClearValueRegisters();
        return b.GetProp(id);
    }
    // Only the register for the given type is filled, and the type passed to PutProp says which
    // one holds the value. The other registers may still contain something older.
    bool PutInt(ZvDbBlock& b, int32_t id, int32_t v)
    {
        Regs().integer = v;
        return b.PutProp(id, kApiTypeInt);
    }
    bool PutBool(ZvDbBlock& b, int32_t id, bool v)
    {
        Regs().boolean = v;
        return b.PutProp(id, kApiTypeBool);
    }
    bool PutReal(ZvDbBlock& b, int32_t id, double v)
    {
        Regs().real = v;
        return b.PutProp(id, kApiTypeReal);
    }
    bool PutText(ZvDbBlock& b, int32_t id, std::u16string_view v)
    {
        // Text to be put goes through the same place as text results, so a get that returns text
        // afterwards replaces it.
        apiSetResultText(v);
        return b.PutProp(id, kApiTypeText);
    }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    ZvDbBlock* layout = nullptr;
    ZvDbBlock* bolt = nullptr;
};

TEST_F(DbBlockProps, PutsTakeTheirValueOrReportSuccessChangingNothing)
{
    // The result and the effect are checked separately because they are independent: a value out
    // of range can be ignored and still report success, while a wrong type or a read-only property
    // reports failure.
    struct Case {
        const char* what;
        std::function<bool(DbBlockProps&)> put;
        bool result;
        std::function<bool(DbBlockProps&)> holds; // checked after the put
    };
    // In order: each case sees what the cases before it left.
    const std::vector<Case> cases{
        {"base x", [](DbBlockProps& t) { return t.PutReal(*t.bolt, 4801, 2.5); }, true,
         [](DbBlockProps& t) { return t.bolt->BasePoint().x == 2.5; }},
        {"base y as an integer is refused", [](DbBlockProps& t) { return t.PutInt(*t.bolt, 4802, 3); }, false,
         [](DbBlockProps& t) { return t.bolt->BasePoint().y == 0; }},
        {"uniform scaling on", [](DbBlockProps& t) { return t.PutBool(*t.bolt, 4803, true); }, true,
         [](DbBlockProps& t) { return (t.bolt->flags & kBlockFlagUniform) != 0; }},
        {"units 6", [](DbBlockProps& t) { return t.PutInt(*t.bolt, 4804, 6); }, true,
         [](DbBlockProps& t) { return t.bolt->GetUnits() == 6; }},
        {"units 21 ignored", [](DbBlockProps& t) { return t.PutInt(*t.bolt, 4804, 21); }, true,
         [](DbBlockProps& t) { return t.bolt->GetUnits() == 6; }},
        {"units -1 ignored", [](DbBlockProps& t) { return t.PutInt(*t.bolt, 4804, -1); }, true,
         [](DbBlockProps& t) { return t.bolt->GetUnits() == 6; }},
        {"units of model space ignored", [](DbBlockProps& t) { return t.PutInt(*t.model, 4804, 6); }, true,
         [](DbBlockProps& t) { return t.model->GetUnits() == t.drw.settings.insertionUnits; }},
        {"unit scale refused", [](DbBlockProps& t) { return t.PutReal(*t.bolt, 4810, 2); }, false,
         [](DbBlockProps&) { return true; }},
        {"kind refused", [](DbBlockProps& t) { return t.PutBool(*t.bolt, 4811, true); }, false,
         [](DbBlockProps& t) { return t.bolt->IsOrdinary(); }},
        {"caption", [](DbBlockProps& t) { return t.PutText(*t.layout, 4815, u"Back"); }, true,
         [](DbBlockProps& t) { return t.layout->Caption() == u"Back"; }},
        {"caption of another layout ignored",
         [](DbBlockProps& t) {
             // The second layout is added inside the case, so the name is taken only from here on.
             // The put reports success, yet the caption stays as the earlier case set it.
             t.drw.Blocks().AddLayout(u"Side");
             return t.PutText(*t.layout, 4815, u"Side");
         },
         true, [](DbBlockProps& t) { return t.layout->Caption() == u"Back"; }},
        {"caption of an ordinary block ignored", [](DbBlockProps& t) { return t.PutText(*t.bolt, 4815, u"X"); }, true,
         [](DbBlockProps& t) { return t.bolt->Caption().empty(); }},
        {"layout handle", [](DbBlockProps& t) { return t.PutText(*t.layout, 4816, u"1A2b"); }, true,
         [](DbBlockProps& t) { return t.layout->layoutHandle == 0x1a2b; }},
        {"layout order", [](DbBlockProps& t) { return t.PutInt(*t.layout, 4817, 7); }, true,
         [](DbBlockProps& t) { return t.layout->Page()->LayoutNumber() == 7; }},
        {"placement", [](DbBlockProps& t) { return t.PutBool(*t.bolt, 4828, true); }, true,
         [](DbBlockProps& t) { return t.bolt->placement; }},
        {"extents refused", [](DbBlockProps& t) { return t.PutReal(*t.bolt, 4831, 1); }, false,
         [](DbBlockProps& t) { return t.bolt->extents.left == 0; }},
        {"unknown block id refused", [](DbBlockProps& t) { return t.PutInt(*t.bolt, 4850, 1); }, false,
         [](DbBlockProps&) { return true; }},
        {"paper in inches", [](DbBlockProps& t) { return t.PutBool(*t.layout, 4851, true); }, true,
         [](DbBlockProps& t) { return t.layout->Page()->Inches(); }},
        {"paper origin y", [](DbBlockProps& t) { return t.PutReal(*t.layout, 4853, -3); }, true,
         [](DbBlockProps& t) { return t.layout->Page()->OriginY() == -3; }},
        {"paper size refused", [](DbBlockProps& t) { return t.PutInt(*t.layout, 4854, CAD_PAPER_A3); }, false,
         [](DbBlockProps& t) { return t.layout->Page()->Paper().code == CAD_PAPER_A4; }},
        {"paper of model space refused", [](DbBlockProps& t) { return t.PutBool(*t.model, 4851, true); }, false,
         [](DbBlockProps& t) { return !t.model->Page()->Inches(); }},
        {"rename", [](DbBlockProps& t) { return t.PutText(*t.bolt, kRecPropName, u"Nut"); }, true,
         [](DbBlockProps& t) { return t.bolt->Name() == u"Nut"; }},
        {"rename to a taken name", [](DbBlockProps& t) { return t.PutText(*t.bolt, kRecPropName, u"*PAPER_SPACE"); },
         false, [](DbBlockProps& t) { return t.bolt->Name() == u"Nut"; }},
        {"rename model space", [](DbBlockProps& t) { return t.PutText(*t.model, kRecPropName, u"Model"); }, false,
         [](DbBlockProps& t) { return t.model->Name() == u"*Model_Space"; }},
        {"common description", [](DbBlockProps& t) { return t.PutText(*t.bolt, kRecPropDescription, u"M8"); }, true,
         [](DbBlockProps& t) { return t.bolt->Description() == u"M8"; }},
    };
    // The order of the cases must be kept. The two cases with units 21 and -1, for example, expect
    // the 6 that an earlier case stored, and the refused rename expects the name Nut from the case
    // before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DbBlockProps& t = *this;
        EXPECT_EQ(c.put(t), c.result);
        EXPECT_TRUE(c.holds(t));
    }
}

TEST_F(DbBlockProps, GetsDescribeTheBlock)
{
    AddTestEnt(*bolt, 0, 0);
    CTestEnt* selected = AddTestEnt(*bolt, 4, 2);
    // The erased entity is far out on purpose. If it counted, 4821 would give 3 instead of 2 and
    // the extents would reach beyond the other two entities.
    AddTestEnt(*bolt, 9, 9)->SetDeleted(true);
    ASSERT_TRUE(bolt->Selection().SetEntity(*selected, true));
    // The extents must be brought up to date before they are read. The values below fit entities
    // that reach one unit to each side of their point: the block runs from -1 to 5, a width of 6,
    // and the selected entity at x = 4 begins at 3.
    bolt->Update();

    ASSERT_TRUE(Get(*bolt, 4821));
    EXPECT_EQ(Regs().integer, 2);
    ASSERT_TRUE(Get(*bolt, 4822));
    EXPECT_EQ(Regs().integer, 1);
    ASSERT_TRUE(Get(*bolt, 4831));
    EXPECT_EQ(Regs().real, -1);
    ASSERT_TRUE(Get(*bolt, 4837));
    EXPECT_EQ(Regs().real, 6);
    ASSERT_TRUE(Get(*bolt, 4843));
    EXPECT_EQ(Regs().real, 3);
    ASSERT_TRUE(Get(*bolt, 4848));
    EXPECT_EQ(Regs().real, 2);
    ASSERT_TRUE(bolt->Selection().SetEntity(*selected, false));
    // A value that could not be a result. Get clears it, and as the property writes nothing
    // without a selection, 0 is what remains, although the call returns true.
    Regs().real = 99;
    ASSERT_TRUE(Get(*bolt, 4845));
    EXPECT_EQ(Regs().real, 0) << "no selection leaves the register cleared";

    ASSERT_TRUE(Get(*layout, 4812));
    EXPECT_TRUE(Regs().boolean);
    ASSERT_TRUE(Get(*layout, 4813));
    EXPECT_TRUE(Regs().boolean);
    ASSERT_TRUE(Get(*bolt, 4813));
    EXPECT_FALSE(Regs().boolean);
    ASSERT_TRUE(Get(*layout, 4815));
    EXPECT_EQ(apiResultText(), u"Front");
    // An ordinary block has no page, but this property still succeeds and gives 0. The paper
    // properties, such as 4856 below, fail for it instead.
    ASSERT_TRUE(Get(*bolt, 4817));
    EXPECT_EQ(Regs().integer, 0) << "no page, no number";
    ASSERT_TRUE(Get(*model, 4818));
    EXPECT_TRUE(Regs().boolean) << "names beginning with * are hidden";
    // The new layout has A4 paper in portrait, 210 wide and 297 high.
    ASSERT_TRUE(Get(*layout, 4856));
    EXPECT_EQ(Regs().real, 210);
    ASSERT_TRUE(Get(*layout, 4842));
    EXPECT_EQ(Regs().real, 297) << "the layout's first view is its paper";
    EXPECT_FALSE(Get(*bolt, 4856)) << "paper properties only for layouts";
    EXPECT_FALSE(Get(*bolt, 4849));
    // The handle is written as hexadecimal text in lower case, without a prefix. Reading it back
    // is less strict: the put table above uses mixed case.
    layout->layoutHandle = 0xABCDEF;
    ASSERT_TRUE(Get(*layout, 4816));
    EXPECT_EQ(apiResultText(), u"abcdef");
}

TEST_F(DbBlockProps, NamesMarkHiddenDimensionAndHatchBlocks)
{
    struct Case {
        std::u16string name;
        bool hidden, dim, hatch;
    };
    // The star counts only as the first character, and the letter after it decides the kind. "*X"
    // is therefore hidden and nothing more, and "D*" is an ordinary name.
    for (const Case& c : {Case{u"*D12", true, true, false}, Case{u"*H3", true, false, true},
                          Case{u"*X", true, false, false}, Case{u"D*", false, false, false}}) {
        ZvDbBlock* b = drw.Blocks().AddBlock(c.name);
        ASSERT_NE(b, nullptr);
        Get(*b, 4818);
        EXPECT_EQ(Regs().boolean, c.hidden);
        Get(*b, 4819);
        EXPECT_EQ(Regs().boolean, c.dim);
        Get(*b, 4820);
        EXPECT_EQ(Regs().boolean, c.hatch);
    }
}

TEST_F(DbBlockProps, UnitScaleDividesTheUnitFactors)
{
    // The scale is the block unit's factor divided by the drawing unit's, both in metres. Inches
    // in a millimetre drawing give 0.0254 / 0.001 = 25.4, yards 0.914 / 0.001 = 914. If either
    // unit is undefined or outside the table, the scale is 1.
    struct Case {
        int32_t drawingUnits;
        int32_t blockUnits;
        double scale;
    };
    const Case cases[] = {
        {4, 1, 25.4},            // inches into millimetres
        {1, 4, 0.001 / 0.0254},  // millimetres into inches
        {6, 10, 0.914},          // yards are 0.914 metres, as stored drawings expect
        {4, 10, 914.0},
        {6, 2, 0.3048},
        {6, 9, 2.54e-5},         // mils
        {6, 8, 2.54e-8},         // microinches
        {6, 20, 3.0857e16},
        {4, 4, 1.0},             // the same units
        {0, 1, 1.0},             // undefined drawing units
        {4, 0, 1.0},             // undefined block units
        {99, 1, 1.0},            // drawing units outside the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.drawingUnits) + " " + std::to_string(c.blockUnits));
        // The drawing's units are written straight into the settings, which lets the table use 99.
        // The block's units go through SetUnits, which refuses values out of range.
        drw.settings.insertionUnits = c.drawingUnits;
        ASSERT_TRUE(bolt->SetUnits(c.blockUnits));
        EXPECT_DOUBLE_EQ(bolt->GetUnitScale(), c.scale);
        EXPECT_DOUBLE_EQ(model->GetUnitScale(), 1.0) << "model space is in the drawing's units";
        // The property must agree with the method. It can be read but not put, as the table of
        // puts shows.
        ASSERT_TRUE(Get(*bolt, 4810));
        EXPECT_DOUBLE_EQ(Regs().real, c.scale);
    }
    // Metres have the factor 1, so the layout's scale is simply that of the millimetre, 0.001.
    drw.settings.insertionUnits = 6;
    EXPECT_DOUBLE_EQ(layout->GetUnitScale(), 0.001) << "layouts are in millimetres";
    EXPECT_EQ(model->GetUnits(), 6);
    // Model space and layouts have no units of their own to set. SetUnits says so with false,
    // whereas a put of property 4804 on model space ignores the value and reports success.
    EXPECT_FALSE(model->SetUnits(1));
    EXPECT_FALSE(layout->SetUnits(1));
    // The table above still accepts 20, so 21 is the first value past the end.
    EXPECT_FALSE(bolt->SetUnits(21));
    EXPECT_EQ(dbInsUnitFactor(10), 0.914);
    // An unknown unit has the factor 0. The scale must check for that before dividing, which is
    // how the row with 99 comes to 1.
    EXPECT_EQ(dbInsUnitFactor(21), 0.0);
}

} // namespace
