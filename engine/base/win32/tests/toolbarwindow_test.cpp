// The toolbar's windows: image list greys, buttons, separators, capacity, posted commands and
// tooltip texts.
#include "engine/base/win32/toolbarwindow.h"

#include "engine/base/base_state.h"

#include "window_test_support.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace {

// Gives each test a parent window, a set of four button entries and a bar wired to both. Tests add
// buttons by command id, let Create build the native control, and then question that control with
// toolbar messages. Commands come back as messages posted to the parent's queue, where TakeCommand
// collects them. The bar is declared last, so it is destroyed while the set and the parent still
// exist.
struct ToolbarFixture : ::testing::Test {
    ToolbarFixture() : parent(60, 60, 640, 300)
    {
        // The first number is the command id that Find and AddButton use, the second the bitmap
        // resource that MakeImageLists loads.
        set.Add(std::make_unique<CTbButton>(301, 201, u"Grey", u"Grey"));
        set.Add(std::make_unique<CTbButton>(302, 202, u"White", u"White"));
        set.Add(std::make_unique<CTbButton>(303, 203, u"Blue", u""));
        set.Add(std::make_unique<CTbButton>(0, 0, u"", u""));
        bar.SetButtonSet(&set);
        bar.SetCommandTarget(parent.Get());
    }
    // The options are global state, so they are reset here; otherwise a flat bar or button texts
    // chosen by one test would carry over into the next.
    ~ToolbarFixture() override { baseState().apiToolbarOptions = {}; }

    // The image's pixel as the list draws it.
    static COLORREF ImagePixel(HIMAGELIST list, int index, int x, int y)
    {
        TestCanvas canvas(16, 16);
        // CLR_INVALID equals no RGB value, so a failed draw fails the colour comparison in the
        // test.
        if (!ImageList_Draw(list, index, canvas.Dc(), 0, 0, ILD_NORMAL))
            return CLR_INVALID;
        return canvas.At(x, y);
    }

    int TakeCommand()
    {
        MSG msg;
        // The filter takes only the bar's command message and leaves others queued. Each call
        // removes one message, so a further call answering -1 shows that nothing more was posted.
        if (PeekMessageW(&msg, parent.Get(), kToolbarCommandMessage, kToolbarCommandMessage, PM_REMOVE))
            return static_cast<int>(msg.wParam);
        return -1;
    }

    TestOwnerWindow parent;
    YqToolButtonSet set;
    CYqCtrlToolbar bar;
};

} // namespace

TEST_F(ToolbarFixture, BitmapGreysComeOutInTheButtonFaceColour)
{
    ASSERT_TRUE(CYqCtrlToolbar::MakeImageLists(GetModuleHandleW(nullptr), set));
    const auto list = static_cast<HIMAGELIST>(set.Images());
    ASSERT_NE(list, nullptr);
    // Four entries give three images, because the entry with id 0 has no bitmap.
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    EXPECT_EQ(ImageList_GetBkColor(list), RGB(192, 192, 192));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const CTbButton* grey = set.Find(301);
    const CTbButton* white = set.Find(302);
    const CTbButton* blue = set.Find(303);
    // Bitmap 201 is grey on its left half and red on its right: x 2 must turn into the face
    // colour, while x 12 must stay red.
    EXPECT_EQ(ImagePixel(list, grey->ImageIndex(), 2, 5), face);
    EXPECT_EQ(ImagePixel(list, grey->ImageIndex(), 12, 5), RGB(255, 0, 0));
    EXPECT_EQ(ImagePixel(list, white->ImageIndex(), 10, 10), face);
    EXPECT_EQ(ImagePixel(list, white->ImageIndex(), 1, 1), RGB(0, 0, 0));
    EXPECT_EQ(ImagePixel(list, blue->ImageIndex(), 8, 8), RGB(0, 0, 255));
    EXPECT_NE(grey->ImageIndex(), blue->ImageIndex());
}

TEST_F(ToolbarFixture, AMissingBitmapFailsTheImageList)
{
    // One bitmap that cannot be loaded is enough to fail the call, although the other three
    // entries are good.
    set.Add(std::make_unique<CTbButton>(304, 299, u"Gone", u""));
    EXPECT_FALSE(CYqCtrlToolbar::MakeImageLists(GetModuleHandleW(nullptr), set));
}

