// The image layer through its five functions: the georeference of TIFF and BMP files for both
// signs of the cell sizes, windows read at the nearest pixel in the world's order, the compressed
// kinds refused with their own code, bad views and handles refused, and files cut at every length
// or lied to in every 4-byte field read safely or refused; ImageMagick reads the same pixels.
#include "platform/ecw/ecw_raster.h"
#include "platform/ecw/ecw_view.h"
#include "platform/ecw/tests/ecw_test_rasters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class EcwLayerTest : public ::testing::Test {
protected:
    EcwLayerTest()
    {
        folder = fs::temp_directory_path() /
                 ("zv-ecw-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    ~EcwLayerTest() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::u16string Path(const std::string& name) const { return (folder / name).u16string(); }

    fs::path folder;
};

// A view that closes itself.
struct EcwTestView {
    explicit EcwTestView(const std::u16string& file) { status = NCSOpenFileViewW(file.c_str(), &view, nullptr); }
    ~EcwTestView()
    {
        if (view)
            NCSCloseFileViewEx(view, 0);
    }
    EcwTestView(const EcwTestView&) = delete;
    EcwTestView& operator=(const EcwTestView&) = delete;

    EcwLayerFileInfo Info() const
    {
        EcwLayerFileInfo* info = nullptr;
        EXPECT_EQ(NCSGetViewFileInfo(view, &info), kEcwOk);
        return info ? *info : EcwLayerFileInfo{};
    }
    // The window's lines as blue, green, red bytes, or empty when a call failed.
    std::vector<uint8_t> Read(uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2, uint32_t w, uint32_t h) const
    {
        const uint32_t bands[3] = {0, 1, 2};
        const uint32_t count = std::min<uint32_t>(3, Info().bands);
        if (NCSSetFileView(view, count, bands, x1, y1, x2, y2, w, h) != kEcwOk)
            return {};
        std::vector<uint8_t> out(size_t(w) * h * 3);
        for (uint32_t r = 0; r < h; ++r)
            if (NCSReadViewLineBGR(view, out.data() + size_t(r) * w * 3) != kEcwOk)
                return {};
        return out;
    }

    void* view = nullptr;
    int32_t status = -1;
};

std::vector<uint8_t> EcwTestTiffOf(const EcwTestTiff& t, const std::string& seed)
{
    const std::vector<uint8_t> bytes = ecwTestTiffBytes(t);
    ecwTestSeed(seed, bytes);
    return bytes;
}

// The pixel of the pattern at a file column and row, as blue, green, red.
std::array<uint8_t, 3> EcwExpected(bool grey, uint32_t c, uint32_t r)
{
    if (grey)
        return {ecwTestGrey(c, r), ecwTestGrey(c, r), ecwTestGrey(c, r)};
    const auto rgb = ecwTestRgb(c, r);
    return {rgb[2], rgb[1], rgb[0]};
}

} // namespace

