// Points arrays: files read by the kernel's number rule with their grid, degenerate and long thin
// sets, the limits' order rule, a missing file keeping the extents (also after a drawing is read
// again), the added entity with its report and the refusal that leaves nothing behind.
#include "engine/entities/tests/ent_test_support.h"

#include "engine/annotations/ann_ptarray.h"
#include "engine/annotations/ann_register.h"
#include "engine/base/progressviews.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlist.h"
#include "engine/database/db_file.h"
#include "engine/database/db_image.h"
#include "engine/geometry/ge_pointgrid.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_pointsfile.h"
#include "engine/geometry/ge_regen.h"
#include "engine/runtime/api_state.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class PtArrayTest : public EntDrawingTest {
protected:
    PtArrayTest()
    {
        annRegisterClasses();
        folder = fs::temp_directory_path() /
                 ("zv-ptarray-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    ~PtArrayTest() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::u16string Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).u16string();
    }

    fs::path folder;
};

std::vector<CGePoint> XY(const ZvDbPtArray& a)
{
    std::vector<CGePoint> out;
    for (const CYqObject* o = a.Points().points.First(); o; o = o->Next())
        out.push_back(static_cast<const CItemPoint&>(*o));
    return out;
}

} // namespace

TEST_F(PtArrayTest, LinesGiveTheirFirstThreeNumbers)
{
    const std::u16string file = Write("p.txt", "12.5;7,3 100\n-.5 2 3\n# a comment\n10 20 30\n");
    ZvDbPtArray* a = annNewPtArray(*model);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->LoadFile(file));
    EXPECT_TRUE(a->IsLoaded());
    EXPECT_EQ(a->PointCount(), 3);
    const std::vector<CGePoint> p = XY(*a);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_DOUBLE_EQ(p[0].x, 12.5);
    EXPECT_DOUBLE_EQ(p[0].y, 7.0);
    EXPECT_DOUBLE_EQ(static_cast<const CItemPoint*>(a->Points().points.First())->parameter, 3.0);
    EXPECT_DOUBLE_EQ(p[1].x, -0.5);
    EXPECT_EQ(a->Path(), file);
    EXPECT_EQ(a->FileName(), u"p.txt");
    EXPECT_TRUE(a->Points().Built());
    EXPECT_DOUBLE_EQ(a->Extents().left, -0.5);
    EXPECT_DOUBLE_EQ(a->Extents().top, 20.0);
    // Loaded points regenerate nothing: the painter draws them.
    CYqList items;
    a->Regen(items, nullptr, {});
    EXPECT_TRUE(items.Empty());
    EXPECT_TRUE(a->HitRect({9, 19, 11, 21}, true, false, kRegenStepNone));
    EXPECT_FALSE(a->HitRect({4, 4, 5, 5}, true, false, kRegenStepNone));
    apiRegisters().integer = 0;
    EXPECT_TRUE(a->GetProp(kPtArrPropNum));
    EXPECT_EQ(apiRegisters().integer, 3);
    std::u16string text;
    EXPECT_TRUE(a->GetPropText(kPtArrPropFName, text));
    EXPECT_EQ(text, u"p.txt");
    EXPECT_FALSE(a->PutPropText(kPtArrPropFileName, u"other.txt"));
}

// Points without width or height stay loaded without a grid, which nothing then reads; a long
// thin set gets a grid within the cell limit.
TEST_F(PtArrayTest, DegenerateAndLongThinSets)
{
    ZvDbPtArray* flat = annNewPtArray(*model);
    EXPECT_FALSE(flat->LoadFile(Write("flat.txt", "0 5 1\n10 5 2\n20 5 3\n")));
    EXPECT_TRUE(flat->IsLoaded());
    EXPECT_FALSE(flat->Points().Built());
    EXPECT_TRUE(flat->HitRect({9, 4, 11, 6}, true, false, kRegenStepNone));
    EXPECT_FALSE(flat->HitRect({30, 4, 31, 6}, true, false, kRegenStepNone));

    std::string thin;
    for (int i = 0; i <= 20000; ++i)
        thin += std::to_string(i) + " " + std::to_string(i % 2) + " 1\n";
    ZvDbPtArray* road = annNewPtArray(*model);
    EXPECT_TRUE(road->LoadFile(Write("thin.txt", thin)));
    EXPECT_TRUE(road->Points().Built());
    EXPECT_EQ(road->PointCount(), 20001);
    EXPECT_TRUE(road->HitRect({5000.5, 0.5, 5001.5, 1.5}, true, false, kRegenStepNone));
    EXPECT_FALSE(road->HitRect({5000.2, 0.5, 5000.8, 1.5}, true, false, kRegenStepNone));
}

