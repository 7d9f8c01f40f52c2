// The image exports: records made blank and from memory, pixels and palettes by depth, loading a
// file named or asked for through the open dialog, bitmaps taken only from image records, the
// quadrilateral copy, references added to a block, their pixel queries and resampling with the
// error codes each export sets.
#include "api_block_support.h"

#include "engine/annotations/ann_imageref.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/database/db_kinds.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The tests call the exports with plain handles, as a host program would, and read results back
// through other exports or properties. Blank makes the records most tests start from, and Record
// steps behind the interface where a test needs the engine's own object, such as its bitmap or
// change flags. Later tests place a record in the model block and query the reference, whose
// answers come back both in output arguments and in properties. The error code is shared state
// that calls overwrite, so each check of it must directly follow the call it judges.
class ApiImage : public ApiBlockTest {
protected:
    // A failed creation is only recorded and 0 is returned, because the ASSERT macros cannot be
    // used in a function that returns a value.
    ZVHANDLE Blank(int32_t w, int32_t h, int32_t bits)
    {
        const ZVHANDLE image = zvDrwAddImage2(hDrw, Z(u""), w, h, bits);
        EXPECT_NE(image, 0u);
        return image;
    }
    // The cast relies on the lookup being limited to CAD_OBJ_IMAGE. Callers use the result without
    // a null check, so pass only the handle of an existing image record.
    ZvDbImage* Record(ZVHANDLE h) { return static_cast<ZvDbImage*>(apiFindRecord(h, CAD_OBJ_IMAGE)); }
};

