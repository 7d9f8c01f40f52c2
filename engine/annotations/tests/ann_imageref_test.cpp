// The image reference: its record read back, the layout of version 99, references without record,
// setters and their reports, refused rows, transforms and grips with and without square pixels,
// resampling with undo, pixel queries on turned references, and the display bitmap's preparation
// with and without the image library.
#include "engine/entities/tests/ent_test_support.h"
#include "engine/database/tests/db_file_test_support.h"

#include "engine/annotations/ann_imageref.h"
#include "engine/annotations/ann_register.h"
#include "engine/base/yqimagelib.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_record_walk.h"
#include "engine/geometry/ge_values.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace {

// Runs with no image library installed, as the engine runs when it found none.
class NoImageLibrary {
public:
    NoImageLibrary() : before(yqSetImageLibrary(nullptr)) {}
    ~NoImageLibrary() { yqSetImageLibrary(before); }
    NoImageLibrary(const NoImageLibrary&) = delete;
    NoImageLibrary& operator=(const NoImageLibrary&) = delete;

private:
    IYqImageLibrary* before;
};

bool Near(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}

class ImageRef : public EntDrawingTest {
protected:
    ImageRef() { annRegisterClasses(); }

    // An embedded record of w x h pixels of the depth; a 24-bit one has colour (c, r, c + r).
    ZvDbImage* Picture(uint32_t w, uint32_t h, uint32_t bits = 24, std::u16string_view name = u"")
    {
        CYqDib dib;
        EXPECT_TRUE(dib.Create(h, w, bits, {}, false));
        for (uint32_t r = 0; r < h; ++r)
            for (uint32_t c = 0; c < w; ++c)
                if (bits == 24)
                    dib.SetPixelRgb(c, r, static_cast<uint8_t>(c), static_cast<uint8_t>(r), static_cast<uint8_t>(c + r));
                else if (bits == 8)
                    dib.Row(r)[c] = static_cast<uint8_t>(c * 10 + r);
        if (bits == 8)
            for (uint32_t i = 0; i < 256; ++i)
                dib.SetPalColor(i, static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i));
        auto image = std::make_unique<ZvDbImage>(drw);
        EXPECT_TRUE(image->InitFromDib(&dib));
        image->MarkKeepInMemory();
        return drw.Images().AddImage(std::move(image), name);
    }

    ZvDbImageRef* Ref(ZvDbImage* image, const CGePoint& lowerLeft, double w, double h)
    {
        ZvDbImageRef* r = annAddImageRef(*model, image, lowerLeft, true, w, h);
        EXPECT_NE(r, nullptr);
        Forget();
        return r;
    }

    ZvDbImageRef* Blank()
    {
        ZvDbImageRef* r = annNewImageRef(*model);
        EXPECT_NE(r, nullptr);
        return r;
    }
};

TEST_F(ImageRef, AReferenceReadsBackWithItsRecordAndSettings)
{
    ZvDbImage* image = Picture(8, 4);
    ZvDbImageRef* r = Ref(image, {1, 2}, 16, 8);
    EXPECT_TRUE(Near(r->Centre().x, 9.0) && Near(r->Centre().y, 6.0));
    r->SetAngle(0.5);
    r->SetTransparency(kImgRefTranspAlpha);
    r->SetTransparentAlpha(77);
    r->SetTransparentColor(0x123456);
    r->SetGrey(true);
    r->SetFlipVer(true);
    ASSERT_TRUE(r->Resize(10, 0.0, 0.0, 1, 20));
    r->Update();
    const EntBytes bytes = EntSave(*r);
    ZvDbImageRef* read = Blank();
    ASSERT_TRUE(EntLoad(*read, bytes, kZvdVersion));
    EXPECT_EQ(read->Image(), image);
    EXPECT_EQ(read->OwnColumns(), 20);
    EXPECT_EQ(read->OwnRows(), 10);
    EXPECT_EQ(read->ResizeMode(), 1);
    EXPECT_EQ(read->TransparentAlpha(), 77);
    EXPECT_EQ(read->TransparentColor(), 0x123456u);
    EXPECT_TRUE(read->IsGrey() && read->IsFlippedVer() && !read->IsFlippedHor());
    EXPECT_EQ(EntSave(*read), bytes);
}