// The georeference for each sign of the cell sizes, from GeoTIFF tags and from world files; the
// rows and columns come in the world's order, so a positive y cell delivers the file's last row
// first and a negative x cell its last column.
TEST_F(EcwLayerTest, GeoreferenceAndWorldOrderForBothCellSigns)
{
    struct Case {
        const char* name;
        bool tiffTags;
        double cellX;
        double cellY;
    };
    const Case cases[] = {
        {"tags-down.tif", true, 0.5, -0.5},
        {"tags-up.tif", true, 0.5, 0.5},
        {"world-down.tif", false, 0.5, -0.5},
        {"world-up.tif", false, 0.25, 2.0},
        {"world-left.tif", false, -1.0, -1.0},
        {"world-down.bmp", false, 2.0, -3.0},
        {"world-up.bmp", false, 2.0, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        const bool bmp = name.ends_with(".bmp");
        if (bmp) {
            ecwTestWrite(folder / name, ecwTestBmpBytes({}));
        } else {
            EcwTestTiff t;
            t.georef = c.tiffTags;
            t.scaleX = c.cellX;
            t.scaleY = -c.cellY;
            t.tiepoint = {2, 1, 0, 1000 + 2 * c.cellX, 5000 + 1 * c.cellY, 0};
            ecwTestWrite(folder / name, EcwTestTiffOf(t, name));
        }
        if (!c.tiffTags) {
            // The world file names the centre of the top left pixel.
            const std::string world = std::to_string(c.cellX) + "\n0\n0\n" + std::to_string(c.cellY) + "\n" +
                                      std::to_string(1000 + c.cellX / 2) + "\n" + std::to_string(5000 + c.cellY / 2) +
                                      "\n";
            const std::string stem = name.substr(0, name.size() - 4);
            ecwTestWrite(folder / (stem + (bmp ? ".bpw" : ".tfw")), world);
        }
        EcwTestView v(Path(name));
        ASSERT_EQ(v.status, kEcwOk);
        const EcwLayerFileInfo info = v.Info();
        EXPECT_DOUBLE_EQ(info.originX, 1000.0);
        EXPECT_DOUBLE_EQ(info.originY, 5000.0);
        EXPECT_DOUBLE_EQ(info.cellIncrementX, c.cellX);
        EXPECT_DOUBLE_EQ(info.cellIncrementY, c.cellY);
        EXPECT_EQ(info.bands, 3);
        // The whole image at its own size, line by line in the world's order.
        const uint32_t cols = info.sizeX;
        const uint32_t rows = info.sizeY;
        const std::vector<uint8_t> all = v.Read(0, 0, cols - 1, rows - 1, cols, rows);
        ASSERT_EQ(all.size(), size_t(cols) * rows * 3);
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t col = 0; col < cols; ++col) {
                const uint32_t fr = c.cellY > 0 ? rows - 1 - r : r;
                const uint32_t fc = c.cellX < 0 ? cols - 1 - col : col;
                const auto want = EcwExpected(false, fc, fr);
                const uint8_t* got = all.data() + (size_t(r) * cols + col) * 3;
                ASSERT_TRUE(got[0] == want[0] && got[1] == want[1] && got[2] == want[2]) << col << "," << r;
            }
    }
}

// Every layout the reader takes delivers the pattern; a window resampled to fewer pixels takes the
// nearest pixel of each delivered pixel's centre.
TEST_F(EcwLayerTest, EveryLayoutDeliversItsPixelsAtTheNearestPixel)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool grey;
    };
    EcwTestTiff grey;
    grey.samples = 1;
    EcwTestTiff whiteIsZero = grey;
    whiteIsZero.photometric = 0;
    EcwTestTiff big;
    big.bigEndian = true;
    big.rowsPerStrip = 1;
    EcwTestTiff oneStrip;
    oneStrip.rowsPerStrip = 100;
    std::vector<Case> cases;
    cases.push_back({"rgb.tif", EcwTestTiffOf({}, "rgb.tif"), false});
    cases.push_back({"grey.tif", EcwTestTiffOf(grey, "grey.tif"), true});
    cases.push_back({"big.tif", EcwTestTiffOf(big, "big.tif"), false});
    cases.push_back({"strip.tif", EcwTestTiffOf(oneStrip, "strip.tif"), false});
    cases.push_back({"b24.bmp", ecwTestBmpBytes({16, 12, 24, false}), false});
    cases.push_back({"b32.bmp", ecwTestBmpBytes({16, 12, 32, true}), false});
    cases.push_back({"b8.bmp", ecwTestBmpBytes({16, 12, 8, false}), true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ecwTestSeed(c.name, c.bytes);
        ecwTestWrite(folder / c.name, c.bytes);
        const std::string stem = std::string(c.name).substr(0, std::string(c.name).size() - 4);
        if (std::string(c.name).ends_with(".bmp"))
            ecwTestWrite(folder / (stem + ".bmp.wld"), std::string("1 0 0 -1 0.5 11.5"));
        EcwTestView v(Path(c.name));
        if (std::string(c.name).ends_with(".bmp")) {
            // Named x.bmp.wld the file is not beside it: the world file must be x.bpw, x.bmpw or x.wld.
            EXPECT_EQ(v.status, kEcwErrNoGeoref);
            ecwTestWrite(folder / (stem + ".wld"), std::string("1 0 0 -1 0.5 11.5"));
        }
        EcwTestView w(Path(c.name));
        ASSERT_EQ(w.status, kEcwOk);
        // Columns 3..14 and rows 2..10 delivered as 5 x 4 pixels.
        const std::vector<uint8_t> got = w.Read(3, 2, 14, 10, 5, 4);
        ASSERT_EQ(got.size(), 5u * 4 * 3);
        for (uint32_t j = 0; j < 4; ++j)
            for (uint32_t i = 0; i < 5; ++i) {
                const uint32_t col = 3 + (2 * i + 1) * 12 / 10;
                const uint32_t row = 2 + (2 * j + 1) * 9 / 8;
                const auto want = EcwExpected(c.grey, col, row);
                const uint8_t* p = got.data() + (size_t(j) * 5 + i) * 3;
                EXPECT_TRUE(p[0] == want[0] && p[1] == want[1] && p[2] == want[2]) << i << "," << j;
            }
    }
    // Grey 0 as white: every value turned over.
    ecwTestWrite(folder / "wiz.tif", EcwTestTiffOf(whiteIsZero, "wiz.tif"));
    EcwTestView v(Path("wiz.tif"));
    ASSERT_EQ(v.status, kEcwOk);
    const std::vector<uint8_t> one = v.Read(4, 3, 4, 3, 1, 1);
    ASSERT_EQ(one.size(), 3u);
    EXPECT_EQ(one[0], uint8_t(255 - ecwTestGrey(4, 3)));
}

