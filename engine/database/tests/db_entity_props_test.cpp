// The common entity properties 5001 to 5059 through the value registers and the text register.
#include "db_entity_test_support.h"

#include "engine/runtime/api_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Drives the common entity properties the way a host does, by numeric id and through global
// registers. A put loads the register of its value type and calls PutProp, which picks the
// register by that type; a get leaves its answer in the registers and returns whether the id can
// be read. Texts take a separate path through apiSetResultText and apiResultText. As the registers
// are shared and keep their contents between calls, a value must be loaded right before its put
// and read right after its get.
ApiValueRegisters& EntRegs()
{
    return apiState().apiValueRegisters;
}

// Each test gets a new drawing with one entity in it. The helpers pair a register with its type
// code, and tests call PutProp directly where the two should not match.
class DbEntityProps : public ::testing::Test, public EntityDrawing {
protected:
    void SetUp() override { ent = Add(); }
    // Clears the registers first, so that a value left by an earlier put or get cannot pass for
    // the answer.
    bool Get(int32_t id)
    {
        apiClearValueRegisters();
        return ent->GetProp(id);
    }
    bool PutInt(int32_t id, int32_t v)
    {
        EntRegs().integer = v;
        return ent->PutProp(id, kApiTypeInt);
    }
    bool PutBool(int32_t id, bool v)
    {
        EntRegs().boolean = v;
        return ent->PutProp(id, kApiTypeBool);
    }
    bool PutReal(int32_t id, double v)
    {
        EntRegs().real = v;
        return ent->PutProp(id, kApiTypeReal);
    }
    // The text goes into the result text, the same place from which a get of a text property is
    // read.
    bool PutText(int32_t id, std::u16string_view v)
    {
        apiSetResultText(v);
        return ent->PutProp(id, kApiTypeText);
    }
    bool PutHandle(int32_t id, ApiHandle h)
    {
        EntRegs().handle = h;
        return ent->PutProp(id, kApiTypeHandle);
    }
    // Owned by the model block, not by the fixture.
    TestEnt* ent = nullptr;
};

TEST_F(DbEntityProps, ReadOnlyAndUnknownIdsAreRefused)
{
    // Each of these ids is refused for all five value types, so no choice of type opens a way to
    // write them. The last three numbers belong to no property.
    for (const int32_t id : {kEntPropFilled, kEntPropBlock, kEntPropDrawing, kEntPropLocked, kEntPropVisible,
                             kEntPropType, kEntPropSelected, kEntPropXDataKind, kEntPropXDataSize, kEntPropXMin,
                             kEntPropDy, kEntPropNeedle, kEntPropBlink, 5019, 5050, 5099}) {
        for (const int32_t type : {kApiTypeBool, kApiTypeInt, kApiTypeHandle, kApiTypeReal, kApiTypeText}) {
            EXPECT_FALSE(ent->PutProp(id, type)) << id << " type " << type;
        }
    }
    // 5000 and 5060 lie just outside the range, 5019 and 5034 are gaps within it. The needle and
    // blink ids can be neither read nor written.
    for (const int32_t id : {kEntPropNeedle, kEntPropBlink, 5000, 5019, 5034, 5060, 5099, 5100}) {
        EXPECT_FALSE(Get(id)) << id;
    }
}

// Puts of the wrong value type are refused and change nothing.
TEST_F(DbEntityProps, WrongValueTypesAreRefused)
{
    struct Case {
        int32_t id;
        int32_t type;
    };
    // These properties can all be written with some other type, so each refusal is due to the type
    // and not to the id.
    for (const Case c : {Case{kEntPropId, kApiTypeReal}, Case{kEntPropColor, kApiTypeReal},
                         Case{kEntPropColorIndex, kApiTypeText}, Case{kEntPropFilling, kApiTypeInt},
                         Case{kEntPropSolidFill, kApiTypeInt}, Case{kEntPropLayer, kApiTypeInt},
                         Case{kEntPropLinetype, kApiTypeReal}, Case{kEntPropLineweight, kApiTypeText},
                         Case{kEntPropHidden, kApiTypeInt}, Case{kEntPropDeleted, kApiTypeInt},
                         Case{kEntPropPriority, kApiTypeReal}, Case{kEntPropXData, kApiTypeInt},
                         Case{kEntPropXStr, kApiTypeInt}, Case{kEntPropZ, kApiTypeInt}}) {
        // Fills the registers with usable values, so a put that took the wrong register would
        // succeed and fail the test.
        apiSetResultText(u"1");
        EntRegs().integer = 1;
        EntRegs().real = 1.0;
        EntRegs().boolean = true;
        EXPECT_FALSE(ent->PutProp(c.id, c.type)) << c.id;
    }
    EXPECT_FALSE(drw.modified);
    EXPECT_FALSE(ent->IsDeleted());
    EXPECT_EQ(ent->Elevation(), 0.0);
}