// A version-99 record stores the lower-left corner and no display settings: the centre is found
// along the angle, and pixels that were not square in the rectangle become square.
TEST_F(ImageRef, AVersion99RecordKeepsItsRectangle)
{
    ZvDbImage* image = Picture(20, 10);
    struct Case {
        double w, h, angle;
        int32_t columns, rows;
    };
    for (const Case c : {Case{40, 10, 0.0, 40, 10}, Case{20, 30, std::numbers::pi / 2, 20, 30}, Case{40, 20, 0.3, 0, 0}}) {
        EntRecordWriter w;
        w.CommonHeader(99, 0.0);
        w.Id(99, image->id);
        for (const double v : {5.0, 7.0, c.w, c.h, c.angle})
            w.F64(v);
        w.U8(1);
        w.U8(0);
        ZvDbImageRef* read = Blank();
        ASSERT_TRUE(EntLoad(*read, w.bytes, 99));
        const double cx = 5.0 + c.w / 2 * std::cos(c.angle) - c.h / 2 * std::sin(c.angle);
        const double cy = 7.0 + c.w / 2 * std::sin(c.angle) + c.h / 2 * std::cos(c.angle);
        EXPECT_TRUE(Near(read->Centre().x, cx) && Near(read->Centre().y, cy));
        EXPECT_EQ(read->Transparency(), kImgRefTranspNone);
        EXPECT_EQ(read->OwnColumns(), c.columns);
        EXPECT_EQ(read->OwnRows(), c.rows);
        EXPECT_TRUE(read->HasSquarePixels());
        EXPECT_EQ(read->ResizeMode(), kImgRefResizeDefault);
    }
}

TEST_F(ImageRef, CraftedRecordsAreRefused)
{
    ZvDbImage* image = Picture(8, 8);
    const EntBytes good = EntSave(*Ref(image, {0, 0}, 8, 8));
    // The fields after the common header: id, four doubles, angle, border, reserved, square,
    // grey, mode, columns, rows, flips, transparency, colour, alpha.
    const size_t tail = good.size() - 69;
    const auto with = [&](size_t offset, auto value) {
        EntBytes bytes = good;
        std::memcpy(bytes.data() + tail + offset, &value, sizeof value);
        return bytes;
    };
    EntBytes huge = with(53, int32_t{kImgRefResizeMaxSide});
    const int32_t rows = kImgRefResizeMaxSide;
    std::memcpy(huge.data() + tail + 57, &rows, sizeof rows);
    const std::vector<std::pair<const char*, EntBytes>> crafted{
        {"unknown record", with(0, uint64_t{999999})},
        {"no width", with(24, 0.0)},
        {"negative height", with(32, -1.0)},
        {"mode 6", with(52, uint8_t{6})},
        {"columns 4", with(53, int32_t{4})},
        {"huge pixel size", huge},
        {"transparency 3", with(63, uint8_t{3})},
    };
    for (const auto& [what, bytes] : crafted) {
        ZvDbImageRef* read = Blank();
        EXPECT_FALSE(EntLoad(*read, bytes, kZvdVersion)) << what;
    }
}

// After a failed rebind or a deleted record the reference keeps its frame: nothing reaches the
// record, and it saves and reopens as a reference without one.
TEST_F(ImageRef, AReferenceWithoutRecordKeepsItsFrameOnly)
{
    ZvDbImage* image = Picture(4, 4, 24, u"gone");
    ZvDbImageRef* r = Ref(image, {0, 0}, 4, 4);
    ASSERT_TRUE(drw.DeleteImage(image));
    ASSERT_EQ(drw.Images().FindByName(u"gone"), nullptr);
    EXPECT_EQ(r->Image(), nullptr);
    r->Update();
    EXPECT_EQ(r->DisplayDib(), nullptr);
    double x = 0, y = 0;
    uint32_t v = 0;
    EXPECT_FALSE(r->GetPixelColor(0, 0, x, y, v));
    ZvDbImageRef* read = Blank();
    ASSERT_TRUE(EntLoad(*read, EntSave(*r), kZvdVersion));
    EXPECT_EQ(read->Image(), nullptr);
    EXPECT_TRUE(Near(read->Width(), 4.0));
    ZvDbEntity* copy = r->Clone(*model);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<ZvDbImageRef*>(copy)->Image(), nullptr);
    std::u16string text;
    EXPECT_TRUE(r->GetPropText(kImgRefPropImage, text));
    EXPECT_EQ(text, u"");
}

