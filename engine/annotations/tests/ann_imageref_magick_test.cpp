// The display bitmap of an image reference, prepared with the image library, against ImageMagick
// doing the same to the same picture: grey, flips, resampling with each filter and a turn, within
// a tolerance on the mean and the largest difference of a channel.
#include "engine/entities/tests/ent_test_support.h"

#include "engine/annotations/ann_imageref.h"
#include "engine/annotations/ann_register.h"
#include "engine/base/tests/testfiles.h"
#include "engine/base/yqimagelib.h"
#include "engine/database/db_image.h"
#include "engine/database/db_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <utility>

namespace {
namespace magick {

constexpr const char* kConvert = "/usr/bin/convert";
constexpr uint32_t kW = 64;
constexpr uint32_t kH = 48;

struct Colour {
    int r = 0, g = 0, b = 0;
};

// The colour at x from the left and y from the top of an image of 8 (palette), 24 or 32 bits.
Colour At(const CYqDib& dib, uint32_t x, uint32_t y)
{
    const uint8_t* p = dib.Row(dib.TopDown() ? y : dib.Height() - 1 - y);
    if (dib.Bits() == 8) {
        const YqRgbQuad& q = dib.palette[p[x]];
        return {q.red, q.green, q.blue};
    }
    const uint8_t* q = p + size_t(x) * (dib.Bits() / 8);
    return {q[2], q[1], q[0]};
}

class ImageRefMagick : public EntDrawingTest {
protected:
    ImageRefMagick() { annRegisterClasses(); }
    void SetUp() override
    {
        if (!std::filesystem::exists(kConvert))
            GTEST_SKIP() << "ImageMagick is not installed";
        if (!yqLoadImageLibrary())
            GTEST_SKIP() << "the image library is not installed";
    }
    void TearDown() override { yqUnloadImageLibrary(); }

