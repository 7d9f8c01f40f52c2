// The image record: blank, embedded and file records read back as written (the embedded block
// unpacked outside the engine by python3's zlib), crafted and cut records refused, pixel and
// palette access by depth and at the bounds, loading and unloading, and properties 4401 to 4413.
#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_file.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_tables.h"
#include "engine/database/tests/db_file_test_support.h"
#include "engine/runtime/api_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The record goes into a 4 MiB buffer, and the vector is then cut to the length Close returns. The
// tests that cut a record or address its tail need that exact size. A test that expects the save
// to fail passes expectOk false.
Bytes SaveRecord(const ZvDbImage& image, bool expectOk = true)
{
    Bytes bytes(1u << 22);
    CYqStream out;
    out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    EXPECT_EQ(image.Save(out), expectOk);
    bytes.resize(out.Close());
    return bytes;
}

// The stream gets the true record length although the copy is eight zero bytes longer. The padding
// keeps data() valid for an empty record, and a load must stop at the stream's length, not at the
// end of the allocation.
bool LoadRecord(ZvDbImage& image, const Bytes& bytes, int32_t version = kZvdVersion)
{
    Bytes copy = bytes;
    copy.resize(copy.size() + 8);
    CYqStream in;
    in.OpenMemory(static_cast<uint32_t>(bytes.size()), copy.data());
    in.SetFileVersion(version);
    const bool ok = image.Load(in);
    in.Close();
    return ok;
}

// A picture of every depth, its pixels and palette filled with a pattern.
void Paint(CYqDib& dib, uint32_t bits, uint32_t w, uint32_t h)
{
    // Create takes the height before the width, the reverse of Paint's own order. A failed
    // assertion leaves only Paint, so the caller carries on with the bitmap as it is.
    ASSERT_TRUE(dib.Create(h, w, bits, {}, false));
    const std::span<uint8_t> pixels = dib.Pixels();
    // The pattern wraps in a byte: index 0 gives 3, index 1 gives 10 and index 37 gives 262,
    // stored as 6. As 7 is odd, it repeats only after 256 bytes, so shifted or swapped rows show
    // up.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 7 + 3);
    // Only depths up to 8 have a palette, with 2, 16 or 256 entries for 1, 4 and 8 bits. The three
    // channels follow different formulas, so a swap of red and blue is noticed. Entry 100 gets
    // 100, 155 and 300 cut to 44.
    if (bits <= 8)
        for (uint32_t i = 0; i < (1u << bits); ++i)
            dib.SetPalColor(i, static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3));
}

// Compares size, depth, pixels and palette colours. The fourth byte of a palette entry is left
// out, so two bitmaps that differ only there count as the same.
bool SameDib(const CYqDib& a, const CYqDib& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Bits() != b.Bits())
        return false;
    // The form of std::equal with both ends also answers false when the two pixel spans differ in
    // length, so neither is read past its end.
    if (!std::equal(a.Pixels().begin(), a.Pixels().end(), b.Pixels().begin(), b.Pixels().end()))
        return false;
    // Above 8 bits there is no palette to compare, so the count is 0 and the loop is skipped. The
    // depths are already known to be equal, so one count serves both bitmaps.
    const uint32_t entries = a.Bits() <= 8 ? 1u << a.Bits() : 0;
    for (uint32_t i = 0; i < entries; ++i) {
        const YqRgbQuad& p = a.palette[i];
        const YqRgbQuad& q = b.palette[i];
        if (p.red != q.red || p.green != q.green || p.blue != q.blue)
            return false;
    }
    return true;
}

// Each test gets a new drawing of its own, and every record is built against it. Local records are
// declared inside the test body and so go before the drawing does.
class DbImage : public ::testing::Test {
protected:
    DbImage() { drw.InitNew(); }

