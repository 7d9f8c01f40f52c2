// The font, text style and point style dialogs' own windows, driven by a timer: each opened
// through its main path, its refusals and Cancel, with its picture kept. The text styles preview
// paints the text with the style's own font (two fonts give two pictures); the text dialog places
// its text at the angle typed in degrees, minutes and seconds on a drawing that counts clockwise.
#include "engine/annotations/ann_register.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_event.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_pntstyle.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/database/tests/db_fonts_test_support.h"
#include "engine/dialogs/dlg_fontlist.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_style_layouts.h"
#include "engine/dialogs/dlg_styles.h"
#include "engine/dialogs/dlg_text.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/entities/ent_text.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_painters.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Runs the style, font, point type and text dialogs modally while a drive's steps work their
// controls, then checks the record handed back and the drawing behind it. The fixture gives each
// test a new drawing shown in the window. A step that answers false is tried again, which is how
// steps wait for a warning, a new style or a second dialog. Warnings are answered from a script
// whose answers are queued before the dialog opens. Pictures are compared through pixel samples
// taken from the dialog on the screen.
int gStylesHelpId = 0;
// A plain function, so it has no test object to write to; it leaves the event's first integer in
// the global for the test to read.
void StylesHelpProc(ApiHandle record)
{
    gStylesHelpId = dbEventRecordFromHandle(record)->payload.ints[0];
}

// The font scope is declared before the drawing, so it exists before any text style is made and
// goes only after the drawing has gone.
class StylesWin32 : public DlgWin32Test {
protected:
    StylesWin32()
    {
        annRegisterClasses();
        // The engine's start joins the painters of points and the other entity kinds.
        wndJoinEntityPainters();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window->SetBlock(model, false);
    }
    // Answers -1 when the grid or its list is missing, so that a missing window is not mistaken
    // for an empty grid, which answers 0.
    static int GridRows(HWND d, int id)
    {
        HWND grid = GetDlgItem(d, id);
        HWND list = grid ? FindWindowExW(grid, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
        return list ? ListView_GetItemCount(list) : -1;
    }
    // The grid's list and the cell text of a row (the grid draws it from its row).
    static HWND GridList(HWND d, int id)
    {
        HWND grid = GetDlgItem(d, id);
        // Without the check, a null parent would make FindWindowExW search the desktop's windows
        // and perhaps find a list of another program.
        return grid ? FindWindowExW(grid, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
    }
    // The pixels of a control's area in the dialog, as drawn now.
    static std::vector<COLORREF> Pixels(HWND d, int id)
    {
        RECT r{};
        GetWindowRect(GetDlgItem(d, id), &r);
        MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&r), 2);
        // The whole dialog is painted and its messages handled first, because the pixels are read
        // from the screen and not from a paint call of their own.
        RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpMessages();
        std::vector<COLORREF> pixels;
        HDC dc = GetDC(d);
        // Leaves out a border of 2 pixels and takes every second pixel in both directions: an area
        // of 100 by 50 gives 48 x 23 = 1104 samples. Two readings of an unchanged area have the
        // same length and order, so they can be compared directly.
        for (int y = r.top + 2; y < r.bottom - 2; y += 2)
            for (int x = r.left + 2; x < r.right - 2; x += 2)
                pixels.push_back(GetPixel(dc, x, y));
        ReleaseDC(d, dc);
        return pixels;
    }
    // A click on a cell of the grid, as its list tells it (posted: what it opens runs modally).
    static void ClickCell(HWND d, int gridId, int row, int column)
    {
        // Static because the posted message carries only its address and is read after this
        // function has returned. The next call overwrites it, so one click must be handled before
        // another is posted.
        static NMITEMACTIVATE click{};
        HWND list = GridList(d, gridId);
        click = {};
        click.hdr.hwndFrom = list;
        // The notification names the list inside the grid as its sender, though it is posted to
        // the grid, the list's parent.
        click.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list));
        click.hdr.code = NM_CLICK;
        click.iItem = row;
        click.iSubItem = column;
        PostMessageW(GetDlgItem(d, gridId), WM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
    }
    // Counts the samples whose three channels add up to more than 200: a grey of 70 counts with
    // 210, a grey of 60 with 180 does not.
    static size_t Lit(const std::vector<COLORREF>& pixels)
    {
        size_t lit = 0;
        for (const COLORREF p : pixels)
            lit += (GetRValue(p) + GetGValue(p) + GetBValue(p)) > 200 ? 1 : 0;
        return lit;
    }

    FontManagerScope fonts;
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
};

