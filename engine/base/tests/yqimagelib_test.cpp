// The image library binding: round trips of the library's formats, resizing, rotating and
// flipping through it, and what is left without it (BMP only).
#include "engine/base/tests/testfiles.h"
#include "engine/base/yqdib.h"
#include "engine/base/yqimagelib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A 24-bit picture whose every pixel differs from its neighbours in a smooth way, so that a
// lossy format stays close and a flipped or turned picture is told apart.
void Picture(CYqDib& dib, uint32_t w, uint32_t h, bool topDown = false)
{
    // Create takes the height before the width, the reverse of Resize. A failed ASSERT in this
    // helper returns from the helper only; the calling test goes on with whatever the bitmap
    // holds.
    ASSERT_TRUE(dib.Create(h, w, 24, {}, topDown));
    // Red grows with the column and green with the row, each from 0 to 255. With 33 columns,
    // column 1 gets 255 / 32 = 7 and column 32 gets 255. Both sides must be at least 2, or the
    // division is by zero.
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t c = 0; c < w; ++c)
            ASSERT_TRUE(dib.SetPixelRgb(c, r, uint8_t(c * 255 / (w - 1)), uint8_t(r * 255 / (h - 1)), 128));
}

// The colour of a pixel of any depth the bitmap holds.
bool ImagePixelRgb(const CYqDib& dib, uint32_t c, uint32_t r, uint8_t& red, uint8_t& green, uint8_t& blue)
{
    uint8_t index = 0;
    // Up to 8 bits a pixel holds an index into the palette, so its colour takes two lookups, and
    // either one can fail.
    if (dib.Bits() <= 8)
        return dib.GetPixelIndex(c, r, index) && dib.GetPalColor(index, red, green, blue);
    return dib.GetPixelRgb(c, r, red, green, blue);
}

// The largest difference of one colour component between two images of the same size, compared
// row by row from the top (the rows of either may be stored bottom-up or top-down).
int MaxDifference(const CYqDib& a, const CYqDib& b)
{
    int worst = 0;
    for (uint32_t r = 0; r < a.Height(); ++r)
        for (uint32_t c = 0; c < a.Width(); ++c) {
            uint8_t ar = 0, ag = 0, ab = 0, br = 0, bg = 0, bb = 0;
            // Row 0 of a bottom-up bitmap is the lowest one. In a picture 17 rows high, the top
            // row seen is stored as row 16.
            const uint32_t ra = a.TopDown() ? r : a.Height() - 1 - r;
            const uint32_t rb = b.TopDown() ? r : b.Height() - 1 - r;
            // A pixel that cannot be read gives 1000. Real differences end at 255, so no tolerance
            // in the tests can hide the failure.
            if (!ImagePixelRgb(a, c, ra, ar, ag, ab) || !ImagePixelRgb(b, c, rb, br, bg, bb))
                return 1000;
            worst = std::max({worst, std::abs(ar - br), std::abs(ag - bg), std::abs(ab - bb)});
        }
    return worst;
}

class ImageLibrary : public ::testing::Test {
protected:
    // Skipping here keeps the test body from running, so a machine without the library reports
    // skipped tests, not failed ones.
    void SetUp() override
    {
        if (!yqLoadImageLibrary())
            GTEST_SKIP() << "the image library is not installed (FreeImage.dll beside the engine, "
                            "libfreeimage3 natively)";
    }
    // This runs after a skipped test too, when no library was loaded. Unloading after each test
    // also matters to OnlyAnAbsolutePathIsLoaded, which expects to find none loaded.
    void TearDown() override { yqUnloadImageLibrary(); }
    static std::u16string File(const char* name) { return testfiles::Scratch().File(name); }
};

// Runs the body with no image library installed, as the engine runs when it found none.
class WithoutLibrary {
public:
    // The call installs null and hands back what was installed before, which the destructor puts
    // back even when a failed ASSERT leaves the test early.
    WithoutLibrary() : before(yqSetImageLibrary(nullptr)) {}
    ~WithoutLibrary() { yqSetImageLibrary(before); }
    // A copy would put the earlier library back a second time, perhaps while another object still
    // relies on having none.
    WithoutLibrary(const WithoutLibrary&) = delete;
    WithoutLibrary& operator=(const WithoutLibrary&) = delete;

private:
    IYqImageLibrary* before;
};

} // namespace

