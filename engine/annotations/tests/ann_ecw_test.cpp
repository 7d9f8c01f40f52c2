// ECW images over the image layer: the rectangle from the georeference for both signs of the cell
// sizes, compressed files refused with nothing added, the added image reported once, the record
// reopening its file or keeping its rectangle, cut at every length and lied to in every 4-byte
// field, the missing-function message told once through the answer seam, read-only grips and
// transforms, the property rows, and the reading and drawing of whole and partial views.
#include "engine/entities/tests/ent_test_support.h"

#include "engine/annotations/ann_ecw.h"
#include "engine/annotations/ann_register.h"
#include "engine/annotations/tests/ann_ecw_support.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqlist.h"
#include "engine/database/db_file.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_image.h"
#include "engine/database/db_prop_desc.h"
#include "engine/geometry/ge_regen.h"
#include "engine/runtime/api_state.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class EcwImageTest : public EntDrawingTest {
protected:
    EcwImageTest()
    {
        annRegisterClasses();
        folder = fs::temp_directory_path() /
                 ("zv-ecwimage-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    ~EcwImageTest() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // A 20 x 10 raster from (1000, 5000) with cells of 0.5 and -0.5.
    std::u16string Raster(const std::string& name, double cellX = 0.5, double cellY = -0.5) const
    {
        return annEcwWriteRaster(folder / name, 20, 10, 1000, 5000, cellX, cellY);
    }

    EntBytes DrawingBytes()
    {
        const uint32_t measured = drw.MeasureStream(nullptr, 0);
        EntBytes bytes(measured);
        drw.MeasureStream(bytes.data(), measured);
        bytes.resize(measured - kZvdSignatureBytes);
        return bytes;
    }

    static ZvDbECW* OnlyImage(ZvDbDrawing& d)
    {
        for (ZvDbEntity* e = d.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
            if (ZvDbECW* image = annAsEcw(e))
                return image;
        return nullptr;
    }

    AnnEcwLayerScope layer;
    fs::path folder;
};

double EcwReal(ZvDbEntity& e, int32_t id)
{
    apiRegisters().real = std::nan("");
    EXPECT_TRUE(e.GetProp(id)) << id;
    return apiRegisters().real;
}

int32_t EcwInt(ZvDbEntity& e, int32_t id)
{
    apiRegisters().integer = -1;
    EXPECT_TRUE(e.GetProp(id)) << id;
    return apiRegisters().integer;
}

} // namespace

// The image covers its georeferenced area: a negative cell size puts the origin on the far side.
TEST_F(EcwImageTest, TheGeoreferencePlacesTheImageForBothCellSigns)
{
    struct Case {
        uint32_t columns;
        uint32_t rows;
        double cellX;
        double cellY;
        CGeRect frame; // left, bottom, right, top
    };
    const Case cases[] = {
        {2000, 1000, 0.5, -0.5, {1000, 4500, 2000, 5000}},
        {20, 10, 0.5, 0.5, {1000, 5000, 1010, 5005}},
        {20, 10, -0.5, -0.5, {990, 4995, 1000, 5000}},
        {20, 10, -2.0, 4.0, {960, 5000, 1000, 5040}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cellX);
        SCOPED_TRACE(c.cellY);
        const std::u16string file =
            annEcwWriteRaster(folder / "geo.bmp", c.columns, c.rows, 1000, 5000, c.cellX, c.cellY);
        ZvDbECW* image = annAddEcw(*model, file);
        ASSERT_NE(image, nullptr);
        EXPECT_DOUBLE_EQ(EcwReal(*image, kEcwPropXMin), c.frame.left);
        EXPECT_DOUBLE_EQ(EcwReal(*image, kEcwPropYMin), c.frame.bottom);
        EXPECT_DOUBLE_EQ(EcwReal(*image, kEcwPropXMax), c.frame.right);
        EXPECT_DOUBLE_EQ(EcwReal(*image, kEcwPropYMax), c.frame.top);
        EXPECT_DOUBLE_EQ(EcwReal(*image, kEcwPropW), c.frame.right - c.frame.left);
        EXPECT_DOUBLE_EQ(EcwReal(*image, kEcwPropScaleX), std::fabs(c.cellX));
        EXPECT_DOUBLE_EQ(EcwReal(*image, kEcwPropScaleY), std::fabs(c.cellY));
        EXPECT_EQ(EcwInt(*image, kEcwPropWPix), int32_t(c.columns));
        EXPECT_EQ(EcwInt(*image, kEcwPropHPix), int32_t(c.rows));
        EXPECT_EQ(EcwInt(*image, kEcwPropCBit), 3);
        EXPECT_TRUE(image->GetProp(kEcwPropLoaded));
        EXPECT_TRUE(apiRegisters().boolean);
        EXPECT_DOUBLE_EQ(image->Extents().left, c.frame.left);
        EXPECT_DOUBLE_EQ(image->Extents().top, c.frame.top);
        model->RemoveEntity(*image);
    }
}

// ECW and JPEG 2000 files, files that are missing, paths past the image records' bound and a
// library that is not there add nothing, report nothing and leave the drawing unmodified.
TEST_F(EcwImageTest, RefusedFilesAddNothing)
{
    std::ofstream(folder / "map.ecw", std::ios::binary) << std::string("\x65\x02\x01\x00 not read", 13);
    std::ofstream(folder / "map.jp2", std::ios::binary)
        << std::string("\x00\x00\x00\x0C\x6A\x50\x20\x20\x0D\x0A\x87\x0A\x00\x00", 14);
    std::ofstream(folder / "map.wld") << "1\n0\n0\n-1\n0\n0\n";
    const std::u16string longName = (folder / (std::string(260, 'a') + ".bmp")).u16string();
    const size_t before = model->Entities().Count();
    for (const std::u16string& name : {(folder / "map.ecw").u16string(), (folder / "map.jp2").u16string(),
                                       (folder / "none.bmp").u16string(), longName, std::u16string()})
        EXPECT_EQ(annAddEcw(*model, name), nullptr);
    EXPECT_EQ(entEcwOpenView((folder / "map.jp2").u16string()), nullptr);
    entEcwFreeLibrary();
    const std::u16string good = Raster("good.bmp");
    EXPECT_EQ(annAddEcw(*model, good), nullptr);
    EXPECT_EQ(model->Entities().Count(), before);
    EXPECT_TRUE(Seen().empty());
    EXPECT_FALSE(drw.modified);
}

// The added image is one undoable step with its event, and the drawing is modified.
TEST_F(EcwImageTest, AddingReportsOnce)
{
    drw.UndoManager().BeginGroup();
    ZvDbECW* image = annAddEcw(*model, Raster("a.bmp"));
    drw.UndoManager().EndGroup();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].kind, kEventAddEntity);
    EXPECT_TRUE(drw.modified);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_TRUE(image->IsDeleted());
    ASSERT_TRUE(drw.UndoManager().Redo(*model));
    EXPECT_FALSE(image->IsDeleted());
    EXPECT_EQ(annNewEcw(*model)->IsLoaded(), false);
}