// ECW, JPEG 2000 (boxes and bare code stream), JPEG, PNG and compressed TIFF and BMP are refused
// with their own code; files the layer does not read at all with theirs.
TEST_F(EcwLayerTest, CompressedAndUnknownFilesAreRefusedWithTheirOwnCodes)
{
    EcwTestTiff lzw;
    lzw.compression = 5;
    EcwTestTiff jpegInTiff;
    jpegInTiff.compression = 7;
    EcwTestTiff noGeoref;
    noGeoref.georef = false;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t status;
    };
    const std::vector<Case> cases{
        {"image.ecw", {0x65, 0x02, 0x01, 0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60}, kEcwErrCompressed},
        {"image.jp2", {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A, 0, 0}, kEcwErrCompressed},
        {"stream.bin", {0xFF, 0x4F, 0xFF, 0x51, 0x00, 0x2F}, kEcwErrCompressed},
        {"photo.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}, kEcwErrCompressed},
        {"pic.png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, kEcwErrCompressed},
        {"lzw.tif", ecwTestTiffBytes(lzw), kEcwErrCompressed},
        {"jpeg.tif", ecwTestTiffBytes(jpegInTiff), kEcwErrCompressed},
        {"rle.bmp", ecwTestBmpBytes({13, 9, 8, false, 1}), kEcwErrCompressed},
        {"text.tif", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, kEcwErrFormat},
        {"empty.tif", {}, kEcwErrFormat},
        {"plain.tif", ecwTestTiffBytes(noGeoref), kEcwErrNoGeoref},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ecwTestSeed(c.name, c.bytes);
        ecwTestWrite(folder / c.name, c.bytes);
        void* view = reinterpret_cast<void*>(0x1234);
        EXPECT_EQ(NCSOpenFileViewW(Path(c.name).c_str(), &view, nullptr), c.status);
        EXPECT_EQ(view, nullptr);
    }
    void* view = nullptr;
    EXPECT_EQ(NCSOpenFileViewW(Path("missing.tif").c_str(), &view, nullptr), kEcwErrOpen);
    EXPECT_EQ(NCSOpenFileViewW(folder.u16string().c_str(), &view, nullptr), kEcwErrOpen);
    EXPECT_EQ(NCSOpenFileViewW(nullptr, &view, nullptr), kEcwErrArgument);
}

TEST(EcwWorldFile, SixNumbersWithoutRotation)
{
    struct Case {
        const char* text;
        int32_t status;
        EcwGeoref georef;
    };
    const Case cases[] = {
        {"2\n0\n0\n-3\n101\n199\n", kEcwOk, {100, 200.5, 2, -3}},
        {"  +2.0 0 0 3e0\r\n101 199", kEcwOk, {100, 197.5, 2, 3}},
        {"2\n0.1\n0\n-3\n101\n199\n", kEcwErrRotated, {}},
        {"2\n0\n0\n-3\n101\n", kEcwErrCorrupt, {}},
        {"2\n0\n0\n-3\n101\n199\n7\n", kEcwErrCorrupt, {}},
        {"0\n0\n0\n-3\n101\n199\n", kEcwErrCorrupt, {}},
        {"2\n0\n0\n-3\n1e300\n199\n", kEcwErrCorrupt, {}},
        {"2\n0\n0\n-3\nnan\n199\n", kEcwErrCorrupt, {}},
        {"2,5\n0\n0\n-3\n101\n199\n", kEcwErrCorrupt, {}},
        {"", kEcwErrCorrupt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EcwGeoref g;
        ASSERT_EQ(ecwParseWorldFile(c.text, g), c.status);
        if (c.status == kEcwOk) {
            EXPECT_DOUBLE_EQ(g.originX, c.georef.originX);
            EXPECT_DOUBLE_EQ(g.originY, c.georef.originY);
            EXPECT_DOUBLE_EQ(g.cellX, c.georef.cellX);
            EXPECT_DOUBLE_EQ(g.cellY, c.georef.cellY);
        }
    }
    const std::vector<std::u16string> names = ecwWorldFileNames(u"/maps/a.tif");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], u"/maps/a.tfw");
    EXPECT_EQ(names[1], u"/maps/a.tifw");
    EXPECT_EQ(names[2], u"/maps/a.wld");
    EXPECT_EQ(ecwWorldFileNames(u"C:\\M\\B.BMP")[0], u"C:\\M\\B.BPW");
}

