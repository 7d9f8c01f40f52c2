// The frame window under Wine: the parts each flag set makes and where the layout puts them, the
// toolbar with its buttons running their commands, files through the answer seam, the export
// walk, frames deleted after the host destroyed their windows, the table's hundred frames, the
// status bar and help served by the event procedure, and a picture of the frame.
#include "engine/base/win32/tests/window_test_support.h"

#include "engine/api/api_cadframe.h"
#include "engine/api/api_engine.h"
#include "engine/api/api_frame.h"
#include "engine/api/win32/cadframe_win32.h"
#include "engine/annotations/ann_register.h"
#include "engine/base/statusbar.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/commands/cmd_register.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/api/api_file_dialog_host.h"
#include "engine/dialogs/dlg_file_host.h"
#include "engine/dialogs/dlg_file_layouts.h"
#include "engine/dialogs/dlg_files.h"
#include "engine/dialogs/dlg_propwnd.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/runtime/api_handles.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_pump.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"
#include "zv_test_paths.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cadframe_test {

// Drives whole frames through the zv2_ calls and compares what those report with the real windows,
// the engine's objects behind the handles and the entities in the drawing. The fixture sets up
// what a frame needs (engine module, commands, pump, hooks, a host window) and Make creates the
// frames in that host. Questions and dialogs are answered by a script that a test fills before the
// call that asks. Commands and mouse moves arrive as posted messages, so their effect can be
// checked only after Drain has dispatched them.
constexpr int kHostWidth = 1180;
constexpr int kHostHeight = 600;

// Gives a view of the string, not a copy. A temporary such as the one in Z(u"<Dialog>") lives
// until the end of the full expression, long enough for the call it is passed to but not for
// keeping the pointer.
const ZVCHAR* Z(const std::u16string& text)
{
    return reinterpret_cast<const ZVCHAR*>(text.c_str());
}

// The engine library, loaded once for its resources (the button bitmaps).
HMODULE EngineLibrary()
{
    // As a local static, the result of the first call is kept for the whole process, a failed load
    // included; SetUp checks it for null before each test. The library is not freed, so the module
    // handle stays valid from test to test.
    static const HMODULE library =
        LoadLibraryW((std::filesystem::path(zvBinDir) / "Zorvik.dll").wstring().c_str());
    return library;
}

HWND ChildOfClass(HWND parent, const wchar_t* className)
{
    // Searches direct children only and gives null when none has the class, which the tests use to
    // show that a part was not made.
    return FindWindowExW(parent, nullptr, className, nullptr);
}

