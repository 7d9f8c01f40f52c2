// The Image Manager without its window: the cells of each state, sizes in Kb, sorting and
// renaming; pictures added from the clipboard (a block checked whole before use, a bad one adding
// nothing), saved to a file or embedded under "Clipboard_01" and on; files that give no picture
// refused; deleting an image in use only after the question; unloading marks the change.
#include "engine/annotations/ann_imageref.h"
#include "engine/annotations/ann_register.h"
#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqdib.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_image.h"
#include "engine/dialogs/dlg_image_manager.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_clipboard.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The clipboard's block of a picture: the BMP file image without its 14-byte file header.
std::vector<uint8_t> ImgClipBlock(uint32_t w, uint32_t h, uint32_t bits)
{
    // Create takes the height before the width, so w and h change places in the next call;
    // ImgClipBlock(6, 5, 24) is later shown as "6 x 5 x 24".
    CYqDib dib;
    EXPECT_TRUE(dib.Create(h, w, bits, {}, false));
    // Two passes: the call with no buffer gives the byte count that sizes the vector, and the
    // second call fills it.
    std::vector<uint8_t> file(dib.SaveToMemory({}, false));
    dib.SaveToMemory(file, false);
    // Dropping the file header puts the info header at offset 0, which is why a test below can
    // reach the height at byte 8.
    return {file.begin() + kDibFileHeaderSize, file.end()};
}

TEST(DlgImageCells, SizesInKbFollowTheRule)
{
    // Only 0 bytes may show as 0 Kb, so 1 to 1023 show 1 Kb. Above that the part over a whole Kb
    // is not rounded up: 5 * 1024 * 1024 + 7 bytes are a little over 5120 Kb and show 5120.
    struct Case {
        uint64_t bytes;
        std::u16string_view text;
    };
    for (const Case& c : {Case{0, u"0 Kb"}, Case{1, u"1 Kb"}, Case{1000, u"1 Kb"}, Case{1023, u"1 Kb"},
                          Case{1024, u"1 Kb"}, Case{2048, u"2 Kb"}, Case{5 * 1024 * 1024 + 7, u"5120 Kb"}})
        EXPECT_EQ(dlgImageKbText(c.bytes), c.text) << c.bytes;
}