// Read again the record opens its file, whose georeference replaces the stored rectangle; with
// the file gone the stored rectangle stays and the image has no view.
TEST_F(EcwImageTest, TheRecordReopensItsFileOrKeepsItsRectangle)
{
    const std::u16string file = Raster("r.bmp");
    ZvDbECW* image = annAddEcw(*model, file);
    ASSERT_NE(image, nullptr);
    image->SetBorder(false);
    const EntBytes bytes = DrawingBytes();

    // The file moved in the world since: the reading takes the new place.
    annEcwWriteRaster(folder / "r.bmp", 20, 10, 3000, 7000, 1.0, -1.0);
    {
        ZvDbDrawing back;
        ASSERT_TRUE(back.LoadFromMemory(bytes.data(), uint32_t(bytes.size())));
        ZvDbECW* read = OnlyImage(back);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->IsLoaded());
        EXPECT_FALSE(read->HasBorder());
        EXPECT_EQ(read->FileName(), file);
        EXPECT_DOUBLE_EQ(read->Left(), 3000.0);
        EXPECT_DOUBLE_EQ(read->Bottom(), 6990.0);
    }
    // An open file cannot be deleted on Windows: the image first takes another file, which closes
    // its view of this one.
    ASSERT_TRUE(image->OpenFile(nullptr, Raster("other.bmp")));
    ASSERT_TRUE(fs::remove(folder / "r.bmp"));
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), uint32_t(bytes.size())));
    ZvDbECW* kept = OnlyImage(back);
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->IsLoaded());
    EXPECT_TRUE(kept->GetProp(kEcwPropLoaded));
    EXPECT_FALSE(apiRegisters().boolean);
    EXPECT_EQ(kept->FileName(), file);
    EXPECT_DOUBLE_EQ(kept->Left(), 1000.0);
    EXPECT_DOUBLE_EQ(kept->Bottom(), 4995.0);
    EXPECT_DOUBLE_EQ(kept->Extents().right, 1010.0);

    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const fs::path seeds = fs::path(corpus) / "annotations";
        fs::create_directories(seeds);
        std::ofstream(seeds / "ecw-images.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
}