// The window's rectangle in its parent's client coordinates.
RECT PlaceInParent(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    // A RECT has the layout of two POINTs, so a count of 2 converts both corners in one call.
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The command that runs in the frame's drawing window is noted and told to end.
ZvWindow* runningWindow = nullptr;
// 0 means that no command was seen; PressButton resets it before each press.
int32_t seenCommand = 0;

// A timer callback, so it is called from whichever loop dispatches the timer message, the run loop
// of the command itself included. That is how it can reach a command while PressButton is still
// waiting inside Drain. A tick that finds no current command changes nothing.
void CALLBACK StopRunningCommand(HWND, UINT, UINT_PTR, DWORD)
{
    if (runningWindow && runningWindow->CurrentCmd()) {
        seenCommand = runningWindow->CurrentCmd()->cmdId;
        runningWindow->CurrentCmd()->stop = true;
    }
}

// Gives each test a fresh host window, pump, hook scope and answer script. The command and class
// registrations and the engine object are shared by the process, so a test that changes such
// state, as the recent files or the event procedures, has to put it back itself.
class CadFrameWin32 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(EngineLibrary(), nullptr);
        // Set before any frame is made, because the toolbar's bitmaps are taken from this module.
        apiEngine().module = EngineLibrary();
        annRegisterClasses();
        cmdRegisterCommands();
        pumpScope.emplace(wndMakePump());
        // Opened ahead of the two installs below, so that the hooks they set fall within the scope
        // that TearDown ends.
        keptHooks.emplace();
        wndInstallOneShotCommands();
        // As the engine's start does: the pane's property window follows its drawing window.
        dlgInstallPropWindowHooks();
        yqLangAddDefaults();
        owner.emplace(20, 20, kHostWidth, kHostHeight);
        host = owner->Get();
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override
    {
        // The frames go first, while the host window, the pump and the hooks they were made under
        // still exist.
        for (const ZVHANDLE frame : made)
            zv2_Delete(frame);
        owner.reset();
        runningWindow = nullptr;
        pumpScope.reset();
        keptHooks.reset();
        apiEngine().module = nullptr;
    }

    // Notes the frame for TearDown, so a test that stops at a failed ASSERT still has it deleted.
    // A failed creation gives 0 and is not noted.
    ZVHANDLE Make(int32_t flags)
    {
        const ZVHANDLE frame = zv2_Create(host, flags);
        if (frame)
            made.push_back(frame);
        return frame;
    }
    static void Drain()
    {
        MSG msg;
        // PeekMessageW does not wait, so the loop ends once the queue is empty. The limit of 1000
        // messages ends it too when handlers keep posting new ones. The null window takes in
        // messages for each window of this thread and its thread timers.
        for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // Presses a toolbar button as the control does: its container hears the click and posts the
    // command to the frame. A command that starts its run loop is noted and ended.
    int32_t PressButton(ZVHANDLE hFrame, int32_t command)
    {
        // Needs a frame that has a toolbar: neither the frame nor its toolbar is checked for null
        // here.
        const CCadFrame* frame = apiFindFrame(hFrame);
        runningWindow = apiFindWindow(frame->DrawingWindow());
        seenCommand = 0;
        // Without a window the timer belongs to the thread and SetTimer chooses the id, which
        // KillTimer needs below. The timer repeats every 150 ms, so a command that starts after
        // the first tick is caught by a later one.
        const UINT_PTR timer = SetTimer(nullptr, 0, 150, StopRunningCommand);
        SendMessageW(frame->Toolbar()->Window(), WM_COMMAND, MAKEWPARAM(command, BN_CLICKED),
                     reinterpret_cast<LPARAM>(frame->Toolbar()->Toolbar()));
        // Dispatches the posted command. If that enters its own run loop, this call returns only
        // after the timer has told the command to stop.
        Drain();
        KillTimer(nullptr, timer);
        // A command that finishes before the first tick is not seen and also gives 0.
        return seenCommand;
    }

    std::optional<WndInstallScope<WndPump>> pumpScope;
    std::optional<WndHooksScope> keptHooks;
    CYqScriptedAnswers answers;
    // Declared after the answers it refers to: members are destroyed in reverse order, so the
    // scope ends while they still exist.
    YqAnswersScope answersScope{answers};
    std::optional<TestOwnerWindow> owner;
    HWND host = nullptr;
    std::vector<ZVHANDLE> made;
};

// Reads the sizes of the parts from the frame, feeds them to cadFrameLayout and expects the real
// windows at the places it computes. The layout function serves as the reference here; its own
// arithmetic is not tested.
TEST_F(CadFrameWin32, EachFlagSetMakesItsPartsWhereTheLayoutPutsThem)
{
    for (const int32_t flags : {0, CAD_WS2_PROPWND, CAD_WS2_RULERS, CAD_WS2_SCROLLS, CAD_WS2_STATBAR, CAD_WS2_COORDS,
                                CAD_WS2_TOOLBAR, CAD_WS2_DEFAULT, 63}) {
        SCOPED_TRACE(flags);
        const ZVHANDLE hFrame = Make(flags);
        ASSERT_NE(hFrame, 0u);
        const CCadFrame* frame = apiFindFrame(hFrame);
        ASSERT_NE(frame, nullptr);
        const HWND window = frame->Window();
        wchar_t className[32]{};
        GetClassNameW(window, className, 32);
        EXPECT_EQ(std::wstring(className), L"ClassCADFrame");
        EXPECT_EQ(GetParent(window), host);
        EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & WS_BORDER, WS_BORDER);
        // The window's user data points back to the frame object, which is the link from a native
        // window to its frame.
        EXPECT_EQ(reinterpret_cast<const CCadFrame*>(GetWindowLongPtrW(window, GWLP_USERDATA)), frame);

        ASSERT_EQ(zv2_Position(hFrame, 10, 20, 640, 420), 1);
        const RECT place = PlaceInParent(window);
        EXPECT_EQ(place.left, 10);
        EXPECT_EQ(place.top, 20);
        EXPECT_EQ(place.right - place.left, 640);

        const ZVHANDLE hWnd = zv2_GetWnd(hFrame);
        const ZvWindow* drawingWindow = apiFindWindow(hWnd);
        ASSERT_NE(drawingWindow, nullptr);
        EXPECT_EQ(zv2_GetDrw(hFrame), drawingWindow->GetDrawing()->Handle());
        EXPECT_EQ(zv2_GetBlock(hFrame), drawingWindow->Block()->Handle());
        EXPECT_EQ(zvPropGetBool(hWnd, CAD_PROP_WND_SELECT), 1);
        EXPECT_EQ(zvPropGetBool(hWnd, CAD_PROP_WND_SELBYRECT), 1);
        // The property is checked only with the flag; without it no value is demanded.
        if (flags & CAD_WS2_COORDS) {
            EXPECT_EQ(zvPropGetBool(hWnd, CAD_PROP_WND_COORDS), 1);
        }
        const LONG viewStyle = GetWindowLongW(static_cast<HWND>(drawingWindow->view), GWL_STYLE);
        // Both sides are reduced to yes or no, since the style bits and the flag have different
        // values. One scroll bar of the two is enough to count.
        EXPECT_EQ((viewStyle & (WS_HSCROLL | WS_VSCROLL)) != 0, (flags & CAD_WS2_SCROLLS) != 0);

        const HWND toolbar = ChildOfClass(window, CYqCtrlToolbar::kClassName);
        EXPECT_EQ(toolbar != nullptr, (flags & CAD_WS2_TOOLBAR) != 0);
        EXPECT_EQ(frame->StatusBar() != 0, (flags & CAD_WS2_STATBAR) != 0);
        EXPECT_EQ(frame->PropWindow() != 0, (flags & CAD_WS2_PROPWND) != 0);

        RECT client{};
        GetClientRect(window, &client);
        CadFrameParts parts;
        parts.propWindow = frame->PropWindow() != 0;
        parts.paneWidth = frame->PaneWidth();
        // A part that was not made counts with height 0, so the drawing takes its room.
        parts.toolbarHeight = toolbar ? frame->Toolbar()->LayoutHeight() : 0;
        parts.statusHeight = frame->StatusBar() ? 23 : 0;
        // Uses the client size rather than the 640 by 420 of the call, because the window's border
        // takes its share of that.
        const CadFrameLayout layout = cadFrameLayout(client.right, client.bottom, parts);
        // The rulers take the window's left and top edges; the view fills the rest of its place.
        const RECT view = PlaceInParent(static_cast<HWND>(drawingWindow->view));
        // What lies between the layout's drawing area and the view is the ruler. If the area began
        // at x 200 and the view at 220, the ruler would be 20 wide, and the line below wants the
        // same 20 at the top. Without rulers both differences are 0.
        const int32_t rulerLeft = view.left - layout.drawing.x;
        EXPECT_EQ(view.top - layout.drawing.y, rulerLeft);
        EXPECT_EQ(rulerLeft > 0, (flags & CAD_WS2_RULERS) != 0);
        EXPECT_EQ(view.right, layout.drawing.x + layout.drawing.width);
        EXPECT_EQ(view.bottom, layout.drawing.y + layout.drawing.height);
        // The property window takes the pane the layout gives it.
        if (const HWND props = ChildOfClass(window, L"ZvPropWnd"); parts.propWindow) {
            ASSERT_NE(props, nullptr);
            const RECT pane = PlaceInParent(props);
            EXPECT_EQ(pane.left, layout.props.x);
            EXPECT_EQ(pane.right - pane.left, layout.props.width);
        }
        if (toolbar) {
            const RECT bar = PlaceInParent(toolbar);
            EXPECT_EQ(bar.top, 0);
            EXPECT_EQ(bar.right - bar.left, client.right);
        }

        ASSERT_EQ(zv2_Delete(hFrame), 1);
        // The frame deleted above is the last one noted; it is taken out so that TearDown does not
        // delete it again.
        made.pop_back();
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(zv2_GetWnd(hFrame), 0u);
        EXPECT_EQ(apiFindWindow(hWnd, ApiWndTest::Word), nullptr);
    }
}

