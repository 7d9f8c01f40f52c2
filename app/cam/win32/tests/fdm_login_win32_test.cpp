// The login window driven by messages: typed text reaches the caller's data on OK, Cancel and
// closing answer false, and a picture of the window is kept in the artefacts folder.
#include "app/cam/fdm_main.h"
#include "app/cam/win32/fdm_login_ids.h"
#include "app/cam/win32/tests/cam_win32_test_support.h"

#include "app/shell/win32/ks_picture.h"

#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Drives the window from a second thread, as a user would: waits until it is on the screen,
// then acts on it by messages; the modal loop of the test's thread serves them.
bool ShowDriven(TDbLoginData& data, std::function<void(HWND)> drive)
{
    std::thread user([drive] {
        HWND window = nullptr;
        for (int tries = 0; tries < 600 && !(window && IsWindowVisible(window)); ++tries) {
            Sleep(50);
            window = camFindOwnWindow(kDmClassLogin, nullptr);
        }
        if (!window)
            return;
        Sleep(300);
        drive(window);
    });
    const bool ok = dmShowLoginWindow(data);
    user.join();
    return ok;
}

TEST(DbLoginWindow, OkHandsTheTypedTextToTheCallerOnly)
{
    TDbLoginData data;
    data.UserName = u"operator";
    const bool ok = ShowDriven(data, [](HWND window) {
        SetWindowTextW(GetDlgItem(window, kDmIdLoginPassword), L"pa55");
        std::filesystem::create_directories(zvCamShotDir);
        EXPECT_TRUE(ksSaveWindowPicture(window, (std::filesystem::path(zvCamShotDir) / "kelvaro_db_login.bmp").wstring()));
        PostMessageW(window, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(data.UserName, u"operator");
    EXPECT_EQ(data.Password, u"pa55");
}

TEST(DbLoginWindow, CancelAndClosingAnswerNo)
{
    const std::vector<std::function<void(HWND)>> ends = {
        [](HWND window) { PostMessageW(window, WM_COMMAND, IDCANCEL, 0); },
        [](HWND window) { PostMessageW(window, WM_CLOSE, 0, 0); },
    };
    for (const auto& end : ends) {
        TDbLoginData data;
        EXPECT_FALSE(ShowDriven(data, end));
        EXPECT_TRUE(data.Password.empty());
    }
}

} // namespace