TEST_F(PtArrayTest, TheLimitsKeepTheirOrder)
{
    ZvDbPtArray* a = annNewPtArray(*model);
    struct Step {
        bool hundred;
        double v;
        bool taken;
    };
    const std::vector<Step> steps{
        {true, 4, true},  {false, 5, false}, {false, -1, false}, {false, 3, true}, {true, 3, false},
        {true, 0, true},  {false, 5, true},  {true, 6, true},    {true, 5, false}, {false, 0, true},
    };
    for (const Step& s : steps)
        EXPECT_EQ(s.hundred ? a->SetViewLimit100(s.v) : a->SetViewLimit10(s.v), s.taken) << s.hundred << " " << s.v;
    EXPECT_DOUBLE_EQ(a->ViewLimit10(), 0.0);
    EXPECT_DOUBLE_EQ(a->ViewLimit100(), 6.0);
    // By text only; the typed put of the text view limit takes 0 and above.
    EXPECT_TRUE(a->PutPropText(kPtArrPropVLim10, u"2"));
    EXPECT_FALSE(a->PutPropText(kPtArrPropVLim10, u"7"));
    apiRegisters().real = 2.0;
    EXPECT_FALSE(a->PutProp(kPtArrPropVLim10, kApiTypeReal));
    EXPECT_TRUE(a->PutProp(kPtArrPropTextVLim, kApiTypeReal));
    apiRegisters().real = -1.0;
    EXPECT_FALSE(a->PutProp(kPtArrPropTextVLim, kApiTypeReal));
    EXPECT_DOUBLE_EQ(a->TextViewLimit(), 2.0);
}

// A failed load keeps the extents, so the frame with its diagonals stays and the next save
// writes them, not zeros; the drawing read again reads the points when the file is there.
TEST_F(PtArrayTest, AMissingFileKeepsTheExtents)
{
    const std::u16string file = Write("p.txt", "0 0 1\n10 0 2\n10 5 3\n0 5 4\n");
    ZvDbPtArray* a = annAddPtArray(*model, file);
    ASSERT_NE(a, nullptr);

    const auto read = [&]() {
        const uint32_t measured = drw.MeasureStream(nullptr, 0);
        EntBytes bytes(measured);
        drw.MeasureStream(bytes.data(), measured);
        bytes.resize(measured - kZvdSignatureBytes);
        auto back = std::make_unique<ZvDbDrawing>();
        EXPECT_TRUE(back->LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
        return back;
    };
    const auto only = [](ZvDbDrawing& d) {
        for (ZvDbEntity* e = d.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
            if (ZvDbPtArray* found = annAsPtArray(e))
                return found;
        return static_cast<ZvDbPtArray*>(nullptr);
    };
    {
        auto back = read();
        ZvDbPtArray* again = only(*back);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->IsLoaded());
        EXPECT_EQ(again->PointCount(), 4);
    }
    fs::remove(folder / "p.txt");
    EXPECT_FALSE(a->LoadFile());
    EXPECT_FALSE(a->IsLoaded());
    EXPECT_EQ(a->PointCount(), 0);
    EXPECT_DOUBLE_EQ(a->Extents().right, 10.0);
    EXPECT_DOUBLE_EQ(a->Extents().top, 5.0);
    CYqList items;
    a->Regen(items, nullptr, {});
    EXPECT_EQ(items.Count(), 3u);
    EXPECT_TRUE(a->HitRect({4, 2, 6, 3}, true, false, kRegenStepNone));

    auto back = read();
    ZvDbPtArray* kept = only(*back);
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->IsLoaded());
    EXPECT_DOUBLE_EQ(kept->Extents().right, 10.0);
    EXPECT_EQ(kept->Path(), file);
}