class DlgImageManager : public WindowFixture {
protected:
    DlgImageManager()
    {
        annRegisterClasses();
        // The last test opens the manager through wndDialogs(), which reaches it once these hooks
        // are installed.
        dlgInstallWindowHooks();
        // Clearing first drops texts an earlier test may have left, so the English wording
        // compared below is the built-in one.
        yqLangClear();
        yqLangAddDefaults();
        drawing.InitNew();
        model = drawing.Blocks().FirstBlock();
        window->SetBlock(model, false);
        // The folder bears the running test's name, so tests do not meet each other's files; it is
        // emptied first in case an earlier run ended before its cleanup.
        scratch = fs::temp_directory_path() /
                  ("zv-imgmgr-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    ~DlgImageManager() override
    {
        // The window lets go of the block while the drawing that owns it still exists.
        window->SetBlock(nullptr, false);
        yqLangClear();
        // The overload with an error code does not throw for a file system error, which matters
        // inside a destructor.
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }
    ZvDbImage* Blank(std::u16string_view name, int32_t w, int32_t h)
    {
        // 24 bits a pixel make a row of 40 pixels 120 bytes long, the figure the size cell is
        // checked with.
        ZvDbImage* image = drawing.Images().AddBlank(name);
        EXPECT_TRUE(image && image->InitBlank(w, h, 24));
        return image;
    }
    std::u16string Names()
    {
        // Follows the table's own record chain, so the string shows order as well as content: two
        // pasted pictures give "Clipboard_01;Clipboard_02;".
        std::u16string names;
        for (const ZvDbTableRecord* r = drawing.Images().FirstRecord(); r; r = r->NextRecord())
            names += r->Name() + u";";
        return names;
    }
    void PickFile(const fs::path& file)
    {
        // The script runs later, when the file dialog is opened, so the path is captured by value.
        // The answer 1 accepts the dialog, and the chosen name goes back through the dialog's own
        // data.
        answers.ExpectDialog(1, [file](void* asked) {
            static_cast<YqFileDialogData*>(asked)->fileName = file.u16string();
        });
    }
    std::u16string LastMessage() const
    {
        // Searched from the end and by kind, because choosers are recorded among the questions
        // too; an empty string means no message was shown.
        for (auto q = answers.Questions().rbegin(); q != answers.Questions().rend(); ++q)
            if (q->kind == YqAskKind::Message)
                return q->text;
        return {};
    }

    // Declared before the window, so it is destroyed after it.
    ZvDbDrawing drawing;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window = MakeWindow();
    // Must precede the scope, which refers to it; members are built in this order and destroyed in
    // the reverse one.
    CYqScriptedAnswers answers;
    YqAnswersScope scope{answers};
    const WndInstallScope<WndStandInClipboard> clipboardScope;
    WndStandInClipboard& clipboard = clipboardScope.Get();
    DlgImagesData data;
    fs::path scratch;
};

TEST_F(DlgImageManager, EachStateShowsItsCellsAndRowsSortAndRename)
{
    ZvDbImage* blank = Blank(u"beta", 40, 30);
    // The file does not exist, yet a record is still made; it stands for the "Not found" state
    // with no size.
    ZvDbImage* missing = drawing.Images().AddFromFile(u"Alpha", (scratch / "gone.bmp").u16string());
    ZvDbImage* embedded = Blank(u"gamma", 8, 8);
    // The flags are set by hand to reach the loaded and embedded state without reading a file.
    embedded->flags = (embedded->flags & ~kImageFlagBlank) | kImageFlagFound | kImageFlagLoaded | kImageFlagEmbedded;
    annAddImageRef(*model, blank, {0, 0}, false, 4, 3);
    annAddImageRef(*model, blank, {5, 0}, false, 4, 3);
    // Counts the two references just added, before column 4 is read as "2".
    drawing.CountRecordUsage();
    ASSERT_TRUE(blank && missing && embedded);

    EXPECT_EQ(dlgImageCellText(*blank, 0), u"beta");
    EXPECT_EQ(dlgImageCellText(*blank, 1), u"Created");
    // 3600 bytes are about 3.5 Kb, so the fraction is dropped and not rounded to the nearest.
    EXPECT_EQ(dlgImageCellText(*blank, 2), u"3 Kb"); // 120-byte rows, 30 of them
    EXPECT_EQ(dlgImageCellText(*blank, 3), u"40 x 30 x 24");
    EXPECT_EQ(dlgImageCellText(*blank, 4), u"2");
    EXPECT_EQ(dlgImageCellText(*missing, 1), u"Not found");
    EXPECT_EQ(dlgImageCellText(*missing, 2), u"0 Kb");
    EXPECT_EQ(dlgImageCellText(*missing, 3), u"0");
    EXPECT_EQ(dlgImageCellText(*missing, 5), (scratch / "gone.bmp").u16string());
    EXPECT_EQ(dlgImageCellText(*embedded, 1), u"Loaded");
    EXPECT_EQ(dlgImageCellText(*embedded, 5), u"Embedded");
    // Embedded and Found stay set; with Loaded alone cleared the cell turns to "Unloaded", not
    // "Not found".
    embedded->flags &= ~kImageFlagLoaded;
    EXPECT_EQ(dlgImageCellText(*embedded, 1), u"Unloaded");

    EXPECT_LT(dlgImageCompare(*missing, *blank, 0), 0) << "Alpha before beta, whatever the case";
    // The use counts decide here, 2 against 0.
    EXPECT_GT(dlgImageCompare(*blank, *missing, 4), 0);
    // The two states read "Created" and "Not found", yet this column puts neither row first.
    EXPECT_EQ(dlgImageCompare(*blank, *missing, 1), 0);
    EXPECT_EQ(dlgImagesCaption(3), u"Images  (3)");

    // The row finds its image by id. A refused edit returns false and must leave the name alone:
    // "alpha" clashes with "Alpha" whatever the case, an empty name is no name, and the path
    // column takes no text.
    CImgRow row(*window, blank->id);
    EXPECT_FALSE(row.SetCellText(nullptr, 0, u"alpha")) << "the name of another image";
    EXPECT_FALSE(row.SetCellText(nullptr, 0, u""));
    EXPECT_FALSE(row.SetCellText(nullptr, 5, u"other"));
    EXPECT_EQ(blank->Name(), u"beta");
    EXPECT_TRUE(row.SetCellText(nullptr, 0, u"delta"));
    EXPECT_EQ(blank->Name(), u"delta");

    // The ids come in table order, so the rename to "delta" has not moved the first row.
    dlgImagesRefill(*window, data);
    EXPECT_EQ(data.ids, (std::vector<uint64_t>{blank->id, missing->id, embedded->id}));
}

TEST_F(DlgImageManager, ClipboardPicturesAreCheckedWholeAndAddedUnderFreeNames)
{
    // Nothing on the clipboard, then a block whose rows run past its end: nothing is added.
    EXPECT_FALSE(dlgImagesAddClipboard(*window, data, 0));
    EXPECT_EQ(LastMessage(), u"Clipboard don't contain raster image");
    // 16 pixels at 24 bits are 48 bytes a row, 768 in all; with 5 bytes gone the header is intact
    // but the last row is short.
    std::vector<uint8_t> cut = ImgClipBlock(16, 16, 24);
    cut.resize(cut.size() - 5);
    clipboard.bitmap = cut;
    EXPECT_FALSE(dlgImagesAddClipboard(*window, data, 0));
    EXPECT_EQ(LastMessage(), u"Clipboard don't contain raster image");
    std::vector<uint8_t> lying = ImgClipBlock(4, 4, 8);
    // Byte 8 starts the little-endian height in the info header. The two bytes make its low half
    // 0x7FFF, 32767, while the block carries 4 rows.
    lying[8] = 0xFF; // a height far beyond the block's rows
    lying[9] = 0x7F;
    clipboard.bitmap = lying;
    EXPECT_FALSE(dlgImagesAddClipboard(*window, data, 0));
    // None of the refusals may leave a half-made record behind.
    EXPECT_EQ(drawing.Images().FirstRecord(), nullptr);

    // Two pictures kept in the drawing.
    clipboard.bitmap = ImgClipBlock(6, 5, 24);
    // The clipboard blocks seed the bitmap readers' fuzz target.
    for (int i = 0; const std::vector<uint8_t>* block : {&cut, &lying, &*clipboard.bitmap})
        yqWriteFuzzSeed("yqdib_fuzz", {reinterpret_cast<const char*>(block->data()), block->size()}, 19610 + i++);
    // No to the question keeps the picture inside the drawing, so no file chooser is scripted. The
    // second pass finds Clipboard_01 taken and must go on to 02.
    for (int i = 0; i < 2; ++i) {
        answers.ExpectMessageBox(kIdNo);
        EXPECT_TRUE(dlgImagesAddClipboard(*window, data, 0));
    }
    EXPECT_EQ(Names(), u"Clipboard_01;Clipboard_02;");
    // An added picture becomes the table's current record, which is how the test gets hold of it.
    const auto* second = dynamic_cast<const ZvDbImage*>(drawing.Images().CurrentRecord());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Name(), u"Clipboard_02");
    EXPECT_NE(second->flags & kImageFlagEmbedded, 0u);
    EXPECT_EQ(dlgImageCellText(*second, 3), u"6 x 5 x 24");
    EXPECT_EQ(data.current, second->id);

    // A third one saved into a file first, and added from it.
    answers.ExpectMessageBox(kIdYes);
    // The answers are queued in the order they are asked for: first Yes to saving, then the
    // chooser. The image is then named after the file, "pasted", not with a clipboard number.
    PickFile(scratch / "pasted.bmp");
    EXPECT_TRUE(dlgImagesAddClipboard(*window, data, 0));
    EXPECT_EQ(Names(), u"Clipboard_01;Clipboard_02;pasted;");
    const auto* saved = dynamic_cast<const ZvDbImage*>(drawing.Images().CurrentRecord());
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->IsLoaded());
    // Read from its file, the picture is not embedded.
    EXPECT_EQ(saved->flags & kImageFlagEmbedded, 0u);
    EXPECT_TRUE(fs::exists(scratch / "pasted.bmp"));
    // The save chooser cancelled: nothing added, nothing said.
    answers.ExpectMessageBox(kIdYes);
    answers.ExpectDialog(0);
    EXPECT_FALSE(dlgImagesAddClipboard(*window, data, 0));
    EXPECT_EQ(Names(), u"Clipboard_01;Clipboard_02;pasted;");
}