// Deleting an image erases the references that show it, but an immortal one stays, with its
// frame and without the record, and so it reopens from the drawing file.
TEST_F(ImageRef, AnImmortalReferenceOutlivesItsDeletedImageAndReopens)
{
    ZvDbImage* image = Picture(4, 4, 24, u"gone");
    ZvDbImageRef* kept = Ref(image, {0, 0}, 4, 4);
    ZvDbImageRef* erased = Ref(image, {10, 0}, 6, 6);
    ASSERT_TRUE(kept->SetImmortal(true));
    ASSERT_TRUE(drw.DeleteImage(image));
    EXPECT_FALSE(kept->IsDeleted());
    EXPECT_TRUE(erased->IsDeleted());
    EXPECT_EQ(kept->Image(), nullptr);

    const Bytes bytes = ToMemory(drw);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    std::vector<const ZvDbImageRef*> live;
    for (const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        if (e->TypeCode() == kEntTypeImageRef && !e->IsDeleted())
            live.push_back(static_cast<const ZvDbImageRef*>(e));
    ASSERT_EQ(live.size(), 1u);
    EXPECT_TRUE(live[0]->IsImmortal());
    EXPECT_EQ(live[0]->Image(), nullptr);
    EXPECT_TRUE(Near(live[0]->Width(), 4.0));
}

TEST_F(ImageRef, SettersReportChangesAndRefuseBadValues)
{
    ZvDbImageRef* r = Ref(Picture(10, 5), {0, 0}, 20, 10);
    EXPECT_TRUE(r->SetWidth(40));
    EXPECT_TRUE(Near(r->Height(), 20.0));
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kImgRefPropW, kImgRefPropH}));
    Forget();
    EXPECT_FALSE(r->SetSize(10, 10));
    EXPECT_FALSE(r->SetWidth(0));
    EXPECT_FALSE(r->SetHeight(-2));
    EXPECT_FALSE(r->SetTransparency(3));
    EXPECT_FALSE(r->SetTransparentAlpha(256));
    EXPECT_TRUE(Seen().empty());
    r->SetSquarePixels(false);
    EXPECT_TRUE(r->SetSize(10, 10));
    // Switching square pixels on gives the image its aspect back by the height.
    r->SetSquarePixels(true);
    EXPECT_TRUE(Near(r->Width(), 10.0) && Near(r->Height(), 5.0));
    Forget();
    r->SetAngle(2 * std::numbers::pi + 0.25);
    EXPECT_TRUE(Near(r->Angle(), 0.25));
    r->SetBorder(false);
    r->SetGrey(true);
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kImgRefPropAngle, kImgRefPropBorder, kImgRefPropGrey}));
    EXPECT_TRUE(r->SetPixelSize(0.5));
    EXPECT_TRUE(Near(r->Width(), 5.0) && Near(r->Height(), 2.5));
}

// Every row answers what its setter answered: false for a refused value.
TEST_F(ImageRef, GridRowsAnswerFalseWhenTheValueIsRefused)
{
    ZvDbImageRef* r = Ref(Picture(10, 5), {0, 0}, 20, 10);
    struct Case {
        int32_t id;
        const char16_t* text;
        bool taken;
    };
    for (const Case c : {Case{kImgRefPropW, u"-3", false}, Case{kImgRefPropW, u"abc", false},
                         Case{kImgRefPropW, u"30", true}, Case{kImgRefPropTransp, u"7", false},
                         Case{kImgRefPropTransp, u"1", true}, Case{kImgRefPropTrAlpha, u"300", false},
                         Case{kImgRefPropTrAlpha, u"30", true}, Case{kImgRefPropTrColor, u"1, 2, 300", false},
                         Case{kImgRefPropTrColor, u"1, 2, 3", true}, Case{kImgRefPropScaleX, u"0", false},
                         Case{kImgRefPropScaleX, u"2", true}, Case{kImgRefPropImage, u"nosuch", false},
                         Case{kImgRefPropXc, u"4", true}, Case{kImgRefPropGrey, u"1", true}}) {
        EXPECT_EQ(r->PutPropText(c.id, c.text), c.taken) << c.id;
    }
    EXPECT_EQ(r->TransparentColor(), 0x030201u);
    std::u16string text;
    ASSERT_TRUE(r->GetPropText(kImgRefRowDimensions, text));
    EXPECT_EQ(text, u"10 x 5 x 24");
    ASSERT_TRUE(r->GetPropText(kImgRefPropTrColor, text));
    EXPECT_EQ(text, u"1, 2, 3");
    EXPECT_EQ(r->GetPropRowCount(), 20);
}