// Views and handles: a rectangle outside the image, reversed, of no size or too large, an empty
// band list and a band past the file's are refused; reading past the last line is refused; a
// handle the layer did not hand out, or one closed already, is refused without being used.
TEST_F(EcwLayerTest, BadViewsAndHandlesAreRefused)
{
    ecwTestWrite(folder / "a.tif", ecwTestTiffBytes({}));
    EcwTestView v(Path("a.tif"));
    ASSERT_EQ(v.status, kEcwOk);
    const uint32_t bands[3] = {0, 1, 2};
    const uint32_t bad[1] = {3};
    struct Case {
        uint32_t count;
        const uint32_t* list;
        uint32_t x1, y1, x2, y2, w, h;
    };
    const Case refused[] = {
        {3, bands, 0, 0, 16, 11, 4, 4},  {3, bands, 0, 0, 15, 12, 4, 4},   {3, bands, 5, 0, 4, 11, 4, 4},
        {3, bands, 0, 6, 15, 5, 4, 4},   {3, bands, 0, 0, 15, 11, 0, 4},   {3, bands, 0, 0, 15, 11, 4, 0},
        {0, bands, 0, 0, 15, 11, 4, 4},  {1, bad, 0, 0, 15, 11, 4, 4},     {3, nullptr, 0, 0, 15, 11, 4, 4},
        {3, bands, 0, 0, 15, 11, kEcwMaxViewSide + 1, 4},
    };
    for (const Case& c : refused)
        EXPECT_EQ(NCSSetFileView(v.view, c.count, c.list, c.x1, c.y1, c.x2, c.y2, c.w, c.h), kEcwErrView);
    // Enlarged views repeat pixels.
    ASSERT_EQ(NCSSetFileView(v.view, 3, bands, 0, 0, 1, 0, 4, 1), kEcwOk);
    std::vector<uint8_t> line(12);
    ASSERT_EQ(NCSReadViewLineBGR(v.view, line.data()), kEcwOk);
    EXPECT_EQ(line[0], line[3]);
    EXPECT_EQ(line[6], line[9]);
    EXPECT_NE(line[2], line[8]);
    EXPECT_EQ(NCSReadViewLineBGR(v.view, line.data()), kEcwErrRead);
    EXPECT_EQ(NCSReadViewLineBGR(v.view, nullptr), kEcwErrArgument);

    int32_t stranger = 0;
    EcwLayerFileInfo* info = nullptr;
    EXPECT_EQ(NCSGetViewFileInfo(&stranger, &info), kEcwErrHandle);
    EXPECT_EQ(NCSSetFileView(&stranger, 3, bands, 0, 0, 1, 1, 1, 1), kEcwErrHandle);
    EXPECT_EQ(NCSReadViewLineBGR(&stranger, line.data()), kEcwErrHandle);
    EXPECT_EQ(NCSCloseFileViewEx(&stranger, 0), kEcwErrHandle);
    EXPECT_EQ(NCSCloseFileViewEx(nullptr, 0), kEcwErrHandle);
    void* second = nullptr;
    ASSERT_EQ(NCSOpenFileViewW(Path("a.tif").c_str(), &second, nullptr), kEcwOk);
    EXPECT_EQ(NCSCloseFileViewEx(second, 1), kEcwOk);
    EXPECT_EQ(NCSCloseFileViewEx(second, 1), kEcwErrHandle);
    EXPECT_EQ(EcwLayerSymbol("NCSReadViewLineBGR") != nullptr, true);
    EXPECT_EQ(EcwLayerSymbol("EcwLayerSymbol"), nullptr);
    EXPECT_EQ(EcwLayerSymbol(nullptr), nullptr);
}

