// The hatch dialogs under Wine, driven by the timer: Hatch lists the pattern file's rows, shows the
// chosen pattern with its density, greys angle and scale for the solid row and takes its fields on
// OK; a missing pattern file asks for one first; Select Hatch Pattern opens on the named row and
// gives the row's whole text, or empty for solid. Pictures of both are kept.
#include "engine/annotations/ann_hatch.h"
#include "engine/annotations/ann_register.h"
#include "engine/base/yqdialogs.h"
#include "engine/database/db_event.h"
#include "engine/dialogs/dlg_hatch.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Drives the Hatch and Select Hatch Pattern dialogs against a small pattern file that the fixture
// writes. The dialogs put a solid row first and sort the patterns by name, so the rows are 0
// solid, 1 ANSI31, 2 BOX and 3 ZIGZAG, although the file starts with ZIGZAG; the row numbers in
// the tests rest on this. The current pattern file and the remembered row outlive a dialog, so the
// fixture sets both before a test and puts the file name back afterwards.
constexpr char kHatWinPatterns[] = "*ZIGZAG,Zig zag lines\n"
                                   "0, 0,0, 1,1, 1,-1\n"
                                   "90, 1,0, 1,1, 1,-1\n"
                                   "*ANSI31,ANSI Iron, Brick, Stone masonry\n"
                                   "45, 0,0, 0,3.175\n"
                                   "*BOX,Box steel\n"
                                   "0, 0,0, 0,5, 3,-2\n"
                                   "90, 0,0, 0,5, 3,-2\n";

std::wstring HatText(HWND dialog, int id)
{
    // Copies the UTF-16 text into a wstring at once; the cast holds because wchar_t has 16 bits on
    // Windows.
    return reinterpret_cast<const wchar_t*>(dlgItemText(dialog, id).c_str());
}

void HatChooseCombo(HWND dialog, int row)
{
    // CB_SETCURSEL sends no notification, so the CBN_SELCHANGE that a user's choice would cause
    // follows by hand. Without it the dialog would not update its fields for the new row.
    SendDlgItemMessageW(dialog, kDlgHatPatternId, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kDlgHatPatternId, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, kDlgHatPatternId)));
}

void HatChooseListRow(HWND dialog, int row)
{
    // The list box is as silent as the combo box when set by message, so LBN_SELCHANGE is sent as
    // well.
    SendDlgItemMessageW(dialog, kDlgHatListId, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kDlgHatListId, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, kDlgHatListId)));
}

// Cancels the open-file dialog; every other dialog shows itself.
class HatNoFileChosen final : public IYqAnswers {
public:
    int32_t AskMessageBox(YqWindowRef, std::u16string_view, std::u16string_view, uint32_t) override { return kIdOk; }
    int32_t AskPopupMenu(YqWindowRef, std::span<const YqMenuItem>, int32_t, int32_t) override { return 0; }
    // An empty optional leaves a dialog unanswered, so that it shows itself. For the open-file
    // dialog 0 means that no file was chosen, and the count lets the test see that it was asked
    // for.
    std::optional<intptr_t> AskDialog(std::u16string_view name, void*, intptr_t) override
    {
        if (name != kDlgOpenFileName)
            return std::nullopt;
        ++asked;
        return 0;
    }
    int asked = 0;
};

