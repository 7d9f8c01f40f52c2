// The common record properties 4001 to 4074 through the value registers and the text register.
#include "engine/runtime/api_state.h"
#include "engine/database/db_drawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Copies the text register up to its first zero, so characters an earlier, longer text left behind
// the terminator do not count.
std::u16string TextRegister()
{
    return apiState().apiResultBuffer.data();
}

class DbRecordProps : public ::testing::Test {
protected:
    // Both layers belong to the drawing and the fixture only borrows them. The tests edit the
    // first one; the second serves as a name to clash with and as a record without extended data.
    void SetUp() override
    {
        layer = drw.Layers().AddLayer(u"Cut");
        other = drw.Layers().AddLayer(u"Mark");
    }
    // Clearing first means a value found afterwards was written by this get and is not left over
    // from the put before it.
    bool Get(ZvDbTableRecord& record, int32_t id)
    {
        apiClearValueRegisters();
        return record.GetProp(id);
    }
    // A put passes its value in two parts: the register is filled first, then PutProp is told the
    // kind, which says which register to read. The other put helpers keep the same order.
    bool PutInt(int32_t id, int32_t value)
    {
        apiState().apiValueRegisters.integer = value;
        return layer->PutProp(id, kApiTypeInt);
    }
    bool PutReal(int32_t id, double value)
    {
        apiState().apiValueRegisters.real = value;
        return layer->PutProp(id, kApiTypeReal);
    }
    bool PutText(ZvDbTableRecord& record, int32_t id, std::u16string_view text)
    {
        apiSetResultText(text);
        return record.PutProp(id, kApiTypeText);
    }
    bool PutAddress(int32_t id, const void* address)
    {
        // The address goes through uintptr_t into the 64-bit register, since the 32-bit integer
        // register would cut it.
        apiState().apiValueRegisters.integer64 = static_cast<int64_t>(reinterpret_cast<uintptr_t>(address));
        return layer->PutProp(id, kApiTypeHandle);
    }

    ZvDbDrawing drw;
    ZvDbLayer* layer = nullptr;
    ZvDbLayer* other = nullptr;
};

TEST_F(DbRecordProps, PutThenGetRoundTrips)
{
    struct IntCase {
        int32_t id;
        int32_t value;
        // Pointing at the field lets each put be checked twice, in the record and through the get.
        // A put and a get that shared the same wrong slot would pass the second check alone.
        const int32_t* field;
    };
    const IntCase ints[] = {
        {kRecPropPriority, -7, &layer->priority},
        {4060, 11, &layer->userInts[0]},
        {4064, -3, &layer->userInts[4]},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(PutInt(c.id, c.value));
        EXPECT_EQ(*c.field, c.value);
        ASSERT_TRUE(Get(*layer, c.id));
        EXPECT_EQ(apiState().apiValueRegisters.integer, c.value);
    }
    for (int32_t id = 4070; id <= 4074; ++id) {
        // Each identifier gets a value of its own, 2035.0 for 4070 up to 2037.0 for 4074, so
        // mixed-up slots would show. Halves are exact in binary, so comparing with equality is
        // sound.
        EXPECT_TRUE(PutReal(id, id * 0.5));
        ASSERT_TRUE(Get(*layer, id));
        EXPECT_EQ(apiState().apiValueRegisters.real, id * 0.5);
    }
    EXPECT_TRUE(PutText(*layer, kRecPropDescription, u"cut first"));
    ASSERT_TRUE(Get(*layer, kRecPropDescription));
    EXPECT_EQ(TextRegister(), u"cut first");

    // The hex digits are read in either case and written back in lower case.
    EXPECT_TRUE(PutText(*layer, kRecPropHandle, u"BeeF"));
    EXPECT_EQ(layer->hostHandle, 0xBEEFu);
    ASSERT_TRUE(Get(*layer, kRecPropHandle));
    EXPECT_EQ(TextRegister(), u"beef");
}