TEST_F(ImageRef, ScaleMirrorAndGripsWithAndWithoutSquarePixels)
{
    ZvDbImageRef* r = Ref(Picture(10, 5), {0, 0}, 20, 10);
    r->Scale({0, 0}, 2, 3);
    EXPECT_TRUE(Near(r->Width(), 40.0) && Near(r->Height(), 20.0));
    r->Scale({0, 0}, 0, 1);
    EXPECT_TRUE(Near(r->Width(), 40.0));
    r->SetSquarePixels(false);
    r->Scale({0, 0}, 0.5, 1.0 / 3.0);
    EXPECT_TRUE(Near(r->Width(), 20.0) && Near(r->Height(), 20.0 / 3.0));
    r->Scale({0, 0}, 1, 1.5);
    EXPECT_TRUE(Near(r->Height(), 10.0));

    r->SetAngle(0.4);
    const double angle = r->Angle();
    r->Mirror({0, 0}, {1, 1});
    EXPECT_TRUE(r->IsFlippedVer());
    EXPECT_FALSE(Near(r->Angle(), angle));
    r->Mirror({0, 0}, {1, 1});
    EXPECT_FALSE(r->IsFlippedVer());
    EXPECT_TRUE(Near(r->Angle(), angle));

    // A corner grip keeps the opposite corner; with square pixels the aspect as well.
    for (const bool square : {false, true}) {
        r->SetSquarePixels(square);
        const CGePoint upperRight = r->GetCornerPoint(4);
        const double aspect = r->Width() / r->Height();
        const CGePoint ll = r->GetCornerPoint(0);
        ASSERT_TRUE(r->PutGrip(2, {ll.x - 1.0, ll.y - 3.0}, 0.0, 0));
        const CGePoint after = r->GetCornerPoint(4);
        EXPECT_TRUE(Near(after.x, upperRight.x) && Near(after.y, upperRight.y)) << square;
        if (square) {
            EXPECT_TRUE(Near(r->Width() / r->Height(), aspect));
        }
    }
    // An edge grip keeps the opposite edge.
    const CGePoint left = r->GetCornerPoint(1);
    const CGePoint right = r->GetCornerPoint(5);
    ASSERT_TRUE(r->PutGrip(7, {right.x + 5 * std::cos(r->Angle()), right.y + 5 * std::sin(r->Angle())}, 0.0, 0));
    EXPECT_TRUE(Near(r->GetCornerPoint(1).x, left.x) && Near(r->GetCornerPoint(1).y, left.y));
    ZvGrip grip;
    EXPECT_TRUE(r->GetGrip(9, grip));
    EXPECT_FALSE(r->GetGrip(10, grip));
    EXPECT_FALSE(r->PutGrip(10, {0, 0}, 0.0, 0));
}

TEST_F(ImageRef, ResizeIsOneUndoStep)
{
    ZvDbImageRef* r = Ref(Picture(10, 5, 8), {0, 0}, 20, 10);
    EXPECT_FALSE(r->Resize(10, 0, 0, 6, 20));
    ASSERT_TRUE(r->Resize(10, 0, 0, 2, 4));
    EXPECT_EQ(r->OwnColumns(), 0);
    EXPECT_EQ(r->ResizeMode(), kImgRefResizeDefault);
    EXPECT_FALSE(r->Resize(5, 0, 0, 1, kImgRefResizeMaxSide + 1));

    drw.UndoManager().BeginGroup();
    ASSERT_TRUE(r->Resize(12, 30, 18, 1, 24));
    drw.UndoManager().EndGroup();
    r->Update();
    EXPECT_EQ(r->GetColumns(), 24);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(r->OwnColumns(), 0);
    EXPECT_EQ(r->GetColumns(), 10);
    EXPECT_TRUE(Near(r->Width(), 20.0));
    ASSERT_TRUE(drw.UndoManager().Redo(*model));
    EXPECT_EQ(r->OwnColumns(), 24);
    EXPECT_EQ(r->OwnRows(), 12);
    EXPECT_TRUE(Near(r->Width(), 30.0) && Near(r->Height(), 18.0));
    // Columns and rows equal to the image's own are nothing to do.
    ASSERT_TRUE(r->Resize(5, 0, 0, 1, 10));
    r->Update();
    EXPECT_EQ(r->OwnColumns(), 0);
}

