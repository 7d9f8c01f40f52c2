// The modal loops the engine runs over a window outside the dialog registry, each answered by a
// host that tries to delete the window from inside it: the text entry dialog of the property
// window (every dialog entered through dlgRun), the emulator's parameters, the terrain model's
// file dialogs and the drawing's Open and Save As. The delete is refused while the loop runs and
// the caller carries on with the window it held.
#include "engine/api/api_frame.h"
#include "engine/api/tests/api_window_test_support.h"
#include "engine/base/yqanswer.h"
#include "engine/commands/cmd_dialogs.h"
#include "engine/dialogs/dlg_text.h"
#include "engine/features/tin_model.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const ZVCHAR* HoldText(const char16_t* text)
{
    return reinterpret_cast<const ZVCHAR*>(text);
}

class ApiModalHold : public ApiWindowFixture {
protected:
    // The next dialog asked is answered with the result after the host tried to delete the window.
    void DeleteInside(intptr_t result)
    {
        answers.ExpectDialog(result, [this](void*) {
            EXPECT_GT(Window().Busy(), 0) << "the window is held while the loop runs";
            deleted.push_back(zvDeleteWindow(window));
        });
    }
    void ExpectRefusedAndWindowKept()
    {
        ASSERT_EQ(deleted.size(), 1u) << "the loop was asked";
        EXPECT_EQ(deleted[0], 0) << "the delete is refused";
        ASSERT_NE(apiFindWindow(window), nullptr);
        EXPECT_EQ(Window().Busy(), 0);
        deleted.clear();
    }
    std::vector<int32_t> deleted;
};

TEST_F(ApiModalHold, TheTextEntryDialogHoldsItsWindow)
{
    CmdTextEntryRecord record{u"Edit", u"text", 32, false};
    DeleteInside(kIdOk);
    EXPECT_EQ(dlgTextEntry(Window(), record), kIdOk);
    ExpectRefusedAndWindowKept();
}

TEST_F(ApiModalHold, TheEmulatorParametersHoldTheirWindow)
{
    DeleteInside(kIdCancel);
    EXPECT_EQ(zvWndEmulator(window, CAD_EMUL_PARAMS), 1);
    ExpectRefusedAndWindowKept();
}

TEST_F(ApiModalHold, TheTerrainFileDialogsHoldTheirWindow)
{
    tinModel().Clear();
    const std::function<int32_t()> calls[] = {
        [this] { return zvTIN_FileLoad(HoldText(u""), window); },
        [this] { return zvTIN_FileSave(HoldText(u""), window); },
    };
    for (const auto& call : calls) {
        DeleteInside(kIdCancel);
        EXPECT_EQ(call(), 0) << "cancelled";
        ExpectRefusedAndWindowKept();
    }
}

TEST_F(ApiModalHold, OpenAndSaveAsHoldTheirWindow)
{
    DeleteInside(kIdCancel);
    EXPECT_EQ(zvDrwLoad(drawing, HoldText(u"<Dialog>"), window), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_USERCANCEL);
    ExpectRefusedAndWindowKept();
    DeleteInside(kIdCancel);
    EXPECT_EQ(zvDrwSave(drawing, HoldText(u"<Dialog>"), 0, static_cast<uintptr_t>(window)), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_USERCANCEL);
    ExpectRefusedAndWindowKept();
}

} // namespace