    // The default width of 13 fills no whole number of bytes at 1 or 4 bits, so rows with partly
    // used bytes are covered too. The table takes ownership through the moved pointer, and the
    // test keeps only the plain pointer AddImage returns.
    ZvDbImage* Embedded(uint32_t bits, uint32_t w = 13, uint32_t h = 9)
    {
        CYqDib dib;
        Paint(dib, bits, w, h);
        auto image = std::make_unique<ZvDbImage>(drw);
        EXPECT_TRUE(image->InitFromDib(&dib));
        // Marking must follow InitFromDib: on a record that holds no picture the mark leaves the
        // embedded flag unset, as LoadingUnloadingAndEmbedding checks.
        image->MarkKeepInMemory();
        return drw.Images().AddImage(std::move(image), u"");
    }

    ZvDbImage* Fresh() { return drw.Images().ReadRecord(); }

    ZvDbDrawing drw;
};

TEST_F(DbImage, EmbeddedRecordsReadBackEveryPixelPaletteAndDepth)
{
    for (const uint32_t bits : {1u, 4u, 8u, 24u, 32u}) {
        SCOPED_TRACE(bits);
        ZvDbImage* image = Embedded(bits);
        ASSERT_NE(image, nullptr);
        const Bytes bytes = SaveRecord(*image);
        ZvDbImage* read = Fresh();
        ASSERT_TRUE(LoadRecord(*read, bytes));
        ASSERT_NE(read->Dib(), nullptr);
        EXPECT_TRUE(SameDib(*image->Dib(), *read->Dib()));
        // The mask limits the check to these three flags, so any other flag may differ without
        // failing the test.
        EXPECT_EQ(read->flags & (kImageFlagFound | kImageFlagLoaded | kImageFlagEmbedded),
                  kImageFlagFound | kImageFlagLoaded | kImageFlagEmbedded);
        // Saving the loaded record again must give the same bytes. This catches a stored field
        // that Load drops or changes and that the picture comparison cannot see.
        EXPECT_EQ(SaveRecord(*read), bytes);
    }
}

TEST_F(DbImage, BlankRecordsKeepSizeAndDepthButNotPixels)
{
    auto made = std::make_unique<ZvDbImage>(drw);
    ASSERT_TRUE(made->InitBlank(40, 30, 24));
    ZvDbImage* image = drw.Images().AddImage(std::move(made), u"blank");
    // A coloured pixel is set before saving, so that reading black at the same place later proves
    // the pixels were not stored. Without it a blank picture would look the same either way.
    ASSERT_TRUE(image->SetPixelRGB(3, 4, 10, 20, 30));
    ZvDbImage* read = Fresh();
    ASSERT_TRUE(LoadRecord(*read, SaveRecord(*image)));
    ASSERT_NE(read->Dib(), nullptr);
    EXPECT_EQ(read->Dib()->Width(), 40u);
    EXPECT_EQ(read->Dib()->Height(), 30u);
    EXPECT_EQ(read->Dib()->Bits(), 24u);
    // Starting at -1 makes the sum -3 if the getter leaves the values alone, so untouched
    // variables cannot pass for black.
    int32_t r = -1, g = -1, b = -1;
    ASSERT_TRUE(read->GetPixelRGB(3, 4, r, g, b));
    EXPECT_EQ(r + g + b, 0);
    EXPECT_NE(read->flags & kImageFlagBlank, 0u);
}

TEST_F(DbImage, BlankSizesAndDepthsOutOfRangeAreRefused)
{
    struct Case {
        int32_t w, h, bits;
    };
    // The cases are a zero width, a negative height, two unsupported depths, a side one above
    // 32767, and a picture whose sides are each in range. That last one needs 32767 * 32767 * 4 =
    // 4294705156 bytes, which still fits an unsigned 32-bit number, so only a limit on the size
    // itself can refuse it.
    for (const Case c : {Case{0, 5, 8}, Case{5, -1, 8}, Case{5, 5, 7}, Case{5, 5, 0}, Case{32768, 5, 8},
                         Case{32767, 32767, 32}}) {
        ZvDbImage image(drw);
        EXPECT_FALSE(image.InitBlank(c.w, c.h, c.bits)) << c.w << " " << c.h << " " << c.bits;
        // A refused size must leave the record untouched: no bitmap, and no blank flag that a
        // later save would write.
        EXPECT_EQ(image.Dib(), nullptr);
        EXPECT_EQ(image.flags & kImageFlagBlank, 0u);
    }
}