// The record of an image with a view, cut at every length, fails; with each 4-byte field made to
// lie it fails or reads an image of finite extents and a bounded name.
TEST_F(EcwImageTest, CutAndLyingRecordsFailOrReadSafely)
{
    ZvDbECW* image = annAddEcw(*model, Raster("c.bmp"));
    ASSERT_NE(image, nullptr);
    const EntBytes bytes = EntSave(*image);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        ZvDbEntity* read = model->NewEntity(kEntTypeEcw, false);
        ASSERT_NE(read, nullptr);
        EXPECT_FALSE(EntLoad(*read, EntBytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut)), kZvdVersion))
            << cut;
        model->RemoveEntity(*read);
    }
    for (size_t at = 0; at + 4 <= bytes.size(); ++at)
        for (const uint32_t lie : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x100u}) {
            EntBytes lying = bytes;
            std::memcpy(lying.data() + at, &lie, 4);
            ZvDbEntity* read = model->NewEntity(kEntTypeEcw, false);
            ASSERT_NE(read, nullptr);
            if (EntLoad(*read, lying, kZvdVersion)) {
                const ZvDbECW& e = *annAsEcw(read);
                EXPECT_TRUE(std::isfinite(e.Extents().left) && std::isfinite(e.Extents().right) &&
                            std::isfinite(e.Extents().bottom) && std::isfinite(e.Extents().top))
                    << at;
                EXPECT_GT(e.Width(), 0.0) << at;
                EXPECT_LE(e.FileName().size(), kImageFileNameMax) << at;
            }
            model->RemoveEntity(*read);
        }
}

// A library that lacks a function is told once, through the answer seam, with the error icon;
// later binds answer at once and no image can be made.
TEST_F(EcwImageTest, AMissingFunctionIsToldOnceThroughTheAnswerSeam)
{
    struct Case {
        const char* lacking;
        const char16_t* message;
    };
    const Case cases[] = {
        {"NCSOpenFileViewW", u"Can't find function 'NCSOpenFileView'"},
        {"NCSCloseFileViewEx", u"Can't find function 'NCSCloseFileViewEx'"},
        {"NCSGetViewFileInfo", u"Can't find function 'NCSGetViewFileInfo'"},
        {"NCSSetFileView", u"Can't find function 'NCSSetFileView'"},
        {"NCSReadViewLineBGR", u"Can't find function 'NCSReadViewLineBGR'"},
    };
    const std::u16string file = Raster("m.bmp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lacking);
        CYqScriptedAnswers answers;
        YqAnswersScope scope(answers);
        {
            AnnEcwLayerScope lacking(c.lacking);
            EXPECT_FALSE(entEcwReady());
            EXPECT_TRUE(entEcwLoadLibrary());
            EXPECT_TRUE(entEcwBindSymbols([](const char* name) { return EcwLayerSymbol(name); }));
            EXPECT_EQ(annAddEcw(*model, file), nullptr);
        }
        ASSERT_EQ(answers.Questions().size(), 1u);
        EXPECT_EQ(answers.Questions()[0].text, c.message);
        EXPECT_EQ(answers.Questions()[0].style & kMbIconError, kMbIconError);
    }
    // Bound whole again, nothing is told.
    CYqScriptedAnswers answers;
    YqAnswersScope scope(answers);
    AnnEcwLayerScope whole;
    EXPECT_TRUE(entEcwReady());
    EXPECT_NE(annAddEcw(*model, file), nullptr);
    EXPECT_TRUE(answers.Questions().empty());
}