// A file cut at every length, and one with each 4-byte field replaced by values that lie, is
// refused or read with every row of its layout inside the bytes there are.
TEST(EcwRasterBytes, CutAndLyingFilesAreReadSafelyOrRefused)
{
    EcwTestTiff strips;
    strips.rowsPerStrip = 3;
    const std::vector<std::vector<uint8_t>> files{ecwTestTiffBytes(strips), ecwTestBmpBytes({13, 9, 8, false}),
                                                  ecwTestBmpBytes({13, 9, 24, true})};
    const auto check = [](const std::vector<uint8_t>& bytes) {
        EcwRaster raster;
        if (raster.Open(ecwMemorySource(bytes), u"f.tif", "1 0 0 -1 0.5 0.5") != kEcwOk)
            return;
        const EcwLayout& layout = raster.Layout();
        ASSERT_GT(layout.columns, 0u);
        ASSERT_GT(layout.rows, 0u);
        const std::vector<uint32_t> ends{0, layout.columns - 1};
        std::vector<uint8_t> out(6);
        for (uint32_t r = 0; r < layout.rows; ++r)
            EXPECT_TRUE(raster.ReadRow(r, ends, out)) << r;
    };
    for (const auto& file : files) {
        for (size_t cut = 0; cut < file.size(); ++cut)
            check(std::vector<uint8_t>(file.begin(), file.begin() + std::ptrdiff_t(cut)));
        for (size_t at = 0; at + 4 <= file.size(); ++at)
            for (const uint32_t lie : {0u, 1u, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u, 0x10000u}) {
                std::vector<uint8_t> lying = file;
                std::memcpy(lying.data() + at, &lie, 4);
                check(lying);
            }
    }
}

// ImageMagick, an independent reader, finds the same pixels in the TIFF and BMP files.
TEST_F(EcwLayerTest, ImageMagickReadsTheSamePixels)
{
    if (std::system("convert -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick's convert is missing";
    EcwTestTiff grey;
    grey.samples = 1;
    EcwTestTiff big;
    big.bigEndian = true;
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> files{
        {"rgb.tif", ecwTestTiffBytes({})},
        {"grey.tif", ecwTestTiffBytes(grey)},
        {"big.tif", ecwTestTiffBytes(big)},
        {"b24.bmp", ecwTestBmpBytes({})},
        {"b8.bmp", ecwTestBmpBytes({13, 9, 8, true})},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        ecwTestWrite(folder / name, bytes);
        if (name.ends_with(".bmp"))
            ecwTestWrite(folder / (name.substr(0, name.size() - 4) + ".wld"), std::string("1 0 0 -1 0.5 0.5"));
        const fs::path ppm = folder / (name + ".ppm");
        const std::string command = "convert '" + (folder / name).string() + "' -depth 8 ppm:'" + ppm.string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(ppm, std::ios::binary);
        std::string magic;
        uint32_t w = 0, h = 0, maxval = 0;
        in >> magic >> w >> h >> maxval;
        in.get();
        ASSERT_EQ(magic, "P6");
        std::vector<uint8_t> rgb(size_t(w) * h * 3);
        in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()));
        EcwTestView v((folder / name).u16string());
        ASSERT_EQ(v.status, kEcwOk);
        ASSERT_EQ(v.Info().sizeX, w);
        ASSERT_EQ(v.Info().sizeY, h);
        const std::vector<uint8_t> ours = v.Read(0, 0, w - 1, h - 1, w, h);
        ASSERT_EQ(ours.size(), rgb.size());
        for (size_t i = 0; i < rgb.size(); i += 3)
            ASSERT_TRUE(ours[i] == rgb[i + 2] && ours[i + 1] == rgb[i + 1] && ours[i + 2] == rgb[i]) << i / 3;
    }
}