TEST_F(ToolbarFixture, TheControlShowsTheButtonsAndSeparators)
{
    ASSERT_TRUE(CYqCtrlToolbar::MakeImageLists(GetModuleHandleW(nullptr), set));
    // The bar's order differs from the set's, and id 0 stands for a separator. Separators count as
    // buttons, so the control reports five.
    bar.AddButton(301);
    bar.AddButton(0);
    bar.AddButton(303);
    bar.AddButton(0);
    bar.AddButton(302);
    ASSERT_NE(bar.Create(parent.Get()), nullptr);
    wchar_t className[32] = {};
    GetClassNameW(bar.Window(), className, 32);
    EXPECT_STREQ(className, L"CYqCtrlToolbar");
    EXPECT_EQ(GetParent(bar.Toolbar()), bar.Window());
    EXPECT_EQ(bar.LayoutHeight(), 29);
    ASSERT_EQ(SendMessageW(bar.Toolbar(), TB_BUTTONCOUNT, 0, 0), 5);
    TBBUTTON b{};
    SendMessageW(bar.Toolbar(), TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&b));
    EXPECT_TRUE(b.fsStyle & BTNS_SEP);
    // Positions count from 0 and include separators, so position 2 is the second real button, 303.
    SendMessageW(bar.Toolbar(), TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(b.idCommand, 303);
    EXPECT_EQ(b.iBitmap, set.Find(303)->ImageIndex());
    bar.Resize(500, 29);
    RECT r{};
    GetClientRect(bar.Window(), &r);
    EXPECT_EQ(r.right, 500);

    // The button is named by its command id here, not by its position.
    bar.PressButton(303, true);
    EXPECT_TRUE(SendMessageW(bar.Toolbar(), TB_ISBUTTONPRESSED, 303, 0));
    bar.PressButton(303, false);
    EXPECT_FALSE(SendMessageW(bar.Toolbar(), TB_ISBUTTONPRESSED, 303, 0));
}

TEST_F(ToolbarFixture, FlatOptionGivesTheFlatStyleAndHeight)
{
    // Set before Create, because the style and height are checked on the control that Create
    // builds.
    baseState().apiToolbarOptions.flat = true;
    bar.AddButton(301);
    ASSERT_NE(bar.Create(parent.Get()), nullptr);
    EXPECT_EQ(bar.LayoutHeight(), 26);
    EXPECT_TRUE(GetWindowLongW(bar.Toolbar(), GWL_STYLE) & TBSTYLE_FLAT);
}

TEST_F(ToolbarFixture, PressedButtonsPostTheirCommandsToTheTarget)
{
    bar.AddButton(301);
    bar.AddButton(302);
    ASSERT_NE(bar.Create(parent.Get()), nullptr);
    RECT item{};
    ASSERT_TRUE(SendMessageW(bar.Toolbar(), TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item)));
    // The middle of the second button, in the toolbar's client coordinates, which the mouse
    // messages expect.
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageW(bar.Toolbar(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(bar.Toolbar(), WM_LBUTTONUP, 0, at);
    EXPECT_EQ(TakeCommand(), 302);
    // The same notice sent straight to the bar's window, without a click; the high word of wParam
    // is 0 and the low word is the command.
    SendMessageW(bar.Window(), WM_COMMAND, 301, reinterpret_cast<LPARAM>(bar.Toolbar()));
    EXPECT_EQ(TakeCommand(), 301);
    EXPECT_EQ(TakeCommand(), -1);
}

TEST_F(ToolbarFixture, TooltipRequestsAnswerWithTheButtonsTooltip)
{
    bar.AddButton(301);
    bar.AddButton(302);
    // Tooltips are set by position in the bar: position 1 is button 302, whose text changes from
    // "White".
    EXPECT_TRUE(bar.SetTooltip(1, u"Near white"));
    EXPECT_FALSE(bar.SetTooltip(100, u"Beyond"));
    ASSERT_NE(bar.Create(parent.Get()), nullptr);
    struct Case {
        UINT_PTR command;
        const wchar_t* text;
    };
    // Button 303 is in the set but was not added to this bar; its request must still get an empty
    // string, not a null pointer.
    for (const Case c : {Case{301, L"Grey"}, Case{302, L"Near white"}, Case{303, L""}}) {
        NMTTDISPINFOW info{};
        info.hdr.hwndFrom = bar.Toolbar();
        info.hdr.idFrom = c.command;
        info.hdr.code = TTN_GETDISPINFOW;
        SendMessageW(bar.Window(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        ASSERT_NE(info.lpszText, nullptr);
        EXPECT_STREQ(info.lpszText, c.text) << c.command;
    }
}

TEST_F(ToolbarFixture, ButtonTextsGoToTheControlAsLabels)
{
    baseState().apiToolbarOptions.buttonTexts = true;
    bar.AddButton(301);
    bar.AddButton(303);
    ASSERT_NE(bar.Create(parent.Get()), nullptr);
    EXPECT_TRUE(GetWindowLongW(bar.Toolbar(), GWL_STYLE) & 0x40);
    wchar_t label[32] = {};
    // The low word is the buffer size in characters, the high word the index of the string, here
    // the first.
    SendMessageW(bar.Toolbar(), TB_GETSTRINGW, MAKEWPARAM(32, 0), reinterpret_cast<LPARAM>(label));
    EXPECT_STREQ(label, L"Grey");
}

TEST_F(ToolbarFixture, TheControlTakesAtMostTheHundredButtons)
{
    // Every third entry is a separator, which gives 35 separators and 70 copies of button 301. The
    // surplus over the capacity is dropped without making Create fail.
    for (int i = 0; i < 105; ++i)
        bar.AddButton(i % 3 == 0 ? 0 : 301);
    ASSERT_NE(bar.Create(parent.Get()), nullptr);
    EXPECT_EQ(SendMessageW(bar.Toolbar(), TB_BUTTONCOUNT, 0, 0), kToolbarCapacity);
}