    // A smooth picture (filters differ most at hard edges), kept in memory and written as a file.
    ZvDbImageRef* Reference()
    {
        CYqDib dib;
        EXPECT_TRUE(dib.Create(kH, kW, 24, {}, false));
        for (uint32_t r = 0; r < kH; ++r)
            for (uint32_t c = 0; c < kW; ++c)
                dib.SetPixelRgb(c, r, static_cast<uint8_t>(c * 4), static_cast<uint8_t>(r * 5),
                                static_cast<uint8_t>(128 + 100 * std::sin((c + r) / 9.0)));
        EXPECT_TRUE(dib.SaveBmp(testfiles::Scratch().File("magick_in.bmp")));
        auto image = std::make_unique<ZvDbImage>(drw);
        EXPECT_TRUE(image->InitFromDib(&dib));
        image->MarkKeepInMemory();
        ZvDbImage* record = drw.Images().AddImage(std::move(image), u"");
        ZvDbImageRef* r = annAddImageRef(*model, record, {0, 0}, true, kW, kH);
        EXPECT_NE(r, nullptr);
        return r;
    }
    // ImageMagick's picture of the input after the arguments, read back as a BMP file.
    static bool Magick(const std::string& arguments, CYqDib& out)
    {
        const std::filesystem::path folder = testfiles::Scratch().Path();
        const std::string command = std::string(kConvert) + " \"" + (folder / "magick_in.bmp").string() + "\" " +
                                    arguments + " -type TrueColor BMP3:\"" + (folder / "magick_out.bmp").string() +
                                    "\" >/dev/null 2>&1";
        return std::system(command.c_str()) == 0 && out.LoadBmp(testfiles::Scratch().File("magick_out.bmp"));
    }
};

// The mean and the largest difference of a channel over the middle part of both images (a margin
// of the given fraction left out on every side), centred on each other; their sizes may differ by
// the slack (canvases of a turn are rounded differently).
void ExpectNear(const CYqDib& ours, const CYqDib& theirs, double margin, double meanMax, int largestMax,
                uint32_t slack = 0)
{
    ASSERT_FALSE(ours.Empty());
    ASSERT_NEAR(double(ours.Width()), double(theirs.Width()), double(slack));
    ASSERT_NEAR(double(ours.Height()), double(theirs.Height()), double(slack));
    const uint32_t w = std::min(ours.Width(), theirs.Width());
    const uint32_t h = std::min(ours.Height(), theirs.Height());
    const uint32_t oursX = (ours.Width() - w) / 2, oursY = (ours.Height() - h) / 2;
    const uint32_t theirsX = (theirs.Width() - w) / 2, theirsY = (theirs.Height() - h) / 2;
    const auto x0 = static_cast<uint32_t>(w * margin);
    const auto y0 = static_cast<uint32_t>(h * margin);
    double sum = 0.0;
    int largest = 0;
    int n = 0;
    for (uint32_t y = y0; y < h - y0; ++y)
        for (uint32_t x = x0; x < w - x0; ++x) {
            const Colour a = At(ours, oursX + x, oursY + y);
            const Colour b = At(theirs, theirsX + x, theirsY + y);
            for (const int d : {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) {
                sum += d;
                largest = std::max(largest, d);
                ++n;
            }
        }
    ASSERT_GT(n, 0);
    EXPECT_LE(sum / n, meanMax);
    EXPECT_LE(largest, largestMax);
}

TEST_F(ImageRefMagick, GreyAndFlipsAgreeWithImageMagick)
{
    ZvDbImageRef* r = Reference();
    CYqDib theirs;
    r->SetFlipHor(true);
    r->Update();
    ASSERT_TRUE(Magick("-flop", theirs));
    ExpectNear(*r->DisplayDib(), theirs, 0.0, 0.0, 0);
    r->SetFlipHor(false);
    r->SetFlipVer(true);
    r->Update();
    ASSERT_TRUE(Magick("-flip", theirs));
    ExpectNear(*r->DisplayDib(), theirs, 0.0, 0.0, 0);
    r->SetFlipVer(false);
    // Grey by the same weights; the last unit may round the other way.
    r->SetGrey(true);
    r->Update();
    ASSERT_TRUE(Magick("-fx \"0.299*r+0.587*g+0.114*b\"", theirs));
    ExpectNear(*r->DisplayDib(), theirs, 0.0, 0.5, 1);
}

TEST_F(ImageRefMagick, EveryFilterResamplesAsImageMagicksFilterOfTheSameName)
{
    struct Case {
        int32_t mode;
        const char* filter;
    };
    // Box, bilinear (a triangle), B-spline, bicubic, Catmull-Rom, Lanczos 3.
    const Case cases[] = {{0, "Box"},     {1, "Triangle"},   {2, "Spline"},
                          {3, "Mitchell"}, {4, "Catrom"}, {5, "Lanczos"}};
    ZvDbImageRef* r = Reference();
    for (const Case& c : cases)
        for (const auto& [w, h] : {std::pair{96, 72}, std::pair{40, 30}}) {
            SCOPED_TRACE(testing::Message() << c.filter << " to " << w << " x " << h);
            ASSERT_TRUE(r->Resize(h, 0, 0, c.mode, w));
            r->Update();
            CYqDib theirs;
            ASSERT_TRUE(Magick(std::string("-filter ") + c.filter + " -resize " + std::to_string(w) + "x" +
                                   std::to_string(h) + "!",
                               theirs));
            ExpectNear(*r->DisplayDib(), theirs, 0.1, 4.0, 24, 1);
        }
}

TEST_F(ImageRefMagick, ATurnAgreesWithImageMagicksRotationInTheMiddle)
{
    ZvDbImageRef* r = Reference();
    for (const double degrees : {90.0, 30.0}) {
        SCOPED_TRACE(degrees);
        r->SetAngle(degrees * std::numbers::pi / 180.0);
        r->Update();
        CYqDib theirs;
        // ImageMagick turns clockwise, the drawing's angle counter-clockwise.
        ASSERT_TRUE(Magick("-background black -rotate -" + std::to_string(degrees), theirs));
        ExpectNear(*r->DisplayDib(), theirs, 0.3, 6.0, 48, 2);
    }
}

} // namespace magick
} // namespace
