// The engine library's own cursors, icons, bitmaps and grey brushes, made on first use from its
// resources and freed again.
#include "engine/api/api_engine.h"
#include "engine/api/api_resources.h"
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/base/yqdib.h"
#include "include/zorvik.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The tests call the engine's api functions directly, after SetUp has loaded Zorvik.dll and stored
// its handle in apiEngine().module, the state they share. Pictures and brushes are made on first
// request, handed out again as the same handle, and released by apiFreeResources. TearDown
// therefore frees them while the library is still loaded, clears the stored handle and unloads the
// library last. The helpers below build picture files in memory and measure GDI bitmaps, so that
// host pictures loaded from disk can be told from the engine's own by handle and by width.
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

// Appends the lowest size bytes of value, least significant first, as icon files need: 40 with
// size 4 becomes 28 00 00 00 in hexadecimal.
void PutLittle(std::vector<uint8_t>& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A 16 x 16 icon file of one 32-bit image: the directory, the bitmap header of the double-height
// image, the colour rows and the mask rows.
std::vector<uint8_t> IconFileBytes()
{
    constexpr uint32_t kSide = 16;
    constexpr uint32_t kColourBytes = kSide * kSide * 4;
    // A mask row holds 16 one-bit pixels, which is 2 bytes, but bitmap rows are padded to 4 bytes,
    // so 16 rows take 64 bytes.
    constexpr uint32_t kMaskBytes = kSide * 4;
    std::vector<uint8_t> bytes;
    PutLittle(bytes, 0, 2);
    PutLittle(bytes, 1, 2);
    PutLittle(bytes, 1, 2);
    bytes.push_back(kSide);
    bytes.push_back(kSide);
    PutLittle(bytes, 0, 2);
    PutLittle(bytes, 1, 2);
    PutLittle(bytes, 32, 2);
    // The image size counts the header, colours and mask: 40 + 1024 + 64 = 1128 bytes. It must
    // agree with what is appended below.
    PutLittle(bytes, 40 + kColourBytes + kMaskBytes, 4);
    // The image starts right after the 6-byte directory header and its single 16-byte entry, at
    // offset 22. A second entry would move it.
    PutLittle(bytes, 6 + 16, 4);
    PutLittle(bytes, 40, 4);
    PutLittle(bytes, kSide, 4);
    PutLittle(bytes, kSide * 2, 4);
    PutLittle(bytes, 1, 2);
    PutLittle(bytes, 32, 2);
    PutLittle(bytes, 0, 4);
    PutLittle(bytes, kColourBytes + kMaskBytes, 4);
    for (int i = 0; i < 4; ++i)
        PutLittle(bytes, 0, 4);
    // Each pixel is stored as blue C0, green 40, red 20, alpha FF, so the image is fully opaque.
    for (uint32_t i = 0; i < kSide * kSide; ++i)
        PutLittle(bytes, 0xFF2040C0, 4);
    bytes.insert(bytes.end(), kMaskBytes, 0);
    return bytes;
}

std::u16string WideOf(const std::filesystem::path& p)
{
    const std::wstring w = p.wstring();
    return {w.begin(), w.end()};
}

// Gives -1 when the handle is no bitmap, a value that cannot match an expected width, so a bad
// handle fails the comparison.
int32_t BitmapWidth(void* bitmap)
{
    BITMAP info{};
    return GetObjectW(static_cast<HBITMAP>(bitmap), sizeof(info), &info) ? info.bmWidth : -1;
}

} // namespace

TEST_F(EngineResources, CursorsIconsAndBitmapsComeFromTheLibrary)
{
    for (int32_t id = kEngineCursorFirst; id <= kEngineCursorLast; ++id) {
        EXPECT_NE(apiEngineCursor(id), nullptr) << id;
        EXPECT_EQ(apiEngineCursor(id), apiEngineCursor(id)) << "made once";
    }
    // These ids must give null, so neither may fall within the range of the loop above, where null
    // is a failure.
    EXPECT_EQ(apiEngineCursor(100), nullptr);
    EXPECT_EQ(apiEngineCursor(106), nullptr);
    for (const bool large : {false, true}) {
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(static_cast<HICON>(apiEngineIcon(large)), &info));
        BITMAP bitmap{};
        // A monochrome icon has no colour bitmap. Its mask is then double height but has the same
        // width, so the width check holds for either one.
        GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
        EXPECT_EQ(bitmap.bmWidth, large ? 32 : 16);
        // GetIconInfo creates new bitmaps that the caller owns, so they are deleted on each pass;
        // the icon itself stays with the engine.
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
    // Both ends of the range, their neighbours and the middle. The level fills all three channels,
    // so 128 gives RGB(128, 128, 128).
    for (const int32_t level : {0, 1, 128, 254, 255}) {
        LOGBRUSH brush{};
        ASSERT_TRUE(GetObjectW(static_cast<HBRUSH>(apiGreyBrush(level)), sizeof(brush), &brush)) << level;
        EXPECT_EQ(brush.lbColor, RGB(level, level, level));
    }
    EXPECT_EQ(apiGreyBrush(-1), nullptr);
    EXPECT_EQ(apiGreyBrush(256), nullptr);
    void* const before = apiGreyBrush(7);
    apiFreeResources();
    // The old handle has to be tested before a brush is requested again, because GDI may reuse a
    // freed handle value for a new object.
    EXPECT_EQ(GetObjectType(static_cast<HGDIOBJ>(before)), 0u) << "freed";
    EXPECT_NE(apiGreyBrush(7), nullptr) << "made again on the next use";
}