TEST_F(DlgImageManager, AFileThatGivesNoPictureLeavesTheTable)
{
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // manager reads it.
    std::ofstream(scratch / "text.bmp") << "not a bitmap";
    PickFile(scratch / "text.bmp");
    EXPECT_FALSE(dlgImagesAddFile(*window, data, 0));
    EXPECT_EQ(LastMessage(), yqLangText(kDlgImagesAddError));
    // The refused file's record must not stay in the table.
    EXPECT_EQ(drawing.Images().FirstRecord(), nullptr);

    CYqDib dib;
    // Height 3, width 4: a real bitmap as the counterpart to the text file.
    ASSERT_TRUE(dib.Create(3, 4, 24, {}, false));
    ASSERT_TRUE(dib.SaveBmp((scratch / "tile.bmp").u16string()));
    PickFile(scratch / "tile.bmp");
    EXPECT_TRUE(dlgImagesAddFile(*window, data, 0));
    EXPECT_EQ(Names(), u"tile;");
    // The add refreshes the list itself; the test makes no refill.
    EXPECT_EQ(data.ids.size(), 1u);
}

TEST_F(DlgImageManager, DeletingAnImageInUseAsksAndNoKeepsEverything)
{
    ZvDbImage* first = Blank(u"first", 4, 4);
    ZvDbImage* used = Blank(u"used", 4, 4);
    std::vector<ZvDbImageRef*> refs;
    for (int i = 0; i < 3; ++i)
        refs.push_back(annAddImageRef(*model, used, {double(i), 0}, false, 1, 1));
    // The refill takes data.current from the table's current record, so this must come first;
    // otherwise the delete below could act on the other image.
    used->MakeCurrent();
    dlgImagesRefill(*window, data);
    ASSERT_EQ(data.current, used->id);

    answers.ExpectMessageBox(kIdNo);
    EXPECT_FALSE(dlgImagesDelete(*window, data, 0));
    EXPECT_EQ(LastMessage(), u"The image is used,\ndelete all references?");
    EXPECT_EQ(Names(), u"first;used;");
    // No is checked on the references as well as on the image, since both would go on Yes.
    for (const ZvDbImageRef* r : refs)
        EXPECT_FALSE(r->IsDeleted());

    answers.ExpectMessageBox(kIdYes);
    EXPECT_TRUE(dlgImagesDelete(*window, data, 0));
    EXPECT_EQ(Names(), u"first;");
    // The references are marked deleted, not freed, so the pointers can still be read.
    for (const ZvDbImageRef* r : refs)
        EXPECT_TRUE(r->IsDeleted());
    // The remaining image becomes current in the table and in the data, and is the one the next
    // delete removes.
    EXPECT_EQ(drawing.Images().CurrentRecord(), first);
    EXPECT_EQ(data.current, first->id);

    // Unused: no question.
    const size_t asked = answers.Questions().size();
    EXPECT_TRUE(dlgImagesDelete(*window, data, 0));
    EXPECT_EQ(answers.Questions().size(), asked);
    EXPECT_TRUE(data.ids.empty());
}

