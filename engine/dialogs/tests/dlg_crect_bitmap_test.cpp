// The clip rectangles' bitmap export: names that stay in their folder whatever the rectangle is
// called, the dialog's default name, the question before a file is replaced, and the one bit a
// pixel files both commands write.
#include "engine/annotations/ann_crect.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqdib.h"
#include "engine/base/yqkeep.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block_ask.h"
#include "engine/dialogs/dlg_crect_bitmap.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/window/tests/wnd_block_test_support.h"
#include "engine/window/wnd_raster.h"
#include "engine/window/wnd_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// What ImageMagick's reader says of an image: "width height depth"; empty when it is not installed
// or cannot read the file.
std::string CrbIdentify(const fs::path& file)
{
    // A status other than 0 means the tool could not be run. The empty string returned then is the
    // same as for a file it cannot read, so a caller has to test for the tool separately to tell
    // the two apart.
    if (std::system("identify -version >/dev/null 2>&1") != 0)
        return {};
    // The format asks for width, height and depth with single spaces between them and no line end,
    // so the output can be compared with a text such as "40 20 1" as it is.
    const std::string command = "identify -format '%w %h %z' '" + file.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    char buffer[64];
    while (fgets(buffer, sizeof(buffer), pipe))
        out += buffer;
    pclose(pipe);
    return out;
}