TEST_F(StylesWin32, SelectFontOpensOnTheGivenFontAndHandsBackTheChosenRow)
{
    // Goes in as the font to open on and comes back as the font chosen.
    DlgSelectFontRecord record{u"simplex", false};
    int rows = 0;
    int opened = -1;
    std::wstring caption;
    Drive drive;
    drive.find = ByTemplate(kDlgSelectFontTemplate);
    drive.steps = {
        [&](HWND d) {
            rows = GridRows(d, kDlgSelectFontGridId);
            opened = ListView_GetNextItem(GridList(d, kDlgSelectFontGridId), -1, LVNI_SELECTED);
            caption = Caption(d);
            KeepDialogPicture(d, "select-font");
            // Kinds mixed, then apart again: the list sorts itself again.
            SetCheck(d, kDlgSelectFontSeparateId, false);
            return true;
        },
        [&](HWND d) {
            SetCheck(d, kDlgSelectFontSeparateId, true);
            return true;
        },
        [&](HWND d) {
            // Row 0 is not the row the dialog opened on, so the name handed back shows that the
            // choice was taken.
            EXPECT_TRUE(SelectGridRow(d, kDlgSelectFontGridId, 0));
            Press(d, kDlgIdGridOk);
            return true;
        },
    };
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgShowSelectFont(*window, record)); }), kDlgIdGridOk);
    EXPECT_EQ(caption, L"Select Font");
    EXPECT_GE(rows, 3);
    EXPECT_TRUE(dlgFontSeparateKinds());
    // The built-in fonts first, by name: it opened on simplex, the second; the first is complex.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(record.name, u"complex");
    EXPECT_FALSE(record.trueType);

    // Cancel and the close box hand back nothing.
    for (const bool closeBox : {false, true}) {
        // Starts with a name of its own, so an unwanted write to the record would show.
        DlgSelectFontRecord kept{u"complex", false};
        Drive cancel;
        cancel.find = ByTemplate(kDlgSelectFontTemplate);
        cancel.steps = {[&](HWND d) {
            if (closeBox)
                PressCloseBox(d);
            else
                Press(d, kDlgIdCancel);
            return true;
        }};
        EXPECT_EQ(RunDriven(cancel, [&] { return static_cast<int32_t>(dlgSelectFont(*window, kept)); }), 0);
        EXPECT_EQ(kept.name, u"complex");
    }
}

