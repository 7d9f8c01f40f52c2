// The Image Manager under Wine, driven by the timer: its grid, caption and path line, a row chosen
// and inserted; two pictures added from the real clipboard and a broken one refused; two pictures
// scanned through our stand-in TWAIN manager; Close and the close box. Its picture is kept.
#include "engine/annotations/ann_imageref.h"
#include "engine/annotations/ann_register.h"
#include "engine/base/yqdib.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_image.h"
#include "engine/dialogs/dlg_image_manager.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/window/wnd_twain.h"

#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A packed bitmap (information header and rows) of a colour ramp.
std::vector<uint8_t> ImgMgrPacked(uint32_t w, uint32_t h, uint8_t shade)
{
    // Create takes the rows before the columns, the reverse of this function's own parameters.
    CYqDib dib;
    EXPECT_TRUE(dib.Create(h, w, 24, {}, false));
    // Red grows with x and green with y while blue stays at shade, so pictures of different shade
    // can be told apart in the kept screenshots. The division by w keeps the value below 255: for
    // w = 64 the last column gets 63 * 255 / 64 = 251.
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            dib.SetPixelRgb(x, y, uint8_t(x * 255 / w), uint8_t(y * 255 / h), shade);
    // The first call gets an empty buffer and returns the size needed, which becomes the vector's
    // length; the second call fills it. The parentheses matter, since braces would ask for a
    // vector with that number as its one element.
    std::vector<uint8_t> file(dib.SaveToMemory({}, false));
    dib.SaveToMemory(file, false);
    // The file header is cut off because a CF_DIB block, like the input of LoadFromInfoBlock,
    // starts at the information header.
    return {file.begin() + kDibFileHeaderSize, file.end()};
}

bool ImgMgrPutClipboard(const std::vector<uint8_t>& block)
{
    // Opening fails while another program holds the clipboard. The caller learns that from false
    // and nothing has been changed.
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    // SetClipboardData requires memory allocated with GMEM_MOVEABLE, which has to be locked to get
    // an address and unlocked again before it is handed over.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, block.size());
    bool put = false;
    if (void* bytes = memory ? GlobalLock(memory) : nullptr) {
        std::memcpy(bytes, block.data(), block.size());
        GlobalUnlock(memory);
        // After a successful call the memory belongs to the system and must not be freed here. The
        // branch below frees it when the lock or the hand-over failed.
        put = SetClipboardData(CF_DIB, memory) != nullptr;
    }
    if (!put && memory)
        GlobalFree(memory);
    CloseClipboard();
    return put;
}

// Fixture with an empty drawing shown in the window. Tests fill its image table through Picture or
// through the dialog itself and read the result back with Names.
class ImageManagerWin32 : public DlgWin32Test {
protected:
    ImageManagerWin32()
    {
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window->SetBlock(model, false);
    }
    // Detaches the window while the drawing still exists; drw is destroyed after this body.
    ~ImageManagerWin32() override { window->SetBlock(nullptr, false); }
    // Lists the names in the order of the table's record chain, so a comparison also checks the
    // order in which pictures were added.
    std::vector<std::u16string> Names()
    {
        std::vector<std::u16string> names;
        for (const ZvDbTableRecord* r = drw.Images().FirstRecord(); r; r = r->NextRecord())
            names.push_back(r->Name());
        return names;
    }
    // Builds a picture in memory and adds it under the given name. The table takes over the
    // ZvDbImage, so the returned pointer is valid as long as the drawing keeps the record.
    ZvDbImage* Picture(std::u16string_view name, uint32_t w, uint32_t h, uint8_t shade)
    {
        CYqDib dib;
        const std::vector<uint8_t> packed = ImgMgrPacked(w, h, shade);
        EXPECT_TRUE(dib.LoadFromInfoBlock(packed));
        auto made = std::make_unique<ZvDbImage>(drw);
        EXPECT_TRUE(made->InitFromDib(&dib));
        ZvDbImage* image = drw.Images().AddImage(std::move(made), name);
        // The picture has no file behind it, so it is marked as embedded.
        image->flags |= kImageFlagEmbedded;
        return image;
    }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
};