// A put followed by a get: the value comes back, and the drawing is told of the change.
TEST_F(DbEntityProps, PutThenGetGivesTheValueBack)
{
    EXPECT_TRUE(PutInt(kEntPropKey, 31));
    ASSERT_TRUE(Get(kEntPropKey));
    EXPECT_EQ(EntRegs().integer, 31);

    EXPECT_TRUE(PutReal(kEntPropLtScale, 0.5));
    ASSERT_TRUE(Get(kEntPropLtScale));
    EXPECT_EQ(EntRegs().real, 0.5);

    EXPECT_TRUE(PutReal(kEntPropZ, -12.5));
    ASSERT_TRUE(Get(kEntPropZ));
    EXPECT_EQ(EntRegs().real, -12.5);

    EXPECT_TRUE(PutInt(kEntPropFillAlpha, 90));
    ASSERT_TRUE(Get(kEntPropFillAlpha));
    EXPECT_EQ(EntRegs().integer, 90);

    EXPECT_TRUE(PutBool(kEntPropHidden, true));
    ASSERT_TRUE(Get(kEntPropHidden));
    EXPECT_TRUE(EntRegs().boolean);
    // Visible cannot be put. It is worked out from the hidden flag, among others, and so turns
    // false here.
    ASSERT_TRUE(Get(kEntPropVisible));
    EXPECT_FALSE(EntRegs().boolean);

    // The text is read as hexadecimal and comes back in lower case. The key needs 40 bits, so the
    // integer register holds just the low 32, 0xCDEF0123, which is negative as an int32_t.
    EXPECT_TRUE(PutText(kEntPropPriority, u"ABCDEF0123"));
    ASSERT_TRUE(Get(kEntPropPriority));
    EXPECT_EQ(apiResultText(), u"abcdef0123");
    EXPECT_EQ(EntRegs().integer, static_cast<int32_t>(0xCDEF0123u));
    // The integer is widened with its sign, so -1 sets all 64 bits of the key.
    EXPECT_TRUE(PutInt(kEntPropPriority, -1));
    EXPECT_EQ(ent->SortKey(), ~uint64_t{0});

    // The id is hexadecimal as text too: 1F is 31, and both integer registers carry it.
    EXPECT_TRUE(PutText(kEntPropId, u"1F"));
    ASSERT_TRUE(Get(kEntPropId));
    EXPECT_EQ(apiResultText(), u"1f");
    EXPECT_EQ(EntRegs().integer, 31);
    EXPECT_EQ(EntRegs().integer64, 31);

    // Checked once at the end, this shows that some put reported. The next test looks at the puts
    // one by one.
    EXPECT_TRUE(drw.modified);
}

// The layer, linetype, linetype scale, lineweight, key and elevation puts tell the drawing of
// their change like every other put, so that it is saved; a quiet block keeps them silent.
TEST_F(DbEntityProps, CommonPutsMarkTheDrawingModified)
{
    struct Case {
        const char* what;
        int32_t id;
        int32_t type;
    };
    const Case cases[] = {
        {"layer by handle", kEntPropLayer, kApiTypeHandle}, {"layer by name", kEntPropLayer, kApiTypeText},
        {"linetype by handle", kEntPropLinetype, kApiTypeHandle}, {"linetype by name", kEntPropLinetype, kApiTypeText},
        {"linetype scale", kEntPropLtScale, kApiTypeReal}, {"lineweight", kEntPropLineweight, kApiTypeInt},
        {"lineweight in mm", kEntPropLineweight, kApiTypeReal}, {"key", kEntPropKey, kApiTypeInt},
        {"elevation", kEntPropZ, kApiTypeReal},
    };
    for (const bool quiet : {false, true}) {
        model->quiet = quiet;
        for (const Case& c : cases) {
            // A new entity per case, since putting the value it already has would be no change.
            // The check below also relies on drw.modified being false again after Add, or the
            // quiet pass would see the flag of the first pass.
            ent = Add();
            // All registers are loaded for each case and the type code picks one. The real 0.25
            // therefore serves as linetype scale, as elevation and as 0.25 mm of lineweight.
            EntRegs().handle = c.id == kEntPropLayer ? cut->Handle() : dashed->Handle();
            apiSetResultText(c.id == kEntPropLayer ? u"Cut" : u"Dashed");
            EntRegs().integer = 25;
            EntRegs().real = 0.25;
            EXPECT_TRUE(ent->PutProp(c.id, c.type)) << c.what;
            EXPECT_EQ(drw.modified, !quiet) << c.what;
        }
    }
    model->quiet = false;
}