TEST_F(ImageLibrary, FilesRoundTripThroughEveryFormatTheLibraryWrites)
{
    struct Case {
        const char* name;
        int tolerance; // lossy formats come back close, not equal
        uint32_t bits; // the depth the file comes back with
    };
    // PNG and TIFF must come back exactly. JPEG may be off by 24 in a colour component. GIF holds
    // at most 256 colours, so the 24-bit picture is reduced to a palette, comes back with 8 bits
    // and gets the widest tolerance.
    const Case cases[] = {
        {"round.png", 0, 24}, {"round.tif", 0, 24}, {"round.tiff", 0, 24},
        {"round.jpg", 24, 24}, {"round.jpe", 24, 24}, {"round.gif", 40, 8},
    };
    CYqDib picture;
    // A row of 33 pixels takes 99 bytes, which is not a multiple of four, so a mistake in the
    // padding of rows would shift the colours.
    Picture(picture, 33, 17);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(picture.Save(File(c.name)));
        CYqDib back;
        ASSERT_TRUE(back.Load(File(c.name)));
        EXPECT_EQ(back.Width(), 33u);
        EXPECT_EQ(back.Height(), 17u);
        EXPECT_EQ(back.Bits(), c.bits);
        EXPECT_LE(MaxDifference(picture, back), c.tolerance);
        EXPECT_EQ(back.fileSize, std::filesystem::file_size(std::filesystem::path(File(c.name))));
    }
}

TEST_F(ImageLibrary, ATopDownImageIsSavedTheRightWayUp)
{
    CYqDib picture;
    // The rows are stored top-down here. MaxDifference compares rows as seen, so a difference of 0
    // below means the picture was not turned over on its way through the file.
    Picture(picture, 8, 6, true);
    ASSERT_TRUE(picture.Save(File("topdown.png")));
    CYqDib back;
    ASSERT_TRUE(back.Load(File("topdown.png")));
    EXPECT_EQ(MaxDifference(picture, back), 0);
}

TEST_F(ImageLibrary, AnEightBitImageKeepsItsOwnPaletteInAGif)
{
    CYqDib grey;
    ASSERT_TRUE(grey.Create(4, 4, 8, {}, false));
    // Every entry gets a colour of its own, so a wrong index or a rebuilt palette shows in the
    // comparison.
    for (uint32_t i = 0; i < 256; ++i)
        ASSERT_TRUE(grey.SetPalColor(i, uint8_t(255 - i), uint8_t(i), 7));
    // The sixteen pixels get sixteen different indices, from 0 to 3 * 60 + 3 = 183.
    for (uint32_t r = 0; r < 4; ++r)
        for (uint32_t c = 0; c < 4; ++c)
            grey.Row(r)[c] = uint8_t(r * 60 + c);
    ASSERT_TRUE(grey.Save(File("palette.gif")));
    CYqDib back;
    ASSERT_TRUE(back.Load(File("palette.gif")));
    ASSERT_EQ(back.Bits(), 8u);
    EXPECT_EQ(MaxDifference(grey, back), 0);
}

TEST_F(ImageLibrary, TheContentNamesTheFormatBeforeTheExtension)
{
    CYqDib picture;
    Picture(picture, 5, 4);
    ASSERT_TRUE(picture.Save(File("content.png")));
    // The PNG bytes now lie under an extension that names no image format. Overwriting is allowed
    // because a copy left by an earlier run would make copy_file fail.
    std::filesystem::copy_file(std::filesystem::path(File("content.png")), std::filesystem::path(File("content.dat")),
                               std::filesystem::copy_options::overwrite_existing);
    CYqDib back;
    ASSERT_TRUE(back.Load(File("content.dat")));
    EXPECT_EQ(MaxDifference(picture, back), 0);
}

TEST_F(ImageLibrary, ExtensionsChooseTheSavedFormat)
{
    struct Case {
        const char* name;
        int32_t format;
    };
    // The case of the extension does not matter, and several spellings lead to one format. An
    // unknown or absent extension gives kImageFormatNone, and Save then fails instead of picking a
    // format.
    const Case cases[] = {{"a.PNG", kImageFormatPng}, {"a.jif", kImageFormatJpeg}, {"a.jpeg", kImageFormatJpeg},
                          {"a.tif", kImageFormatTiff}, {"a.gif", kImageFormatGif}, {"a.bmp", kImageFormatBmp},
                          {"a.webp", kImageFormatNone}, {"noext", kImageFormatNone}};
    CYqDib picture;
    Picture(picture, 4, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(yqImageSaveFormat(File(c.name)), c.format);
        EXPECT_EQ(picture.Save(File(c.name)), c.format != kImageFormatNone);
    }
}