TEST_F(ImageManagerWin32, TheGridShowsTheImagesAndInsertTakesTheChosenOne)
{
    ZvDbImage* const first = Picture(u"Ramp", 64, 40, 40);
    ZvDbImage* const second = Picture(u"Tall", 30, 60, 200);
    // One reference to the second picture and none to the first; the "1" read from column 4 of its
    // row comes from here.
    annAddImageRef(*model, second, {0, 0}, false, 3, 6);
    // The first picture is current at the start, so the final check on CurrentRecord can pass only
    // if the dialog changed it to the chosen row.
    first->MakeCurrent();
    std::wstring caption, path, cell;
    int rows = 0, columns = 0;
    Drive drive;
    drive.find = ByTemplate(kDlgImagesTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            rows = GridRowCount(d, kDlgImgGridId);
            columns = GridColumnCount(d, kDlgImgGridId);
            SelectGridRow(d, kDlgImgGridId, 1);
            return true;
        },
        [&](HWND d) {
            path = Field(d, kDlgImgPathId);
            std::u16string refs;
            // Without a row object the text stays empty and the comparison with "1" fails, instead
            // of the step crashing inside the open dialog.
            if (CYqTRow* row = GridRowObject(d, kDlgImgGridId, 1))
                row->GetCellText(nullptr, 4, refs);
            // The units are copied one by one, which loses nothing because wchar_t has 16 bits on
            // Windows.
            cell.assign(refs.begin(), refs.end());
            KeepDialogPicture(d, "images");
            Press(d, kDlgImgInsertId);
            return true;
        },
    };
    CmdImagesRecord record{&drw};
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgImages(*window, record)); }), kDlgImagesInsert);
    EXPECT_EQ(caption, L"Images  (2)");
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 6);
    EXPECT_EQ(cell, L"1");
    EXPECT_EQ(drw.Images().CurrentRecord(), second);
}

TEST_F(ImageManagerWin32, CloseAndTheCloseBoxEndWithoutInsert)
{
    Picture(u"Ramp", 16, 16, 0);
    for (const bool box : {false, true}) {
        Drive drive;
        drive.find = ByTemplate(kDlgImagesTemplate);
        drive.steps = {[box](HWND d) {
            if (box)
                PressCloseBox(d);
            else
                Press(d, kDlgImgCloseId);
            return true;
        }};
        CmdImagesRecord record{&drw};
        // The two ways out return different codes: the Close button gives kDlgImagesCancel, the
        // window's close box kDlgImagesClosed. Neither may be kDlgImagesInsert.
        EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgImages(*window, record)); }),
                  box ? kDlgImagesClosed : kDlgImagesCancel);
    }
}

TEST_F(ImageManagerWin32, AnUnloadedImageUpdatesItsReferencesWhenTheManagerCloses)
{
    // A real file is written first so that the image is loaded from disk, unlike the embedded ones
    // Picture makes.
    const fs::path file = fs::temp_directory_path() / "zv-imgmgr-unload.bmp";
    CYqDib dib;
    ASSERT_TRUE(dib.LoadFromInfoBlock(ImgMgrPacked(10, 6, 90)));
    ASSERT_TRUE(dib.SaveBmp(file.u16string()));
    ZvDbImage* const image = drw.Images().AddFromFile({}, file.u16string());
    ASSERT_TRUE(image && image->IsLoaded());
    // Clears any mark left by loading, so the manager starts with an image that counts as
    // unchanged.
    image->flags &= ~kImageFlagChanged;
    image->MakeCurrent();
    annAddImageRef(*model, image, {0, 0}, false, 10, 6);
    std::wstring status;
    Drive drive;
    drive.find = ByTemplate(kDlgImagesTemplate);
    drive.steps = {
        [](HWND d) {
            Press(d, kDlgImgUnloadId);
            return true;
        },
        [&](HWND d) {
            // Column 1 holds the status text. It is read in a step after Unload was pressed and
            // before the dialog closes, because the row objects belong to the open grid.
            std::u16string cell;
            if (CYqTRow* row = GridRowObject(d, kDlgImgGridId, 0))
                row->GetCellText(nullptr, 1, cell);
            status.assign(cell.begin(), cell.end());
            PressCloseBox(d);
            return true;
        },
    };
    CmdImagesRecord record{&drw};
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgImages(*window, record)); }), kDlgImagesClosed);
    EXPECT_EQ(status, L"Unloaded");
    EXPECT_FALSE(image->IsLoaded());
    // The references of the changed image were updated and the mark cleared.
    EXPECT_EQ(image->flags & kImageFlagChanged, 0u);
    // The error_code form does not throw, so a file that cannot be removed does not fail the test.
    std::error_code ignored;
    fs::remove(file, ignored);
}