TEST_F(ApiImage, BlankRecordsTakePixelsAndPalettesByDepth)
{
    // An empty width and a depth of 7 bits are each refused with handle 0.
    EXPECT_EQ(zvDrwAddImage2(hDrw, Z(u""), 0, 8, 24), 0u);
    EXPECT_EQ(zvDrwAddImage2(hDrw, Z(u""), 8, 8, 7), 0u);
    const ZVHANDLE rgb = Blank(8, 4, 24);
    const ZVHANDLE indexed = Blank(8, 4, 8);
    // Pixels count from 0, so (7, 3) is the last one of an 8 by 4 image, and x = 8 below is the
    // first outside it.
    EXPECT_EQ(zvImageSetPixelRGB(rgb, 7, 3, 10, 20, 30), 1);
    int32_t r = 0, g = 0, b = 0, i = 0;
    EXPECT_EQ(zvImageGetPixelRGB(rgb, 7, 3, &r, &g, &b), 1);
    EXPECT_EQ((std::array<int32_t, 3>{r, g, b}), (std::array<int32_t, 3>{10, 20, 30}));
    EXPECT_EQ(zvImageGetPixelRGB(rgb, 8, 3, &r, &g, &b), 0);
    // Index writes belong to palette images: the 24-bit record refuses one, while the 8-bit record
    // takes 200 but not 256, one past its last index.
    EXPECT_EQ(zvImageSetPixelI(rgb, 0, 0, 1), 0);
    EXPECT_EQ(zvImageSetPixelI(indexed, 0, 0, 200), 1);
    EXPECT_EQ(zvImageSetPixelI(indexed, 0, 0, 256), 0);
    EXPECT_EQ(zvImageGetPixelI(indexed, 0, 0, &i), 1);
    EXPECT_EQ(i, 200);
    EXPECT_EQ(zvImageSetPalColor(indexed, 255, 1, 2, 3), 1);
    EXPECT_EQ(zvImageGetPalColor(indexed, 255, &r, &g, &b), 1);
    EXPECT_EQ((std::array<int32_t, 3>{r, g, b}), (std::array<int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(zvImageSetPalColor(indexed, 256, 1, 2, 3), 0);
    // A 24-bit record has no palette entry to set, so even index 0 is refused.
    EXPECT_EQ(zvImageSetPalColor(rgb, 0, 1, 2, 3), 0);
    EXPECT_EQ(zvPropGetInt(indexed, kImagePropCBit), 8);
    EXPECT_EQ(zvPropGetBool(indexed, kImagePropCreated), 1);
}

// A handle that is no image record gives 0 and leaves the error code.
TEST_F(ApiImage, OtherHandlesAreRefusedQuietly)
{
    // The code starts at 77 instead of 0, so the last check catches a call that clears it as well
    // as one that sets it.
    apiState().errorCode = 77;
    int32_t r = 5, g = 5, b = 5;
    EXPECT_EQ(zvImageSetPixelRGB(hLayer, 0, 0, 1, 2, 3), 0);
    EXPECT_EQ(zvImageGetPalColor(hLayer, 0, &r, &g, &b), 0);
    EXPECT_EQ(zvImageLoad(hModel, Z(u"x.bmp"), 0), 0);
    EXPECT_EQ(zvImageLoadDIB(0, 0), 0);
    EXPECT_EQ(apiState().errorCode, 77);
}

// The bitmap handed over must be one an image record of the drawing holds: the address of any
// other memory is never followed.
TEST_F(ApiImage, LoadDibTakesOnlyTheBitmapOfAnImageRecord)
{
    const ZVHANDLE source = Blank(6, 6, 24);
    ASSERT_EQ(zvImageSetPixelRGB(source, 2, 2, 9, 8, 7), 1);
    // Size and depth differ from the source on purpose. Pixel (2, 2) exists in both, so reading 9
    // there afterwards shows that the content was replaced.
    const ZVHANDLE target = Blank(3, 3, 8);
    const auto dib = static_cast<uintptr_t>(zvPropGetInt64(source, kImagePropDib));
    ASSERT_NE(dib, 0u);
    // This is a properly created bitmap of the same class, so its refusal can only come from no
    // image record holding it.
    CYqDib stranger;
    ASSERT_TRUE(stranger.Create(4, 4, 24, {}, false));
    EXPECT_EQ(zvImageLoadDIB(target, reinterpret_cast<uintptr_t>(&stranger)), 0);
    EXPECT_EQ(zvImageLoadDIB(target, dib), 1);
    int32_t r = 0, g = 0, b = 0;
    EXPECT_EQ(zvImageGetPixelRGB(target, 2, 2, &r, &g, &b), 1);
    EXPECT_EQ(r, 9);
    EXPECT_NE(Record(target)->flags & kImageFlagChanged, 0u);
}

TEST_F(ApiImage, LoadReadsTheFileNamedOrAskedFor)
{
    const fs::path dir = fs::temp_directory_path() / "api_image_load_test";
    fs::create_directories(dir);
    const fs::path file = dir / "pic.bmp";
    const ZVHANDLE source = Blank(5, 4, 24);
    ASSERT_TRUE(Record(source)->Dib()->SaveBmp(file.u16string()));
    // The record is made even though its file does not exist; it just has no pixels, hence the
    // width of 0.
    const ZVHANDLE image = zvDrwAddImage(hDrw, Z(u"pic"), Z(u"nowhere.bmp"));
    ASSERT_NE(image, 0u);
    EXPECT_EQ(zvPropGetInt(image, kImagePropWPix), 0);
    // The string needs a name because the export gets a raw pointer into it, and the dialog answer
    // below captures it as well.
    const std::u16string path = file.u16string();
    EXPECT_EQ(zvImageLoad(image, reinterpret_cast<const ZVCHAR*>(path.c_str()), 0), 1);
    EXPECT_EQ(zvPropGetInt(image, kImagePropWPix), 5);

    CYqScriptedAnswers answers;
    YqAnswersScope scope(answers);
    // An empty file name leads to the open dialog. Answering it with 0 stands for a cancelled
    // dialog, and the load then gives 0.
    answers.ExpectDialog(0);
    EXPECT_EQ(zvImageLoad(image, Z(u""), 0), 0);
    // The callback writes the path into the dialog's data before the load reads it, as a user's
    // choice would.
    answers.ExpectDialog(1, [&](void* data) { static_cast<YqFileDialogData*>(data)->fileName = path; });
    EXPECT_EQ(zvImageLoad(image, Z(u""), 0), 1);
    EXPECT_EQ(answers.PendingAnswers(), 0u);
    fs::remove_all(dir);
}

TEST_F(ApiImage, CopyQuadFillsTheRecordFromAnother)
{
    const ZVHANDLE source = Blank(10, 10, 24);
    // Red grows with x and green with y; the largest value is 9 * 20 = 180, which still fits a
    // colour byte.
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            zvImageSetPixelRGB(source, x, y, x * 20, y * 20, 0);
    const ZVHANDLE target = Blank(2, 2, 24);
    EXPECT_EQ(zvImageCopyQuad(target, source, 0, 5, 0, 0, 9, 0, 9, 9, 0, 9), 0);
    // 100000 by 100000 would be 10^10 pixels, about 30 GB at 24 bits, so the size must be refused
    // rather than allocated.
    EXPECT_EQ(zvImageCopyQuad(target, source, 100000, 100000, 0, 0, 9, 0, 9, 9, 0, 9), 0);
    ASSERT_EQ(zvImageCopyQuad(target, source, 5, 5, 0, 0, 9, 0, 9, 9, 0, 9), 1);
    // The target started 2 pixels wide, so a width of 5 shows that the copy gives the record a new
    // size.
    EXPECT_EQ(zvPropGetInt(target, kImagePropWPix), 5);
}

TEST_F(ApiImage, ReferencesAreAddedAndAnswerPixelQueries)
{
    const ZVHANDLE image = Blank(4, 2, 24);
    ASSERT_EQ(zvImageSetPixelRGB(image, 3, 1, 255, 0, 0), 1);
    EXPECT_EQ(zvBlockAddImageRef(hModel, hLayer, 0, 0, 8, 4, 1), 0u);
    EXPECT_EQ(zvBlockAddImageRef(0, image, 0, 0, 8, 4, 1), 0u);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
    const size_t before = Added();
    const ZVHANDLE ref = zvBlockAddImageRef(hModel, image, 2, 3, 8, 4, 1);
    ASSERT_NE(ref, 0u);
    EXPECT_EQ(Added(), before + 1);
    // Success resets the code that the refused calls above left behind.
    EXPECT_EQ(zvGetErrorCode(), 0);

    double x = 0, y = 0;
    int32_t colour = 0;
    ASSERT_EQ(zvImgRefGetPixel(ref, 3, 1, &x, &y, &colour), 1);
    // The answer is the pixel's centre. Four columns over a width of 8 make each 2 wide, so column
    // 3 gives (3 + 0.5) * 2 = 7, plus the insertion x of 2. Row 1 gives (1 + 0.5) * 2 = 3, plus 3.
    EXPECT_DOUBLE_EQ(x, 2 + 7.0);
    EXPECT_DOUBLE_EQ(y, 3 + 3.0);
    // Red sits in the lowest byte of the colour number, so (255, 0, 0) reads as 0xFF.
    EXPECT_EQ(colour, 0xFF);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(ref, kImgRefPropGpX), 9.0);
    EXPECT_EQ(zvPropGetInt(ref, kImgRefPropGpColor), 0xFF);
    EXPECT_EQ(zvImgRefGetPixel(ref, 3, 1, nullptr, nullptr, nullptr), 1);

    // Outside the picture: outputs and the last pixel 0.
    EXPECT_EQ(zvImgRefGetPixel(ref, 4, 0, &x, &y, &colour), 0);
    // The outputs still held 9, 6 and 255 from the query before, so a sum of 0 shows that they
    // were cleared.
    EXPECT_EQ(x + y + colour, 0.0);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(ref, kImgRefPropGpX), 0.0);
    // A handle that is no entity sets code 1; another entity only zeroes the outputs.
    x = 5;
    EXPECT_EQ(zvImgRefGetPixel(0, 0, 0, &x, &y, &colour), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
    EXPECT_EQ(x, 0.0);
    const ZVHANDLE line = zvBlockAddLine(hModel, 0, 0, 1, 1);
    EXPECT_EQ(zvImgRefGetPixel(line, 0, 0, &x, &y, &colour), 0);
    EXPECT_EQ(zvGetErrorCode(), 0);
}

// With an active clipping rectangle a pixel is answered only when its point lies within the
// rectangle's extents (their edges included); without one, or once it is gone, every pixel is.
TEST_F(ApiImage, PixelQueriesKeepToTheActiveClippingRectangle)
{
    const ZVHANDLE image = Blank(4, 2, 24);
    ASSERT_EQ(zvImageSetPixelRGB(image, 3, 1, 0, 0, 255), 1);
    const ZVHANDLE ref = zvBlockAddImageRef(hModel, image, 2, 3, 8, 4, 1);
    ASSERT_NE(ref, 0u);
    // The pixel (3, 1) lies at (9, 6).
    struct Case {
        const char* what;
        double left, bottom, width, height;
        int32_t answered;
    };
    // The rectangles end beyond the point, exactly on it, or 0.1 short of it: a right edge at 9
    // still answers, one at 8.9 does not.
    const Case cases[] = {
        {"around the whole reference", 0, 0, 20, 20, 1},
        {"the point on its right edge", 0, 0, 9, 20, 1},
        {"the point on its top edge", 0, 0, 20, 6, 1},
        {"left of the point", 0, 0, 8.9, 20, 0},
        {"below the point", 0, 0, 20, 5.9, 0},
        {"right of the point", 9.1, 0, 5, 20, 0},
    };
    // Each round adds a rectangle under a new id and leaves the earlier ones in the drawing, so
    // only the active one may decide the answer.
    int32_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(zvCRectsAdd(hDrw, id, c.left, c.bottom, c.width, c.height), 1);
        ASSERT_EQ(zvCRectsActive(hDrw, zvCRectsGetWithID(hDrw, id)), 1);
        ++id;
        // Starting at -1 makes a refused query's zeros distinguishable from outputs left
        // untouched.
        double x = -1, y = -1;
        int32_t colour = -1;
        EXPECT_EQ(zvImgRefGetPixel(ref, 3, 1, &x, &y, &colour), c.answered);
        EXPECT_DOUBLE_EQ(x, c.answered ? 9.0 : 0.0);
        EXPECT_DOUBLE_EQ(y, c.answered ? 6.0 : 0.0);
        EXPECT_EQ(colour, c.answered ? 0xFF0000 : 0);
        EXPECT_DOUBLE_EQ(zvPropGetFloat(ref, kImgRefPropGpX), c.answered ? 9.0 : 0.0);
    }
    ASSERT_EQ(zvCRectsActive(hDrw, 0), 1);
    EXPECT_EQ(zvImgRefGetPixel(ref, 3, 1, nullptr, nullptr, nullptr), 1) << "no active rectangle";
}