class HatchWin32 : public DlgWin32Test {
protected:
    HatchWin32()
    {
        annRegisterClasses();
        // A folder of the test's own: the test program's shards run side by side, and one test's
        // end removes its folder.
        folder = fs::temp_directory_path() /
                 ("zv_hatch_win32_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(folder);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a dialog reads it. Binary mode keeps the line ends as written.
        std::ofstream(folder / "test.pat", std::ios::binary) << kHatWinPatterns;
        // The accessor gives a reference to a setting shared by all hatch dialogs. The old value
        // is kept so that the destructor can restore it.
        keptFile = annHatchCurrentFile();
        annHatchCurrentFile() = (folder / "test.pat").u16string();
        dlgHatchRememberedRow() = 0;
    }
    ~HatchWin32() override
    {
        annHatchCurrentFile() = keptFile;
        // The overload with an error code does not throw when the folder cannot be removed, which
        // matters in a destructor.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
    std::u16string keptFile;
};

TEST_F(HatchWin32, HatchShowsTheChosenPatternItsDensityAndTakesItsFieldsOnOk)
{
    ZvHatchParams params;
    params.extents = {0.0, 0.0, 100.0, 50.0};
    params.scale = 1.0;
    std::wstring caption, file, density, solidDensity;
    LRESULT rows = 0;
    // Started opposite to the expected values, so both fail if the first step does not run.
    bool angleOnSolid = true, angleOnPattern = false;
    Drive drive;
    drive.find = ByTemplate(kDlgHatchTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            file = HatText(d, kDlgHatFileId);
            rows = SendDlgItemMessageW(d, kDlgHatPatternId, CB_GETCOUNT, 0, 0);
            // The remembered row is 0, so the dialog opens on solid, where angle and scale have no
            // meaning and the density is a single space.
            angleOnSolid = IsWindowEnabled(GetDlgItem(d, kDlgHatAngleId)) != FALSE;
            solidDensity = HatText(d, kDlgHatDensityId);
            HatChooseCombo(d, 2); // BOX
            angleOnPattern = IsWindowEnabled(GetDlgItem(d, kDlgHatAngleId)) != FALSE;
            SetField(d, kDlgHatAngleId, L"30");
            SetField(d, kDlgHatScaleId, L"2");
            // Read right after the scale is typed, before any OK: the density has to follow the
            // fields as they change.
            density = HatText(d, kDlgHatDensityId);
            KeepDialogPicture(d, "hatch");
            return true;
        },
        [&](HWND d) {
            Press(d, IDOK);
            return true;
        },
    };
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgHatch(*window, params)); }), kIdOk);
    EXPECT_EQ(caption, L"Hatch");
    EXPECT_EQ(file, reinterpret_cast<const wchar_t*>(annHatchCurrentFile().c_str()));
    // Three patterns from the file and the solid row.
    EXPECT_EQ(rows, 4);
    EXPECT_FALSE(angleOnSolid);
    EXPECT_EQ(solidDensity, L" ");
    EXPECT_TRUE(angleOnPattern);
    // A boundary 100 wide and a pattern of size 5 at scale 2.
    EXPECT_EQ(density, L"Density = 10.0");
    // The name is the row's whole text, not just the part before the comma.
    EXPECT_EQ(params.name, u"BOX,Box steel");
    EXPECT_EQ(params.scale, 2.0);
    // The field is in degrees, the parameter in radians: 30 degrees is pi / 6.
    EXPECT_NEAR(params.angle, kGePi / 6, 1e-9);
    EXPECT_EQ(params.patternFile, annHatchCurrentFile());
    // OK remembers the row chosen in the combo box, on which the next Hatch dialog opens.
    EXPECT_EQ(dlgHatchRememberedRow(), 2u);
}

TEST_F(HatchWin32, HatchIgnoresANegativeScaleAndEndsWithCancelOrTheCloseBox)
{
    const struct {
        const char* what;
        int ending; // IDOK, IDCANCEL, or 0 for the close box
        intptr_t result;
    } cases[] = {{"negative scale", IDOK, kIdOk}, {"cancel", IDCANCEL, kDlgIdCancel}, {"close box", 0, kDlgClosed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZvHatchParams params;
        params.scale = 3.0;
        std::wstring density;
        // No row has this number, so a step that did not run cannot be taken for one that found
        // row 1.
        size_t reopened = 99;
        // Set again for each case, as the setting outlives the dialog. Row 1 is ANSI31, the name
        // expected after OK.
        dlgHatchRememberedRow() = 1;
        Drive drive;
        drive.find = ByTemplate(kDlgHatchTemplate);
        drive.steps = {[&](HWND d) {
            reopened = static_cast<size_t>(SendDlgItemMessageW(d, kDlgHatPatternId, CB_GETCURSEL, 0, 0));
            // A negative scale gives no density, shown as ***. It does not hold OK back either:
            // the dialog closes and the scale of 3.0 given at the start stays.
            SetField(d, kDlgHatScaleId, L"-1");
            density = HatText(d, kDlgHatDensityId);
            if (c.ending)
                Press(d, c.ending);
            else
                PressCloseBox(d);
            return true;
        }};
        EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgHatch(*window, params)); }), c.result);
        EXPECT_EQ(reopened, 1u);
        EXPECT_EQ(density, L"Density = ***");
        EXPECT_EQ(params.scale, 3.0);
        // Cancel and the close box leave the parameters untouched, so the name is still empty.
        EXPECT_EQ(params.name, c.result == kIdOk ? u"ANSI31,ANSI Iron, Brick, Stone masonry" : u"");
    }
}

