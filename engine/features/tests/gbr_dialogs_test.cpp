// The apertures dialog through the answer seam: opened by the window's command with the shown
// file's apertures in the order the file defined them, each row's cells, and the caption.
#include "engine/base/yqanswer.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/features/gbr_dialogs.h"
#include "engine/features/gbr_layers.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// Checks the apertures dialog in three stages. One aperture is turned into its row of cells, then
// the fixed layout and column tables are compared with each other, and last a real window runs the
// command that opens the dialog. In that last stage a scripted answer takes the place of the user
// and copies out the data the dialog was given. The first two stages need no window, so a failure
// there points at the formatting or the tables.
TEST(GbrApertureCells, EachModifierTheApertureHasAndNoOther)
{
    struct Case {
        int32_t kind;
        uint64_t dcode;
        std::vector<double> modifiers;
        GbrApersRow row;
    };
    const Case cases[] = {
        {kGbrApCircle, 10, {0.5}, {u"D10", u"CIRCLE", u"0.5"}},
        {kGbrApRectangle, 11, {1, 2.25, 0.123456}, {u"D11", u"RECTANGLE", u"1.0", u"2.25", u"0.12346"}},
        {kGbrApMacro, 12, {}, {u"D12", u"MACRO"}},
        {kGbrApUnknown, 999, {1, 2, 3, 4, 5, 6, 7, 8},
         {u"D999", u"", u"1.0", u"2.0", u"3.0", u"4.0", u"5.0", u"6.0", u"7.0", u"8.0"}},
    };
    for (const Case& c : cases) {
        CAperture a;
        a.kind = c.kind;
        a.dcode = c.dcode;
        a.modifierCount = static_cast<int32_t>(c.modifiers.size());
        std::copy(c.modifiers.begin(), c.modifiers.end(), a.modifiers.begin());
        EXPECT_EQ(gbrApertureCells(a), c.row) << c.dcode;
    }
    EXPECT_EQ(gbrApersCaption(3), std::u16string(dlgKeyText(u"DG_APERS")) + u"  (3)");
    EXPECT_EQ(dlgLayoutFaults(kGbrApersLayout), u"");
    EXPECT_EQ(dlgHelpIdOf(kGbrApersTemplate), kGbrHelpApertures);
}

// Anchors, grid columns and saved widths live in separate tables, so a column added to one must be
// added to the others.
TEST(GbrApersLayout, ResizesAboveItsLeastSizeAndKeepsEveryColumnInTheSettingsFile)
{
    ASSERT_NE(kGbrApersLayout.resize, nullptr);
    EXPECT_EQ(kGbrApersLayout.resize->minimum.width, 599);
    EXPECT_EQ(kGbrApersLayout.resize->minimum.height, 199);
    const auto grows = std::ranges::find_if(kGbrApersLayout.resize->anchors,
                                            [](const DlgAnchor& a) { return a.id == kGbrApersGridPlaceId; });
    ASSERT_NE(grows, kGbrApersLayout.resize->anchors.end());
    EXPECT_EQ(grows->follow, kDlgGrowWidth | kDlgGrowHeight);
    // The file keeps as many widths as the grid has columns: none left out, none of another's.
    const auto saved = std::ranges::find_if(
        dlgSavedLayouts(), [](const DlgSavedLayout& s) { return s.prefix == kDlgLayoutApertures; });
    ASSERT_NE(saved, dlgSavedLayouts().end());
    EXPECT_TRUE(saved->position);
    EXPECT_EQ(saved->columns, gbrApersColumns().size());
    EXPECT_EQ(gbrApersColumns().size(), kGbrApersColumns);
    // Ten columns: the D code, the wider kind name, then eight modifiers. The loop below indexes
    // this array up to kGbrApersColumns, so it must grow with that constant.
    const int32_t widths[] = {60, 100, 60, 60, 60, 60, 60, 60, 60, 60};
    for (size_t c = 0; c < kGbrApersColumns; ++c) {
        EXPECT_EQ(gbrApersColumns()[c].id, static_cast<int32_t>(c));
        EXPECT_EQ(gbrApersColumns()[c].width, widths[c]) << c;
    }
}

class GbrApersDialog : public WindowFixture {
protected:
    GbrApersDialog() : window(MakeWindow())
    {
        wndInstallOneShotCommands();
        gbrInstallDialogHooks();
    }
    std::unique_ptr<ZvWindow> window;
    CYqScriptedAnswers answers;
    // Declared after answers because it refers to them: members are built in this order and
    // destroyed in reverse, so the scope ends while the answers still exist.
    YqAnswersScope scope{answers};
};

TEST_F(GbrApersDialog, TheCommandShowsTheShownFilesAperturesInTheirOrder)
{
    const auto file = std::filesystem::path(zvTestDataDir) / "gerber" / "flashes.gbr";
    ASSERT_TRUE(CGbrLayerSet(*window->gerber).Load(file.u16string(), nullptr));
    GbrApersData seen;
    // The rows are copied inside the handler, so the checks below do not depend on how long the
    // dialog's own data lives.
    answers.ExpectDialog(kIdOk, [&](void* data) { seen = *static_cast<GbrApersData*>(data); });
    EXPECT_FALSE(window->ExeBuiltinCmd(CAD_CMD_GBR_APERTURES, 0));
    ASSERT_EQ(answers.Questions().size(), 1U);
    EXPECT_EQ(answers.Questions()[0].text, kGbrApersDialogName);
    EXPECT_EQ(seen.caption, gbrApersCaption(6));
    ASSERT_EQ(seen.rows.size(), 6U);
    EXPECT_EQ(seen.rows[0][0], u"D10");
    // Columns 0 and 1 hold the code and the kind, so index 4 is the third modifier and index 5 the
    // fourth.
    EXPECT_EQ(seen.rows[2][4], u"0.8");
    EXPECT_EQ(seen.rows[5][1], u"RECTANGLE");
    EXPECT_EQ(seen.rows[5][5], u"0.5");
}

} // namespace