TEST_F(DbEntityProps, LineweightPutsByType)
{
    struct Case {
        int32_t type;
        double value;
        bool ok;
        int32_t stored;
    };
    // The cases build on each other: a refused put must leave the value of the case before it, as
    // 40.0 leaves the -2 stored by -2.005. Integers are taken as they are from -3 to 32500, while
    // reals are millimetres, so 0.13 becomes 130, or negative codes with a small tolerance.
    for (const Case c : {Case{kApiTypeInt, 32500, true, 32500}, Case{kApiTypeInt, 32501, false, 32500},
                         Case{kApiTypeInt, -3, true, -3}, Case{kApiTypeInt, -4, false, -3},
                         Case{kApiTypeReal, 32.5, true, 32500}, Case{kApiTypeReal, -2.005, true, -2},
                         Case{kApiTypeReal, 40.0, false, -2}, Case{kApiTypeReal, 0.13, true, 130}}) {
        EntRegs().integer = static_cast<int32_t>(c.value);
        EntRegs().real = c.value;
        EXPECT_EQ(ent->PutProp(kEntPropLineweight, c.type), c.ok) << c.value;
        ASSERT_TRUE(Get(kEntPropLineweight));
        EXPECT_EQ(EntRegs().integer, c.stored) << c.value;
    }
}

TEST_F(DbEntityProps, ColourPropertiesByValueIndexAndText)
{
    EXPECT_TRUE(PutInt(kEntPropColor, 0x00FF8000));
    ASSERT_TRUE(Get(kEntPropColor));
    EXPECT_EQ(EntRegs().integer, 0x00FF8000);
    // Red is the lowest byte: 0x00FF8000 has red 0x00, green 0x80 = 128 and blue 0xFF = 255.
    EXPECT_EQ(apiResultText(), u"0, 128, 255");
    ASSERT_TRUE(Get(kEntPropColorRgb));
    EXPECT_TRUE(EntRegs().boolean);
    ASSERT_TRUE(Get(kEntPropColorIndex));
    // Asking an RGB colour for its index still succeeds. The boolean register tells that the 0 is
    // not a real index.
    EXPECT_EQ(EntRegs().integer, 0);
    EXPECT_FALSE(EntRegs().boolean);

    EXPECT_TRUE(PutInt(kEntPropColorIndex, 5));
    // An index is stored in the low bits with the top bit set, which sets it apart from an RGB
    // value.
    EXPECT_EQ(ent->Color(), 0x80000005u);
    ASSERT_TRUE(Get(kEntPropColorIndex));
    EXPECT_EQ(EntRegs().integer, 5);
    EXPECT_TRUE(EntRegs().boolean);

    EXPECT_TRUE(PutText(kEntPropColor, u"ByBlock"));
    ASSERT_TRUE(Get(kEntPropColorByBlock));
    EXPECT_TRUE(EntRegs().boolean);
    // Putting this property is the whole command: the value type does not matter and no register
    // is loaded for it.
    EXPECT_TRUE(ent->PutProp(kEntPropColorByLayer, kApiTypeReal));
    ASSERT_TRUE(Get(kEntPropColorByLayer));
    EXPECT_TRUE(EntRegs().boolean);

    // The fill colour has the same five.
    EXPECT_TRUE(PutInt(kEntPropFillColorIndex, 3));
    EXPECT_EQ(ent->FillColor(), 0x80000003u);
    // The put of the fill index left the entity's own colour alone.
    EXPECT_EQ(ent->Color(), kDbColorByLayer);
    EXPECT_TRUE(PutInt(kEntPropFillColorRgb, 0x123456));
    ASSERT_TRUE(Get(kEntPropFillColor));
    EXPECT_EQ(EntRegs().integer, 0x123456);
    EXPECT_TRUE(ent->PutProp(kEntPropFillColorByBlock, kApiTypeInt));
    EXPECT_EQ(ent->FillColor(), kDbColorByBlock);

    EXPECT_TRUE(PutBool(kEntPropWipeout, true));
    ASSERT_TRUE(Get(kEntPropWipeout));
    EXPECT_TRUE(EntRegs().boolean);
}

