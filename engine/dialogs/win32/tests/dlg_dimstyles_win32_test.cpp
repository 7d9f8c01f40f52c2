// The Dimension Styles manager and its pages under Wine, driven by a timer: the preview painted
// for each of its kinds, New, the Geometry page naming an arrow size that would divide and then
// storing the mended one, the Text and Units pages shown and cancelled; a picture of each, the
// dimensions' texts in the built-in font.
#include "engine/annotations/ann_register.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_dimstyle.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_tables.h"
#include "engine/database/tests/db_fonts_test_support.h"
#include "engine/dialogs/dlg_dimstyle_layouts.h"
#include "engine/dialogs/dlg_dimstyles.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/entities/ent_register.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds on the base's owner window, drawing window and scripted answers, and adds a new drawing
// whose first block the window shows. The dialogs under test get that window, and the tests read
// the result straight from the drawing's tables.
class DimStylesWin32 : public DlgWin32Test {
protected:
    DimStylesWin32()
    {
        entRegisterClasses();
        annRegisterClasses();
        drw.InitNew();
        window->SetBlock(drw.Blocks().FirstBlock(), false);
    }
    // The built-in fonts, as the engine loads them at start, before the drawing's text styles.
    FontManagerScope fonts;
    // Declared after the fonts, so it is constructed after them and destroyed before them.
    ZvDbDrawing drw;
};

// Chooses a row of a drop-down list as the user would.
void ChooseRow(HWND d, int id, int row)
{
    SendDlgItemMessageW(d, id, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    // CB_SETCURSEL does not raise CBN_SELCHANGE by itself, so the notification is given by hand.
    // Both messages are sent, not posted: the dialog has dealt with the choice when this returns.
    SendMessageW(d, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(d, id)));
}

TEST_F(DimStylesWin32, ThePreviewPaintsEachKindAndTheGeometryPageNamesAnArrowSizeThatWouldDivide)
{
    // The record itself, not a copy, so the checks after the dialog read what its pages stored.
    auto* style = static_cast<ZvDbDimStyle*>(drw.DimStyles().CurrentRecord());
    ASSERT_NE(style, nullptr);
    // The reply must be queued before the dialog runs; it answers the message that the zero arrow
    // size raises.
    answers.script.ExpectMessageBox(kIdOk);
    bool renameEnabled = true;
    std::wstring current;
    Drive drive;
    drive.find = [] {
        // The page is looked for first, so the steps get it while both windows are open; once it
        // closes, the same lookup gives the manager again.
        const HWND page = ByTemplate(kDlgDimGeometryTemplate)();
        return page ? page : ByTemplate(kDlgDimStylesTemplate)();
    };
    drive.steps = {
        [&](HWND d) {
            renameEnabled = IsWindowEnabled(GetDlgItem(d, kDlgDsRenameId)) != FALSE;
            current = Field(d, kDlgDsCurrentId);
            for (int kind = 0; kind < static_cast<int>(kDlgDimPreviewKinds.size()); ++kind) {
                ChooseRow(d, kDlgDsKindId, kind);
                UpdateWindow(d);
                KeepDialogPicture(d, ("dimstyles-preview-" + std::to_string(kind)).c_str());
            }
            ChooseRow(d, kDlgDsKindId, 0);
            // Press only posts the click, so the page opens after this step has returned. Opened
            // inside the step, its modal loop would find inStep set and no later step would run.
            Press(d, kDlgDsGeometryId);
            return true;
        },
        [&](HWND d) {
            // The posted click may not have been handled yet and the manager may still be what is
            // found; false tries again at the next tick.
            if (dlgTemplateOf(d) != kDlgDimGeometryTemplate)
                return false;
            KeepDialogPicture(d, "dimstyle-geometry");
            ChooseRow(d, kDlgDgCentreTypeId, 2);
            // The arrow's value serves as the row number, so the list must keep the order of the
            // arrow constants.
            ChooseRow(d, kDlgDgArrow1Id, static_cast<int>(kArrowDot));
            SetField(d, kDlgDgArrowSizeId, L"0");
            Press(d, kDlgIdOk);
            return true;
        },
        [&](HWND d) {
            // A recorded question shows that the zero was refused, and the template shows that the
            // page stayed open. Only the size is then mended; the two rows chosen before are left
            // as they are.
            if (answers.script.Questions().empty() || dlgTemplateOf(d) != kDlgDimGeometryTemplate)
                return false;
            SetField(d, kDlgDgArrowSizeId, L"3.5");
            Press(d, kDlgIdOk);
            return true;
        },
        [&](HWND d) {
            if (dlgTemplateOf(d) != kDlgDimStylesTemplate)
                return false;
            Press(d, kDlgDsNewId);
            // Taking the picture pumps messages, so the posted New is handled before the picture
            // is taken and before OK is posted.
            KeepDialogPicture(d, "dimstyles-new");
            Press(d, kDlgIdOk);
            return true;
        },
    };
    EXPECT_EQ(RunDriven(drive, [&] { return dlgDimStyles(*window) ? 1 : 0; }), 1);
    EXPECT_FALSE(renameEnabled);
    EXPECT_EQ(current, L"Standard");
    // An assertion, because the next line indexes the first question.
    ASSERT_EQ(answers.script.Questions().size(), 1u);
    EXPECT_EQ(answers.script.Questions()[0].text, dlgBadFieldMessage(u"DG_DS_ARRSIZE"));
    EXPECT_EQ(style->arrowSize, 3.5);
    EXPECT_EQ(style->centreMark, -2.5);
    EXPECT_EQ(style->arrow1, kArrowDot);
    // The steps touch the first arrow's list only, yet the second arrow is expected to end as the
    // same dot.
    EXPECT_EQ(style->arrow2, kArrowDot);
    EXPECT_NE(drw.DimStyles().FindByName(u"Style1"), nullptr);
    // The block used for the preview must not stay in the drawing once the manager has closed.
    EXPECT_EQ(drw.Blocks().FindByName(kDlgDimPreviewBlockName), nullptr);
}