TEST_F(CadFrameWin32, PositionWithAZeroSizeOnlyLaysOutAndBadHandlesGetNothing)
{
    const ZVHANDLE hFrame = Make(CAD_WS2_STATBAR);
    ASSERT_NE(hFrame, 0u);
    const HWND window = apiFindFrame(hFrame)->Window();
    const RECT before = PlaceInParent(window);
    // Both the position 300, 300 and the size are ignored, yet the call reports success: the frame
    // keeps its place and the width it started with.
    ASSERT_EQ(zv2_Position(hFrame, 300, 300, 0, 0), 1);
    const RECT after = PlaceInParent(window);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right - after.left, kCadFrameStartWidth);

    const ZVHANDLE hWnd = zv2_GetWnd(hFrame);
    // Zero, a live handle of another kind, and a number next to the frame's own. The second shows
    // that the calls check the kind of object and not just that the handle exists.
    for (const ZVHANDLE bad : {ZVHANDLE{0}, hWnd, hFrame + 1}) {
        EXPECT_EQ(zv2_Position(bad, 0, 0, 100, 100), 0);
        EXPECT_EQ(zv2_GetDrw(bad), 0u);
        EXPECT_EQ(zv2_ExpStart(bad, 1), 0);
        EXPECT_EQ(zv2_Delete(bad), 0);
        EXPECT_EQ(zv2_Command(bad, CAD_CMD_ZOOM_EXT, 0), 0);
    }
    // The frame is good here, but no export has been started.
    EXPECT_EQ(zv2_ExpGetPoint(hFrame), 0);
}

