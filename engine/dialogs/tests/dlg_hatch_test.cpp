// The hatch dialogs without windows: the pattern rows of a pattern file, the density readout, the
// preview hatch, the pattern file the dialogs share, and both entries through the answer seam.
#include "engine/annotations/ann_hatch.h"
#include "engine/annotations/ann_register.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_event.h"
#include "engine/dialogs/dlg_hatch.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/window/tests/wnd_window_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The headers are deliberately out of order. ansi31 is in small letters and has commas in its
// description, BOX and ZIGZAG have definition lines, and LAST ends the text with neither a
// definition nor a line end. The tests rely on these traits, so a change here moves their expected
// rows.
constexpr char kHatTestPatterns[] = "; patterns of the hatch dialogs' tests\n"
                                    "*ZIGZAG,Zig zag lines\n"
                                    "0, 0,0, 1,1, 1,-1\n"
                                    "90, 1,0, 1,1, 1,-1\n"
                                    "*ansi31,ANSI Iron, Brick, Stone masonry\n"
                                    "45, 0,0, 0,3.175\n"
                                    "*BOX,Box steel\n"
                                    "0, 0,0, 0,5\n"
                                    "90, 0,0, 0,5\n"
                                    "*LAST,at the end without a line end";

// Gives each test a pattern file in a folder of its own and makes it the file the hatch dialogs
// share. That file and the remembered row outlive a dialog, so both are kept at the start and put
// back at the end; otherwise one test would change the next.
class DlgHatchFixture : public WindowFixture {
protected:
    DlgHatchFixture()
    {
        annRegisterClasses();
        dlgInstallWindowHooks();
        // Cleared before the defaults are added, so the compared texts, such as the density
        // readout, do not depend on a language loaded earlier.
        yqLangClear();
        yqLangAddDefaults();
        // The folder carries the name of the running test, which keeps tests run side by side from
        // writing or removing each other's file.
        folder = fs::temp_directory_path() /
                 ("zv_dlg_hatch_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(folder);
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before anything reads it. Binary mode keeps the line ends as written above.
        std::ofstream(folder / "test.pat", std::ios::binary) << kHatTestPatterns;
        file = (folder / "test.pat").u16string();
        keptFile = annHatchCurrentFile();
        // The function returns a reference to the shared value, so assigning to its result changes
        // it for the dialogs. The old value has to be read first, as above.
        annHatchCurrentFile() = file;
        keptRow = dlgHatchRememberedRow();
    }
    ~DlgHatchFixture() override
    {
        annHatchCurrentFile() = keptFile;
        dlgHatchRememberedRow() = keptRow;
        yqLangClear();
        std::error_code ec;
        // The form with an error code does not throw. An exception leaving a destructor would end
        // the whole test program.
        fs::remove_all(folder, ec);
    }

    std::unique_ptr<ZvWindow> window = MakeWindow();
    CYqScriptedAnswers answers;
    YqAnswersScope scope{answers};
    fs::path folder;
    std::u16string file;
    std::u16string keptFile;
    size_t keptRow = 0;
};

TEST_F(DlgHatchFixture, RowsAreTheSolidRowThenTheHeadersSortedWithoutCase)
{
    // A plain comparison of character codes would put ansi31 last, as small letters follow
    // capitals; without case it comes before BOX. The solid row stays first whatever the sorting.
    // The rows are the header texts without their asterisk, and comments and definition lines give
    // no row.
    const std::vector<std::u16string> expected{std::u16string(kDlgHatchSolidRow), u"ansi31,ANSI Iron, Brick, Stone masonry",
                                               u"BOX,Box steel", u"LAST,at the end without a line end",
                                               u"ZIGZAG,Zig zag lines"};
    EXPECT_EQ(dlgHatchPatternRows(file), expected);
    // A file that cannot be opened, and no file at all, give the solid row alone.
    for (const std::u16string& missing : {(folder / "missing.pat").u16string(), std::u16string()})
        EXPECT_EQ(dlgHatchPatternRows(missing), std::vector<std::u16string>{std::u16string(kDlgHatchSolidRow)});
}

TEST_F(DlgHatchFixture, ARowIsFoundByItsWholeTextOrItsPatternNameWithoutCase)
{
    // The indexes used below are 0 for the solid row, then 1 ansi31, 2 BOX, 3 LAST and 4 ZIGZAG.
    const std::vector<std::u16string> rows = dlgHatchPatternRows(file);
    struct Case {
        std::u16string_view name;
        std::optional<size_t> row;
    };
    // The part before the first comma decides when the whole text does not match, so BOX with
    // another description still gives 2. A mere beginning such as BO is not enough, and an empty
    // name finds nothing, not even the solid row.
    const Case cases[] = {
        {u"BOX,Box steel", 2},
        {u"box,BOX STEEL", 2},
        // A hatch made through the interface names its pattern alone.
        {u"BOX", 2},
        {u"box", 2},
        {u"BOX,another description", 2},
        {u"BO", std::nullopt},
        {u"", std::nullopt},
        {kDlgHatchSolidRow, 0},
        {u"ZIGZAG,Zig zag lines", 4},
        {u"ZIGZAG", 4},
        {u"MISSING", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dlgHatchRowOf(rows, c.name), c.row) << std::string(c.name.begin(), c.name.end());
}

TEST_F(DlgHatchFixture, DensityFollowsTheTypedScaleAndShowsStarsWithoutOne)
{
    // The density is the larger side divided by pattern size times scale: 100 / (5 * 2) = 10 and
    // 100 / (5 * 0.5) = 40.
    const CGeRect boundary{0.0, 0.0, 100.0, 50.0};
    struct Case {
        double size;
        std::u16string_view scale;
        std::u16string text;
    };
    // Five decimals are kept at most and one at least, hence 33.33333 and 10.0. A scale that is
    // not above 0 or not a number gives stars. The long text has fourteen characters, so its first
    // twelve are all zeros and read as 0. A pattern size not above 0 gives a single blank, even
    // with a good scale.
    const Case cases[] = {
        {5.0, u"2", u"Density = 10.0"},
        {5.0, u"0.5", u"Density = 40.0"},
        {3.0, u"1", u"Density = 33.33333"},
        {5.0, u"0", u"Density = ***"},
        {5.0, u"-2", u"Density = ***"},
        {5.0, u"abc", u"Density = ***"},
        {5.0, u"", u"Density = ***"},
        // Only the first 12 characters of the box are read.
        {5.0, u"00000000000002", u"Density = ***"},
        {0.0, u"2", u" "},
        {-1.0, u"2", u" "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dlgHatchDensityText(boundary, c.size, c.scale), c.text)
            << c.size << " " << std::string(c.scale.begin(), c.scale.end());
    // The larger side counts, whichever it is.
    EXPECT_EQ(dlgHatchDensityText({0.0, 0.0, 10.0, 100.0}, 5.0, u"2"), u"Density = 10.0");
}

TEST_F(DlgHatchFixture, PreviewScaleFitsAboutFiveRepetitions)
{
    // 200 / 5 / 5.123 is about 7.81. A pattern of size 5 then measures about 39 in the preview, so
    // a width of 200 holds 5.123 repetitions.
    EXPECT_DOUBLE_EQ(dlgHatchPreviewScale(200.0, 5.0), 200.0 / 5.0 / 5.123);
    // Without a usable size there is nothing to fit, and the scale falls back to 1 instead of
    // dividing by 0. A value that is not a number is tried apart, since it is neither above nor
    // below 0.
    for (const double size : {0.0, -3.0, std::nan("")})
        EXPECT_EQ(dlgHatchPreviewScale(200.0, size), 1.0) << size;
    EXPECT_EQ(dlgHatchPreviewScale(0.0, 5.0), 1.0);
}

TEST_F(DlgHatchFixture, ThePreviewHatchShowsTheRowsPatternOrASolidFill)
{
    DlgHatchPreview preview;
    // Set before a row is applied, because the scale of the hatch is worked out from the frame's
    // width.
    preview.SetFrame(200, 100);
    // The cases below hold views into these strings, so the vector must live as long as they do.
    const std::vector<std::u16string> rows = dlgHatchPatternRows(file);
    struct Case {
        std::u16string_view row;
        bool solid;
    };
    const Case cases[] = {
        {rows[2], false},          // BOX
        {kDlgHatchSolidRow, true}, // the solid row finds no pattern
        {rows[1], false},          // ansi31, found with its own case
        {u"NOTHERE,none", true},   // a name the file does not hold
        {rows[3], true},           // a header with no definition lines
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row.begin(), c.row.end()));
        preview.ApplyRow(c.row);
        EXPECT_EQ(preview.Hatch().IsSolid(), c.solid);
        if (c.solid) {
            // A size of 0 marks the solid preview. There is no scale to fit and no dash to look
            // for, so the remaining checks are left out.
            EXPECT_EQ(preview.PatternSize(), 0.0);
            continue;
        }
        EXPECT_GT(preview.PatternSize(), 0.0);
        EXPECT_DOUBLE_EQ(preview.Hatch().ScaleValue(), dlgHatchPreviewScale(200.0, preview.PatternSize()));
        EXPECT_FALSE(preview.Hatch().Dashes().empty());
        // The hatch covers the frame of 200 by 100, with its left edge 0.01 outside. The top is
        // the full height, so y runs upwards here.
        const CGeRect ext = preview.Extents();
        EXPECT_NEAR(ext.left, -0.01, 1e-9);
        EXPECT_NEAR(ext.right, 200.0, 1e-9);
        EXPECT_NEAR(ext.top, 100.0, 1e-9);
    }
}

TEST_F(DlgHatchFixture, TheHatchDialogTakesItsAnswerAsItsFieldsWould)
{
    struct Case {
        const char* what;
        double angle;
        double scale;
        intptr_t result;
        double angleAfter;
        double scaleAfter;
    };
    // An angle of minus a quarter turn gains a full turn and becomes three quarters. A negative
    // scale is passed over while the rest of the answer is taken, so the default 1 stays. A value
    // that is not finite refuses the whole answer: the result is 0 and neither angle nor name is
    // changed.
    const Case cases[] = {
        {"angle and scale", kGePi / 4, 2.5, kIdOk, kGePi / 4, 2.5},
        {"negative angle normalised", -kGePi / 2, 2.0, kIdOk, 3 * kGePi / 2, 2.0},
        {"negative scale ignored", 0.0, -3.0, kIdOk, 0.0, 1.0},
        {"scale 0 taken", 0.0, 0.0, kIdOk, 0.0, 0.0},
        {"scale not a number", 0.0, NAN, 0, 1.0, 1.0},
        {"angle not finite", INFINITY, 2.0, 0, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvHatchParams params;
        // An angle of 1 matches none of the accepted results, so a refused answer can be told from
        // a taken one. The old file name must be replaced in both cases.
        params.angle = 1.0;
        params.patternFile = u"old.pat";
        answers.ExpectDialog(kIdOk, [&c](void* data) {
            auto& p = *static_cast<ZvHatchParams*>(data);
            p.angle = c.angle;
            p.scale = c.scale;
            p.name = u"BOX,Box steel";
        });
        EXPECT_EQ(dlgHatch(*window, params), c.result);
        if (c.result == kIdOk) {
            EXPECT_NEAR(params.angle, c.angleAfter, 1e-12);
            EXPECT_EQ(params.name, u"BOX,Box steel");
        } else {
            EXPECT_EQ(params.angle, 1.0);
            EXPECT_TRUE(params.name.empty());
        }
        EXPECT_EQ(params.scale, c.scaleAfter);
        // The dialog's record always names the pattern file the dialogs share.
        EXPECT_EQ(params.patternFile, file);
    }
    // A name longer than a pattern name is cut to it.
    ZvHatchParams params;
    answers.ExpectDialog(kIdOk, [](void* data) { static_cast<ZvHatchParams*>(data)->name = std::u16string(80, u'N'); });
    EXPECT_EQ(dlgHatch(*window, params), kIdOk);
    // A name keeps at most 63 UTF-16 units, so 17 of the 80 are dropped.
    EXPECT_EQ(params.name, std::u16string(63, u'N'));
    // A name is never cut inside a surrogate pair.
    answers.ExpectDialog(kIdOk, [](void* data) {
        // The last character takes two UTF-16 units, which makes 64 in all. A cut at 63 would
        // leave half of the pair, so both halves go and 62 units remain.
        static_cast<ZvHatchParams*>(data)->name = std::u16string(62, u'N') + u"\U0001F600";
    });
    EXPECT_EQ(dlgHatch(*window, params), kIdOk);
    EXPECT_EQ(params.name, std::u16string(62, u'N'));
    // Cancelled: nothing taken, events back on.
    dbEventsEnable(true);
    answers.ExpectDialog(kIdCancel, [](void* data) { static_cast<ZvHatchParams*>(data)->scale = 7.0; });
    EXPECT_EQ(dlgHatch(*window, params), kIdCancel);
    EXPECT_EQ(params.scale, 1.0);
    // Events were switched on before the dialog. The value returned here tells that they are on
    // again after a cancelled one.
    EXPECT_TRUE(dbEventsEnable(true));
}

TEST_F(DlgHatchFixture, SelectHatchPatternGivesTheWholeRowOrEmptyForSolid)
{
    struct Case {
        intptr_t answer;
        std::u16string chosen;
        bool result;
        std::u16string name;
    };
    // The solid row is a real choice: the result is true and the name becomes empty. Cancelling
    // and closing both give false and leave the name alone. A caller has to look at the result, as
    // an empty name alone does not mean that nothing was chosen.
    const Case cases[] = {
        {kIdOk, u"ansi31,ANSI Iron, Brick, Stone masonry", true, u"ansi31,ANSI Iron, Brick, Stone masonry"},
        {kIdOk, std::u16string(kDlgHatchSolidRow), true, u""},
        {kIdCancel, u"BOX,Box steel", false, u"ZIGZAG"},
        {kDlgClosed, u"BOX,Box steel", false, u"ZIGZAG"},
    };
    for (const Case& c : cases) {
        std::u16string name = u"ZIGZAG";
        std::u16string offered;
        answers.ExpectDialog(c.answer, [&](void* data) {
            auto& record = *static_cast<DlgSelectPatternRecord*>(data);
            // Read before it is overwritten, to show that the dialog opens with the caller's name.
            offered = record.name;
            record.name = c.chosen;
        });
        EXPECT_EQ(dlgSelectHatchPattern(*window, 0, name), c.result);
        EXPECT_EQ(offered, u"ZIGZAG");
        EXPECT_EQ(name, c.name);
    }
    ASSERT_FALSE(answers.Questions().empty());
    EXPECT_EQ(answers.Questions().back().text, kDlgSelectPatternName);
}

TEST_F(DlgHatchFixture, AFileChosenInEitherDialogIsTheNextHatchsFile)
{
    const std::u16string other = (folder / "other.pat").u16string();
    std::ofstream(folder / "other.pat", std::ios::binary) << "*ONLY,one pattern\n0, 0,0, 0,1\n";
    std::u16string offered;
    // The file dialog ends with 0 when cancelled and 1 when a file was chosen. After a cancel the
    // shared file must be the same as before.
    answers.ExpectDialog(0);
    EXPECT_FALSE(dlgHatchChooseFile(0));
    EXPECT_EQ(annHatchCurrentFile(), file);
    answers.ExpectDialog(1, [&](void* data) {
        auto& chosen = *static_cast<YqFileDialogData*>(data);
        offered = chosen.fileName;
        chosen.fileName = other;
    });
    EXPECT_TRUE(dlgHatchChooseFile(0));
    EXPECT_EQ(offered, file);
    EXPECT_EQ(annHatchCurrentFile(), other);
    // The solid row and ONLY: the rows now come from the new file.
    EXPECT_EQ(dlgHatchPatternRows(annHatchCurrentFile()).size(), 2u);
    ZvHatchParams params;
    answers.ExpectDialog(kIdOk);
    EXPECT_EQ(dlgHatch(*window, params), kIdOk);
    // The record started without a file and takes the one chosen just before, although that choice
    // was made outside this dialog.
    EXPECT_EQ(params.patternFile, other);
}

} // namespace