// The image stays where its georeference puts it: grips are shown but not moved, transforms do
// nothing, it is not copied; its rows show the file and the border is the one setting.
TEST_F(EcwImageTest, GripsTransformsAndRows)
{
    ZvDbECW* image = annAddEcw(*model, Raster("g.bmp"));
    ASSERT_NE(image, nullptr);
    const CGeRect was = image->Extents();
    const CGePoint corners[] = {{1000, 4995}, {1000, 5000}, {1010, 5000}, {1010, 4995}};
    for (int32_t n = 0; n < 4; ++n) {
        ZvGrip grip;
        ASSERT_TRUE(image->GetGrip(n, grip));
        EXPECT_DOUBLE_EQ(grip.position.x, corners[n].x);
        EXPECT_DOUBLE_EQ(grip.position.y, corners[n].y);
        EXPECT_FALSE(image->PutGrip(n, {0, 0}, 0, 1));
    }
    ZvGrip none;
    EXPECT_FALSE(image->GetGrip(4, none));
    EXPECT_FALSE(image->GetGrip(-1, none));
    image->Move({5, 5});
    image->Scale({0, 0}, 2, 2);
    image->Rotate({0, 0}, 1);
    image->Mirror({0, 0}, {1, 1});
    image->Update();
    EXPECT_EQ(image->Extents().left, was.left);
    EXPECT_EQ(image->Extents().top, was.top);
    EXPECT_EQ(image->Clone(*model), nullptr);
    CYqList items;
    image->Regen(items, nullptr, {});
    EXPECT_EQ(items.Count(), 1u);
    EXPECT_TRUE(image->HitRect({1004, 4996, 1006, 4998}, false, true, kRegenStepNone));
    EXPECT_FALSE(image->HitRect({1004, 4996, 1006, 4998}, true, false, kRegenStepNone));
    EXPECT_TRUE(image->HitRect({995, 4996, 1001, 4998}, true, false, kRegenStepNone));
    EXPECT_TRUE(image->HitRect({900, 4900, 1100, 5100}, false, false, kRegenStepNone));

    const int32_t common = image->GetPropRowCountAll() - image->GetPropRowCount();
    EXPECT_EQ(image->GetPropRowCount(), 9);
    const std::vector<std::pair<int32_t, std::u16string>> texts{
        {kEcwRowName, u"g.bmp"}, {kEcwPropFileName, (folder / "g.bmp").u16string()}, {kEcwRowSize, u"20 x 10 x 3"},
        {kEcwPropBorder, u"1"}};
    for (const auto& [id, text] : texts) {
        std::u16string got;
        EXPECT_TRUE(image->GetPropText(id, got)) << id;
        EXPECT_EQ(got, text) << id;
    }
    ZvPropDesc desc;
    ASSERT_TRUE(image->GetPropRowAll(common + 3, desc));
    EXPECT_EQ(desc.id, kEcwRowSize);
    for (const int32_t id : {kEcwRowName, kEcwPropFileName, kEcwRowSize, kEcwPropW, kEcwPropScaleX})
        EXPECT_FALSE(image->PutPropText(id, u"7")) << id;
    Forget();
    EXPECT_TRUE(image->PutPropText(kEcwPropBorder, u"0"));
    EXPECT_FALSE(image->HasBorder());
    ASSERT_EQ(SeenProps(), std::vector<int32_t>{kEcwPropBorder});
    apiRegisters().real = 3.0;
    EXPECT_FALSE(image->PutProp(kEcwPropW, kApiTypeReal));
}