TEST_F(DlgImageManager, UnloadAndReloadMarkTheChangeAndAnEmbeddedImageAsksForItsFile)
{
    CYqDib dib;
    ASSERT_TRUE(dib.Create(3, 4, 24, {}, false));
    ASSERT_TRUE(dib.SaveBmp((scratch / "a.bmp").u16string()));
    ZvDbImage* image = drawing.Images().AddFromFile({}, (scratch / "a.bmp").u16string());
    ASSERT_TRUE(image && image->IsLoaded());
    // Unload, reload and embed act on the current image, so it is chosen before the refill.
    image->MakeCurrent();
    dlgImagesRefill(*window, data);

    EXPECT_TRUE(dlgImagesUnload(*window, data));
    EXPECT_TRUE(data.changed);
    // Unloading drops the picture but keeps the record, which the reload below fills again.
    EXPECT_FALSE(image->IsLoaded());
    // Not loaded: the file is asked for, and loaded from the choice.
    PickFile(scratch / "a.bmp");
    EXPECT_TRUE(dlgImagesReload(*window, data, 0));
    EXPECT_TRUE(image->IsLoaded());

    EXPECT_TRUE(dlgImagesEmbed(*window, data));
    EXPECT_NE(image->flags & kImageFlagEmbedded, 0u);
    EXPECT_FALSE(dlgImagesEmbed(*window, data)) << "embedded already";
    // The image is loaded but embedded, so reload still asks for a file. Cancelling the chooser
    // returns false and leaves it embedded.
    answers.ExpectDialog(0);
    EXPECT_FALSE(dlgImagesReload(*window, data, 0));
    EXPECT_NE(image->flags & kImageFlagEmbedded, 0u);
}

TEST_F(DlgImageManager, TheSeamAnswersTheManager)
{
    CmdImagesRecord record{&drawing};
    // The dialog's result must come back through the seam unchanged, so that the caller can tell
    // Insert from a plain close.
    answers.ExpectDialog(kDlgImagesInsert);
    EXPECT_EQ(wndDialogs().Open(kCmdImagesDialog, *window, record, 0), kDlgImagesInsert);
}

} // namespace