TEST_F(CadFrameWin32, TheToolbarShowsItsFortyButtonsWithPicturesAndTooltips)
{
    const ZVHANDLE hFrame = Make(CAD_WS2_DEFAULT);
    ASSERT_NE(hFrame, 0u);
    const CYqCtrlToolbar* toolbar = apiFindFrame(hFrame)->Toolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(SendMessageW(toolbar->Toolbar(), TB_BUTTONCOUNT, 0, 0), 40);
    // The expected list has 0 where a separator stands, so one index serves both the command and
    // the style check.
    const auto commands = cadFrameToolbarCommands();
    for (int i = 0; i < 40; ++i) {
        TBBUTTON button{};
        ASSERT_TRUE(SendMessageW(toolbar->Toolbar(), TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button)));
        EXPECT_EQ(button.idCommand, commands[static_cast<size_t>(i)]) << i;
        EXPECT_EQ((button.fsStyle & BTNS_SEP) != 0, commands[static_cast<size_t>(i)] == 0) << i;
    }
    // Every bitmap of the catalogue is in the engine's resources.
    const auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(toolbar->Toolbar(), TB_GETIMAGELIST, 0, 0));
    ASSERT_NE(images, nullptr);
    // More than the forty buttons: the image list holds the whole catalogue, not just the pictures
    // in use.
    EXPECT_EQ(ImageList_GetImageCount(images), 100);
    ASSERT_NE(toolbar->TooltipOfCommand(57601), nullptr);
    EXPECT_TRUE(*toolbar->TooltipOfCommand(57601) == u"Open File");
}

TEST_F(CadFrameWin32, ToolbarButtonsRunTheirCommandsInTheDrawingWindow)
{
    const ZVHANDLE hFrame = Make(CAD_WS2_DEFAULT);
    ASSERT_NE(hFrame, 0u);
    ASSERT_EQ(zv2_Position(hFrame, 0, 0, 800, 500), 1);
    struct Row {
        int32_t button;
        int32_t command;
    };
    // Button numbers and command numbers are separate sets, and two buttons may lead to one
    // command, as 1020 and 1030 do with CAD_CMD_XLINE.
    constexpr Row kRows[] = {{1010, CAD_CMD_POINT}, {1050, CAD_CMD_LINE},    {1060, CAD_CMD_PLINE},
                             {1070, CAD_CMD_RECT},  {1020, CAD_CMD_XLINE},   {1030, CAD_CMD_XLINE},
                             {1090, CAD_CMD_CIRCLE}, {1100, CAD_CMD_ARC},    {1110, CAD_CMD_ELLIPSE},
                             {262, CAD_CMD_DIST},   {1210, CAD_CMD_ARROW}};
    for (const Row& row : kRows)
        EXPECT_EQ(PressButton(hFrame, row.button), row.command) << row.button;

    // Jump lines: the button shows the window's state after each press.
    const CCadFrame* frame = apiFindFrame(hFrame);
    const ZVHANDLE hWnd = zv2_GetWnd(hFrame);
    // Only the change is checked, not a fixed start value, so the test does not depend on the
    // property's default.
    const int32_t before = zvPropGetBool(hWnd, CAD_PROP_WND_JUMPLINES);
    PressButton(hFrame, 130);
    EXPECT_NE(zvPropGetBool(hWnd, CAD_PROP_WND_JUMPLINES), before);
    EXPECT_EQ(SendMessageW(frame->Toolbar()->Toolbar(), TB_ISBUTTONPRESSED, 130, 0) != 0,
              zvPropGetBool(hWnd, CAD_PROP_WND_JUMPLINES) != 0);
    // The two buttons without an action start nothing.
    EXPECT_EQ(PressButton(hFrame, 128), 0);
    EXPECT_EQ(PressButton(hFrame, 129), 0);
}