// Each test gets an empty folder, a model block with one diagonal line, the first dot size and a
// raster maker that works in memory. The answer scope is declared after the answers and therefore
// ends before them.
class DlgCRectBitmap : public WndBlockFixture {
protected:
    DlgCRectBitmap()
    {
        // A folder of the test's own: the test program's shards run side by side under Windows.
        folder = fs::path(::testing::TempDir()) /
                 ("dlg_crect_bitmap_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Files left by an earlier run are removed first, because some tests count the folder's
        // entries or expect a file to be absent.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Line(*model, {0, 0}, {100, 100});
        EXPECT_TRUE(wnd->SetBlock(model, false));
        // The dot size is a setting kept outside the fixture and changed by several of these
        // tests, so it is put back to the first one both here and in the destructor.
        dlgSetCRectBitmapDotSize(kDlgCrbDotSizeFirst);
        // Rendered in memory: no display here.
        wndState().rasterSectionMaker = [](int32_t w, int32_t h, int32_t, int32_t) {
            return wndMemoryRasterSection(w, h);
        };
    }
    ~DlgCRectBitmap() override { dlgSetCRectBitmapDotSize(kDlgCrbDotSizeFirst); }

    // Adds an unrotated rectangle to the model block and names it afterwards. The reference points
    // at the rectangle in the block, not at a copy, so tests can rename or select it.
    ZvDbClipRect& Rect(const CGePoint& centre, double width, double height, std::u16string_view name)
    {
        ZvDbClipRect* rect = annAddClipRect(*model, centre, width, height, 0.0);
        EXPECT_NE(rect, nullptr);
        rect->SetName(name);
        return *rect;
    }

    // Builds a full path in the test's folder, used for drawings and bitmaps alike; no file is
    // created.
    std::u16string DrawingIn(std::u16string_view name) const { return (folder / fs::path(name)).u16string(); }

    fs::path folder;
    // This member is initialised before the constructor's body replaces the maker, so what it
    // holds is the earlier maker.
    const YqKeep<WndRasterSectionMaker> keptSections{wndState().rasterSectionMaker};
    CYqScriptedAnswers answers;
    const YqAnswersScope scope{answers};
};

TEST(DlgCRectBitmapNames, HostileRectangleNamesStayInsideTheFolder)
{
    struct Case {
        std::u16string_view name;
        std::u16string_view label;
    };
    // In "..\\x" both dots and the backslash each become an underscore, giving "___x", while the
    // single dot in "a.b" stays. Replacement is one for one, so a label keeps the length of its
    // name.
    const Case cases[] = {
        {u"..\\x", u"___x"},      {u"a/b", u"a_b"},        {u"C:", u"C_"},
        {u"..", u"__"},           {u"a.b", u"a.b"},        {u"x\ty", u"x_y"},
        {u"<>|?*\"", u"______"}, {u"A5", u"A5"},          {u"abcdefghijklmno", u"abcdefghijklmno"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        const std::u16string label = dlgCRectFileLabel(c.name);
        EXPECT_EQ(label, c.label);
        // These two checks do not depend on the table's expected labels: they state the rule
        // itself, that a label holds no separator, no drive colon and no pair of dots.
        EXPECT_EQ(label.find_first_of(u"\\/:"), std::u16string::npos);
        EXPECT_EQ(label.find(u".."), std::u16string::npos);
    }
}

TEST(DlgCRectBitmapNames, PrefixesFollowTheDrawingFileOrTheCurrentFolder)
{
    struct Case {
        const char* what;
        std::u16string_view drawing;
        bool all;
        std::u16string prefix;
    };
    // The folder of an unsaved drawing is joined with the platform's own separator, so the
    // expected prefix is built from it. The saved drawing's path keeps the backslashes it was
    // given on either platform.
    const std::u16string sep(1, static_cast<char16_t>(fs::path::preferred_separator));
    // A saved drawing loses its extension and gains "_CR", an unsaved one starts with plain "CR",
    // and exporting all adds one more underscore before the label.
    const Case cases[] = {
        {"one, saved drawing", u"D:\\plans\\site.zvd", false, u"D:\\plans\\site_CR"},
        {"all, saved drawing", u"D:\\plans\\site.zvd", true, u"D:\\plans\\site_CR_"},
        {"one, unsaved", u"", false, u"/cur" + sep + u"CR"},
        {"all, unsaved", u"", true, u"/cur" + sep + u"CR_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dlgCRectBitmapPrefix(c.drawing, u"/cur", c.all), c.prefix);
    }
}

TEST_F(DlgCRectBitmap, FileNamesUseTheNameOrTheNumberAndRefuseTooLongPaths)
{
    ZvDbClipRect& named = Rect({50, 50}, 100, 100, u"..\\x");
    // A name made of spaces counts as no name, so the file is called after the rectangle's number.
    ZvDbClipRect& blank = Rect({50, 50}, 100, 100, u"  ");
    // The prefix ends in one underscore and the label "___x" brings three more, hence the four in
    // a row.
    EXPECT_EQ(dlgCRectBitmapFile(u"/p/site_CR_", named), u"/p/site_CR____x.bmp");
    EXPECT_EQ(dlgCRectBitmapFile(u"/p/site_CR_", blank), u"/p/site_CR_" + yqFormatPrintf(u"%u", {blank.Number()}) + u".bmp");
    // The length leaves room for a label of four characters and the four of ".bmp", so "abcd"
    // reaches the limit exactly and is taken, while "abcde" is one over and gives no path at all.
    const std::u16string longest(kDlgCrbPathMax - 4 - 4, u'p');
    named.SetName(u"abcd");
    EXPECT_EQ(dlgCRectBitmapFile(longest, named)->size(), kDlgCrbPathMax);
    named.SetName(u"abcde");
    EXPECT_FALSE(dlgCRectBitmapFile(longest, named).has_value());
}

TEST_F(DlgCRectBitmap, TheDialogProposesTheDrawingsNameAndWritesAOneBitBitmap)
{
    drw.SetFileName(DrawingIn(u"site.zvd"));
    ZvDbClipRect& rect = Rect({50, 50}, 20, 10, u"A5");
    ASSERT_TRUE(model->SelectEnt(rect, true));
    std::u16string proposed;
    // The callback notes the proposed name and changes only the dot size, so the bitmap is written
    // under the name the dialog offered: "site", "_CR" and the label "A5".
    answers.ExpectDialog(kDlgIdOk, [&](void* data) {
        auto& d = *static_cast<DlgCRectBitmapData*>(data);
        proposed = d.fileName;
        EXPECT_EQ(d.dotSize, kDlgCrbDotSizeFirst);
        EXPECT_NE(d.sizeText.find(u"20"), std::u16string::npos);
        d.dotSize = 0.5;
    });
    // One message box is expected, the closing report. The folder is empty, so there is no
    // question about replacing a file.
    answers.ExpectMessageBox(kIdOk);
    EXPECT_TRUE(dlgClipRectBitmap(*wnd));
    EXPECT_EQ(proposed, DrawingIn(u"site_CRA5.bmp"));
    EXPECT_EQ(dlgCRectBitmapDotSize(), 0.5);
    CYqDib back;
    ASSERT_TRUE(back.Load(proposed));
    EXPECT_EQ(back.Bits(), 1u);
    // The rectangle is 20 by 10 and a dot is 0.5, so the bitmap has 20 / 0.5 = 40 by 10 / 0.5 = 20
    // pixels.
    EXPECT_EQ(back.Width(), 40u);
    EXPECT_EQ(back.Height(), 20u);
    // The masked style is compared with the whole icon value and not just with zero, so an icon
    // sharing only some of its bits would fail.
    EXPECT_EQ(answers.Questions().back().style & kMbIconInformation, kMbIconInformation);
    // The skip leaves the test at once, so it stands after all the checks that need no outside
    // tool.
    if (std::system("identify -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick's identify is not installed: the outside reader is not asked";
    EXPECT_EQ(CrbIdentify(fs::path(proposed)), "40 20 1");
}

TEST_F(DlgCRectBitmap, AnExistingFileIsReplacedOnlyAfterYes)
{
    ZvDbClipRect& rect = Rect({50, 50}, 20, 10, u"R");
    ASSERT_TRUE(model->SelectEnt(rect, true));
    const std::u16string file = DrawingIn(u"kept.bmp");
    struct Case {
        const char* what;
        int32_t answer;
        bool replaced;
    };
    for (const Case& c : {Case{"no", kIdNo, false}, Case{"yes", kIdYes, true}}) {
        SCOPED_TRACE(c.what);
        // The file is set to four bytes before each case, and the temporary stream closes it at
        // the end of the statement. A size above 4 afterwards therefore means a bitmap took its
        // place.
        std::ofstream(fs::path(file), std::ios::binary) << "keep";
        answers.ExpectDialog(kDlgIdOk, [&](void* data) { static_cast<DlgCRectBitmapData*>(data)->fileName = file; });
        answers.ExpectMessageBox(c.answer);
        // Only a yes leads on to a second box, the report. Queuing it for no as well would leave
        // an answer unused and fail the check on pending answers.
        if (c.replaced)
            answers.ExpectMessageBox(kIdOk);
        // The command returns true in both cases, so true does not tell a caller that a file was
        // written.
        EXPECT_TRUE(dlgClipRectBitmap(*wnd));
        EXPECT_EQ(fs::file_size(fs::path(file)) > 4, c.replaced);
        EXPECT_EQ(answers.PendingAnswers(), 0u);
    }
}

TEST_F(DlgCRectBitmap, NothingHappensWithoutExactlyOneSelectedClipRectangle)
{
    ZvDbClipRect& one = Rect({50, 50}, 20, 10, u"A");
    ZvDbClipRect& two = Rect({20, 20}, 20, 10, u"B");
    // The command is refused first with nothing selected and then with two rectangles selected. No
    // question may be recorded either time, so the selection is judged before a dialog opens.
    EXPECT_FALSE(dlgClipRectBitmap(*wnd));
    ASSERT_TRUE(model->SelectEnt(one, true));
    ASSERT_TRUE(model->SelectEnt(two, true));
    EXPECT_FALSE(dlgClipRectBitmap(*wnd));
    EXPECT_TRUE(answers.Questions().empty());
}

TEST_F(DlgCRectBitmap, CancelWritesNothing)
{
    ZvDbClipRect& rect = Rect({50, 50}, 20, 10, u"C");
    ASSERT_TRUE(model->SelectEnt(rect, true));
    drw.SetFileName(DrawingIn(u"site.zvd"));
    // The dialog changes the dot size and is then cancelled, so the old size at the end shows that
    // the setting is stored only on OK.
    answers.ExpectDialog(kDlgIdCancel, [](void* data) { static_cast<DlgCRectBitmapData*>(data)->dotSize = 3.0; });
    EXPECT_FALSE(dlgClipRectBitmap(*wnd));
    EXPECT_FALSE(fs::exists(fs::path(DrawingIn(u"site_CRC.bmp"))));
    EXPECT_EQ(dlgCRectBitmapDotSize(), kDlgCrbDotSizeFirst);
}

TEST_F(DlgCRectBitmap, ExportAllWritesEveryRectangleUnderItsNameOrNumber)
{
    drw.SetFileName(DrawingIn(u"site.zvd"));
    Rect({10, 10}, 20, 10, u"A5");
    const ZvDbClipRect& blank = Rect({50, 50}, 10, 10, u"");
    Rect({80, 80}, 10, 4, u"../up");
    // Exporting all asks for the dot size alone, as typed text, since the file names follow from
    // the drawing and the rectangles.
    answers.ExpectDialog(kDlgIdOk, [](void* data) { static_cast<DlgInputValueData*>(data)->text = u"0.5"; });
    answers.ExpectMessageBox(kIdOk);
    EXPECT_TRUE(dlgClipRectBitmapsAll(*wnd));
    const std::u16string numbered = u"site_CR_" + yqFormatPrintf(u"%u", {blank.Number()}) + u".bmp";
    // The name "../up" becomes "___up" behind the prefix "site_CR_", so its file lands in the
    // drawing's folder and not in the one above.
    for (const std::u16string& name : {std::u16string(u"site_CR_A5.bmp"), numbered, std::u16string(u"site_CR____up.bmp")}) {
        CYqDib back;
        ASSERT_TRUE(back.Load(DrawingIn(name)));
        EXPECT_EQ(back.Bits(), 1u);
    }
    // Setting the drawing's file name writes no file, so the three bitmaps are all the folder may
    // hold.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
    EXPECT_NE(answers.Questions().back().text.find(u"3 bitmap"), std::u16string::npos);
    EXPECT_EQ(dlgCRectBitmapDotSize(), 0.5);
}

TEST_F(DlgCRectBitmap, ExportAllAsksOnceForEveryExistingFileWithYesToAll)
{
    drw.SetFileName(DrawingIn(u"site.zvd"));
    Rect({10, 10}, 20, 10, u"A");
    Rect({50, 50}, 10, 10, u"B");
    for (const char* name : {"site_CR_A.bmp", "site_CR_B.bmp"})
        std::ofstream(folder / name, std::ios::binary) << "keep";
    struct Case {
        const char* what;
        intptr_t answer;
        bool replaced;
        bool result;
    };
    // No to all comes first because it leaves both files at their four bytes, which the yes case
    // then needs as its starting point.
    for (const Case& c : {Case{"no to all", kAskNoToAll, false, false}, Case{"yes to all", kAskYesToAll, true, true}}) {
        SCOPED_TRACE(c.what);
        answers.ExpectDialog(kDlgIdOk, [](void* data) { static_cast<DlgInputValueData*>(data)->text = u"1"; });
        // One answer covers both existing files, which shows that the choice is remembered after
        // the first of them.
        answers.ExpectDialog(c.answer);
        // The closing message appears in both cases, even when nothing was written and the command
        // returns false.
        answers.ExpectMessageBox(kIdOk);
        EXPECT_EQ(dlgClipRectBitmapsAll(*wnd), c.result);
        EXPECT_EQ(answers.PendingAnswers(), 0u);
        for (const char* name : {"site_CR_A.bmp", "site_CR_B.bmp"})
            EXPECT_EQ(fs::file_size(folder / name) > 4, c.replaced);
    }
}

TEST_F(DlgCRectBitmap, ExportAllRefusesADotSizeNotAboveZero)
{
    Rect({10, 10}, 20, 10, u"A");
    // Zero, a negative number and a text that is no number are all refused after the dialog was
    // confirmed. No message box is queued, and the stored dot size stays as it was.
    for (const char16_t* typed : {u"0", u"-1", u"x"}) {
        answers.ExpectDialog(kDlgIdOk, [typed](void* data) { static_cast<DlgInputValueData*>(data)->text = typed; });
        EXPECT_FALSE(dlgClipRectBitmapsAll(*wnd));
    }
    EXPECT_EQ(dlgCRectBitmapDotSize(), kDlgCrbDotSizeFirst);
    EXPECT_EQ(answers.PendingAnswers(), 0u);
}

} // namespace