TEST_F(StylesWin32, TheTextStylesManagerPaintsItsPreviewInTheStylesFontAndRefusesWhatItMust)
{
    // Added in the opposite order to the one the grid shows, so the row numbers below hold only if
    // the grid sorts by name.
    ZvDbTextStyle* simplex = drw.TextStyles().AddTextStyle(u"Simple", u"simplex");
    ZvDbTextStyle* complex = drw.TextStyles().AddTextStyle(u"Complex", u"complex");
    ASSERT_TRUE(simplex && complex);
    simplex->BindFont();
    complex->BindFont();
    drw.TextStyles().SetCurrent(simplex);
    // Queued before the dialog opens, as the warning comes up while the steps are running.
    answers.script.ExpectMessageBox(kIdOk);
    std::vector<COLORREF> first, second;
    std::wstring caption, line;
    Drive drive;
    drive.find = ByTemplate(kDlgTextStylesTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            line = Field(d, kDlgStyCurrentLineId);
            // Taken before any row is chosen, while the dialog still stands on the current style,
            // Simple.
            first = Pixels(d, kDlgStyPreviewId);
            KeepDialogPicture(d, "text-styles");
            // Rows by name: Complex, Simple, Standard.
            EXPECT_TRUE(SelectGridRow(d, kDlgStyGridId, 0));
            return true;
        },
        [&](HWND d) {
            second = Pixels(d, kDlgStyPreviewId);
            KeepDialogPicture(d, "text-styles-complex");
            // The current style cannot be deleted: the warning, nothing marked.
            EXPECT_TRUE(SelectGridRow(d, kDlgStyGridId, 1));
            Press(d, kDlgStyDeleteId);
            return true;
        },
        [&](HWND d) {
            // Waits until the warning has been asked, so New is not pressed while Delete is still
            // being handled.
            if (answers.script.Questions().empty())
                return false;
            Press(d, kDlgStyNewId);
            return true;
        },
        [&](HWND d) {
            // Labelled three at opening, the two styles made here and Standard; the new one makes
            // four, which also shows that nothing was deleted.
            EXPECT_EQ(GridRows(d, kDlgStyGridId), 4);
            Press(d, kDlgIdGridOk);
            return true;
        },
    };
    WndOneShotDialogRecord record{&drw, model, nullptr, 0, nullptr};
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgTextStyles(*window, record)); }), kDlgIdGridOk);
    EXPECT_EQ(caption, L"Text Styles  (3)");
    EXPECT_EQ(line, L"Current text style : Simple");
    ASSERT_EQ(answers.script.Questions().size(), 1u);
    EXPECT_NE(answers.script.Questions()[0].text.find(u"cannot be deleted"), std::u16string::npos);
    EXPECT_FALSE(simplex->IsDeleted());
    EXPECT_NE(drw.TextStyles().FindByName(u"Style1"), nullptr);
    // Something was drawn, and the two fonts draw differently.
    EXPECT_GT(Lit(first), 0u);
    EXPECT_GT(Lit(second), 0u);
    EXPECT_NE(first, second);

    // A read-only drawing: New does nothing; Cancel closes.
    drw.readOnly = true;
    // Counts live styles only, so a style added by New would change it.
    const int32_t before = drw.TextStyles().CountLive();
    Drive readOnly;
    readOnly.find = ByTemplate(kDlgTextStylesTemplate);
    readOnly.steps = {
        [&](HWND d) {
            Press(d, kDlgStyNewId);
            return true;
        },
        [&](HWND d) {
            KeepDialogPicture(d, "text-styles-read-only");
            Press(d, kDlgIdCancel);
            return true;
        },
    };
    EXPECT_EQ(RunDriven(readOnly, [&] { return static_cast<int32_t>(dlgTextStyles(*window, record)); }), 0);
    EXPECT_EQ(drw.TextStyles().CountLive(), before);
}