TEST_F(ImageLibrary, FilesTheBitmapCannotHoldAreRefused)
{
    // Not an image at all, under an image's extension.
    const std::u16string junk = testfiles::Write("junk.png", "this is no picture");
    CYqDib dib;
    EXPECT_FALSE(dib.Load(junk));
    EXPECT_TRUE(dib.Empty());
}

TEST_F(ImageLibrary, ResizeTakesEveryFilterCodeAndRefusesOthers)
{
    // The codes start below the valid range and run past it, so refusals are checked at both ends.
    for (int32_t filter = -1; filter <= 7; ++filter) {
        SCOPED_TRACE(filter);
        CYqDib picture;
        // The picture is made anew for each code because a successful Resize changes it in place.
        // After a refused one it must still be 20 by 10.
        Picture(picture, 20, 10);
        const bool known = filter >= kImageFilterFirst && filter <= kImageFilterLast;
        EXPECT_EQ(picture.Resize(40, 5, filter), known);
        EXPECT_EQ(picture.Width(), known ? 40u : 20u);
        EXPECT_EQ(picture.Height(), known ? 5u : 10u);
        EXPECT_EQ(picture.Bits(), 24u);
    }
}

TEST_F(ImageLibrary, RotatingAQuarterTurnSwapsTheSidesAndMovesTheCorners)
{
    CYqDib picture;
    Picture(picture, 9, 5);
    CYqDib turned;
    // The angle is in radians. The result goes into a second bitmap and the picture keeps its
    // size, whereas Rotate below changes the bitmap it is called on.
    ASSERT_TRUE(picture.RotateViaLibrary(turned, 3.141592653589793 / 2));
    EXPECT_EQ(turned.Width(), 5u);
    EXPECT_EQ(turned.Height(), 9u);
    ASSERT_TRUE(picture.Rotate(3.141592653589793));
    EXPECT_EQ(picture.Width(), 9u);
    CYqDib original;
    Picture(original, 9, 5);
    ASSERT_TRUE(original.FlipHorizontal());
    ASSERT_TRUE(original.FlipVertical());
    // A half turn takes column c, row r to column 8 - c, row 4 - r, which is what the two flips do
    // together. The difference of 0 also rules out any blending of neighbouring pixels.
    EXPECT_EQ(MaxDifference(original, picture), 0) << "a half turn is both flips";
}

TEST_F(ImageLibrary, FlipsMirrorTheImageInPlace)
{
    for (const bool topDown : {false, true}) {
        CYqDib picture;
        Picture(picture, 6, 4, topDown);
        CYqDib flipped;
        ASSERT_TRUE(flipped.Copy(picture));
        ASSERT_TRUE(flipped.FlipHorizontal());
        uint8_t r1 = 0, g1 = 0, b1 = 0, r2 = 0, g2 = 0, b2 = 0;
        // In a width of 6, column 0 lands in column 5. Comparing red is enough, since red is the
        // component that changes along a row.
        ASSERT_TRUE(picture.GetPixelRgb(0, 1, r1, g1, b1));
        ASSERT_TRUE(flipped.GetPixelRgb(5, 1, r2, g2, b2));
        EXPECT_EQ(r1, r2);
        // The second horizontal flip undoes the first, so the checks below see the vertical flip
        // alone.
        ASSERT_TRUE(flipped.FlipHorizontal());
        ASSERT_TRUE(flipped.FlipVertical());
        ASSERT_TRUE(picture.GetPixelRgb(2, 0, r1, g1, b1));
        // In a height of 4, row 0 lands in row 3, and green is the component that tells rows
        // apart.
        ASSERT_TRUE(flipped.GetPixelRgb(2, 3, r2, g2, b2));
        EXPECT_EQ(g1, g2);
    }
}

