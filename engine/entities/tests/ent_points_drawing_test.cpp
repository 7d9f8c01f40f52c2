// Whole drawings of points (styled, plain, with named block places) and construction lines:
// saved, read and saved again to the same bytes, cut short anywhere without loading; they are
// also the seeds of the drawing reader's fuzz target.
#include "ent_test_support.h"

#include "engine/database/db_entity_consts.h"
#include "engine/database/db_file.h"
#include "engine/database/db_pntstyle.h"
#include "engine/entities/ent_point.h"
#include "engine/entities/ent_xline.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Saves in two passes: the call with a null buffer only yields the size, and the second fills a
// buffer of exactly that size and must report the same count. The last kZvdSignatureBytes are then
// cut off, so callers hold and compare the drawing without that tail.
EntBytes PointsDrawingBytes(ZvDbDrawing& drw)
{
    const uint32_t measured = drw.MeasureStream(nullptr, 0);
    EntBytes bytes(measured);
    EXPECT_EQ(drw.MeasureStream(bytes.data(), measured), measured);
    bytes.resize(measured - kZvdSignatureBytes);
    return bytes;
}

class PointsDrawing : public EntDrawingTest {};

TEST_F(PointsDrawing, PointsAndConstructionLinesSaveReadAndSaveTheSameBytes)
{
    drw.PntStyles().AddStandard();
    ZvDbPntStyle* labelled = drw.PntStyles().AddPntStyle(u"Labelled", nullptr,
                                                         static_cast<ZvDbTextStyle*>(drw.TextStyles().FirstRecord()));
    ASSERT_NE(labelled, nullptr);
    ZvDbPoint* plain = entAddPoint2(*model, {1, 2}, kPointModeCircle + kPointModePlus, -2.0);
    ZvDbPoint* styled = entAddPoint(*model, {3, 4});
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(styled, nullptr);
    styled->SetStyle(labelled);
    styled->SetText(u"Station 4");
    styled->SetTextOffset(0.5, -1.5);
    styled->SetBlockAngle(0.75);
    // Room is taken for three places although the text on the next line names two, so the saved
    // block is larger than its filled part.
    ASSERT_TRUE(plain->AllocXData(static_cast<int32_t>(kPointPlacesHead + 3 * kPointPlaceSize), kXDataKindPointBlocks, 0));
    ASSERT_TRUE(plain->ParseNamedPairs(u"<North;1;2><South;-3.5;4>"));
    ASSERT_NE(entAddXline(*model, {5, 5}, false, 1.0), nullptr);
    ASSERT_NE(entAddXline(*model, {-5, 5}, true, 4.0), nullptr);
    const EntBytes bytes = PointsDrawingBytes(drw);

    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // The checks below pick entities by position, so they rely on the order of adding surviving
    // the load: plain point, styled point, line, ray. The count is asserted first to keep those
    // indexes in range.
    std::vector<const ZvDbEntity*> read;
    for (const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        read.push_back(e);
    ASSERT_EQ(read.size(), 4u);
    const auto* plainBack = dynamic_cast<const ZvDbPoint*>(read[0]);
    const auto* styledBack = dynamic_cast<const ZvDbPoint*>(read[1]);
    const auto* rayBack = dynamic_cast<const ZvDbXline*>(read[3]);
    ASSERT_NE(plainBack, nullptr);
    ASSERT_NE(styledBack, nullptr);
    ASSERT_NE(rayBack, nullptr);
    EXPECT_EQ(plainBack->PointMode(), kPointModeCircle + kPointModePlus);
    double a = 0.0;
    double b = 0.0;
    ASSERT_TRUE(plainBack->GetNamedPair(u"South", a, b));
    EXPECT_EQ(a, -3.5);
    ASSERT_NE(styledBack->Style(), nullptr);
    EXPECT_EQ(styledBack->Style()->Name(), u"Labelled");
    EXPECT_EQ(styledBack->Text(), u"Station 4");
    EXPECT_TRUE(rayBack->IsRay());

    // The byte comparison is between the second and third saves, each made from a loaded drawing;
    // the first save serves as the input for the load.
    const EntBytes again = PointsDrawingBytes(back);
    ZvDbDrawing third;
    ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
    EXPECT_EQ(PointsDrawingBytes(third), again);

    // The seed is written only when the variable is set, and it holds the first save, without the
    // signature tail.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const fs::path folder = fs::path(corpus) / "entities";
        fs::create_directories(folder);
        std::ofstream(folder / "points.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Samples the cut lengths instead of trying each one: 21100 bytes give a step of 100 and 211
    // cuts, from 0 to 21000. The lower bound of 1 keeps the loop moving when there are fewer than
    // 211 bytes.
    const size_t step = std::max<size_t>(1, bytes.size() / 211);
    for (size_t length = 0; length < bytes.size(); length += step) {
        // A new drawing for each cut keeps a failed load from affecting the next.
        ZvDbDrawing cut;
        EXPECT_FALSE(cut.LoadFromMemory(bytes.data(), static_cast<uint32_t>(length))) << length;
    }
}

} // namespace