TEST_F(ApiImage, ResizeIsOneUndoStepOfTheHost)
{
    const ZVHANDLE image = Blank(10, 6, 8);
    const ZVHANDLE ref = zvBlockAddImageRef(hModel, image, 0, 0, 10, 6, 0);
    ASSERT_NE(ref, 0u);
    // 6 is no accepted resampling mode, so the call fails before the size matters.
    EXPECT_EQ(zvImgRefResize(ref, 20, 12, 6), 0);
    EXPECT_EQ(zvImgRefResize(0, 20, 12, 1), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
    Step([&] { EXPECT_EQ(zvImgRefResize(ref, 20, 12, CAD_IMGRES_BILINEAR), 1); });
    EXPECT_EQ(zvPropGetInt(ref, kImgRefPropWPix), 20);
    // The second argument picks the direction: 0 takes the resize back to 10 wide, 1 brings it
    // forward again to 12 high.
    ASSERT_EQ(zvDrwUndo(hDrw, 0), 1);
    EXPECT_EQ(zvPropGetInt(ref, kImgRefPropWPix), 10);
    ASSERT_EQ(zvDrwUndo(hDrw, 1), 1);
    EXPECT_EQ(zvPropGetInt(ref, kImgRefPropHPix), 12);
    // Fewer than 5 pixels either way: the image's own size.
    EXPECT_EQ(zvImgRefResize(ref, 4, 12, CAD_IMGRES_LANCZOS3), 1);
    EXPECT_EQ(zvPropGetInt(ref, kImgRefPropWPix), 10);
}

} // namespace