// The pixel's point lies in the turned frame, found from the corner of the picture it sits in.
TEST_F(ImageRef, PixelQueriesFollowTheAngle)
{
    NoImageLibrary none;
    ZvDbImageRef* r = Ref(Picture(4, 2), {0, 0}, 8, 4);
    for (const double a : {0.0, std::numbers::pi / 2, 1.0, 4.0}) {
        r->SetAngle(a);
        r->Update();
        double x = 0, y = 0;
        uint32_t colour = 0;
        ASSERT_TRUE(r->GetPixelColor(3, 1, x, y, colour)) << a;
        // Column 3 of 4, row 1 of 2: the centre of the upper-right pixel, 1 unit in from each side.
        const CGePoint ur = r->GetCornerPoint(4);
        const double c = std::cos(r->Angle());
        const double s = std::sin(r->Angle());
        EXPECT_TRUE(Near(x, ur.x - c + s) && Near(y, ur.y - s - c)) << a;
        EXPECT_EQ(colour, 3u | 1u << 8 | 4u << 16);
        EXPECT_TRUE(Near(r->LastPixelX(), x));
        uint32_t grey = 0;
        ASSERT_TRUE(r->GetPixelGrey(0, 0, x, y, grey));
        EXPECT_EQ(grey, 0u);
        EXPECT_FALSE(r->GetPixelColor(4, 0, x, y, colour));
        EXPECT_FALSE(r->GetPixelColor(0, -1, x, y, colour));
    }
}

TEST_F(ImageRef, OneBitImagesAnswerWhiteOrBlack)
{
    ZvDbImage* image = Picture(8, 2, 1);
    image->Dib()->Row(0)[0] = 0x80;
    ZvDbImageRef* r = Ref(image, {0, 0}, 8, 2);
    double x = 0, y = 0;
    uint32_t v = 0;
    ASSERT_TRUE(r->GetPixelColor(0, 0, x, y, v));
    EXPECT_EQ(v, 0xFFFFFFu);
    ASSERT_TRUE(r->GetPixelGrey(0, 0, x, y, v));
    EXPECT_EQ(v, 255u);
    ASSERT_TRUE(r->GetPixelColor(1, 0, x, y, v));
    EXPECT_EQ(v, 0u);
}

// Without the image library grey and resampling of grey pictures work; a flip or a turn stops the
// preparation, which leaves what the earlier steps made.
TEST_F(ImageRef, DisplayWithoutTheImageLibrary)
{
    NoImageLibrary none;
    ZvDbImageRef* r = Ref(Picture(10, 6), {0, 0}, 10, 6);
    EXPECT_EQ(r->DisplayDib(), r->Image()->Dib());
    r->SetGrey(true);
    ASSERT_TRUE(r->Resize(12, 0, 0, 1, 20));
    r->Update();
    ASSERT_NE(r->DisplayDib(), nullptr);
    EXPECT_EQ(r->DisplayDib()->Bits(), 8u);
    EXPECT_EQ(r->DisplayDib()->Width(), 20u);
    r->SetFlipHor(true);
    r->Update();
    ASSERT_NE(r->DisplayDib(), nullptr);
    EXPECT_EQ(r->DisplayDib()->Bits(), 8u);
    EXPECT_EQ(r->DisplayDib()->Width(), 10u);
    r->SetFlipHor(false);
    r->SetAngle(0.5);
    r->Update();
    ASSERT_NE(r->DisplayDib(), nullptr);
    EXPECT_EQ(r->DisplayDib()->Width(), 20u);
    EXPECT_TRUE(Near(r->Extents().right - r->Extents().left,
                     10 * std::cos(0.5) + 6 * std::sin(0.5)));
}

// With the image library: flips mirror the picture exactly, every filter gives the size asked
// for, and a quarter turn swaps the sides.
TEST_F(ImageRef, DisplayWithTheImageLibrary)
{
    if (!yqLoadImageLibrary())
        GTEST_SKIP() << "the image library is not installed";
    ZvDbImageRef* r = Ref(Picture(10, 6), {0, 0}, 10, 6);
    r->SetFlipHor(true);
    r->Update();
    const CYqDib* shown = r->DisplayDib();
    ASSERT_NE(shown, nullptr);
    uint8_t red = 0, green = 0, blue = 0;
    ASSERT_TRUE(shown->GetPixelRgb(0, shown->TopDown() ? 5 - 2 : 2, red, green, blue));
    EXPECT_EQ(red, 9);
    EXPECT_EQ(green, 2);
    r->SetFlipHor(false);
    for (int32_t mode = 0; mode <= kImgRefResizeLast; ++mode) {
        ASSERT_TRUE(r->Resize(9, 0, 0, mode, 15));
        r->Update();
        ASSERT_NE(r->DisplayDib(), nullptr) << mode;
        EXPECT_EQ(r->DisplayDib()->Width(), 15u) << mode;
        EXPECT_EQ(r->DisplayDib()->Height(), 9u) << mode;
    }
    r->SetAngle(std::numbers::pi / 2);
    r->Update();
    ASSERT_NE(r->DisplayDib(), nullptr);
    EXPECT_EQ(r->DisplayDib()->Width(), 9u);
    EXPECT_EQ(r->DisplayDib()->Height(), 15u);
    yqUnloadImageLibrary();
}