TEST_F(DbEntityProps, RecordPropertiesByHandleAndName)
{
    EXPECT_TRUE(PutHandle(kEntPropLayer, cut->Handle()));
    ASSERT_TRUE(Get(kEntPropLayer));
    EXPECT_EQ(EntRegs().handle, cut->Handle());
    EXPECT_EQ(apiResultText(), u"Cut");
    EXPECT_TRUE(drw.modified);

    // Names are matched without regard to case.
    EXPECT_TRUE(PutText(kEntPropLinetype, u"dashed"));
    EXPECT_EQ(ent->Linetype(), dashed);
    EXPECT_TRUE(PutHandle(kEntPropLinetype, continuous->Handle()));
    EXPECT_EQ(ent->Linetype(), continuous);

    EXPECT_TRUE(PutHandle(kEntPropFilling, solid->Handle()));
    ASSERT_TRUE(Get(kEntPropFilling));
    EXPECT_EQ(apiResultText(), u"solid");
    ASSERT_TRUE(Get(kEntPropSolidFill));
    EXPECT_TRUE(EntRegs().boolean);
    ASSERT_TRUE(Get(kEntPropFilled));
    EXPECT_TRUE(EntRegs().boolean);
    // Switching the solid fill off puts in the drawing's record for no filling, so the entity
    // still has a filling record.
    EXPECT_TRUE(PutBool(kEntPropSolidFill, false));
    EXPECT_EQ(ent->Filling(), none);
    ASSERT_TRUE(Get(kEntPropFilled));
    EXPECT_FALSE(EntRegs().boolean);

    ASSERT_TRUE(Get(kEntPropBlock));
    EXPECT_EQ(EntRegs().handle, model->Handle());
    ASSERT_TRUE(Get(kEntPropDrawing));
    EXPECT_EQ(EntRegs().handle, drw.Handle());
}

// A handle of a record of the wrong kind, of another drawing or of nothing is refused.
TEST_F(DbEntityProps, RecordHandlesOfAnotherDrawingAreRefused)
{
    // A second drawing with the same set of records. Its handles are live and of the right kind,
    // so the owning drawing is what gets them refused.
    EntityDrawing other;
    struct Case {
        int32_t id;
        ApiHandle handle;
    };
    // Three records of the other drawing, then three of this drawing but of the wrong kind, then
    // no handle, and last a handle that is not a record at all.
    for (const Case c : {Case{kEntPropLayer, other.cut->Handle()}, Case{kEntPropLinetype, other.dashed->Handle()},
                         Case{kEntPropFilling, other.solid->Handle()}, Case{kEntPropLayer, dashed->Handle()},
                         Case{kEntPropLinetype, cut->Handle()}, Case{kEntPropFilling, cut->Handle()},
                         Case{kEntPropLayer, 0}, Case{kEntPropLayer, drw.Handle()}}) {
        EXPECT_FALSE(PutHandle(c.id, c.handle)) << c.id;
    }
    EXPECT_EQ(ent->Layer(), layer0);
    EXPECT_EQ(ent->Linetype(), continuous);
    EXPECT_EQ(ent->Filling(), none);
    EXPECT_FALSE(drw.modified);
}

TEST_F(DbEntityProps, DeletedAndImmortalReportSuccessEvenWhenRefused)
{
    EXPECT_TRUE(PutBool(kEntPropImmortal, true));
    // The put returns true because the property can be written, although the immortal entity
    // stays. A host has to read the property back to learn what happened.
    EXPECT_TRUE(PutBool(kEntPropDeleted, true));
    EXPECT_FALSE(ent->IsDeleted());
    EXPECT_TRUE(PutBool(kEntPropImmortal, false));
    EXPECT_TRUE(PutBool(kEntPropDeleted, true));
    ASSERT_TRUE(Get(kEntPropDeleted));
    EXPECT_TRUE(EntRegs().boolean);
}