TEST_F(CadFrameWin32, NewAsksAboutAModifiedDrawingAndCancelKeepsIt)
{
    const ZVHANDLE hFrame = Make(CAD_WS2_DEFAULT);
    ASSERT_NE(hFrame, 0u);
    const ZVHANDLE model = zv2_GetBlock(hFrame);
    ASSERT_NE(zvBlockAddLine(model, 0, 0, 10, 10), 0u);
    ZvDbDrawing* drawing = apiFindDrawing(zv2_GetDrw(hFrame));
    // Set by hand, so the question does not depend on whether adding the line marks the drawing.
    drawing->modified = true;

    // The command returns 0 after Cancel and after No alike, so the outcome is read from the
    // entities: the line is still there after Cancel, and none is left after No.
    answers.ExpectMessageBox(kIdCancel);
    EXPECT_EQ(zv2_Command(hFrame, CAD_CMD_FILENEW, 0), 0);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_TRUE(answers.Questions()[0].text == u"Save changes to the file?\nNoname");
    EXPECT_EQ(answers.Questions()[0].owner, reinterpret_cast<YqWindowRef>(apiFindFrame(hFrame)->Window()));
    EXPECT_EQ(answers.Questions()[0].style, kMbYesNoCancel | kMbIconQuestion);
    EXPECT_EQ(drawing->Blocks().FirstBlock()->CountLiveEntities(), 1);

    answers.ExpectMessageBox(kIdNo);
    EXPECT_EQ(zv2_Command(hFrame, CAD_CMD_FILENEW, 0), 0);
    // The drawing is looked up again through the frame, since the pointer taken earlier may not
    // outlast the new file.
    EXPECT_EQ(apiFindDrawing(zv2_GetDrw(hFrame))->Blocks().FirstBlock()->CountLiveEntities(), 0);
    EXPECT_EQ(answers.UnexpectedCount(), 0u);
}

TEST_F(CadFrameWin32, FilesAreSavedAndLoadedThroughTheAnswerSeam)
{
    const ZVHANDLE hFrame = Make(CAD_WS2_DEFAULT);
    ASSERT_NE(hFrame, 0u);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "zv_cadframe_saved.zvd";
    // Removes what an earlier run may have left, so that the file found later proves this save.
    std::filesystem::remove(file);
    const std::u16string name = file.u16string();
    ASSERT_NE(zvBlockAddCircle(zv2_GetBlock(hFrame), 5, 5, 3, 0), 0u);

    // The function runs while the dialog would be open and fills in the file name as a user would.
    // It holds the name by reference, so the string must outlive the call.
    answers.ExpectDialog(kIdOk, [&](void* data) { static_cast<DlgDrawingFileData*>(data)->fileName = name; });
    EXPECT_EQ(zv2_FileSave(hFrame, Z(u"<Dialog>"), 0), 1);
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_FALSE(answers.Questions().empty());
    EXPECT_TRUE(answers.Questions().back().text == kDlgSaveDrawingName);

    // The drawing is emptied before the load, so the one entity counted afterwards can only have
    // come from the file.
    ASSERT_EQ(zv2_Command(hFrame, CAD_CMD_FILENEW, 0), 0);
    EXPECT_EQ(apiFindDrawing(zv2_GetDrw(hFrame))->Blocks().FirstBlock()->CountLiveEntities(), 0);
    answers.ExpectDialog(kIdOk, [&](void* data) { static_cast<DlgDrawingFileData*>(data)->fileName = name; });
    EXPECT_EQ(zv2_FileLoad(hFrame, Z(u"<Dialog>")), 1);
    EXPECT_TRUE(answers.Questions().back().text == kDlgOpenDrawingName);
    EXPECT_EQ(apiFindDrawing(zv2_GetDrw(hFrame))->Blocks().FirstBlock()->CountLiveEntities(), 1);

    // A cancelled dialog loads nothing.
    answers.ExpectDialog(0);
    EXPECT_EQ(zv2_FileLoad(hFrame, Z(u"<Dialog>")), 0);
    EXPECT_EQ(apiFindDrawing(zv2_GetDrw(hFrame))->Blocks().FirstBlock()->CountLiveEntities(), 1);
    std::filesystem::remove(file);
}