TEST_F(ImageManagerWin32, ImagesSystemClipboardAddsTwoPicturesAndRefusesABrokenOne)
{
    // Replaces whatever the system clipboard held. Both of the first two additions read this same
    // block, hence two pictures from one copy.
    ASSERT_TRUE(ImgMgrPutClipboard(ImgMgrPacked(48, 32, 120)));
    int rowsAfter = 0;
    std::wstring caption;
    bool brokenPut = false;
    Drive drive;
    drive.find = ByTemplate(kDlgImagesTemplate);
    // Pressing Add brings up a popup menu; the scripted answers below choose the clipboard entry
    // and reply to the message box that follows.
    const auto add = [](HWND d) {
        Press(d, kDlgImgAddId);
        return true;
    };
    drive.steps = {
        add,
        add,
        [&](HWND d) {
            rowsAfter = GridRowCount(d, kDlgImgGridId);
            caption = Caption(d);
            KeepDialogPicture(d, "images-clipboard");
            // A header that claims more rows than the block holds.
            std::vector<uint8_t> broken = ImgMgrPacked(8, 8, 0);
            // The height is stored from byte 8 of the information header, low byte first. FF 7F
            // makes the low half 0x7FFF, so the header claims 32767 rows although 8 rows of 24
            // bytes follow.
            broken[8] = 0xFF;
            broken[9] = 0x7F;
            // The clipboard is exchanged while the manager is open, so the next Add meets the
            // broken block. The result is kept in a flag because gtest's ASSERT macros return void
            // and cannot be used in a step that returns bool.
            brokenPut = ImgMgrPutClipboard(broken);
            return true;
        },
        add,
        [](HWND d) {
            Press(d, kDlgImgCloseId);
            return true;
        },
    };
    // Answers are queued in the order they are needed: menu then No for each good picture, and
    // after the loop menu then OK for the refused one.
    for (int i = 0; i < 2; ++i) {
        answers.script.ExpectPopupMenu(kDlgImgMenuClipboard);
        answers.script.ExpectMessageBox(kIdNo);
    }
    answers.script.ExpectPopupMenu(kDlgImgMenuClipboard);
    answers.script.ExpectMessageBox(kIdOk);
    CmdImagesRecord record{&drw};
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgImages(*window, record)); }), kDlgImagesCancel);
    EXPECT_EQ(rowsAfter, 2);
    EXPECT_EQ(caption, L"Images  (2)");
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Clipboard_01", u"Clipboard_02"}));
    const auto* added = dynamic_cast<const ZvDbImage*>(drw.Images().FirstRecord());
    ASSERT_NE(added, nullptr);
    ASSERT_TRUE(added->IsLoaded());
    EXPECT_EQ(added->Dib()->Width(), 48u);
    EXPECT_EQ(added->Dib()->Height(), 32u);
    EXPECT_NE(added->flags & kImageFlagEmbedded, 0u);
    EXPECT_TRUE(brokenPut);
    // Checked with ASSERT because back() on an empty list would be undefined.
    ASSERT_FALSE(answers.script.Questions().empty());
    EXPECT_EQ(answers.script.Questions().back().text, u"Clipboard don't contain raster image");
    EXPECT_EQ(answers.script.PendingAnswers(), 0u);
}