// A points file of two points at the far ends of what a number holds: the drawing that names it
// loads at once, the record kept with the extents it stored and marked not loaded; the file is
// refused when a points array is added from it.
TEST_F(PtArrayTest, PointsWithInfiniteExtentsLeaveTheRecordUnloaded)
{
    const std::u16string file = Write("p.txt", "0 0 1\n10 0 2\n10 5 3\n0 5 4\n");
    ASSERT_NE(annAddPtArray(*model, file), nullptr);
    const uint32_t measured = drw.MeasureStream(nullptr, 0);
    EntBytes bytes(measured);
    drw.MeasureStream(bytes.data(), measured);
    bytes.resize(measured - kZvdSignatureBytes);
    for (const char* text : {"1e308 1e308 1\n-1e308 -1e308 2\n", "-1.5e308 0\n1.5e308 1e-300\n", "1e15 1e15\n0 0\n"}) {
        SCOPED_TRACE(text);
        Write("p.txt", text);
        auto back = std::make_unique<ZvDbDrawing>();
        ASSERT_TRUE(back->LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
        const ZvDbPtArray* kept = nullptr;
        for (ZvDbEntity* e = back->Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
            if (ZvDbPtArray* found = annAsPtArray(e))
                kept = found;
        ASSERT_NE(kept, nullptr);
        EXPECT_FALSE(kept->IsLoaded());
        EXPECT_EQ(kept->PointCount(), 0);
        EXPECT_DOUBLE_EQ(kept->Extents().right, 10.0);
        EXPECT_DOUBLE_EQ(kept->Extents().top, 5.0);
        EXPECT_EQ(annAddPtArray(*model, file), nullptr);
    }
}

TEST_F(PtArrayTest, AddingReportsOnceOrLeavesNothing)
{
    const size_t before = model->Entities().Count();
    EXPECT_EQ(annAddPtArray(*model, (folder / "none.txt").u16string()), nullptr);
    EXPECT_EQ(annAddPtArray(*model, Write("words.txt", "no numbers here\n")), nullptr);
    EXPECT_EQ(annAddPtArray(*model, std::u16string(kImageFileNameMax + 1, u'a')), nullptr);
    EXPECT_EQ(model->Entities().Count(), before);
    EXPECT_TRUE(Seen().empty());
    EXPECT_FALSE(drw.modified);

    drw.UndoManager().BeginGroup();
    ZvDbPtArray* a = annAddPtArray(*model, Write("p.txt", "1 2 3\n4 6 8\n"));
    drw.UndoManager().EndGroup();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].kind, kEventAddEntity);
    EXPECT_TRUE(drw.modified);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_TRUE(a->IsDeleted());

    // A copy holds no points until its drawing is read again.
    ZvDbEntity* copy = a->Clone(*model);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(annAsPtArray(copy)->IsLoaded());
    EXPECT_EQ(annAsPtArray(copy)->Path(), a->Path());
}

TEST_F(PtArrayTest, AProgressBoxCountsThePointsAsTheyAreRead)
{
    yqLangAddDefaults(); // the texts it shows are the built-in English ones
    std::string text;
    for (int32_t i = 0; i < 2 * kPointsFileStepPoints + 500; ++i)
        text += std::to_string(i % 97) + " " + std::to_string(i / 97) + " " + std::to_string(i) + "\n";
    const std::u16string file = Write("many.txt", text);
    auto view = std::make_unique<RecordingProgressView>();
    RecordingProgressView& seen = *view;
    ProgressBox box(std::move(view));
    ASSERT_TRUE(box.Create(100, 300, nullptr, u"Zorvik"));
    seen.frames.clear();
    ZvDbPtArray* a = annAddPtArray(*model, file, &box);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->PointCount(), 2 * kPointsFileStepPoints + 500);
    // The counter starts at 0 and shows each thousand read.
    std::vector<std::u16string> labels;
    for (const ProgressFrame& frame : seen.frames) {
        EXPECT_EQ(frame.text, u"Loading points array...");
        EXPECT_TRUE(frame.counterMode);
        labels.push_back(frame.label);
    }
    EXPECT_EQ(labels, (std::vector<std::u16string>{u"0", u"1000", u"2000"}));

    // A file without points counts nothing and adds nothing.
    seen.frames.clear();
    EXPECT_EQ(annAddPtArray(*model, Write("none.txt", "a b c\n"), &box), nullptr);
    ASSERT_EQ(seen.frames.size(), 1u);
    EXPECT_EQ(seen.frames[0].label, u"0");
}