TEST_F(CadFrameWin32, TheRecentFilesButtonOpensTheListAndLoadsTheFileChosenThere)
{
    const ZVHANDLE hFrame = Make(CAD_WS2_DEFAULT);
    ASSERT_NE(hFrame, 0u);
    // Copied because the host and the recent files belong to the process; the end of the test puts
    // the first back and clears the second.
    const DlgFileHost keptHost = dlgFileHost();
    apiInstallFileDialogHost();
    CMruList& mru = apiEngine().mru;
    mru.Clear();
    mru.AllowExtension(u"zvd");
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "zv_cadframe_recent.zvd";
    const std::u16string name = file.u16string();
    ASSERT_NE(zvBlockAddCircle(zv2_GetBlock(hFrame), 5, 5, 3, 0), 0u);
    // A second entity makes the count after loading 2, the number that tells the saved file from
    // the empty drawing.
    ASSERT_NE(zvBlockAddLine(zv2_GetBlock(hFrame), 0, 0, 9, 9), 0u);
    answers.ExpectDialog(kIdOk, [&](void* data) { static_cast<DlgDrawingFileData*>(data)->fileName = name; });
    ASSERT_EQ(zv2_FileSave(hFrame, Z(u"<Dialog>"), 0), 1);
    ASSERT_EQ(zv2_Command(hFrame, CAD_CMD_FILENEW, 0), 0);
    ASSERT_EQ(apiFindDrawing(zv2_GetDrw(hFrame))->Blocks().FirstBlock()->CountLiveEntities(), 0);

    // The list shows itself over the frame; OK takes the saved file.
    DialogsShow shown;
    // From here to the end of the test this scope takes the place of the scripted answers, so the
    // list really opens as a window and has to be operated.
    const YqAnswersScope showScope(shown);
    std::wstring listed;
    Drive drive;
    drive.find = ByTemplate(kDlgRecentTemplate);
    // The name is read before OK is pressed, because the list's controls are gone once the dialog
    // closes.
    drive.steps = {[&](HWND d) {
        listed = reinterpret_cast<const wchar_t*>(dlgItemText(d, kDlgMruNameId).c_str());
        KeepPicture(d, "dialogs/1912-recent-files-of-the-frame.bmp");
        Press(d, kDlgIdOk);
        return true;
    }};
    const CCadFrame* frame = apiFindFrame(hFrame);
    RunDriven(drive, [&] {
        // The same click as in PressButton, but without its timer: it is a dialog that holds up
        // Drain here, and the driven step closes it.
        SendMessageW(frame->Toolbar()->Window(), WM_COMMAND, MAKEWPARAM(103, BN_CLICKED),
                     reinterpret_cast<LPARAM>(frame->Toolbar()->Toolbar()));
        Drain();
        return 0;
    });
    EXPECT_EQ(listed, file.wstring());
    EXPECT_EQ(apiFindDrawing(zv2_GetDrw(hFrame))->Blocks().FirstBlock()->CountLiveEntities(), 2);
    mru.Clear();
    mru.ClearAllowed();
    dlgFileHost() = keptHost;
    std::filesystem::remove(file);
}

TEST_F(CadFrameWin32, TheExportWalkGivesTheShownBlocksPolylines)
{
    const ZVHANDLE hFrame = Make(0);
    ASSERT_NE(hFrame, 0u);
    const ZVHANDLE model = zv2_GetBlock(hFrame);
    // The vertices are gathered by these calls first, and zvBlockAddPolyline then makes the entity
    // from them, so they must come before it.
    for (const auto& p : std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {10, 5}, {0, 5}})
        zvPlineAddVer(0, 0, p.first, p.second);
    const ZVHANDLE pline = zvBlockAddPolyline(model, 0, 1, 0);
    ASSERT_NE(pline, 0u);

    // A start with this value is refused and leaves no walk open, as the entity of 0 shows.
    EXPECT_EQ(zv2_ExpStart(hFrame, CAD_DRWEXP_PLINES), 0);
    EXPECT_EQ(zv2_ExpGetEntity(hFrame), 0u);
    ASSERT_EQ(zv2_ExpStart(hFrame, 1), 1);
    EXPECT_EQ(zv2_ExpGetEntity(hFrame), 0u);
    // Four vertices were added but five are reported: the walk closes the outline by giving the
    // first again, as (0,0), (10,0), (10,5), (0,5), (0,0). An entity is current only after this
    // call has moved to a polyline.
    ASSERT_EQ(zv2_ExpGetPline(hFrame), 5);
    EXPECT_EQ(zv2_ExpGetEntity(hFrame), pline);
    std::vector<std::pair<double, double>> points;
    double x = -1;
    double y = -1;
    while (zv2_ExpGetVertex(hFrame, &x, &y))
        points.emplace_back(x, y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points.front(), points.back());
    EXPECT_EQ(points[1], std::make_pair(10.0, 0.0));
    // There is no second polyline, so the walk ends and the current entity goes back to 0.
    EXPECT_EQ(zv2_ExpGetPline(hFrame), 0);
    EXPECT_EQ(zv2_ExpGetEntity(hFrame), 0u);
}

