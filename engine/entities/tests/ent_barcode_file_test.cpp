// The barcode's record: a round trip for each symbology, a style the drawing lacks, cut and
// lying records, a text longer than the reader takes, and a drawing of barcodes of every
// symbology (real symbols of every encoder among them) as seeds for the fuzz target.
#include "ent_barcode_support.h"

#include "engine/barcodes/bc_encoders.h"
#include "engine/database/db_file.h"
#include "engine/entities/ent_barcode.h"
#include "engine/entities/ent_shared.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

using BarcodeFile = BarcodeTest;

// Style id, three factors and the alignment end the record.
inline constexpr size_t kBarcStyleIdFromEnd = 8 + 3 * 8 + 1;

// MeasureStream runs twice, first without a buffer to learn the size and then to write, and both
// lengths must agree. The signature at the end is then dropped, since the tests hand
// LoadFromMemory the bytes without it.
EntBytes BarcodeDrawingToMemory(ZvDbDrawing& d)
{
    const uint32_t measured = d.MeasureStream(nullptr, 0);
    EntBytes bytes(measured);
    EXPECT_EQ(d.MeasureStream(bytes.data(), measured), measured);
    bytes.resize(measured - kZvdSignatureBytes);
    return bytes;
}

// Each symbology gets the full set of values, whether or not it draws them, so a field that is
// skipped on writing or reading shows up as a difference in the bytes.
TEST_F(BarcodeFile, EverySymbologyRoundTrips)
{
    for (const BcType& t : bcTypeList) {
        SCOPED_TRACE(t.code);
        ZvDbBarcode* b = Add(t.code, {3, 4}, 12, 6, 0.25, u"12345");
        ASSERT_TRUE(b->SetQuietZone(0.5));
        ASSERT_TRUE(b->SetOffset(0.05));
        ASSERT_TRUE(b->SetInvert(true));
        ASSERT_TRUE(b->SetChecksum(true));
        ASSERT_TRUE(b->SetWideRatio(2.25));
        ASSERT_TRUE(b->SetEcLevel(2));
        // Only Code 93 hides its text, so both states of the flag pass through a record in the
        // course of the loop.
        b->SetHideText(t.code == kBcCode93);
        ASSERT_TRUE(b->SetTextHeight(0.3));
        ASSERT_TRUE(b->SetTextWidth(1.5));
        ASSERT_TRUE(b->SetTextCharSpace(0.25));
        ASSERT_TRUE(b->SetTextAlign(2));
        // The symbol is built before saving, so that its polygon count can be compared with that
        // of the loaded barcode.
        b->Update();
        const EntBytes bytes = EntSave(*b);
        ZvDbBarcode* back = entNewBarcode(*model);
        ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
        // Equal bytes cover the fields that have no check of their own below, such as the quiet
        // zone and the text factors.
        EXPECT_EQ(EntSave(*back), bytes);
        EXPECT_EQ(back->Symbology(), t.code);
        EXPECT_EQ(back->Data(), b->Data());
        // The height is compared with the source's and not with 6, because some symbologies set
        // their own height.
        EXPECT_EQ(back->Height(), b->Height());
        EXPECT_TRUE(back->flags & kEntFlagContinuous);
        // No Update is called on the loaded barcode here, so loading alone must have built its
        // polygons.
        EXPECT_EQ(back->Polygons().Count(), b->Polygons().Count());
        // Cut anywhere, the record fails.
        for (size_t length = 0; length < bytes.size(); ++length)
            EXPECT_FALSE(EntLoad(*entNewBarcode(*model),
                                 EntBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)),
                                 kZvdVersion))
                << length;
    }
}

TEST_F(BarcodeFile, AStyleTheDrawingLacksAndValuesNoSetterTakesFailTheLoad)
{
    // The record is valid as saved. Each case below changes a copy in one place, so a failed load
    // can be put down to that change.
    ZvDbBarcode* b = Add(kBcCode128, {3, 4}, 12, 6);
    const EntBytes bytes = EntSave(*b);
    EntBytes lying = bytes;
    const uint64_t missing = 0x7777;
    // The id starts 8 + 24 + 1 = 33 bytes before the end. It is copied bytewise because that
    // offset need not be aligned for a 64-bit number.
    std::memcpy(lying.data() + lying.size() - kBarcStyleIdFromEnd, &missing, 8);
    EXPECT_FALSE(EntLoad(*entNewBarcode(*model), lying, kZvdVersion));
    // A width of 0 and a text height factor of 1.
    const size_t widthAt = bytes.size() - kBarcStyleIdFromEnd - 1 - 16;
    EntBytes flat = bytes;
    const double zero = 0.0;
    // The width lies 33 + 1 + 16 = 50 bytes before the end. A zero width is refused by the setter,
    // and the loader has to be as strict.
    std::memcpy(flat.data() + widthAt, &zero, 8);
    EXPECT_FALSE(EntLoad(*entNewBarcode(*model), flat, kZvdVersion));
    EntBytes tall = bytes;
    const double one = 1.0;
    // The last 25 bytes are the three factors of 8 bytes each and the alignment byte, so this
    // overwrites the first factor, the text height.
    std::memcpy(tall.data() + bytes.size() - 25, &one, 8);
    EXPECT_FALSE(EntLoad(*entNewBarcode(*model), tall, kZvdVersion));
    // A lie in any 4-byte field never crashes, and what loads saves and loads again alike.
    for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
        EntBytes lie = bytes;
        const uint32_t value = 0xFFFFFFFFu;
        std::memcpy(lie.data() + at, &value, 4);
        // Each attempt reads into a new barcode, so nothing left behind by a failed load can
        // affect the next one.
        ZvDbBarcode* read = entNewBarcode(*model);
        // Refusing the record is a correct outcome. The checks below are for lies that happen to
        // read as permitted values.
        if (!EntLoad(*read, lie, kZvdVersion))
            continue;
        const EntBytes saved = EntSave(*read);
        ZvDbBarcode* again = entNewBarcode(*model);
        ASSERT_TRUE(EntLoad(*again, saved, kZvdVersion)) << at;
        // The bytes are compared rather than the values: four bytes of 0xFF in the upper half of a
        // double make a NaN, which would not even equal itself.
        EXPECT_EQ(EntSave(*again), saved) << at;
    }
}

