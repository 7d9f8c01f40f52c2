// The open dialog's preview pane apart from its window: where the pane and its picture go, how a
// preview fits, which selected paths give one, where the dialog opens, and the open dialog asked
// with its title.
#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/dialogs/dlg_file_host.h"
#include "engine/dialogs/dlg_files.h"
#include "engine/dialogs/dlg_open_pane.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(DlgOpenPane, TheInsetIsAThirdOfTheFontHeightPlusThreeAndFifteenWhenUnmeasured)
{
    // The third is a whole-number division: 13 gives 4 + 3 = 7, and 16 gives 5 + 3 = 8, the same
    // as 15. A height of 0 or below counts as 15, hence 8.
    const struct {
        int32_t font;
        int32_t inset;
    } cases[] = {{0, 8}, {-4, 8}, {13, 7}, {15, 8}, {16, 8}, {24, 11}};
    for (const auto& c : cases)
        EXPECT_EQ(dlgOpenPaneInset(c.font), c.inset) << c.font;
}

TEST(DlgOpenPane, ThePaneIsASquareBesideTheListAndTheDialogEndsFourteenPixelsRightOfIt)
{
    // The square's side is the list's height plus one, and it starts 8 pixels right of the list
    // whatever the font. With font 15 the inset is 8: the list ends at 310, so the frame runs from
    // 318 to 519 (side 201) and the client width is 519 + 14 = 533. The picture loses one inset
    // left and right, three at the top and two at the bottom: 20 + 24 = 44 and 221 - 16 = 205.
    const struct {
        const char* what;
        DlgRect list;
        int32_t font;
        DlgRect frame;
        DlgRect image;
        int32_t clientWidth;
    } cases[] = {
        {"a usual list", {10, 20, 310, 220}, 15, {318, 20, 519, 221}, {326, 44, 511, 205}, 533},
        {"a measured font", {0, 0, 100, 99}, 24, {108, 0, 208, 100}, {119, 33, 197, 78}, 222},
        // Insets larger than the pane leave an empty picture, never an inverted one.
        {"a list too small for the insets", {0, 0, 20, 9}, 15, {28, 0, 38, 10}, {36, 24, 36, 24}, 52},
    };
    for (const auto& c : cases) {
        const DlgOpenPane pane = dlgOpenPaneOf(c.list, c.font);
        EXPECT_EQ(pane.frame, c.frame) << c.what;
        EXPECT_EQ(pane.image, c.image) << c.what;
        EXPECT_EQ(pane.clientWidth, c.clientWidth) << c.what;
        EXPECT_GE(pane.image.Width(), 0) << c.what;
        EXPECT_GE(pane.image.Height(), 0) << c.what;
    }
}

TEST(DlgOpenPane, APreviewFitsTheAreaWithItsAspectKeptAndCentred)
{
    // The smaller of the two scales wins, and the spare room is halved. For 200 x 100 in a square
    // of 100 the scale is 0.5, so the height is 50 and the top 25. A 1000 x 1 image would be a
    // tenth of a pixel high and is raised to 1, with its top at 99 / 2 = 49. Without a usable
    // image or area the result is an empty rectangle at the area's top left corner. The huge image
    // catches products that overflow 32 bits.
    const struct {
        const char* what;
        DlgRect area;
        int32_t width;
        int32_t height;
        DlgRect fit;
    } cases[] = {
        {"wide", {0, 0, 100, 100}, 200, 100, {0, 25, 100, 75}},
        {"tall", {0, 0, 100, 100}, 100, 200, {25, 0, 75, 100}},
        {"small, scaled up", {10, 10, 110, 60}, 4, 2, {10, 10, 110, 60}},
        {"a thin line keeps one pixel", {0, 0, 100, 100}, 1000, 1, {0, 49, 100, 50}},
        {"odd area", {10, 10, 111, 61}, 2, 1, {10, 10, 111, 61}},
        {"no image", {5, 6, 100, 100}, 0, 10, {5, 6, 5, 6}},
        {"negative size", {5, 6, 100, 100}, 10, -3, {5, 6, 5, 6}},
        {"no area", {5, 6, 5, 100}, 10, 10, {5, 6, 5, 6}},
        {"huge image", {0, 0, 200, 100}, 2000000000, 2000000000, {50, 0, 150, 100}},
    };
    for (const auto& c : cases) {
        const DlgRect fit = dlgFitPreview(c.area, c.width, c.height);
        EXPECT_EQ(fit, c.fit) << c.what;
        EXPECT_GE(fit.left, c.area.left) << c.what;
        EXPECT_LE(fit.right, std::max(c.area.left, c.area.right)) << c.what;
    }
}