TEST_F(DbRecordProps, IdentifierAsIntegerIsSignExtendedAndAsTextIsHex)
{
    // The integer register has 32 bits and the identifier 64, so -1 fills the upper half with ones
    // as well.
    EXPECT_TRUE(PutInt(kRecPropId, -1));
    EXPECT_EQ(layer->id, 0xFFFFFFFFFFFFFFFFu);
    EXPECT_TRUE(PutText(*layer, kRecPropId, u"1A2b"));
    EXPECT_EQ(layer->id, 0x1A2Bu);
    // One get fills three registers: the text "1a2b" and the same number, 6699, in both integer
    // registers.
    ASSERT_TRUE(Get(*layer, kRecPropId));
    EXPECT_EQ(TextRegister(), u"1a2b");
    EXPECT_EQ(apiState().apiValueRegisters.integer, 0x1A2B);
    EXPECT_EQ(apiState().apiValueRegisters.integer64, 0x1A2B);
    apiState().apiValueRegisters.real = 3.0;
    EXPECT_FALSE(layer->PutProp(kRecPropId, kApiTypeReal));
    EXPECT_EQ(layer->id, 0x1A2Bu);

    // An identifier of zero reads as an empty text, not as "0".
    layer->id = 0;
    ASSERT_TRUE(Get(*layer, kRecPropId));
    EXPECT_EQ(TextRegister(), u"");
}

TEST_F(DbRecordProps, ReadOnlyPropertiesAnswerAndRefusePuts)
{
    ASSERT_TRUE(Get(*layer, kRecPropName));
    EXPECT_EQ(TextRegister(), u"Cut");
    ASSERT_TRUE(Get(*layer, kRecPropDrawing));
    EXPECT_EQ(apiState().apiValueRegisters.handle, drw.Handle());
    ASSERT_TRUE(Get(*layer, kRecPropKind));
    EXPECT_EQ(apiState().apiValueRegisters.integer, kDbKindLayer);
    // A record marked deleted still answers its gets, which the usage and kind checks further down
    // rely on.
    drw.Layers().MarkDeleted(*layer);
    ASSERT_TRUE(Get(*layer, kRecPropDeleted));
    EXPECT_TRUE(apiState().apiValueRegisters.boolean);
    layer->usageCount = 4;
    ASSERT_TRUE(Get(*layer, kRecPropUsage));
    EXPECT_EQ(apiState().apiValueRegisters.integer, 4);

    for (int32_t id : {kRecPropDrawing, kRecPropDeleted, kRecPropKind, kRecPropUsage, 4006, 4099}) {
        SCOPED_TRACE(id);
        // Zero differs from what the deleted mark and the usage count hold here, so a put that got
        // through would alter the record.
        EXPECT_FALSE(PutInt(id, 0));
    }
    EXPECT_TRUE(layer->IsDeleted());
    EXPECT_EQ(layer->kind, kDbKindLayer);
    // These identifiers lie outside the common range, in its gaps, or just past a run: 4065
    // follows the last user integer and 4075 the last user real.
    for (int32_t id : {4000, 4006, 4054, 4065, 4075, 4099, 4100})
        EXPECT_FALSE(Get(*layer, id)) << id;
}

TEST_F(DbRecordProps, WrongValueTypesAreRefused)
{
    apiState().apiValueRegisters.integer = 5;
    EXPECT_FALSE(layer->PutProp(kRecPropDescription, kApiTypeInt));
    EXPECT_FALSE(layer->PutProp(4070, kApiTypeInt));
    EXPECT_FALSE(layer->PutProp(kRecPropXDataAddress, kApiTypeInt));
    // "12" would read as a number, yet the put is refused: the kind has to match, and no text is
    // converted for an integer property.
    apiSetResultText(u"12");
    EXPECT_FALSE(layer->PutProp(kRecPropPriority, kApiTypeText));
    EXPECT_FALSE(layer->PutProp(kRecPropName, kApiTypeInt));
    EXPECT_EQ(layer->priority, 0);
    EXPECT_EQ(layer->userReals[0], 0.0);
    EXPECT_EQ(layer->Name(), u"Cut");
}

