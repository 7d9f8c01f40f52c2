// Insert Image, Img Pos and Image Resolution under Wine, driven by the timer: the resolution boxes
// follow each other ("*" out of range), a resolution of 0 keeps Insert Image open, the points are
// written back on OK only; Image Resolution rewrites the other boxes as one is typed, refuses
// 10,000 columns, restores the own size by Origin and resamples the reference on OK only. Their
// pictures are kept.
#include "engine/annotations/ann_imageref.h"
#include "engine/annotations/ann_register.h"
#include "engine/base/yqkeep.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_image.h"
#include "engine/dialogs/dlg_image_dialogs.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ImageDialogsWin32 : public DlgWin32Test {
protected:
    ImageDialogsWin32()
    {
        // The classes are registered before the drawing is set up and before a reference is added
        // to it.
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window->SetBlock(model, false);
        image = drw.Images().AddBlank(u"Survey");
        image->InitBlank(800, 600, 24);
        image->SetFileName(u"C:\\maps\\survey.bmp");
        reference = annAddImageRef(*model, image, {0, 0}, false, 80.0, 60.0);
        // This setting outlives the test. The constrain member is initialised before the
        // constructor body runs, so it has seen the earlier value by the time true is written
        // here.
        dlgImageResConstrain() = true;
    }
    // The destructor body runs before drw is destroyed, so the window lets go of the model block
    // while the block still exists.
    ~ImageDialogsWin32() override { window->SetBlock(nullptr, false); }

    const YqKeep<bool> constrain{dlgImageResConstrain()};
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    ZvDbImage* image = nullptr;
    ZvDbImageRef* reference = nullptr;
};

TEST_F(ImageDialogsWin32, InsertImageKeepsTheBoxesInStepAndRefusesAResolutionOfZero)
{
    ZvImageParams params;
    params.image = image;
    params.dpi = 96.0;
    params.position = {1.5, 2.0};
    std::wstring caption, name, path, perMm300, perMmZero, dpiFromPerMm, x;
    // The flags start at the opposite of what is expected, so a step that never ran makes the
    // checks fail.
    bool xEnabledFirst = true, xEnabledAfter = false, stayedOpen = false;
    Drive drive;
    drive.find = ByTemplate(kDlgInsertImageTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            name = Field(d, kDlgIimNameId);
            path = Field(d, kDlgIimPathId);
            x = Field(d, kDlgIimXId);
            xEnabledFirst = IsWindowEnabled(GetDlgItem(d, kDlgIimXId)) != FALSE;
            // With both on-screen boxes cleared the point and the scale come from the dialog; that
            // is why positionGiven and sizeGiven are expected afterwards. The X box starts
            // disabled, and its new state is read in the next step.
            SetCheck(d, kDlgIimPointScreenId, false);
            SetCheck(d, kDlgIimScaleScreenId, false);
            // 300 dots per inch are 300 / 25.4 = 11.811024 per millimetre. The other direction
            // follows in the next step: 10 per millimetre are 254.0 per inch.
            SetField(d, kDlgIimDpiId, L"300");
            perMm300 = Field(d, kDlgIimPerMmId);
            return true;
        },
        [&](HWND d) {
            xEnabledAfter = IsWindowEnabled(GetDlgItem(d, kDlgIimXId)) != FALSE;
            SetField(d, kDlgIimPerMmId, L"10");
            dpiFromPerMm = Field(d, kDlgIimDpiId);
            // Zero has no usable counterpart, so the other box shows "*". The OK that follows must
            // be answered by a message box and leave the dialog open for the third step.
            SetField(d, kDlgIimDpiId, L"0");
            perMmZero = Field(d, kDlgIimPerMmId);
            KeepDialogPicture(d, "insertimage");
            Press(d, kDlgIdOk);
            return true;
        },
        [&](HWND d) {
            stayedOpen = IsWindow(d) != FALSE;
            SetField(d, kDlgIimDpiId, L"150");
            // A comma is typed as the decimal sign; the record must still receive 12.5.
            SetField(d, kDlgIimXId, L"12,5");
            Press(d, kDlgIdOk);
            return true;
        },
    };
    // One answer is scripted, for the refused OK. PendingAnswers being 0 at the end proves that
    // the message really came up, and the second OK has to pass without one.
    answers.script.ExpectMessageBox(kIdOk);
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgInsertImage(*window, params)); }), kIdOk);
    EXPECT_EQ(caption, L"Insert Image");
    EXPECT_EQ(name, L"Survey");
    EXPECT_EQ(path, L"C:\\maps\\survey.bmp");
    EXPECT_EQ(x, L"1.5");
    EXPECT_FALSE(xEnabledFirst);
    EXPECT_TRUE(xEnabledAfter);
    EXPECT_EQ(perMm300, L"11.811024");
    EXPECT_EQ(dpiFromPerMm, L"254.0");
    EXPECT_EQ(perMmZero, L"*");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(answers.script.PendingAnswers(), 0u);
    EXPECT_DOUBLE_EQ(params.dpi, 150.0);
    EXPECT_DOUBLE_EQ(params.position.x, 12.5);
    EXPECT_TRUE(params.positionGiven);
    EXPECT_TRUE(params.sizeGiven);
}