TEST_F(DbImage, AFileNameOf255UnitsIsKeptWrittenAndRead)
{
    const std::u16string longest(kImageFileNameMax, u'a');
    ZvDbImage* image = drw.Images().AddBlank(u"long");
    // The name passed in has 258 units and the last three are dropped. They differ from the
    // repeated letter, so a cut at the wrong end would show in the comparison.
    image->SetFileName(longest + u"bcd");
    EXPECT_EQ(image->FileName(), longest);
    ZvDbImage* read = Fresh();
    ASSERT_TRUE(LoadRecord(*read, SaveRecord(*image)));
    EXPECT_EQ(read->FileName(), longest);
}

// The packed block of an embedded record is a plain zlib stream: python3 unpacks it to the BMP
// file image the bitmap writes.
TEST_F(DbImage, TheEmbeddedBlockUnpacksWithAnotherZlib)
{
    // The probe imports zlib as well as starting python3, so a machine without either skips the
    // test instead of failing it.
    if (std::system("python3 -c 'import zlib' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no python3";
    ZvDbImage* image = Embedded(24, 31, 17);
    const Bytes bytes = SaveRecord(*image);
    // With an empty span SaveToMemory only returns the size it needs; the second call fills the
    // buffer and must report the same number.
    const uint32_t size = image->Dib()->SaveToMemory({}, false);
    Bytes bmp(size);
    ASSERT_EQ(image->Dib()->SaveToMemory(bmp, false), size);
    // The block is the record's tail: unpacked size, packed size, packed bytes.
    int32_t packedSize = 0;
    bool found = false;
    size_t at = 0;
    // The block is found by searching, so the test does not depend on the length of the fields
    // before it. A position counts only if the first number is the bitmap's size and the second
    // ends exactly at the end of the record, which rules out a chance match on the size alone.
    for (; at + 8 <= bytes.size(); ++at) {
        int32_t lead = 0;
        std::memcpy(&lead, bytes.data() + at, 4);
        std::memcpy(&packedSize, bytes.data() + at + 4, 4);
        if (lead == static_cast<int32_t>(size) && at + 8 + static_cast<size_t>(packedSize) == bytes.size()) {
            found = true;
            break;
        }
    }
    ASSERT_TRUE(found);
    const fs::path dir = fs::temp_directory_path() / "db_image_zlib_test";
    fs::create_directories(dir);
    {
        // The inner scope closes the file, and so flushes it, before python3 opens it.
        std::ofstream packed(dir / "packed.bin", std::ios::binary);
        packed.write(reinterpret_cast<const char*>(bytes.data() + at + 8), packedSize);
    }
    const std::string command = "python3 -c \"import zlib,sys; open(sys.argv[2],'wb').write(zlib.decompress(open(sys.argv[1],'rb').read()))\" '" +
                                (dir / "packed.bin").string() + "' '" + (dir / "unpacked.bin").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream unpacked(dir / "unpacked.bin", std::ios::binary);
    const Bytes got{std::istreambuf_iterator<char>(unpacked), std::istreambuf_iterator<char>()};
    EXPECT_EQ(got, bmp);
    fs::remove_all(dir);
}

// A record cut anywhere fails, leaving a record without picture.
TEST_F(DbImage, EveryCutOfARecordFails)
{
    for (ZvDbImage* image : {Embedded(8), drw.Images().AddBlank(u"b")}) {
        const Bytes bytes = SaveRecord(*image);
        // The cut runs from an empty record up to one byte short of the whole, so each length that
        // lacks at least one byte is tried, for an embedded and for a blank record.
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            // A new record for each cut keeps flags or pixels of an earlier attempt out of the
            // check, and as a local it never enters the drawing's table.
            ZvDbImage read(drw);
            EXPECT_FALSE(LoadRecord(read, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut))))
                << "cut at " << cut;
            // A cut may fall before the flags are read, so the missing picture is asked for only
            // where the embedded flag did arrive.
            if (read.flags & kImageFlagEmbedded) {
                EXPECT_EQ(read.Dib(), nullptr);
            }
        }
    }
}

