// A drawing holding clipping rectangles and a viewport with layer overrides saves, reads and
// saves the same bytes, fails when cut, and is a seed of the drawing reader's fuzz target.
#include "engine/entities/tests/ent_test_support.h"

#include "engine/annotations/ann_camera.h"
#include "engine/annotations/ann_crect.h"
#include "engine/annotations/ann_ptarray.h"
#include "engine/annotations/ann_register.h"
#include "engine/annotations/ann_vport.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_file.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Works in two passes: a call with no buffer returns the size, and the second call fills a buffer
// of that size. Both must agree on the length, or the buffer would be wrong for the data.
EntBytes AnnDrawingToMemory(ZvDbDrawing& d)
{
    const uint32_t measured = d.MeasureStream(nullptr, 0);
    EntBytes bytes(measured);
    EXPECT_EQ(d.MeasureStream(bytes.data(), measured), measured);
    // Cuts the signature off the end; the tests load the drawing without it.
    bytes.resize(measured - kZvdSignatureBytes);
    return bytes;
}

class AnnDrawingFile : public EntDrawingTest {
protected:
    // Registers the annotation classes before a test body creates or reads any of their entities.
    AnnDrawingFile() { annRegisterClasses(); }
};

} // namespace

TEST_F(AnnDrawingFile, ClipRectanglesAndViewportsSaveReadAndSaveTheSameBytes)
{
    ZvDbLayer* red = drw.Layers().AddLayer(u"Red");
    AddLine({0, 0}, {100, 60});
    // The line just added has to count in the extents before the clip rectangles are divided; 2 by
    // 2 gives four.
    model->UpdateExtents();
    ASSERT_EQ(annDivideClipRects(*model, 2, 2), 4);
    // Only the first rectangle is named, which shows that both the name and the order survive the
    // file.
    annGetFirstClipRect(*model)->SetName(u"First");
    ZvDbBlock* sheet = drw.Blocks().AddLayout(u"Sheet");
    ZvDbViewport* v = annAddViewport(*sheet, {10, 10, 60, 40}, {50, 30}, 2.0, 0.3);
    ASSERT_NE(v, nullptr);
    // The override switches the layer off in this viewport, giving the record one entry to carry.
    v->AddVpLayer(*red)->on = false;
    v->SetFixedScale(true);

    const EntBytes bytes = AnnDrawingToMemory(drw);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // The reader numbers the layers' order, which a drawing made in memory has not yet: the
    // drawing read back saves what a second read saves again.
    const EntBytes again = AnnDrawingToMemory(back);
    ZvDbDrawing third;
    ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
    EXPECT_EQ(AnnDrawingToMemory(third), again);
    // The first save may differ from the second in the layers' order numbers, but not in length.
    EXPECT_EQ(again.size(), bytes.size());
    const ZvDbClipRect* first = annGetFirstClipRect(*back.Blocks().FirstBlock());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), u"First");
    int viewports = 0;
    // The viewport sits on the layout's block, so the search goes through all the blocks and not
    // just the first.
    for (const ZvDbBlock* b = back.Blocks().FirstBlock(); b; b = b->NextBlock())
        for (ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity())
            if (const ZvDbViewport* read = annAsViewport(e)) {
                ++viewports;
                EXPECT_TRUE(read->IsFixedScale());
                EXPECT_EQ(read->VpLayers().Count(), 1u);
            }
    // Without this count a viewport lost on reading would pass, since the checks in the loop would
    // not run.
    EXPECT_EQ(viewports, 1);

    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const std::filesystem::path folder = std::filesystem::path(corpus) / "annotations";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "cliprects-viewports.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Some 211 lengths are tried instead of all of them, since each one is a full load. The lower
    // bound of 1 keeps the loop moving when the drawing is shorter than 211 bytes.
    const size_t step = std::max<size_t>(1, bytes.size() / 211);
    // Starts with an empty buffer and stops short of the full length, which would load.
    for (size_t length = 0; length < bytes.size(); length += step) {
        ZvDbDrawing cut;
        EXPECT_FALSE(cut.LoadFromMemory(bytes.data(), static_cast<uint32_t>(length))) << length;
    }
}

// Camera frames and a points array (whose file is gone, so its frame stays) read back as saved,
// and seed the drawing reader's fuzz target.
TEST_F(AnnDrawingFile, CameraFramesAndPointsArraysSaveReadAndSaveTheSameBytes)
{
    ASSERT_NE(annAddCamview(*model, 5, 6, 40, 30), nullptr);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "zv-ann-drawing-points.txt";
    // The temporary stream closes at the end of this statement, so the three points are on disk
    // before the array reads them.
    std::ofstream(file) << "0 0 1\n10 0 2\n10 5 3\n";
    ZvDbPtArray* points = annAddPtArray(*model, file.u16string());
    ASSERT_NE(points, nullptr);
    points->SetTextViewLimit(0.5);
    // The file goes before the drawing is saved and read, so the reader cannot load the points
    // again.
    std::filesystem::remove(file);

    const EntBytes bytes = AnnDrawingToMemory(drw);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // As above, a drawing read back saves what a second read saves again.
    const EntBytes again = AnnDrawingToMemory(back);
    ZvDbDrawing third;
    ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
    EXPECT_EQ(AnnDrawingToMemory(third), again);
    int found = 0;
    for (ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity()) {
        if (const ZvDbCamera* c = annAsCamera(e)) {
            ++found;
            // The frame was added at x = 5 with a width of 40, so its right edge is 45.
            EXPECT_DOUBLE_EQ(c->Frame().right, 45.0);
        }
        if (const ZvDbPtArray* a = annAsPtArray(e)) {
            ++found;
            // The points are not loaded, yet the extents still reach x = 10, the largest in the
            // file: they come from the saved record.
            EXPECT_FALSE(a->IsLoaded());
            EXPECT_DOUBLE_EQ(a->Extents().right, 10.0);
            EXPECT_DOUBLE_EQ(a->TextViewLimit(), 0.5);
        }
    }
    // One camera and one points array; a lost entity would otherwise skip its checks unnoticed.
    EXPECT_EQ(found, 2);

    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const std::filesystem::path folder = std::filesystem::path(corpus) / "annotations";
        std::filesystem::create_directories(folder);
        // The name differs from the other test's seed, so both can lie in one folder. Binary mode
        // keeps the bytes from being altered as line ends.
        std::ofstream(folder / "cameras-ptarrays.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Samples about 97 cut lengths from zero up, with the step held at 1 or more so that the loop
    // ends.
    for (size_t length = 0; length < bytes.size(); length += std::max<size_t>(1, bytes.size() / 97)) {
        ZvDbDrawing cut;
        EXPECT_FALSE(cut.LoadFromMemory(bytes.data(), static_cast<uint32_t>(length))) << length;
    }
}
