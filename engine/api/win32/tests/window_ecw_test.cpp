// ECW images on the display: the image library loaded from the engine's folder, an image the view
// cuts drawn through the window's painter at whole image pixels beside a camera frame, a points
// array and a road plan (the picture is kept), and a stand-in library that lacks a function, told
// once through the answer seam.
#include "engine/api/win32/tests/window_frame_fixture.h"

#include "engine/annotations/ann_ecw.h"
#include "engine/annotations/ann_rplan.h"
#include "engine/annotations/tests/ann_ecw_support.h"
#include "engine/runtime/api_state.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class WindowEcw : public WindowFrame {
protected:
    void SetUp() override
    {
        WindowFrame::SetUp();
        keptFolder = apiState().apiEngineFolder.data();
        scratch = fs::temp_directory_path() / ("zv-window-ecw-" + std::string(::testing::UnitTest::GetInstance()
                                                                                  ->current_test_info()
                                                                                  ->name()));
        fs::create_directories(scratch);
        entEcwFreeLibrary();
    }
    void TearDown() override
    {
        // The images close their views before the library goes.
        WindowFrame::TearDown();
        entEcwFreeLibrary();
        apiSetEngineFolder(keptFolder);
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }
    // The test program's folder, the build's bin folder, as Windows names it.
    static fs::path Bin()
    {
        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        return fs::path(self).parent_path();
    }

    std::u16string keptFolder;
    fs::path scratch;
};

// The library comes from the engine's folder, and the ECW image, 40 x 30 pixels of one unit from
// (130, 100) down, is cut by the view at x = 160: its visible columns show their own colours and
// its frame stands at its left edge.
TEST_F(WindowEcw, TheLibraryFromTheEngineFolderDrawsTheVisiblePart)
{
    ASSERT_TRUE(apiSetEngineFolder(Bin().u16string()));
    ASSERT_TRUE(entEcwLoadLibrary());
    ASSERT_TRUE(entEcwReady());
    const HMODULE library = GetModuleHandleW(L"NCSEcw.dll");
    ASSERT_NE(library, nullptr);
    wchar_t loadedFrom[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(library, loadedFrom, MAX_PATH), 0u);
    EXPECT_EQ(fs::path(loadedFrom).parent_path(), Bin());

    const std::u16string file = annEcwWriteRaster(scratch / "map.bmp", 40, 30, 130, 100, 1.0, -1.0);
    const ZVHANDLE image = zvBlockAddEcw(model->Handle(), reinterpret_cast<const ZVCHAR*>(file.c_str()));
    ASSERT_NE(image, 0u);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(image, CAD_PROP_ECW_YMIN), 70.0);
    EXPECT_EQ(zvPropGetInt(image, CAD_PROP_ECW_WPIX), 40);
    ASSERT_NE(zvBlockAddCamview(model->Handle(), 10, 10, 60, 40), 0u);
    const fs::path points = scratch / "points.txt";
    {
        std::ofstream out(points);
        for (int i = 0; i < 10; ++i)
            out << 20 + 8 * i << ' ' << 70 + 3 * i << ' ' << i << '\n';
    }
    const std::u16string pointsName = points.u16string();
    ASSERT_NE(zvBlockAddPtArray(model->Handle(), reinterpret_cast<const ZVCHAR*>(pointsName.c_str()), nullptr), 0u);
    // A road plan with one curve between its transitions, painted by its regeneration.
    ZvDbRPlan* const plan = annAddRPlan(*model);
    ASSERT_NE(plan, nullptr);
    plan->AddVertex({15, 62}, 0, 0, 0);
    plan->AddVertex({70, 96}, 0, 0, 0);
    plan->AddVertex({110, 62}, 0, 0, 0);
    ASSERT_TRUE(plan->SetCurve(plan->GetVertexAt(1), 20, 6, 6));
    plan->Update();
    KeepPicture("ecw_camera_ptarray.bmp");
    // Its first straight is drawn: one of the pixels about a point on it differs from the
    // background beside it.
    const std::optional<uint32_t> background = PixelAt({25, 56});
    ASSERT_TRUE(background.has_value());
    const double onLine = 62 + 10 * 34.0 / 55.0;
    const double pixel = window->View().pixelSize;
    bool drawn = false;
    for (const double dy : {-pixel, 0.0, pixel})
        drawn = drawn || PixelAt({25, onLine + dy}).value_or(*background) != *background;
    EXPECT_TRUE(drawn) << "the road plan's first straight";

    // Inside the picture each image pixel shows its colour; the frame covers the image's left edge.
    for (const CGePoint at : {CGePoint{140.5, 95.5}, CGePoint{155.5, 80.5}, CGePoint{133.5, 72.5}}) {
        const uint32_t column = uint32_t(at.x - 130);
        const uint32_t row = uint32_t(100 - at.y);
        const uint32_t rgb = annEcwPattern(column, row);
        const std::optional<uint32_t> seen = PixelAt(at);
        ASSERT_TRUE(seen.has_value());
        // The window's bits hold COLORREF values: red in the lowest byte.
        EXPECT_EQ(*seen, ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16)) << at.x << "," << at.y;
    }
}

// A stand-in library that lacks its line reader says so once, through the answer seam; no image
// can be made with it.
TEST_F(WindowEcw, AStandInLackingAFunctionIsToldOnce)
{
    const fs::path lacking = Bin() / "ecw-lacking";
    ASSERT_TRUE(fs::exists(lacking / "NCSEcw.dll"));
    ASSERT_TRUE(entEcwLoadLibraryFrom(lacking.u16string()));
    EXPECT_FALSE(entEcwReady());
    EXPECT_TRUE(entEcwLoadLibraryFrom(lacking.u16string()));
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, u"Can't find function 'NCSReadViewLineBGR'");
    EXPECT_EQ(answers.Questions()[0].style & kMbIconError, kMbIconError);
    const std::u16string file = annEcwWriteRaster(scratch / "map.bmp", 8, 8, 0, 8, 1.0, -1.0);
    EXPECT_EQ(zvBlockAddEcw(model->Handle(), reinterpret_cast<const ZVCHAR*>(file.c_str())), 0u);
    EXPECT_EQ(answers.Questions().size(), 1u);
}

} // namespace