TEST_F(StylesWin32, TheManagersColumnsOpenSelectFontSelectBlockAndSelectTextStyle)
{
    ZvDbTextStyle* labels = drw.TextStyles().AddTextStyle(u"Labels", u"simplex");
    ZvDbBlock* mark = drw.Blocks().AddBlock(u"Mark");
    ASSERT_TRUE(labels && mark);
    labels->BindFont();
    // Text styles by name: Labels, Standard. Its font column: Select Font, the first row (complex).
    Drive fontColumn;
    fontColumn.find = ByTemplate(kDlgTextStylesTemplate);
    fontColumn.steps = {
        [&](HWND d) {
            ClickCell(d, kDlgStyGridId, 0, kDlgTsColFont);
            return true;
        },
        [&](HWND) {
            // The picker is a window of its own, so it is found by its template and the manager's
            // handle is ignored. The step waits until the picker is there and visible.
            HWND picker = ByTemplate(kDlgSelectFontTemplate)();
            if (!picker || !IsWindowVisible(picker))
                return false;
            EXPECT_TRUE(SelectGridRow(picker, kDlgSelectFontGridId, 0));
            Press(picker, kDlgIdGridOk);
            return true;
        },
        [&](HWND d) {
            // OK in the manager is pressed only after the picker has closed and its font has been
            // handed back.
            if (ByTemplate(kDlgSelectFontTemplate)())
                return false;
            KeepDialogPicture(d, "text-styles-font-chosen");
            Press(d, kDlgIdGridOk);
            return true;
        },
    };
    WndOneShotDialogRecord record{&drw, model, nullptr, 0, nullptr};
    EXPECT_EQ(RunDriven(fontColumn, [&] { return static_cast<int32_t>(dlgTextStyles(*window, record)); }), kDlgIdGridOk);
    EXPECT_EQ(labels->FontName(), u"complex");

    // Point styles: Standard's block column picks "Mark", its text style column "Labels".
    const auto pick = [&](int32_t templateId, int row) {
        return [templateId, row](HWND) {
            HWND picker = ByTemplate(templateId)();
            if (!picker || !IsWindowVisible(picker))
                return false;
            const int list = templateId == kDlgSelTextStyleTemplate ? kDlgStsListId : 102;
            SendDlgItemMessageW(picker, list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
            // LB_SETCURSEL does not notify the dialog, so LBN_SELCHANGE is sent by hand; the
            // dialog learns of the choice only through it.
            SendMessageW(picker, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(picker, list)));
            KeepDialogPicture(picker, templateId == kDlgSelTextStyleTemplate ? "select-text-style-over-manager"
                                                                              : "select-block-over-manager");
            Press(picker, kDlgIdOk);
            return true;
        };
    };
    // Makes a step that does nothing but wait until the dialog has gone. It keeps the next click
    // from being posted while a picker is still open.
    const auto closed = [](int32_t templateId) {
        return [templateId](HWND) { return ByTemplate(templateId)() == nullptr; };
    };
    Drive points;
    points.find = ByTemplate(kDlgPointStylesTemplate);
    points.steps = {
        [&](HWND d) {
            ClickCell(d, kDlgStyGridId, 0, kDlgPsColBlock);
            return true;
        },
        pick(1940, 1),
        closed(1940),
        [&](HWND d) {
            ClickCell(d, kDlgStyGridId, 0, kDlgPsColTStyle);
            return true;
        },
        pick(kDlgSelTextStyleTemplate, 1),
        closed(kDlgSelTextStyleTemplate),
        [&](HWND d) {
            KeepDialogPicture(d, "point-styles-block-and-labels");
            Press(d, kDlgIdGridOk);
            return true;
        },
    };
    EXPECT_EQ(RunDriven(points, [&] { return static_cast<int32_t>(dlgPointStyles(*window, record)); }), kDlgIdGridOk);
    // The reserved style is Standard, the only row of the grid, so both clicks on row 0 changed
    // this one.
    const auto* standard = static_cast<const ZvDbPntStyle*>(drw.PntStyles().FindReserved());
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->Block(), mark);
    EXPECT_EQ(standard->TextStyle(), labels);
}

TEST_F(StylesWin32, SelectTextStyleHandsBackTheChosenStyleOrNoneForTheBlank)
{
    ZvDbTextStyle* labels = drw.TextStyles().AddTextStyle(u"Labels", u"complex");
    ASSERT_NE(labels, nullptr);
    labels->BindFont();
    const struct {
        const char* what;
        int row;
        int32_t serial;
    } cases[] = {
        {"the blank entry", 0, 0},
        {"a style", 1, labels->Serial()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened with the style's serial in both cases, so the blank entry has to clear it to 0
        // and cannot pass by leaving the record alone.
        DlgSelectTextStyleRecord record{&drw, labels->Serial()};
        Drive drive;
        drive.find = ByTemplate(kDlgSelTextStyleTemplate);
        drive.steps = {[&](HWND d) {
            SendDlgItemMessageW(d, kDlgStsListId, LB_SETCURSEL, static_cast<WPARAM>(c.row), 0);
            SendMessageW(d, WM_COMMAND, MAKEWPARAM(kDlgStsListId, LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(GetDlgItem(d, kDlgStsListId)));
            KeepDialogPicture(d, c.row ? "select-text-style" : "select-text-style-none");
            Press(d, kDlgIdOk);
            return true;
        }};
        EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgSelectTextStyle(*window, record)); }), kDlgIdOk);
        EXPECT_EQ(record.serial, c.serial);
    }
}