TEST_F(DbEntityProps, ExtentsProperties)
{
    // The corners are 4 apart in x and 3 in y, which gives a diagonal of exactly 5 and the centre
    // (1, 3.5).
    ent->start = {-1.0, 2.0};
    ent->end = {3.0, 5.0};
    // The points were written directly, so the extents must be worked out again before they are
    // read.
    ent->Update();
    struct Case {
        int32_t id;
        double value;
    };
    for (const Case c : {Case{kEntPropXMin, -1.0}, Case{kEntPropYMin, 2.0}, Case{kEntPropXMax, 3.0},
                         Case{kEntPropYMax, 5.0}, Case{kEntPropXCen, 1.0}, Case{kEntPropYCen, 3.5},
                         Case{kEntPropDx, 4.0}, Case{kEntPropDy, 3.0}}) {
        ASSERT_TRUE(Get(c.id));
        EXPECT_EQ(EntRegs().real, c.value) << c.id;
    }
    EXPECT_EQ(ent->ExtentsDiagonal(), 5.0);
}

TEST_F(DbEntityProps, ExtendedDataThroughProperties)
{
    ASSERT_TRUE(Get(kEntPropXData));
    // Without extended data the address reads as 0 and the get still succeeds, whereas a put of
    // the flags is refused.
    EXPECT_EQ(EntRegs().integer64, 0);
    EXPECT_FALSE(ent->PutProp(kEntPropXDataFlags, kApiTypeInt));

    // The kind 40000 does not fit a signed 16-bit number, so reading it back as 40000 also shows
    // that it does not turn negative.
    ASSERT_TRUE(ent->AllocXData(16, 40000, 2));
    EXPECT_TRUE(PutInt(kEntPropXDataFlags, 6));
    ASSERT_TRUE(Get(kEntPropXDataFlags));
    EXPECT_EQ(EntRegs().integer, 6);
    ASSERT_TRUE(Get(kEntPropXDataKind));
    EXPECT_EQ(EntRegs().integer, 40000);
    ASSERT_TRUE(Get(kEntPropXDataSize));
    EXPECT_EQ(EntRegs().integer, 16);

    // The address travels whole in the 64-bit register, so it also reaches data above 4 GiB.
    ASSERT_TRUE(Get(kEntPropXData));
    EXPECT_EQ(EntRegs().integer64, static_cast<int64_t>(reinterpret_cast<uintptr_t>(ent->XData()->Data())));
    EXPECT_EQ(EntRegs().handle, 0u);
    uint8_t source[16];
    for (uint8_t i = 0; i < 16; ++i)
        source[i] = static_cast<uint8_t>(i + 1);
    // The put carries an address but no length: as many bytes are copied as the block holds, so
    // the source must have at least 16 here. The handle register is 0 to show that it is not used,
    // in spite of the type code.
    EntRegs().integer64 = static_cast<int64_t>(reinterpret_cast<uintptr_t>(source));
    EntRegs().handle = 0;
    EXPECT_TRUE(ent->PutProp(kEntPropXData, kApiTypeHandle));
    EXPECT_EQ(std::memcmp(ent->XData()->Data(), source, 16), 0);

    // A text replaces the 16-byte block from above, as an entity has room for one block.
    EXPECT_TRUE(PutText(kEntPropXStr, u"note"));
    ASSERT_TRUE(Get(kEntPropXStr));
    EXPECT_TRUE(EntRegs().boolean);
    EXPECT_EQ(apiResultText(), u"note");

    // A text longer than the property gives is not handed out.
    EXPECT_TRUE(PutText(kEntPropXStr, std::u16string(kEntXStrMaxUnits + 1, u'x')));
    // The get succeeds and the boolean says that there is a text, so a host can tell a text that
    // is too long from none at all.
    ASSERT_TRUE(Get(kEntPropXStr));
    EXPECT_TRUE(EntRegs().boolean);
    EXPECT_TRUE(apiResultText().empty());
    // A text of exactly the largest length is still given out whole.
    EXPECT_TRUE(PutText(kEntPropXStr, std::u16string(kEntXStrMaxUnits, u'x')));
    ASSERT_TRUE(Get(kEntPropXStr));
    EXPECT_EQ(apiResultText().size(), kEntXStrMaxUnits);
}

} // namespace