TEST_F(DimStylesWin32, TheTextAndUnitsPagesShowTheStyleAndCancelPutsItsFieldsBack)
{
    auto* style = static_cast<ZvDbDimStyle*>(drw.DimStyles().CurrentRecord());
    ASSERT_NE(style, nullptr);
    // The text around <> is what the Units page should show as prefix and suffix: R<>mm gives R
    // and mm.
    style->SetTemplate(u"R<>mm");
    std::wstring prefix, suffix, precisionRow;
    const double height = style->textHeight;
    const int32_t units = style->linearUnits;
    Drive drive;
    drive.find = [] {
        for (const int32_t t : {kDlgDimTextTemplate, kDlgDimUnitsTemplate, kDlgDimStylesTemplate})
            if (const HWND d = ByTemplate(t)())
                return d;
        // No window yet: the tick does nothing and the next one looks again.
        return HWND{};
    };
    drive.steps = {
        [&](HWND d) {
            Press(d, kDlgDsTextId);
            return true;
        },
        [&](HWND d) {
            if (dlgTemplateOf(d) != kDlgDimTextTemplate)
                return false;
            KeepDialogPicture(d, "dimstyle-text");
            // The 9 is typed and then dropped by Escape, so the style's text height must come out
            // unchanged.
            SetField(d, kDlgDtHeightId, L"9");
            PressEscape(d);
            return true;
        },
        [&](HWND d) {
            if (dlgTemplateOf(d) != kDlgDimStylesTemplate)
                return false;
            Press(d, kDlgDsUnitsId);
            return true;
        },
        [&](HWND d) {
            if (dlgTemplateOf(d) != kDlgDimUnitsTemplate)
                return false;
            prefix = Field(d, kDlgDuPrefixId);
            suffix = Field(d, kDlgDuSuffixId);
            ChooseRow(d, kDlgDuLinearId, 3);
            wchar_t text[64] = {};
            // Read in the same step as the unit choice, which was sent and so already handled; the
            // current precision row is expected in the new unit's form, 0'-0 1/4".
            SendDlgItemMessageW(d, kDlgDuLinearPrecId, CB_GETLBTEXT,
                                static_cast<WPARAM>(SendDlgItemMessageW(d, kDlgDuLinearPrecId, CB_GETCURSEL, 0, 0)),
                                reinterpret_cast<LPARAM>(text));
            precisionRow = text;
            KeepDialogPicture(d, "dimstyle-units");
            Press(d, kDlgIdCancel);
            return true;
        },
        [&](HWND d) {
            if (dlgTemplateOf(d) != kDlgDimStylesTemplate)
                return false;
            Press(d, kDlgIdCancel);
            return true;
        },
    };
    // The manager ends by Cancel, so the answer is 0, where the test above, ending by OK, expects
    // 1.
    EXPECT_EQ(RunDriven(drive, [&] { return dlgDimStyles(*window) ? 1 : 0; }), 0);
    EXPECT_EQ(prefix, L"R");
    EXPECT_EQ(suffix, L"mm");
    EXPECT_EQ(precisionRow, L"0'-0 1/4\"  ");
    EXPECT_EQ(style->textHeight, height);
    // The unit chosen in the list went to the style at once; the manager's Cancel takes it back.
    EXPECT_EQ(style->linearUnits, units);
}

} // namespace