TEST_F(CadFrameWin32, DeletingAFrameWhoseWindowIsGoneFreesEveryPart)
{
    // Counted before the frame is made; the same count after the deletion shows that none of its
    // parts kept a handle.
    const size_t handlesBefore = apiHandles().LiveCount();
    const ZVHANDLE hFrame = Make(CAD_WS2_DEFAULT | CAD_WS2_COORDS);
    ASSERT_NE(hFrame, 0u);
    const ZVHANDLE hWnd = zv2_GetWnd(hFrame);
    const ZVHANDLE hDrw = zv2_GetDrw(hFrame);
    const ZVHANDLE hBar = apiFindFrame(hFrame)->StatusBar();
    ASSERT_NE(hBar, 0u);

    // Destroying the host destroys its child windows too, the frame's among them. The frame object
    // outlives its window: its handle still works for zv2_Delete, while zv2_Position gives 0.
    DestroyWindow(host);
    host = nullptr;
    EXPECT_EQ(apiFindFrame(hFrame)->Window(), nullptr);
    EXPECT_EQ(zv2_Position(hFrame, 0, 0, 100, 100), 0);
    EXPECT_EQ(zv2_Delete(hFrame), 1);
    made.clear();
    EXPECT_EQ(apiFindDrawing(hDrw), nullptr);
    EXPECT_EQ(apiFindWindow(hWnd, ApiWndTest::Word), nullptr);
    EXPECT_EQ(zvStatbarRedraw(hBar), 0);
    EXPECT_EQ(apiHandles().LiveCount(), handlesBefore);
}

TEST_F(CadFrameWin32, WithoutAParentWindowOrAFreeSlotNoFrameIsKept)
{
    const size_t handlesBefore = apiHandles().LiveCount();
    // The creation fails on a parent that is no window, and the unchanged handle count shows that
    // whatever was made before the failure was taken back.
    EXPECT_EQ(zv2_Create(reinterpret_cast<void*>(static_cast<uintptr_t>(0xDEAD0)), CAD_WS2_DEFAULT), 0u);
    EXPECT_EQ(apiHandles().LiveCount(), handlesBefore);

    std::vector<ZVHANDLE> frames;
    // Runs on the table's own count, so it ends with the last slot filled. Make notes each frame
    // for TearDown.
    while (cadFrameTable().Count() < kCadFrameSlots) {
        const ZVHANDLE frame = Make(0);
        ASSERT_NE(frame, 0u);
        frames.push_back(frame);
    }
    const size_t handlesFull = apiHandles().LiveCount();
    EXPECT_EQ(zv2_Create(host, 0), 0u);
    EXPECT_EQ(apiHandles().LiveCount(), handlesFull);
    // One deletion must free exactly the slot that the next creation needs.
    ASSERT_EQ(zv2_Delete(frames.back()), 1);
    EXPECT_NE(Make(0), 0u);
}

TEST_F(CadFrameWin32, TheEventProcedureFillsTheStatusBarOfTheFramesOwnWindow)
{
    // As zv2_Initialize installs it, without starting the engine in this process.
    ASSERT_NE(zvEventSetProc(CAD_EVENT_MOUSEMOVE, apiFrameEventProc, 0, 0), 0u);
    // Two frames, so that the test can tell whether the procedure finds the one whose window sent
    // the event: the second gets the mouse, and the first one's cell must stay without text.
    const ZVHANDLE first = Make(CAD_WS2_STATBAR);
    const ZVHANDLE second = Make(CAD_WS2_STATBAR);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(cadFrameTable().Count(), 2u);
    ASSERT_EQ(zv2_Position(second, 0, 0, 600, 300), 1);
    const CCadFrame* frame = apiFindFrame(second);
    const ZvWindow* window = apiFindWindow(frame->DrawingWindow());
    const HWND view = static_cast<HWND>(window->view);
    // The view reports the mouse only while it has the keyboard focus.
    ASSERT_TRUE(testTakeFocus(view));
    PostMessageW(view, WM_MOUSEMOVE, 0, MAKELPARAM(100, 80));
    Drain();
    const CYqStatusBar* bar = apiHandleGet<CYqStatusBar>(frame->StatusBar());
    ASSERT_NE(bar, nullptr);
    for (const CadFrameCell& expected : kCadFrameCells) {
        ASSERT_NE(bar->FindCell(expected.key), nullptr) << expected.key;
        EXPECT_EQ(bar->FindCell(expected.key)->X(), expected.x);
    }
    const CStbText* cell = bar->FindCell(1);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->Text(), nullptr);
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // "X: ".
    EXPECT_EQ(cell->Text()->rfind(u"X: ", 0), 0u);
    const CYqStatusBar* otherBar = apiHandleGet<CYqStatusBar>(apiFindFrame(first)->StatusBar());
    const CStbText* otherCell = otherBar->FindCell(1);
    EXPECT_TRUE(!otherCell || !otherCell->Text());
    zv2_Delete(first);
    zv2_Delete(second);
    made.clear();
    // The event procedure is kept for the process, so it is taken out again for the tests that
    // follow.
    zvEventSetProc(CAD_EVENT_MOUSEMOVE, nullptr, 0, 0);
    EXPECT_EQ(zv2_Uninitialize(), 0) << "never initialised";
}

