// The engine library's own cursors, icons, bitmaps and grey brushes, made on first use from its
// resources and freed again.
#include "engine/api/api_engine.h"
#include "engine/api/api_resources.h"
#include "engine/base/yqdib.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

namespace {

class EngineResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        library = LoadLibraryW((std::filesystem::path(zvBinDir) / "Zorvik.dll").wstring().c_str());
        ASSERT_NE(library, nullptr);
        apiEngine().module = library;
    }
    void TearDown() override
    {
        apiFreeResources();
        apiEngine().module = nullptr;
        if (library)
            FreeLibrary(library);
    }
    HMODULE library = nullptr;
};

} // namespace

TEST_F(EngineResources, CursorsIconsAndBitmapsComeFromTheLibrary)
{
    for (int32_t id = kEngineCursorFirst; id <= kEngineCursorLast; ++id) {
        EXPECT_NE(apiEngineCursor(id), nullptr) << id;
        EXPECT_EQ(apiEngineCursor(id), apiEngineCursor(id)) << "made once";
    }
    EXPECT_EQ(apiEngineCursor(100), nullptr);
    EXPECT_EQ(apiEngineCursor(106), nullptr);
    for (const bool large : {false, true}) {
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(static_cast<HICON>(apiEngineIcon(large)), &info));
        BITMAP bitmap{};
        GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
        EXPECT_EQ(bitmap.bmWidth, large ? 32 : 16);
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    BITMAP corner{};
    ASSERT_NE(apiRulerCornerBitmap(), nullptr);
    GetObjectW(static_cast<HBITMAP>(apiRulerCornerBitmap()), sizeof(corner), &corner);
    EXPECT_EQ(corner.bmWidth, 16);
    for (int32_t state : {kNeedlePictureOff, kNeedlePictureOn, kNeedlePictureMixed}) {
        const CYqDib& picture = apiNeedlePicture(state);
        EXPECT_EQ(picture.Width(), 13u) << state;
        EXPECT_EQ(picture.Height(), 13u) << state;
        EXPECT_EQ(picture.Bits(), 24u) << state;
    }
}

TEST_F(EngineResources, GreyBrushesHaveTheirLevel)
{
    for (const int32_t level : {0, 1, 128, 254, 255}) {
        LOGBRUSH brush{};
        ASSERT_TRUE(GetObjectW(static_cast<HBRUSH>(apiGreyBrush(level)), sizeof(brush), &brush)) << level;
        EXPECT_EQ(brush.lbColor, RGB(level, level, level));
    }
    EXPECT_EQ(apiGreyBrush(-1), nullptr);
    EXPECT_EQ(apiGreyBrush(256), nullptr);
    void* const before = apiGreyBrush(7);
    apiFreeResources();
    EXPECT_EQ(GetObjectType(static_cast<HGDIOBJ>(before)), 0u) << "freed";
    EXPECT_NE(apiGreyBrush(7), nullptr) << "made again on the next use";
}
