// The Hatch Styles dialog's window under Wine, driven by a timer: the list and the line fields of
// the shown filling, browsing that changes nothing, a changed distance stored at the switch of
// family, a refused distance named on OK while the dialog stays open, Delete refused for a used
// filling, Add, and Cancel; a picture of it.
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_filling.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_hatch_styles.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_register.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace {

// Checks that the Hatch Styles dialog changes fillings only where it should. The fixture builds a
// drawing with one filling of known values, used by a line and set as current, and shows its block
// in the window. The tests drive the dialog through RunDriven, then compare the stored filling
// with what the dialog displayed. Display precision is zero, so the shown texts are coarser than
// the stored numbers, and writing a field back that nobody edited would show up as a changed
// value.
class HatchStylesWin32 : public DlgWin32Test {
protected:
    HatchStylesWin32()
    {
        // The classes are registered before the drawing is set up and the line entity is added to
        // it.
        entRegisterClasses();
        drw.InitNew();
        window->SetBlock(drw.Blocks().FirstBlock(), false);
        used = drw.Fillings().Add(u"Used lines", kFillLines);
        ZvFillLine line;
        line.enabled = true;
        line.distance = 0.3;
        line.angle = 0.5;
        EXPECT_TRUE(used->StoreLine(0, line));
        // This line is what makes the filling a used one, for which Delete has to be refused.
        entAddLine(*drw.Blocks().FirstBlock(), {0, 0}, {1, 1})->SetFilling(used);
        drw.Fillings().SetCurrent(used);
        // With no decimals the stored distance 0.3 is shown as "0". If browsing stored the shown
        // text, the distance would turn into 0 and the check at the end would fail.
        drw.settings.linearPrecision = 0;
    }
    static void ChooseFamily(HWND d, int family)
    {
        // TCM_SETCURSEL moves the tab without telling the dialog, so the TCN_SELCHANGE a user's
        // click would cause is sent by hand. SendMessageW returns after it has been handled, so
        // the header may live on the stack.
        HWND tab = GetDlgItem(d, kDlgHatTabId);
        SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(family), 0);
        NMHDR header{tab, static_cast<UINT_PTR>(kDlgHatTabId), static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageW(d, WM_NOTIFY, kDlgHatTabId, reinterpret_cast<LPARAM>(&header));
    }
    ZvDbDrawing drw;
    ZvDbFilling* used = nullptr;
};

TEST_F(HatchStylesWin32, BrowsingKeepsTheValuesARefusedOneIsNamedAndCancelPutsBackWhatWasStored)
{
    const double gapBefore = used->Line(0).borderGap;
    // Two answers for two questions, in this order: the refused Delete, then the refused distance.
    answers.script.ExpectMessageBox(kIdOk);
    answers.script.ExpectMessageBox(kIdOk);
    std::wstring shownDistance;
    // Both flags start opposite to what is expected, so a step that did not run cannot pass
    // unnoticed.
    bool distanceEnabled = false, deleteEnabled = true;
    Drive drive;
    drive.find = ByTemplate(kDlgHatchStylesTemplate);
    drive.steps = {
        [&](HWND d) {
            shownDistance = Field(d, 133);
            KeepDialogPicture(d, "hatch-styles");
            // Browse: the other family, every filling, back.
            ChooseFamily(d, 1);
            ChooseFamily(d, 0);
            const LRESULT count = SendDlgItemMessageW(d, kDlgHatStylesListId, LB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < count; ++i) {
                SendDlgItemMessageW(d, kDlgHatStylesListId, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
                // LB_SETCURSEL does not notify the dialog either; without this message the fields
                // would still show the previous filling.
                SendMessageW(d, WM_COMMAND, MAKEWPARAM(kDlgHatStylesListId, LBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(GetDlgItem(d, kDlgHatStylesListId)));
                if (i == 0)
                    deleteEnabled = IsWindowEnabled(GetDlgItem(d, kDlgHatDeleteId)) != FALSE;
            }
            // The used filling: Delete refused.
            for (LRESULT i = 0; i < count; ++i) {
                // The row is found by the serial kept as its item data, so the test does not
                // depend on the list's order. The loop leaves the used filling shown, which Delete
                // and the next step work on.
                if (SendDlgItemMessageW(d, kDlgHatStylesListId, LB_GETITEMDATA, static_cast<WPARAM>(i), 0) != used->Serial())
                    continue;
                SendDlgItemMessageW(d, kDlgHatStylesListId, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
                SendMessageW(d, WM_COMMAND, MAKEWPARAM(kDlgHatStylesListId, LBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(GetDlgItem(d, kDlgHatStylesListId)));
            }
            distanceEnabled = IsWindowEnabled(GetDlgItem(d, 133)) != FALSE;
            Press(d, kDlgHatDeleteId);
            return true;
        },
        [&](HWND d) {
            if (answers.script.Questions().empty())
                return false;
            // A valid gap is typed, and going to the other family and back makes the dialog store
            // it. The bad distance comes after that, so it is still only in its field when OK is
            // pressed.
            SetField(d, 137, L"2");
            ChooseFamily(d, 1);
            ChooseFamily(d, 0);
            SetField(d, 133, L"-1");
            KeepDialogPicture(d, "hatch-styles-typed");
            Press(d, kDlgIdGridOk);
            return true;
        },
        [&](HWND d) {
            // Waits for the second question. That Cancel can then be pressed shows that the
            // refused OK left the dialog open.
            if (answers.script.Questions().size() < 2)
                return false;
            Press(d, kDlgIdCancel);
            return true;
        },
    };
    EXPECT_EQ(RunDriven(drive, [&] { return dlgHatchStyles(*window) ? 1 : 0; }), 0);
    EXPECT_EQ(shownDistance, L"0");
    EXPECT_TRUE(distanceEnabled);
    EXPECT_FALSE(deleteEnabled);
    ASSERT_EQ(answers.script.Questions().size(), 2u);
    EXPECT_EQ(answers.script.Questions()[0].text, yqLangText(u"DG_HAT_NODEL"));
    EXPECT_EQ(answers.script.Questions()[1].text, dlgBadFieldMessage(u"DG_HAT_DIST"));
    // Still 0.3, though the field showed "0" while browsing and "-1" was typed later.
    EXPECT_EQ(used->Line(0).distance, 0.3);
    EXPECT_EQ(used->Line(0).angle, 0.5);
    // The family switch stored the typed gap; the dialog's Cancel takes it back.
    EXPECT_EQ(used->Line(0).borderGap, gapBefore);
    EXPECT_NE(drw.Fillings().FindByName(u"Used lines"), nullptr);
}

TEST_F(HatchStylesWin32, AddShowsTheNewFillingAndOkKeepsIt)
{
    std::wstring distance;
    bool secondEnabled = true;
    Drive drive;
    drive.find = ByTemplate(kDlgHatchStylesTemplate);
    drive.steps = {[&](HWND d) {
        // Add gets a step to itself; the next one reads the fields of the new filling.
        Press(d, kDlgHatAddId);
        return true;
    },
                   [&](HWND d) {
                       distance = Field(d, 133);
                       ChooseFamily(d, 1);
                       // A new filling is expected to have its second family switched off.
                       secondEnabled = IsDlgButtonChecked(d, kDlgHatEnableId) == BST_CHECKED;
                       KeepDialogPicture(d, "hatch-styles-added");
                       Press(d, kDlgIdGridOk);
                       return true;
                   }};
    EXPECT_EQ(RunDriven(drive, [&] { return dlgHatchStyles(*window) ? 1 : 0; }), 1);
    EXPECT_EQ(distance, L"0");
    EXPECT_FALSE(secondEnabled);
    const auto* added = static_cast<const ZvDbFilling*>(drw.Fillings().FindByName(u"HatchStyle1"));
    ASSERT_NE(added, nullptr);
    // The field showed "0" at zero precision while 0.05 is stored: OK must not write back a field
    // that was not edited.
    EXPECT_EQ(added->Line(0).distance, 0.05);
    // Adding a filling does not make it the current one.
    EXPECT_EQ(drw.Fillings().CurrentRecord(), used);
}

} // namespace