// When a record's pixels change, the drawing's image refresh fits its references to the new
// aspect, the side that is too small growing.
TEST_F(ImageRef, ReferencesTakeTheAspectOfAChangedPicture)
{
    ZvDbImage* image = Picture(10, 5);
    ZvDbImageRef* r = Ref(image, {0, 0}, 20, 10);
    CYqDib square;
    ASSERT_TRUE(square.Create(8, 8, 24, {}, false));
    ASSERT_TRUE(image->LoadDib(square));
    drw.UpdateImageRefs();
    EXPECT_TRUE(Near(r->Width(), 20.0) && Near(r->Height(), 20.0));
    EXPECT_EQ(image->flags & kImageFlagChanged, 0u);
}

// A copy into another drawing brings the record along, picture and all.
TEST_F(ImageRef, ACopyIntoAnotherDrawingBringsItsPicture)
{
    ZvDbImageRef* r = Ref(Picture(6, 3, 24, u"logo"), {0, 0}, 6, 3);
    ZvDbDrawing other;
    other.InitNew();
    auto* copy = static_cast<ZvDbImageRef*>(r->CloneToDrawing(*other.Blocks().FirstBlock()));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->Image(), nullptr);
    EXPECT_EQ(&copy->Image()->Drawing(), &other);
    EXPECT_EQ(copy->Image()->Name(), u"logo");
    ASSERT_NE(copy->Image()->Dib(), nullptr);
    EXPECT_NE(copy->Image()->Dib(), r->Image()->Dib());
    copy->Update();
    EXPECT_NE(copy->DisplayDib(), nullptr);
}

// A drawing of embedded, blank and file records and references of each reads back with every
// picture, a drawing read writes the same bytes again, and gives the fuzz targets their seeds.
TEST_F(ImageRef, ADrawingOfImagesSavesReadsAndSavesTheSameBytes)
{
    ZvDbImage* embedded = Picture(12, 7, 8, u"embedded");
    auto blank = std::make_unique<ZvDbImage>(drw);
    ASSERT_TRUE(blank->InitBlank(9, 5, 24));
    ZvDbImage* blankRecord = drw.Images().AddImage(std::move(blank), u"blank");
    ZvDbImage* missing = drw.Images().AddFromFile(u"file", u"no_such_picture.bmp");
    ASSERT_NE(missing, nullptr);
    Ref(embedded, {0, 0}, 12, 7)->SetAngle(0.7);
    Ref(blankRecord, {20, 0}, 9, 5)->SetFlipVer(true);
    Ref(missing, {40, 0}, 3, 3);
    const EntBytes bytes = ToMemory(drw);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    auto* readEmbedded = static_cast<ZvDbImage*>(back.Images().FindByName(u"embedded"));
    ASSERT_NE(readEmbedded, nullptr);
    ASSERT_NE(readEmbedded->Dib(), nullptr);
    EXPECT_TRUE(std::equal(readEmbedded->Dib()->Pixels().begin(), readEmbedded->Dib()->Pixels().end(),
                           embedded->Dib()->Pixels().begin(), embedded->Dib()->Pixels().end()));
    int32_t shown = 0;
    for (const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        if (const auto* r = dynamic_cast<const ZvDbImageRef*>(e)) {
            ASSERT_NE(r->Image(), nullptr);
            shown += r->DisplayDib() ? 1 : 0;
        }
    EXPECT_EQ(shown, 2);
    // What a drawing that was read writes, it reads back and writes alike.
    const EntBytes again = ToMemory(back);
    ZvDbDrawing third;
    ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
    EXPECT_EQ(ToMemory(third), again);

    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        for (const char* sub : {"entities", "annotations"}) {
            const std::filesystem::path folder = std::filesystem::path(corpus) / sub;
            std::filesystem::create_directories(folder);
            std::ofstream(folder / "images.zvd", std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
}

} // namespace