// Lying sizes in the embedded block and the blank size are refused before anything is made.
TEST_F(DbImage, CraftedSizesAreRefused)
{
    ZvDbImage* image = Embedded(24, 20, 20);
    const Bytes good = SaveRecord(*image);
    const uint32_t size = image->Dib()->SaveToMemory({}, false);
    size_t at = 0;
    // Looks for the unpacked size by its value; the packed size follows four bytes later and the
    // packed bytes eight bytes later.
    for (; at + 8 <= good.size(); ++at) {
        uint32_t lead = 0;
        std::memcpy(&lead, good.data() + at, 4);
        if (lead == size)
            break;
    }
    // If the size was not found, the loop ends with at + 8 one past the record's length, and this
    // stops the test. It also stops if nothing follows the two sizes.
    ASSERT_LT(at + 8, good.size());
    // Every crafted record starts again from the good bytes, so exactly one number in it is wrong
    // and the refusal can be put down to that number.
    const auto lie = [&](size_t offset, uint32_t value) {
        Bytes bytes = good;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    const uint32_t packed = static_cast<uint32_t>(good.size() - at - 8);
    // The unpacked size is tried as zero, one off either way, at the signed and unsigned limits
    // and one above the cap. The packed size is tried as zero, one beyond the record, and one
    // short, which cuts the stream's closing checksum. 0xFFFFFFF0 would wrap a 32-bit sum with the
    // offset and so slip past a careless bounds check.
    const std::vector<Bytes> crafted{
        lie(at, 0),                 lie(at, size - 1),       lie(at, size + 1),
        lie(at, 0x7FFFFFFF),        lie(at, 0xFFFFFFFF),     lie(at + 4, packed + 1),
        lie(at + 4, 0),             lie(at + 4, 0xFFFFFFF0), lie(at + 4, packed - 1),
        lie(at, kImagePictureBytesMax + 1),
    };
    for (size_t i = 0; i < crafted.size(); ++i) {
        ZvDbImage read(drw);
        EXPECT_FALSE(LoadRecord(read, crafted[i])) << i;
        EXPECT_EQ(read.Dib(), nullptr) << i;
    }
    // A blank record that claims a picture beyond the cap.
    ZvDbImage* blank = drw.Images().AddBlank(u"blank");
    ASSERT_TRUE(blank->InitBlank(100, 100, 32));
    Bytes bytes = SaveRecord(*blank);
    // Width, height and depth are the last five bytes.
    const size_t tail = bytes.size() - 5;
    // The sizes are little-endian pairs: 0xFF, 0x7F is 32767 and 100, 0 is 100. The first tail
    // claims 32767 by 32767 at 32 bits, the second a depth of 9, and the third a width of 65535,
    // or -1 if read as signed.
    for (const std::array<uint8_t, 5>& lieTail :
         {std::array<uint8_t, 5>{0xFF, 0x7F, 0xFF, 0x7F, 32}, std::array<uint8_t, 5>{100, 0, 100, 0, 9},
          std::array<uint8_t, 5>{0xFF, 0xFF, 100, 0, 8}, std::array<uint8_t, 5>{1, 0, 100, 0, 8}}) {
        // The whole tail is overwritten on each pass, so nothing of the previous lie remains in
        // the reused bytes.
        std::copy(lieTail.begin(), lieTail.end(), bytes.begin() + static_cast<std::ptrdiff_t>(tail));
        ZvDbImage read(drw);
        EXPECT_FALSE(LoadRecord(read, bytes));
        EXPECT_EQ(read.Dib(), nullptr);
    }
}

TEST_F(DbImage, VersionsSixtyOneToSixtyFourSkipTheirTrailer)
{
    ZvDbImage* image = drw.Images().AddBlank(u"old");
    image->SetFileName(u"picture.bmp");
    Bytes bytes = SaveRecord(*image);
    // Those files hold no priority: it follows the id, the name "old", the empty description and
    // the flags.
    const size_t priorityAt = 8 + 2 + 6 + 2 + 4;
    // The offset is 8 bytes of id, 2 of name length, 6 for three 16-bit units, 2 for the empty
    // description and 4 of flags, 22 in all. Bytes 22 to 25 are the priority and go. A longer name
    // here would shift this offset.
    bytes.erase(bytes.begin() + priorityAt, bytes.begin() + priorityAt + 4);
    const Bytes plain = bytes;
    // The trailer is five bytes whose values do not matter, because the load only steps over them.
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5});
    // Both ends of the version range are tried. The same record without its trailer must fail,
    // which shows that the trailer is required in these versions and not merely tolerated.
    for (const int32_t version : {61, 64}) {
        ZvDbImage read(drw);
        EXPECT_TRUE(LoadRecord(read, bytes, version));
        EXPECT_EQ(read.FileName(), u"picture.bmp");
        ZvDbImage cut(drw);
        EXPECT_FALSE(LoadRecord(cut, plain, version));
    }
}

