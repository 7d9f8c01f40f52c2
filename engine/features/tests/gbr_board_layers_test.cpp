// Layers of a small board as pcb-rnd exports them (gerber/board: board.lht, and make-layers, which
// exported them): the apertures each layer defines, its flashes, draws and regions found by their
// bounds, and the extents of the layers and of the board's outline.
#include "engine/features/gbr_reader.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path BoardLayer(const char* name) { return fs::path(zvTestDataDir) / "gerber" / "board" / name; }

// What a shape was made by, told apart by its items: a flash of a circle aperture is one circle,
// a draw with one is a stadium with arcs at its ends, a region is a closed run of straight edges.
enum class BoardShapeKind { Flash, Draw, Region, Other };

BoardShapeKind KindOfBoardShape(const CGbrShape& shape)
{
    std::vector<uint8_t> k;
    for (const GbrShapeItem& item : shape.items)
        k.push_back(item.kind);
    if (k.size() == 1 && k[0] == kGbrItemCircle)
        return BoardShapeKind::Flash;
    if (k.size() < 3 || k.front() != kGbrItemBegin || k.back() != kGbrItemEnd)
        return BoardShapeKind::Other;
    const bool arcs = std::find(k.begin(), k.end(), uint8_t{kGbrItemArc}) != k.end();
    const bool allPolygons = std::all_of(k.begin() + 1, k.end() - 1, [](uint8_t i) { return i == kGbrItemPolygon; });
    return arcs ? BoardShapeKind::Draw : allPolygons ? BoardShapeKind::Region : BoardShapeKind::Other;
}

struct BoardLoaded {
    CGbrImage image;
    bool ok = false;
};

std::unique_ptr<BoardLoaded> LoadBoardLayer(const char* name)
{
    auto loaded = std::make_unique<BoardLoaded>();
    std::u16string error;
    loaded->ok = gbrLoadFile(BoardLayer(name).u16string(), loaded->image, error);
    EXPECT_TRUE(error.empty()) << std::string(error.begin(), error.end());
    return loaded;
}

size_t CountOfKind(const CGbrImage& image, BoardShapeKind kind)
{
    return static_cast<size_t>(std::count_if(image.shapes.begin(), image.shapes.end(),
                                             [kind](const CGbrShape& s) { return KindOfBoardShape(s) == kind; }));
}

// The file's sizes are inches to five decimals (apertures to four): a hundredth of a millimetre
// holds them. A stadium's bounds come from its caps' middle points, a little inside the true ones
// for a slanting draw.
constexpr double kBoardTolerance = 0.03;

TEST(GbrBoardLayers, TheTopCopperHoldsEachObjectOfTheBoard)
{
    const auto loaded = LoadBoardLayer("top_copper.gbr");
    ASSERT_TRUE(loaded->ok);
    const CGbrImage& image = loaded->image;
    EXPECT_TRUE(image.format.inch);
    EXPECT_EQ(image.levels.size(), 1U);

    // Every aperture is a circle, in the order the file defines them; D11 is the hairline the
    // regions are selected with.
    const std::vector<std::pair<uint64_t, double>> apertures{{18, 0.0394}, {17, 0.0709}, {16, 0.0472},
                                                             {15, 0.0118}, {14, 0.0236}, {13, 0.0157},
                                                             {12, 0.0098}, {11, 0.0001}};
    ASSERT_EQ(image.apertures.size(), apertures.size());
    for (size_t i = 0; i < apertures.size(); ++i) {
        const CAperture& a = *image.apertures[i];
        EXPECT_EQ(a.dcode, apertures[i].first);
        EXPECT_EQ(a.GetKindName(), u"CIRCLE");
        ASSERT_EQ(a.modifierCount, 1);
        EXPECT_DOUBLE_EQ(a.modifiers[0], apertures[i].second);
        EXPECT_NEAR(a.CircleRadius(), apertures[i].second * 25.4 / 2.0, 1e-9);
    }

    // The board's objects in millimetres, its y axis turned upwards on a 30 mm board.
    struct Expected {
        const char* what;
        BoardShapeKind kind;
        GbrRect bounds;
    };
    const Expected objects[] = {
        {"via at 10, 20", BoardShapeKind::Flash, {9.4006, 19.4006, 10.5994, 20.5994}},
        {"via at 40, 10", BoardShapeKind::Flash, {39.4006, 9.4006, 40.5994, 10.5994}},
        {"via in the pour at 39, 5", BoardShapeKind::Flash, {38.4006, 4.4006, 39.5994, 5.5994}},
        {"round pad at 7.54, 5", BoardShapeKind::Flash, {6.6396, 4.0996, 8.4404, 5.9004}},
        {"SMD pad at 24, 15", BoardShapeKind::Region, {23.4, 14.3, 24.6, 15.7}},
        {"SMD pad at 26, 15", BoardShapeKind::Region, {25.4, 14.3, 26.6, 15.7}},
        {"square pad at 5, 5", BoardShapeKind::Region, {4.1, 4.1, 5.9, 5.9}},
        {"the pour left of its via's clearance", BoardShapeKind::Region, {32.0, 2.0, 39.0, 8.0}},
        {"the pour right of it", BoardShapeKind::Region, {39.0, 2.0, 46.0, 8.0}},
        {"0.25 mm track", BoardShapeKind::Draw, {9.8755, 14.8755, 24.1245, 20.1245}},
        {"0.4 mm track", BoardShapeKind::Draw, {25.8006, 9.8006, 40.1994, 15.1994}},
        {"0.6 mm track", BoardShapeKind::Draw, {4.7003, 4.7003, 10.2997, 20.2997}},
        {"0.3 mm quarter arc about 30, 22", BoardShapeKind::Draw, {25.8501, 17.8501, 30.1499, 22.1499}},
    };
    ASSERT_EQ(image.shapes.size(), std::size(objects));
    std::vector<bool> taken(image.shapes.size(), false);
    for (const Expected& o : objects) {
        SCOPED_TRACE(o.what);
        const auto near = [&](const CGbrShape& s) {
            return std::abs(s.xmin - o.bounds.xmin) < kBoardTolerance && std::abs(s.ymin - o.bounds.ymin) < kBoardTolerance &&
                   std::abs(s.xmax - o.bounds.xmax) < kBoardTolerance && std::abs(s.ymax - o.bounds.ymax) < kBoardTolerance;
        };
        size_t found = image.shapes.size();
        for (size_t i = 0; i < image.shapes.size(); ++i)
            if (!taken[i] && near(image.shapes[i]) && KindOfBoardShape(image.shapes[i]) == o.kind)
                found = i;
        ASSERT_LT(found, image.shapes.size()) << "no shape of its kind and bounds";
        taken[found] = true;
        EXPECT_TRUE(image.shapes[found].exposure);
    }

    const GbrRect e = image.GetExtents();
    EXPECT_NEAR(e.xmin, 4.1, 1e-3);
    EXPECT_NEAR(e.ymin, 2.0, 1e-3);
    EXPECT_NEAR(e.xmax, 46.0, 1e-3);
    EXPECT_NEAR(e.ymax, 22.1499, 1e-3); // the arc's outer edge
}

