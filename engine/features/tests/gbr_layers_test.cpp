// The Gerber layers of a window: a load replaces the shown image only when it loaded, sizes too
// large are refused before anything is made, the painting follows polarity, and the written
// one-bit BMP agrees with gerbv's rendering of the same fixtures.
#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqdib.h"
#include "engine/base/yqlang.h"
#include "engine/features/gbr_layers.h"
#include "engine/features/gbr_reader.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_window.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path Fixture(const char* name) { return fs::path(zvTestDataDir) / "gerber" / name; }

class GbrLayers : public WindowFixture {
protected:
    GbrLayers() : window(MakeWindow()), layers(*window->gerber) {}

    std::unique_ptr<ZvWindow> window;
    CGbrLayerSet layers;
    CYqScriptedAnswers answers;
    YqAnswersScope scope{answers};
    ScratchFolder scratch{"gbr_layers"};
};

TEST_F(GbrLayers, ASecondLoadReplacesTheFirstAndABadFileKeepsIt)
{
    ASSERT_TRUE(layers.Load(Fixture("flashes.gbr").u16string(), nullptr));
    EXPECT_EQ(window->gerber->layerCount, 1);
    EXPECT_EQ(window->gerber->layers[0]->FileName(), Fixture("flashes.gbr").u16string());
    ASSERT_TRUE(layers.Load(Fixture("arcs.gbr").u16string(), nullptr));
    EXPECT_EQ(window->gerber->layerCount, 1);
    const CGbrImage* shown = layers.Image(0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->FileName(), Fixture("arcs.gbr").u16string());
    EXPECT_FALSE(shown->bitmaps[0].Empty());
    EXPECT_FALSE(shown->bitmaps[1].Empty());
    EXPECT_NEAR(double(shown->bitmaps[1].Width()), shown->bitmaps[0].Width() / 3.0, 1.0);

    const fs::path bad = scratch.Path() / "oval.gbr";
    std::ofstream(bad) << "%ADD10O,0.5X0.3*%D10*X0Y0D03*M02*";
    answers.ExpectMessageBox(kIdOk);
    EXPECT_FALSE(layers.Load(bad.u16string(), nullptr));
    ASSERT_EQ(answers.Questions().size(), 1U);
    EXPECT_EQ(answers.Questions()[0].text, u"Can not parse parameter:\nADD10O,0.5X0.3*");
    EXPECT_EQ(answers.Questions()[0].caption, yqLangText(kGbrLoadCaption));
    EXPECT_EQ(window->gerber->layerCount, 1);
    EXPECT_EQ(layers.Image(0), shown);

    layers.Close();
    EXPECT_EQ(window->gerber->layerCount, 0);
    EXPECT_EQ(layers.Image(0), nullptr);
}

