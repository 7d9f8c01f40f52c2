// A drawing holding road plans reads back and saves the same bytes again; reading it lays the curves
// out again from the stored radii and transitions; a cut drawing fails; and it seeds the
// drawing reader's fuzz target.
#include "engine/entities/tests/ent_test_support.h"

#include "engine/annotations/ann_register.h"
#include "engine/annotations/ann_rplan.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_file.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class RPlanDrawingFile : public EntDrawingTest {
protected:
    // Runs before the test body, so the annotation classes are registered by the time a drawing is
    // saved or read.
    RPlanDrawingFile() { annRegisterClasses(); }
};

TEST_F(RPlanDrawingFile, RoadPlansReadBackWithTheirCurvesLaidOut)
{
    ZvDbRPlan* plan = annAddRPlan(*model);
    ASSERT_NE(plan, nullptr);
    // The inner vertices turn opposite ways, left by about 33.7 degrees and then right by 45, so
    // curves of both hands go through the file. SetCurve below gives them radius, entry and exit
    // transition, the second with no exit.
    for (const CGePoint p : {CGePoint{0, 0}, CGePoint{200, 0}, CGePoint{350, 100}, CGePoint{550, 60}})
        plan->AddVertex(p, 0, 0, 0);
    plan->Update();
    ASSERT_TRUE(plan->SetCurve(plan->GetVertexAt(1), 150, 30, 40));
    ASSERT_TRUE(plan->SetCurve(plan->GetVertexAt(2), 200, 40, 0));
    plan->SetMarkerSize(6);
    // One vertex makes no leg, so this record covers a plan without length.
    ZvDbRPlan* lone = annAddRPlan(*model);
    lone->AddVertex({5, 5}, 0, 0, 0);
    lone->SetShowMarkers(false);

    const EntBytes bytes = EntDrawingFile(drw);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // A drawing read back saves what a second read saves again.
    const EntBytes again = EntDrawingFile(back);
    ZvDbDrawing third;
    ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
    EXPECT_EQ(EntDrawingFile(third), again);
    // The checks by index rely on the walk giving the plans in the order they were added: the
    // four-vertex plan, then the lone one.
    std::vector<const ZvDbRPlan*> read;
    for (ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        if (const ZvDbRPlan* p = annAsRPlan(e))
            read.push_back(p);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->VertexText(), plan->VertexText());
    EXPECT_NEAR(read[0]->Length(), plan->Length(), 1e-9) << "the loaded drawing's update measured the stations";
    EXPECT_NEAR(read[0]->GetVertexAt(2)->endStation, plan->GetVertexAt(2)->endStation, 1e-9);
    EXPECT_TRUE(read[0]->IsValid());
    EXPECT_EQ(read[0]->MarkerSize(), 6.0);
    EXPECT_FALSE(read[1]->ShowMarkers());
    EXPECT_EQ(read[1]->VertexCount(), 1);

    // Only a run with this variable set writes the seed; it is the whole drawing, before the cuts
    // below.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const std::filesystem::path folder = std::filesystem::path(corpus) / "annotations";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "road-plans.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // About a hundred cuts whatever the size: 1000 bytes give steps of 10, so lengths 0, 10, up to
    // 990. The lower limit of 1 keeps the loop moving below 97 bytes, and the full length, which
    // does load, is never reached.
    for (size_t length = 0; length < bytes.size(); length += std::max<size_t>(1, bytes.size() / 97)) {
        ZvDbDrawing cut;
        EXPECT_FALSE(cut.LoadFromMemory(bytes.data(), static_cast<uint32_t>(length))) << length;
    }
}

} // namespace