TEST_F(BarcodeFile, RealSymbolsOfEveryEncoderReloadAsTheSameSymbols)
{
    // The encoders have to be registered before the barcodes are made, since the status is checked
    // right after each one is added.
    bcRegisterEncoders();
    const std::pair<int32_t, std::u16string_view> symbols[] = {
        {kBcCode39, u"CODE 39"}, {kBcCode93, u"Code 93"}, {kBcCode128, u"Code 128"}, {kBcEan13, u"400638133393"},
        {kBcEan8, u"9638507"}, {kBcItf, u"1234567"}, {kBcQr, u"QR-code of the drawing"}, {kBcMicroQr, u"12345"},
        {kBcDataMatrix, u"Data Matrix \u00fc"}, {kBcDataMatrixRect, u"RECT 2026"},
    };
    double x = 0.0;
    // The polygon counts are kept in the order the barcodes are added. The loaded drawing lists
    // them in the same order, so an index is enough to pair them.
    std::vector<size_t> made;
    for (const auto& [code, text] : symbols) {
        ZvDbBarcode* b = Add(code, {x, 0}, 20, 10, 0.0, text);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Status(), kBcStatusDone) << code;
        // The rectangular Data Matrix takes the height its rows need.
        if (code == kBcDataMatrixRect) {
            // The height follows from the content: a quiet zone above and below plus one module
            // width for each row. It comes out lower than the 10 asked for.
            EXPECT_NEAR(b->Height(), 2.0 * b->quietZone + b->moduleWidth * b->modulesDown, 1e-9);
            EXPECT_LT(b->Height(), 10.0);
        }
        made.push_back(b->Polygons().Count());
        // Each symbol is 20 wide, so a step of 25 leaves a gap of 5 between neighbours.
        x += 25.0;
    }
    const EntBytes bytes = BarcodeDrawingToMemory(drw);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    size_t i = 0;
    for (ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        if (auto* b = dynamic_cast<ZvDbBarcode*>(e)) {
            // The bound is asserted before made[i] is read, in case the loaded drawing holds more
            // barcodes than were saved.
            ASSERT_LT(i, made.size());
            // The symbol is encoded again from the loaded text, so the test compares a fresh
            // result with the count from before the save.
            b->Update();
            EXPECT_EQ(b->Status(), kBcStatusDone) << b->Symbology();
            EXPECT_EQ(b->Polygons().Count(), made[i]) << b->Symbology();
            ++i;
        }
    // This catches barcodes that were lost on the way, which the loop itself would not notice.
    EXPECT_EQ(i, made.size());
    // The seed file is written only when the environment variable names a folder, so a normal run
    // leaves no files behind.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const fs::path folder = fs::path(corpus) / "entities";
        fs::create_directories(folder);
        std::ofstream(folder / "barcode_symbols.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

TEST_F(BarcodeFile, ADrawingOfEverySymbologySavesReadsAndSavesTheSameBytes)
{
    double x = 0.0;
    for (const BcType& t : bcTypeList) {
        // EAN-13 gets digits while the others share one text. No status is checked here: the test
        // is about the records, so a text that a symbology cannot encode still has to survive. The
        // angle grows with x, so the barcodes differ in it too.
        ZvDbBarcode* b = Add(t.code, {x, 0}, 10, 5, 0.1 * x, t.code == kBcEan13 ? u"400638133393" : u"ABC123");
        ASSERT_NE(b, nullptr);
        x += 15.0;
    }
    // A text as long as the setter keeps reads back whole.
    ZvDbBarcode* longText = Add(kBcCode128, {0, 20}, 10, 5);
    // The setter accepts 5000 units but keeps only kEntTextStoredMax of them, the length expected
    // after loading.
    ASSERT_TRUE(longText->SetText(std::u16string(5000, u'8')));
    const EntBytes bytes = BarcodeDrawingToMemory(drw);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    std::vector<const ZvDbBarcode*> read;
    for (const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        if (const auto* b = dynamic_cast<const ZvDbBarcode*>(e))
            read.push_back(b);
    // One barcode for each entry of the table, plus the long text that was added last.
    ASSERT_EQ(read.size(), bcTypeList.size() + 1);
    for (size_t i = 0; i < bcTypeList.size(); ++i)
        EXPECT_EQ(read[i]->Symbology(), bcTypeList[i].code);
    EXPECT_EQ(read.back()->Data().size(), kEntTextStoredMax);
    const EntBytes again = BarcodeDrawingToMemory(back);
    ZvDbDrawing third;
    ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
    // A drawing that was loaded and saved must load and save again to the same bytes, so repeated
    // saving does not drift.
    EXPECT_EQ(BarcodeDrawingToMemory(third), again);

    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const fs::path folder = fs::path(corpus) / "entities";
        fs::create_directories(folder);
        std::ofstream(folder / "barcodes.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Cut short anywhere, the drawing does not load.
    const size_t step = std::max<size_t>(1, bytes.size() / 211);
    for (size_t length = 0; length < bytes.size(); length += step) {
        ZvDbDrawing cut;
        EXPECT_FALSE(cut.LoadFromMemory(bytes.data(), static_cast<uint32_t>(length))) << length;
    }
}

} // namespace