TEST(GbrBoardLayers, EveryLayerHoldsItsFlashesDrawsAndRegions)
{
    struct Case {
        const char* layer;
        size_t apertures;
        size_t flashes;
        size_t draws;
        size_t regions;
        GbrRect extents;
    };
    const Case cases[] = {
        // Both vias, the one beside the pour and the round pad flashed; the square pad a region.
        {"bottom_copper.gbr", 6, 4, 2, 1, {4.1, 4.0996, 40.5994, 20.5994}},
        // Openings 0.1 mm larger all round than the pads they open; the vias stay covered.
        {"top_mask.gbr", 2, 1, 0, 3, {4.0, 4.0, 26.7, 15.8}},
        // The two lines beside the SMD pads and the strokes of the text "H4".
        {"top_silk.gbr", 2, 0, 8, 0, {2.9111, 13.4251, 27.5749, 26.8348}},
        // The 50 x 30 mm outline drawn with a 0.2 mm line.
        {"outline.gbr", 1, 0, 4, 0, {-0.1003, -0.1003, 50.1003, 30.1003}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        const auto loaded = LoadBoardLayer(c.layer);
        ASSERT_TRUE(loaded->ok);
        const CGbrImage& image = loaded->image;
        EXPECT_EQ(image.apertures.size(), c.apertures);
        EXPECT_EQ(CountOfKind(image, BoardShapeKind::Flash), c.flashes);
        EXPECT_EQ(CountOfKind(image, BoardShapeKind::Draw), c.draws);
        EXPECT_EQ(CountOfKind(image, BoardShapeKind::Region), c.regions);
        EXPECT_EQ(image.shapes.size(), c.flashes + c.draws + c.regions);
        const GbrRect e = image.GetExtents();
        EXPECT_NEAR(e.xmin, c.extents.xmin, 1e-3);
        EXPECT_NEAR(e.ymin, c.extents.ymin, 1e-3);
        EXPECT_NEAR(e.xmax, c.extents.xmax, 1e-3);
        EXPECT_NEAR(e.ymax, c.extents.ymax, 1e-3);
    }
}

TEST(GbrBoardLayers, TheFabricationDrawingReadsWhole)
{
    // pcb-rnd's drill table and title block: thousands of text strokes, all of them draws.
    const auto loaded = LoadBoardLayer("fab.gbr");
    ASSERT_TRUE(loaded->ok);
    const CGbrImage& image = loaded->image;
    EXPECT_GT(image.shapes.size(), 500U);
    EXPECT_EQ(CountOfKind(image, BoardShapeKind::Draw) + CountOfKind(image, BoardShapeKind::Flash),
              image.shapes.size());
}

} // namespace