// Runs alone: the clipboard is the display's.
TEST_F(CadFrameWin32, CadFrameAloneClipboardCopiesAreasAndPastesThem)
{
    const ZVHANDLE hFrame = Make(CAD_WS2_DEFAULT);
    ASSERT_NE(hFrame, 0u);
    ASSERT_EQ(zv2_Position(hFrame, 0, 0, 700, 450), 1);
    const ZVHANDLE model = zv2_GetBlock(hFrame);
    ASSERT_NE(zvBlockAddCircle(model, 50, 40, 10, 0), 0u);
    // Emptied first, so that objects left by an earlier copy cannot make the paste succeed.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();

    EXPECT_EQ(zv2_CbPaste(hFrame, 0, 0), 0);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_TRUE(answers.Questions()[0].text == u"Clipboard don't contain objects");
    EXPECT_EQ(answers.Questions()[0].style, kMbOk | kMbIconError);
    EXPECT_EQ(answers.Questions()[0].owner, reinterpret_cast<YqWindowRef>(apiFindFrame(hFrame)->Window()));

    // Nothing in the area, and no clipping rectangle of that number: 0 without a message.
    EXPECT_EQ(zv2_CbCopy(hFrame, 200, 200, 10, 10), 0);
    EXPECT_EQ(zv2_CbCopy2(hFrame, 4711, 0), 0);
    EXPECT_EQ(answers.Questions().size(), 1u);
    // Either sign of the size spans the same area.
    EXPECT_EQ(zv2_CbCopy(hFrame, 70, 60, -40, -40), 1);
    // Registering a name that is already registered returns the same number, so this asks for the
    // very format the engine put there.
    EXPECT_NE(IsClipboardFormatAvailable(RegisterClipboardFormatW(L"CF_ZVPLINES")), 0);
    EXPECT_EQ(answers.Questions().size(), 1u);
}

// Runs alone: the picture is read from the screen.
TEST_F(CadFrameWin32, CadFrameAlonePicture)
{
    zvEventSetProc(CAD_EVENT_MOUSEMOVE, apiFrameEventProc, 0, 0);
    zvEventSetProc(CAD_EVENT_WNDVIEW, apiFrameEventProc, 0, 0);
    const ZVHANDLE hFrame = Make(CAD_WS2_DEFAULT | CAD_WS2_COORDS);
    ASSERT_NE(hFrame, 0u);
    // Wide enough for the toolbar's forty buttons in one row.
    ASSERT_EQ(zv2_Position(hFrame, 0, 0, 1140, 540), 1);
    const ZVHANDLE model = zv2_GetBlock(hFrame);
    zvBlockAddCircle(model, 50, 40, 25, 0);
    zvBlockAddRect(model, 120, 60, 80, 50, 0.3, 0);
    zvBlockAddLine(model, 0, 0, 200, 120);
    // Comes after the entities, since the zoom fits what the drawing holds at that moment.
    zv2_Command(hFrame, CAD_CMD_ZOOM_EXT, 0);
    PostMessageW(static_cast<HWND>(apiFindWindow(zv2_GetWnd(hFrame))->view), WM_MOUSEMOVE, 0, MAKELPARAM(300, 200));
    // The picture is copied from the screen, where a window lying above the host would be copied
    // in its place.
    SetForegroundWindow(host);
    BringWindowToTop(host);
    RedrawWindow(host, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Drain();
    // The pause gives the display time to show the painting, and the second Drain handles messages
    // that came in meanwhile.
    Sleep(200);
    Drain();
    const HWND window = apiFindFrame(hFrame)->Window();
    RECT rect{};
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    TestCanvas canvas(width, height);
    const HDC screen = GetDC(nullptr);
    // Copies from the screen's own device context, so the source corner is the window's place in
    // screen coordinates, not in the host.
    ASSERT_TRUE(BitBlt(canvas.Dc(), 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY));
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(canvas.SaveBmp(std::filesystem::path(zvWindowShotDir) / "cadframe_default.bmp"));
    zvEventSetProc(CAD_EVENT_MOUSEMOVE, nullptr, 0, 0);
    zvEventSetProc(CAD_EVENT_WNDVIEW, nullptr, 0, 0);
    // The toolbar's face is not the drawing window's background.
    EXPECT_NE(canvas.At(width / 2, 4), canvas.At(width / 2, height / 2));
}

} // namespace cadframe_test