// The global icon and ruler-corner settings load picture files; a loaded picture is the engine's
// until another replaces it, and 1 puts the ruler corner's own picture back.
TEST_F(EngineResources, HostPicturesLoadFromFilesAndGiveWayToTheEnginesOwn)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zv_host_pictures";
    std::filesystem::create_directories(folder);
    const std::filesystem::path icon = folder / "host.ico";
    const std::vector<uint8_t> bytes = IconFileBytes();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the engine opens it.
    std::ofstream(icon, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::filesystem::path bitmap = folder / "corner.bmp";
    // 20 rows of 24 pixels at 3 bytes each make 1440 bytes. A row is 72 bytes, already a multiple
    // of 4, so no padding is needed.
    std::vector<uint8_t> pixels(24 * 20 * 3, 0x80);
    CYqDib picture;
    ASSERT_TRUE(picture.Create(20, 24, 24, pixels, false));
    ASSERT_TRUE(picture.SaveBmp(WideOf(bitmap)));

    const std::u16string iconName = WideOf(icon);
    for (const int32_t id : {CAD_PROP_G_ICON16, CAD_PROP_G_ICON32}) {
        // Kept so that the loaded icon can be compared with it and the setting put back at the end
        // of the pass.
        const ZVHANDLE own = zvPropGetHandle(0, id);
        EXPECT_NE(own, 0u) << "the engine's own icon";
        EXPECT_EQ(zvPropPutStr(0, id, reinterpret_cast<const ZVCHAR*>(iconName.c_str())), 1) << id;
        const ZVHANDLE loaded = zvPropGetHandle(0, id);
        EXPECT_NE(loaded, 0u);
        EXPECT_NE(loaded, own);
        ICONINFO info{};
        EXPECT_TRUE(GetIconInfo(static_cast<HICON>(apiHostPicture(id == CAD_PROP_G_ICON16 ? ApiHostPicture::SmallIcon
                                                                                           : ApiHostPicture::LargeIcon)),
                                &info));
        // Both settings load the same 16 x 16 file, so a width of 32 for the large icon shows that
        // the picture is scaled to the setting's size.
        EXPECT_EQ(BitmapWidth(info.hbmColor ? info.hbmColor : info.hbmMask), id == CAD_PROP_G_ICON16 ? 16 : 32);
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        // Handing the first handle back must restore exactly that handle, so loading a file may
        // not have replaced it with a new one.
        EXPECT_EQ(zvPropPutHandle(0, id, own), 1);
        EXPECT_EQ(zvPropGetHandle(0, id), own);
    }

    const std::u16string bitmapName = WideOf(bitmap);
    EXPECT_EQ(zvPropPutStr(0, CAD_PROP_G_RULERBMP, reinterpret_cast<const ZVCHAR*>(bitmapName.c_str())), 1);
    void* const corner = apiHostPicture(ApiHostPicture::RulerCorner);
    EXPECT_NE(corner, apiRulerCornerBitmap());
    // The file is 24 wide and the engine's own corner 16, so the width also tells which picture is
    // in use.
    EXPECT_EQ(BitmapWidth(corner), 24);
    EXPECT_EQ(zvPropPutStr(0, CAD_PROP_G_RULERBMP, reinterpret_cast<const ZVCHAR*>(u"missing.bmp")), 0);
    EXPECT_EQ(apiHostPicture(ApiHostPicture::RulerCorner), corner) << "a missing file keeps the picture";
    EXPECT_EQ(zvPropPutInt(0, CAD_PROP_G_RULERBMP, 1), 1);
    EXPECT_EQ(apiHostPicture(ApiHostPicture::RulerCorner), apiRulerCornerBitmap());
    // The handle is only looked up here, not used for drawing; GetObjectType gives 0 once the
    // object no longer exists.
    EXPECT_EQ(GetObjectType(static_cast<HGDIOBJ>(corner)), 0u) << "the loaded picture was freed";
    // TearDown does not make this call, so the host pictures are let go here.
    apiFreeHostPictures();
    std::filesystem::remove_all(folder);
}