TEST_F(DbImage, PixelAndPaletteAccessCheckDepthAndBounds)
{
    // The fields say whether colour access and index access work at this depth, and how many
    // palette entries there are.
    struct Case {
        uint32_t bits;
        bool rgb;
        bool index;
        int32_t paletteEntries;
    };
    // Colour access works at 24 bits only and index access at 8 bits only. The 1-bit and 4-bit
    // pictures have a palette yet refuse both, and a 32-bit picture counts as RGB yet refuses
    // colour access.
    for (const Case c : {Case{1, false, false, 2}, Case{4, false, false, 16}, Case{8, false, true, 256},
                         Case{24, true, false, 0}, Case{32, false, false, 0}}) {
        SCOPED_TRACE(c.bits);
        ZvDbImage* image = Embedded(c.bits, 6, 5);
        int32_t r = 0, g = 0, b = 0;
        uint8_t index = 0;
        // In a picture of 6 by 5 the pixel (5, 4) is the last one, so the highest valid
        // coordinates are tested here and the first invalid ones below.
        EXPECT_EQ(image->SetPixelRGB(5, 4, 1, 2, 3), c.rgb);
        EXPECT_EQ(image->GetPixelRGB(5, 4, r, g, b), c.rgb);
        if (c.rgb) {
            EXPECT_EQ((std::array<int32_t, 3>{r, g, b}), (std::array<int32_t, 3>{1, 2, 3}));
        }
        EXPECT_EQ(image->SetPixelIndex(5, 4, 77), c.index);
        EXPECT_EQ(image->GetPixelIndex(5, 4, index), c.index);
        if (c.index) {
            EXPECT_EQ(index, 77);
        }
        for (const auto& [x, y] : {std::pair{6, 0}, std::pair{0, 5}, std::pair{-1, 0}, std::pair{0, -1}}) {
            EXPECT_FALSE(image->SetPixelRGB(x, y, 1, 2, 3));
            EXPECT_FALSE(image->GetPixelRGB(x, y, r, g, b));
            EXPECT_FALSE(image->SetPixelIndex(x, y, 1));
            EXPECT_FALSE(image->GetPixelIndex(x, y, index));
        }
        // The last entry must be readable and the one after it not. Without a palette the index
        // becomes -1, which is refused as well.
        EXPECT_EQ(image->GetPalColor(c.paletteEntries - 1, r, g, b), c.paletteEntries > 0);
        EXPECT_FALSE(image->GetPalColor(c.paletteEntries, r, g, b));
        EXPECT_FALSE(image->GetPalColor(-1, r, g, b));
        EXPECT_EQ(image->IsRgb(), c.paletteEntries == 0);
        EXPECT_EQ(image->GetPalette() != nullptr, c.paletteEntries > 0);
    }
    ZvDbImage empty(drw);
    int32_t r = 0, g = 0, b = 0;
    EXPECT_FALSE(empty.GetPixelRGB(0, 0, r, g, b));
    EXPECT_FALSE(empty.GetPalColor(0, r, g, b));
    // A record without a picture still answers true, so IsRgb does not tell whether there are
    // pixels.
    EXPECT_TRUE(empty.IsRgb());
}