TEST_F(HatchWin32, AMissingPatternFileIsAskedForAndItsCancelShowsNoDialog)
{
    // Nothing creates this file, so the dialog has to ask for another before it can list any
    // patterns.
    annHatchCurrentFile() = (folder / "missing.pat").u16string();
    HatNoFileChosen noFile;
    // Declared after noFile and so destroyed before it: the scope never refers to an object that
    // is gone.
    const YqAnswersScope inner(noFile);
    ZvHatchParams params;
    // Called without RunDriven, since no Hatch window may appear; there are no steps here that
    // would close one.
    EXPECT_EQ(dlgHatch(*window, params), 0);
    EXPECT_EQ(noFile.asked, 1);
    EXPECT_TRUE(dbEventsEnable(true));
}

TEST_F(HatchWin32, SelectHatchPatternOpensOnTheNamedRowAndGivesItsWholeText)
{
    // A row gives the name passed in, the list row expected at opening, the row to choose and the
    // name expected back. For opensOn, -1 means that no row is selected; for chosen, that the test
    // leaves the list alone. The first case shows that letter case does not matter: "box,BOX
    // STEEL" finds row 2.
    const struct {
        const char* what;
        std::u16string given;
        int opensOn;
        int chosen;
        std::u16string result;
    } cases[] = {
        {"a row by its text", u"box,BOX STEEL", 2, 3, u"ZIGZAG,Zig zag lines"},
        {"solid", u"ANSI31,ANSI Iron, Brick, Stone masonry", 1, 0, u""},
        {"an unknown name opens on no row", u"NOTHERE", -1, 2, u"BOX,Box steel"},
        {"a bare pattern name opens on its row", u"BOX", 2, 3, u"ZIGZAG,Zig zag lines"},
        // OK without a choice keeps the hatch's own pattern, whether the file lists it or not.
        {"a bare name kept", u"BOX", 2, -1, u"BOX"},
        {"an unknown name kept", u"NOTHERE", -1, -1, u"NOTHERE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string name = c.given;
        // Also what LB_GETCURSEL gives when nothing is selected, so for the unknown names it is
        // the caption check that proves the step ran.
        LRESULT opened = -1;
        std::wstring caption;
        Drive drive;
        drive.find = ByTemplate(kDlgSelectPatternTemplate);
        drive.steps = {
            [&](HWND d) {
                caption = Caption(d);
                opened = SendDlgItemMessageW(d, kDlgHatListId, LB_GETCURSEL, 0, 0);
                if (c.chosen >= 0)
                    HatChooseListRow(d, c.chosen);
                if (c.chosen == 2)
                    KeepDialogPicture(d, "select-pattern");
                return true;
            },
            [&](HWND d) {
                Press(d, IDOK);
                return true;
            },
        };
        EXPECT_EQ(RunDriven(drive, [&] {
                      return dlgSelectHatchPattern(*window, reinterpret_cast<YqWindowRef>(parent.Get()), name) ? 1 : 0;
                  }),
                  1);
        EXPECT_EQ(caption, L"Select Hatch Patten");
        EXPECT_EQ(opened, c.opensOn);
        // The same string carries the name in and the choice out. Solid comes back empty, a chosen
        // pattern as its whole row, and without a choice the given text stays as it was, so "BOX"
        // is not widened to "BOX,Box steel".
        EXPECT_EQ(name, c.result);
    }
}

} // namespace