TEST_F(ImageDialogsWin32, CancelEscapeAndTheCloseBoxLeaveTheRecords)
{
    enum class Way { Cancel, Escape, CloseBox };
    for (const Way way : {Way::Cancel, Way::Escape, Way::CloseBox}) {
        SCOPED_TRACE(static_cast<int>(way));
        // Shared last action of the three drives below. Each drive first types a new value, so a
        // dialog that wrote back on any of the three ways out would be caught.
        const auto end = [way](HWND d) {
            if (way == Way::Cancel)
                Press(d, kDlgIdCancel);
            else if (way == Way::Escape)
                PressEscape(d);
            else
                PressCloseBox(d);
            return true;
        };
        ZvImageParams params;
        params.image = image;
        params.dpi = 96.0;
        Drive insert;
        insert.find = ByTemplate(kDlgInsertImageTemplate);
        insert.steps = {[&](HWND d) {
            SetField(d, kDlgIimDpiId, L"300");
            return end(d);
        }};
        EXPECT_EQ(RunDriven(insert, [&] { return static_cast<int32_t>(dlgInsertImage(*window, params)); }), 0);
        // Compared exactly, not approximately: the field must not have been written at all.
        EXPECT_EQ(params.dpi, 96.0);

        CmdImagePosRecord points{{1, 2}, {3, 4}};
        Drive pos;
        pos.find = ByTemplate(kDlgImagePosTemplate);
        pos.steps = {[&](HWND d) {
            SetField(d, kDlgIposX1Id, L"9");
            return end(d);
        }};
        EXPECT_EQ(RunDriven(pos, [&] { return static_cast<int32_t>(dlgImagePos(*window, points)); }), 0);
        EXPECT_EQ(points.first, (CGePoint{1, 2}));

        Drive res;
        res.find = ByTemplate(kDlgImageResTemplate);
        res.steps = {[&](HWND d) {
            SetField(d, kDlgIresColumnsId, L"400");
            return end(d);
        }};
        EXPECT_EQ(RunDriven(res, [&] { return static_cast<int32_t>(dlgImageResolution(*window, *reference)); }), 0);
        // The reference starts without a column count of its own, so 0 here means that the typed
        // 400 never reached it.
        EXPECT_EQ(reference->OwnColumns(), 0);
        EXPECT_DOUBLE_EQ(reference->Width(), 80.0);
    }
}