// A record from memory is found and loaded only when the memory held a picture; an embedded
// record never gives its pixels up; Unload of a found file record frees them.
TEST_F(DbImage, LoadingUnloadingAndEmbedding)
{
    ZvDbImage broken(drw);
    // The array holds the two letters of a bitmap signature, three more bytes and fifteen zeros,
    // so a right signature alone must not pass for a picture.
    const std::array<uint8_t, 20> junk{'B', 'M', 1, 2, 3};
    EXPECT_FALSE(broken.InitFromData(junk));
    EXPECT_EQ(broken.flags & (kImageFlagFound | kImageFlagLoaded), 0u);
    broken.MarkKeepInMemory();
    EXPECT_EQ(broken.flags & kImageFlagEmbedded, 0u);

    ZvDbImage* embedded = Embedded(24);
    EXPECT_FALSE(embedded->Unload());
    EXPECT_NE(embedded->Dib(), nullptr);
    EXPECT_TRUE(embedded->Load());

    const fs::path dir = fs::temp_directory_path() / "db_image_load_test";
    fs::create_directories(dir);
    const fs::path file = dir / "picture.bmp";
    ASSERT_TRUE(embedded->Dib()->SaveBmp(file.u16string()));

    // A file that does not exist still gives a record in the table, only without a picture, and
    // Unload answers false for it.
    ZvDbImage* missing = drw.Images().AddFromFile(u"missing", (dir / "nowhere.bmp").u16string());
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->Dib(), nullptr);
    EXPECT_FALSE(missing->Unload());

    ZvDbImage* fromFile = drw.Images().AddFromFile(u"", file.u16string());
    ASSERT_NE(fromFile, nullptr);
    ASSERT_NE(fromFile->Dib(), nullptr);
    EXPECT_TRUE(SameDib(*fromFile->Dib(), *embedded->Dib()));
    EXPECT_NE(fromFile->flags & kImageFlagChanged, 0u);
    // AddFromFile has set the changed flag already. It is cleared by hand so that finding it set
    // again below can only be the work of Unload.
    fromFile->flags &= ~kImageFlagChanged;
    EXPECT_TRUE(fromFile->Unload());
    EXPECT_EQ(fromFile->Dib(), nullptr);
    EXPECT_EQ(fromFile->flags & kImageFlagLoaded, 0u);
    EXPECT_NE(fromFile->flags & kImageFlagChanged, 0u);
    // Unloading again, with no pixels left to free, still counts as success.
    EXPECT_TRUE(fromFile->Unload());

    // Written without its picture, read back and loaded again from the file.
    ZvDbImage* read = Fresh();
    ASSERT_TRUE(LoadRecord(*read, SaveRecord(*fromFile)));
    EXPECT_EQ(read->Dib(), nullptr);
    EXPECT_TRUE(read->Load());
    EXPECT_NE(read->Dib(), nullptr);
    // The folder must stay until here, because the record read back holds only the file name and
    // its Load opens the file again.
    fs::remove_all(dir);
}

TEST_F(DbImage, AFailedBitmapCopyKeepsThePixelsHeld)
{
    ZvDbImage* image = Embedded(8);
    const CYqDib empty;
    // A failed LoadDib must not drop the old bitmap before the new one is known to be good. The
    // save at the end also checks that the record can still be written.
    EXPECT_FALSE(image->LoadDib(empty));
    ASSERT_NE(image->Dib(), nullptr);
    EXPECT_FALSE(image->Dib()->Empty());
    SaveRecord(*image);
}