std::vector<uint8_t> PreviewBitmap()
{
    // Create takes the height before the width: the preview test reads this bitmap back as 30 wide
    // and 20 high. The check is an EXPECT because a fatal ASSERT cannot be used in a function that
    // returns a value.
    CYqDib dib;
    EXPECT_TRUE(dib.Create(20, 30, 24, {}, false));
    // The first save has no buffer and only gives the size to allocate; the second one fills it.
    std::vector<uint8_t> file(dib.SaveToMemory({}, false));
    dib.SaveToMemory(file, false);
    return file;
}

// Gives each test a fresh folder of sample files and a host function that records every name it is
// asked for. The function captures this fixture, so it must not outlive it.
class DlgOpenPreview : public ::testing::Test {
protected:
    DlgOpenPreview()
    {
        // A folder named like a drawing. Creating it also creates the parent folder, which the
        // files below need.
        std::filesystem::create_directories(folder / "folder.zvd");
        std::ofstream(folder / "plan.zvd", std::ios::binary) << "drawing";
        std::ofstream(folder / "bare.zvd", std::ios::binary) << "drawing";
        std::ofstream(folder / "notes.txt") << "text";
        // The whole host is copied before its function is replaced, so the destructor can put back
        // exactly what was there.
        saved = dlgFileHost();
        dlgFileHost().filePreview = [this](const std::u16string& name) {
            asked.push_back(name);
            const std::u16string leaf = std::filesystem::path(name).filename().u16string();
            // The folder's name would get a good bitmap too, so only a check made before the host
            // is asked can refuse it.
            if (leaf == u"plan.zvd" || leaf == u"folder.zvd")
                return bitmap;
            // These bytes begin like a bitmap but stop after eight, short of even a complete file
            // header.
            if (leaf == u"notes.txt")
                return std::vector<uint8_t>{'B', 'M', 0xFF, 0xFF, 0xFF, 0x7F, 0, 0};
            return std::vector<uint8_t>();
        };
    }
    ~DlgOpenPreview() override
    {
        dlgFileHost() = saved;
        // With an error code remove_all does not throw on a failed delete, which would end the
        // program from within a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::u16string In(const char* leaf) const { return (folder / leaf).u16string(); }

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zv_open_preview_test";
    const std::vector<uint8_t> bitmap = PreviewBitmap();
    std::vector<std::u16string> asked;
    DlgFileHost saved;
};

TEST_F(DlgOpenPreview, OnlyAnExistingFileWithAWholeBitmapGivesAPreview)
{
    const struct {
        const char* leaf;
        bool shown;
        bool hostAsked;
    } cases[] = {
        {"plan.zvd", true, true},     // a drawing with a preview
        {"bare.zvd", false, true},    // a drawing without one
        {"notes.txt", false, true},   // not a drawing: the host's bytes are no bitmap
        {"folder.zvd", false, false}, // a folder is never asked for
        {"gone.zvd", false, false},   // nor a missing file
    };
    for (const auto& c : cases) {
        asked.clear();
        CYqDib preview;
        // Fills the preview first, so a refused selection has an old picture to clear. This call
        // also accounts for one entry in the asked list.
        ASSERT_TRUE(dlgOpenPreviewOf(In("plan.zvd"), preview));
        // The last preview goes whatever the next selection gives.
        EXPECT_EQ(dlgOpenPreviewOf(In(c.leaf), preview), c.shown) << c.leaf;
        EXPECT_EQ(preview.Empty(), !c.shown) << c.leaf;
        if (c.shown) {
            EXPECT_EQ(preview.Width(), 30u);
            EXPECT_EQ(preview.Height(), 20u);
        }
        // Two entries mean the host was asked for this leaf as well, one that it was refused
        // beforehand. The drawing itself counts two, so its preview is fetched anew each time.
        EXPECT_EQ(asked.size(), c.hostAsked ? 2u : 1u) << c.leaf;
    }
    CYqDib preview;
    EXPECT_FALSE(dlgOpenPreviewOf(u"", preview));
    // A host without a preview function gives no preview, even for the file that had one above.
    // The fixture restores the function.
    dlgFileHost().filePreview = nullptr;
    EXPECT_FALSE(dlgOpenPreviewOf(In("plan.zvd"), preview));
}

TEST(DlgOpenPlace, TheDialogOpensCentredUntilItsPlaceAtOkIsRemembered)
{
    // The place outlives a single test, so one left from elsewhere would hide the centring.
    dlgOpenDialogPlace().reset();
    const DlgRect screen{0, 0, 1024, 768};
    // Halves are cut: (1024 - 601) / 2 gives 211, and (768 - 400) / 2 gives 184.
    EXPECT_EQ(dlgOpenDialogAt(screen, 601, 400), (DlgPoint{211, 184}));
    // The area's own origin counts: its centre is 200, 150, and half of 400 x 300 taken off gives
    // 0, 0.
    EXPECT_EQ(dlgOpenDialogAt({100, 50, 300, 250}, 400, 300), (DlgPoint{0, 0}));
    // A remembered place is used as it stands, even left of the screen, and on another screen or
    // with another dialog size.
    dlgOpenDialogPlace() = DlgPoint{-20, 35};
    EXPECT_EQ(dlgOpenDialogAt(screen, 601, 400), (DlgPoint{-20, 35}));
    EXPECT_EQ(dlgOpenDialogAt({0, 0, 1920, 1080}, 200, 100), (DlgPoint{-20, 35}));
    dlgOpenDialogPlace().reset();
}

// Lets the open-drawing dialog show and answers the common open dialog it runs.
class OpenDialogAnswers final : public IYqAnswers {
public:
    int32_t AskMessageBox(YqWindowRef, std::u16string_view, std::u16string_view, uint32_t) override { return 0; }
    int32_t AskPopupMenu(YqWindowRef, std::span<const YqMenuItem>, int32_t, int32_t) override { return 0; }
    std::optional<intptr_t> AskDialog(std::u16string_view name, void* data, intptr_t) override
    {
        // Dialogs with another name are left unanswered, so the cast below only meets the open
        // dialog's data.
        if (name != kDlgOpenFileName)
            return std::nullopt;
        auto& file = *static_cast<YqFileDialogData*>(data);
        title = file.title;
        hooked = file.hook != nullptr;
        file.fileName = u"C:\\drawings\\plan.zvd";
        return 1;
    }
    std::u16string title;
    bool hooked = false;
};

// Runs the real call with the answers above in place of a user: the file name written into the
// dialog's data must come back through the name argument, and the title is the one recorded on the
// way.
TEST(DlgOpenPlace, TheOpenDrawingDialogRunsTheCommonDialogUnderItsOwnTitle)
{
    OpenDialogAnswers answers;
    YqAnswersScope scope(answers);
    std::u16string name;
    ASSERT_TRUE(dlgOpenDrawing(7, u"Drawings|*.zvd|", name));
    EXPECT_EQ(name, u"C:\\drawings\\plan.zvd");
    EXPECT_EQ(answers.title, u"Select File");
    // The pane is this system's: a window only where there are windows.
    EXPECT_EQ(answers.hooked, dlgMakeOpenPreviewHook() != nullptr);
}

} // namespace