TEST_F(ImageDialogsWin32, ImgPosShowsFiveDecimalsAndRefusesAPointThatIsNoNumber)
{
    // Six decimals, one more than the dialog shows: 1.123456 appears as 1.12346.
    CmdImagePosRecord points{{1.123456, 2}, {3, 4}};
    std::wstring caption, x1;
    bool stayedOpen = false;
    Drive drive;
    drive.find = ByTemplate(kDlgImagePosTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            x1 = Field(d, kDlgIposX1Id);
            KeepDialogPicture(d, "imagepos");
            // A text that is no number in one of the four boxes is enough to refuse OK; the box is
            // corrected in the next step.
            SetField(d, kDlgIposY2Id, L"north");
            Press(d, kDlgIdOk);
            return true;
        },
        [&](HWND d) {
            stayedOpen = IsWindow(d) != FALSE;
            SetField(d, kDlgIposY2Id, L"40.25");
            SetField(d, kDlgIposX2Id, L"30");
            Press(d, kDlgIdOk);
            return true;
        },
    };
    answers.script.ExpectMessageBox(kIdOk);
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgImagePos(*window, points)); }), kIdOk);
    EXPECT_EQ(caption, L"Image Position");
    EXPECT_EQ(x1, L"1.12346");
    EXPECT_TRUE(stayedOpen);
    // X1 was never edited, yet it comes back as 1.12346: OK takes the coordinates from the boxes,
    // so digits beyond the fifth decimal are lost.
    EXPECT_EQ(points.first, (CGePoint{1.12346, 2}));
    EXPECT_EQ(points.second, (CGePoint{30, 40.25}));
}

TEST_F(ImageDialogsWin32, ImageResolutionFollowsTheTypedCountsAndResamplesOnOk)
{
    std::wstring caption, own, rows, pixel, rowsAfterRefused, originColumns, originPixel;
    bool methodFirst = true, methodAfter = false;
    Drive drive;
    drive.find = ByTemplate(kDlgImageResTemplate);
    drive.steps = {
        [&](HWND d) {
            caption = Caption(d);
            own = Field(d, kDlgIresOwnSizeId);
            // The method list is disabled while the counts equal the picture's own size and
            // becomes available once 400 columns are typed.
            methodFirst = IsWindowEnabled(GetDlgItem(d, kDlgIresMethodId)) != FALSE;
            // With the proportions held, 400 of 800 columns give 300 of 600 rows, and the pixel
            // grows to 80 / 400 = 0.2 units.
            SetField(d, kDlgIresColumnsId, L"400");
            rows = Field(d, kDlgIresRowsId);
            pixel = Field(d, kDlgIresPixelId);
            methodAfter = IsWindowEnabled(GetDlgItem(d, kDlgIresMethodId)) != FALSE;
            // The refused count must leave the rows at the 300 that belonged to 400 columns.
            SetField(d, kDlgIresColumnsId, L"10000");
            rowsAfterRefused = Field(d, kDlgIresRowsId);
            KeepDialogPicture(d, "imageres");
            Press(d, kDlgIresOriginId);
            return true;
        },
        [&](HWND d) {
            originColumns = Field(d, kDlgIresColumnsId);
            originPixel = Field(d, kDlgIresPixelId);
            // This time the rows lead: 150 of 600 is a quarter, so the columns become 200.
            SetField(d, kDlgIresRowsId, L"150");
            // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE a user's choice would
            // cause is posted by hand. Because it is posted, OK waits for a step of its own; the
            // dialog then handles the choice first.
            SendDlgItemMessageW(d, kDlgIresMethodId, CB_SETCURSEL, 1, 0);
            PostMessageW(d, WM_COMMAND, MAKEWPARAM(kDlgIresMethodId, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(GetDlgItem(d, kDlgIresMethodId)));
            return true;
        },
        [&](HWND d) {
            Press(d, kDlgIdOk);
            return true;
        },
    };
    EXPECT_EQ(RunDriven(drive, [&] { return static_cast<int32_t>(dlgImageResolution(*window, *reference)); }),
              kIdOk);
    EXPECT_EQ(caption, L"Image Resolution");
    EXPECT_EQ(own, L"800 x 600");
    EXPECT_FALSE(methodFirst);
    EXPECT_TRUE(methodAfter);
    EXPECT_EQ(rows, L"300");
    EXPECT_EQ(pixel, L"0.2");
    EXPECT_EQ(rowsAfterRefused, L"300");
    EXPECT_EQ(originColumns, L"800");
    EXPECT_EQ(originPixel, L"0.1");
    EXPECT_EQ(reference->OwnColumns(), 200);
    EXPECT_EQ(reference->OwnRows(), 150);
    EXPECT_EQ(reference->ResizeMode(), 1);
    // Both directions give the same pixel: 80 / 200 and 60 / 150 are 0.4.
    EXPECT_TRUE(reference->HasSquarePixels());
}

} // namespace