TEST_F(ImageLibrary, TheDialogsOfferTheLibrarysFormats)
{
    const std::u16string open(yqImageOpenFilter());
    // rfind with position 0 can match only at the start, so this is a test of the prefix.
    EXPECT_EQ(open.rfind(u"All image files|*.bmp;*.cut;", 0), 0u);
    EXPECT_NE(open.find(u"|Tagged Image File Format (*.TIF, *.TIFF)|*.tif;*.tiff|"), std::u16string::npos);
    // The last 32 units are the whole final entry, with the bar that closes it.
    EXPECT_EQ(open.substr(open.size() - 32), u"X11 Pixmap Format (*.XPM)|*.xpm|");
    EXPECT_EQ(std::u16string(yqImageSaveFilter(false)),
              u"Windows bitmap  (*.bmp)|*.bmp|Portable Network Graphics (*.PNG)|*.png|"
              u"Graphics Interchange Format (*.GIF)|*.gif|JPEG (*.JPG, *.JIF, *.JPEG, *.JPE)|"
              u"*.jpg;*.jpeg;*.jif;*.jpe|Tagged Image File Format (*.TIF, *.TIFF)|*.tif;*.tiff|");
    // With true the list is BMP alone even though the library is loaded.
    EXPECT_EQ(std::u16string(yqImageSaveFilter(true)), u"Windows bitmap  (*.bmp)|*.bmp");
}

TEST(ImageLibraryBinding, OnlyAnAbsolutePathIsLoaded)
{
    // None of these names is absolute. A bare name would leave it to the system's loader to choose
    // the folder, and the others depend on the current folder of the process.
    const std::u16string names[] = {u"FreeImage.dll", u"libfreeimage.so.3", u"./FreeImage.dll", u"..\\FreeImage.dll"};
    for (const std::u16string& name : names)
        EXPECT_FALSE(yqLoadImageLibraryFrom(name));
    EXPECT_FALSE(yqLoadImageLibraryFrom(testfiles::Scratch().File("FreeImage.dll"))) << "no such file";
    EXPECT_FALSE(yqImageLibraryLoaded());
}

TEST(ImageLibraryBinding, WithoutTheLibraryOnlyBmpIsReadSavedAndOffered)
{
    // Declared first, so it is destroyed last: the earlier library comes back only after both
    // bitmaps are gone.
    const WithoutLibrary without;
    CYqDib picture;
    Picture(picture, 6, 5);
    EXPECT_TRUE(picture.Save(testfiles::Scratch().File("only.bmp")));
    CYqDib back;
    EXPECT_TRUE(back.Load(testfiles::Scratch().File("only.bmp")));
    EXPECT_FALSE(picture.Save(testfiles::Scratch().File("only.png")));
    EXPECT_FALSE(picture.Save(testfiles::Scratch().File("only.jpg")));
    EXPECT_FALSE(back.Resize(12, 10, 1)) << "the engine's own resizing takes grey images only";
    // A turn by 0 succeeds without the library, but a turn by one radian needs it.
    EXPECT_TRUE(back.Rotate(0.0));
    EXPECT_FALSE(back.Rotate(1.0));
    EXPECT_FALSE(back.FlipHorizontal());
    EXPECT_FALSE(back.FlipVertical());
    // Compared after all the refused calls, so a flip or turn that failed halfway through would
    // show here.
    EXPECT_EQ(MaxDifference(picture, back), 0) << "failed operations leave the image as it was";
    EXPECT_EQ(std::u16string(yqImageOpenFilter()), u"Windows bitmap  (*.bmp)|*.bmp");
    EXPECT_EQ(std::u16string(yqImageSaveFilter(false)), u"Windows bitmap  (*.bmp)|*.bmp");
}

TEST(ImageLibraryBinding, FilterCodesMapToTheLibrarysNumbers)
{
    // The entry for a code is at code + 1, as the list starts with code -1. The numbering differs
    // in the middle: codes 1, 2 and 3 become 2, 3 and 1. Codes outside 0 to 5 give -1.
    const int32_t expected[] = {-1, 0, 2, 3, 1, 4, 5, -1, -1};
    for (int32_t code = -1; code <= 7; ++code)
        EXPECT_EQ(yqImageLibFilter(code), expected[code + 1]) << code;
    EXPECT_EQ(yqImageLibFilter(INT32_MIN), -1);
}