TEST_F(GbrLayers, WhatIsNotShownAndAnEmptyFileAreToldAfterTheLoad)
{
    const fs::path empty = scratch.Path() / "empty.gbr";
    std::ofstream(empty) << "G04 only a comment*%FSLAX25Y25*%%MOMM*%M02*";
    struct Case {
        fs::path file;
        std::u16string_view key;
    };
    const Case cases[] = {{Fixture("transformed.gbr"), u"GBR_NOTE_TRANSFORM"}, {empty, u"GBR_NOTE_EMPTY"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        answers.Clear();
        answers.ExpectMessageBox(kIdOk);
        ASSERT_TRUE(layers.Load(c.file.u16string(), nullptr));
        ASSERT_EQ(answers.Questions().size(), 1U);
        const YqQuestion& told = answers.Questions()[0];
        EXPECT_NE(told.text.find(yqLangText(c.key)), std::u16string::npos);
        EXPECT_EQ(told.caption, yqLangText(kGbrLoadCaption));
        EXPECT_EQ(told.style & kMbIconInformation, kMbIconInformation);
    }
}

TEST_F(GbrLayers, SizesBeyondTheLimitAreRefusedBeforeAnythingIsMade)
{
    ASSERT_TRUE(layers.Load(Fixture("draws.gbr").u16string(), nullptr));
    struct Case {
        const char* name;
        CGeRect rect;
        double dot;
        bool made;
    };
    const Case cases[] = {
        {"small", {0, 0, 10, 10}, 0.1, true},
        {"narrower than 2 dots", {0, 0, 0.15, 10}, 0.1, false},
        {"gigapixels", {0, 0, 1e6, 1e6}, 0.001, false},
        {"past 64 bits", {-1e300, -1e300, 1e300, 1e300}, 1e-300, false},
        {"zero dot", {0, 0, 10, 10}, 0.0, false},
        {"not a number", {0, 0, 10, 10}, std::nan(""), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CYqDib dib;
        EXPECT_EQ(layers.RenderDib(c.rect, c.dot, dib, nullptr), c.made);
        EXPECT_EQ(dib.Empty(), !c.made);
    }
    // The bitmap export says when it could not make the bitmap.
    window->gerber->resolution = 1e6;
    window->gerber->outputRect = {0, 0, 1e6, 1e6};
    answers.ExpectMessageBox(kIdOk);
    EXPECT_FALSE(layers.SaveBitmap(*layers.Image(0), nullptr));
    ASSERT_EQ(answers.Questions().size(), 1U);
    EXPECT_EQ(answers.Questions()[0].text, yqLangText(u"GBR_ERR_BITMAP"));
}

TEST_F(GbrLayers, PaintingFollowsPolarityAndDrawsTinyShapesAsPixels)
{
    ASSERT_TRUE(layers.Load(Fixture("regions.gbr").u16string(), nullptr));
    window->ZoomRect({0, 0, 10, 10}, true);
    ASSERT_LE(window->View().pixelSize, window->gerber->pixelSize);
    WndRecordingCanvas canvas(500, 500);
    layers.Paint(canvas, nullptr, false);
    // One dark region, then the clear flash and the clear region.
    const auto fills = canvas.Of(WndCanvasOpKind::FillPath);
    ASSERT_EQ(layers.Image(0)->shapes.size(), 3U);
    ASSERT_EQ(fills.size(), 3U);
    EXPECT_EQ(fills[0]->brush.colour, 0xFFFFFFU);
    EXPECT_EQ(fills[1]->brush.colour, 0U);
    EXPECT_EQ(fills[2]->brush.colour, 0U);

    // Zoomed out, the cached bitmap is drawn in place of the shapes.
    window->ZoomRect({-1000, -1000, 1000, 1000}, true);
    WndRecordingCanvas far(500, 500);
    layers.Paint(far, nullptr, false);
    EXPECT_EQ(far.Count(WndCanvasOpKind::FillPath), 0U);
    EXPECT_EQ(far.Count(WndCanvasOpKind::Dib), 1U);
    // Vector-only, shapes smaller than 2 pixels are single pixels.
    WndRecordingCanvas tiny(500, 500);
    layers.Paint(tiny, nullptr, true);
    EXPECT_EQ(tiny.Count(WndCanvasOpKind::FillPath), 0U);
    EXPECT_EQ(tiny.Count(WndCanvasOpKind::Pixel), 3U);
}

// The image as one bit a pixel: whether each pixel is set.
struct Bits {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> on;
    int64_t set = 0; // the pixels on
    const uint8_t* Row(int32_t y) const { return on.data() + size_t(y) * size_t(width); }
    bool At(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height && on[size_t(y) * width + x]; }
};

// A grey PGM file (P5, one byte a pixel) as ImageMagick writes it, top row first; a dark pixel is
// on. ImageMagick writes grey levels far faster than it reduces them to a PBM's two.
bool ReadPgm(const fs::path& file, Bits& out)
{
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int32_t maxValue = 0;
    in >> magic >> out.width >> out.height >> maxValue;
    in.get();
    if (magic != "P5" || out.width <= 0 || out.height <= 0 || maxValue <= 0 || maxValue > 255)
        return false;
    std::vector<uint8_t> bytes(size_t(out.width) * size_t(out.height));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.on.resize(bytes.size());
    out.set = 0;
    uint8_t* on = out.on.data();
    const uint8_t* const end = bytes.data() + bytes.size();
    for (const uint8_t* grey = bytes.data(); grey != end; ++grey, ++on) {
        *on = *grey * 2 < maxValue ? 1 : 0;
        out.set += *on;
    }
    return bool(in);
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

bool Have(const char* tool) { return Shell(std::string("command -v ") + tool + " >/dev/null 2>&1") == 0; }

// Pixels of one image whose neighbourhood (one pixel each way) holds no pixel of the same value in
// the other; edges a pixel apart do not count. The images are laid with their bottom rows
// together, as both count from the window's lower left corner.
int32_t FarDifferences(const Bits& a, const Bits& b)
{
    const int32_t shift = b.height - a.height;
    const int32_t width = std::min(a.width, b.width);
    int32_t n = 0;
    for (int32_t y = std::max(0, -shift); y < std::min(a.height, b.height - shift); ++y) {
        const int32_t by = y + shift;
        const uint8_t* rowA = a.Row(y);
        const uint8_t* rowB = b.Row(by);
        if (std::memcmp(rowA, rowB, size_t(width)) == 0)
            continue;
        for (int32_t x = 0; x < width; ++x) {
            if (rowA[x] == rowB[x])
                continue;
            bool near = false;
            for (int32_t dy = -1; dy <= 1 && !near; ++dy)
                for (int32_t dx = -1; dx <= 1 && !near; ++dx)
                    near = b.At(x + dx, by + dy) == a.At(x, y);
            n += near ? 0 : 1;
        }
    }
    return n;
}

// The bitmap each file writes beside gerbv's rendering of it: each agrees with gerbv, or its note
// says what is not shown (only the files named noted have one).
class GbrLayersBesideGerbv : public GbrLayers {
protected:
    void SetUp() override
    {
        if (!Have("gerbv") || !Have("mogrify"))
            GTEST_SKIP() << "gerbv or ImageMagick is missing: the comparison with gerbv is skipped";
    }
    void Compare(const std::vector<fs::path>& fixtures, std::string_view notedName);
};

void GbrLayersBesideGerbv::Compare(const std::vector<fs::path>& fixtures, std::string_view notedName)
{
    constexpr double kDotsPerMm = 20.0;
    std::vector<std::string> names;
    std::vector<bool> noted;
    std::string files;
    for (const fs::path& fixture : fixtures) {
        SCOPED_TRACE(fixture.string());
        std::string name = fixture.parent_path().filename().string() + "-" + fixture.stem().string();
        names.push_back(name);
        // Read and shown without the cached bitmaps of a load, which the written bitmap does not use.
        auto loaded = std::make_unique<CGbrImage>();
        std::u16string error;
        ASSERT_TRUE(gbrLoadFile(fixture.u16string(), *loaded, error));
        const CGbrImage& image = *loaded;
        window->gerber->layers[0] = std::move(loaded);
        window->gerber->layerCount = 1;
        noted.push_back(!image.NoteText().empty());
        const GbrRect e = image.GetExtents();
        // A frame of 1 millimetre about the extents, on whole millimetres. gerbv paints a negative
        // image dark to the window's edges, the viewer over the image's extents: there the window
        // lies inside the extents.
        const bool inside = image.negative;
        const double x0 = inside ? std::ceil(e.xmin) : std::floor(e.xmin) - 1;
        const double y0 = inside ? std::ceil(e.ymin) : std::floor(e.ymin) - 1;
        const double x1 = inside ? std::floor(e.xmax) : std::ceil(e.xmax) + 1;
        const double y1 = inside ? std::floor(e.ymax) : std::ceil(e.ymax) + 1;
        WndGerberViewer& v = *window->gerber;
        v.resolution = kDotsPerMm;
        v.outputRect = {x0, y0, x1, y1};
        const fs::path ours = scratch.Path() / (name + ".ours.bmp");
        const std::u16string file = ours.u16string();
        std::fill(v.outputFile.begin(), v.outputFile.end(), u'\0');
        std::copy(file.begin(), file.end(), v.outputFile.begin());
        ASSERT_TRUE(layers.SaveBitmap(image, nullptr));
        CYqDib written;
        ASSERT_TRUE(written.Load(file));
        EXPECT_EQ(written.Bits(), 1U);
        EXPECT_EQ(written.Width(), static_cast<uint32_t>(std::lround((x1 - x0) * kDotsPerMm)));
        // gerbv draws the same window at the same dots per inch, white on black.
        char area[256];
        std::snprintf(area, sizeof area, "-D %.6f -O %.6fx%.6f -W %.6fx%.6f", kDotsPerMm * 25.4, x0 / 25.4,
                      y0 / 25.4, (x1 - x0) / 25.4, (y1 - y0) / 25.4);
        const fs::path png = scratch.Path() / (name + ".gerbv.png");
        ASSERT_EQ(Shell("gerbv -x png -B 0 -b '#000000' -f '#FFFFFFFF' " + std::string(area) + " -o '" +
                        png.string() + "' '" + fixture.string() + "' >/dev/null 2>&1"),
                  0);
        files += " '" + ours.string() + "' '" + png.string() + "'";
    }
    // ImageMagick reads both back (ours as the 1-bit BMP it is), in one run for all.
    ASSERT_EQ(Shell("mogrify -colorspace Gray -format pgm" + files), 0);
    for (size_t k = 0; k < names.size(); ++k) {
        const std::string& name = names[k];
        SCOPED_TRACE(name);
        Bits a;
        Bits b;
        ASSERT_TRUE(ReadPgm(scratch.Path() / (name + ".ours.pgm"), a));
        ASSERT_TRUE(ReadPgm(scratch.Path() / (name + ".gerbv.pgm"), b));
        // gerbv rounds the window's size its own way: a row or column more or less.
        ASSERT_LE(std::abs(a.width - b.width), 1);
        ASSERT_LE(std::abs(a.height - b.height), 1);
        EXPECT_GT(a.set, 0);
        EXPECT_LT(a.set, static_cast<int64_t>(a.on.size()));
        const int32_t far = FarDifferences(a, b) + FarDifferences(b, a);
        // Intersection over union of the set pixels, bottom rows together.
        int64_t both = 0;
        int64_t either = 0;
        const int32_t shift = b.height - a.height;
        const int32_t width = std::min(a.width, b.width);
        for (int32_t y = 0; y < a.height; ++y) {
            const uint8_t* rowA = a.Row(y);
            const bool rowInB = y + shift >= 0 && y + shift < b.height;
            const uint8_t* rowB = rowInB ? b.Row(y + shift) : nullptr;
            for (int32_t x = 0; x < width; ++x) {
                const uint8_t inB = rowB ? rowB[x] : 0;
                both += rowA[x] & inB;
                either += rowA[x] | inB;
            }
        }
        const bool agrees = far <= a.width * a.height / 1000 && double(both) >= 0.95 * double(either);
        EXPECT_EQ(noted[k], name == notedName);
        EXPECT_TRUE(agrees || noted[k]) << "pixels apart from gerbv's: " << far << ", intersection " << both
                                        << " of union " << either;
    }
}

// The hand-written fixtures, among them the ways of other tools: a '%' in a comment, a format and
// a unit in one block, regions of several contours, an image offset. Only the offset image is
// noted: the others are held to gerbv's picture.
TEST_F(GbrLayersBesideGerbv, TheHandWrittenFilesAgree)
{
    std::vector<fs::path> fixtures;
    for (const char* name : {"flashes", "draws", "arcs", "regions", "macro", "off_circle_arc", "negative", "step_repeat",
                             "eagle9_comment", "combined_blocks_inch", "region_contours", "transformed"})
        fixtures.push_back(Fixture((std::string(name) + ".gbr").c_str()));
    Compare(fixtures, "gerber-transformed");
}

// Layers of a board as pcb-rnd exported them.
TEST_F(GbrLayersBesideGerbv, TheBoardLayersAgree)
{
    std::vector<fs::path> fixtures;
    for (const char* name : {"top_copper", "bottom_copper", "top_mask", "top_silk", "outline"})
        fixtures.push_back(Fixture((std::string("board/") + name + ".gbr").c_str()));
    Compare(fixtures, "");
}

// A fabrication drawing that ships with gerbv, its arcs written for the single-quadrant default.
TEST_F(GbrLayersBesideGerbv, TheFabricationDrawingOfGerbvsExamplesAgrees)
{
    const fs::path assembly = "/usr/share/doc/gerbv/examples/nollezappare/AssemblyTop.gdo";
    if (!fs::exists(assembly))
        GTEST_SKIP() << assembly.string() << " is missing: its comparison with gerbv is skipped";
    Compare({assembly}, "");
}

// Arcs of every kind, valid and with their ends off their circles, in both quadrant modes, as
// draws and in regions: nothing is painted outside the image's extents.
TEST_F(GbrLayers, NothingIsPaintedOutsideTheExtents)
{
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int32_t> coord(0, 400000);
    std::uniform_int_distribution<int32_t> offset(-200000, 200000);
    for (int32_t file = 0; file < 12; ++file) {
        SCOPED_TRACE(file);
        std::string text = "%FSLAX25Y25*%%MOMM*%%ADD10C,0.3*%D10*";
        text += file % 3 == 0 ? "G74*" : file % 3 == 1 ? "G75*" : "";
        if (file % 2 == 1)
            text += "G36*";
        text += "X" + std::to_string(coord(random)) + "Y" + std::to_string(coord(random)) + "D02*";
        for (int32_t arc = 0; arc < 6; ++arc)
            text += std::string(arc % 2 ? "G02" : "G03") + "X" + std::to_string(coord(random)) + "Y" +
                    std::to_string(coord(random)) + "I" + std::to_string(offset(random)) + "J" +
                    std::to_string(offset(random)) + "D01*";
        if (file % 2 == 1)
            text += "G37*";
        const fs::path path = scratch.Path() / "arcs.gbr";
        std::ofstream(path, std::ios::binary) << text << "M02*";
        answers.SetUnexpectedHandler([](const YqQuestion&) {});
        ASSERT_TRUE(layers.Load(path.u16string(), nullptr));
        const CGbrImage& image = *layers.Image(0);
        if (image.shapes.empty())
            continue;
        const GbrRect e = image.GetExtents();
        const double w = e.xmax - e.xmin, h = e.ymax - e.ymin;
        constexpr int32_t kDots = 300;
        const double dot = 3.0 * std::max(w, h) / kDots;
        const CGeRect around{e.xmin - w, e.ymin - h, e.xmin - w + kDots * dot, e.ymin - h + kDots * dot};
        CYqDib dib;
        ASSERT_TRUE(layers.RenderDib(around, dot, dib, nullptr));
        int32_t outside = 0;
        for (uint32_t row = 0; row < dib.Height(); ++row)
            for (uint32_t x = 0; x < dib.Width(); ++x) {
                const uint8_t* px = dib.Row(row) + size_t(x) * 3;
                if (yqRgb(px[2], px[1], px[0]) == window->gerber->background)
                    continue;
                // The bottom row first; a pixel's centre within a dot of the extents is inside.
                const double cx = around.left + (x + 0.5) * dot, cy = around.bottom + (row + 0.5) * dot;
                if (cx < e.xmin - dot || cx > e.xmax + dot || cy < e.ymin - dot || cy > e.ymax + dot)
                    ++outside;
            }
        EXPECT_EQ(outside, 0);
    }
}

} // namespace