// Points the shared TWAIN object at a scratch folder for the length of one test. A test calls
// CopyStandIn first, then ScriptScans, which needs the library handle, and opens the dialog last.
class ImageManagerScanWin32 : public ImageManagerWin32 {
protected:
    ImageManagerScanWin32()
    {
        // The test's name is part of the folder name, so tests of this fixture do not share a
        // folder. Leftovers of an earlier run are removed before it is created.
        scratch = fs::temp_directory_path() /
                  ("zv-imgscan-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
        fs::create_directories(scratch);
        kept = twain.managerFolder;
        twain.managerFolder = scratch.u16string();
    }
    ~ImageManagerScanWin32() override
    {
        // The library is released before the folder is deleted, since Windows does not delete a
        // DLL file that is still loaded.
        if (standIn)
            FreeLibrary(standIn);
        twain.managerFolder = kept;
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }
    // Our stand-in where the manager is looked for, held so that it can be scripted; false when
    // the library loaded from there is not ours.
    bool CopyStandIn()
    {
        const fs::path manager = scratch / "TWAIN_32.DLL";
        EXPECT_TRUE(fs::copy_file(zvTwainStandIn, manager));
        // Loading the same path again yields the same module, so steps scripted through this
        // handle are seen by whoever loads the manager from that folder later.
        standIn = LoadLibraryW(manager.c_str());
        return standIn && GetProcAddress(standIn, "TwainStandInState");
    }
    // The stand-in's one source, handing over each picture in turn and then closing.
    bool ScriptScans(std::initializer_list<const std::vector<uint8_t>*> pictures) const
    {
        using AddSource = int (*)();
        using AddStep = int (*)(uint32_t, const uint8_t*, uint32_t);
        const auto entry = [this](const char* name) {
            return reinterpret_cast<void*>(GetProcAddress(standIn, name));
        };
        const auto source = reinterpret_cast<AddSource>(entry("TwainStandInAddSource"));
        const auto step = reinterpret_cast<AddStep>(entry("TwainStandInAddStep"));
        // The source must get the number 1, because the steps below are added to source 1 by that
        // fixed number.
        if (!source || !step || source() != 1)
            return false;
        for (const std::vector<uint8_t>* picture : pictures)
            if (step(1, picture->data(), static_cast<uint32_t>(picture->size())) != 1)
                return false;
        return true;
    }

    // A reference to the program's shared object, not a copy; that is why managerFolder is put
    // back in the destructor.
    ZvTwain& twain = wndTwain();
    fs::path scratch;
    std::u16string kept;
    HMODULE standIn = nullptr;
};

TEST_F(ImageManagerScanWin32, TwoScannedPicturesAreAddedAsScans)
{
    if (!CopyStandIn())
        GTEST_SKIP() << "the system's own TWAIN_32.DLL was loaded in place of the stand-in";
    const std::vector<uint8_t> one = ImgMgrPacked(20, 10, 30);
    const std::vector<uint8_t> two = ImgMgrPacked(12, 18, 220);
    ASSERT_TRUE(ScriptScans({&one, &two}));
    int rows = 0;
    Drive drive;
    drive.find = ByTemplate(kDlgImagesTemplate);
    drive.steps = {
        [](HWND d) {
            Press(d, kDlgImgAddId);
            return true;
        },
        [&](HWND d) {
            // Scanning goes on after Add was pressed. Returning false makes the timer try this
            // step again until the source has closed and both rows are there.
            if (twain.sourceOpen || GridRowCount(d, kDlgImgGridId) < 2)
                return false;
            rows = GridRowCount(d, kDlgImgGridId);
            KeepDialogPicture(d, "images-scan");
            Press(d, kDlgImgCloseId);
            return true;
        },
    };
    // One menu choice covers the whole scan, but each picture asks its own question, hence one
    // popup answer and two message box answers.
    answers.script.ExpectPopupMenu(kDlgImgMenuScan);
    answers.script.ExpectMessageBox(kIdNo);
    answers.script.ExpectMessageBox(kIdNo);
    CmdImagesRecord record{&drw};
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgImages(*window, record)); }), kDlgImagesCancel);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Scan_01", u"Scan_02"}));
    // The picture added last is the current one, so its 12 x 18 size shows that the two scans
    // arrived in the scripted order.
    const auto* second = dynamic_cast<const ZvDbImage*>(drw.Images().CurrentRecord());
    ASSERT_TRUE(second && second->IsLoaded());
    EXPECT_EQ(second->Dib()->Width(), 12u);
    EXPECT_EQ(second->Dib()->Height(), 18u);
    // The manager has to be closed again by the time the dialog is gone.
    EXPECT_FALSE(twain.managerOpen);
}

} // namespace