TEST_F(DbImage, RecordProperties)
{
    ZvDbImage* image = Embedded(8, 10, 4);
    ApiValueRegisters& regs = apiRegisters();
    struct Case {
        int32_t id;
        bool answered;
        int32_t integer;
    };
    // Rows of 10 bytes are padded to 12.
    for (const Case c : {Case{kImagePropSize, true, 48}, Case{kImagePropWPix, true, 10}, Case{kImagePropHPix, true, 4},
                         Case{kImagePropCBit, true, 8}, Case{kImagePropRgb, true, 0}, Case{kImagePropEmbedded, true, 1},
                         Case{kImagePropCreated, true, 0}, Case{kImagePropW, false, 0}, Case{kImagePropH, false, 0},
                         Case{4414, false, 0}}) {
        // The answers come back through shared registers. Clearing them first keeps the value of
        // the previous property from passing as this one's.
        apiClearValueRegisters();
        EXPECT_EQ(image->GetProp(c.id), c.answered) << c.id;
        if (c.answered) {
            EXPECT_EQ(regs.integer, c.integer) << c.id;
        }
    }
    ASSERT_TRUE(image->GetProp(kImagePropBits));
    // The property hands out the address of the pixels the record itself holds, not of a copy.
    EXPECT_EQ(regs.integer64, static_cast<int64_t>(reinterpret_cast<uintptr_t>(image->Dib()->Pixels().data())));

    // The palette and pixels from the host's memory.
    std::array<YqRgbQuad, 256> palette{};
    // The entry is read back as red 3, green 2, blue 1, so the first byte of YqRgbQuad is blue and
    // the third is red.
    palette[5] = {1, 2, 3, 0};
    // The host passes the palette as an address in the 64-bit register. All 256 entries an 8-bit
    // picture has must be there, as only the address is handed over.
    regs.integer64 = static_cast<int64_t>(reinterpret_cast<uintptr_t>(palette.data()));
    ASSERT_TRUE(image->PutProp(kImagePropColors, kApiTypeInt));
    int32_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(image->GetPalColor(5, r, g, b));
    EXPECT_EQ((std::array<int32_t, 3>{r, g, b}), (std::array<int32_t, 3>{3, 2, 1}));

    // Embedding: a record without picture stays as it is, and the put answers false.
    ZvDbImage* bare = drw.Images().AddBlank(u"bare");
    regs.integer = 1;
    EXPECT_FALSE(bare->PutProp(kImagePropEmbedded, kApiTypeBool));
    EXPECT_EQ(bare->flags & kImageFlagEmbedded, 0u);
    EXPECT_TRUE(image->PutProp(kImagePropEmbedded, kApiTypeBool));
    EXPECT_NE(image->flags & kImageFlagEmbedded, 0u);
    regs.integer = 0;
    EXPECT_TRUE(image->PutProp(kImagePropEmbedded, kApiTypeBool));
    EXPECT_EQ(image->flags & kImageFlagEmbedded, 0u);

    // Renaming to a name the table has is refused; an empty one changes nothing.
    apiSetResultText(u"BARE");
    // The table holds "bare", so names are compared without regard to case.
    EXPECT_FALSE(image->PutProp(kRecPropName, kApiTypeText));
    apiSetResultText(u"");
    EXPECT_TRUE(image->PutProp(kRecPropName, kApiTypeText));
    apiSetResultText(u"other");
    EXPECT_TRUE(image->PutProp(kRecPropName, kApiTypeText));
    EXPECT_EQ(image->Name(), u"other");
    apiSetResultText(u"c:\\new.bmp");
    EXPECT_TRUE(image->PutProp(kImagePropFileName, kApiTypeText));
    EXPECT_EQ(image->FileName(), u"c:\\new.bmp");
    EXPECT_TRUE(image->MakeCurrent());
    EXPECT_EQ(drw.Images().CurrentRecord(), image);
}

// Records come back through the drawing file, and a copied record takes the bitmap along.
TEST_F(DbImage, CopyFromTakesAPictureOfItsOwn)
{
    ZvDbImage* image = Embedded(4);
    ZvDbImage copy(drw);
    ASSERT_TRUE(copy.CopyFrom(*image));
    ASSERT_NE(copy.Dib(), nullptr);
    // The pointers must differ while the contents agree: a shared bitmap would tie the copy to the
    // life of the original.
    EXPECT_NE(copy.Dib(), image->Dib());
    EXPECT_TRUE(SameDib(*copy.Dib(), *image->Dib()));
    EXPECT_EQ(copy.flags, image->flags);
}

} // namespace