// Reading a rectangle delivers bottom-up lines of the nearest pixels; drawing reads the whole image
// when the destination lies inside the clip, else the clipped part snapped to whole image pixels.
TEST_F(EcwImageTest, ReadingAndDrawingViews)
{
    ZvDbECW* image = annAddEcw(*model, Raster("v.bmp"));
    ASSERT_NE(image, nullptr);
    void* view = image->View();
    std::vector<uint8_t> buffer(4 * 12);
    uint32_t w = 0;
    uint32_t h = 0;
    ASSERT_TRUE(entEcwReadView(view, 2, 1, 5, 2, 99, 99, 12, buffer, w, h));
    EXPECT_EQ(w, 4u);
    EXPECT_EQ(h, 2u);
    // The last line of the buffer is the top row.
    const uint32_t topLeft = annEcwPattern(2, 1);
    EXPECT_EQ(buffer[12 + 0], uint8_t(topLeft));
    EXPECT_EQ(buffer[12 + 2], uint8_t(topLeft >> 16));
    EXPECT_EQ(buffer[0 + 1], uint8_t(annEcwPattern(2, 2) >> 8));
    std::vector<uint8_t> small(8);
    EXPECT_FALSE(entEcwReadView(view, 2, 1, 5, 2, 99, 99, 12, small, w, h));
    EXPECT_FALSE(entEcwReadView(view, 5, 1, 2, 2, 99, 99, 12, buffer, w, h));
    std::vector<uint8_t> wide(80 * 2);
    EXPECT_FALSE(entEcwReadView(view, 2, 1, 25, 2, 99, 99, 80, wide, w, h));

    std::vector<EcwPicture> put;
    const auto collect = [&put](const EcwPicture& p) {
        put.push_back(p);
        put.back().bits = {};
        return true;
    };
    // Wholly inside: the whole image at the destination's size, never more than its own.
    const EcwPixelRect client{0, 0, 499, 399};
    ASSERT_TRUE(entEcwDrawViewWith(100, 300, 200, 100, &client, view, 20, 10, collect));
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0].x, 100);
    EXPECT_EQ(put[0].y, 201);
    EXPECT_EQ(put[0].width, 200);
    EXPECT_EQ(put[0].height, 100);
    EXPECT_EQ(put[0].srcWidth, 20u);
    EXPECT_EQ(put[0].srcHeight, 10u);
    // Partly inside: 10 pixels per image pixel; the clip's left edge at 135 starts at column 3
    // drawn from 130, its bottom at 255 ends with row 5, drawn down to 261.
    put.clear();
    const EcwPixelRect clip{135, 0, 499, 255};
    ASSERT_TRUE(entEcwDrawViewWith(100, 300, 200, 100, &clip, view, 20, 10, collect));
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0].x, 130);
    EXPECT_EQ(put[0].width, 170);
    EXPECT_EQ(put[0].y, 201);
    EXPECT_EQ(put[0].height, 60);
    EXPECT_EQ(put[0].srcWidth, 17u);
    EXPECT_EQ(put[0].srcHeight, 6u);
    // Nothing for a destination of one pixel, one outside the clip or no view.
    put.clear();
    EXPECT_FALSE(entEcwDrawViewWith(100, 300, 1, 100, &client, view, 20, 10, collect));
    EXPECT_FALSE(entEcwDrawViewWith(600, 300, 50, 50, &client, view, 20, 10, collect));
    EXPECT_FALSE(entEcwDrawViewWith(100, 300, 50, 50, &client, nullptr, 20, 10, collect));
    EXPECT_TRUE(put.empty());
    // Natively there is no device to draw into.
    EXPECT_FALSE(entEcwDrawView(100, 300, 200, 100, nullptr, &client, view, 20, 10));
}