TEST_F(StylesWin32, ThePointStylesManagerAddsAStyleAndThePointTypePickerSetsModeAndSize)
{
    drw.CountRecordUsage();
    ZvDbPntStyle* made = nullptr;
    Drive drive;
    drive.find = ByTemplate(kDlgPointStylesTemplate);
    drive.steps = {
        [&](HWND d) {
            KeepDialogPicture(d, "point-styles");
            Press(d, kDlgStyNewId);
            return true;
        },
        [&](HWND d) {
            // Tried again until New has added the style. The table keeps it; the pointer is only
            // borrowed for the checks after the dialog.
            made = static_cast<ZvDbPntStyle*>(drw.PntStyles().FindByName(u"Style1"));
            if (!made)
                return false;
            KeepDialogPicture(d, "point-styles-new");
            Press(d, kDlgIdGridOk);
            return true;
        },
    };
    WndOneShotDialogRecord record{&drw, model, nullptr, 0, nullptr};
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgPointStyles(*window, record)); }), kDlgIdGridOk);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->pointMode, 3);
    // A negative size is a percentage of the window, a positive one a length in the drawing, so a
    // new style starts at 3 percent.
    EXPECT_DOUBLE_EQ(made->pointSize, -3.0);

    // Standard cannot be deleted: the warning. On a read-only drawing New adds nothing; Cancel.
    answers.script.ExpectMessageBox(kIdOk);
    Drive refusals;
    refusals.find = ByTemplate(kDlgPointStylesTemplate);
    refusals.steps = {
        [&](HWND d) {
            EXPECT_TRUE(SelectGridRow(d, kDlgStyGridId, 0));
            Press(d, kDlgStyDeleteId);
            return true;
        },
        [&](HWND d) {
            if (answers.script.Questions().empty())
                return false;
            // Set while the dialog is open, so New has to look at the drawing when it is pressed
            // and cannot rely on what held at opening.
            drw.readOnly = true;
            Press(d, kDlgStyNewId);
            return true;
        },
        [&](HWND d) {
            KeepDialogPicture(d, "point-styles-read-only");
            Press(d, kDlgIdCancel);
            return true;
        },
    };
    const int32_t styles = drw.PntStyles().CountLive();
    EXPECT_EQ(RunDriven(refusals, [&] { return static_cast<int32_t>(dlgPointStyles(*window, record)); }), 0);
    // Put back at once, so the rest of the test works on a drawing that can be changed.
    drw.readOnly = false;
    ASSERT_EQ(answers.script.Questions().size(), 1u);
    EXPECT_NE(answers.script.Questions()[0].text.find(u"cannot be deleted"), std::u16string::npos);
    EXPECT_EQ(drw.PntStyles().CountLive(), styles);
    EXPECT_FALSE(drw.PntStyles().FindReserved()->IsDeleted());

    // The picker: "None" with a filled circle, 5 % of the window.
    DlgPointTypeRecord type{2.0, 3};
    size_t symbolLit = 0;
    Drive pick;
    pick.find = ByTemplate(kDlgPointTypeTemplate);
    pick.steps = {
        [&](HWND d) {
            EXPECT_EQ(Field(d, kDlgSptSizeId), L"2.0");
            SendDlgItemMessageW(d, kDlgSptSymbolId, CB_SETCURSEL, 1, 0);
            // Selecting in the combo box raises no notification, so the dialog is told of the new
            // symbol here.
            SendMessageW(d, WM_COMMAND, MAKEWPARAM(kDlgSptSymbolId, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(GetDlgItem(d, kDlgSptSymbolId)));
            SetCheck(d, kDlgSptCircleId, true);
            SetCheck(d, kDlgSptFilledId, true);
            SetField(d, kDlgSptSizeId, L"5");
            SendDlgItemMessageW(d, kDlgSptUnitId, CB_SETCURSEL, 1, 0);
            return true;
        },
        [&](HWND d) {
            // Read in a step after the changes, and Pixels repaints first, so the sample shows the
            // new symbol and not the old one.
            symbolLit = Lit(Pixels(d, kDlgSptPreviewId));
            KeepDialogPicture(d, "point-type");
            Press(d, kDlgIdOk);
            return true;
        },
    };
    EXPECT_EQ(RunDriven(pick, [&] { return static_cast<int32_t>(dlgSelectPointType(*window, type)); }), kDlgIdOk);
    // The sum of the three choices: 1 for the symbol, 0x20 for the circle and 0x100 for the
    // filling.
    EXPECT_EQ(type.mode, 0x121);
    // Typed as 5 with the percent unit, it comes back with the sign that marks a percentage.
    EXPECT_DOUBLE_EQ(type.size, -5.0);
    // The filled circle fills a good part of the preview, whatever size was typed.
    EXPECT_GT(symbolLit, 100u);

    // Cancelled, nothing changes.
    DlgPointTypeRecord kept{2.0, 3};
    Drive cancel;
    cancel.find = ByTemplate(kDlgPointTypeTemplate);
    cancel.steps = {[&](HWND d) {
        SetCheck(d, kDlgSptSquareId, true);
        Press(d, kDlgIdCancel);
        return true;
    }};
    EXPECT_EQ(RunDriven(cancel, [&] { return static_cast<int32_t>(dlgSelectPointType(*window, kept)); }), 0);
    EXPECT_EQ(kept.mode, 3);
}