TEST_F(DbRecordProps, NamePutRenamesWithTheTablesChecks)
{
    EXPECT_TRUE(PutText(*layer, kRecPropName, u"Engrave"));
    // Finding the layer under its new name, in another case, shows the table's lookup follows the
    // rename. "MARK" is then refused because it equals the second layer's name apart from case.
    EXPECT_EQ(drw.Layers().FindByName(u"engrave"), layer);
    EXPECT_FALSE(PutText(*layer, kRecPropName, u"MARK"));
    EXPECT_EQ(layer->Name(), u"Engrave");
    ZvDbLayer* zero = drw.Layers().AddLayer(u"0");
    // Layer 0 keeps its name even though the new one is free.
    EXPECT_FALSE(PutText(*zero, kRecPropName, u"Zero"));
    EXPECT_EQ(zero->Name(), u"0");
}

TEST_F(DbRecordProps, ExtendedDataSizeOutOfRangeReportsSuccessAndChangesNothing)
{
    ASSERT_TRUE(PutInt(kRecPropXDataSize, 16));
    ASSERT_EQ(layer->XDataSize(), 16);
    // The address is kept so the loop can tell a block left alone from one replaced by another of
    // the same size.
    const uint8_t* block = layer->XData();
    for (int32_t size : {-1, 256000000, INT32_MIN}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(PutInt(kRecPropXDataSize, size));
        EXPECT_EQ(layer->XDataSize(), 16);
        EXPECT_EQ(layer->XData(), block);
        EXPECT_TRUE(layer->flags & kRecFlagXData);
    }
    EXPECT_TRUE(PutInt(kRecPropXDataSize, 0));
    EXPECT_EQ(layer->XDataSize(), 0);
    EXPECT_FALSE(layer->flags & kRecFlagXData);
}

TEST_F(DbRecordProps, ExtendedDataAddressTravelsWholeInThe64BitRegister)
{
    // The size comes first, because an address says nothing about length. The source array below
    // has just as many bytes as the size set here.
    ASSERT_TRUE(PutInt(kRecPropXDataSize, 4));
    ASSERT_TRUE(Get(*layer, kRecPropXDataAddress));
    EXPECT_EQ(static_cast<uintptr_t>(apiState().apiValueRegisters.integer64),
              reinterpret_cast<uintptr_t>(layer->XData()));

    const uint8_t source[4] = {9, 8, 7, 6};
    EXPECT_TRUE(PutAddress(kRecPropXDataAddress, source));
    EXPECT_EQ(layer->XData()[0], 9);
    EXPECT_EQ(layer->XData()[3], 6);

    EXPECT_TRUE(PutAddress(kRecPropXDataAddress, nullptr)) << "a null address is ignored";
    EXPECT_EQ(layer->XData()[0], 9);

    ASSERT_TRUE(Get(*other, kRecPropXDataAddress));
    EXPECT_EQ(apiState().apiValueRegisters.integer64, 0);
}

TEST_F(DbRecordProps, ExtendedDataTextRoundTrips)
{
    ASSERT_TRUE(Get(*layer, kRecPropXDataText));
    EXPECT_EQ(TextRegister(), u"");
    EXPECT_TRUE(PutText(*layer, kRecPropXDataText, u"tool=3"));
    // Six characters and the terminator at two bytes each make 14.
    EXPECT_EQ(layer->XDataSize(), 14);
    EXPECT_TRUE(layer->flags & kRecFlagXDataText);
    ASSERT_TRUE(Get(*layer, kRecPropXDataText));
    EXPECT_EQ(TextRegister(), u"tool=3");

    // Bytes put over the text keep within the block, even without a terminator.
    const uint8_t bytes[14] = {'a', 0, 'b', 0, 'c', 0, 'd', 0, 'e', 0, 'f', 0, 'g', 0};
    // The 14 bytes are seven characters without a closing zero, filling the block exactly, so the
    // get has to stop at the block's size to answer "abcdefg".
    PutAddress(kRecPropXDataAddress, bytes);
    ASSERT_TRUE(Get(*layer, kRecPropXDataText));
    EXPECT_EQ(TextRegister(), u"abcdefg");

    // Setting the size makes the block plain data, even at the size it already has, so the text
    // get still succeeds but yields an empty text.
    ASSERT_TRUE(PutInt(kRecPropXDataSize, 14));
    ASSERT_TRUE(Get(*layer, kRecPropXDataText));
    EXPECT_EQ(TextRegister(), u"") << "plain bytes are no text";
}

} // namespace