TEST_F(StylesWin32, TheTextDialogPlacesTheTextAtTheAngleTypedInDegreesMinutesAndSecondsClockwise)
{
    drw.settings.angleUnit = 1;
    drw.settings.anglePrecision = 4;
    // Angles shown and typed count from 90 degrees and, with the next setting, clockwise. The
    // stored angle stays counterclockwise from zero, so the dialog must convert.
    drw.settings.baseAngle = kGePi / 2.0;
    drw.settings.clockwise = 1;
    auto* text = dynamic_cast<ZvDbText*>(model->NewEntity(kEntTypeText, true));
    ASSERT_NE(text, nullptr);
    text->SetText(u"Angled");
    answers.script.ExpectMessageBox(kIdOk);
    std::wstring shownAngle;
    Drive drive;
    // This dialog is found by a control it holds and not by a template number.
    drive.dialogControl = 102;
    drive.steps = {
        [&](HWND d) {
            shownAngle = Field(d, 110);
            Press(d, kDlgIdHelp);
            return true;
        },
        [&](HWND d) {
            // A width factor that is no number is named and the dialog stays open.
            SetField(d, 106, L"wide");
            Press(d, IDOK);
            return true;
        },
        [&](HWND d) {
            // Waits for the warning about the width factor; only then are the fields corrected, in
            // the same dialog that refused OK.
            if (answers.script.Questions().empty())
                return false;
            SetField(d, 106, L"1");
            // Underscores separate the degrees, minutes and seconds.
            SetField(d, 110, L"30_15_30");
            KeepDialogPicture(d, "text-dms", 1951);
            Press(d, IDOK);
            return true;
        },
    };
    CmdTextDialogRecord record{text, {false, false, false}};
    // Installed only for this run and taken out again below, so later tests do not report their
    // help requests here.
    dbGetEventRecord(kEventHelp)->SetProc(StylesHelpProc, 0, 0);
    gStylesHelpId = 0;
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgShowText(*window, record)); }), 1);
    dbGetEventRecord(kEventHelp)->SetProc(nullptr, 0, 0);
    EXPECT_EQ(gStylesHelpId, 25);
    EXPECT_FALSE(shownAngle.empty());
    ASSERT_EQ(answers.script.Questions().size(), 1u);
    EXPECT_NE(answers.script.Questions()[0].text.find(u"Width"), std::u16string::npos);
    // Clockwise from 90 degrees: 30 deg 15' 30" typed is 90 - 30.2583 degrees.
    const double typed = (30.0 + 15.0 / 60.0 + 30.0 / 3600.0) * kGePi / 180.0;
    EXPECT_NEAR(text->Angle(), kGePi / 2.0 - typed, 1e-9);
    EXPECT_DOUBLE_EQ(text->WidthScale(), 1.0);
}

} // namespace
